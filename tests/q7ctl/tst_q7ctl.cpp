// q7ctl, the command-line tool, against the q7sim process on a private
// network: every sub-command's effect on the simulator's configuration, its
// exit status and its output, a processor that never acknowledges, one
// that is silent, and addresses nobody answers.
#include "NetLab.h"
#include "SimDevice.h"
#include "SimFields.h"
#include "files/ProjectFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QtTest>

namespace {

// Address of the PC namespace, where every q7ctl run goes out; searchListsTheProcessor expects it
// as the adapter that heard the answer.
const QString kPcIp = "10.79.0.1";
// The simulator binds here, so every command aimed at kSimIp reaches q7sim in the p1 namespace.
const QString kSimIp = "10.79.0.10";
// A second address that initTestCase puts on p1; searchListsTheProcessor hands it to the simulator
// as its board address and expects it back in the search result.
const QString kBoardIp = "10.79.0.11";
const QString kNobodyIp = "10.79.0.99";

// Outcome of one q7ctl run; exit stays -1 when the process had to be killed or did not end
// normally, which keeps it apart from the statuses 0 to 3 the tests expect.
struct Run {
    int exit = -1;
    QByteArray out;
    QByteArray err;
};

// Fields the answers do not carry: names, the chroma-key mode, and the
// main-layer flag of the mosaic set.
bool carriedByAnswers(const QString &name)
{
    // Built once and shared by every call. It skips names ending in INPUTRENAME or CHROMAMODE,
    // names starting with PRESET_NAME, and LAYERBMAIN of a mosaic layer with a single-digit index;
    // "M_MosaicLayerCfg.M_LayerCfg[3].LAYERBMAIN" matches and is skipped.
    static const QRegularExpression notCarried(
        "INPUTRENAME$|^PRESET_NAME|CHROMAMODE$|^M_MosaicLayerCfg\\.M_LayerCfg\\[\\d\\]\\.LAYERBMAIN$");
    // A name counts as carried exactly when the pattern finds nothing in it.
    return !notCarried.match(name).hasMatch();
}

// Walks only the second map's keys, so extra keys in the first are ignored. A key absent from the
// first yields an invalid QVariant, which reports as a difference; one entry reads like
// "BRIGHTLEVEL: q7ctl 3, simulator 77".
QStringList differences(const QVariantMap &got, const QVariantMap &sim)
{
    QStringList out;
    for (auto it = sim.constBegin(); it != sim.constEnd(); ++it)
        if (carriedByAnswers(it.key()) && got.value(it.key()) != it.value())
            out << QString("%1: q7ctl %2, simulator %3").arg(it.key(), got.value(it.key()).toString(), it.value().toString());
    return out;
}

}  // namespace

class TestQ7ctl : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetLab> m_lab;
    // Set by startSim and watchFollowsARestart, and cleared by cleanup and
    // searchListsTheProcessor, so cleanup only prints the log of a simulator the current test
    // started.
    QProcess *m_sim = nullptr;
    // JSON dump that the simulator rewrites and simState reads. The millisecond stamp gives each
    // start a file of its own; watchFollowsARestart reuses it so that a restarted simulator writes
    // to the same place.
    QString m_dump;

    // Starts q7sim in p1 with a zero heartbeat and no announcement, with extra appended after
    // those defaults. It succeeds only once the log shows "listening on"; otherwise it prints the
    // log and returns false.
    bool startSim(const QStringList &extra = {})
    {
        // tempPath comes from the lab, so dumps live in the lab's temporary space.
        m_dump = m_lab->tempPath(QString("dump-%1.json").arg(QDateTime::currentMSecsSinceEpoch()));
        QStringList args{"--bind", kSimIp, "--dump", m_dump, "--heartbeat-ms", "0", "--no-announce"};
        m_sim = m_lab->start("p1", NetLab::binary("q7sim"), args + extra);
        if (!m_lab->waitForLog(m_sim, "listening on")) {
            qWarning("q7sim did not start: %s", m_lab->readLog(m_sim).constData());
            return false;
        }
        return true;
    }

    // Yields an empty map when the dump cannot be opened, for example before the simulator has
    // written it; simHas then fails until the file appears.
    QVariantMap simState() const
    {
        QFile f(m_dump);
        return f.open(QIODevice::ReadOnly) ? simFieldMapFromJson(f.readAll()) : QVariantMap();
    }

    // Whether the simulator's configuration holds every expected value.
    bool simHas(const QVariantMap &expected) const
    {
        // The dump is read again on each call, which lets QTRY loops poll it. An empty expected
        // map is always held.
        const QVariantMap sim = simState();
        for (auto it = expected.constBegin(); it != expected.constEnd(); ++it)
            if (sim.value(it.key()) != it.value())
                return false;
        return true;
    }

    // q7ctl inside the PC's namespace.
    Run q7ctl(const QStringList &args, int waitMs = 30000) const
    {
        // Runs through "ip netns exec" so that q7ctl sees only the PC namespace's interfaces and
        // addresses.
        QProcess p;
        p.start("ip", QStringList{"netns", "exec", m_lab->ns("pc"), NetLab::binary("q7ctl")} + args);
        Run r;
        // On timeout the process is killed and reaped, so no q7ctl outlives the test; exit stays
        // -1 and err explains why.
        if (!p.waitForFinished(waitMs)) {
            p.kill();
            p.waitForFinished();
            r.err = "q7ctl did not end";
            return r;
        }
        r.out = p.readAllStandardOutput();
        r.err = p.readAllStandardError();
        // A crash reports -1 rather than a stale exit code.
        r.exit = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        return r;
    }

    static QByteArray show(const Run &r)
    {
        // Failure text for QVERIFY2; stdout is cut to its first 2000 bytes so a large dump cannot
        // flood the test log.
        return "exit " + QByteArray::number(r.exit) + "\nstderr: " + r.err + "\nstdout: " + r.out.left(2000);
    }

