/*
 * The logo page lets the operator pick a layer, and in switcher mode a preview or program target,
 * and ask the processor to capture, load or delete a logo. The processor's logo reports then drive
 * a wait dialog and a status line. sendLogo builds three extra bytes from selection and arms
 * m_asked for capture and load. On_SigUIRefreshLogoData starts the wait only for a zero-percent
 * running report that follows such a request, advances it on later reports and finishes it once
 * the phase stops running. On_SigUIRefreshAllCfg shows the target buttons only in switcher mode.
 */
#include "system/LogoSettingDlg.h"
#include "ui_LogoSettingDlg.h"

#include "widgets/CustomMsgBox.h"
#include "widgets/EnumText.h"
#include "widgets/ProgressWait.h"
#include "widgets/Style.h"
#include "widgets/TitleBar.h"
#include "protocol/MiddleHandler.h"

#include <QCloseEvent>
#include <QProgressDialog>

namespace {

// Phase values as the logo report carries them; any other value, 1 or 4 included, shows as unknown
// in statusText.
enum LogoPhase { PhaseNone = 0, PhaseCapturing = 2, PhaseKept = 3, PhaseLoading = 5, PhaseLoaded = 6 };

const char kStatusSheet[] =
    "QLineEdit{background-color:#242424;color:rgb(239,156,0);"
    "border-image:url(:/res/Image/HPageOn.png);}";

}  // namespace

LogoSettingDlg::LogoSettingDlg(QWidget *parent)
    : QWidget(parent), ui(new Ui::LogoSettingDlg)
{
    ui->setupUi(this);
    const QFont font = Style::font(12, 80);
    // Only buttons that exist once setupUi has run get the page font and grey style; buttons added
    // later keep their own.
    for (QPushButton *button : findChildren<QPushButton *>()) {
        button->setFont(font);
        button->setStyleSheet(QString::fromLatin1(Style::kPageButtonGreyOffDisabled));
    }
    ui->logoGroup->setFont(font);
    ui->logoGroup->setStyleSheet(QString::fromLatin1(Style::kGroupBox) + QString::fromLatin1(Style::kLabel));
    ui->logoStatusEdit->setFont(font);
    ui->logoStatusEdit->setStyleSheet(QString::fromLatin1(kStatusSheet));

    // The title bar has no minimize or maximize button, a transparent background and cannot drag
    // the page; resizeEvent keeps it 32 px high across the full width.
    m_titleBar = new TitleBar(this);
    m_titleBar->removeButtons(TitleBar::RemoveMin);
    m_titleBar->removeButtons(TitleBar::RemoveMinMax);
    m_titleBar->setBackgroundColor(QColor(46, 46, 46, 0));
    m_titleBar->setMovable(false);

    m_progress = new ProgressWait(this);

    MiddleHandler *engine = GetMiddleHandler();
    connect(engine, &MiddleHandler::SigUIRefreshLogoData, this, &LogoSettingDlg::On_SigUIRefreshLogoData);
    connect(engine, &MiddleHandler::SigUIRefreshAllCfg, this, &LogoSettingDlg::On_SigUIRefreshAllCfg);
}

LogoSettingDlg::~LogoSettingDlg()
{
    delete ui;
}

// The last checked of the four layer buttons wins, and none checked gives layer 0. Target is 1
// unless program is checked while preview is not. Example: layer 3 and program checked gives layer
// 2, target 0.
void LogoSettingDlg::selection(uint8_t *layer, uint8_t *target) const
{
    const QPushButton *layers[] = {ui->logoLayer1Button, ui->logoLayer2Button, ui->logoLayer3Button, ui->logoLayer4Button};
    *layer = 0;
    for (uint8_t k = 0; k < 4; ++k)
        if (layers[k]->isChecked())
            *layer = k;
    *target = 1;
    if (ui->logoPreviewButton->isChecked())
        *target = 1;
    else if (ui->logoProgramButton->isChecked())
        *target = 0;
}

// Extra bytes are layer, target, operation. logoMode is set to the working mode first, so the
// command carries the current mode.
void LogoSettingDlg::sendLogo(uint8_t operation)
{
    MData *model = GetMiddleHandler()->currentModel();
    uint8_t extra[3] = {};
    selection(&extra[0], &extra[1]);
    extra[2] = operation;
    // Capture and load are the operations with a running phase, so only they arm the wait; delete
    // opens none.
    if (operation == OpCapture || operation == OpLoad)
        m_asked.arm();
    model->M_LogoCfg.logoMode = model->SYSTEMWORK;
    GetMiddleHandler()->SendCommand(&model->M_LogoCfg, SEND_LOGOCMD, extra);
}

