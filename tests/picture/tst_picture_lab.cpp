// The picture page driven in-process against the q7sim process over real
// UDP between two private namespaces: the operator's edits (a layer's
// contrast, a custom colour temperature, the overall brightness level, the
// colour scene and gamma, Reset all) end up exactly so in the simulator's
// configuration dump, and the page follows the processor's answers.
#include "NetLab.h"
#include "PictureTestUtil.h"
#include "SimDevice.h"
#include "SimFields.h"

#include "widgets/AppResources.h"
#include "files/ProjectFile.h"
#include "transport/CoreNetWorkUDP.h"

#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <memory>

using namespace picturetest;

namespace {

// Both addresses sit in one /24, so the lab's single lan link joins the console's namespace to the
// simulator's; the command channel binds kPcIp and q7sim binds kSimIp.
const QString kPcIp = QStringLiteral("10.77.12.1");
const QString kSimIp = QStringLiteral("10.77.12.10");

} // namespace

// A fresh q7sim is started by startAndInquire in each test function and stopped in cleanup, so the
// functions share no simulator state; the page and the command channel last for the whole case.
class TestPictureLab : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetLab> m_lab;
    MiddleHandler *m_mh = nullptr;
    // Process of the running simulator; null between test functions, since cleanup clears it once
    // stopAll has ended the process.
    QProcess *m_sim = nullptr;
    // Dump path of the current simulator; simState reads the processor's configuration from it.
    QString m_dump;
    // One page for all test functions; startAndInquire redraws it from each new simulator's
    // answers.
    std::unique_ptr<TSR_PicSetDlg> m_page;

    // Starts q7sim on its address with this configuration, selects it and
    // reads its whole configuration into the console; the page redraws.
    bool startAndInquire(const MData &config)
    {
        // The counter gives each start its own files: the second call uses config-2.MPrj and
        // dump-2.json, so a dump left by the previous simulator is never read as the new one's.
        static int serial = 0;
        ++serial;
        const QString project = m_lab->tempPath(QStringLiteral("config-%1.MPrj").arg(serial));
        m_dump = m_lab->tempPath(QStringLiteral("dump-%1.json").arg(serial));
        if (!ProjectFile::save(project, config))
            return false;
        m_sim = m_lab->startSim("p1", {"--bind", kSimIp, "--project", project, "--dump", m_dump, "--heartbeat-ms",
                                       "0", "--no-announce"});
        // No command goes out before the simulator logs that it listens, or the inquiry could
        // reach an unbound address and the wait below would time out.
        if (!m_lab->waitForLog(m_sim, "listening on")) {
            qWarning("q7sim did not start: %s", m_lab->readLog(m_sim).constData());
            return false;
        }
        // Clearing first leaves this simulator as the only machine, dropping any entry from an
        // earlier test.
        m_mh->machineList().clear();
        MachineEntry e;
        e.IP = kSimIp;
        m_mh->machineList() << e;
        m_mh->selectMachine(kSimIp);
        // The spy exists before the inquiry is sent, so an end signal arriving quickly is still
        // recorded.
        QSignalSpy end(m_mh, &MiddleHandler::SigUIRefreshRequstCmdEnd);
        m_mh->SendCommand(nullptr, SEND_INQUIREALLCMD);
        // After 5 s without the end marker the caller's QVERIFY fails instead of testing a
        // half-read model.
        if (!end.wait(5000))
            return false;
        m_page->refreshAll();
        return true;
    }

    // Gives an empty map while the dump cannot be opened, for example before the simulator has
    // written it.
    QVariantMap simState() const
    {
        QFile f(m_dump);
        return f.open(QIODevice::ReadOnly) ? simFieldMapFromJson(f.readAll()) : QVariantMap();
    }

    // A missing field reads as -1, so the comparisons fail on it rather than matching a genuine 0.
    int simField(const QString &name) const { return simState().value(name, -1).toInt(); }

    bool queueIdle() const
    {
        const SendQueue::Snapshot s = m_mh->sendQueue()->snapshot();
        return s.readyToSend && s.shortInUse == 0 && s.longInUse == 0;
    }

    // Fields whose console copy differs from the simulator's.
    QStringList differences(const QStringList &names) const
    {
        // Both sides use simFieldMap's field names, so the console model and the dump compare name
        // by name; an empty result means they agree on every listed field.
        const QVariantMap console = simFieldMap(*m_mh->currentModel());
        const QVariantMap sim = simState();
        QStringList out;
        for (const QString &name : names)
            if (console.value(name) != sim.value(name))
                out << QStringLiteral("%1: console %2, simulator %3")
                           .arg(name, console.value(name).toString(), sim.value(name).toString());
        return out;
    }

