/*
 * Builds the notice about a failed settings write: only when AppConfig::firstWriteFailure() is
 * true does it make a Tips box with one OK button, which it returns without showing.
 */
#include "widgets/SettingsNotice.h"

#include "widgets/CustomMsgBox.h"
#include "files/AppConfig.h"


CustomMsgBox *SettingsNotice::showIfFirstFailure(QWidget *parent)
{
    if (!AppConfig::firstWriteFailure())
        return nullptr;
    auto *box = new CustomMsgBox(parent, tr("Tips"), text(), QDialogButtonBox::Ok);
    // The box deletes itself once closed, so the caller does not need to keep or free the pointer.
    box->setAttribute(Qt::WA_DeleteOnClose);
    return box;
}

QString SettingsNotice::text()
{
    // The file's path is in the log, beside the reason.
    return tr("The settings cannot be saved: the project and language chosen now will not be remembered at the "
              "next start.");
}
