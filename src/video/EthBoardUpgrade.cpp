/*
 * Runs the board upgrade on one worker thread: request() stores the file and address under the
 * mutex and wakes run(), which calls transfer() and then report(). transfer() checks the file
 * name, connects, sends the start packet, reads the whole package, sends it in kPieceSize pieces
 * and then sends the end packet. Progress goes into atomics that the GUI thread reads through
 * percent(), sentBytes() and isStalled(), and out as progress() signals whenever the whole
 * percentage changes. m_requested marks one request from request() until its result is about to be
 * reported.
 */
#include "video/EthBoardUpgrade.h"

#include "transport/SyncTcpClient.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <exception>

const char *const EthBoardUpgrade::kPackageName = "q7200_venc.tar.gz";

namespace {

// Steady clock milliseconds, so a change of the wall clock cannot make a transfer look stalled or
// fresh.
qint64 nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

EthBoardUpgrade::EthBoardUpgrade(SyncTcpClient *client, QObject *parent)
    : QObject(parent), m_client(client)
{
    // The worker starts at once and sleeps in run() until a request or destruction. The body runs
    // after every member initialiser, so the atomics it reads are already set.
    m_worker = std::thread(&EthBoardUpgrade::run, this);
}

// Setting m_stop under the lock and notifying ends the wait in run(). abort() makes a blocked
// client call return, so join() does not wait for the rest of the package. A request still waiting
// when the worker sees m_stop is dropped without a finished() signal.
EthBoardUpgrade::~EthBoardUpgrade()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    // A transfer under way ends now instead of running to its end.
    if (isBusy())
        m_client->abort();
    m_worker.join();
}

bool EthBoardUpgrade::request(const QString &file, const QString &boardIp)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // One request at a time: a call while m_requested is set, or any call after destruction
        // began, changes nothing.
        if (m_requested || m_stop)
            return false;
        m_file = file;
        m_boardIp = boardIp;
        m_requested = true;
        // The counters are reset here, so percent() reads 0 and isStalled() measures from this
        // moment until the worker notes progress.
        m_sent = 0;
        m_total = 0;
        m_lastProgressMs = nowMs();  // connecting counts as going on
    }
    m_wake.notify_all();
    return true;
}

bool EthBoardUpgrade::isBusy() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requested;
}

void EthBoardUpgrade::noteProgress(qint64 sent)
{
    m_sent = sent;
    m_lastProgressMs = nowMs();
}

int EthBoardUpgrade::percent() const
{
    // Example: 2048 of 5000 bytes gives 2048*100/5000 = 40, rounded down. A total of 0, before the
    // package is read, gives 0.
    const qint64 total = m_total.load();
    if (total <= 0)
        return 0;
    return int(std::min<qint64>(100, m_sent.load() * 100 / total));
}

int EthBoardUpgrade::stallTimeoutMs() const
{
    const int ms = m_stallMs.load();
    // A setting of 0 or below falls back to the client's send time-out.
    return ms > 0 ? ms : m_client->sendTimeoutMs();
}

bool EthBoardUpgrade::isStalled() const
{
    // True only while a request is pending or running and no progress was noted for the stall
    // time. With 10000 ms, a transfer whose last piece went out 10000 ms ago counts as stalled.
    return isBusy() && nowMs() - m_lastProgressMs.load() >= stallTimeoutMs();
}

QByteArray EthBoardUpgrade::controlPacket(bool end, uint32_t delivered)
{
    // The packet is kControlPacketSize bytes, all zero except two marker bytes, byte 6 ('m' for
    // start, 'o' for end) and, in the end packet only, bytes 7 to 10. Those hold delivered with
    // the least significant byte first, so 5000 gives 0x88, 0x13, 0x00, 0x00.
    QByteArray packet(kControlPacketSize, '\0');
    packet[0] = char(0xFF);
    packet[1] = char(0x01);
    packet[6] = end ? 'o' : 'm';
    if (end)
        for (int i = 0; i < 4; ++i)
            packet[7 + i] = char((delivered >> (8 * i)) & 0xFF);
    return packet;
}

QString EthBoardUpgrade::resultText(int result, qint64 sent, qint64 total, const QString &detail)
{
    // Texts come from the MiscDlg translation context. The default case covers Failed and any
    // value outside Result, and shows detail.
    auto tr = [](const char *text) { return QCoreApplication::translate("MiscDlg", text); };
    switch (result) {
    case Success:
        return tr("Update successed. Restart machine");
    case WrongFile:
        return tr("Please Select the correct File");
    case CannotConnect:
        return tr("Can not connect the video board");
    case StartRefused:
        return tr("The video board did not accept the upgrade");
    case FileMissing:
        return tr("Upgrade File is not exist");
    case CutOff:
        return tr("The connection to the video board broke after %1 of %2 bytes").arg(sent).arg(total);
    case TimedOut:
        return tr("Upgrade timed out: the video board took nothing more after %1 of %2 bytes")
            .arg(sent).arg(total);
    default:
        return tr("Upgrade failed: %1").arg(detail);
    }
}

