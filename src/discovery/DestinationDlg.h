// The COMM. page: searches the local networks for processors adapter by
// adapter, shows them on five machine pages ("All Destinations" and the four
// groups of the multi-machine take) and passes the chosen machine, its
// on-line state and its Ethernet-output board on to the main window.
#pragma once

#include "model/MData.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class MachinePageDlg;
class ProgressWait;
class QTimer;

namespace Ui {
class DestinationDlg;
}

class DestinationDlg : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kPageCount = 5;
    static constexpr int kSearchDelayMs = 500;      // open socket -> search frame
    static constexpr int kSearchPerAdapterMs = 4000;
    static constexpr int kProgressTickMs = 50;
    static constexpr quint16 kSearchLocalPort = 61215;

    explicit DestinationDlg(QWidget *parent = nullptr);
    ~DestinationDlg() override;

    // Starts a machine search on every local adapter (the main window asks for
    // one at start-up; the "Search Destinations" button does the same).
    void startSearch();

    MachinePageDlg *page(int index) const;
    // The adapters of the running (or last) search and the one being searched.
    QStringList adapters() const { return m_adapters; }
    int adapterCursor() const { return m_cursor; }
    bool isSearching() const;
    // The search progress (ends silently: it has no time-out text).
    ProgressWait *progressWait() const { return m_progress; }
    // Ticks of the search progress: 100 once it has finished.
    int progressCount() const;

    // IPv4 addresses of the local adapters, 127.0.0.1 left out; only the
    // loopback address when there is none.
    static QStringList localAdapterAddresses();

    // The take groups: for group 0-3 (pages 1-4) the last octets of the IP
    // addresses of the machines ticked on that page. The current group is
    // the selected tab minus one (-1 while "All Destinations" is shown); the
    // multi-take commands carry its list.
    static QByteArray groupMembers(int group);
    static int currentGroupIndex();

signals:
    void SigSearchMachine();
    void sigMachineOnOffLine(bool online);
    void sigInquireMachineData();
    void sigConnectEthBoard(QString address);

public slots:
    void On_MachineIpEvent(QString ip, BYTE *mac, QString boardIp);
    void On_sigMachineOnOffLine(bool online);
    void On_sigGroupCheckMachineIp(QString ip, bool checked);
    void On_sigInquireMachineData(QString ip);
    void On_sigConnectEthBoard(QString boardIp);
    void On_tabWidgetChanged(int index);
    void on_searchButton_clicked();
    void On_InquireTimer();
    void On_SearchTimeOut();
    void updateProgressDialog();

protected:
    void changeEvent(QEvent *event) override;

private:
    void searchAdapter();
    void finishProgress();
    void enableGroupTabs();
    static void publishCurrentGroup();

    Ui::DestinationDlg *ui;
    QList<MachinePageDlg *> m_pages;
    QStringList m_adapters;
    int m_cursor = 0;
    QTimer *m_searchTimer;
    QTimer *m_searchDelay;
    ProgressWait *m_progress;
};
