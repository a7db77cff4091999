/*
 * Runs the output resolution page: a grid of checkable buttons lists the resolutions of the
 * current output mode, with the custom resolution last, and a group of timing edits is shown when
 * that custom button is checked. A list button sends its resolution id at once. Each timing edit
 * is corrected through OutputRules when its editing finishes, and Set settles the whole timing
 * before sending it. The processor's refresh signal refills the edits, the mode and the checked
 * button from the current model. m_accepted holds the last accepted text of every edit, and
 * refused input falls back to it.
 */
#include "outputs/OutputResoDlg.h"
#include "ui_OutputResoDlg.h"

#include "widgets/Style.h"
#include "widgets/TitleBar.h"
#include "protocol/MiddleHandler.h"

#include <QCloseEvent>
#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

using OutputRules::CustomTiming;
using OutputRules::TimingField;

namespace {

// The title bar is created at this height and resized to it again on every resize, so it always
// spans the page width.
constexpr int kTitleHeight = 32;

// Option byte of the resolution command.
constexpr uint8_t kListResolution = 0;
// This is the option byte, not OutputRules::kCustomResolution (the resolution id); the unqualified
// name in this file refers to it.
constexpr uint8_t kCustomResolution = 1;
constexpr uint8_t kCustomWithTiming = 2;

// Checked and hovered buttons share the lit image and colour; the pressed state shifts the text by
// 2 px.
const char *const kResoButtonSheet =
    "QPushButton{background-image:url(:/res/Image/HPageOff.png);border:none;"
    "color:rgb(235,235,235);border-radius:5px;padding:0px 6px;}"
    "QPushButton:checked,QPushButton:hover{background-image:url(:/res/Image/HPageOn.png);"
    "color:rgb(239,156,0);}"
    "QPushButton:pressed{padding-left:8px;padding-top:2px;}";

// Writes *value only when the whole trimmed text is an integer, so a caller's fallback value
// survives a failed parse.
bool parseInt(const QString &text, int *value)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (ok)
        *value = v;
    return ok;
}

// Infinity and NaN are refused like non-numeric text, and *value is left untouched.
bool parseDecimal(const QString &text, double *value)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (ok && std::isfinite(v))
        *value = v;
    return ok && std::isfinite(v);
}

} // namespace

OutputResoDlg::OutputResoDlg(QWidget *parent) : QWidget(parent), ui(new Ui::OutputResoDlg)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QString::fromLatin1(Style::kPageBackgroundSheet));

    m_titleBar = new TitleBar(this);
    m_titleBar->removeButtons(TitleBar::RemoveMinMax);
    m_titleBar->setMovable(false);
    m_titleBar->setBackgroundColor(Style::kTitleBackground);
    m_titleBar->setLabelText(0, tr("Output Resolution"));
    m_titleBar->resize(width(), kTitleHeight);

    for (int i = 0; i < OutputRules::kResolutionButtons; ++i) {
        auto *b = new QPushButton(ui->resoButtonArea);
        // The object name carries the button index; OnClickedResoBtn reads it back to find the
        // resolution.
        b->setObjectName(QString::number(i));
        b->setCheckable(true);
        b->setAutoExclusive(true);
        b->setFixedHeight(32);
        // 11 pt: the three columns, the custom group and the advanced timing
        // fit the width of the page under the canvas.
        b->setFont(Style::font(11, 80));
        b->setStyleSheet(QString::fromLatin1(kResoButtonSheet));
        // Three per row: button 4 goes to row 1, column 1.
        ui->resoGrid->addWidget(b, i / 3, i % 3);
        connect(b, &QPushButton::clicked, this, &OutputResoDlg::OnClickedResoBtn);
        m_buttons[i] = b;
    }

    const QString group = QString::fromLatin1(Style::kGroupBox);
    ui->customTimingGroup->setStyleSheet(group);
    ui->AdvGBox->setStyleSheet(group);
    for (QLabel *l : {ui->timingHactLabel, ui->timingVactLabel, ui->timingFpsLabel, ui->timingHtotLabel, ui->timingVtotLabel, ui->timingHsyncLabel,
                      ui->timingVsyncLabel, ui->timingHbpLabel, ui->timingVbpLabel})
        l->setStyleSheet(QString::fromLatin1(Style::kLabel));
    for (QPushButton *b : {ui->timingSetButton, ui->timingAdvanceButton, ui->resolutionCloseButton}) {
        b->setStyleSheet(QString::fromLatin1(Style::kPageButton));
        b->setFont(Style::font(11, 80));
    }
    // Covers every line edit under the page, the nine timing edits included.
    for (QLineEdit *e : findChildren<QLineEdit *>()) {
        QFont f(QStringLiteral("Arial Black"), 11);
        f.setStyleHint(QFont::SansSerif);
        e->setFont(f);
    }
    // The advanced box follows the Advance button and the timing group follows the custom button,
    // so both start hidden.
    ui->AdvGBox->hide();
    ui->customTimingGroup->hide();

    connect(GetMiddleHandler(), &MiddleHandler::SigUIRefreshOutputReso, this,
            &OutputResoDlg::On_SigUIRefreshOutputReso);
    // No reset, so the DVI labels are applied and no button is checked until a refresh or an
    // explicit reset.
    setMode(OUTPUT_DVI, false);
}

