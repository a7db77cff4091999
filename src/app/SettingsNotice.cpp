/*
 * showIfFirstFailure builds an Ok message box naming the settings path only when AppConfig reports
 * a first write failure, and nullptr otherwise; the caller shows it.
 */
#include "app/SettingsNotice.h"

#include "app/CustomMsgBox.h"
#include "files/AppConfig.h"

#include <QDir>

CustomMsgBox *SettingsNotice::showIfFirstFailure(QWidget *parent)
{
    if (!AppConfig::firstWriteFailure())
        return nullptr;
    auto *box = new CustomMsgBox(parent, tr("Tips"), text(AppConfig::settingsPath()), QDialogButtonBox::Ok);
    // The box deletes itself once closed, so the caller never frees it.
    box->setAttribute(Qt::WA_DeleteOnClose);
    return box;
}

QString SettingsNotice::text(const QString &path)
{
    return tr("The settings file %1 cannot be written: the project and the language chosen now will not be "
              "remembered at the next start.")
        .arg(QDir::toNativeSeparators(path));
}
