/*
 * A panel of four layer groups laid out in a 2x2 grid, each group holding four checkable layer
 * buttons and a Fade In / Fade Out pair. Layer buttons only keep their own checked state. A fade
 * click reads which layers of its group are checked, writes their alpha into the current model,
 * builds a record with LayerRules::groupFadeRecord and sends it to the engine as a layer command.
 * Work happens only while a processor address is set and the model is in mosaic mode. Texts made
 * in code are reset by retranslate after each language change.
 */
#include "layout/TSR_LayerGroupDlg.h"
#include "ui_TSR_LayerGroupDlg.h"

#include "widgets/Style.h"
#include "widgets/TitleBar.h"
#include "model/LayerRules.h"
#include "protocol/MiddleHandler.h"

#include <QCloseEvent>
#include <QDebug>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>

#include <array>

TSR_LayerGroupDlg::TSR_LayerGroupDlg(QWidget *parent) : QWidget(parent), ui(new Ui::TSR_LayerGroupDlg)
{
    ui->setupUi(this);
    setStyleSheet(QString::fromLatin1(Style::kPageBackgroundSheet));
    m_titleBar = new TitleBar(this);
    m_titleBar->removeButtons(TitleBar::RemoveMinMax);
    m_titleBar->setBackgroundColor(Style::kTitleBackground);
    m_titleBar->setMovable(false);
    m_titleBar->setFixedHeight(32);
    // The top margin of 34 leaves room for the 32 px title bar, which floats over the grid.
    ui->groupGrid->setContentsMargins(4, 34, 4, 2);

    const QFont font = Style::font(12, 80);
    for (int g = 0; g < 4; ++g) {
        auto *box = new QGroupBox(this);
        box->setStyleSheet(QString::fromLatin1(Style::kGroupBox));
        auto *row = new QHBoxLayout(box);
        row->setContentsMargins(4, 0, 4, 2);
        row->setSpacing(4);
        for (int i = 0; i < 4; ++i) {
            auto *b = new QPushButton(QString::number(i + 1), box);
            // The name encodes 4*g+i. The layer handler never reads it.
            b->setObjectName(QString::number(4 * g + i));
            b->setCheckable(true);
            b->setFixedHeight(32);
            b->setFont(font);
            b->setStyleSheet(QString::fromLatin1(Style::kPageButtonFramed));
            row->addWidget(b);
            connect(b, &QPushButton::clicked, this, &TSR_LayerGroupDlg::OnClickedLayerBtn);
            m_layerButtons[g][i] = b;
        }
        for (int k = 0; k < 2; ++k) {
            auto *b = new QPushButton(box);
            // Fade buttons are named 4*g+k, so Fade In is 4g and Fade Out is 4g+1, which is how
            // OnClickedLayerFadeBtn recovers the group and the direction.
            b->setObjectName(QString::number(4 * g + k));
            b->setCheckable(true);
            // Auto-exclusivity applies among auto-exclusive siblings in the same box, which here
            // are only the two fade buttons, so checking one unchecks the other.
            b->setAutoExclusive(true);
            b->setFixedHeight(32);
            b->setFont(font);
            b->setStyleSheet(QString::fromLatin1(Style::kPageButtonFramed));
            row->addWidget(b);
            connect(b, &QPushButton::clicked, this, &TSR_LayerGroupDlg::OnClickedLayerFadeBtn);
            m_fadeButtons[g][k] = b;
        }
        ui->groupGrid->addWidget(box, g / 2, g % 2);
        m_groups[g] = box;
    }
    // Turns off auto-default on every button of the panel, including the title bar's.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);
    retranslate();
}

TSR_LayerGroupDlg::~TSR_LayerGroupDlg() { delete ui; }

QPushButton *TSR_LayerGroupDlg::layerButton(int group, int layer) const
{
    // Out-of-range indices give nullptr instead of reading past the arrays.
    return group >= 0 && group < 4 && layer >= 0 && layer < 4 ? m_layerButtons[group][layer] : nullptr;
}

QPushButton *TSR_LayerGroupDlg::fadeButton(int group, bool fadeIn) const
{
    // Column 0 holds Fade In and column 1 holds Fade Out.
    return group >= 0 && group < 4 ? m_fadeButtons[group][fadeIn ? 0 : 1] : nullptr;
}

void TSR_LayerGroupDlg::OnClickedLayerBtn()
{
    // Only the button's own checked state changes.
}

void TSR_LayerGroupDlg::OnClickedLayerFadeBtn()
{
    MiddleHandler *engine = GetMiddleHandler();
    // An empty current address means there is no processor to send to, so nothing in the model
    // changes either.
    if (!sender() || engine->currentIP().isEmpty())
        return;
    MData &d = *engine->currentModel();
    if (d.SYSTEMWORK != MOSAIC_MODE)
        return;
    bool ok = false;
    const int n = sender()->objectName().toInt(&ok);
    if (!ok || n < 0 || n >= 16)
        return;
    // Example: the Fade Out button of group 3 is named "9", giving g = 9/4 = 2 and 9%4 = 1, which
    // is not 0, so it fades out.
    const int g = n / 4;
    const bool fadeIn = n % 4 == 0;
    std::array<bool, 4> members{};
    for (int i = 0; i < 4; ++i) {
        // The layer index i is used both for the group's button and directly for the model's
        // layer, so every group addresses layers 0 to 3.
        members[size_t(i)] = m_layerButtons[g][i]->isChecked();
        if (members[size_t(i)])
            d.M_MosaicLayerCfg.M_LayerCfg[i].LAYERALPHA = fadeIn ? 64 : 0;
    }
    const QByteArray record =
        LayerRules::groupFadeRecord(members, fadeIn, d.M_MosaicLayerCfg.DURATIONTIME);
    // SendCommand takes the length through a pointer, so it lives in a local.
    const int32_t size = record.size();
    engine->SendCommand(&size, SEND_LAYERCMD, reinterpret_cast<const uint8_t *>(record.constData()));
}

void TSR_LayerGroupDlg::retranslate()
{
    m_titleBar->setLabelText(0, tr("Layer Group"));
    for (int g = 0; g < 4; ++g) {
        m_groups[g]->setTitle(tr("Group") + QString::number(g + 1));
        m_fadeButtons[g][0]->setText(tr("Fade In"));
        m_fadeButtons[g][1]->setText(tr("Fade Out"));
    }
}

void TSR_LayerGroupDlg::resizeEvent(QResizeEvent *event)
{
    m_titleBar->resize(width(), 32);
    QWidget::resizeEvent(event);
}

void TSR_LayerGroupDlg::closeEvent(QCloseEvent *event)
{
    emit DlgClose();
    QWidget::closeEvent(event);
}

void TSR_LayerGroupDlg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // retranslateUi resets only the designer texts, so retranslate must then restore the
        // title, group titles and fade labels made in code.
        ui->retranslateUi(this);
        retranslate();
    }
    QWidget::changeEvent(event);
}
