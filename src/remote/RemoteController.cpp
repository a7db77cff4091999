/*
 * Turns remote requests into commands for one processor or for every processor on line, and
 * follows each request as a Job until the engine's send queue has settled all the serials it
 * issued. A request takes this path: execute, then runAll or runOne, then withConfiguration (which
 * runs one shared inquiry per processor if the model is not yet read), then apply or applyLayer,
 * then send; onSettled and onDatagram feed settleJob, and finish hands the Reply to the caller
 * exactly once. Three maps are shared by these paths: m_jobs holds live jobs, m_bySerial maps
 * queue serials to their job, and m_processors holds per-IP on-line, inquiry and pattern state.
 * Alongside this, heartbeats, status frames and acknowledged edits are turned into compact JSON
 * events with a UTC timestamp.
 */
#include "remote/RemoteController.h"

#include "model/LayerRules.h"
#include "model/ModelJson.h"
#include "protocol/AnswerDecoders.h"
#include "protocol/CommandCatalogue.h"
#include "protocol/Framing.h"
#include "protocol/MiddleHandler.h"
#include "protocol/SendQueue.h"
#include "remote/RemoteLog.h"
#include "transport/CoreNetWorkUDP.h"

#include <QJsonDocument>
#include <QDateTime>

using namespace Remote;