void LogoSettingDlg::on_logoStartButton_clicked()
{
    const MData *model = GetMiddleHandler()->currentModel();
    if (!model)
        return;
    uint8_t layer = 0, target = 0;
    selection(&layer, &target);
    // The capture is refused while the layer is rotated, whatever the mode.
    if (model->M_MosaicLayerCfg.M_LayerCfg[layer].LAYERROTATION != 0) {
        // The box frees itself on close, and no capture is sent.
        auto *box = new CustomMsgBox(this, tr("Tips"), tr("Layer Roation Is On,Can't Save Logo."),
                                     QDialogButtonBox::Ok);
        box->setAttribute(Qt::WA_DeleteOnClose);
        return;
    }
    sendLogo(OpCapture);
}

void LogoSettingDlg::on_logoLoadButton_clicked()
{
    sendLogo(OpLoad);
}

void LogoSettingDlg::on_logoDeleteButton_clicked()
{
    sendLogo(OpDelete);
}

// Running phases give empty text because the wait dialog shows progress. Example: phase 3, 1920 by
// 1080, mosaic gives "LOGO  Saved    1920 x 1080  Mosaic Mode".
QString LogoSettingDlg::statusText() const
{
    const MData *model = GetMiddleHandler()->currentModel();
    const M_LogoCfg &logo = model->M_LogoCfg;
    QString mode;
    switch (logo.logoMode) {
    case MOSAIC_MODE:
        mode = tr("Mosaic Mode");
        break;
    case SWITCHER_MODE:
        mode = tr("HDMI Switcher");
        break;
    case BACKUP_MODE:
        mode = tr("Backup Mode");
        break;
    default:
        mode = EnumText::unknown(logo.logoMode);
        break;
    }
    const QString size = QString::asprintf("  %d x %d  ", int(logo.logoWidth), int(logo.logoHeight));
    switch (logo.logoPhase) {
    case PhaseNone:
        return tr("LOGO  None  ");
    case PhaseKept:
        return tr("LOGO  Saved  ") + size + mode;
    case PhaseLoaded:
        return tr("LOGO  Loaded  ") + size + mode;
    case PhaseCapturing:
    case PhaseLoading:
        return QString();
    default:
        return QStringLiteral("LOGO  ") + EnumText::unknown(logo.logoPhase);
    }
}

void LogoSettingDlg::On_SigUIRefreshLogoData(int slot)
{
    Q_UNUSED(slot);
    const MData *model = GetMiddleHandler()->currentModel();
    if (!model)
        return;
    const M_LogoCfg &logo = model->M_LogoCfg;
    const bool running = logo.logoPhase == PhaseCapturing || logo.logoPhase == PhaseLoading;
    if (running) {
        const QString label = logo.logoPhase == PhaseCapturing ? tr("Logo Saving") : tr("Logo Loading");
        // A zero-percent report opens the wait only if m_asked.take() reports a request from
        // sendLogo. A report the page did not ask for only logs a line.
        if (logo.logoProgress == 0 && m_asked.take())
            m_progress->start(label, false, 0);
        else if (m_progress->isActive())
            m_progress->setProgress(logo.logoProgress);
        else
            qDebug("Logo phase %d at %d %% reported; not asked for here, no wait", int(logo.logoPhase),
                   int(logo.logoProgress));
    } else if (m_progress->isActive()) {
        // The capture or load is over (kept, loaded or gone).
        m_progress->finish();
    }
    ui->logoStatusEdit->setText(statusText());
    // Load is enabled for the four named phases other than None; unknown phases disable it.
    const bool known = logo.logoPhase == PhaseCapturing || logo.logoPhase == PhaseKept ||
                       logo.logoPhase == PhaseLoading || logo.logoPhase == PhaseLoaded;
    ui->logoLoadButton->setEnabled(known);
}

void LogoSettingDlg::On_SigUIRefreshAllCfg()
{
    const MData *model = GetMiddleHandler()->currentModel();
    if (!model)
        return;
    // Working modes other than these three leave the target buttons as they were. selection reads
    // the buttons even while they are hidden.
    if (model->SYSTEMWORK == MOSAIC_MODE || model->SYSTEMWORK == BACKUP_MODE) {
        ui->logoPreviewButton->hide();
        ui->logoProgramButton->hide();
    } else if (model->SYSTEMWORK == SWITCHER_MODE) {
        ui->logoPreviewButton->show();
        ui->logoProgramButton->show();
    }
}

void LogoSettingDlg::closeEvent(QCloseEvent *event)
{
    // Listeners get DlgClose before the base class handles the close.
    emit DlgClose();
    QWidget::closeEvent(event);
}

void LogoSettingDlg::resizeEvent(QResizeEvent *event)
{
    m_titleBar->resize(width(), 32);
    QWidget::resizeEvent(event);
}

void LogoSettingDlg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // The progress dialog is not part of the form, so retranslateUi does not reach its cancel
        // button.
        m_progress->dialog()->setCancelButtonText(tr("Cancel"));
    }
    QWidget::changeEvent(event);
}
