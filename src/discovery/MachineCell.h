// One processor on a machine page: its name, addresses and on-line state,
// drawn as a card that the operator clicks to choose the machine and, on the
// group pages, ticks to add it to the group.
#pragma once

#include <QString>
#include <QWidget>

namespace Ui {
class MachineCell;
}

class MachineCell : public QWidget
{
    Q_OBJECT
public:
    // Period of the heartbeat timer: two silent periods turn the cell off-line.
    static constexpr int kHeartBeatMs = 6000;

    explicit MachineCell(QWidget *parent = nullptr);
    ~MachineCell() override;

    void setName(const QString &name);
    QString name() const { return m_name; }
    void setIP(const QString &ip);
    const QString &ip() const { return m_ip; }
    void setMacText(const QString &mac);
    QString macText() const { return m_macText; }
    void setBoardIP(const QString &boardIp);
    QString boardIP() const { return m_boardIp; }

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

    // A heartbeat (true) or a declared silence (false). Starts a silent
    // period of kHeartBeatMs again; a change of the reported state restyles the cell and
    // emits sigMachineOnOffLine.
    void setOnLine(bool online);
    bool isOnLine() const { return m_online; }
    int missCount() const { return m_missCount; }

    // The tick button exists only on the group pages.
    void setCheckVisible(bool visible);
    bool isChecked() const;

signals:
    void sigClickMachineCell(MachineCell *cell);
    void sigMachineOnOffLine(bool online);
    void sigMachineCheck(MachineCell *cell, bool checked);

public slots:
    void On_HeartBeatOnLine();
    void OnClickedCheckBtn(bool checked);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    friend class SilenceWatch;
    void updateTexts();
    void updateStyle();

    Ui::MachineCell *ui;
    QString m_name;
    QString m_ip;
    QString m_macText;
    QString m_boardIp;
    bool m_selected = false;
    bool m_online = false;
    bool m_lastReported = false;
    int m_missCount = 0;
    // When the current silent period ends (the silence watch's clock, ms;
    // -1 before the first state).
    qint64 m_periodEnd = -1;
};