private slots:
    void initTestCase()
    {
        // A non-empty reason means the lab cannot be built here, and every test in the case is
        // skipped.
        const QString why = NetLab::skipReason();
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        m_lab = std::make_unique<NetLab>("q7ctl");
        QVERIFY2(m_lab->up({"lan:pc:" + kPcIp + "/24", "lan:p1:" + kSimIp + "/24," + kBoardIp + "/24"}),
                 qPrintable(m_lab->error()));
    }

    // QtTest calls this after every test function and every data row. It dumps the last 3000 bytes
    // of the simulator log on failure, stops all lab processes and forgets m_sim, so the next test
    // starts with nothing running.
    void cleanup()
    {
        if (QTest::currentTestFailed() && m_sim)
            qWarning("simulator log:\n%s", m_lab->readLog(m_sim).right(3000).constData());
        if (m_lab)
            m_lab->stopAll();
        m_sim = nullptr;
    }

    // Tears the lab down once; m_lab is null when initTestCase skipped, and resetting null does
    // nothing.
    void cleanupTestCase() { m_lab.reset(); }

    // Usage errors end with status 2 before anything is sent; --help of
    // every sub-command describes it and ends with 0.
    void usage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exit");
        QTest::addColumn<QString>("said");
        // One --help row for each of the ten sub-commands; each expects status 0 and the
        // sub-command's own "Usage: q7ctl <name>" line.
        for (const char *c : {"search", "dump", "apply", "layer", "preset", "take", "freeze", "brightness", "mode", "watch"})
            QTest::newRow(qPrintable(QString("%1 --help").arg(c))) << QStringList{c, "--help"} << 0
                                                                   << QString("Usage: q7ctl %1").arg(c);
        // Rows from here on expect status 2, the usage-error status.
        QTest::newRow("no command") << QStringList{} << 2 << "Commands:";
        QTest::newRow("unknown command") << QStringList{"reboot", kSimIp} << 2 << "unknown command";
        QTest::newRow("malformed address") << QStringList{"dump", "10.79.0"} << 2 << "not an IPv4 address";
        QTest::newRow("missing address") << QStringList{"take"} << 2 << "missing arguments";
        QTest::newRow("unknown option") << QStringList{"take", kSimIp, "--fast"} << 2 << "Unknown option";
        QTest::newRow("bad timeout") << QStringList{"take", kSimIp, "--timeout", "soon"} << 2 << "--timeout";
        QTest::newRow("layer without change") << QStringList{"layer", kSimIp, "1"} << 2 << "nothing to change";
        QTest::newRow("layer on and off") << QStringList{"layer", kSimIp, "1", "--on", "--off"} << 2 << "exclude";
        QTest::newRow("layer bad rect") << QStringList{"layer", kSimIp, "1", "--rect", "0,0,0,10"} << 2 << "--rect";
        // Both the width and the height of 99999 exceed the 0 to 32768 range in the message.
        QTest::newRow("layer rect beyond the layer space")
            << QStringList{"layer", kSimIp, "0", "--rect", "0,0,99999,99999"} << 2 << "outside X,Y 0-32768";
        QTest::newRow("layer negative position")
            << QStringList{"layer", kSimIp, "1", "--rect", "-100,20,800,600"} << 2 << "outside X,Y 0-32768";
        // The negative value is attached with "=", so it cannot be taken as a separate option and
        // must still reach the range check.
        QTest::newRow("layer negative position after =")
            << QStringList{"layer", kSimIp, "1", "--rect=-5,0,10,10"} << 2 << "outside X,Y 0-32768";
        // Layer numbers run 0 to 3, so -1 is the first value below the range.
        QTest::newRow("layer number negative") << QStringList{"layer", kSimIp, "-1", "--on"} << 2 << "layer: '-1' is outside 0-3";
        QTest::newRow("layer bad source") << QStringList{"layer", kSimIp, "1", "--source", "6:1"} << 2 << "--source";
        // Slots run 0 to 19; 20 is the first one past the end.
        QTest::newRow("preset slot") << QStringList{"preset", kSimIp, "save", "20"} << 2 << "preset slot: '20' is outside 0-19";
        QTest::newRow("preset slot negative") << QStringList{"preset", kSimIp, "load", "-3"} << 2 << "'-3' is outside 0-19";
        QTest::newRow("preset save all") << QStringList{"preset", kSimIp, "save", "all"} << 2 << "preset slot";
        // Brightness runs 0 to 17; 18 is just past it.
        QTest::newRow("brightness too high") << QStringList{"brightness", kSimIp, "18"} << 2 << "brightness: '18' is outside 0-17";
        QTest::newRow("brightness negative") << QStringList{"brightness", kSimIp, "-1"} << 2 << "brightness: '-1' is outside 0-17";
        QTest::newRow("timeout negative") << QStringList{"take", kSimIp, "--timeout", "-1"} << 2 << "'-1' is not a number of seconds";
        QTest::newRow("mode") << QStringList{"mode", kSimIp, "party"} << 2 << "not mosaic";
        QTest::newRow("freeze") << QStringList{"freeze", kSimIp, "maybe"} << 2 << "not on or off";
        QTest::newRow("dump project and JSON") << QStringList{"dump", kSimIp, "--project", "x.MPrj", "--flat"} << 2
                                               << "excludes --json, --flat and --names";
        // Local errors: 3, before anything is sent.
        QTest::newRow("apply missing file") << QStringList{"apply", kSimIp, "/nonexistent.MPrj"} << 3 << "no such file";
        QTest::newRow("no adapter on that network") << QStringList{"take", "192.168.250.7", "--timeout", "1"} << 3
                                                    << "no local adapter";
        QTest::newRow("adapter that is not local") << QStringList{"take", kSimIp, "--adapter", "10.79.0.77"} << 3
                                                   << "cannot open UDP 10.79.0.77";
        QTest::newRow("search on an adapter that is not local") << QStringList{"search", "--adapter", "10.79.0.77"} << 3
                                                                << "cannot open UDP 10.79.0.77";
    }
    // No simulator is started for these rows, so a row that did reach the network would end with a
    // different status or text and fail.
    void usage()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exit);
        QFETCH(QString, said);
        const Run r = q7ctl(args);
        QVERIFY2(r.exit == exit, show(r));
        // stdout and stderr are searched together, so a row passes whether q7ctl prints its text
        // as help output or as an error.
        QVERIFY2((r.out + r.err).contains(said.toUtf8()), show(r));
    }

    // dump: the JSON holds the simulator's configuration field by field;
    // the project file reads back to the same configuration.
    void dumpWritesTheWholeConfiguration()
    {
        // Negative offsets and a large period check that signed and wide fields survive the dump
        // unchanged.
        MData cfg = simDefaultConfig();
        cfg.BRIGHTLEVEL = 77;
        cfg.M_MosaicLayerCfg.M_LayerCfg[2].LAYERHS = -1920;
        cfg.M_OutputData.M_OPDisplayCfg[3].OUTPUTMOSAICHS = -3840;
        cfg.M_TaskCfg[11].TASKPRIED = 3600;
        const QString project = m_lab->tempPath("start.MPrj");
        QVERIFY(ProjectFile::save(project, cfg));
        // The simulator starts from this project, so its configuration already holds the edited
        // values.
        QVERIFY(startSim({"--project", project}));

        const Run json = q7ctl({"dump", kSimIp, "--flat"});
        QVERIFY2(json.exit == 0, show(json));
        const QVariantMap got = simFieldMapFromJson(json.out);
        QVERIFY2(!got.isEmpty(), show(json));
        // Compares q7ctl's flat dump with the simulator's own dump over every field the answers
        // carry.
        QStringList diff = differences(got, simState());
        QVERIFY2(diff.isEmpty(), qPrintable(diff.join('\n')));
        QCOMPARE(got.value("M_MosaicLayerCfg.M_LayerCfg[2].LAYERHS").toInt(), -1920);

        // The default is nested: the same fields under objects and arrays.
        const Run nested = q7ctl({"dump", kSimIp, "--names"});
        QVERIFY2(nested.exit == 0, show(nested));
        const QJsonObject root = QJsonDocument::fromJson(nested.out).object();
        QCOMPARE(root.value("M_MosaicLayerCfg").toObject().value("M_LayerCfg").toArray().at(2).toObject().value("LAYERHS").toInt(),
                 -1920);
        // The nested form keeps arrays at their full length: six output display entries.
        QCOMPARE(root.value("M_OutputData").toObject().value("M_OPDisplayCfg").toArray().size(), 6);
        QCOMPARE(root.value("BRIGHTLEVEL").toInt(), 77);
        // --names adds readable companions such as SYSTEMWORK_name alongside the numeric fields.
        QCOMPARE(root.value("SYSTEMWORK_name").toString(), QStringLiteral("Mosaic Mode"));
        QCOMPARE(root.value("M_InputPortCfg").toArray().at(0).toObject().value("INPUTTYPE_name").toArray().at(0).toString(),
                 QStringLiteral("HDMI"));

        const QString file = m_lab->tempPath("dumped.MPrj");
        const Run prj = q7ctl({"dump", kSimIp, "--project", file});
        // With --project the configuration goes to the file only, so stdout must stay empty.
        QVERIFY2(prj.exit == 0 && prj.out.isEmpty(), show(prj));
        MData back;
        QVERIFY(ProjectFile::open(file, back));
        QCOMPARE(back.BRIGHTLEVEL, 77);
        QCOMPARE(back.M_OutputData.M_OPDisplayCfg[3].OUTPUTMOSAICHS, -3840);
        QCOMPARE(int(back.M_TaskCfg[11].TASKPRIED), 3600);
    }

    // apply: a project's configuration reaches the simulator whole; what
    // the file does not hold keeps the processor's value.
    void applySendsTheWholeProject()
    {
        // This simulator starts from the defaults, so fields the project leaves alone must keep
        // their default values.
        QVERIFY(startSim());
        MData cfg = simDefaultConfig();
        cfg.BRIGHTLEVEL = 33;
        cfg.M_MosaicLayerCfg.M_LayerCfg[1].LAYERHS = 480;
        cfg.M_MosaicLayerCfg.M_LayerCfg[1].LAYERVACT = 700;
        cfg.M_OutputData.M_OPDisplayCfg[2].OUTPUTVS = 1888;
        cfg.M_InputCropCfg[4].CROPHS[1][0] = 640;
        cfg.M_TaskCfg[5].TASKPRIED = 1800;
        const QString project = m_lab->tempPath("apply.MPrj");
        QVERIFY(ProjectFile::save(project, cfg));

        const Run r = q7ctl({"apply", kSimIp, project});
        QVERIFY2(r.exit == 0, show(r));
        // Polls the dump for up to 2000 ms until this field shows 1800, before the full comparison
        // runs.
        QTRY_COMPARE_WITH_TIMEOUT(simState().value("M_TaskCfg[5].TASKPRIED").toInt(), 1800, 2000);
        MData expected = simDefaultConfig();
        // The project is opened on top of the defaults, so fields the file lacks keep the values
        // the simulator already has.
        QVERIFY(ProjectFile::open(project, expected));
        simNormalize(expected);
        const QVariantMap sim = simState();
        QVariantMap want = simFieldMap(expected);
        // The task command carries the flag as a constant 1.
        for (auto it = want.begin(); it != want.end(); ++it)
            if (it.key().endsWith(".TASKFLAG"))
                it.value() = 1;
        // Walks the expected map's keys, so fields present only in the simulator's dump are not
        // compared.
        const QStringList diff = differences(sim, want);
        QVERIFY2(diff.isEmpty(), qPrintable(diff.join('\n')));
        QCOMPARE(sim.value("BRIGHTLEVEL").toInt(), 33);
        QCOMPARE(sim.value("M_MosaicLayerCfg.M_LayerCfg[1].LAYERHS").toInt(), 480);
        QCOMPARE(sim.value("M_OutputData.M_OPDisplayCfg[2].OUTPUTVS").toInt(), 1888);
        QCOMPARE(sim.value("M_InputCropCfg[4].CROPHS[1][0]").toInt(), 640);
        QCOMPARE(sim.value("M_TaskCfg[5].TASKPRIED").toInt(), 1800);
    }

    // Single edits, each checked in the simulator's configuration.
    void singleEdits_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QVariantMap>("expected");
        const QString l1 = "M_MosaicLayerCfg.M_LayerCfg[1].";
        // One field path prefix shared by the layer 1 rows.
        QTest::newRow("layer off") << QStringList{"layer", kSimIp, "1", "--off"} << QVariantMap{{l1 + "LAYERONOFF", 0}};
        // A source of "4:1" sets group 4 and id 1 and turns tiling off.
        QTest::newRow("layer on, source and rect")
            << QStringList{"layer", kSimIp, "1", "--on", "--source", "4:1", "--rect", "100,20,800,600"}
            << QVariantMap{{l1 + "LAYERONOFF", 1}, {l1 + "LAYERGID", 4}, {l1 + "LAYERAID", 1}, {l1 + "LAYERTILEENABLE", 0},
                           {l1 + "LAYERHS", 100}, {l1 + "LAYERVS", 20}, {l1 + "LAYERHACT", 800}, {l1 + "LAYERVACT", 600}};
        // A source of "6" alone turns tiling on with tile 0.
        QTest::newRow("layer shows a tile")
            << QStringList{"layer", kSimIp, "0", "--source", "6"}
            << QVariantMap{{"M_MosaicLayerCfg.M_LayerCfg[0].LAYERTILEENABLE", 1}, {"M_MosaicLayerCfg.M_LayerCfg[0].LAYERTID", 0}};
        // Saving slot 9 marks it valid at PRESETVALID[0][9].
        QTest::newRow("preset save") << QStringList{"preset", kSimIp, "save", "9"} << QVariantMap{{"PRESETVALID[0][9]", 1}};
        QTest::newRow("freeze on") << QStringList{"freeze", kSimIp, "on"} << QVariantMap{{"FREEZE", 1}};
        QTest::newRow("brightness") << QStringList{"brightness", kSimIp, "9"}
                                    << QVariantMap{{"BRIGHTLEVEL", 9}, {"GAMMAMODE", simDefaultConfig().GAMMAMODE}};
        // "backup" sets SYSTEMWORK to 4.
        QTest::newRow("mode") << QStringList{"mode", kSimIp, "backup"} << QVariantMap{{"SYSTEMWORK", 4}};
    }
    void singleEdits()
    {
        QFETCH(QStringList, args);
        QFETCH(QVariantMap, expected);
        // Every row gets a fresh default simulator, and cleanup stops it after the row.
        QVERIFY(startSim());
        const Run r = q7ctl(args);
        QVERIFY2(r.exit == 0, show(r));
        // The simulator rewrites its dump once it has acknowledged.
        QTRY_VERIFY_WITH_TIMEOUT(simHas(expected), 2000);
        // Checked once more field by field, so a failure names the field, its value and what was
        // expected.
        const QVariantMap sim = simState();
        for (auto it = expected.constBegin(); it != expected.constEnd(); ++it)
            QVERIFY2(sim.value(it.key()) == it.value(),
                     qPrintable(QString("%1 = %2, expected %3").arg(it.key(), sim.value(it.key()).toString(), it.value().toString())));
    }

    // freeze is a toggle on the wire: asking for the state it already has
    // sends nothing; take and preset load are acknowledged.
    void freezeTwiceAndTake()
    {
        // -v makes the simulator log each received frame, which the counts below rely on.
        QVERIFY(startSim({"-v"}));
        QCOMPARE(q7ctl({"freeze", kSimIp, "on"}).exit, 0);
        QCOMPARE(q7ctl({"freeze", kSimIp, "on"}).exit, 0);
        QTRY_COMPARE_WITH_TIMEOUT(simState().value("FREEZE").toInt(), 1, 2000);
        // Two identical requests, yet exactly one matching frame in the log.
        QCOMPARE(m_lab->readLog(m_sim).count("rx 0x0601"), 1);
        QCOMPARE(q7ctl({"take", kSimIp}).exit, 0);
        QCOMPARE(q7ctl({"preset", kSimIp, "load", "0"}).exit, 0);
        // Waits up to 2000 ms for a frame with that code to appear in the verbose log.
        QTRY_VERIFY_WITH_TIMEOUT(m_lab->readLog(m_sim).contains("rx 0x0700"), 2000);
    }

    // A processor that never acknowledges: status 1 naming what was lost.
    void unacknowledgedCommandsAreNamed()
    {
        // The two frames of the configuration read are acknowledged, nothing after.
        QVERIFY(startSim({"--ack-limit", "2"}));
        const QString project = m_lab->tempPath("lost.MPrj");
        QVERIFY(ProjectFile::save(project, simDefaultConfig()));
        // Two seconds is the longest q7ctl waits for an acknowledgement before it gives up.
        const Run apply = q7ctl({"apply", kSimIp, project, "--timeout", "2"});
        QVERIFY2(apply.exit == 1, show(apply));
        QVERIFY2(apply.err.contains("did not acknowledge") && apply.err.contains("SEND_SYSCFGCMD")
                     && apply.err.contains("batch 42 (layers)"),
                 show(apply));
        const Run take = q7ctl({"take", kSimIp, "--timeout", "1"});  // no read first
        QVERIFY2(take.exit == 1 && take.err.contains("SEND_TAKECMD"), show(take));
    }

    // A silent processor and an address nobody has: status 1 with a reason.
    void silenceAndBadAddresses()
    {
        QVERIFY(startSim({"--silent-after", "0"}));
        // Waits for the simulator to report itself silent, so no early answer can reach q7ctl.
        QVERIFY(m_lab->waitForLog(m_sim, "silent"));
        // A fractional timeout is accepted; exit 1 and empty stdout show that nothing was printed
        // as a dump.
        const Run silent = q7ctl({"dump", kSimIp, "--timeout", "1.5"});
        QVERIFY2(silent.exit == 1 && silent.err.contains("no answer from " + kSimIp.toUtf8()) && silent.out.isEmpty(),
                 show(silent));
        // Reachable by route but unanswered, so the status is 1 rather than the local-error 3.
        const Run nobody = q7ctl({"brightness", kNobodyIp, "5", "--timeout", "1"});
        QVERIFY2(nobody.exit == 1 && nobody.err.contains("no answer"), show(nobody));
    }

    // apply refuses a file the console's Open refuses, sends nothing and
    // ends with 3; the processor keeps its configuration.
    void applyRefusesDamagedFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("said");
        // The bytes of a valid default project; the first row keeps only their first half.
        const QByteArray whole = ProjectFile::toBytes(simDefaultConfig());
        QTest::newRow("cut in the middle") << whole.left(whole.size() / 2) << "damaged";
        QTest::newRow("empty") << QByteArray() << "no XML document";
        QTest::newRow("text") << QByteArray("BRIGHTLEVEL=3\nnot a project\n") << "no XML document";
        QTest::newRow("other XML") << QByteArray("<?xml version=\"1.0\"?><SETTINGS/>") << "not a project file";
    }
    void applyRefusesDamagedFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, said);
        QVERIFY(startSim({"-v"}));
        const QString path = m_lab->tempPath("damaged.MPrj");
        QFile f(path);
        // Every row writes the same path, and Truncate keeps a longer earlier file from leaving
        // bytes behind.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        f.close();
        const Run r = q7ctl({"apply", kSimIp, path, "--timeout", "2"});
        QVERIFY2(r.exit == 3 && r.err.contains(said.toUtf8()) && r.err.contains("nothing sent"), show(r));
        // Not even the configuration read went out.
        QVERIFY2(!m_lab->readLog(m_sim).contains("rx 0x"), m_lab->readLog(m_sim).right(2000));
        // The brightness still equals the default, so the configuration was left untouched.
        QCOMPARE(simState().value("BRIGHTLEVEL").toInt(), simDefaultConfig().BRIGHTLEVEL);
    }

    // The layer panel's rules: what it refuses is refused (status 2,
    // nothing sent), what it allows reaches the processor.
    void layerRules_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exit");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QVariantMap>("expected");
        // Field prefix of the mosaic layer set; %1 is the layer number.
        const QString m = "M_MosaicLayerCfg.M_LayerCfg[%1].";
        // Field prefix of the switching layer set, entry [1][%1]; %1 is the layer number.
        const QString s = "M_SwitchLayerCfg.M_LayerCfg[1][%1].";
        // Layer 0 covers the four outputs, layer 2 two of them: layer 1
        // over the whole wall would need 4 + 4 + 2 scaler pairs.
        QTest::newRow("mosaic: more than 8 scaler pairs")
            << 0 << QStringList{"1", "--rect", "0,0,3840,2160"} << 2 << "Layer Can't Be Applied To Output Windows"
            << QVariantMap{{m.arg(1) + "LAYERHACT", 1280}};
        // 3840 by 1080 stays within the 8 scaler pairs and is applied.
        QTest::newRow("mosaic: 8 pairs are served")
            << 0 << QStringList{"1", "--rect", "0,0,3840,1080"} << 0 << ""
            << QVariantMap{{m.arg(1) + "LAYERHACT", 3840}, {m.arg(1) + "LAYERVACT", 1080}};
        QTest::newRow("mosaic: layer 2 shows no tile")
            << 0 << QStringList{"2", "--source", "6"} << 2 << "Layer Input Srouce Settings Cannot Be Applied"
            << QVariantMap{{m.arg(2) + "LAYERTILEENABLE", 0}};
        // Layer 3 is off in the starting configuration; the refusal must leave it off.
        QTest::newRow("mosaic: switching a layer on counts its pairs")
            << 0 << QStringList{"3", "--on", "--rect", "0,0,3840,2160"} << 2 << "Layer Can't Be Applied"
            << QVariantMap{{m.arg(3) + "LAYERONOFF", 0}};
        // Mode 2 is the switching case, in which layer 1 may only use 0,0,960,1080.
        QTest::newRow("switching: layer 1 within the left half")
            << 2 << QStringList{"1", "--rect", "0,0,1920,1080"} << 2 << "must lie within 0,0,960,1080"
            << QVariantMap{{s.arg(1) + "LAYERHACT", 1920}};
        QTest::newRow("switching: the left half itself")
            << 2 << QStringList{"1", "--rect", "0,0,960,1080"} << 0 << ""
            << QVariantMap{{s.arg(1) + "LAYERHACT", 960}, {s.arg(1) + "LAYERHS", 0}};
        // No field is expected, and simHas holds trivially for an empty map.
        QTest::newRow("switching: no layer 3") << 2 << QStringList{"3", "--off"} << 2 << "has no layer 3" << QVariantMap{};
    }
    void layerRules()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, args);
        QFETCH(int, exit);
        QFETCH(QString, said);
        QFETCH(QVariantMap, expected);
        MData cfg = simDefaultConfig();
        // The row's mode, 0 or 2, is saved into the project the simulator starts from.
        cfg.SYSTEMWORK = mode;
        M_LayerCfg &two = cfg.M_MosaicLayerCfg.M_LayerCfg[2];
        two.LAYERONOFF = 1;
        // Layer 2 is switched on spanning x 1800 to 2040 (1800 plus 240), as the setup the rows
        // above assume.
        two.LAYERHS = 1800;
        two.LAYERVS = 0;
        two.LAYERHACT = 240;
        two.LAYERVACT = 100;
        const QString project = m_lab->tempPath("rules.MPrj");
        QVERIFY(ProjectFile::save(project, cfg));
        QVERIFY(startSim({"--project", project, "-v"}));
        const Run r = q7ctl(QStringList{"layer", kSimIp} + args);
        QVERIFY2(r.exit == exit && r.err.contains(said.toUtf8()), show(r));
        // A refused edit must leave no received frame with that code in the simulator's verbose
        // log.
        if (exit != 0)
            QVERIFY2(!m_lab->readLog(m_sim).contains("rx 0x0650"), m_lab->readLog(m_sim).right(2000));
        // For refused rows the expected map holds the untouched starting values, so this shows the
        // refusal changed nothing.
        QTRY_VERIFY_WITH_TIMEOUT(simHas(expected), 2000);
    }

    // search --timeout ends the search in time, and still lists what
    // answered.
    void searchHonoursTimeout()
    {
        // A fixed MAC gives the search a known processor to list.
        QVERIFY(startSim({"--mac", "02:00:00:00:00:0b"}));
        QElapsedTimer clock;
        clock.start();
        const Run r = q7ctl({"search", "--json", "--timeout", "1.5"});
        const qint64 took = clock.elapsed();
        QVERIFY2(r.exit == 0, show(r));
        // Exactly one processor answered within the 1.5 s window.
        QCOMPARE(QJsonDocument::fromJson(r.out).array().size(), 1);
        // Without --timeout an adapter is searched for 4 s.
        QVERIFY2(took < 3500, qPrintable(QString::number(took)));
    }

    // watch: a processor that restarts is told the console's address again
    // (when it announces itself, or by the retries while it is off line)
    // and watch says "online" again.
    void watchFollowsARestart()
    {
        // A 100 ms heartbeat keeps watch supplied with frequent answers.
        QVERIFY(startSim({"--heartbeat-ms", "100"}));
        QProcess watch;
        // Started directly rather than through q7ctl(), which blocks until the process ends; watch
        // has to keep running across the restarts.
        watch.start("ip", QStringList{"netns", "exec", m_lab->ns("pc"), NetLab::binary("q7ctl"), "watch", kSimIp,
                                      "--offline-after", "2", "-v"});
        // Only the start is awaited here; the output is read incrementally by waitFor.
        QVERIFY(watch.waitForStarted());
        QByteArray seen;
        // Appends each new chunk of stdout to seen and searches from the offset from, so each wait
        // only matches text after the previous match. It returns that index, or -1 after 15 s.
        auto waitFor = [&](const QByteArray &text, int from) {
            QDeadlineTimer deadline(15000);
            while (!deadline.hasExpired()) {
                watch.waitForReadyRead(200);
                seen += watch.readAllStandardOutput();
                if (seen.indexOf(text, from) >= 0)
                    return int(seen.indexOf(text, from));
            }
            return -1;
        };
        // A first status line shows watch is talking to the simulator before any restart.
        int at = waitFor("\"status\"", 0);
        QVERIFY2(at >= 0, seen + watch.readAllStandardError());
        // Restarted with its announcement, then without one.
        for (const QStringList &extra : {QStringList{"--announce-ms", "0"}, QStringList{}}) {
            // Stops the simulator; watch is not a lab process and keeps running.
            m_lab->stopAll();
            at = waitFor("\"offline\"", at);
            QVERIFY2(at >= 0, seen + watch.readAllStandardError());
            // The same bind address and dump as before, and a 100 ms heartbeat so status answers
            // resume quickly.
            QStringList args{"--bind", kSimIp, "--dump", m_dump, "--heartbeat-ms", "100", "-v"};
            if (extra.isEmpty())
                args << "--no-announce";
            m_sim = m_lab->start("p1", NetLab::binary("q7sim"), args);
            QVERIFY(m_lab->waitForLog(m_sim, "listening on"));
            at = waitFor("\"online\"", at);
            QVERIFY2(at >= 0, seen + watch.readAllStandardError());
            // A status line after "online" shows that answers really flow again.
            at = waitFor("\"status\"", at);
            QVERIFY2(at >= 0, seen);
        }
        // watch is expected to end on the termination signal with status 0.
        watch.terminate();
        QVERIFY(watch.waitForFinished(5000));
        QCOMPARE(watch.exitCode(), 0);
    }

    // search: the processor with its MAC, kind and board.
    void searchListsTheProcessor()
    {
        // The simulator is given the second p1 address as its board address, and a MAC of its own.
        QVERIFY(startSim({"--eth-board", kBoardIp, "--mac", "02:00:00:00:00:0a"}));
        const Run r = q7ctl({"search", "--json"});
        QVERIFY2(r.exit == 0, show(r));
        const QJsonArray list = QJsonDocument::fromJson(r.out).array();
        QCOMPARE(list.size(), 1);
        const QJsonObject p = list.first().toObject();
        QCOMPARE(p.value("ip").toString(), kSimIp);
        QCOMPARE(p.value("mac").toString(), QString("02:00:00:00:00:0a"));
        QCOMPARE(p.value("kind").toInt(), 2);
        QCOMPARE(p.value("board").toString(), kBoardIp);
        // The adapter is the PC address on which the answer arrived.
        QCOMPARE(p.value("adapter").toString(), kPcIp);

        m_lab->stopAll();
        // Cleared so that cleanup does not print the log of a simulator already stopped.
        m_sim = nullptr;
        // With no processor running, a search on the PC adapter ends with status 1 and prints
        // nothing to stdout.
        const Run none = q7ctl({"search", "--adapter", kPcIp});
        QVERIFY2(none.exit == 1 && none.out.isEmpty() && none.err.contains("no processor"), show(none));
    }

    // watch: one JSON line per status answer, with sync lock and HDR.
    void watchPrintsStatusLines()
    {
        QVERIFY(startSim({"--heartbeat-ms", "100"}));
        // --count 3 lets watch end by itself; 10 s is plenty at a 100 ms heartbeat.
        const Run r = q7ctl({"watch", kSimIp, "--count", "3"}, 10000);
        QVERIFY2(r.exit == 0, show(r));
        // Trimming drops the final newline, so exactly three lines remain.
        const QList<QByteArray> lines = r.out.trimmed().split('\n');
        QCOMPARE(lines.size(), 3);
        for (const QByteArray &line : lines) {
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            QCOMPARE(o.value("ip").toString(), kSimIp);
            QCOMPARE(o.value("answer").toString(), QString("status"));
            // The simulator reports sync lock as 1 in every status answer.
            QCOMPARE(o.value("syncLock").toInt(), 1);
            QVERIFY(o.contains("hdr") && o.contains("time"));
        }
    }
};

// Provides main with a QCoreApplication only, since the tests need an event loop but no GUI.
QTEST_GUILESS_MAIN(TestQ7ctl)
#include "tst_q7ctl.moc"
