// The status panel of the MISC. page: the versions of the processor's boards
// and its seven supply voltages against their nominal values. It sends
// nothing; the page asks for the voltages when it opens the panel.
#pragma once

#include "model/MData.h"

#include <QWidget>

class QStandardItemModel;
class TitleBar;

namespace Ui {
class StatusInfoDlg;
}

class StatusInfoDlg : public QWidget
{
    Q_OBJECT
public:
    explicit StatusInfoDlg(QWidget *parent = nullptr);
    ~StatusInfoDlg() override;

    // The texts shown for a model (also used by the tests).
    static QString mainBoardText(const M_VersionRecord &record);
    static QString uiBoardText(const M_VersionRecord &record);
    static QString ethBoardText(uint16_t version);
    static QString voltageText(uint16_t nominal, uint16_t measured);

    QStandardItemModel *voltageTable() const { return m_table; }

signals:
    void DlgClose();

public slots:
    void On_SigUIRefreshMachineVer(VerInfo_Enum which);
    void On_SigUIRefreshMachineElectric();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    Ui::StatusInfoDlg *ui;
    TitleBar *m_titleBar;
    QStandardItemModel *m_table;
};
