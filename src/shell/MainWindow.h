// The console's frameless main window: title bar, the column of seven
// navigation buttons, the stack of six pages and the separate video window.
// It wires the pages to one another, opens the last project at start-up,
// keeps the title bar's page title, working-mode text and status icons up to
// date, and asks before the console exits, saving the project on the way out.
#pragma once

#include "model/MData.h"

#include <QByteArray>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <QString>

class ControlKeyboard;
class CustomMsgBox;
class DestinationDlg;
class InputSrcSetDlg;
class MiscDlg;
class PresetDlg;
class QPushButton;
class QTimer;
class TSR_OpSetDlg;
class TSR_PicSetDlg;
class TSR_ShowVideoDlg;
class TitleBar;

namespace Ui {
class MainWindow;
}

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // Pictures of the title bar's status icons.
    static const char *const kKeyboardIcon;
    static const char *const kSyncLockIcon;
    static const char *const kReceiveIcon;
    static const char *const kTransmitIcon;
    static const char *const kNetworkErrorIcon;

    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Text 3 of the title bar for a model: working mode and output interface.
    static QString workingModeText(const MData &model);
    TitleBar *titleBar() const { return m_titleBar; }
    QList<QPushButton *> navigationButtons() const { return m_navButtons; }
    // The PICTURE, INPUT and SAVE/LOAD pages are built on first use (the
    // first screen is the OUTPUT page); built late, they draw the current model.
    TSR_PicSetDlg *picturePage();
    TSR_OpSetDlg *layoutPage() const { return m_layoutPage; }
    InputSrcSetDlg *inputPage();
    PresetDlg *presetPage();
    DestinationDlg *destinationPage() const { return m_destinationPage; }
    // Placed in the stack when first asked for.
    MiscDlg *systemPage();
    // The preview window, built on first use (the first "Eth Output"): the
    // video library starts only then.
    TSR_ShowVideoDlg *videoWindow();
    // The preview window if it has been built, else null.
    TSR_ShowVideoDlg *builtVideoWindow() const { return m_videoWindow; }
    QTimer *statusTimer() const { return m_statusTimer; }
    bool isOnline() const { return m_online; }
    // The project open in this run (opened at start or by the operator), which
    // the exit save writes; empty when none is.
    QString projectPath() const { return m_projectPath; }
    ControlKeyboard *keyboard() const { return m_keyboard; }
    // The title bar's undo and redo buttons.
    QPushButton *undoButton() const { return m_undoButton; }
    QPushButton *redoButton() const { return m_redoButton; }
    // Attaches or detaches the control keyboard; false for any other device
    // or when its channel cannot be opened.
    bool attachKeyboard(quint16 vendorId, quint16 productId, bool detached);

public slots:
    void On_sigVideoShow();
    void On_sigLanguageChange(LANGUAGE_TYPE language);
    void On_SigUIRefreshAllCfg();
    void On_SigUIRefreshOutputReso();
    void On_sigMachineOnOffLine(bool online);
    void On_sigInquireMachineData();
    void On_sigConnectEthBoard(QString address);
    void On_StatusOnLine();
    void UiRefreshAll();
    void On_SigUIRefreshSyncLock(int state);
    void On_SigUsbNormalToPc(QByteArray data);
    void On_SigSendQueueLoss(QString message, int count);
    // An undo or redo the rules refused or the processor did not take.
    void On_UndoRefused(QString message);
    // The undo and redo buttons follow the current processor's history.
    void updateUndoButtons();
    // The system page opened a project: the exit save goes there.
    void On_sigProjectOpened(QString path);
    // The console went off line (a project without a processor) or chose a
    // processor again: the title says so, the COMM. page marks the choice.
    void On_SigOfflineChanged(bool offline);
    // A command withheld off line: once the edit is through, the window
    // redraws what a processor's report would have redrawn.
    void On_SigCommandWithheld();
    // The off-line project went to a processor: the exit save may write
    // that processor's configuration to the project.
    void On_sigProjectSent(QString ip);
    // The read after a project's send ended: with nothing left to
    // acknowledge, its frames were taken.
    void On_SigMachineDataEnd(QString ip);
    // USB hot-plug of the control keyboard: one arrival per plugging.
    void On_UsbDeviceArrived(quint16 vendorId, quint16 productId);
    void On_UsbDeviceLeft(quint16 vendorId, quint16 productId);

private slots:
    void on_PicSet_Btn_clicked();
    void on_Output_Btn_clicked();
    void on_inputNavButton_clicked();
    void on_layersNavButton_clicked();
    void on_presetNavButton_clicked();
    void on_commNavButton_clicked();
    void on_miscNavButton_clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void createPages();
    void placePages();
    // Puts a page built late into the stack at its navigation place.
    void placeLatePage(QWidget *page);
    void connectPages();
    void connectInputPage();
    void openLastProject();
    void saveProjectAtExit();
    void updateWorkingModeText();
    // Text 2 of the title bar: "Off line: NAME.MPrj" while off line.
    void updateOfflineText();
    void redrawOffline();
    // Installs a language's translation and redraws the window's texts.
    void applyLanguage(LANGUAGE_TYPE language);
    void showPage(int index, QWidget *page);
    void setUpKeyboard();
    void setUpUndo();
    // One notice box at a time: a newer notice replaces the one on screen.
    void showNotice(const QString &message);
    void wakeStatusTick();

    Ui::MainWindow *ui;
    TitleBar *m_titleBar = nullptr;
    TSR_PicSetDlg *m_picturePage = nullptr;
    TSR_OpSetDlg *m_layoutPage = nullptr;
    InputSrcSetDlg *m_inputPage = nullptr;
    PresetDlg *m_presetPage = nullptr;
    DestinationDlg *m_destinationPage = nullptr;
    MiscDlg *m_systemPage = nullptr;
    TSR_ShowVideoDlg *m_videoWindow = nullptr;
    // What the preview is told before it exists: its place, the last board
    // address, whether playback is wanted (address handed over) or was
    // stopped since (the machine went off-line).
    QRect m_videoGeometry;
    QString m_pendingBoardAddress;
    bool m_pendingReconnect = false;
    bool m_pendingStop = false;
    QList<QPushButton *> m_navButtons;
    QTimer *m_statusTimer = nullptr;
    bool m_online = false;
    QString m_projectPath;
    // The project the off-line model came from (also the fallback project).
    QString m_offlineName;
    bool m_offlineRedrawPending = false;
    // The operator works on the off-line project (made, opened or edited it).
    bool m_offlineDesign = false;
    // The processor an off-line project is being sent to, until the read
    // after the send ends with every frame acknowledged.
    QString m_projectSendingTo;
    // Working and output mode of the last full redraw.
    int m_drawnWorkMode = -1;
    int m_drawnOutputMode = -1;

    // Status-icon state (one window per process).
    bool m_trafficPhase = false;
    bool m_lastOnline = false;
    bool m_trafficSeen = false;  // an answer came in since the last tick
    bool m_syncLockFirstCall = true;
    bool m_lastSyncLock = false;

    QPointer<CustomMsgBox> m_queueLossBox;
    ControlKeyboard *m_keyboard = nullptr;
    QPushButton *m_undoButton = nullptr;
    QPushButton *m_redoButton = nullptr;
};
