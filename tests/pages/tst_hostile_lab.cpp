// The output page against simulated processors that report impossible
// values (q7sim started with a project file holding them), in a private
// network: the operator's choices send only values the page's own rules
// produce, which the simulators' configuration dumps show.
//
// - "1024 x 768 60Hz" chosen while the processor reports output mode 2 and
//   an impossible timing goes out with the list's mode byte (q7sim refuses
//   any other, as a processor would) and is applied;
// - a custom Set with Advance whose fields still show VBP 65534 against
//   V tot 65535 sends a timing inside every field's bounds, the one the
//   fields then show;
// - a window Hpos typed as 99999 goes out as the furthest place inside the
//   output's picture.
#include "HostileValues.h"
#include "NetLab.h"
#include "SimDevice.h"
#include "SimFields.h"

#include "widgets/AppResources.h"
#include "files/ProjectFile.h"
#include "layout/TSR_OpSetDlg.h"
#include "outputs/OpParamSet.h"
#include "outputs/OutputResoDlg.h"
#include "protocol/MiddleHandler.h"
#include "protocol/SendQueue.h"
#include "transport/CoreNetWorkUDP.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

const QString kPcIp = "10.81.0.1";
const QString kListIp = "10.81.0.10";    // the list choice and the window
const QString kCustomIp = "10.81.0.11";  // the custom timing

template <typename T>
T *child(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QString::fromLatin1(name));
    if (!c)
        qFatal("no child %s", name);
    return c;
}

void typeInto(QLineEdit *e, const QString &text)
{
    e->setText(text);
    emit e->editingFinished();
}

// A processor that reports an output mode outside its enumeration and a
// timing no output can run.
MData hostileProcessor()
{
    MData d = simDefaultConfig();
    d.SYSTEMWORK = MOSAIC_MODE;
    hostile::impossibleTiming(d, 2, 200);
    M_OPDisplayCfg &w = d.M_OutputData.M_OPDisplayCfg[0];
    w.OnOff = 1;
    w.OUTPUTHS = 0;
    w.OUTPUTHACT = 0;
    w.OUTPUTVS = 800;
    w.OUTPUTVACT = 600;
    return d;
}

} // namespace

class TestHostileLab : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetLab> m_lab;
    MiddleHandler *m_mh = nullptr;
    QString m_dump[2];
    QProcess *m_sim[2] = {nullptr, nullptr};

    // The end of a simulator's log, for a failure message.
    QByteArray simLog(int n) const { return m_lab->readLog(m_sim[n]).right(3000); }

    QVariantMap simState(int n) const
    {
        QFile f(m_dump[n]);
        return f.open(QIODevice::ReadOnly) ? simFieldMapFromJson(f.readAll()) : QVariantMap();
    }
    qint64 sim(int n, const QString &field) const { return simState(n).value(field).toLongLong(); }

    bool queueIdle() const
    {
        const SendQueue::Snapshot s = m_mh->sendQueue()->snapshot();
        return s.readyToSend && s.shortInUse == 0 && s.longInUse == 0;
    }

    // Selects one simulator and reads its whole configuration.
    bool readProcessor(const QString &ip)
    {
        m_mh->selectMachine(ip);
        QSignalSpy end(m_mh, &MiddleHandler::SigUIRefreshRequstCmdEnd);
        m_mh->SendCommand(nullptr, SEND_INQUIREALLCMD);
        return end.wait(5000);
    }

