// The software upgrade of the Ethernet-output board: one worker thread that
// waits for a request, connects to the board's TCP port 8877, and sends the
// start packet, the package in pieces of 2048 bytes and the end packet.
//
// The system page owns one instance and starts requests from the GUI
// thread; the worker reports progress and its result through queued
// signals. While a request is pending or running, further requests are
// refused (request() returns false), so every click gets exactly one result.
// The worker sleeps on a condition between requests and stays ready for the
// next one after every outcome. Destruction aborts a transfer under way (the
// blocked socket call returns at once) and joins the worker, so whoever ends
// the console asks first while a healthy transfer runs (percent(),
// isStalled()).
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

class SyncTcpClient;

class EthBoardUpgrade : public QObject
{
    Q_OBJECT
public:
    enum Result {
        Success,
        WrongFile,        // no file, or not named "q7200_venc.tar.gz"
        CannotConnect,    // no board address, or nothing answers on 8877
        StartRefused,     // the start packet could not be sent
        FileMissing,      // the package cannot be opened or read
        CutOff,           // the connection broke during the transfer
        TimedOut,         // the board stopped taking data
        Failed,           // anything else (its text in detail)
    };
    Q_ENUM(Result)

    static constexpr uint16_t kPort = 8877;
    static constexpr int kPieceSize = 2048;
    static constexpr int kControlPacketSize = 15;
    static const char *const kPackageName;

    // client: the board connection (MiddleHandler's), used only by the worker.
    explicit EthBoardUpgrade(SyncTcpClient *client, QObject *parent = nullptr);
    ~EthBoardUpgrade() override;

    // Starts a transfer of file to the board at boardIp. False, and nothing
    // happens, while a previous request is still pending or running.
    bool request(const QString &file, const QString &boardIp);
    bool isBusy() const;
    // How far the request under way has come: package bytes with the board
    // and the package size (0 of 0 until the package is read), and as a
    // percentage (0-100).
    qint64 sentBytes() const { return m_sent.load(); }
    qint64 totalBytes() const { return m_total.load(); }
    int percent() const;
    // Busy, and nothing went to the board for the stall time: the board
    // stopped taking data (a transfer that is cut then loses nothing the
    // board was still taking).
    bool isStalled() const;
    // The stall time; by default (0) the connection's send time-out.
    void setStallTimeoutMs(int ms) { m_stallMs = ms; }
    int stallTimeoutMs() const;

    // The start packet (end false) or the end packet carrying the number of
    // package bytes delivered.
    static QByteArray controlPacket(bool end, uint32_t delivered);
    // The operator's text of a result (translated in the system page's context).
    static QString resultText(int result, qint64 sent, qint64 total, const QString &detail);

signals:
    // sent of total package bytes are with the board (queued to the GUI thread).
    void progress(qint64 sent, qint64 total);
    // The request has ended; the worker is ready for the next one.
    void finished(int result, qint64 sent, qint64 total, QString detail);

private:
    struct Outcome {
        Result result = Failed;
        qint64 sent = 0;
        qint64 total = 0;
        QString detail;
    };
    void run();
    Outcome transfer(const QString &file, const QString &boardIp);
    void report(const Outcome &outcome);
    void noteProgress(qint64 sent);

    SyncTcpClient *m_client;
    mutable std::mutex m_mutex;  // guards the three request members and m_stop
    std::condition_variable m_wake;
    QString m_file;
    QString m_boardIp;
    bool m_requested = false;
    bool m_stop = false;
    std::thread m_worker;
    // Written by the worker (and by request()), read by the GUI thread.
    std::atomic<qint64> m_sent{0};
    std::atomic<qint64> m_total{0};
    std::atomic<qint64> m_lastProgressMs{0};  // steady clock, when data last went out
    std::atomic<int> m_stallMs{0};
};
