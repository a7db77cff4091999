// The output page on the layout page, driven through its widgets against
// the q7sim process in a private network: a window typed, the outputs
// arranged 2 x 2, the HDMI mode chosen, the HDMI colours and a custom timing
// set, a working-mode switch confirmed by the end marker. Each is compared
// with the simulator's configuration dump, and the canvas with the model.
#include "NetLab.h"
#include "SimFields.h"

#include "widgets/AppResources.h"
#include "widgets/ProgressWait.h"
#include "layout/PaintCellCtrl.h"
#include "layout/PicVideoCell.h"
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

// The console side and the simulator sit on one /24 network in the lab: initTestCase opens the
// command channel on the first address and binds the simulator to the second.
const QString kPcIp = "10.78.0.1";
const QString kSimIp = "10.78.0.10";

template <typename T>
T *child(QWidget *w, const char *name)
{
    // Finds a widget by object name anywhere below w. A missing name stops the whole test program
    // with qFatal instead of failing one check, because every later step would use the null
    // pointer.
    T *c = w->findChild<T *>(QString::fromLatin1(name));
    if (!c)
        qFatal("no child %s", name);
    return c;
}

void typeInto(QLineEdit *e, const QString &text)
{
    // setText alone does not emit editingFinished, so the signal is raised by hand to run the
    // handler a user's Return or focus change would run.
    e->setText(text);
    emit e->editingFinished();
}

} // namespace

class TestOutputsLab : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetLab> m_lab;
    QProcess *m_sim = nullptr;
    QString m_dump;
    MiddleHandler *m_mh = nullptr;

    QVariantMap simState() const
    {
        // The dump is read again on every call, so each QTRY retry sees the simulator's latest
        // state. While the file is missing or unreadable the map is empty.
        QFile f(m_dump);
        return f.open(QIODevice::ReadOnly) ? simFieldMapFromJson(f.readAll()) : QVariantMap();
    }

    // A field that is absent or not numeric reads as 0. Checks that expect 0, such as HS after the
    // reset, therefore also pass when the field is absent.
    qint64 sim(const QString &field) const { return simState().value(field).toLongLong(); }

    // The output block of the console's model and of the simulator differ in these fields.
    QStringList outputDifferences() const
    {
        const QVariantMap console = simFieldMap(*m_mh->currentModel());
        const QVariantMap s = simState();
        QStringList out;
        // Only keys in the simulator's map are walked, so a field that the console has and the
        // dump lacks is never reported.
        for (auto it = s.constBegin(); it != s.constEnd(); ++it)
            if (it.key().startsWith("M_OutputData") && console.value(it.key()) != it.value())
                out << QString("%1: console %2, simulator %3")
                           .arg(it.key(), console.value(it.key()).toString(), it.value().toString());
        return out;
    }

    bool queueIdle() const
    {
        const SendQueue::Snapshot s = m_mh->sendQueue()->snapshot();
        // The queue counts as idle when it may send and neither its short slots nor its long slots
        // are in use.
        return s.readyToSend && s.shortInUse == 0 && s.longInUse == 0;
    }

