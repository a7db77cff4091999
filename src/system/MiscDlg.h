// The MISC. page: working mode, sync lock, test patterns, language, project
// files, the "Eth Output" group and the status, logo and schedule panels.
#pragma once

#include "model/MData.h"

#include <QString>
#include <QWidget>

namespace Ui {
class MiscDlg;
}

class MiscDlg : public QWidget
{
    Q_OBJECT
public:
    explicit MiscDlg(QWidget *parent = nullptr);
    ~MiscDlg() override;

    // The Ethernet-output board address handed over by the main window; the
    // "Eth Output" group is enabled exactly while it is not empty.
    void setEthBoardAddress(const QString &address);
    QString ethBoardAddress() const { return m_ethBoardAddress; }

signals:
    void sigUIRefreshAll();
    void sigSysWorkModeChange(SystemWorkingMode mode);
    void sigLanguageChange(LANGUAGE_TYPE language);
    void sigVideoShow();

public slots:
    void On_SigUIRefreshAllCfg();

private slots:
    void on_pushButton_11_clicked();
    void on_pushButton_12_clicked();
    void on_pushButton_13_clicked();
    void on_pushButton_19_clicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    Ui::MiscDlg *ui;
    QString m_ethBoardAddress;
};