namespace {

// Frame codes that onDatagram compares against the code of each full-size frame found in a
// datagram.
constexpr uint16_t kCodeStatus = 0x012C;
constexpr uint16_t kCodeQuietStatus = 0x0500;
constexpr uint16_t kCodeEnd = 0x0600;
constexpr uint16_t kCodeSystem = 0x0602;
constexpr uint16_t kCodePresetResult = 0x0000;
constexpr uint16_t kCodeResetOrPattern = 0x05F1;
constexpr uint16_t kCodeTake = 0x0701;
// The byte at payload offset 2 of a kCodeEnd frame that marks the end of an inquiry's answers.
constexpr uint8_t kEndMarker = 0xAA;
// runOne adds kInquiryWaitMs to this, so the first deadline also covers a configuration inquiry
// made before the commands go out.
constexpr int kJobDeadlineMs = 20000;  // the queue settles every frame within about 12 s

// Commands that read, rather than change, the processor.
bool isQuery(uint16_t code)
{
    // onSettled uses this to keep read-only commands out of the "edit" events; kCodeEnd is among
    // them.
    switch (code) {
    case 0x0600: case 0x0604: case 0x0710: case 0x0401: case 0x001F: case 0x0670:
        return true;
    default:
        return false;
    }
}

// Assembles a little-endian signed 32-bit value from four bytes: bytes 10 00 00 00 give 16, and FF
// FF FF FF give -1 through the cast.
int32_t readI32(const uint8_t *p)
{
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

// What an acknowledged command changed, for the events stream.
QJsonObject describeCommand(uint16_t code, const QByteArray &payload)
{
    // Offsets into p are read only once the payload has the full Framing::kPayloadSize; shorter
    // payloads are named by their code alone.
    const uint8_t *p = reinterpret_cast<const uint8_t *>(payload.constData());
    const bool full = payload.size() >= Framing::kPayloadSize;
    QJsonObject o;
    o.insert(QStringLiteral("code"), QString::asprintf("0x%04X", code));
    // Every branch sets "command" through this lambda, so a later call would overwrite an earlier
    // name.
    auto name = [&o](const char *n) { o.insert(QStringLiteral("command"), QLatin1String(n)); };
    if (!full) {
        name(code == Framing::kBatchCode ? "configuration batch" : "long frame");
        return o;
    }
    switch (code) {
    case 0x0601:
        // For the system command the first payload byte selects the sub-command; 0xFF carries the
        // whole system configuration.
        switch (p[0]) {
        case 0xFF:
            name("system");
            o.insert(QStringLiteral("mode"), modeName(p[1]));
            o.insert(QStringLiteral("brightness"), p[2]);
            o.insert(QStringLiteral("syncLock"), p[5]);
            break;
        case 5: name("test pattern"); o.insert(QStringLiteral("pattern"), p[1]); break;
        case 6: name("freeze toggle"); break;
        case 7: name("auto backup"); o.insert(QStringLiteral("on"), p[1] != 0); break;
        default: name("system"); break;
        }
        break;
    case 0x0603: {
        // The index into ops is checked against 5 before use; only save, load and clear (p[1] 0 to
        // 2) carry a slot number.
        static const char *const ops[] = {"preset save", "preset load", "preset clear", "preset clear all",
                                          "preset source"};
        name(p[1] < 5 ? ops[p[1]] : "preset");
        if (p[1] <= 2)
            o.insert(QStringLiteral("slot"), p[2]);
        break;
    }
    case 0x0650:
        // The layer number is inserted first and removed again for the fade sub-command.
        o.insert(QStringLiteral("layer"), p[2]);
        switch (p[0]) {
        case 0: name("layer on/off"); o.insert(QStringLiteral("on"), p[3] != 0); break;
        case 1: name("layer source"); break;
        case 2: name("layer logo"); o.insert(QStringLiteral("on"), p[3] != 0); break;
        case 3:
            name("layer rect");
            o.insert(QStringLiteral("rect"),
                     QJsonArray{readI32(p + 4), readI32(p + 8), readI32(p + 12), readI32(p + 16)});
            break;
        case 4: name("layer alpha"); o.insert(QStringLiteral("alpha"), p[3]); break;
        case 5: name("layer rotation"); o.insert(QStringLiteral("rotation"), p[3]); break;
        case 10: name("layer fade"); o.remove(QStringLiteral("layer")); break;
        default: name("layer"); break;
        }
        break;
    case 0x0651: {
        // p[3] picks the kind, and anything from 4 upward falls back to plain "layer".
        static const char *const kinds[] = {"layer data", "layer picture", "layer zoom", "layer chroma key"};
        name(p[3] < 4 ? kinds[p[3]] : "layer");
        o.insert(QStringLiteral("layer"), p[2]);
        break;
    }
    case 0x0700: name(p[1] == 0x11 ? "transition time" : "take"); break;
    case 0x05F0: name(p[0] == 0 ? "factory reset" : "rebuild test patterns"); break;
    case 0x0605: name("logo"); break;
    case 0x0607: name("schedule"); break;
    case 0x0611: name("input sub-source"); o.insert(QStringLiteral("input"), p[0]); break;
    case 0x0614: name("input crop"); o.insert(QStringLiteral("input"), p[0]); break;
    case 0x0616: name("input tiles"); break;
    case 0x0618: name("input EDID"); o.insert(QStringLiteral("input"), p[0]); break;
    case 0x0630: name("output resolution"); break;
    case 0x0632: name("output window"); o.insert(QStringLiteral("output"), p[0]); break;
    case 0x0634: name("HDMI settings"); break;
    default: name("command"); break;
    }
    return o;
}

QString describeRect(const QRect &r)
{
    // Gives "x,y,w,h" for messages; for example, QRect(0, 0, 1920, 1080) becomes "0,0,1920,1080".
    return QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

// One request for one IP, shared through JobPtr by m_jobs, m_bySerial and weak timer callbacks;
// finished makes every later settle, timeout or finish a no-op.
struct RemoteController::Job {
    Request request;
    Done done;
    QString ip;
    // Queue serials issued for this job that have not yet settled; settleJob waits until it is
    // empty.
    QSet<quint64> waiting;
    // Counts send calls rather than serials; it is reported as "acknowledged" in the ok body.
    int commands = 0;
    bool finished = false;
    bool sent = false;        // the commands are out; waiting for them
    // After the acknowledgements: the answer or reload the window waits for.
    enum class After { Nothing, FreezeState, ModeReload } after = After::Nothing;
    bool answerSeen = false;  // that answer (or end marker) arrived
    QTimer deadline;
    // Started by settleJob only for FreezeState, to bound the wait for the freeze answer.
    QTimer stateWait;
    // started measures the "ms" in the reply; startedMs is compared with Processor::lastAnswerMs
    // in onSettled to tell a processor that refused a command from one that stayed silent.
    QElapsedTimer started;
    qint64 startedMs = 0;  // on the controller's clock
    // Extra fields, such as "changed", merged under the body of an ok reply in finish.
    QJsonObject result;
};

RemoteController::RemoteController(MiddleHandler *engine, QObject *parent)
    : QObject(parent), m_engine(engine)
{
    // Starts the controller clock that the times kept in m_processors and jobs are measured on.
    m_clock.start();
    // A single timer serves every processor; scheduleSilenceCheck sets its due time.
    m_silence.setSingleShot(true);
    connect(&m_silence, &QTimer::timeout, this, &RemoteController::checkSilence);
    connect(m_engine, &MiddleHandler::SigCommandSettled, this, &RemoteController::onSettled);
    connect(m_engine, &MiddleHandler::SigHpsEvent, this, &RemoteController::onHeartbeat);
    connect(m_engine, &MiddleHandler::SigMachineIPEvent, this,
            [this](const QString &ip, BYTE *, const QString &) { onMachineFound(ip); });
    // Connected after the engine's own connection: the answers of a datagram
    // are in the model when it is looked at here.
    connect(m_engine->commandChannel(), &CoreNetWorkUDP::sigReadData, this, &RemoteController::onDatagram);
}

RemoteController::~RemoteController()
{
    // Whoever still waits hears that the service stopped.
    const auto jobs = m_jobs.values();
    // The values are copied first because finish removes each job from m_jobs while the loop runs.
    for (const JobPtr &job : jobs)
        finish(job, Reply::error(Unavailable, QStringLiteral("stopped"), QStringLiteral("the remote control stopped")));
}

// ---- Processors and their on-line state ---------------------------------------------

bool RemoteController::knownProcessor(const QString &ip) const
{
    // Ethernet boards in the engine's machine list are not processors and are never targets.
    for (const MachineEntry &e : m_engine->machineList())
        if (e.IP == ip && !e.isEthBoard)
            return true;
    return false;
}

bool RemoteController::isOnline(const QString &ip) const
{
    // constFind avoids adding an entry for an IP that has never been heard from; an unknown IP
    // counts as off line.
    const auto it = m_processors.constFind(ip);
    return it != m_processors.constEnd() && it->online;
}

QJsonArray RemoteController::processors() const
{
    QJsonArray list;
    QSet<QString> listed;
    const QString current = m_engine->currentIP();
    // The machine list can repeat an IP, so listed keeps the first entry; entries with an empty IP
    // are skipped.
    for (const MachineEntry &e : m_engine->machineList()) {
        if (e.isEthBoard || listed.contains(e.IP) || e.IP.isEmpty())
            continue;
        listed.insert(e.IP);
        // value() gives a default Processor for an IP that has sent nothing yet, and
        // lastAnswerMsAgo is then added only if its lastAnswerMs is non-negative.
        const Processor p = m_processors.value(e.IP);
        QJsonObject o{{QStringLiteral("ip"), e.IP},
                      {QStringLiteral("mac"), QString::asprintf("%02x:%02x:%02x:%02x:%02x:%02x", e.MAC[0], e.MAC[1],
                                                                e.MAC[2], e.MAC[3], e.MAC[4], e.MAC[5])},
                      {QStringLiteral("online"), p.online},
                      {QStringLiteral("selected"), e.IP == current}};
        if (p.lastAnswerMs >= 0)
            o.insert(QStringLiteral("lastAnswerMsAgo"), double(nowMs() - p.lastAnswerMs));
        // The mode is reported only after an inquiry has filled the model.
        if (p.inquired)
            o.insert(QStringLiteral("mode"), modeName(e.model.SYSTEMWORK));
        list.append(o);
    }
    return list;
}

void RemoteController::onHeartbeat(const QString &ip)
{
    // operator[] creates the entry on the first heartbeat from a new IP.
    Processor &p = m_processors[ip];
    p.lastAnswerMs = nowMs();
    // The count is reported in the "configuration" event once the inquiry's end marker arrives.
    if (p.inquiring)
        ++p.answersDuringInquiry;
    if (!p.online) {
        p.online = true;
        if (p.declaredOffline) {
            // Back after a silence: what it shows may have changed.
            p.inquired = false;
            p.declaredOffline = false;
        }
        emitEvent(QJsonObject{{QStringLiteral("event"), QStringLiteral("online")}, {QStringLiteral("ip"), ip}});
        scheduleSilenceCheck();
    } else if (!m_silence.isActive()) {
        scheduleSilenceCheck();
    }
}

void RemoteController::scheduleSilenceCheck()
{
    // Finds the oldest last answer among on-line processors; with none on line the timer stops.
    qint64 earliest = -1;
    for (const Processor &p : qAsConst(m_processors))
        if (p.online && (earliest < 0 || p.lastAnswerMs < earliest))
            earliest = p.lastAnswerMs;
    if (earliest < 0) {
        m_silence.stop();
        return;
    }
    // One timer for all processors, due when the one heard longest ago
    // falls silent; heartbeats do not restart it.
    m_silence.start(int(qBound<qint64>(0, earliest + kOfflineAfterMs - nowMs(), kOfflineAfterMs)) + 1);
}

void RemoteController::checkSilence()
{
    const qint64 now = nowMs();
    for (auto it = m_processors.begin(); it != m_processors.end(); ++it) {
        // Several processors can go off line in one pass; declaredOffline makes runOne refuse them
        // and makes the next heartbeat clear inquired.
        if (it->online && now - it->lastAnswerMs >= kOfflineAfterMs) {
            it->online = false;
            it->declaredOffline = true;
            emitEvent(QJsonObject{{QStringLiteral("event"), QStringLiteral("offline")}, {QStringLiteral("ip"), it.key()}});
        }
    }
    // Rearms the timer for the processors still on line, or stops it if none are left.
    scheduleSilenceCheck();
}

void RemoteController::onMachineFound(const QString &ip)
{
    if (ip.isEmpty())
        return;
    // A search builds the machine list anew: read the processor again.
    auto it = m_processors.find(ip);
    // An inquiry already under way is left alone: its end marker will set inquired again and
    // release its waiters.
    if (it != m_processors.end() && !it->inquiring)
        it->inquired = false;
}

void RemoteController::emitEvent(QJsonObject event)
{
    // Each event gets a UTC time with milliseconds before it is serialised compactly for the event
    // signal.
    event.insert(QStringLiteral("time"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
    emit this->event(QJsonDocument(event).toJson(QJsonDocument::Compact));
}

// ---- Answers ----------------------------------------------------------------------------

void RemoteController::onDatagram(const QByteArray &datagram, const QString &ip)
{
    // The callback runs once for each frame that scanNetwork finds, so one datagram can yield
    // several events and settle several jobs.
    Framing::scanNetwork(
        reinterpret_cast<const uint8_t *>(datagram.constData()), int(datagram.size()),
        [&](const uint8_t *p, uint16_t code, int length) {
            // Frames shorter than the standard payload are skipped because the fixed offsets read
            // below could run past them.
            if (length < Framing::kPayloadSize)
                return;
            Processor &proc = m_processors[ip];
            if (code == kCodeStatus || code == kCodeQuietStatus) {
                // Status frames repeat with each heartbeat; an event is sent only when payload
                // bytes 6 or 7 change.
                if (p[6] != proc.syncLock || p[7] != proc.hdr) {
                    proc.syncLock = p[6];
                    proc.hdr = p[7];
                    emitEvent(QJsonObject{{QStringLiteral("event"), QStringLiteral("heartbeat")},
                                          {QStringLiteral("ip"), ip},
                                          {QStringLiteral("syncLock"), proc.syncLock},
                                          {QStringLiteral("hdr"), proc.hdr}});
                }
                return;
            }
            // The end marker closes an inquiry: inquired is set before the waiters run, so a
            // waiter that calls withConfiguration again proceeds at once.
            if (code == kCodeEnd && p[2] == kEndMarker) {
                if (proc.inquiring) {
                    proc.inquiring = false;
                    proc.inquired = true;
                    emitEvent(QJsonObject{{QStringLiteral("event"), QStringLiteral("configuration")},
                                          {QStringLiteral("ip"), ip},
                                          {QStringLiteral("answers"), proc.answersDuringInquiry}});
                    // The list is copied and cleared before any waiter runs, because a waiter can
                    // add new waiters for the same IP.
                    const auto waiting = proc.afterInquiry;
                    proc.afterInquiry.clear();
                    for (const auto &then : waiting)
                        then(nullptr);
                }
                // Any end marker from this IP also counts as the reload that a mode change waits
                // for, but only for jobs whose commands are already sent.
                for (const JobPtr &job : m_jobs.values())
                    if (job->ip == ip && job->after == Job::After::ModeReload && job->sent) {
                        job->answerSeen = true;
                        settleJob(job);
                    }
                return;
            }
            QJsonObject status;
            if (code == kCodeSystem && (p[0] == 6 || p[0] == 0xFF)) {
                MData *m = m_engine->modelByIP(ip);
                status = QJsonObject{{QStringLiteral("status"), QStringLiteral("system")},
                                     {QStringLiteral("freeze"), m ? m->FREEZE != 0 : p[p[0] == 6 ? 1 : 7] != 0}};
                if (p[0] == 0xFF) {
                    status.insert(QStringLiteral("mode"), modeName(p[1]));
                    status.insert(QStringLiteral("brightness"), p[2]);
                }
                // This answer ends the wait of any sent freeze job on this IP; settleJob then
                // compares the model with the requested state.
                for (const JobPtr &job : m_jobs.values())
                    if (job->ip == ip && job->after == Job::After::FreezeState && job->sent) {
                        job->answerSeen = true;
                        settleJob(job);
                    }
            } else if (code == kCodeTake && !(p[0] == 0x00 && p[1] == 0x11 && p[2] == 0x22 && p[3] == 0x33)) {
                status = QJsonObject{{QStringLiteral("status"), QStringLiteral("take")},
                                     {QStringLiteral("running"), p[4] == 1}};
            } else if (code == kCodePresetResult) {
                status = QJsonObject{{QStringLiteral("status"), QStringLiteral("preset")},
                                     {QStringLiteral("result"), p[2]}};
            } else if (code == kCodeResetOrPattern) {
                if (p[0] == 1) {
                    // patternState is 2 when byte 1 is 0 and byte 2 is 1, and byte 1 otherwise;
                    // apply refuses a non-zero pattern while it is 0.
                    proc.patternState = (p[1] == 0 && p[2] == 1) ? 2 : p[1];
                    status = QJsonObject{{QStringLiteral("status"), QStringLiteral("test pattern")},
                                         {QStringLiteral("state"), proc.patternState},
                                         {QStringLiteral("pattern"), p[3]}};
                } else {
                    status = QJsonObject{{QStringLiteral("status"), QStringLiteral("factory reset")},
                                         {QStringLiteral("result"), p[1]}};
                }
            }
            // Answers that arrive during an inquiry belong to the inquiry and are not reported as
            // status events.
            if (!status.isEmpty() && !proc.inquiring) {
                status.insert(QStringLiteral("event"), QStringLiteral("status"));
                status.insert(QStringLiteral("ip"), ip);
                emitEvent(status);
            }
        });
}

void RemoteController::onSettled(quint64 serial, bool acknowledged, const QString &ip, quint16 code,
                                 const QByteArray &payload)
{
    // take() unlinks the serial, so a serial that settles twice finds no job the second time;
    // serials not issued by this service give no job.
    const JobPtr job = m_bySerial.take(serial);
    QString source = QStringLiteral("console");
    if (job) {
        source = job->request.source;
        job->waiting.remove(serial);
        // A failed acknowledgement ends the whole job even if other serials are still waiting, and
        // finish drops their map entries.
        if (!acknowledged && !job->finished) {
            // A processor heard from since the job began is there but did
            // not take the command; one that said nothing timed out.
            const qint64 heard = m_processors.value(ip).lastAnswerMs;
            // lastAnswerMs is compared with startedMs, and both are on the controller clock; an IP
            // with no entry falls into the timeout branch unless its default value is later than
            // the start.
            if (heard > job->startedMs)
                finish(job, Reply::error(BadGateway, QStringLiteral("not_acknowledged"),
                                         QStringLiteral("%1 answers but did not acknowledge the command after the send "
                                                        "queue's resends").arg(ip)));
            else
                finish(job, Reply::error(GatewayTimeout, QStringLiteral("timeout"),
                                         QStringLiteral("%1 did not acknowledge the command after the send queue's "
                                                        "resends").arg(ip)));
        } else {
            // settleJob finishes the job only after its last serial is in and any awaited answer
            // has arrived.
            settleJob(job);
        }
    } else {
        // The inquiries of this service.
        auto it = m_processors.find(ip);
        // A serial with no job that fails while an inquiry is under way is taken as the inquiry's
        // failure, and every waiter receives the same Reply.
        if (it != m_processors.end() && it->inquiring && !acknowledged) {
            it->inquiring = false;
            const Reply failure = Reply::error(GatewayTimeout, QStringLiteral("timeout"),
                                               QStringLiteral("%1 did not answer the inquiry").arg(ip));
            const auto waiting = it->afterInquiry;
            it->afterInquiry.clear();
            for (const auto &then : waiting)
                then(&failure);
        }
    }
    // Only acknowledged commands that change the processor become "edit" events; those not sent by
    // this service are attributed to "console".
    if (!acknowledged || isQuery(code))
        return;
    QJsonObject event = describeCommand(code, payload);
    event.insert(QStringLiteral("event"), QStringLiteral("edit"));
    event.insert(QStringLiteral("ip"), ip);
    event.insert(QStringLiteral("source"), source);
    emitEvent(event);
}

// ---- Requests ---------------------------------------------------------------------------

void RemoteController::execute(const Request &request, Done done)
{
    // Listing needs no processor and no job, so it is answered at once and does not count against
    // kMaxPendingJobs.
    if (request.action == Action::ListProcessors) {
        done(Reply::ok(QJsonObject{{QStringLiteral("processors"), processors()}}));
        return;
    }
    // The limit counts live jobs in m_jobs at the time the request arrives.
    if (m_jobs.size() >= kMaxPendingJobs) {
        done(Reply::error(Unavailable, QStringLiteral("busy"),
                          QStringLiteral("%1 requests are waiting already").arg(kMaxPendingJobs)));
        return;
    }
    if (request.target == QLatin1String(kAllProcessors))
        runAll(request, std::move(done));
    else
        runOne(request, std::move(done));
}

void RemoteController::runAll(const Request &request, Done done)
{
    QStringList targets;
    // Only processors on line right now are targeted, each IP once; processors that are off line
    // are not mentioned in the result.
    for (const MachineEntry &e : m_engine->machineList())
        if (!e.isEthBoard && isOnline(e.IP) && !targets.contains(e.IP))
            targets << e.IP;
    if (targets.isEmpty()) {
        const Reply none = Reply::error(Unavailable, QStringLiteral("offline"), QStringLiteral("no processor is on line"));
        qCInfo(lcRemote, "%s: %s for all processors: %s", qPrintable(request.source), qPrintable(request.what),
               qPrintable(none.errorMessage()));
        done(none);
        return;
    }
    // State shared by every per-processor callback; the last callback to arrive builds the
    // combined reply.
    struct Gather {
        int left = 0;
        QJsonArray results;
        int worst = Ok;
        QStringList failures;
        Done done;
    };
    auto gather = std::make_shared<Gather>();
    gather->left = targets.size();
    gather->done = std::move(done);
    for (const QString &ip : targets) {
        Request one = request;
        one.target = ip;
        runOne(one, [gather, ip](const Reply &reply) {
            QJsonObject r = reply.body;
            r.insert(QStringLiteral("ip"), ip);
            r.insert(QStringLiteral("status"), reply.status);
            gather->results.append(r);
            if (reply.status != Ok) {
                // The overall status is the highest status code among the failures, so a mix of
                // 404 and 504 reports 504.
                gather->worst = std::max(gather->worst, reply.status);
                gather->failures << ip + QStringLiteral(": ") + reply.errorMessage();
            }
            // Results are appended in the order replies arrive, not in the order of the machine
            // list.
            if (--gather->left > 0)
                return;
            Reply all;
            all.status = gather->worst;
            all.body = QJsonObject{{QStringLiteral("results"), gather->results}};
            if (gather->worst != Ok) {
                all.body.insert(QStringLiteral("error"), QStringLiteral("partial"));
                all.body.insert(QStringLiteral("message"), gather->failures.join(QStringLiteral("; ")));
            }
            gather->done(all);
        });
    }
}

void RemoteController::runOne(const Request &request, Done done)
{
    // The job goes into m_jobs before the checks so that every early refusal also goes through
    // finish, which removes it again.
    auto job = std::make_shared<Job>();
    job->request = request;
    job->done = std::move(done);
    job->ip = request.target;
    job->started.start();
    job->startedMs = nowMs();
    m_jobs.insert(job.get(), job);
    if (!knownProcessor(job->ip)) {
        finish(job, Reply::error(NotFound, QStringLiteral("unknown_processor"),
                                 QStringLiteral("%1 is not a known processor").arg(job->ip)));
        return;
    }
    if (m_processors.value(job->ip).declaredOffline) {
        // Its frames would hold up the window's commands for the queue's
        // whole resend time, and then be given up with them.
        finish(job, Reply::error(Unavailable, QStringLiteral("offline"),
                                 QStringLiteral("%1 is off line (no answer for %2 s)").arg(job->ip).arg(kOfflineAfterMs / 1000)));
        return;
    }
    job->deadline.setSingleShot(true);
    // A weak pointer keeps the timer from holding the job alive; a job that has already finished
    // stopped this timer in finish.
    connect(&job->deadline, &QTimer::timeout, this, [this, weak = std::weak_ptr<Job>(job)] {
        JobPtr j = weak.lock();
        if (!j)
            return;
        // After all acknowledgements of a mode change, the deadline means the reload's end marker
        // never came; in every other case the commands themselves were not settled in time.
        if (j->after == Job::After::ModeReload && j->sent && j->waiting.isEmpty())
            finish(j, Reply::error(GatewayTimeout, QStringLiteral("timeout"),
                                   QStringLiteral("Switch Work Mode Timeout: %1 did not reload within %2 s")
                                       .arg(j->ip)
                                       .arg(kModeSwitchWaitMs / 1000)));
        else
            finish(j, Reply::error(GatewayTimeout, QStringLiteral("timeout"),
                                   QStringLiteral("%1 did not acknowledge in time").arg(j->ip)));
    });
    job->deadline.start(kJobDeadlineMs + kInquiryWaitMs);
    // Runs apply once the model of this IP has been read, or finishes with the inquiry's failure;
    // a job that has already timed out is skipped.
    withConfiguration(job->ip, [this, weak = std::weak_ptr<Job>(job)](const Reply *failure) {
        JobPtr j = weak.lock();
        if (!j || j->finished)
            return;
        if (failure)
            finish(j, *failure);
        else
            apply(j);
    });
}

void RemoteController::withConfiguration(const QString &ip, std::function<void(const Reply *failure)> then)
{
    // The callback gets nullptr on success or a Reply describing the failure; with the model
    // already read, it runs at once.
    Processor &p = m_processors[ip];
    if (p.inquired) {
        then(nullptr);
        return;
    }
    p.afterInquiry << std::move(then);
    // Callers that arrive while an inquiry is running only queue their callback, so each processor
    // has at most one inquiry at a time.
    if (p.inquiring)
        return;
    p.inquiring = true;
    p.answersDuringInquiry = 0;
    // The window's inquiry: where the console is, then everything.
    m_engine->SendCommand(nullptr, SEND_HOSTIPCMD, nullptr, ip);
    m_engine->SendCommand(nullptr, SEND_INQUIREALLCMD, nullptr, ip);
    // Each inquiry gets its own timer, deleted after it fires; if the end marker or a failed
    // settle has already ended the inquiry, the timeout does nothing.
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this, ip, timer] {
        timer->deleteLater();
        auto it = m_processors.find(ip);
        if (it == m_processors.end() || !it->inquiring)
            return;
        it->inquiring = false;
        const Reply failure = Reply::error(GatewayTimeout, QStringLiteral("timeout"),
                                           QStringLiteral("the configuration of %1 did not arrive within %2 s")
                                               .arg(ip)
                                               .arg(kInquiryWaitMs / 1000));
        const auto waiting = it->afterInquiry;
        it->afterInquiry.clear();
        for (const auto &next : waiting)
            next(&failure);
    });
    timer->start(kInquiryWaitMs);
}

bool RemoteController::send(const JobPtr &job, int type, const void *params, const uint8_t *extra)
{
    SendQueue *queue = m_engine->sendQueue();
    // The serials this call issues are found as the growth of serialsIssued: one SendCommand can
    // queue several frames, or none if the queue is full.
    const quint64 before = queue->serialsIssued();
    m_engine->SendCommand(params, CommandType(type), extra, job->ip);
    const quint64 after = queue->serialsIssued();
    for (quint64 s = before; s < after; ++s) {
        job->waiting.insert(s);
        m_bySerial.insert(s, job);
    }
    // Counted even when nothing was queued; the return value tells the caller whether anything
    // went out.
    ++job->commands;
    return after > before;
}

void RemoteController::apply(const JobPtr &job)
{
    // The model can vanish between the inquiry and now if the machine list is rebuilt.
    MData *m = m_engine->modelByIP(job->ip);
    if (!m) {
        finish(job, Reply::error(NotFound, QStringLiteral("unknown_processor"),
                                 QStringLiteral("%1 is no longer a known processor").arg(job->ip)));
        return;
    }
    const Request &r = job->request;
    const int mode = m->SYSTEMWORK;
    bool isCurrent = false;
    // Called a second time only to learn whether this IP is the one the window shows.
    m_engine->modelByIP(job->ip, &isCurrent);
    // The refuse lambda finishes the job with a refusal reply; every branch that uses it returns
    // at once, so nothing is sent.
    auto refuse = [&](const Reply &reply) { finish(job, reply); };
    bool queued = true;

    switch (r.action) {
    case Action::ListProcessors:
        break;
    case Action::Config:
        finish(job, Reply::ok(ModelJson::object(*m)));
        return;
    case Action::PresetLoad:
    case Action::PresetSave: {
        // The mode indexes PRESETVALID, so modes outside 0 to kPresetModes-1 are refused before
        // any lookup.
        if (mode < 0 || mode >= kPresetModes) {
            refuse(Reply::error(Conflict, QStringLiteral("refused"),
                                QStringLiteral("the processor's working mode %1 keeps no presets").arg(mode)));
            return;
        }
        const uint8_t slot = uint8_t(r.value);
        if (r.action == Action::PresetLoad) {
            if (!m->PRESETVALID[mode][slot]) {
                // The refusal lists the slots that hold a preset in this mode under "allowed".
                QJsonArray stored;
                for (int k = 0; k < kPresetSlots; ++k)
                    if (m->PRESETVALID[mode][k])
                        stored.append(k);
                refuse(Reply::error(Conflict, QStringLiteral("refused"),
                                    QStringLiteral("preset slot %1 is empty in the %2 mode").arg(slot).arg(modeName(mode)),
                                    QJsonObject{{QStringLiteral("allowed"), stored}}));
                return;
            }
            queued = send(job, SEND_PRESETLOADCMD, &slot);
        } else {
            // The slot is marked valid in the model before the send, so the window's page can show
            // it at once.
            m->PRESETVALID[mode][slot] = 1;
            queued = send(job, SEND_PRESETSAVECMD, &slot);
            if (isCurrent)
                emit m_engine->SigUiRefreshPresetValid();  // the SAVE/LOAD page shows the slot at once
        }
        break;
    }
    case Action::Take:
        queued = send(job, SEND_TAKECMD);
        break;
    case Action::Freeze:
        // A freeze request already matching the model finishes as ok with changed false and sends
        // nothing.
        if ((m->FREEZE != 0) == r.on) {
            job->result.insert(QStringLiteral("changed"), false);
            finish(job, Reply::ok());
            return;
        }
        // The freeze command toggles, so the job also waits for the processor to report its state.
        job->after = Job::After::FreezeState;
        queued = send(job, SEND_FREEZECMD);
        break;
    case Action::Brightness:
        // The value is written into the model first, because SEND_SYSCFGCMD sends the whole system
        // configuration from m.
        m->BRIGHTLEVEL = r.value;
        queued = send(job, SEND_SYSCFGCMD, m);
        break;
    case Action::Mode:
        if (mode == r.value) {
            job->result.insert(QStringLiteral("changed"), false);
            finish(job, Reply::ok());
            return;
        }
        // Changing the mode makes the processor reload, and the job then waits for the end marker
        // that follows.
        m->SYSTEMWORK = r.value;
        job->after = Job::After::ModeReload;
        queued = send(job, SEND_SYSCFGCMD, m);
        break;
    case Action::TestPattern: {
        const Processor &p = m_processors[job->ip];
        // Pattern 0 is always let through; any other pattern needs the pattern state from
        // onDatagram to be non-zero.
        if (p.patternState == 0 && r.value != 0) {
            refuse(Reply::error(Conflict, QStringLiteral("refused"),
                                QStringLiteral("the test patterns of %1 must be rebuilt first").arg(job->ip)));
            return;
        }
        const int32_t pattern = r.value;
        queued = send(job, SEND_PATTERNSELECTCMD, &pattern);
        break;
    }
    case Action::Layer: {
        Reply refusal;
        if (!applyLayer(job, &refusal)) {
            refuse(refusal);
            return;
        }
        break;
    }
    }
    // sent is set before the queue check so that settleJob and onDatagram may act on the job from
    // here on.
    job->sent = true;
    if (!queued) {
        finish(job, Reply::error(BadGateway, QStringLiteral("not_sent"),
                                 QStringLiteral("the send queue is full: the command was not sent to %1").arg(job->ip)));
        return;
    }
    qCDebug(lcRemote, "%s: %s on %s sent (%d command(s))", qPrintable(r.source), qPrintable(r.what),
           qPrintable(job->ip), job->commands);
    // Once the commands are out, the deadline is restarted with the mode-switch wait, since the
    // reload's end marker can come later than the acknowledgements.
    if (job->after == Job::After::ModeReload) {
        job->deadline.start(kModeSwitchWaitMs);
    }
    // Finishes at once if every serial settled during send or no answer is awaited; otherwise
    // onSettled or onDatagram will call it again.
    settleJob(job);
}

bool RemoteController::applyLayer(const JobPtr &job, Reply *refusal)
{
    // apply has already checked that the model exists for this IP.
    MData &m = *m_engine->modelByIP(job->ip);
    const Request &r = job->request;
    const LayerEdit &e = r.edit;
    const int layer = r.layer;
    const int count = layerCountOf(m.SYSTEMWORK);
    M_LayerCfg *l = LayerRules::pageLayer(m, layer);
    uint8_t target[3] = {};
    if (!l || !LayerRules::commandTarget(m, layer, target)) {
        *refusal = Reply::error(BadRequest, QStringLiteral("bad_value"),
                                QStringLiteral("layer: the %1 mode has layers 0-%2").arg(modeName(m.SYSTEMWORK)).arg(count - 1),
                                QJsonObject{{QStringLiteral("allowed"),
                                             QJsonObject{{QStringLiteral("min"), 0}, {QStringLiteral("max"), count - 1}}}});
        return false;
    }
    const bool mosaic = m.SYSTEMWORK == MOSAIC_MODE;
    const bool tileRule = mosaic || m.SYSTEMWORK == SWITCHER_MODE;
    // The layer is copied so that any refusal restores the model exactly as it was before the
    // edits.
    const M_LayerCfg before = *l;
    auto refuse = [&](const QString &why) {
        *l = before;
        *refusal = Reply::error(Conflict, QStringLiteral("refused"), why);
        return false;
    };

    // The source must be one the layer panel's input list offers.
    if (e.input >= 0 && e.input < kInputCount) {
        // A port with PORTNUM 0 is not present on this processor.
        const M_InputPortCfg &port = m.M_InputPortCfg[e.input];
        if (port.PORTNUM == 0)
            return refuse(QStringLiteral("input %1 does not exist on %2").arg(e.input).arg(job->ip));
        const int act = port.ACTID;
        // A right half counts only when the active sub-source has CHNLID 2 and the second half of
        // the signal has non-zero active width and height.
        const bool split = act < kSubSourceCount && port.CHNLID[act] == 2
                           && m.M_InputSignal[e.input].SIGHACT[1][act] != 0
                           && m.M_InputSignal[e.input].SIGVACT[1][act] != 0;
        if (e.half == 1 && !split)
            return refuse(QStringLiteral("input %1 has no right half with a signal").arg(e.input));
    }
    // The edits into the model in the panel's order, each checked against
    // the others already made.
    if (e.input >= 0) {
        // Values from kInputCount upward select tiles: kInputCount + 2 sets LAYERTID to 2 and
        // turns tiling on; lower values pick an input and its half.
        l->LAYERTILEENABLE = e.input >= kInputCount ? 1 : 0;
        if (e.input >= kInputCount) {
            l->LAYERTID = uint8_t(e.input - kInputCount);
        } else {
            l->LAYERGID = uint8_t(e.input);
            l->LAYERAID = uint8_t(e.half);
        }
        // The tile rule applies in mosaic and switcher modes and is checked after the source is
        // written, because tileAllowed reads the edited model.
        if (tileRule && !LayerRules::tileAllowed(m, layer))
            return refuse(QStringLiteral("Layer Input Srouce Settings Cannot Be Applied: layer %1 cannot show that "
                                         "source with the other layers as they are").arg(layer));
    }
    if (e.setRect) {
        const LayerRules::Placement p = LayerRules::checkPlacement(m, layer, e.rect);
        // Every refusal case returns, so only Ok reaches the writes of the rectangle below.
        switch (p) {
        case LayerRules::Placement::Ok:
            break;
        case LayerRules::Placement::OutsideSpace:
            return refuse(QStringLiteral("rect: outside the layer space"));
        case LayerRules::Placement::OutsideLimit: {
            // This case builds its own reply so that the limit rectangle is returned under
            // "allowed".
            const QRect limit = LayerRules::layerLimitRect(m, layer);
            *l = before;
            *refusal = Reply::error(Conflict, QStringLiteral("refused"),
                                    QStringLiteral("rect: layer %1 must lie within %2 in the %3 mode")
                                        .arg(layer).arg(describeRect(limit), modeName(m.SYSTEMWORK)),
                                    QJsonObject{{QStringLiteral("allowed"),
                                                 QJsonArray{limit.x(), limit.y(), limit.width(), limit.height()}}});
            return false;
        }
        case LayerRules::Placement::LogoSize:
            return refuse(QStringLiteral("rect: layer %1 shows the logo, its size is the logo's (%2 x %3)")
                              .arg(layer).arg(l->LAYERLOGOW).arg(l->LAYERLOGOH));
        case LayerRules::Placement::FollowsMain:
            return refuse(QStringLiteral("layer %1 follows the main layer in the backup mode: edit the other layer")
                              .arg(layer));
        case LayerRules::Placement::Resources:
            return refuse(QStringLiteral("Layer Can't Be Applied To Output Windows: %1 would need more than %2 layer "
                                         "and output pairs").arg(describeRect(e.rect)).arg(LayerRules::kMaxResourcePairs));
        }
        l->LAYERHS = e.rect.x();
        l->LAYERVS = e.rect.y();
        l->LAYERHACT = e.rect.width();
        l->LAYERVACT = e.rect.height();
    }
    // The switch-on checks run only when the layer goes from off to on, and they test the source
    // and rectangle as already edited above.
    const bool switchOn = e.setOn && e.on && !before.LAYERONOFF;
    if (switchOn && tileRule) {
        if (!LayerRules::tileAllowed(m, layer))
            return refuse(QStringLiteral("Layer Input Srouce Settings Cannot Be Applied: layer %1 cannot be shown "
                                         "with its source and the other layers as they are").arg(layer));
        if (mosaic && !LayerRules::resourceOk(m, layer, LayerRules::layerRect(*l)))
            return refuse(QStringLiteral("Layer Can't Be Applied To Output Windows: layer %1 at %2 would need more "
                                         "than %3 layer and output pairs")
                              .arg(layer).arg(describeRect(LayerRules::layerRect(*l))).arg(LayerRules::kMaxResourcePairs));
    }

    bool allQueued = true;
    // Each sub-command sends the whole layer with the sub-command and layer number as extra bytes;
    // send runs before the && so every sub-command is tried even after one fails.
    auto sendSub = [&](uint8_t sub) {
        const uint8_t extra[2] = {sub, uint8_t(layer)};
        allQueued = send(job, SEND_LAYERCMD, l, extra) && allQueued;
    };
    // Sub-commands go out in the panel's order: on/off (0), source (1), logo (2), rect (3).
    if (e.setOn) {
        l->LAYERONOFF = e.on ? 1 : 0;
        sendSub(0);
    }
    if (e.input >= 0) {
        sendSub(1);
        // A new source ends the logo, as in the panel.
        if (l->LAYERLOGOONOFF) {
            l->LAYERLOGOONOFF = 0;
            sendSub(2);
        }
    }
    if (e.setRect)
        sendSub(3);
    // By now the model keeps the edits and some commands may already be queued; the refusal ends
    // the job through apply.
    if (!allQueued) {
        *refusal = Reply::error(BadGateway, QStringLiteral("not_sent"),
                                QStringLiteral("the send queue is full: not every command went to %1").arg(job->ip));
        return false;
    }
    return true;
}

void RemoteController::settleJob(const JobPtr &job)
{
    // Nothing can settle until the job has been sent and every serial has been acknowledged; a
    // finished job is ignored.
    if (job->finished || !job->sent || !job->waiting.isEmpty())
        return;
    MData *m = m_engine->modelByIP(job->ip);
    switch (job->after) {
    case Job::After::Nothing:
        break;
    case Job::After::ModeReload:
        if (!job->answerSeen)
            return;  // the deadline ends the wait
        break;
    case Job::After::FreezeState:
        if (!job->answerSeen) {
            // The timer is started once; later calls that still find no answer just return.
            if (!job->stateWait.isActive()) {
                // An acknowledged toggle whose answer never comes counts as done.
                job->stateWait.setSingleShot(true);
                connect(&job->stateWait, &QTimer::timeout, this, [this, weak = std::weak_ptr<Job>(job)] {
                    if (JobPtr j = weak.lock()) {
                        j->answerSeen = true;
                        // Clearing after means the state comparison below is skipped for a toggle
                        // that was never confirmed.
                        j->after = Job::After::Nothing;
                        settleJob(j);
                    }
                });
                job->stateWait.start(kStateAnswerWaitMs);
            }
            return;
        }
        // An answer arrived, but the model's freeze state differs from the request: for example,
        // freeze was asked on and FREEZE is 0, which ends in a "state" error.
        if (m && job->after == Job::After::FreezeState && (m->FREEZE != 0) != job->request.on) {
            finish(job, Reply::error(BadGateway, QStringLiteral("state"),
                                     QStringLiteral("%1 reports freeze %2").arg(job->ip, m->FREEZE ? "on" : "off")));
            return;
        }
        break;
    }
    finish(job, Reply::ok());
}

void RemoteController::finish(const JobPtr &job, const Reply &reply)
{
    // Guarding on finished makes the many callers safe: timeouts, settles, end markers and the
    // destructor can all reach here.
    if (job->finished)
        return;
    job->finished = true;
    job->deadline.stop();
    job->stateWait.stop();
    // Removing the serials makes any later settle of them look like a command not sent by this
    // service.
    for (quint64 s : qAsConst(job->waiting))
        m_bySerial.remove(s);
    job->waiting.clear();
    m_jobs.remove(job.get());
    Reply r = reply;
    if (r.status == Ok) {
        QJsonObject body = job->result;
        // Fields from the reply override those collected in job->result when both have the same
        // key.
        for (auto it = reply.body.constBegin(); it != reply.body.constEnd(); ++it)
            body.insert(it.key(), it.value());
        // A Config reply is the bare model object, so the bookkeeping fields are added only to
        // other actions.
        if (job->request.action != Action::Config) {
            body.insert(QStringLiteral("ok"), true);
            body.insert(QStringLiteral("ip"), job->ip);
            body.insert(QStringLiteral("acknowledged"), job->commands);
            body.insert(QStringLiteral("ms"), double(job->started.elapsed()));
        }
        r.body = body;
    }
    if (job->request.action != Action::Config && job->request.action != Action::ListProcessors) {
        if (r.status == Ok)
            qCInfo(lcRemote, "%s: %s on %s acknowledged (%lld ms)", qPrintable(job->request.source),
                   qPrintable(job->request.what), qPrintable(job->ip), job->started.elapsed());
        else
            qCInfo(lcRemote, "%s: %s on %s refused, %d: %s", qPrintable(job->request.source),
                   qPrintable(job->request.what), qPrintable(job->ip), r.status, qPrintable(r.errorMessage()));
    }
    // The callback is moved out and cleared before it is called, so a re-entrant finish or a
    // callback that drops the last JobPtr cannot call it twice.
    const Done done = std::move(job->done);
    job->done = nullptr;
    if (done)
        done(r);
}
