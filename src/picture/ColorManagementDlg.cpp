/*
 * Builds the colour management panel: five checkable scene buttons and a gamma slider, both
 * feeding the system block of the current model. A scene click writes that scene's GAMMAMODE and
 * sends the system configuration command, but only while the handler reports the model editable; a
 * slider move writes GAMMAVALUE and sends the same command. On SigUIRefreshAllCfg the panel reads
 * both values back, checks the matching scene and offers the gamma only when the first scene
 * ("Disable") is the one shown. A language change first retranslates the form, then re-labels the
 * buttons and the slider built here.
 */
#include "picture/ColorManagementDlg.h"
#include "ui_ColorManagementDlg.h"

#include "widgets/Style.h"
#include "widgets/UncheckButtons.h"
#include "model/MData.h"
#include "widgets/NeoSliderComb.h"
#include "protocol/MiddleHandler.h"

#include <QEvent>
#include <QPushButton>

#include <cmath>

namespace {

// Slider positions 0-50; the value the slider reports is multiplied by 10 before it is stored, so
// 2.3 is stored as 23.
constexpr int kGammaPositions = 50;  // gamma 0.0-5.0 in tenths

// The scene a GAMMAMODE shows (7 is shown like 8), or -1 for a mode the
// panel leaves alone.
int sceneOfMode(int mode)
{
    // Mode 7 checks the "Disable" button like 8, but clicking "Disable" always writes 8.
    if (mode == 7)
        return 0;
    // Linear search of kSceneMode: mode 2, for example, is found at index 3 ("Enhance Blue").
    for (int n = 0; n < ColorManagementDlg::kSceneCount; ++n)
        if (ColorManagementDlg::kSceneMode[n] == mode)
            return n;
    // Any other mode leaves the caller to uncheck every scene.
    return -1;
}

} // namespace

ColorManagementDlg::ColorManagementDlg(QWidget *parent)
    : QWidget(parent), ui(new Ui::ColorManagementDlg)
{
    ui->setupUi(this);
    const QFont font = Style::font(12, 80);
    ui->colorManagementGroup->setFont(font);
    ui->colorManagementGroup->setStyleSheet(QString::fromLatin1(Style::kGroupBox));

    for (int n = 0; n < kSceneCount; ++n) {
        // The object name holds the index n, which OnClickedColorScenesBtn parses to find the
        // scene.
        auto *button = new QPushButton(ui->colorManagementGroup);
        button->setObjectName(QString::number(n));
        button->setCheckable(true);
        // Auto-exclusive buttons sharing the group box as parent act as one radio group, so
        // checking a scene unchecks the others.
        button->setAutoExclusive(true);
        button->setFixedHeight(36);
        button->setAutoDefault(false);  // Return in the gamma edit presses no scene
        button->setFont(font);
        button->setStyleSheet(QString::fromLatin1(Style::kPageButtonGreyOffDisabled));
        ui->sceneLayout->addWidget(button);
        connect(button, &QPushButton::clicked, this, &ColorManagementDlg::OnClickedColorScenesBtn);
        m_scenes[size_t(n)] = button;
    }

    m_gammaSlider = new NeoSliderComb(ui->colorManagementGroup);
    m_gammaSlider->setObjectName(QStringLiteral("gammaSlider"));
    m_gammaSlider->setPartsFont(font);
    m_gammaSlider->setLabelSize(100, 28);
    m_gammaSlider->valueScale = 10;
    m_gammaSlider->setRange(0, kGammaPositions);
    // Starts at the top position until the first refresh reports the console's value.
    m_gammaSlider->setValue(kGammaPositions, false);
    ui->groupLayout->addWidget(m_gammaSlider, 0, Qt::AlignHCenter);
    connect(m_gammaSlider, &NeoSliderComb::SliderValueChange, this, &ColorManagementDlg::SetSliderValueChange);

    retranslate();
    connect(GetMiddleHandler(), &MiddleHandler::SigUIRefreshAllCfg, this,
            &ColorManagementDlg::On_SigUIRefreshAllCfg);
}

ColorManagementDlg::~ColorManagementDlg()
{
    delete ui;
}

void ColorManagementDlg::retranslate()
{
    static const char *const kTexts[kSceneCount] = {QT_TR_NOOP("Disable"), QT_TR_NOOP("Low Gray"),
                                                    QT_TR_NOOP("Suppress Red"), QT_TR_NOOP("Enhance Blue"),
                                                    QT_TR_NOOP("Vivid")};
    for (int n = 0; n < kSceneCount; ++n)
        m_scenes[size_t(n)]->setText(tr(kTexts[n]));
    m_gammaSlider->setCaption(tr("Gamma"));
    // The gamma's "off" end in the new language (the edit reads it back).
    m_gammaSlider->setSpecialText(tr("OFF"), false);
    m_gammaSlider->refreshEdit();
}

void ColorManagementDlg::OnClickedColorScenesBtn()
{
    bool ok = false;
    // The scene comes from the sender's object name; a sender that is missing or whose name is not
    // 0-4 is ignored.
    const int n = sender() ? sender()->objectName().toInt(&ok) : -1;
    if (!ok || n < 0 || n >= kSceneCount)
        return;
    // The gamma's input follows the click before the editable check, so the slider is enabled or
    // disabled even when nothing is written or sent.
    m_gammaSlider->setInputEnabled(n == 0);
    MiddleHandler *engine = GetMiddleHandler();
    if (!engine->isEditable())
        return;
    MData *model = engine->currentModel();
    model->GAMMAMODE = kSceneMode[n];
    engine->SendCommand(model, SEND_SYSCFGCMD);
}

void ColorManagementDlg::SetSliderValueChange(float value)
{
    MiddleHandler *engine = GetMiddleHandler();
    MData *model = engine->currentModel();
    // Rounds to the nearest tenth step: a reported 2.3 is stored as 23.
    model->GAMMAVALUE = uint8_t(std::lround(double(value) * 10));
    engine->SendCommand(model, SEND_SYSCFGCMD);
}

void ColorManagementDlg::On_SigUIRefreshAllCfg()
{
    const MData *model = GetMiddleHandler()->currentModel();
    const int n = sceneOfMode(model->GAMMAMODE);
    if (n >= 0) {
        // Checking one auto-exclusive button unchecks the scene shown before.
        m_scenes[size_t(n)]->setChecked(true);
        m_gammaSlider->setInputEnabled(n == 0);
    } else {
        // A scene the console does not know: none is shown chosen, and the
        // gamma (which only the "none" scene uses) is not offered.
        qDebug("Colour scene %d reported: none of the scenes", model->GAMMAMODE);
        QList<QAbstractButton *> scenes;
        for (QPushButton *b : m_scenes)
            scenes << b;
        uncheckButtons(scenes);
        m_gammaSlider->setInputEnabled(false);
    }
    // The stored tenths go back in unchanged as a slider position (0-50), whichever scene is
    // shown.
    m_gammaSlider->setValue(model->GAMMAVALUE, false);
}

void ColorManagementDlg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The form's own texts first, then the texts of the buttons and slider built in code,
        // which the form does not know.
        ui->retranslateUi(this);
        retranslate();
    }
    QWidget::changeEvent(event);
}