private slots:
    void initTestCase()
    {
        // NetLab gives a reason when the private network cannot be built on this host, and the
        // whole case is then skipped rather than failed.
        const QString why = NetLab::skipReason();
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        initAppResources();
        m_lab = std::make_unique<NetLab>("outputs");
        QVERIFY2(m_lab->up({"lan:pc:" + kPcIp + "/24", "lan:p1:" + kSimIp + "/24"}),
                 qPrintable(m_lab->error()));
        // The test process itself moves to the pc side, so the command channel opened below can
        // use kPcIp.
        QVERIFY2(m_lab->enter("pc"), qPrintable(m_lab->error()));
        m_dump = m_lab->tempPath("outputs-dump.json");
        // With announcements off the console cannot find the simulator by itself, so the machine
        // list is filled by hand below. --switch-ms 300 keeps the mode switches well inside the
        // test's 5 s waits.
        m_sim = m_lab->start("p1", NetLab::binary("q7sim"),
                             {"--bind", kSimIp, "--dump", m_dump, "--heartbeat-ms", "0",
                              "--no-announce", "--switch-ms", "300", "-v"});
        // The channel must not open before the simulator is listening. On a timeout, the
        // simulator's log becomes the failure message.
        QVERIFY2(m_lab->waitForLog(m_sim, "listening on"), m_lab->readLog(m_sim).constData());
        m_mh = GetMiddleHandler();
        QVERIFY(m_mh->commandChannel()->open(kPcIp, MiddleHandler::kProcessorPort));
        // Entries already in the list are dropped, so the simulator is the only machine
        // selectMachine can pick.
        m_mh->machineList().clear();
        MachineEntry e;
        e.IP = kSimIp;
        m_mh->machineList() << e;
        m_mh->selectMachine(kSimIp);
    }

    void cleanupTestCase()
    {
        if (!m_lab)
            return;
        if (m_mh) {
            // Queued commands get up to 10 s to clear, or for the queue to report a timeout,
            // before the channel closes under them.
            QTRY_VERIFY_WITH_TIMEOUT(queueIdle() || m_mh->sendQueue()->snapshot().timedOut, 10000);
            m_mh->commandChannel()->close();
        }
        // The lab is destroyed only after the channel has closed.
        m_lab.reset();
    }

    void outputsEndToEnd()
    {
        TSR_OpSetDlg page;
        page.resize(1200, 760);
        page.show();
        QSignalSpy end(m_mh, &MiddleHandler::SigUIRefreshRequstCmdEnd);
        m_mh->SendCommand(nullptr, SEND_INQUIREALLCMD);
        // The page is refreshed only after the end marker of the full inquiry, so it reads a model
        // that the simulator has already filled.
        QVERIFY2(end.wait(5000), "no end marker after the full inquiry");
        page.refreshAll();
        page.setPageMode(0);
        OpParamSet *op = page.outputPage();
        PaintCellCtrl *canvas = page.canvas();
        // Before any edit, cell 3 already sits in the lower-right 1920 x 1080 quarter at (1920,
        // 1080). The grid arrangement below puts it in the same place again.
        QCOMPARE(canvas->outputCell(3)->deviceRect(), QRect(1920, 1080, 1920, 1080));

        // A window typed: output 2 (cell 1) at (100, 50), 1280 x 720, taken
        // from (10, 20) of the output's picture.
        QTest::mouseClick(page.cellButton(1), Qt::LeftButton);
        // Clicking the button of cell 1 selects record 1 on the output page.
        QCOMPARE(op->currentOutput(), 1);
        typeInto(child<QLineEdit>(op, "mosaicHposEdit"), "100");
        typeInto(child<QLineEdit>(op, "mosaicVposEdit"), "50");
        typeInto(child<QLineEdit>(op, "windowHactEdit"), "1280");
        typeInto(child<QLineEdit>(op, "windowVactEdit"), "720");
        typeInto(child<QLineEdit>(op, "windowHposEdit"), "10");
        typeInto(child<QLineEdit>(op, "windowVposEdit"), "20");
        const QString w1 = "M_OutputData.M_OPDisplayCfg[1].";
        // The dump stores each (x, y, width, height) as HS, HACT, VS, VACT. The mosaic edits 100,
        // 50, 1280, 720 go to OUTPUTMOSAICHS..VACT and the window edits 10, 20, 1280, 720 go to
        // OUTPUTHS..VACT. The test waits for the 20 from the last edit and then reads the rest
        // once.
        QTRY_COMPARE_WITH_TIMEOUT(sim(w1 + "OUTPUTHACT"), 20LL, 5000);
        QCOMPARE(sim(w1 + "OUTPUTMOSAICHS"), 100LL);
        QCOMPARE(sim(w1 + "OUTPUTMOSAICHACT"), 50LL);
        QCOMPARE(sim(w1 + "OUTPUTMOSAICVS"), 1280LL);
        QCOMPARE(sim(w1 + "OUTPUTMOSAICVACT"), 720LL);
        QCOMPARE(sim(w1 + "OUTPUTVS"), 1280LL);
        QCOMPARE(sim(w1 + "OUTPUTVACT"), 720LL);
        QCOMPARE(sim(w1 + "OUTPUTHS"), 10LL);
        // The canvas shows the mosaic rectangle (100, 50, 1280, 720), not the window's crop.
        QTRY_COMPARE(canvas->outputCell(1)->deviceRect(), QRect(100, 50, 1280, 720));

        // Arranged 2 x 2 around output 1.
        QTest::mouseClick(child<QPushButton>(op, "arrangeGridButton"), Qt::LeftButton);
        const QString w = "M_OutputData.M_OPDisplayCfg[%1].OUTPUTMOSAIC%2";
        // After the grid, output 1's mosaic starts at (1920, 360) and keeps its 1280 x 720 size.
        // Outputs 2 and 3 fill the two lower quarters, at x 0 and 1920 and y 1080.
        QTRY_COMPARE_WITH_TIMEOUT(sim(w.arg(1).arg("HACT")), 360LL, 5000);
        QCOMPARE(sim(w.arg(1).arg("HS")), 1920LL);
        QCOMPARE(sim(w.arg(3).arg("HACT")), 1080LL);
        QCOMPARE(sim(w.arg(2).arg("HS")), 0LL);
        QCOMPARE(sim(w.arg(2).arg("HACT")), 1080LL);
        QCOMPARE(sim(w.arg(3).arg("HS")), 1920LL);
        QTRY_COMPARE(canvas->outputCell(1)->deviceRect(), QRect(1920, 360, 1280, 720));
        QCOMPARE(canvas->outputCell(2)->deviceRect(), QRect(0, 1080, 1920, 1080));
        QCOMPARE(canvas->outputCell(3)->deviceRect(), QRect(1920, 1080, 1920, 1080));

        // Reset puts output 2 back at the origin, whole and full size.
        QCOMPARE(op->currentOutput(), 1);
        QTest::mouseClick(child<QPushButton>(op, "outputResetButton"), Qt::LeftButton);
        // The test waits for output 1's mosaic x to return to 0. The loop then checks the other
        // seven fields: origin (0, 0) and size 1920 x 1080 for both the mosaic and the window.
        QTRY_COMPARE_WITH_TIMEOUT(sim(w.arg(1).arg("HS")), 0LL, 5000);
        for (const auto &f : QList<QPair<QString, qint64>>{{"OUTPUTMOSAICHACT", 0}, {"OUTPUTMOSAICVS", 1920},
                                                           {"OUTPUTMOSAICVACT", 1080}, {"OUTPUTHS", 0},
                                                           {"OUTPUTHACT", 0}, {"OUTPUTVS", 1920},
                                                           {"OUTPUTVACT", 1080}})
            QCOMPARE(sim(w1 + f.first), f.second);
        QTRY_VERIFY(queueIdle());  // the arrangement's last answers are in
        // The edits show the reset values only after the page has taken in the answers, so the
        // comparison retries.
        QTRY_COMPARE(child<QLineEdit>(op, "mosaicHposEdit")->text(), QString("0"));
        QCOMPARE(child<QLineEdit>(op, "windowHactEdit")->text(), QString("1920"));
        QTRY_COMPARE(canvas->outputCell(1)->deviceRect(), QRect(0, 0, 1920, 1080));
        QCOMPARE(sim("M_OutputData.M_OPDisplayCfg[0].OUTPUTMOSAICVS"), 1920LL);  // the others stay

        // HDMI mode: confirmed by the end marker after the processor reloaded.
        QTest::mouseClick(child<QPushButton>(op, "HDMIMODEBTN"), Qt::LeftButton);
        // The wait starts inside the click handler itself, so it is checked once without retrying.
        QVERIFY(op->progressWait()->isWaiting());
        QTRY_VERIFY_WITH_TIMEOUT(!op->progressWait()->isWaiting(), 5000);
        // No timeout box means the wait ended on the end marker and not on its own timer.
        QVERIFY(!op->progressWait()->timeoutBox());
        QCOMPARE(sim("M_OutputData.OUTPUTMODE"), 1LL);
        QCOMPARE(sim("M_OutputData.M_OPResoCfg.RESOID"), 26LL);
        // The canvas keeps cell 1 selected: now HDMI output 2, record 5.
        QCOMPARE(op->currentOutput(), 5);
        // In HDMI mode cell 0 stays on, cells 2 and 3 are switched off, and cell 2's button can no
        // longer be pressed.
        QVERIFY(canvas->outputCell(0)->isOn());
        QVERIFY(!canvas->outputCell(2)->isOn());
        QVERIFY(!canvas->outputCell(3)->isOn());
        QVERIFY(!page.cellButton(2)->isEnabled());

        // HDMI colours.
        QTest::mouseClick(child<QPushButton>(op, "HDMISETTINGBTN"), Qt::LeftButton);
        QVERIFY(child<QGroupBox>(op, "HDMISETTINGGBOX")->isVisible());
        QTest::mouseClick(child<QPushButton>(op, "colorSpaceYuvButton"), Qt::LeftButton);  // YUV444
        QTest::mouseClick(child<QPushButton>(op, "colorDepth10Button"), Qt::LeftButton);  // 10 bit
        QTest::mouseClick(child<QPushButton>(op, "rgbLimitedButton"), Qt::LeftButton);  // Limited
        // Each of the three choices is stored as 1. The wait is on the range because it was
        // clicked last.
        QTRY_COMPARE_WITH_TIMEOUT(sim("M_OutputData.M_HdmiSettingCfg.RGBRANGE"), 1LL, 5000);
        QCOMPARE(sim("M_OutputData.M_HdmiSettingCfg.COLORSPACE"), 1LL);
        QCOMPARE(sim("M_OutputData.M_HdmiSettingCfg.COLORDEPTH"), 1LL);

        // A custom timing with Advance.
        QTest::mouseClick(child<QPushButton>(op, "OPRESOBTN"), Qt::LeftButton);
        OutputResoDlg *dlg = op->resolutionDialog();
        QVERIFY(dlg->isVisible());
        // Button 10 selects the custom timing and shows its group. Advance is clicked before the
        // totals, porches and sync widths are typed.
        QTest::mouseClick(dlg->resolutionButton(10), Qt::LeftButton);
        QVERIFY(child<QGroupBox>(dlg, "customTimingGroup")->isVisible());
        typeInto(child<QLineEdit>(dlg, "timingHactEdit"), "2560");
        typeInto(child<QLineEdit>(dlg, "timingVactEdit"), "1440");
        typeInto(child<QLineEdit>(dlg, "timingFpsEdit"), "60");
        QTest::mouseClick(child<QPushButton>(dlg, "timingAdvanceButton"), Qt::LeftButton);
        typeInto(child<QLineEdit>(dlg, "timingHtotEdit"), "2720");
        typeInto(child<QLineEdit>(dlg, "timingVtotEdit"), "1481");
        typeInto(child<QLineEdit>(dlg, "timingHbpEdit"), "80");
        typeInto(child<QLineEdit>(dlg, "timingHsyncEdit"), "32");
        typeInto(child<QLineEdit>(dlg, "timingVbpEdit"), "19");
        typeInto(child<QLineEdit>(dlg, "timingVsyncEdit"), "5");
        QTest::mouseClick(child<QPushButton>(dlg, "timingSetButton"), Qt::LeftButton);
        const QString r = "M_OutputData.M_OPResoCfg.";
        // The custom timing is stored under RESOID 27. The 60 typed as the frame rate is kept in
        // hundredths: 60 x 100 = 6000.
        QTRY_COMPARE_WITH_TIMEOUT(sim(r + "RESOID"), 27LL, 5000);
        const QList<QPair<QString, qint64>> timing{{"HACT", 2560}, {"VACT", 1440}, {"FPS", 6000},
                                                   {"HTOTL", 2720}, {"HSYNC", 32}, {"HBP", 80},
                                                   {"VTOTL", 1481}, {"VSYNC", 5}, {"VBP", 19}};
        for (const auto &f : timing)
            QCOMPARE(sim(r + f.first), f.second);
        // The checked state of button 10 is waited for, not read once.
        QTRY_VERIFY(dlg->resolutionButton(10)->isChecked());
        QTest::mouseClick(child<QPushButton>(dlg, "resolutionCloseButton"), Qt::LeftButton);
        QVERIFY(!dlg->isVisible());

        // A working-mode switch, confirmed the same way.
        QTest::mouseClick(child<QPushButton>(op, "backupModeButton"), Qt::LeftButton);
        QVERIFY(op->progressWait()->isWaiting());
        QTRY_VERIFY_WITH_TIMEOUT(!op->progressWait()->isWaiting(), 5000);
        QVERIFY(!op->progressWait()->timeoutBox());
        // Backup mode is stored as SYSTEMWORK 4.
        QCOMPARE(sim("SYSTEMWORK"), 4LL);
        QVERIFY(child<QPushButton>(op, "backupModeButton")->isChecked());

        // The console's copy of the output block is the simulator's.
        QTRY_VERIFY(queueIdle());
        // The model holds every answer only once the queue is idle. Each mismatching field is
        // listed in the failure message.
        const QStringList diff = outputDifferences();
        QVERIFY2(diff.isEmpty(), qPrintable(diff.join('\n')));
    }
};

QTEST_MAIN(TestOutputsLab)
#include "tst_outputs_lab.moc"
