// The preview window of the processor's Ethernet-output board: its two RTSP
// streams side by side, a Connect button and the encoding quality.
#pragma once

#include <QDialog>
#include <QString>

class TitleBar;

namespace Ui {
class TSR_ShowVideoDlg;
}

class TSR_ShowVideoDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TSR_ShowVideoDlg(QWidget *parent = nullptr);
    ~TSR_ShowVideoDlg() override;

    // Starts playing the board at this address (ignored when empty).
    void ConnectVideoShow(const QString &address, bool reconnect);
    // Stops both players and gives up automatic reconnection.
    void StopVideo();

    QString boardAddress() const { return m_boardAddress; }
    bool autoReconnect() const { return m_autoReconnect; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void translateItems();

    Ui::TSR_ShowVideoDlg *ui;
    TitleBar *m_titleBar;
    QString m_boardAddress;
    bool m_autoReconnect = false;
};
