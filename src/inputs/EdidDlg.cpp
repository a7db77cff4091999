/*
 * Edits the EDID timing of one sub-source of one input and sends it to the processor. m_accepted
 * holds each field's last good value and is kept in step with its text by show(). Each field's
 * editingFinished checks the text with take() and runs it through an InputRules correction against
 * the port's limits(). Only Accept writes m_accepted into the model's M_InputEdid and sends it.
 */
#include "inputs/EdidDlg.h"
#include "ui_EdidDlg.h"

#include "widgets/TitleBar.h"
#include "inputs/InputPanelChrome.h"
#include "protocol/MiddleHandler.h"

#include <QCloseEvent>
#include <QDoubleValidator>
#include <QIntValidator>
#include <QLocale>

#include <algorithm>

EdidDlg::EdidDlg(QWidget *parent) : QWidget(parent), ui(new Ui::EdidDlg)
{
    ui->setupUi(this);
    m_titleBar = InputPanelChrome::makeTitleBar(this, tr("EDID"));
    InputPanelChrome::styleGroupBox(ui->EdidCfgGBox);
    InputPanelChrome::styleGroupBox(ui->AdvGbox);
    // Widths and heights take 0 to 9999. The frame rate takes up to two decimals, with the C
    // locale so the decimal point is '.' whatever the UI language, and standard notation so no
    // exponent is accepted.
    ui->edidHactEdit->setValidator(new QIntValidator(0, 9999, ui->edidHactEdit));
    ui->edidVactEdit->setValidator(new QIntValidator(0, 9999, ui->edidVactEdit));
    auto *fps = new QDoubleValidator(0, 999, 2, ui->edidFpsEdit);
    fps->setNotation(QDoubleValidator::StandardNotation);
    fps->setLocale(QLocale::c());
    ui->edidFpsEdit->setValidator(fps);
    ui->edidHblankEdit->setValidator(new QIntValidator(0, 9999, ui->edidHblankEdit));
    ui->edidVblankEdit->setValidator(new QIntValidator(0, 9999, ui->edidVblankEdit));
    for (int f = 0; f < FieldCount; ++f) {
        InputPanelChrome::styleEdit(edit(Field(f)));
        edit(Field(f))->installEventFilter(this);
    }
    for (QPushButton *b : {ui->edidResetButton, ui->edidAcceptButton, ui->edidAdvanceButton, ui->edidExitButton}) {
        InputPanelChrome::styleButton(b);
        b->setMinimumWidth(100);
    }
    ui->edidExitButton->hide();
    ui->AdvGbox->hide();
}

EdidDlg::~EdidDlg()
{
    delete ui;
}

QLineEdit *EdidDlg::edit(Field f) const
{
    // The table's order must match the Field enum, because f indexes it directly; f must be below
    // FieldCount.
    QLineEdit *const edits[FieldCount] = {ui->edidHactEdit, ui->edidVactEdit, ui->edidFpsEdit, ui->edidHblankEdit,
                                          ui->edidVblankEdit};
    return edits[f];
}

bool EdidDlg::valid() const
{
    return m_input >= 0 && m_input < kInputCount && m_sub >= 0 && m_sub < kSubSourceCount;
}

InputRules::EdidLimits EdidDlg::limits() const
{
    // A default EdidLimits is returned when the selection is out of range, so nothing indexes past
    // the model's arrays.
    if (!valid())
        return InputRules::EdidLimits();
    const M_InputPortCfg &port = GetMiddleHandler()->currentModel()->M_InputPortCfg[m_input];
    return InputRules::edidLimits(port.INPUTTYPE[m_sub], port.CHNLID[m_sub]);
}

InputRules::EdidTiming EdidDlg::timing() const
{
    // Built from m_accepted rather than from the texts, so a half-typed field elsewhere does not
    // feed into a correction.
    InputRules::EdidTiming t;
    t.hact = int(m_accepted[Hact]);
    t.vact = int(m_accepted[Vact]);
    t.fps = m_accepted[Fps];
    const bool advanced = ui->edidAdvanceButton->isChecked();
    // With Advance off, the estimated blanking is used even though m_accepted still holds the
    // values in the hidden fields.
    t.hblank = advanced ? int(m_accepted[Hblank]) : InputRules::kEdidEstimatedHblank;
    t.vblank = advanced ? int(m_accepted[Vblank]) : InputRules::kEdidEstimatedVblank;
    return t;
}

void EdidDlg::show(Field f, double value)
{
    m_accepted[f] = value;
    edit(f)->setText(f == Fps ? InputRules::fpsText(value) : QString::number(int(value)));
}

bool EdidDlg::take(Field f, double *value)
{
    bool ok = false;
    if (f == Fps) {
        ok = InputPanelChrome::readDouble(edit(f), value);
    } else {
        int v = 0;
        ok = InputPanelChrome::readInt(edit(f), &v);
        *value = v;
    }
    // On refusal the caller gets false and must ignore *value; the field is put back to its
    // accepted value.
    if (!ok) {
        qDebug("EDID field %s refused: \"%s\"", qPrintable(edit(f)->objectName()),
               qPrintable(edit(f)->text()));
        show(f, m_accepted[f]);
    }
    return ok;
}

void EdidDlg::showForSub(int sub)
{
    m_sub = sub;
    refresh();
}

void EdidDlg::refreshIfCurrent(int input, int sub)
{
    if (input == m_input && sub == m_sub)
        refresh();
}

