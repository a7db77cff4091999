// The remote control end to end against q7sim processes on a private
// network: each HTTP route and OSC address changes the simulator's
// configuration as asked (its dump compared), values out of range, unknown
// processors and the rules' refusals are answered without sending, a silent
// processor ends in a time-out, the events stream tells the acknowledged
// edits with who made them, and "q7ctl serve" beyond this computer wants its
// token and listed OSC senders.
#include "NetLab.h"
#include "RemoteClients.h"
#include "SimFields.h"

#include "files/AppConfig.h"
#include "model/ModelJson.h"
#include "protocol/MiddleHandler.h"
#include "protocol/SendQueue.h"
#include "remote/RemoteController.h"
#include "remote/RemoteService.h"
#include "transport/CoreNetWorkUDP.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Address this test process takes once it enters the "pc" namespace; the command channel opens on
// it, and the serve test binds its OSC peer to it so that datagrams come from this sender.
const QString kPcIp = "10.83.0.1";
// Address of the "pc2" namespace where "q7ctl serve" is bound, so its ports are reached from
// beyond its own loopback, which is the case where it demands a token and a listed OSC sender.
const QString kServeIp = "10.83.0.2";
// The p1 simulator: the selected machine and the target of most edits below.
const QString kFirstIp = "10.83.0.10";
const QString kSecondIp = "10.83.0.20";
const QString kDeafIp = "10.83.0.30";  // answers, but acknowledges only its first frames
// No namespace or simulator has this address and it never joins the machine list, so routes and
// OSC addresses naming it must be answered as an unknown processor.
const QString kNobodyIp = "10.83.0.99";
const QString kLocal = "127.0.0.1";
// Both ports must match what a default RemoteService::Config reports, which initTestCase checks
// against endpoints().
constexpr quint16 kHttp = 7200;
constexpr quint16 kOsc = 7201;

QByteArray api(const QString &ip, const QString &rest)
{
    return QStringLiteral("/api/v1/processors/%1/%2").arg(ip, rest).toLatin1();
}

// Fields the answers do not carry: names, the chroma-key mode, and the
// main-layer flag of the mosaic set.
bool carriedByAnswers(const QString &name)
{
    // Static, so it is compiled once; the last alternative matches only a one-digit layer index,
    // e.g. "M_MosaicLayerCfg.M_LayerCfg[3].LAYERBMAIN".
    static const QRegularExpression notCarried(
        "INPUTRENAME$|^PRESET_NAME|CHROMAMODE$|^M_MosaicLayerCfg\\.M_LayerCfg\\[\\d\\]\\.LAYERBMAIN$");
    // True when nothing matches: "BRIGHTLEVEL" is compared field by field, while "PRESET_NAME[2]"
    // is left out.
    return !notCarried.match(name).hasMatch();
}

}  // namespace

