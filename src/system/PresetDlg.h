// The SAVE/LOAD page: the 20 preset slots of the current working mode.
#pragma once

#include "model/MData.h"

#include <QWidget>

namespace Ui {
class PresetDlg;
}

class PresetDlg : public QWidget
{
    Q_OBJECT
public:
    explicit PresetDlg(QWidget *parent = nullptr);
    ~PresetDlg() override;

public slots:
    void On_sigSysWorkModeChange(SystemWorkingMode mode);
    void On_SigUIRefreshAllCfg();

protected:
    void changeEvent(QEvent *event) override;

private:
    void showSourceChoice(int mode);

    Ui::PresetDlg *ui;
};