OutputResoDlg::~OutputResoDlg() { delete ui; }

QPushButton *OutputResoDlg::resolutionButton(int n) const
{
    // Returns nullptr outside 0..kResolutionButtons-1.
    return (n >= 0 && n < OutputRules::kResolutionButtons) ? m_buttons[n] : nullptr;
}

// ---- Mode and refresh ---------------------------------------------------------

void OutputResoDlg::applyModeLabels()
{
    // Buttons past the custom index are hidden, so the custom button is always the last visible
    // one and the list fills the buttons before it.
    const int custom = OutputRules::customButton(m_mode);
    for (int i = 0; i < OutputRules::kResolutionButtons; ++i) {
        QPushButton *b = m_buttons[i];
        if (i > custom) {
            b->hide();
            continue;
        }
        const int id = OutputRules::resolutionOfButton(m_mode, i);
        b->setText(i == custom ? tr("Custom Reso.") : OutputRules::resolutionLabel(id));
        b->show();
    }
}

void OutputResoDlg::updateCustomGroup()
{
    // The timing group is visible exactly while the mode's custom button is checked.
    ui->customTimingGroup->setVisible(m_buttons[OutputRules::customButton(m_mode)]->isChecked());
}

namespace {

// Checks exactly the button n (none for -1); auto-exclusive buttons cannot
// be unchecked one by one.
void checkOnly(QPushButton *const *buttons, int count, int n)
{
    // Auto-exclusivity must be off while states change, or the checked button could not be
    // unchecked; with n = -1, or any index with no button, all end unchecked.
    for (int i = 0; i < count; ++i)
        buttons[i]->setAutoExclusive(false);
    for (int i = 0; i < count; ++i)
        buttons[i]->setChecked(i == n);
    for (int i = 0; i < count; ++i)
        buttons[i]->setAutoExclusive(true);
}

} // namespace

void OutputResoDlg::setMode(int outputMode, bool reset)
{
    // Any value other than HDMI is treated as DVI.
    m_mode = outputMode == OUTPUT_HDMI ? OUTPUT_HDMI : OUTPUT_DVI;
    applyModeLabels();
    if (reset) {
        // The HDMI default is a resolution id, so the first HDMI id is subtracted to get its
        // button index; the DVI default id is already its index.
        const int def = m_mode == OUTPUT_HDMI
                            ? OutputRules::kHdmiDefaultResolution - OutputRules::kFirstHdmiResolution
                            : OutputRules::kDviDefaultResolution;
        checkOnly(m_buttons, OutputRules::kResolutionButtons, def);
    }
    updateCustomGroup();
}

void OutputResoDlg::On_SigUIRefreshOutputReso()
{
    MData *d = GetMiddleHandler()->currentModel();
    // With no current model, nothing on the page changes.
    if (!d)
        return;
    const M_OPResoCfg &r = d->M_OutputData.M_OPResoCfg;
    // The edits are filled with the mode held before this refresh; the model's mode is read just
    // after. showField also resets every m_accepted entry.
    const CustomTiming t = OutputRules::timingOf(r, m_mode, ui->timingAdvanceButton->isChecked());
    for (TimingField f : {TimingField::Hact, TimingField::Vact, TimingField::Fps, TimingField::Htot,
                          TimingField::Hsync, TimingField::Hbp, TimingField::Vtot,
                          TimingField::Vsync, TimingField::Vbp})
        showField(f, t);

    m_mode = d->M_OutputData.OUTPUTMODE == OUTPUT_HDMI ? OUTPUT_HDMI : OUTPUT_DVI;
    applyModeLabels();
    int checked = -1;
    if (m_mode == OUTPUT_DVI) {
        // For DVI, list ids are button indices; the custom id is mapped to the custom button. An
        // id matching neither leaves checked at -1, so every button is cleared.
        if (r.RESOID >= 0 && r.RESOID <= OutputRules::kDviListSize)
            checked = r.RESOID;
        if (r.RESOID == OutputRules::kCustomResolution)
            checked = OutputRules::kDviListSize;
    } else {
        // For HDMI, the id is offset by the first HDMI id; for example, that id plus 2 checks
        // button 2.
        const int n = r.RESOID - OutputRules::kFirstHdmiResolution;
        if (n >= 0 && n <= OutputRules::kHdmiListSize)
            checked = n;
    }
    checkOnly(m_buttons, OutputRules::kResolutionButtons, checked);
    updateCustomGroup();
}

