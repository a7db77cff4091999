// The SAVE/LOAD page: the 20 preset slots of the current working mode, to
// load, save, name and clear, and the preview/program choice of the
// switcher mode.
#pragma once

#include "model/MData.h"

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace Ui {
class PresetDlg;
}

class PresetDlg : public QWidget
{
    Q_OBJECT
public:
    explicit PresetDlg(QWidget *parent = nullptr);
    ~PresetDlg() override;

    QPushButton *loadButton(int slot) const { return m_loadButtons[slot]; }
    QPushButton *saveButton(int slot) const { return m_saveButtons[slot]; }
    QLineEdit *nameField(int slot) const { return m_nameFields[slot]; }

    // Unchecks the 20 load buttons.
    void uncheckAll();
    // A preset key of the control keyboard: clicks the slot's load button
    // (which loads the preset when the button is enabled) and checks it.
    void keyboardPresetKey(int slot);
    // Editing of a name field finished (connected to each field).
    void onNameFieldEditingFinished();

public slots:
    void OnClickedLoadPresetBtn();
    void OnClickedSavePresetBtn();
    void On_SigUiRefreshPresetValid();
    void On_sigSysWorkModeChange(SystemWorkingMode mode);
    void On_SigUIRefreshAllCfg();

private slots:
    void on_previewSourceButton_clicked();
    void on_programSourceButton_clicked();
    void on_clearAllPresetsButton_clicked();
    void on_clearPresetButton_clicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    void showSourceChoice(int mode);
    bool ask(const QString &question);
    // The slot named by the sending widget, or -1.
    int senderSlot() const;

    Ui::PresetDlg *ui;
    QPushButton *m_loadButtons[kPresetSlots] = {};
    QPushButton *m_saveButtons[kPresetSlots] = {};
    QLineEdit *m_nameFields[kPresetSlots] = {};
};
