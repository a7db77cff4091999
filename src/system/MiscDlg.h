// The MISC. page: working mode, sync lock, test patterns, language, project
// files, sending and reading the whole configuration, factory reset, the
// "Eth Output" group and the status, logo and schedule panels.
#pragma once

#include "widgets/OperatorRequest.h"
#include "model/MData.h"
#include "system/SendProjectDlg.h"

#include <QString>
#include <QWidget>

#include <functional>

class LogoSettingDlg;
class NeoSliderComb;
class ProgressWait;
class RemoteControlGroup;
class ScheduleTaskDlg;
class StatusInfoDlg;
class EthBoardUpgrade;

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

    // Host address, then the full inquiry of the current machine, with the
    // page's wait until the end marker (also used by the control keyboard).
    void InquireMachineData();

    // Opens a project file into the current model and remembers its path
    // (sigProjectOpened). A file that is not a project file (or cannot be
    // read) is refused with a message; the model and the remembered path stay
    // as they were. When the path cannot be remembered, the operator is told
    // once per run.
    bool openProject(const QString &path);
    // Checks the language button of a language (0-2) without sending anything.
    void showLanguage(LANGUAGE_TYPE language);
    // Saves the current model to path; a failure is reported to the operator.
    bool saveProjectAs(const QString &path);
    // Starts an off-line project at path from the configuration shown: the
    // file is written at once and remembered as Open remembers it, and the
    // console goes off line (nothing is sent until the operator sends the
    // project to a processor). False, with nothing changed, when the file
    // cannot be written.
    bool newProject(const QString &path);
    // Empty when path holds a project document, else why it does not.
    static QString projectFileProblem(const QString &path);

    // How the page asks for a file name (caption, filter, saving); replaced
    // by tests. The default shows the file dialogs.
    using FileChooser = std::function<QString(QWidget *parent, const QString &caption,
                                              const QString &filter, bool save)>;
    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }

    // The processors an off-line project can be sent to (the COMM. page's
    // list); the main window sets it. The default lists the engine's
    // processors.
    using DestinationLister = std::function<QList<SendProjectDlg::Destination>()>;
    void setDestinationLister(DestinationLister lister) { m_listDestinations = std::move(lister); }
    // The send dialog of off-line projects, built on first use.
    SendProjectDlg *sendProjectDialog();

    ProgressWait *progressWait() const { return m_wait; }
    NeoSliderComb *patternSlider() const { return m_patternSlider; }
    // The status, logo and schedule panels, built on first use (each opens
    // from its button); built late, they draw the current model.
    StatusInfoDlg *statusPanel();
    LogoSettingDlg *logoPanel();
    ScheduleTaskDlg *schedulePanel();

signals:
    void sigSysWorkModeChange(SystemWorkingMode mode);
    void sigLanguageChange(LANGUAGE_TYPE language);
    void sigUIRefreshAll();
    void sigVideoShow();
    void SigUpgradeMessage(QString message);
    // A project was opened from path: the console's exit save goes there.
    void sigProjectOpened(QString path);
    // The off-line project goes to the processor at ip, which becomes the
    // chosen one.
    void sigProjectSent(QString ip);

public slots:
    void On_SigUIRefreshAllCfg();
    void On_SigUIRefreshTestPattern(int state, int progress);
    void On_SigUIRefreshResetFactory(int result);
    void On_SigUIRefreshRequstCmdEnd();
    void On_SigUIRefreshMachineVer(VerInfo_Enum which);
    void SetSliderValueChange(float value);
    void onStatusDlgClose();
    void onLogoDlgClose();
    void onSchTaskDlgClose();
    void On_SigUpgradeMessage(QString message);

private slots:
    void on_statusInfoButton_clicked();
    void on_logoButton_clicked();
    void on_scheduleButton_clicked();
    void on_factoryResetButton_clicked();
    void on_mosaicModeButton_clicked();
    void on_switcherModeButton_clicked();
    void on_backupModeButton_clicked();
    void on_freeRunButton_clicked();
    void on_lockToLayer1Button_clicked();
    void on_genlockButton_clicked();
    void on_englishButton_clicked();
    void on_simplifiedChineseButton_clicked();
    void on_traditionalChineseButton_clicked();
    void on_openProjectButton_clicked();
    void on_saveProjectButton_clicked();
    void on_getDestinationDataButton_clicked();
    void on_sendToDestinationButton_clicked();
    void on_rebuildPatternButton_clicked();
    void on_ethOutputButton_clicked();
    void on_ethUpgradeButton_clicked();
    void on_newProjectButton_clicked();
    void On_sendConfirmed(QString ip);
    void On_UpgradeProgress(qint64 sent, qint64 total);
    void On_UpgradeFinished(int result, qint64 sent, qint64 total, QString detail);

protected:
    void changeEvent(QEvent *event) override;

private:
    // The read after an off-line project's send (its wait is already shown).
    void readAfterSend();
    void switchWorkMode(SystemWorkingMode mode);
    void setSyncLock(int value);
    // A "Tips" question with OK and Cancel, run modally; true for OK.
    bool ask(const QString &question);
    // A "Tips" notice that does not wait.
    void tell(const QString &text);
    void showPageControls(bool visible);
    void openPanel(QWidget *panel);
    void applySwitcherName();
    void showAmpersands();
    // System settings, then the batches of crops, outputs, layers and tasks,
    // to the current machine.
    void sendWholeConfiguration(MData *model);
    void sendOfflineProject();

    // What the page's wait is waiting for. The processor's reports of a
    // factory reset or a test-pattern rebuild move the wait only when it
    // is theirs, and open it only when the operator asked here.
    enum class WaitFor { Nothing, WorkMode, Inquiry, FactoryReset, PatternRebuild };
    void startWait(WaitFor what, const QString &text, bool run, int tickMs);
    bool waitingFor(WaitFor what) const;
    // Builds a panel on first use with its close wired (builtOnFirstUse).
    template <class Panel, class Redraw>
    Panel *builtPanel(Panel *&panel, void (MiscDlg::*onClose)(), Redraw redraw);
    // Puts a panel built late under the page's controls, hidden.
    void placePanel(QWidget *panel);

    Ui::MiscDlg *ui;
    QString m_ethBoardAddress;
    WaitFor m_waitFor = WaitFor::Nothing;
    OperatorRequest m_resetAsked;
    OperatorRequest m_rebuildAsked;
    NeoSliderComb *m_patternSlider = nullptr;
    ProgressWait *m_wait = nullptr;
    StatusInfoDlg *m_statusDlg = nullptr;
    LogoSettingDlg *m_logoDlg = nullptr;
    ScheduleTaskDlg *m_schTaskDlg = nullptr;
    FileChooser m_chooseFile;
    DestinationLister m_listDestinations;
    SendProjectDlg *m_sendDlg = nullptr;
    // The send queue's number of the last frame of an off-line project's
    // send: the read follows once it is settled (0: none awaited).
    quint64 m_readAfterSerial = 0;
    EthBoardUpgrade *m_upgrade = nullptr;
    ProgressWait *m_upgradeWait = nullptr;
    QString m_upgradeMessage;
    RemoteControlGroup *m_remoteGroup = nullptr;
};
