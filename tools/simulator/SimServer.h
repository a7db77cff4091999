// The simulated processor on the network: the UDP sockets, the duties of
// the processor (acknowledgements, answers, heartbeats, discovery, address
// assignment), the fault options, and the Ethernet-output board's upgrade
// listener.
#pragma once

#include "SimDevice.h"
#include "SimOptions.h"

#include <QObject>
#include <QString>
#include <netinet/in.h>
#include <random>

class QSocketNotifier;
class QTcpServer;
class QTimer;

class SimServer : public QObject
{
    Q_OBJECT
public:
    SimServer(const SimOptions &options, const MData &initial, QObject *parent = nullptr);
    ~SimServer() override;

    bool start(QString *error);
    void setSilent(bool silent, const QString &why);
    bool silent() const { return m_silent; }
    void logSummary();

private:
    struct Peer {
        sockaddr_in addr{};
        bool valid = false;
    };

    void onReadable(int fd, bool broadcastSocket);
    void handleDatagram(const QByteArray &data, const sockaddr_in &from, bool broadcastSocket);
    void handleDiscovery(uint16_t code, const simwire::Payload &p, const sockaddr_in &from);
    void handleAssignment(const simwire::Payload &p, const sockaddr_in &from);
    void deliver(const SimOutcome &outcome, const sockaddr_in &to);
    void sendAnswers(const QList<QByteArray> &frames, const sockaddr_in &to);
    void sendFaulty(const QByteArray &datagram, const sockaddr_in &to, bool isAck);
    void sendNow(const QByteArray &datagram, const sockaddr_in &to);
    void heartbeat();
    void announce();
    QByteArray discoveryAnswer(uint16_t code, int kind) const;
    bool moveAddress(const QString &newIp, int prefix);
    void startBoardListener();
    void configurationChanged();
    void log(const QString &line) const;
    void trace(const QString &line) const;
    static QString describe(const sockaddr_in &a);
    static QString frameName(const QByteArray &frame);

    SimOptions m_opt;
    SimDevice m_device;
    QString m_ip;
    QString m_boardIp;
    int m_unicastFd = -1;
    int m_broadcastFd = -1;
    QSocketNotifier *m_unicastNotifier = nullptr;
    QSocketNotifier *m_broadcastNotifier = nullptr;
    QTimer *m_heartbeat = nullptr;
    QTimer *m_announce = nullptr;
    QTcpServer *m_board = nullptr;
    Peer m_console;                 // where the last command came from
    QList<sockaddr_in> m_searchers; // consoles that searched (for announcements)
    bool m_silent = false;
    quint64 m_epoch = 0;            // bumps on silence: pending sends of before are dropped
    std::mt19937_64 m_dice;

    // Counters for the summary line.
    quint64 m_framesIn = 0, m_badFrames = 0, m_acksSent = 0, m_acksDropped = 0;
    quint64 m_answersSent = 0, m_answersDropped = 0, m_ignoredSilent = 0;
};
