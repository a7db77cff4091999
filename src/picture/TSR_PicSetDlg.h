// The PICTURE page: brightness level and per-layer picture settings.
#pragma once

#include <QDialog>

namespace Ui {
class TSR_PicSetDlg;
}

class TSR_PicSetDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TSR_PicSetDlg(QWidget *parent = nullptr);
    ~TSR_PicSetDlg() override;

    // Configuration refresh, then every layer and its picture tab.
    void refreshAll();

public slots:
    void On_SigUIRefreshAllCfg();
    void On_SigUIRefreshLayerData(int layer);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    Ui::TSR_PicSetDlg *ui;
};
