// The layer panel's switching actions: Take (alone, or for the machines of
// the destination group with the multi-take pair), Freeze and Auto Backup,
// and the progress the processor reports while a take runs.
#include "layout/LayerSettingDlg.h"
#include "ui_LayerSettingDlg.h"

#include "widgets/Style.h"
#include "discovery/DestinationDlg.h"
#include "layout/CommandPacer.h"
#include "widgets/NeoSliderComb.h"
#include "protocol/MiddleHandler.h"

#include <QProgressDialog>
#include <QTimer>

// Take progress: idle at 100 between takes.
void LayerSettingDlg::buildTakeProgress()
{
    m_progress = new QProgressDialog(QString(), QString(), 0, 100, this);
    m_progress->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    m_progress->setWindowModality(Qt::WindowModal);
    m_progress->setFixedSize(320, 140);
    m_progress->setStyleSheet(QString::fromLatin1(Style::kProgress));
    m_progress->setAutoClose(true);
    m_progress->setAutoReset(false);
    m_progress->setMinimumDuration(0);
    m_progress->reset();
    m_progress->hide();
    connect(m_progress, &QProgressDialog::canceled, m_progress, &QWidget::hide);
    m_progressTimer = new QTimer(this);
    m_progressTimer->setInterval(kProgressTickMs);
    connect(m_progressTimer, &QTimer::timeout, this, &LayerSettingDlg::updateProgressDialog);
}

void LayerSettingDlg::on_TakeBtn_clicked()
{
    MData *d = machine();
    if (!d)
        return;
    MiddleHandler *engine = GetMiddleHandler();
    m_takeAsked.arm();
    if (d->SYSTEMWORK != BACKUP_MODE || DestinationDlg::currentGroupIndex() < 0) {
        engine->SendCommand(nullptr, SEND_TAKECMD);
        return;
    }
    if (d->AUTOBACKUP) {
        engine->SendCommand(nullptr, SEND_TAKECMD);
        showMessage(tr("Tips"), tr("Auto Backup Is On,Can't Do Multi-Take Action."));
        return;
    }
    // The machines of the group take together: the second command follows
    // the first after the processors' pause.
    m_pacer->run({[] { GetMiddleHandler()->SendCommand(nullptr, SEND_MULTITAKE1CMD); },
                  [] { GetMiddleHandler()->SendCommand(nullptr, SEND_MULTITAKE2CMD); }});
}

void LayerSettingDlg::on_Freeze_Btn_clicked()
{
    MData *d = machine();
    if (!d)
        return;
    // The button follows the processor's answer.
    ui->Freeze_Btn->setChecked(d->FREEZE != 0);
    GetMiddleHandler()->SendCommand(nullptr, SEND_FREEZECMD);
}

void LayerSettingDlg::on_AutoBackupBtn_clicked(bool checked)
{
    MData *d = machine();
    if (!d)
        return;
    d->AUTOBACKUP = checked ? 1 : 0;
    const uint8_t v = d->AUTOBACKUP;
    GetMiddleHandler()->SendCommand(&v, SEND_AUTOBACKUPCMD);
}

void LayerSettingDlg::On_SigUIRefreshFreeze()
{
    if (MData *d = machine())
        ui->Freeze_Btn->setChecked(d->FREEZE != 0);
}

void LayerSettingDlg::On_SigUIRefreshTakeData()
{
    MData *d = machine();
    if (!d)
        return;
    if (const uint8_t *t = durationTimeOf(*d, d->SYSTEMWORK))
        m_durationSlider->setValue(*t, false);
}

void LayerSettingDlg::On_SigUIRefreshTakeStatus(int status)
{
    if (status == 1) {
        if (!m_takeAsked.take()) {
            qDebug("Take running on the processor; not asked for here, no progress");
            return;
        }
        m_progressValue = 0;
        m_progress->reset();
        m_progress->setValue(0);
        m_progress->show();
        m_progressTimer->start();
    } else if (status == 0) {
        m_progressTimer->stop();
        m_progressValue = 100;
        m_progress->setValue(100);
        m_progress->hide();
    }
}

void LayerSettingDlg::updateProgressDialog()
{
    ++m_progressValue;
    if (m_progressValue > 99) {
        m_progressTimer->stop();
        m_progressValue = 100;
        if (!m_progress->isHidden())
            m_progress->setValue(100);
        m_progress->hide();
        return;
    }
    if (!m_progress->isHidden())
        m_progress->setValue(m_progressValue);
}