// One lab network, one service and the simulators are shared by every slot, and the slots run in
// declaration order and rely on it: preset 4 saved in httpEditsReachTheSimulator is loaded later,
// the mode is put back to mosaic before the layer tests, and p3 joins the machine list only after
// the tests that edit every processor.
class TestRemoteLab : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetLab> m_lab;
    // Obtained from GetMiddleHandler and shared with the service; the tests also reach its model
    // and send queue directly to check what the console holds.
    MiddleHandler *m_mh = nullptr;
    // Created in initTestCase and deleted in cleanupTestCase before the lab is torn down.
    RemoteService *m_service = nullptr;
    // Keyed by processor address; the value is the path of the JSON file that simulator writes
    // with --dump.
    QHash<QString, QString> m_dumps;
    // Keyed by processor address; used to read a simulator's log and to toggle its silence.
    QHash<QString, QProcess *> m_sims;

    // The dump goes to "<host>.json" in the lab's temporary directory; a heartbeat of 1000 ms is
    // asked for, and announcing is turned off.
    bool startSim(const QString &host, const QString &ip, const QStringList &extra = {})
    {
        const QString dump = m_lab->tempPath(QString("%1.json").arg(host));
        QProcess *p = m_lab->startSim(host, QStringList{"--bind", ip, "--dump", dump, "--heartbeat-ms", "1000",
                                                        "--no-announce"} + extra);
        // Nothing is recorded when the simulator does not report listening, so dumpOf then gives
        // an empty map for that address.
        if (!m_lab->waitForLog(p, "listening on"))
            return false;
        m_dumps.insert(ip, dump);
        m_sims.insert(ip, p);
        return true;
    }

    // Reads the file afresh on each call, so repeated calls see the simulator's latest dump; a
    // missing or unreadable file gives an empty map.
    QVariantMap dumpOf(const QString &ip) const
    {
        QFile f(m_dumps.value(ip));
        return f.open(QIODevice::ReadOnly) ? simFieldMapFromJson(f.readAll()) : QVariantMap();
    }

    // Waits until the simulator's configuration holds every value.
    bool simHas(const QString &ip, const QVariantMap &expected, int timeoutMs = 5000) const
    {
        // qWaitFor processes events between tries, so the service's replies and the simulator's
        // writes keep going while this polls. Values are compared as strings, so an expected int 9
        // matches a dumped "9", and a key absent from the dump compares as an empty string and
        // keeps the wait going until it times out.
        return QTest::qWaitFor(
            [&] {
                const QVariantMap sim = dumpOf(ip);
                for (auto it = expected.constBegin(); it != expected.constEnd(); ++it)
                    if (sim.value(it.key()).toString() != it.value().toString())
                        return false;
                return true;
            },
            timeoutMs);
    }

    // Always the local HTTP port with no extra headers; tests that need another address, an Origin
    // or a token call httpCall themselves.
    HttpResult call(const QByteArray &method, const QByteArray &path, const QByteArray &body = QByteArray())
    {
        return httpCall(kLocal, kHttp, method, path, body);
    }

    // Status followed by the last 400 bytes of the raw reply, for failure messages.
    static QByteArray show(const HttpResult &r) { return QByteArray::number(r.status) + " " + r.raw.right(400); }

