// The schedule panel of the MISC. page: the twenty task slots with their
// date, time, frequency, period and preset, sent one at a time with Set;
// Clear Tasks, and Run / Stop of the schedule.
#pragma once

#include "model/MData.h"

#include <QWidget>

class QPushButton;
class TitleBar;

namespace Ui {
class ScheduleTaskDlg;
}

class ScheduleTaskDlg : public QWidget
{
    Q_OBJECT
public:
    explicit ScheduleTaskDlg(QWidget *parent = nullptr);
    ~ScheduleTaskDlg() override;

    QPushButton *taskButton(int slot) const { return m_taskButtons[slot]; }
    QPushButton *indicator(int slot) const { return m_indicators[slot]; }
    QPushButton *presetButton(int slot) const { return m_presetButtons[slot]; }

signals:
    void DlgClose();

public slots:
    void On_SigUIRefreshTaskData();
    void On_SigUiRefreshPresetValid();
    void OnClickedTaskBtn();
    void OnClickedPresetBtn();

private slots:
    void on_clearTasksButton_clicked();
    void on_runButton_clicked();
    void on_stopButton_clicked();
    void on_setTaskButton_clicked();
    void on_skipButton_clicked();
    void on_onlyOnceButton_clicked();
    void on_everyDayButton_clicked();
    void on_periodButton_clicked();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void loadTask(int slot);
    void updateSetEnabled();
    int checkedTask() const;
    void buildLook();

    Ui::ScheduleTaskDlg *ui;
    TitleBar *m_titleBar;
    QPushButton *m_indicators[kTaskCount] = {};
    QPushButton *m_taskButtons[kTaskCount] = {};
    QPushButton *m_presetButtons[kPresetSlots] = {};
};
