// The remote control's side on the engine's thread: runs the requests of
// the HTTP and OSC routes against the processors with the window's rules,
// and answers each one only when the processor has acknowledged every
// command it took (or with the loss). It also keeps the processors' on-line
// state and makes the events of the events stream.
//
// A request for a processor that the service has not read yet first reads
// its whole configuration (the window's inquiry): the rules need the
// processor's working mode, layers, inputs and presets. The model then stays
// in step with the processor's answers; a processor that comes back on line,
// or is found again by a search, is read again before its next request.
//
// The window's rules, as the pages apply them before they send:
//   layers     the layer set of the working mode, the tile rule, the scaler
//              resources of the mosaic mode, the layer's limit, the logo's
//              size, the backup mode's main layer (LayerRules); a source is
//              one the layer panel's input list offers (an existing input,
//              its right half only while it has a signal there); a new
//              source switches a logo off
//   presets    slots 0-19 of the working mode; only a stored slot loads
//   mode       the current mode is not sent again; a switch waits for the
//              processor's reload (its end marker), 10 s as the MISC. page
//   freeze     the processor toggles: sent only when the state differs,
//              and the state it reports afterwards is checked
//   brightness the other system settings are sent back as the processor has
//              them
//
// Statuses: 200 acknowledged; 400 a value outside its range; 404 an unknown
// processor; 409 refused by the rules; 502 the command was not taken (the
// processor answered during the wait but did not acknowledge it, the send
// queue was full, or the processor reported another state); 503 the
// processor is off line; 504 time-out: nothing heard from the processor
// until the send queue gave up after its resends, or the working-mode wait
// ran out.
#pragma once

#include "remote/RemoteRequest.h"

#include <QElapsedTimer>
#include <QHash>
#include <QJsonArray>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class MiddleHandler;

class RemoteController : public QObject
{
    Q_OBJECT
public:
    using Done = std::function<void(const Remote::Reply &reply)>;

    // Silence after which a processor counts as off line (the window's
    // machine cells: two 6-s periods).
    static constexpr int kOfflineAfterMs = 12000;
    // The MISC. page's wait for a working-mode switch.
    static constexpr int kModeSwitchWaitMs = 10000;
    // Longest wait for a full configuration.
    static constexpr int kInquiryWaitMs = 15000;
    // Longest wait for the answer that follows an acknowledged freeze.
    static constexpr int kStateAnswerWaitMs = 2000;
    // Requests waiting at once; more are answered 503.
    static constexpr int kMaxPendingJobs = 64;

    explicit RemoteController(MiddleHandler *engine, QObject *parent = nullptr);
    ~RemoteController() override;

    // Runs one request; done is called once, on this thread, with the reply
    // (possibly before execute returns).
    void execute(const Remote::Request &request, Done done);

    // The processors: those of the engine's machine list (Ethernet-output
    // boards left out), with on-line state.
    QJsonArray processors() const;
    bool isOnline(const QString &ip) const;
    int pendingJobs() const { return int(m_jobs.size()); }

signals:
    // One event of the events stream, as compact JSON.
    void event(QByteArray json);

private:
    struct Processor {
        bool online = false;
        bool declaredOffline = false;  // was on line and fell silent
        qint64 lastAnswerMs = -1;
        bool inquired = false;
        bool inquiring = false;
        int answersDuringInquiry = 0;
        QList<std::function<void(const Remote::Reply *failure)>> afterInquiry;
        int syncLock = -1;
        int hdr = -1;
        int patternState = -1;  // the last test-pattern state reported (0: patterns not built)
    };

    struct Job;
    using JobPtr = std::shared_ptr<Job>;

    void runOne(const Remote::Request &request, Done done);
    void runAll(const Remote::Request &request, Done done);
    void withConfiguration(const QString &ip, std::function<void(const Remote::Reply *failure)> then);
    void apply(const JobPtr &job);
    // Sends one command to the job's processor and notes its serial; false
    // when the send queue did not take it.
    bool send(const JobPtr &job, int type, const void *params = nullptr, const uint8_t *extra = nullptr);
    void finish(const JobPtr &job, const Remote::Reply &reply);
    void settleJob(const JobPtr &job);

    // Layer edits: the checks and the commands.
    bool applyLayer(const JobPtr &job, Remote::Reply *refusal);

    void onSettled(quint64 serial, bool acknowledged, const QString &ip, quint16 code, const QByteArray &payload);
    void onDatagram(const QByteArray &datagram, const QString &ip);
    void onHeartbeat(const QString &ip);
    void onMachineFound(const QString &ip);
    void checkSilence();
    void scheduleSilenceCheck();
    void emitEvent(QJsonObject event);
    bool knownProcessor(const QString &ip) const;
    qint64 nowMs() const { return m_clock.elapsed(); }

    MiddleHandler *m_engine;
    QElapsedTimer m_clock;
    QTimer m_silence;
    QHash<QString, Processor> m_processors;
    QHash<Job *, JobPtr> m_jobs;
    QHash<quint64, JobPtr> m_bySerial;  // frames of the jobs still waiting for their acknowledgement
};