// ---- Resolution choice and Set ------------------------------------------------------

void OutputResoDlg::OnClickedResoBtn()
{
    // The button is found from the sender's object name, so this slot only acts on the resolution
    // buttons.
    const QObject *from = sender();
    if (!from)
        return;
    bool ok = false;
    const int n = from->objectName().toInt(&ok);
    const int id = ok ? OutputRules::resolutionOfButton(m_mode, n) : -1;
    if (id < 0)
        return;
    // The custom button only opens the timing group; nothing is sent until Set.
    if (id == OutputRules::kCustomResolution) {
        ui->customTimingGroup->show();
        return;
    }
    ui->customTimingGroup->hide();
    MiddleHandler *engine = GetMiddleHandler();
    MData *d = engine->currentModel();
    if (!d)
        return;
    // The command carries the mode the list belongs to, and beside the id
    // only a timing that could be run (never the processor's own values
    // echoed when they are impossible).
    M_OPResoCfg &r = d->M_OutputData.M_OPResoCfg;
    // Only logged: listedResolutionRecord decides whether the held timing is kept or replaced by
    // the label's size.
    if (!OutputRules::timingPlausible(r, m_mode))
        qDebug("Resolution %d: the timing held (%dx%d, %d/100 Hz, totals %dx%d) is not one an "
               "output runs; the listed size goes with the id",
               id, int(r.HACT), int(r.VACT), int(r.FPS), int(r.HTOTL), int(r.VTOTL));
    r = OutputRules::listedResolutionRecord(r, id, m_mode);
    // The model's mode is set to the page's mode so the stored record and the mode sent with it
    // agree.
    d->M_OutputData.OUTPUTMODE = m_mode;
    const uint8_t option = kListResolution;
    engine->SendCommand(&r, SEND_OUTPUTRESOCMD, &option);
}

void OutputResoDlg::on_timingSetButton_clicked()
{
    MiddleHandler *engine = GetMiddleHandler();
    MData *d = engine->currentModel();
    if (!d)
        return;
    M_OPResoCfg &r = d->M_OutputData.M_OPResoCfg;
    // Read before settling, because it chooses the option byte: custom, or custom with timing.
    const bool advance = ui->timingAdvanceButton->isChecked();
    // Every field goes out as the page's rules leave it, also those that
    // still show the processor's values; the fields show what was sent.
    CustomTiming t = typedTiming();
    // settle runs every correction in turn, so a field the user never edited can change here as
    // well; showField then puts the settled values back in the edits.
    OutputRules::settle(t);
    for (TimingField f : {TimingField::Hact, TimingField::Vact, TimingField::Fps, TimingField::Htot,
                          TimingField::Hsync, TimingField::Hbp, TimingField::Vtot,
                          TimingField::Vsync, TimingField::Vbp})
        showField(f, t);
    OutputRules::storeTiming(r, t);
    // Marks the record as the custom resolution whatever list id it held.
    r.RESOID = OutputRules::kCustomResolution;
    d->M_OutputData.OUTPUTMODE = m_mode;
    const uint8_t option = advance ? kCustomWithTiming : kCustomResolution;
    engine->SendCommand(&r, SEND_OUTPUTRESOCMD, &option);
}

void OutputResoDlg::on_timingAdvanceButton_clicked(bool checked)
{
    ui->AdvGBox->setVisible(checked);
}

void OutputResoDlg::on_resolutionCloseButton_clicked()
{
    close();
}

// ---- Field corrections --------------------------------------------------------------

QLineEdit *OutputResoDlg::editOf(TimingField f) const
{
    // The switch covers every TimingField; nullptr is returned only for a value outside the enum.
    switch (f) {
    case TimingField::Hact: return ui->timingHactEdit;
    case TimingField::Vact: return ui->timingVactEdit;
    case TimingField::Fps: return ui->timingFpsEdit;
    case TimingField::Htot: return ui->timingHtotEdit;
    case TimingField::Vtot: return ui->timingVtotEdit;
    case TimingField::Hsync: return ui->timingHsyncEdit;
    case TimingField::Vsync: return ui->timingVsyncEdit;
    case TimingField::Hbp: return ui->timingHbpEdit;
    case TimingField::Vbp: return ui->timingVbpEdit;
    }
    return nullptr;
}