private slots:
    void initTestCase()
    {
        const QString why = NetLab::skipReason();
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        initAppResources();
        m_lab = std::make_unique<NetLab>("pic");
        // The /24 on each side lets the two namespaces reach each other; enter puts this process
        // into the pc namespace so its UDP socket can bind kPcIp.
        QVERIFY2(m_lab->up({"lan:pc:" + kPcIp + "/24", "lan:p1:" + kSimIp + "/24"}), qPrintable(m_lab->error()));
        QVERIFY2(m_lab->enter("pc"), qPrintable(m_lab->error()));
        m_mh = GetMiddleHandler();
        QVERIFY(m_mh->commandChannel()->open(kPcIp, MiddleHandler::kProcessorPort));
        m_mh->setSearchAdapterIp(kPcIp);
        m_page = std::make_unique<TSR_PicSetDlg>();
        m_page->show();
    }

    void cleanup()
    {
        // Only a failed test prints the simulator's log, limited to its last 4000 bytes.
        if (QTest::currentTestFailed() && m_sim)
            qWarning("simulator log:\n%s", m_lab->readLog(m_sim).right(4000).constData());
        // Frames still queued from this test must be answered or given up before the simulator is
        // stopped; otherwise they would go to the next test's simulator.
        if (m_mh)
            QTRY_VERIFY_WITH_TIMEOUT(queueIdle() || m_mh->sendQueue()->snapshot().timedOut, 15000);
        if (m_lab)
            m_lab->stopAll();
        m_sim = nullptr;
    }

    void cleanupTestCase()
    {
        // The page goes first, while the engine and channel it uses still exist.
        m_page.reset();
        if (m_mh)
            m_mh->commandChannel()->close();
        m_lab.reset();
    }

    // Mosaic mode: contrast of layer 2, a custom colour temperature on
    // layer 3, the brightness level, gamma and a colour scene.
    void mosaicEditsReachTheProcessor()
    {
        MData config = simDefaultConfig();
        // A starting level of 12 makes the later edit to 9 a real change, and the first check
        // proves that the inquiry reached the page.
        config.BRIGHTLEVEL = 12;
        QVERIFY(startAndInquire(config));
        QCOMPARE(m_page->brightLevelSlider()->edit()->text(), QStringLiteral("12"));

        LayerPicSetTabDlg *layer2 = m_page->tab(1);
        LayerPicSetTabDlg *layer3 = m_page->tab(2);
        auto *tabs = m_page->findChild<QTabWidget *>(QStringLiteral("layerTabs"));
        tabs->setCurrentWidget(layer2);
        typeInto(layer2->slider(PIC_CONTRAST), "77");

        tabs->setCurrentWidget(layer3);
        // Only the custom entry enables the colour sliders, so the levels are typed after choosing
        // it.
        colourList(layer3)->setCurrentIndex(LayerPicSetTabDlg::kCustomMode);
        QVERIFY(colourSlidersEnabled(layer3));
        typeInto(layer3->slider(PIC_RED), "140");
        typeInto(layer3->slider(PIC_GREEN), "90");
        typeInto(layer3->slider(PIC_BLUE), "201");

        typeInto(m_page->brightLevelSlider(), "9");

        ColorManagementDlg *panel = m_page->colorManagement();
        // Gamma is typed while Disable enables its slider; Enhance Blue then changes only the
        // mode, so the dump should show GAMMAMODE 2 with GAMMAVALUE 23 (2.3 in tenths).
        QTest::mouseClick(panel->sceneButton(0), Qt::LeftButton);  // Disable: the gamma applies
        typeInto(panel->gammaSlider(), "2.3");
        QTest::mouseClick(panel->sceneButton(3), Qt::LeftButton);  // Enhance Blue

        QTRY_VERIFY_WITH_TIMEOUT(queueIdle(), 10000);
        const QString l2 = QStringLiteral("M_MosaicLayerCfg.M_PictureCfg[1].");
        const QString l3 = QStringLiteral("M_MosaicLayerCfg.M_PictureCfg[2].");
        // QTRY allows for the dump lagging behind the processor's answers.
        QTRY_COMPARE(simField("GAMMAMODE"), 2);
        QCOMPARE(simField(l2 + "CONTRAST"), 77);
        QCOMPARE(simField(l3 + "COLORTEMPMODE"), 8);
        QCOMPARE(simField(l3 + "COLORTEMPR"), 140);
        QCOMPARE(simField(l3 + "COLORTEMPG"), 90);
        QCOMPARE(simField(l3 + "COLORTEMPB"), 201);
        QCOMPARE(simField("BRIGHTLEVEL"), 9);
        QCOMPARE(simField("GAMMAVALUE"), 23);
        // Nothing else of the picture records moved.
        const MData before = simDefaultConfig();
        // Fields the test did not edit must still hold the default configuration's values.
        QCOMPARE(simField(l2 + "BRIGHTNESS"), int(before.M_MosaicLayerCfg.M_PictureCfg[1].BRIGHTNESS));
        QCOMPARE(simField(l3 + "CONTRAST"), int(before.M_MosaicLayerCfg.M_PictureCfg[2].CONTRAST));

        // The page follows the processor's answers.
        QStringList fields{"BRIGHTLEVEL", "GAMMAMODE", "GAMMAVALUE"};
        // Each of the seven picture fields is checked for layers 2 and 3, giving 17 names with the
        // three system fields.
        for (const char *f : {"BRIGHTNESS", "CONTRAST", "SATURATION", "COLORTEMPMODE", "COLORTEMPR",
                                 "COLORTEMPG", "COLORTEMPB"})
            fields << l2 + QLatin1String(f) << l3 + QLatin1String(f);
        QTRY_VERIFY2(differences(fields).isEmpty(), qPrintable(differences(fields).join('\n')));
        QCOMPARE(colourList(layer3)->currentIndex(), LayerPicSetTabDlg::kCustomMode);
        QCOMPARE(colourLevels(layer3), (QList<int>{140, 90, 201}));
        QCOMPARE(m_page->brightLevelSlider()->edit()->text(), QStringLiteral("9"));
        QVERIFY(panel->sceneButton(3)->isChecked());
        // Enhance Blue leaves the gamma slider disabled, yet its edit still shows the stored 2.3.
        QVERIFY(!panel->gammaSlider()->slider()->isEnabled());
        QCOMPARE(panel->gammaSlider()->edit()->text(), QStringLiteral("2.3"));
    }

    // Backup mode: the tabs name the main and the backup layer; an edit of
    // the backup layer (main-layer flag 1 in the target) and Reset all
    // reach the processor's backup set.
    void backupModeEditsAndResetAll()
    {
        MData config = simDefaultConfig();
        config.SYSTEMWORK = BACKUP_MODE;
        config.BRIGHTLEVEL = 12;
        QVERIFY(startAndInquire(config));
        auto *tabs = m_page->findChild<QTabWidget *>(QStringLiteral("layerTabs"));
        const MData &m = *m_mh->currentModel();
        // A nonzero LAYERBMAIN titles a tab "Backup Layer"; a zero one titles it "Main Layer".
        for (int layer = 0; layer < 2; ++layer)
            QCOMPARE(tabs->tabText(layer), m.M_BackupLayerCfg.M_LayerCfg[layer].LAYERBMAIN ? QStringLiteral("Backup Layer")
                                                                                             : QStringLiteral("Main Layer"));
        QVERIFY(tabs->isTabEnabled(1));
        QVERIFY(!tabs->isTabEnabled(2));
        QVERIFY(!tabs->isTabEnabled(3));

        tabs->setCurrentIndex(1);
        typeInto(m_page->tab(1)->slider(PIC_SATURATION), "33");
        // In backup mode the edit of tab 1 lands in M_BackupLayerCfg, not in the mosaic records.
        QTRY_COMPARE(simField("M_BackupLayerCfg.M_PictureCfg[1].SATURATION"), 33);

        // The handler is registered before the click so the confirmation box is answered with Ok.
        shelltest::whenModalBox([](CustomMsgBox *box) { shelltest::clickStandard(box, QDialogButtonBox::Ok); });
        m_page->findChild<QPushButton *>(QStringLiteral("resetLayerParamButton"))->click();
        // Because the level was 12 and not 17, Reset all also sends level 17; each backup layer
        // returns to 50/50/50 with colour mode 2.
        QTRY_COMPARE(simField("BRIGHTLEVEL"), 17);
        for (int layer = 0; layer < 2; ++layer) {
            const QString p = QStringLiteral("M_BackupLayerCfg.M_PictureCfg[%1].").arg(layer);
            for (const char *f : {"BRIGHTNESS", "CONTRAST", "SATURATION"})
                QCOMPARE(simField(p + QLatin1String(f)), 50);
            QCOMPARE(simField(p + "COLORTEMPMODE"), 2);
        }
        // Level 17 is shown as "OFF" rather than as a number.
        QCOMPARE(m_page->brightLevelSlider()->edit()->text(), QStringLiteral("OFF"));
    }
};

QTEST_MAIN(TestPictureLab)
#include "tst_picture_lab.moc"
