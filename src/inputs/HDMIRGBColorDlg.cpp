/*
 * Shows the three RGB-range buttons, styled by InputPanelChrome, under a title bar; this file
 * connects nothing to them, and m_input is only stored. Closing emits DlgClose after the base
 * close handling.
 */
#include "inputs/HDMIRGBColorDlg.h"
#include "ui_HDMIRGBColorDlg.h"

#include "widgets/TitleBar.h"
#include "inputs/InputPanelChrome.h"

#include <QCloseEvent>

HDMIRGBColorDlg::HDMIRGBColorDlg(QWidget *parent) : QWidget(parent), ui(new Ui::HDMIRGBColorDlg)
{
    ui->setupUi(this);
    m_titleBar = InputPanelChrome::makeTitleBar(this, tr("HDMI RGB Color Range"));
    for (QPushButton *b : {ui->rgbAutoButton, ui->rgbLimitedButton, ui->rgbFullButton})
        InputPanelChrome::styleButton(b);
}

HDMIRGBColorDlg::~HDMIRGBColorDlg()
{
    delete ui;
}

void HDMIRGBColorDlg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // The title bar lies outside the designer form, so retranslateUi leaves its label to be
        // set here.
        m_titleBar->setLabelText(0, tr("HDMI RGB Color Range"));
    }
    QWidget::changeEvent(event);
}

void HDMIRGBColorDlg::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    emit DlgClose();
}

void HDMIRGBColorDlg::resizeEvent(QResizeEvent *event)
{
    m_titleBar->setGeometry(0, 0, width(), 32);
    QWidget::resizeEvent(event);
}
