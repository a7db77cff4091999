// The MISC. page: working mode, sync lock, test patterns, language, project
// files, the "Eth Output" group and the status, logo and schedule panels.
#pragma once

#include "model/MData.h"

#include <QString>
#include <QWidget>

class EthBoardUpgrade;
class ProgressWait;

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
    // The board upgrade of the "Eth Output" group and its progress wait.
    EthBoardUpgrade *ethBoardUpgrade() const { return m_upgrade; }
    ProgressWait *upgradeWait() const { return m_upgradeWait; }
    QString upgradeMessage() const { return m_upgradeMessage; }

signals:
    void sigUIRefreshAll();
    void sigSysWorkModeChange(SystemWorkingMode mode);
    void sigLanguageChange(LANGUAGE_TYPE language);
    void sigVideoShow();
    void SigUpgradeMessage(QString message);

public slots:
    void On_SigUIRefreshAllCfg();
    void On_SigUpgradeMessage(QString message);

private slots:
    void on_pushButton_11_clicked();
    void on_pushButton_12_clicked();
    void on_pushButton_13_clicked();
    void on_pushButton_19_clicked();
    void on_pushButton_20_clicked();
    void On_UpgradeProgress(qint64 sent, qint64 total);
    void On_UpgradeFinished(int result, qint64 sent, qint64 total, QString detail);

protected:
    void changeEvent(QEvent *event) override;

private:
    Ui::MiscDlg *ui;
    QString m_ethBoardAddress;
    EthBoardUpgrade *m_upgrade = nullptr;
    ProgressWait *m_upgradeWait = nullptr;
    QString m_upgradeMessage;
};