void OutputResoDlg::showField(TimingField f, const CustomTiming &t)
{
    QString text;
    switch (f) {
    case TimingField::Hact: text = QString::number(t.hact); break;
    case TimingField::Vact: text = QString::number(t.vact); break;
    case TimingField::Fps: text = OutputRules::fpsText(t.fps); break;
    case TimingField::Htot: text = QString::number(t.htot); break;
    case TimingField::Vtot: text = QString::number(t.vtot); break;
    case TimingField::Hsync: text = QString::number(t.hsync); break;
    case TimingField::Vsync: text = QString::number(t.vsync); break;
    case TimingField::Hbp: text = QString::number(t.hbp); break;
    case TimingField::Vbp: text = QString::number(t.vbp); break;
    }
    QLineEdit *e = editOf(f);
    e->setText(text);
    // The shown text becomes the field's accepted value, the one that refused input is reset to.
    m_accepted.insert(e, text);
}

CustomTiming OutputResoDlg::typedTiming() const
{
    // Every edit holds an accepted number (refused texts are put back), so
    // the current text is the field's value.
    auto num = [this](TimingField f) {
        // An edit that does not parse gives its last accepted value, and 0 if that fails too.
        int v = 0;
        QLineEdit *e = editOf(f);
        if (!parseInt(e->text(), &v))
            parseInt(m_accepted.value(e), &v);
        return v;
    };
    CustomTiming t;
    t.hact = num(TimingField::Hact);
    t.vact = num(TimingField::Vact);
    // The rate is read as a decimal with the same fallback; if both fail, t.fps keeps
    // CustomTiming's default.
    if (!parseDecimal(ui->timingFpsEdit->text(), &t.fps))
        parseDecimal(m_accepted.value(ui->timingFpsEdit), &t.fps);
    t.htot = num(TimingField::Htot);
    t.vtot = num(TimingField::Vtot);
    t.hsync = num(TimingField::Hsync);
    t.vsync = num(TimingField::Vsync);
    t.hbp = num(TimingField::Hbp);
    t.vbp = num(TimingField::Vbp);
    t.advance = ui->timingAdvanceButton->isChecked();
    t.outputMode = m_mode;
    return t;
}

void OutputResoDlg::fieldFinished(TimingField f)
{
    QLineEdit *e = editOf(f);
    int iv = 0;
    double dv = 0;
    // The rate is parsed as a decimal and every other field as an integer.
    const bool ok = f == TimingField::Fps ? parseDecimal(e->text(), &dv) : parseInt(e->text(), &iv);
    if (!ok) {
        qDebug("Custom timing: \"%s\" is not a number; %s kept", qPrintable(e->text()),
               qPrintable(m_accepted.value(e)));
        // Refused text is replaced by the last accepted value, and no correction runs.
        e->setText(m_accepted.value(e));
        return;
    }
    CustomTiming t = typedTiming();
    // correct adjusts the finished field and may push others, for example raising H tot when H act
    // leaves no front porch; every field it names is shown again.
    const QList<TimingField> also = OutputRules::correct(t, f);
    showField(f, t);
    for (TimingField n : also)
        showField(n, t);
}

// Each edit's editingFinished goes through fieldFinished with its own field.
void OutputResoDlg::on_timingHactEdit_editingFinished() { fieldFinished(TimingField::Hact); }
void OutputResoDlg::on_timingVactEdit_editingFinished() { fieldFinished(TimingField::Vact); }
void OutputResoDlg::on_timingHtotEdit_editingFinished() { fieldFinished(TimingField::Htot); }
void OutputResoDlg::on_timingVtotEdit_editingFinished() { fieldFinished(TimingField::Vtot); }
void OutputResoDlg::on_timingHsyncEdit_editingFinished() { fieldFinished(TimingField::Hsync); }
void OutputResoDlg::on_timingVsyncEdit_editingFinished() { fieldFinished(TimingField::Vsync); }
void OutputResoDlg::on_timingHbpEdit_editingFinished() { fieldFinished(TimingField::Hbp); }
void OutputResoDlg::on_timingVbpEdit_editingFinished() { fieldFinished(TimingField::Vbp); }
void OutputResoDlg::on_timingFpsEdit_editingFinished() { fieldFinished(TimingField::Fps); }

// ---- Events --------------------------------------------------------------------------

void OutputResoDlg::closeEvent(QCloseEvent *event)
{
    // DlgClose is emitted before the close is handled, so listeners hear of it even if the event
    // is later ignored.
    emit DlgClose();
    QWidget::closeEvent(event);
}

void OutputResoDlg::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_titleBar->resize(width(), kTitleHeight);
}

void OutputResoDlg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        m_titleBar->setLabelText(0, tr("Output Resolution"));
        // retranslateUi does not reach the title bar or the button texts set in code; the custom
        // label is re-set here, and the list labels come from resolutionLabel untranslated.
        m_buttons[OutputRules::customButton(m_mode)]->setText(tr("Custom Reso."));
    }
    QWidget::changeEvent(event);
}