private slots:
    void initTestCase()
    {
        const QString why = NetLab::skipReason();
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        initAppResources();
        m_lab = std::make_unique<NetLab>("hostile");
        QVERIFY2(m_lab->up({"lan:pc:" + kPcIp + "/24", "lan:p1:" + kListIp + "/24",
                            "lan:p2:" + kCustomIp + "/24"}),
                 qPrintable(m_lab->error()));
        QVERIFY2(m_lab->enter("pc"), qPrintable(m_lab->error()));
        const QString project = m_lab->tempPath("hostile.MPrj");
        QVERIFY(ProjectFile::save(project, hostileProcessor()));
        const QString ips[2] = {kListIp, kCustomIp};
        for (int n = 0; n < 2; ++n) {
            m_dump[n] = m_lab->tempPath(QStringLiteral("hostile-%1.json").arg(n));
            QProcess *sim = m_sim[n] = m_lab->start(QStringLiteral("p%1").arg(n + 1), NetLab::binary("q7sim"),
                                         {"--bind", ips[n], "--project", project, "--dump", m_dump[n],
                                          "--heartbeat-ms", "0", "--no-announce", "-v"});
            QVERIFY2(m_lab->waitForLog(sim, "listening on"), m_lab->readLog(sim).constData());
        }
        m_mh = GetMiddleHandler();
        QVERIFY(m_mh->commandChannel()->open(kPcIp, MiddleHandler::kProcessorPort));
        m_mh->machineList().clear();
        for (const QString &ip : ips) {
            MachineEntry e;
            e.IP = ip;
            m_mh->machineList() << e;
        }
    }

    void cleanupTestCase()
    {
        if (!m_lab)
            return;
        if (m_mh) {
            QTRY_VERIFY_WITH_TIMEOUT(queueIdle() || m_mh->sendQueue()->snapshot().timedOut, 10000);
            m_mh->commandChannel()->close();
            m_mh->machineList().clear();
        }
        m_lab.reset();
    }

    void listChoiceAndWindowSendOnlySaneValues()
    {
        TSR_OpSetDlg page;
        page.resize(1200, 760);
        page.show();
        QVERIFY2(readProcessor(kListIp), "no end marker after the full inquiry");
        page.refreshAll();
        page.setPageMode(0);
        QCOMPARE(m_mh->currentModel()->M_OutputData.OUTPUTMODE, 2);
        QCOMPARE(int(m_mh->currentModel()->M_OutputData.M_OPResoCfg.VBP), 65534);
        OpParamSet *op = page.outputPage();

        // "1024 x 768 60Hz" from the list the page shows (DVI for mode 2).
        QTest::mouseClick(child<QPushButton>(op, "OPRESOBTN"), Qt::LeftButton);
        OutputResoDlg *dlg = op->resolutionDialog();
        QCOMPARE(dlg->resolutionButton(0)->text(), QString("1024 x 768 60Hz"));
        QTest::mouseClick(dlg->resolutionButton(0), Qt::LeftButton);
        const QString r = "M_OutputData.M_OPResoCfg.";
        QTRY_VERIFY2_WITH_TIMEOUT(sim(0, r + "RESOID") == 0, simLog(0).constData(), 5000);
        QCOMPARE(sim(0, "M_OutputData.OUTPUTMODE"), 0LL);
        QCOMPARE(sim(0, r + "HACT"), 1024LL);
        QTRY_COMPARE_WITH_TIMEOUT(int(m_mh->currentModel()->M_OutputData.M_OPResoCfg.HACT), 1024, 5000);
        QTest::mouseClick(child<QPushButton>(dlg, "resolutionCloseButton"), Qt::LeftButton);

        // Window Hpos 99999 on a 1024-pixel output with an 800-pixel window.
        QTest::mouseClick(page.cellButton(0), Qt::LeftButton);
        QCOMPARE(op->currentOutput(), 0);
        typeInto(child<QLineEdit>(op, "windowHposEdit"), "99999");
        QCOMPARE(child<QLineEdit>(op, "windowHposEdit")->text(), QString("224"));
        QVERIFY(op->exceedBox());
        op->exceedBox()->close();
        QTRY_COMPARE_WITH_TIMEOUT(sim(0, "M_OutputData.M_OPDisplayCfg[0].OUTPUTHS"), 224LL, 5000);
        QTRY_VERIFY(queueIdle());
    }

    void customSetSendsOnlySaneValues()
    {
        TSR_OpSetDlg page;
        page.resize(1200, 760);
        page.show();
        QVERIFY2(readProcessor(kCustomIp), "no end marker after the full inquiry");
        page.refreshAll();
        page.setPageMode(0);
        OpParamSet *op = page.outputPage();
        QTest::mouseClick(child<QPushButton>(op, "OPRESOBTN"), Qt::LeftButton);
        OutputResoDlg *dlg = op->resolutionDialog();
        // The custom button of the DVI list, Advance on: the fields show
        // the processor's own values until Set.
        QTest::mouseClick(dlg->resolutionButton(17), Qt::LeftButton);
        QVERIFY(child<QGroupBox>(dlg, "customTimingGroup")->isVisible());
        QTest::mouseClick(child<QPushButton>(dlg, "timingAdvanceButton"), Qt::LeftButton);
        QCOMPARE(child<QLineEdit>(dlg, "timingVbpEdit")->text(), QString("65534"));
        QTest::mouseClick(child<QPushButton>(dlg, "timingSetButton"), Qt::LeftButton);

        const QString r = "M_OutputData.M_OPResoCfg.";
        QTRY_VERIFY2_WITH_TIMEOUT(sim(1, r + "RESOID") == 27, simLog(1).constData(), 5000);
        const QVariantMap s = simState(1);
        QCOMPARE(s.value("M_OutputData.OUTPUTMODE").toLongLong(), 0LL);
        auto f = [&](const char *name) { return s.value(r + name).toLongLong(); };
        const QString got = QString("%1x%2 @%3, H %4/%5/%6, V %7/%8/%9")
                                .arg(f("HACT")).arg(f("VACT")).arg(f("FPS")).arg(f("HTOTL"))
                                .arg(f("HSYNC")).arg(f("HBP")).arg(f("VTOTL")).arg(f("VSYNC")).arg(f("VBP"));
        QVERIFY2(f("HACT") >= 640 && f("HACT") <= 2048 && f("VACT") >= 480 && f("VACT") <= 3840,
                 qPrintable(got));
        QVERIFY2(f("FPS") >= 2300 && f("FPS") <= 12100, qPrintable(got));
        QVERIFY2(f("HACT") + f("HSYNC") + f("HBP") + 16 <= f("HTOTL") && f("HTOTL") <= 2560, qPrintable(got));
        QVERIFY2(f("VACT") + f("VSYNC") + f("VBP") + 4 <= f("VTOTL") && f("VTOTL") <= 4096, qPrintable(got));
        QVERIFY2(f("VBP") <= qMax(0LL, 24 - f("VSYNC")), qPrintable(got));
        // The fields show what was sent.
        const QList<QPair<const char *, const char *>> shown{
            {"timingHactEdit", "HACT"},    {"timingVactEdit", "VACT"},  {"timingHtotEdit", "HTOTL"},
            {"timingHsyncEdit", "HSYNC"}, {"timingHbpEdit", "HBP"},  {"timingVtotEdit", "VTOTL"},
            {"timingVsyncEdit", "VSYNC"}, {"timingVbpEdit", "VBP"}};
        for (const auto &p : shown)
            QCOMPARE(child<QLineEdit>(dlg, p.first)->text().toLongLong(), f(p.second));
        QCOMPARE(qRound(child<QLineEdit>(dlg, "timingFpsEdit")->text().toDouble() * 100), int(f("FPS")));
        QTRY_VERIFY(queueIdle());
    }
};

QTEST_MAIN(TestHostileLab)
#include "tst_hostile_lab.moc"