void EthBoardUpgrade::report(const Outcome &o)
{
    // The separator is left out when there is no detail.
    qDebug("Eth board upgrade: result %d, %lld of %lld bytes%s%s", int(o.result), o.sent, o.total,
           o.detail.isEmpty() ? "" : ", ", qPrintable(o.detail));
    emit finished(o.result, o.sent, o.total, o.detail);
}

void EthBoardUpgrade::run()
{
    for (;;) {
        QString file;
        QString boardIp;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // The predicate covers spurious wake-ups and a notify sent before the wait began.
            // m_stop wins over a pending request.
            m_wake.wait(lock, [this] { return m_requested || m_stop; });
            if (m_stop)
                return;
            // Copies are taken under the lock and transfer() runs without it, so request(),
            // isBusy() and the destructor never wait for a transfer.
            file = m_file;
            boardIp = m_boardIp;
        }
        Outcome outcome;
        try {
            outcome = transfer(file, boardIp);
        } catch (const std::exception &e) {
            qDebug("Exception: %s", e.what());
            // An exception becomes a Failed outcome with 0 of 0 bytes and its message as detail,
            // so the request still ends with finished().
            outcome = {Failed, 0, 0, QString::fromLocal8Bit(e.what())};
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_requested = false;
        }
        // Ready for the next request before anyone hears of this one's end.
        report(outcome);
    }
}

EthBoardUpgrade::Outcome EthBoardUpgrade::transfer(const QString &file, const QString &boardIp)
{
    // Only the file's name is checked, not its directory: any path ending in kPackageName passes.
    if (file.isEmpty() || QFileInfo(file).fileName() != QLatin1String(kPackageName)) {
        return {WrongFile, 0, 0, QString()};
    }
    // Connecting comes before reading the file, so a missing board is reported even when the
    // package is also unreadable.
    if (boardIp.isEmpty() || !m_client->connect(boardIp, kPort)) {
        return {CannotConnect, 0, 0, m_client->lastError()};
    }
    if (!m_client->send(controlPacket(false, 0))) {
        return {StartRefused, 0, 0, m_client->lastError()};
    }
    // Noting progress once the start packet is out restarts the stall clock.
    noteProgress(0);
    QFile in(file);
    QByteArray package;
    // On an open or read failure, the connection made above is closed before returning, and no end
    // packet is sent.
    if (!in.open(QIODevice::ReadOnly)) {
        qDebug("Upgrade file %s: %s", qPrintable(file), qPrintable(in.errorString()));
        m_client->close();
        return {FileMissing, 0, 0, in.errorString()};
    }
    package = in.readAll();
    if (in.error() != QFileDevice::NoError) {
        qDebug("Upgrade file %s: %s", qPrintable(file), qPrintable(in.errorString()));
        m_client->close();
        return {FileMissing, 0, 0, in.errorString()};
    }
    in.close();
    const qint64 size = package.size();
    // m_total is set only now. Before this, totalBytes() and percent() report 0.
    m_total = size;
    qDebug("File Lenth:%lld", size);

    qint64 delivered = 0;
    bool complete = true;
    int lastPercent = -1;
    do {
        // Every piece is kPieceSize bytes except the last: 5000 bytes go as 2048, 2048 and 904. An
        // empty package still makes one pass with a 0-byte piece and reports 100 percent.
        const int piece = int(std::min<qint64>(kPieceSize, size - delivered));
        if (!m_client->send(package.mid(int(delivered), piece))) {
            complete = false;
            break;
        }
        delivered += piece;
        noteProgress(delivered);
        // progress() fires only when the whole percentage changes, so at most once per percent
        // however small the pieces.
        const int share = size ? int(delivered * 100 / size) : 100;
        if (share != lastPercent) {
            lastPercent = share;
            emit progress(delivered, size);
        }
    } while (delivered < size);

    // What broke the transfer, before the end packet's own outcome replaces it.
    const bool timedOut = m_client->lastErrorWasTimeout();
    const QString error = m_client->lastError();
    // The end packet goes out also after a broken transfer, with what was
    // delivered; on a broken connection it simply fails.
    if (complete || m_client->isConnected())
        m_client->send(controlPacket(true, uint32_t(delivered)));
    if (complete)
        return {Success, delivered, size, QString()};
    // A broken transfer is TimedOut when the client's failure during the transfer was a time-out,
    // otherwise CutOff. Either carries the bytes delivered and that failure's text.
    return {timedOut ? TimedOut : CutOff, delivered, size, error};
}
