// The COMM. page: finds the processors on the local networks and lets the
// operator choose the destination.
#pragma once

#include <QString>
#include <QWidget>

namespace Ui {
class DestinationDlg;
}

class DestinationDlg : public QWidget
{
    Q_OBJECT
public:
    explicit DestinationDlg(QWidget *parent = nullptr);
    ~DestinationDlg() override;

    // Starts a machine search on every local adapter (the main window asks for
    // one at start-up; the "Search Destinations" button does the same).
    void startSearch();

signals:
    void SigSearchMachine();
    void sigMachineOnOffLine(bool online);
    void sigInquireMachineData();
    void sigConnectEthBoard(QString address);

private slots:
    void on_pushButton_clicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    Ui::DestinationDlg *ui;
};
