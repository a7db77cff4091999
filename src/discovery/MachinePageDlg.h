// One page of the destination dialog: a row of machine cells, one per
// reported processor. Page 0 ("All Destinations") lists every machine and
// runs the full inquiry of the first one found; pages 1-4 are the groups of
// the multi-machine take, where the operator ticks the members.
#pragma once

#include "model/MData.h"

#include <QHash>
#include <QList>
#include <QVector>
#include <QString>
#include <QWidget>

class MachineCell;
class ProgressWait;
class QPushButton;

namespace Ui {
class MachinePageDlg;
}

class MachinePageDlg : public QWidget
{
    Q_OBJECT
public:
    // Tick of the inquiry progress; 100 ticks without the end marker time out.
    static constexpr int kInquireTickMs = 1000;

    explicit MachinePageDlg(bool isAllPage, QWidget *parent = nullptr);
    ~MachinePageDlg() override;

    bool isAllPage() const { return m_isAllPage; }
    const QList<MachineCell *> &cells() const { return m_cells; }
    MachineCell *cellByIP(const QString &ip) const;
    ProgressWait *progressWait() const { return m_progress; }

    // Marks every cell selected exactly when its IP equals ip.
    void selectCellsWithIP(const QString &ip);
    // The progress starter: label, count and value 0; run starts the ticks.
    void startProgress(const QString &text, bool run);

signals:
    void sigMachineOnOffLine(bool online);
    void sigConnectEthBoard(QString boardIp);
    void sigInquireMachineData(QString ip);
    void sigGroupCheckMachineIp(QString ip, bool checked);

public slots:
    void On_MachineIpEvent(QString ip, BYTE *mac, QString boardIp);
    void On_sigClickMachineCell(MachineCell *cell);
    void On_sigMachineCheck(MachineCell *cell, bool checked);
    void On_sigMachineOnOffLine(bool online);
    void On_sigHpsEvent(QString ip);
    void On_SigSearchMachine();
    void updateProgressDialog();
    void On_SigUIRefreshRequstCmdEnd();
    void OnClickedConfirmBtn();

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    MachineCell *cellByMac(const QString &macText) const;
    void automaticInquiry(MachineCell *cell);
    void inquireAgain(MachineCell *cell);
    void fitWidthToCells();
    // The cells of an address, in the page's order.
    const QVector<MachineCell *> &cellsWithIP(const QString &ip);

    Ui::MachinePageDlg *ui;
    bool m_isAllPage;
    QList<MachineCell *> m_cells;
    // Every processor beats every 2 s: the cells are found by address in
    // an index, built again after the cells or their addresses change.
    QHash<QString, QVector<MachineCell *>> m_cellsByIP;
    bool m_cellIndexStale = true;
    ProgressWait *m_progress;
    QPushButton *m_confirmButton;
};