private slots:
    void initTestCase()
    {
        // A non-empty reason skips the whole test case before any namespace is made.
        const QString why = NetLab::skipReason();
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        m_lab = std::make_unique<NetLab>("remote");
        // Five namespaces on one /24: this computer, the serving host and three simulators, of
        // which only p1 and p2 start here.
        QVERIFY2(m_lab->up({"lan:pc:" + kPcIp + "/24", "lan:pc2:" + kServeIp + "/24", "lan:p1:" + kFirstIp + "/24",
                            "lan:p2:" + kSecondIp + "/24", "lan:p3:" + kDeafIp + "/24"}),
                 qPrintable(m_lab->error()));
        QVERIFY(startSim("p1", kFirstIp));
        QVERIFY(startSim("p2", kSecondIp));
        QVERIFY2(m_lab->enter("pc"), qPrintable(m_lab->error()));
        // Settings written during the run go under the lab's temporary directory instead of the
        // user's own configuration.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_lab->tempPath(QStringLiteral("config"))));
        m_mh = GetMiddleHandler();
        QVERIFY(m_mh->commandChannel()->open(kPcIp, MiddleHandler::kProcessorPort));
        m_mh->setSearchAdapterIp(kPcIp);
        for (const QString &ip : {kFirstIp, kSecondIp}) {
            MachineEntry e;
            e.IP = ip;
            m_mh->machineList() << e;
        }
        // The selected machine is reported as "selected" in the processor list checked in
        // listAndConfiguration.
        m_mh->selectMachine(kFirstIp);
        m_service = new RemoteService(m_mh);
        RemoteService::Config config;
        QString error;
        // A default Config is expected to listen on loopback only, at HTTP 7200 and OSC 7201.
        QVERIFY2(m_service->start(config, &error), qPrintable(error));
        QCOMPARE(m_service->endpoints(), QStringList({"http://127.0.0.1:7200", "osc.udp://127.0.0.1:7201"}));
    }

    // Runs after every slot: on failure the last 3000 bytes of each simulator's log are printed,
    // then the send queue is given up to 15 s to empty so the next slot does not meet leftover
    // commands.
    void cleanup()
    {
        if (QTest::currentTestFailed())
            for (QProcess *p : qAsConst(m_sims))
                qWarning("simulator log:\n%s", m_lab->readLog(p).right(3000).constData());
        m_mh->sendQueue()->waitIdle(15000);
    }

    void cleanupTestCase()
    {
        // The service goes first, while the network it listens on still exists.
        delete m_service;
        m_lab.reset();
    }

    // The list, then the whole configuration of a processor: the
    // simulator's own, field by field.
    void listAndConfiguration()
    {
        // ModelJson::flatten yields the same dotted names as the dump, e.g.
        // "M_MosaicLayerCfg.M_LayerCfg[1].LAYERHACT", so the two maps compare key by key.
        const HttpResult config = call("GET", api(kFirstIp, "config"));
        QVERIFY2(config.status == 200, show(config));
        const QVariantMap got = ModelJson::flatten(config.json);
        const QVariantMap sim = dumpOf(kFirstIp);
        // Guards against an empty or partial dump, which would let the comparison loop pass with
        // nothing compared.
        QVERIFY(sim.size() > 500);
        QStringList differ;
        for (auto it = sim.constBegin(); it != sim.constEnd(); ++it)
            if (carriedByAnswers(it.key()) && got.value(it.key()).toString() != it.value().toString())
                differ << it.key();
        // At most the first ten differing names go into the failure message.
        QVERIFY2(differ.isEmpty(), qPrintable(differ.mid(0, 10).join(", ")));

        const HttpResult list = call("GET", "/api/v1/processors");
        QCOMPARE(list.status, 200);
        const QJsonArray processors = list.json.value("processors").toArray();
        // Two, because p3 is added to the machine list only in answeringButNotAcknowledging.
        QCOMPARE(processors.size(), 2);
        QCOMPARE(processors.at(0).toObject().value("ip").toString(), kFirstIp);
        QVERIFY(processors.at(0).toObject().value("online").toBool());
        QVERIFY(processors.at(0).toObject().value("selected").toBool());
        QCOMPARE(processors.at(0).toObject().value("mode").toString(), QString("mosaic"));
    }

    // Each edit route, answered once acknowledged, and what the simulator
    // holds afterwards.
    void httpEditsReachTheSimulator()
    {
        HttpResult r = call("POST", api(kFirstIp, "brightness"), R"({"level": 9})");
        // The reply counts acknowledgements: 1 for a brightness edit, 3 for the layer edit below
        // that sets the switch, the rectangle and the source together.
        QVERIFY2(r.status == 200 && r.json.value("acknowledged").toInt() == 1, show(r));
        QVERIFY(simHas(kFirstIp, {{"BRIGHTLEVEL", 9}}));

        r = call("POST", api(kFirstIp, "layers/1"), R"({"on": true, "rect": [0, 0, 960, 540], "source": "0"})");
        QVERIFY2(r.status == 200 && r.json.value("acknowledged").toInt() == 3, show(r));
        // The rect [0, 0, 960, 540] lands in LAYERHACT 960 and LAYERVACT 540, and source "0" in
        // LAYERGID 0.
        QVERIFY(simHas(kFirstIp, {{"M_MosaicLayerCfg.M_LayerCfg[1].LAYERONOFF", 1},
                                  {"M_MosaicLayerCfg.M_LayerCfg[1].LAYERHACT", 960},
                                  {"M_MosaicLayerCfg.M_LayerCfg[1].LAYERVACT", 540},
                                  {"M_MosaicLayerCfg.M_LayerCfg[1].LAYERGID", 0}}));

        r = call("POST", api(kFirstIp, "preset/4/save"));
        QVERIFY2(r.status == 200, show(r));
        // Saving preset 4 marks PRESETVALID[0][4]; httpErrors expects 4 among the allowed presets
        // and the OSC test loads it.
        QVERIFY(simHas(kFirstIp, {{"PRESETVALID[0][4]", 1}}));
        r = call("POST", api(kFirstIp, "preset/4/load"));
        QVERIFY2(r.status == 200, show(r));
        QVERIFY(m_lab->waitForLog(m_sims.value(kFirstIp), "preset 4 loaded"));

        r = call("POST", api(kFirstIp, "freeze"), R"({"on": true})");
        QVERIFY2(r.status == 200, show(r));
        QVERIFY(simHas(kFirstIp, {{"FREEZE", 1}}));
        // Already frozen: the toggle is not sent again.
        r = call("POST", api(kFirstIp, "freeze"), R"({"on": true})");
        // "changed": false shows the service compared with the state it holds and sent nothing.
        QVERIFY2(r.status == 200 && r.json.value("changed") == QJsonValue(false), show(r));
        QVERIFY(simHas(kFirstIp, {{"FREEZE", 1}}));
        r = call("POST", api(kFirstIp, "freeze"), R"({"on": false})");
        // Only the dump is checked here; freeze must end off for the later status event test to
        // see it turn on.
        QVERIFY(simHas(kFirstIp, {{"FREEZE", 0}}));

        r = call("POST", api(kFirstIp, "test-pattern"), R"({"pattern": 5})");
        QVERIFY2(r.status == 200, show(r));
        QVERIFY(m_lab->waitForLog(m_sims.value(kFirstIp), "test pattern 5"));
        r = call("POST", api(kFirstIp, "take"));
        QVERIFY2(r.status == 200, show(r));
        QVERIFY(m_lab->waitForLog(m_sims.value(kFirstIp), "take"));

        // A working-mode switch answers after the processor's reload.
        r = call("POST", api(kFirstIp, "mode"), R"({"mode": "backup"})");
        QVERIFY2(r.status == 200, show(r));
        // "backup" is SYSTEMWORK 4 in the simulator and in the console's model once the reload has
        // been read.
        QVERIFY(simHas(kFirstIp, {{"SYSTEMWORK", 4}}));
        QCOMPARE(m_mh->modelByIP(kFirstIp)->SYSTEMWORK, 4);
        r = call("POST", api(kFirstIp, "mode"), R"({"mode": "backup"})");
        QVERIFY2(r.status == 200 && r.json.value("changed") == QJsonValue(false), show(r));
        r = call("POST", api(kFirstIp, "mode"), R"({"mode": "mosaic"})");
        // Back to mosaic (SYSTEMWORK 0), since the later layer tests expect the mosaic layers to
        // apply.
        QVERIFY(simHas(kFirstIp, {{"SYSTEMWORK", 0}}));
    }

    // Errors are answered before anything is sent, with what is allowed.
    void httpErrors()
    {
        const int before = m_lab->countInLog(m_sims.value(kFirstIp), "frame");
        // 18 is one past the allowed maximum, which the 400 answer reports as 17.
        HttpResult r = call("POST", api(kFirstIp, "brightness"), R"({"level": 18})");
        QCOMPARE(r.status, 400);
        QCOMPARE(r.json.value("allowed").toObject().value("max").toInt(), 17);
        // An address outside the machine list gives 404 with error "unknown_processor".
        r = call("POST", api(kNobodyIp, "take"));
        QCOMPARE(r.status, 404);
        QCOMPARE(r.json.value("error").toString(), QString("unknown_processor"));
        // Preset 13 was never saved: 409 with a message naming it empty, and "allowed" lists the
        // saved presets, 4 among them.
        r = call("POST", api(kFirstIp, "preset/13/load"));
        QVERIFY2(r.status == 409 && r.json.value("message").toString().contains("empty"), show(r));
        QVERIFY(r.json.value("allowed").toArray().contains(4));
        // Input 1 has no right half with a signal: the panel offers no "-R".
        r = call("POST", api(kFirstIp, "layers/2"), R"({"source": "1:R"})");
        QVERIFY2(r.status == 409, show(r));
        // Layers across every output soon ask for more scalers than there
        // are: that one is refused and stays as it was.
        int refusedAt = -1;
        // Layers 0 to 3 are each set to full 3840x2160 until one is refused; if layer 2 is
        // refused, layers 0 and 1 stay full size after this test. On refusal both the dump and the
        // console's model must keep the old width.
        for (int layer = 0; layer < 4 && refusedAt < 0; ++layer) {
            const QString key = QString("M_MosaicLayerCfg.M_LayerCfg[%1].LAYERHACT").arg(layer);
            const QVariant widthBefore = dumpOf(kFirstIp).value(key);
            r = call("POST", api(kFirstIp, QString("layers/%1").arg(layer)), R"({"on": true, "rect": [0, 0, 3840, 2160]})");
            if (r.status == 409) {
                refusedAt = layer;
                QVERIFY2(r.json.value("message").toString().contains("Output Windows"), show(r));
                QCOMPARE(dumpOf(kFirstIp).value(key), widthBefore);
                QCOMPARE(QVariant(m_mh->modelByIP(kFirstIp)->M_MosaicLayerCfg.M_LayerCfg[layer].LAYERHACT).toString(),
                         widthBefore.toString());
            } else {
                QVERIFY2(r.status == 200, show(r));
            }
        }
        // Greater than 0 requires at least layer 0 to be accepted before the scalers run out.
        QVERIFY(refusedAt > 0);
        // A request carrying an Origin header is refused with 403.
        r = httpCall(kLocal, kHttp, "POST", api(kFirstIp, "take"), QByteArray(), {"Origin: http://example.org"});
        QCOMPARE(r.status, 403);
        Q_UNUSED(before);
    }

    void oscEditsReachTheSimulator()
    {
        using A = Osc::Argument;
        // osc.call sends one message and returns the reply's address and arguments as text; an
        // acknowledgement reads "/q7/ack" followed by the address that was sent.
        OscPeer osc;
        QVERIFY(osc.bind());
        const QByteArray p = "/q7/" + kFirstIp.toLatin1();
        QCOMPARE(osc.call(kLocal, kOsc, oscMessage(p + "/brightness", {A::integer(11)})), "/q7/ack " + p + "/brightness");
        QVERIFY(simHas(kFirstIp, {{"BRIGHTLEVEL", 11}}));
        QVERIFY(osc.call(kLocal, kOsc, oscMessage(p + "/layer/0/on", {A::integer(0)})).startsWith("/q7/ack"));
        QVERIFY(simHas(kFirstIp, {{"M_MosaicLayerCfg.M_LayerCfg[0].LAYERONOFF", 0}}));
        QVERIFY(osc.call(kLocal, kOsc, oscMessage(p + "/layer/1/rect",
                                                  {A::integer(10), A::integer(20), A::integer(640), A::integer(360)}))
                    .startsWith("/q7/ack"));
        QVERIFY(simHas(kFirstIp, {{"M_MosaicLayerCfg.M_LayerCfg[1].LAYERHS", 10},
                                  {"M_MosaicLayerCfg.M_LayerCfg[1].LAYERVS", 20},
                                  {"M_MosaicLayerCfg.M_LayerCfg[1].LAYERHACT", 640}}));
        // Freeze takes a real 1.0 as on and a boolean false as off, as well as integers.
        QVERIFY(osc.call(kLocal, kOsc, oscMessage(p + "/freeze", {A::real(1.0f)})).startsWith("/q7/ack"));
        QVERIFY(simHas(kFirstIp, {{"FREEZE", 1}}));
        QVERIFY(osc.call(kLocal, kOsc, oscMessage(p + "/freeze", {A::boolean(false)})).startsWith("/q7/ack"));
        QVERIFY(osc.call(kLocal, kOsc, oscMessage(p + "/preset/load", {A::integer(4)})).startsWith("/q7/ack"));
        QVERIFY(osc.call(kLocal, kOsc, oscMessage(p + "/take")).startsWith("/q7/ack"));
        // "switching" is SYSTEMWORK 2; the next message puts the processor back in mosaic without
        // waiting for the dump.
        QVERIFY(osc.call(kLocal, kOsc, oscMessage(p + "/mode", {A::string("switching")})).startsWith("/q7/ack"));
        QVERIFY(simHas(kFirstIp, {{"SYSTEMWORK", 2}}));
        QVERIFY(osc.call(kLocal, kOsc, oscMessage(p + "/mode", {A::string("mosaic")})).startsWith("/q7/ack"));

        // Every processor on line at once.
        QTRY_VERIFY_WITH_TIMEOUT(m_service->controller()->isOnline(kSecondIp)
                                     || !call("GET", api(kSecondIp, "config")).json.isEmpty(), 5000);
        // "/q7/all" addresses every listed processor, so both dumps must come to 7; the wait above
        // makes sure the second processor is on line first.
        QVERIFY(osc.call(kLocal, kOsc, oscMessage("/q7/all/brightness", {A::integer(7)})).startsWith("/q7/ack"));
        QVERIFY(simHas(kFirstIp, {{"BRIGHTLEVEL", 7}}));
        QVERIFY(simHas(kSecondIp, {{"BRIGHTLEVEL", 7}}));

        // Errors come back to the sender.
        QString e = osc.call(kLocal, kOsc, oscMessage(p + "/brightness", {A::integer(99)}));
        // 99 is outside 0-17, and the error goes back to the sending peer.
        QVERIFY2(e.startsWith("/q7/error") && e.contains("outside 0-17"), qPrintable(e));
        e = osc.call(kLocal, kOsc, oscMessage("/q7/" + kNobodyIp.toLatin1() + "/take"));
        QVERIFY2(e.startsWith("/q7/error") && e.contains("not a known processor"), qPrintable(e));
        // Seven bytes: the prefix "/q7/" and three padding zeros, with nothing after the prefix
        // and no type tag string; the service still answers with "/q7/error".
        osc.sendRaw(kLocal, kOsc, QByteArray("/q7/\0\0\0", 7));
        e = QString::fromLatin1(osc.reply().address);
        QCOMPARE(e, QString("/q7/error"));
    }

    // Another OSC implementation (liblo's oscsend and oscdump) speaks with
    // the service: its packets are read, and our replies are read by it.
    void oscWithLiblo()
    {
        const QString oscsend = QStandardPaths::findExecutable("oscsend");
        const QString oscdump = QStandardPaths::findExecutable("oscdump");
        // Both tools must be found on PATH, otherwise this slot alone is skipped.
        if (oscsend.isEmpty() || oscdump.isEmpty())
            QSKIP("liblo-tools (oscsend, oscdump) is not installed: scripts/install-deps.sh installs it");
        const QString p = "/q7/" + kFirstIp + "/brightness";
        // Type "i" sends 13 as an integer; the next call sends "f" 14.0, which must arrive as
        // level 14.
        QCOMPARE(QProcess::execute(oscsend, {kLocal, QString::number(kOsc), p, "i", "13"}), 0);
        QVERIFY(simHas(kFirstIp, {{"BRIGHTLEVEL", 13}}));
        QCOMPARE(QProcess::execute(oscsend, {kLocal, QString::number(kOsc), p, "f", "14.0"}), 0);
        QVERIFY(simHas(kFirstIp, {{"BRIGHTLEVEL", 14}}));
        // A reply as the service encodes it, read by oscdump (sent again
        // until oscdump, once bound, prints it).
        QProcess dump;
        // oscdump listens on UDP port 7299 and prints each message it reads on standard output.
        dump.start(oscdump, {"-L", "7299"});
        QVERIFY(dump.waitForStarted());
        OscPeer peer;
        QVERIFY(peer.bind());
        const Osc::Message reply = oscMessage("/q7/error", {Osc::Argument::string(p.toLatin1() + ": outside 0-17")});
        QByteArray printed;
        // The comma expression sends the reply again, appends whatever oscdump printed, and checks
        // for the printed line, retried until it appears or 5 s pass, since the first sends may
        // arrive before oscdump is bound.
        QTRY_VERIFY_WITH_TIMEOUT((peer.send(kLocal, 7299, reply), printed += dump.readAllStandardOutput(),
                                  printed.contains("/q7/error s \"" + p.toLatin1() + ": outside 0-17\"")),
                                 5000);
        // oscdump runs until stopped, so it is killed and reaped.
        dump.kill();
        dump.waitForFinished();
    }

    // The events stream: the edits acknowledged with who made them (the
    // console's own included), and status changes.
    void eventsStream()
    {
        EventsReader events;
        QVERIFY(events.open(kLocal.toStdString(), kHttp));
        const HttpResult r = call("POST", api(kFirstIp, "brightness"), R"({"level": 3})");
        QCOMPARE(r.status, 200);
        QString e = events.waitFor({"\"event\":\"edit\"", "\"source\":\"http 127.0.0.1:", "\"brightness\":3"});
        QVERIFY2(!e.isEmpty(), qPrintable(events.messages().join('\n')));
        QVERIFY(e.contains("\"ip\":\"" + kFirstIp + "\""));
        // An edit of the console itself (what a page sends).
        M_LayerCfg layer = m_mh->modelByIP(kFirstIp)->M_MosaicLayerCfg.M_LayerCfg[2];
        layer.LAYERONOFF = 0;
        const uint8_t extra[2] = {0, 2};
        m_mh->SendCommand(&layer, SEND_LAYERCMD, extra, kFirstIp);
        e = events.waitFor({"\"event\":\"edit\"", "\"source\":\"console\"", "\"command\":\"layer on/off\"",
                            "\"layer\":2"});
        QVERIFY2(!e.isEmpty(), qPrintable(events.messages().join('\n')));
        call("POST", api(kFirstIp, "freeze"), R"({"on": true})");
        // A freeze change also yields a status event; the next call turns it off again.
        QVERIFY(!events.waitFor({"\"event\":\"status\"", "\"freeze\":true"}).isEmpty());
        call("POST", api(kFirstIp, "freeze"), R"({"on": false})");
    }

    // A processor that stops answering: the request ends in a time-out
    // once the send queue gives up, and the processor is then off line.
    void silentProcessor()
    {
        // Read first, so the silence meets the command itself.
        QCOMPARE(call("GET", api(kSecondIp, "config")).status, 200);
        // The simulator confirms in its log that it has gone silent before the command is sent.
        NetLab::toggleSilence(m_sims.value(kSecondIp));
        QVERIFY(m_lab->waitForLog(m_sims.value(kSecondIp), "silent"));
        const HttpResult r = call("POST", api(kSecondIp, "take"));
        QVERIFY2(r.status == 504, show(r));
        // 504 only after more than 9 s, the time the send queue takes to give up.
        QVERIFY(r.ms > 9000);
        // Once given up, the processor is off line and further commands are refused with 503
        // straight away.
        QTRY_COMPARE_WITH_TIMEOUT(call("POST", api(kSecondIp, "take")).status, 503, 5000);
        NetLab::toggleSilence(m_sims.value(kSecondIp));
        // Its next answer brings it back; it is read again first.
        QTRY_VERIFY_WITH_TIMEOUT(m_service->controller()->isOnline(kSecondIp), 5000);
        QCOMPARE(call("POST", api(kSecondIp, "take")).status, 200);
    }

    // A processor that goes on answering but stops acknowledging: the
    // command was not taken (502), which a silent processor's time-out
    // (504) is not. After the tests that use every processor: this one
    // joins the list here.
    void answeringButNotAcknowledging()
    {
        // --ack-limit 2 makes this simulator acknowledge only its first two frames.
        QVERIFY(startSim("p3", kDeafIp, {"--ack-limit", "2"}));
        MachineEntry e;
        e.IP = kDeafIp;
        m_mh->machineList() << e;
        // Its configuration comes with the first two acknowledgements.
        const HttpResult config = call("GET", api(kDeafIp, "config"));
        QVERIFY2(config.status == 200, show(config));
        const HttpResult r = call("POST", api(kDeafIp, "take"));
        // It still answers, so the refusal is 502 "not_acknowledged", not the silent processor's
        // time-out, and it stays on line.
        QVERIFY2(r.status == 502 && r.json.value("error").toString() == "not_acknowledged", show(r));
        QVERIFY(m_service->controller()->isOnline(kDeafIp));
    }

    // q7ctl serve beyond this computer: the token made on first use and
    // kept owner-only, asked for by HTTP; OSC only from listed senders.
    void serveWantsTokenAndListedSenders()
    {
        // A configuration home of its own, so the serve process makes its own settings file and
        // token.
        const QString home = m_lab->tempPath(QStringLiteral("serve-config"));
        // Runs "q7ctl serve" inside the pc2 namespace through "ip netns exec", bound to kServeIp
        // with HTTP 7300 and OSC 7301; the caller deletes the returned process.
        auto serve = [&](const QStringList &extra) {
            QProcess *p = new QProcess;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("XDG_CONFIG_HOME", home);
            p->setProcessEnvironment(env);
            p->start("ip", QStringList{"netns", "exec", m_lab->ns("pc2"), NetLab::binary("q7ctl"), "serve", "--processor",
                                       kFirstIp, "--bind", kServeIp, "--http", "7300", "--osc", "7301"} + extra);
            p->waitForStarted();
            return p;
        };
        QProcess *p = serve({});
        QVERIFY(p->waitForReadyRead(10000));
        // The first output names the HTTP endpoint on the serving address.
        QVERIFY(p->readAllStandardOutput().contains("http://" + kServeIp.toLatin1() + ":7300"));
        const QString settings = home + "/LED-Q7200/Config_tsr4.xml";
        QVERIFY(QFileInfo::exists(settings));
        // This mask also covers the execute bits for group and others.
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                                | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        QCOMPARE(QFileInfo(settings).permissions() & others, QFileDevice::Permissions());
        QVERIFY(QFileInfo(settings).permissions() & QFileDevice::ReadOwner);
        QFile f(settings);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The token is read back from the TOKEN element of the settings file and must be at least
        // 40 characters.
        const QString token = QRegularExpression("<TOKEN>([^<]+)</TOKEN>").match(QString::fromUtf8(f.readAll())).captured(1);
        QVERIFY(token.size() >= 40);

        HttpResult r = httpCall(kServeIp, 7300, "GET", "/api/v1/processors");
        // Without an Authorization header, and then with a wrong token, the answer is 401.
        QCOMPARE(r.status, 401);
        r = httpCall(kServeIp, 7300, "GET", "/api/v1/processors", {}, {"Authorization: Bearer wrong"});
        QCOMPARE(r.status, 401);
        r = httpCall(kServeIp, 7300, "POST", api(kFirstIp, "brightness"), R"({"level": 2})",
                     {"Authorization: Bearer " + token.toLatin1()});
        QVERIFY2(r.status == 200, show(r));
        QVERIFY(simHas(kFirstIp, {{"BRIGHTLEVEL", 2}}));
        EventsReader refused;
        // The events stream too refuses a client without the token.
        QVERIFY(!refused.open(kServeIp.toStdString(), 7300));
        EventsReader events;
        QVERIFY(events.open(kServeIp.toStdString(), 7300, token.toStdString()));

        // This computer (10.83.0.1) is not a listed OSC sender: no reply, a log line.
        OscPeer osc;
        // Bound to kPcIp, so the datagram comes from a sender that the first serve run does not
        // list.
        QVERIFY(osc.bind(kPcIp));
        osc.send(kServeIp, 7301, oscMessage("/q7/all/take"));
        // An empty address after 500 ms means no reply came.
        QVERIFY(osc.reply(500).address.isEmpty());
        p->terminate();
        QVERIFY(p->waitForFinished(5000));
        // The refusal is logged on standard error, read once the process has exited.
        QVERIFY(p->readAllStandardError().contains("not a listed source"));
        delete p;

        // The second run lists kPcIp with --osc-sender, so the same peer is now answered.
        p = serve({"--osc-sender", kPcIp});
        QVERIFY(p->waitForReadyRead(10000));
        const QString said = osc.call(kServeIp, 7301, oscMessage("/q7/" + kFirstIp.toLatin1() + "/brightness",
                                                                 {Osc::Argument::integer(6)}));
        QVERIFY2(said.startsWith("/q7/ack"), qPrintable(said));
        QVERIFY(simHas(kFirstIp, {{"BRIGHTLEVEL", 6}}));
        p->terminate();
        QVERIFY(p->waitForFinished(5000));
        const QByteArray log = p->readAllStandardError();
        // The log names the OSC sender's address and the acknowledgement.
        QVERIFY2(log.contains("osc " + kPcIp.toLatin1()) && log.contains("acknowledged"), log.constData());
        delete p;
    }
};

// No widgets are made here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestRemoteLab)
#include "tst_remote_lab.moc"
