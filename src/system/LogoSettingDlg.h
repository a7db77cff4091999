// The logo panel of the MISC. page: capture one layer's picture as the
// processor's logo, load the kept logo back or delete it, and show the logo
// state the processor reports. The picture itself never leaves the processor.
#pragma once

#include "widgets/OperatorRequest.h"

#include <QWidget>

class ProgressWait;
class TitleBar;

namespace Ui {
class LogoSettingDlg;
}

class LogoSettingDlg : public QWidget
{
    Q_OBJECT
public:
    // Operation byte of the logo command.
    enum Operation { OpCapture = 1, OpLoad = 4, OpDelete = 7 };

    explicit LogoSettingDlg(QWidget *parent = nullptr);
    ~LogoSettingDlg() override;

    // Status line text for the logo block of the current model.
    QString statusText() const;
    ProgressWait *progress() const { return m_progress; }

signals:
    void DlgClose();

public slots:
    void On_SigUIRefreshLogoData(int slot);
    void On_SigUIRefreshAllCfg();

private slots:
    void on_logoStartButton_clicked();
    void on_logoLoadButton_clicked();
    void on_logoDeleteButton_clicked();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Layer 0-3 and target (1 preview, 0 program) of the buttons.
    void selection(uint8_t *layer, uint8_t *target) const;
    void sendLogo(uint8_t operation);

    Ui::LogoSettingDlg *ui;
    TitleBar *m_titleBar;
    // Only the logo answers move it: no ticks and no time-out. It opens
    // for a capture or load asked for here, and ends when the processor
    // reports the logo settled.
    ProgressWait *m_progress;
    OperatorRequest m_asked;
};