void EdidDlg::refresh()
{
    if (!valid())
        return;
    const M_InputEdid &e = GetMiddleHandler()->currentModel()->M_InputEdid[m_input];
    show(Hact, e.EDIDHACT[m_sub]);
    show(Vact, e.EDIDVACT[m_sub]);
    // The model keeps the frame rate in hundredths, so 6000 becomes 60.0 before fpsText formats
    // it.
    show(Fps, e.EDIDFPS[m_sub] / 100.0);
    show(Hblank, e.EDIDEXT1[m_sub]);
    show(Vblank, e.EDIDEXT2[m_sub]);
}

void EdidDlg::on_edidExitButton_clicked()
{
    close();
}

void EdidDlg::on_edidAdvanceButton_clicked(bool checked)
{
    ui->AdvGbox->setVisible(checked);
}

void EdidDlg::on_edidHactEdit_editingFinished()
{
    double v = 0;
    if (!take(Hact, &v))
        return;
    // The typed width replaces the accepted one, so the correction judges it together with the
    // other accepted values. show() then stores the corrected result as accepted. Nothing is sent
    // here.
    InputRules::EdidTiming t = timing();
    t.hact = int(v);
    show(Hact, InputRules::correctEdidHact(t, limits()));
}

void EdidDlg::on_edidVactEdit_editingFinished()
{
    double v = 0;
    if (!take(Vact, &v))
        return;
    InputRules::EdidTiming t = timing();
    t.vact = int(v);
    show(Vact, InputRules::correctEdidVact(t, limits()));
}

void EdidDlg::on_edidFpsEdit_editingFinished()
{
    double v = 0;
    if (!take(Fps, &v))
        return;
    InputRules::EdidTiming t = timing();
    t.fps = v;
    show(Fps, InputRules::correctEdidFps(t, limits()));
}

void EdidDlg::on_edidHblankEdit_editingFinished()
{
    double v = 0;
    // Blanking is corrected on its own value alone, without the timing or the port's limits.
    if (take(Hblank, &v))
        show(Hblank, InputRules::correctEdidHblank(int(v)));
}

void EdidDlg::on_edidVblankEdit_editingFinished()
{
    double v = 0;
    if (take(Vblank, &v))
        show(Vblank, InputRules::correctEdidVblank(int(v)));
}

void EdidDlg::on_edidAcceptButton_clicked()
{
    if (!valid())
        return;
    // A field still holding no number shows (and sends) its last value.
    for (int f = 0; f < FieldCount; ++f) {
        double v = 0;
        if (take(Field(f), &v))
            m_accepted[f] = v;
    }
    M_InputEdid &e = GetMiddleHandler()->currentModel()->M_InputEdid[m_input];
    // Values are clamped to 0..65535 before conversion, because converting an out-of-range double
    // to uint16_t is undefined.
    auto u16 = [](double v) { return uint16_t(std::min(std::max(v, 0.0), 65535.0)); };
    e.EDIDHACT[m_sub] = u16(m_accepted[Hact]);
    e.EDIDVACT[m_sub] = u16(m_accepted[Vact]);
    // The rate goes back to hundredths: it is multiplied by 100 and cut toward zero by the long
    // long cast, so 50.25 becomes 5025.
    e.EDIDFPS[m_sub] = u16(static_cast<double>(static_cast<long long>(m_accepted[Fps] * 100.0)));
    e.EDIDEXT1[m_sub] = u16(m_accepted[Hblank]);
    e.EDIDEXT2[m_sub] = u16(m_accepted[Vblank]);
    // The extra bytes name the input and the sub-source. The third byte is 2 here and 0 in Reset,
    // the only difference between the two commands' extras.
    const uint8_t extra[3] = {uint8_t(m_input), uint8_t(m_sub), 2};
    GetMiddleHandler()->SendCommand(&e, SEND_INPUTEDIDCMD, extra);
}

void EdidDlg::on_edidResetButton_clicked()
{
    if (!valid())
        return;
    MiddleHandler *engine = GetMiddleHandler();
    // Sends the model's EDID entry as it stands, without touching it or the fields; the fields
    // change only when refresh() runs.
    const uint8_t extra[3] = {uint8_t(m_input), uint8_t(m_sub), 0};
    engine->SendCommand(&engine->currentModel()->M_InputEdid[m_input], SEND_INPUTEDIDCMD, extra);
}

bool EdidDlg::eventFilter(QObject *watched, QEvent *event)
{
    // Only the five edits are watched. Text the validator rejects or leaves intermediate (empty,
    // for instance) is replaced by the accepted value. The event is still passed on, so focus
    // moves as usual.
    if (event->type() == QEvent::FocusOut) {
        for (int f = 0; f < FieldCount; ++f)
            if (watched == edit(Field(f)) && !edit(Field(f))->hasAcceptableInput())
                show(Field(f), m_accepted[f]);
    }
    return QWidget::eventFilter(watched, event);
}

void EdidDlg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // retranslateUi covers only the designer widgets, so the title bar, made in code, needs
        // its label set again.
        ui->retranslateUi(this);
        m_titleBar->setLabelText(0, tr("EDID"));
    }
    QWidget::changeEvent(event);
}

void EdidDlg::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    emit DlgClose();
}

void EdidDlg::resizeEvent(QResizeEvent *event)
{
    m_titleBar->setGeometry(0, 0, width(), 32);
    QWidget::resizeEvent(event);
}
