// The layer panel and its three dialogs, driven through their widgets
// in-process, against the q7sim process in a private network: what the
// operator does is what the simulator's configuration dump shows afterwards,
// and the canvas follows.
#include "NetLab.h"
#include "SimFields.h"

#include "widgets/CustomMsgBox.h"
#include "widgets/TitleBar.h"
#include "discovery/DestinationDlg.h"
#include "discovery/MachinePageDlg.h"
#include "layout/ChromaKeyDlg.h"
#include "layout/CommandPacer.h"
#include "layout/LayerSettingDlg.h"
#include "layout/LayerZoomDlg.h"
#include "layout/PaintCellCtrl.h"
#include "layout/PicVideoCell.h"
#include "widgets/ResizeShowComponent.h"
#include "layout/TSR_LayerGroupDlg.h"
#include "layout/TSR_OpSetDlg.h"
#include "widgets/NeoSliderComb.h"
#include "protocol/MiddleHandler.h"
#include "protocol/SendQueue.h"
#include "transport/CoreBroadcastUdp.h"
#include "transport/CoreNetWorkUDP.h"
#include "../layout/LayoutTestUtil.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QtTest>

#include <memory>

// The simulator writes its dump after it answered: wait for the value.
#define SIM_COMPARE(field, value) QTRY_COMPARE_WITH_TIMEOUT(sim(field), qint64(value), 5000)

namespace {
const QString kPcIp = "10.79.0.1";
const QString kSimIp = "10.79.0.10";
const QString kSecondIp = "10.79.0.20";
} // namespace

class TestLayerPanel : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetLab> m_lab;
    MiddleHandler *m_mh = nullptr;
    QProcess *m_sim = nullptr;
    QString m_dump;
    std::unique_ptr<TSR_OpSetDlg> m_page;

    LayerSettingDlg *panel() const { return m_page->layerPanel(); }
    template <typename T> T *child(const char *name) const
    {
        T *w = panel()->findChild<T *>(QLatin1String(name));
        if (!w)
            qWarning("no widget %s", name);
        return w;
    }
    MData &model() const { return *m_mh->currentModel(); }

    QVariantMap simState() const
    {
        QFile f(m_dump);
        return f.open(QIODevice::ReadOnly) ? simFieldMapFromJson(f.readAll()) : QVariantMap();
    }
    qint64 sim(const QString &field) const { return simState().value(field, -999).toLongLong(); }
    static QString mosaic(int layer, const char *field)
    {
        return QString("M_MosaicLayerCfg.M_LayerCfg[%1].%2").arg(layer).arg(field);
    }

    bool queueIdle() const
    {
        const SendQueue::Snapshot s = m_mh->sendQueue()->snapshot();
        return s.readyToSend && s.shortInUse == 0 && s.longInUse == 0;
    }
    // Every command sent has been acknowledged and its answers read. The
    // processor acknowledges a command before it answers, and answers in
    // the order of the commands: once the answer to a voltage request sent
    // last is in, every earlier answer is too (however slow the processor
    // or the console, as under the sanitizers).
    bool settle()
    {
        QDeadlineTimer deadline(10000);
        while (!queueIdle()) {
            if (deadline.hasExpired())
                return false;
            QTest::qWait(10);
        }
        QSignalSpy marker(m_mh, &MiddleHandler::SigUIRefreshMachineElectric);
        const uint8_t voltages = 2;
        m_mh->SendCommand(&voltages, SEND_VERSIONCMD);
        while (marker.isEmpty() || !queueIdle()) {
            if (deadline.hasExpired())
                return false;
            QTest::qWait(10);
        }
        return true;
    }

    void type(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    void selectLayer(int layer) { emit m_page->SigSelectLayerCell(layer); }
    // Closes the panel's message box after checking its text.
    bool takeMessage(const QString &text)
    {
        CustomMsgBox *box = panel()->messageBox();
        if (!box || box->text() != text) {
            qWarning("message: %s", box ? qPrintable(box->text()) : "none");
            return false;
        }
        box->close();
        return true;
    }

private slots:
    void initTestCase()
    {
        const QString why = NetLab::skipReason();
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        qRegisterMetaType<BYTE *>("BYTE*");
        m_lab = std::make_unique<NetLab>("layers");
        QVERIFY2(m_lab->up({"lan:pc:" + kPcIp + "/24", "lan:p1:" + kSimIp + "/24", "lan:p2:" + kSecondIp + "/24"}),
                 qPrintable(m_lab->error()));
        QVERIFY2(m_lab->enter("pc"), qPrintable(m_lab->error()));
        m_dump = m_lab->tempPath("dump.json");
        // It hears broadcasts too: a group's multi-take reaches it that way.
        m_sim = m_lab->startSim("p1", {"--bind", kSimIp, "--dump", m_dump, "--heartbeat-ms", "0",
                                        "--no-announce"});
        QVERIFY2(m_lab->waitForLog(m_sim, "listening on"), m_lab->readLog(m_sim).constData());
        m_mh = GetMiddleHandler();
        QVERIFY(m_mh->commandChannel()->open(kPcIp, MiddleHandler::kProcessorPort));
        m_mh->machineList().clear();
        MachineEntry e;
        e.IP = kSimIp;
        m_mh->machineList() << e;
        m_mh->selectMachine(kSimIp);

        m_page = std::make_unique<TSR_OpSetDlg>();
        m_page->resize(1200, 760);
        m_page->show();
        m_page->setPageMode(1);
        QSignalSpy end(m_mh, &MiddleHandler::SigUIRefreshRequstCmdEnd);
        m_mh->SendCommand(nullptr, SEND_INQUIREALLCMD);
        QVERIFY(end.wait(8000));
        m_page->refreshAll();
        QVERIFY(settle());
    }

    void cleanup()
    {
        if (QTest::currentTestFailed() && m_sim)
            qWarning("simulator log:\n%s", m_lab->readLog(m_sim).right(3000).constData());
        if (panel()->messageBox())
            panel()->messageBox()->close();
        QVERIFY(settle());
    }

    void cleanupTestCase()
    {
        m_page.reset();
        if (m_mh)
            m_mh->commandChannel()->close();
        m_lab.reset();
    }

    // A layer moved by numbers, given another source, rotated and switched
    // off is exactly so in the processor, and the canvas shows it.
    void layerEditedByNumbers()
    {
        selectLayer(1);
        QCOMPARE(panel()->currentLayer(), 1);
        QVERIFY(child<QPushButton>("LayerOnOffBtn")->isChecked());
        QCOMPARE(child<QLineEdit>("layerHposEdit")->text(), QString("200"));

        // Something that is not a number is refused and the value comes back.
        type(child<QLineEdit>("layerHposEdit"), "abc");
        QCOMPARE(child<QLineEdit>("layerHposEdit")->text(), QString("200"));
        child<QLineEdit>("layerHposEdit")->clear();
        emit child<QLineEdit>("layerHposEdit")->editingFinished();
        QCOMPARE(child<QLineEdit>("layerHposEdit")->text(), QString("200"));
        // So is a position or size outside the layer space (nothing is sent).
        type(child<QLineEdit>("layerHposEdit"), "-100");
        QCOMPARE(child<QLineEdit>("layerHposEdit")->text(), QString("200"));
        const QString width = child<QLineEdit>("layerHactEdit")->text();
        type(child<QLineEdit>("layerHactEdit"), "99999");
        QCOMPARE(child<QLineEdit>("layerHactEdit")->text(), width);

        type(child<QLineEdit>("layerHposEdit"), "500");
        type(child<QLineEdit>("layerVposEdit"), "300");
        type(child<QLineEdit>("layerHactEdit"), "1000");
        type(child<QLineEdit>("layerVactEdit"), "600");

        QComboBox *list = panel()->inputList();
        // The DP input carries a split signal: two entries.
        QVERIFY(list->findText("Input 3:DP 1.2-L") >= 0);
        QVERIFY(list->findData(2 + 256) >= 0);
        list->setCurrentIndex(list->findData(3));  // Input 4, SDI
        QVERIFY(settle());

        QVERIFY(child<QGroupBox>("rotationGroup")->isEnabled());
        QTest::mouseClick(panel()->rotationButton(ROTATION_90), Qt::LeftButton);
        QVERIFY(panel()->rotationButton(ROTATION_90)->isChecked());
        QTest::mouseClick(child<QPushButton>("LayerOnOffBtn"), Qt::LeftButton);
        QVERIFY(settle());

        SIM_COMPARE(mosaic(1, "LAYERHS"), 500);
        SIM_COMPARE(mosaic(1, "LAYERVS"), 300);
        SIM_COMPARE(mosaic(1, "LAYERHACT"), 1000);
        SIM_COMPARE(mosaic(1, "LAYERVACT"), 600);
        SIM_COMPARE(mosaic(1, "LAYERGID"), 3);
        SIM_COMPARE(mosaic(1, "LAYERTILEENABLE"), 0);
        SIM_COMPARE(mosaic(1, "LAYERROTATION"), 1);
        SIM_COMPARE(mosaic(1, "LAYERONOFF"), 0);

        PicVideoCell *cell = m_page->canvas()->layerCell(1);
        QCOMPARE(cell->deviceRect(), QRect(500, 300, 1000, 600));
        QVERIFY(!cell->isOn());
        QCOMPARE(cell->inputIndex(), 3);
        QVERIFY(cell->title().contains("SDI"));

        // Back on for the tests that follow.
        QTest::mouseClick(child<QPushButton>("LayerOnOffBtn"), Qt::LeftButton);
        QVERIFY(settle());
        SIM_COMPARE(mosaic(1, "LAYERONOFF"), 1);
        QVERIFY(m_page->canvas()->layerCell(1)->isOn());
    }

    // Layer 2 may not show a tile: a drop is refused, the layer stays off
    // and keeps its source; so is the same change asked for by another page.
    void tileRefusedOnLayerTwo()
    {
        using namespace layouttest;
        PaintCellCtrl *canvas = m_page->canvas();
        QVERIFY(!canvas->layerCell(2)->isOn());
        const qint64 gid = sim(mosaic(2, "LAYERGID"));
        QVERIFY(drop(canvas, {450, 250}, dragRecord(6, 0, false, 2)));
        QVERIFY(takeMessage("Layer Input Srouce Settings Cannot Be Applied."));
        QVERIFY(settle());
        QVERIFY(!canvas->layerCell(2)->isOn());
        SIM_COMPARE(mosaic(2, "LAYERONOFF"), 0);
        SIM_COMPARE(mosaic(2, "LAYERTILEENABLE"), 0);
        SIM_COMPARE(mosaic(2, "LAYERGID"), gid);

        QVERIFY(!panel()->changeLayerSource(3, 7, 0));
        QVERIFY(takeMessage("Layer Input Srouce Settings Cannot Be Applied."));
        QVERIFY(panel()->changeLayerSource(3, 5, 0));
        QVERIFY(settle());
        SIM_COMPARE(mosaic(3, "LAYERGID"), 5);
        QCOMPARE(canvas->layerCell(3)->inputIndex(), 5);
    }

    // The scaler resources: up to eight (layer, output) pairs are accepted;
    // more park the layer just below the outputs with a message.
    void resourcesParkTheLayer()
    {
        // Layer 0 covers the 2 x 2 wall (4 pairs); layer 1 spans two outputs.
        selectLayer(1);
        panel()->On_SigMouseMoveLayerCell(QRect(1000, 100, 1920, 800));
        selectLayer(2);
        QTest::mouseClick(child<QPushButton>("LayerOnOffBtn"), Qt::LeftButton);  // 1 pair: 7
        QVERIFY(settle());
        SIM_COMPARE(mosaic(2, "LAYERONOFF"), 1);
        panel()->On_SigMouseMoveLayerCell(QRect(1000, 1200, 1920, 500));  // 2 pairs: 8
        QVERIFY(!panel()->messageBox());
        QVERIFY(settle());
        SIM_COMPARE(mosaic(2, "LAYERHS"), 1000);
        panel()->On_SigMouseMoveLayerCell(QRect(1000, 500, 1920, 1200));  // 4 pairs: 10
        QVERIFY(takeMessage("Layer Can't Be Applied To Output Windows"));
        QVERIFY(settle());
        SIM_COMPARE(mosaic(2, "LAYERHS"), 0);
        SIM_COMPARE(mosaic(2, "LAYERVS"), 2160);
        SIM_COMPARE(mosaic(2, "LAYERHACT"), 1920);  // size kept
        QCOMPARE(m_page->canvas()->layerCell(2)->deviceRect().topLeft(), QPoint(0, 2160));
        QCOMPARE(child<QLineEdit>("layerVposEdit")->text(), QString("2160"));
    }

    // The logo in the mosaic mode resets the rotation; alpha, fade,
    // transition time and freeze reach the processor.
    void logoAlphaFadeFreeze()
    {
        selectLayer(1);
        panel()->On_SigMouseMoveLayerCell(QRect(500, 300, 1000, 600));
        QTest::mouseClick(panel()->rotationButton(ROTATION_MIRROR_180), Qt::LeftButton);
        QVERIFY(settle());
        SIM_COMPARE(mosaic(1, "LAYERROTATION"), int(ROTATION_MIRROR_180));
        QTest::mouseClick(child<QPushButton>("LOGOOnOffBtn"), Qt::LeftButton);
        QVERIFY(settle());
        SIM_COMPARE(mosaic(1, "LAYERLOGOONOFF"), 1);
        SIM_COMPARE(mosaic(1, "LAYERROTATION"), 0);
        QVERIFY(!child<QLineEdit>("layerHposEdit")->isEnabled());
        QVERIFY(!child<QGroupBox>("rotationGroup")->isEnabled());
        QCOMPARE(child<QLineEdit>("layerHactEdit")->text(), QString("320"));  // the logo's width
        QTest::mouseClick(child<QPushButton>("LOGOOnOffBtn"), Qt::LeftButton);
        QVERIFY(settle());
        SIM_COMPARE(mosaic(1, "LAYERLOGOONOFF"), 0);
        QVERIFY(child<QLineEdit>("layerHposEdit")->isEnabled());

        panel()->alphaSlider()->edit()->setText("30");
        emit panel()->alphaSlider()->edit()->editingFinished();
        QVERIFY(settle());
        SIM_COMPARE(mosaic(1, "LAYERALPHA"), 30);
        QTest::mouseClick(child<QPushButton>("FadeInBtn"), Qt::LeftButton);
        QVERIFY(settle());
        SIM_COMPARE(mosaic(1, "LAYERALPHA"), 64);

        NeoSliderComb *duration = panel()->durationSlider();
        QCOMPARE(duration->slider()->maximum(), 2);
        duration->edit()->setText("CUT");
        emit duration->edit()->editingFinished();
        QVERIFY(settle());
        SIM_COMPARE("M_MosaicLayerCfg.DURATIONTIME", 0);
        duration->edit()->setText("2");
        emit duration->edit()->editingFinished();
        QVERIFY(settle());
        SIM_COMPARE("M_MosaicLayerCfg.DURATIONTIME", 2);

        const qint64 frozen = sim("FREEZE");
        QTest::mouseClick(child<QPushButton>("Freeze_Btn"), Qt::LeftButton);
        QVERIFY(settle());
        SIM_COMPARE("FREEZE", 1 - frozen);
        QTRY_COMPARE(child<QPushButton>("Freeze_Btn")->isChecked(), frozen == 0);
    }

    // The zoom dialog in the panel's area: typed corrections, Match To
    // Input (also with a source that has no signal), close.
    void zoomDialog()
    {
        selectLayer(1);
        QTest::mouseClick(child<QPushButton>("ZoomSetBtn"), Qt::LeftButton);
        LayerZoomDlg *zoom = panel()->zoomDialog();
        QVERIFY(zoom->isVisible());
        QVERIFY(!child<QGroupBox>("layerSettingGroup")->isVisible());
        const QString z = "M_MosaicLayerCfg.M_LayerZoomCfg[1].";
        type(zoom->edit(2), "100");  // Hact
        QCOMPARE(zoom->edit(2)->text(), QString("256"));
        QVERIFY(settle());
        SIM_COMPARE(z + "ZOOMHACT", 256);
        type(zoom->edit(0), "5000");  // Hpos: kept inside the range
        QVERIFY(settle());
        SIM_COMPARE(z + "ZOOMHS", 1920 - 256);
        zoom->edit(0)->clear();
        emit zoom->edit(0)->editingFinished();
        QCOMPARE(zoom->edit(0)->text(), QString::number(1920 - 256));

        // Input 4 (SDI) has lost its signal: the window stays.
        MData &d = model();
        const uint16_t w = d.M_InputSignal[3].SIGHACT[0][0];
        d.M_InputSignal[3].SIGHACT[0][0] = 0;
        QTest::mouseClick(zoom->findChild<QPushButton *>("zoomMatchButton"), Qt::LeftButton);
        d.M_InputSignal[3].SIGHACT[0][0] = w;
        QCOMPARE(zoom->edit(4)->text(), QString("1920"));
        // The DP 4K input's left half is 1920 x 2160.
        QVERIFY(panel()->changeLayerSource(1, 2, 0));
        QTest::mouseClick(zoom->findChild<QPushButton *>("zoomMatchButton"), Qt::LeftButton);
        QVERIFY(settle());
        SIM_COMPARE(z + "ZOOMVRANG", 2160);
        SIM_COMPARE(z + "ZOOMHRANG", 1920);
        QCOMPARE(zoom->component()->realRange().height(), 2160);

        QTest::mouseClick(zoom->findChild<QPushButton *>("ZoomOnoffBtn"), Qt::LeftButton);
        QVERIFY(settle());
        SIM_COMPARE(z + "ZOOMONOFF", zoom->findChild<QPushButton *>("ZoomOnoffBtn")->isChecked() ? 1 : 0);

        // The rubber band: a click sends nothing; a drag sends nothing while
        // it lasts and, at the release, the window the fields show.
        type(zoom->edit(2), "640");
        type(zoom->edit(3), "480");
        QVERIFY(settle());
        using namespace layouttest;
        ResizeShowComponent *band = zoom->component();
        const QPoint middle = band->frameRect().center();
        const qint64 hs = sim(z + "ZOOMHS"), vs = sim(z + "ZOOMVS");
        const int sent = m_lab->countInLog(m_sim, "rx 0x0651");
        press(band, middle);
        release(band, middle);
        QCOMPARE(zoom->edit(0)->text().toLongLong(), hs);
        press(band, middle);
        for (const QPoint &p : {middle + QPoint(-10, 0), middle + QPoint(-20, 10), middle + QPoint(-30, 12)})
            move(band, p);
        QVERIFY(zoom->edit(0)->text().toLongLong() < hs);  // the fields follow
        release(band, middle + QPoint(-30, 12));
        QVERIFY(settle());
        SIM_COMPARE(z + "ZOOMHS", zoom->edit(0)->text().toInt());
        SIM_COMPARE(z + "ZOOMVS", zoom->edit(1)->text().toInt());
        QVERIFY(sim(z + "ZOOMVS") > vs);
        // The simulator logs a command before it writes what it did: the
        // release's command is the only one of the click and the drag.
        QCOMPARE(m_lab->countInLog(m_sim, "rx 0x0651"), sent + 1);
        zoom->titleBar()->closeButton()->click();
        QVERIFY(!zoom->isVisible());
        QVERIFY(child<QGroupBox>("layerSettingGroup")->isVisible());
    }

    // Before the chroma-key dialog is first opened the panel follows the
    // key itself: the alpha slider is locked for a layer whose key is on.
    void alphaFollowsChromaKeyBeforeItsDialog()
    {
        QVERIFY(!panel()->findChild<ChromaKeyDlg *>());
        M_ChromaKeyCfg &key = model().M_MosaicLayerCfg.M_ChromaKeyCfg[1];
        const uint8_t was = key.CHROMAONOFF;
        key.CHROMAONOFF = 1;
        selectLayer(1);
        QVERIFY(!panel()->alphaSlider()->slider()->isEnabled());
        key.CHROMAONOFF = 0;
        emit m_mh->SigUIRefreshLayerChromaKey(0);  // another layer: nothing
        QVERIFY(!panel()->alphaSlider()->slider()->isEnabled());
        emit m_mh->SigUIRefreshLayerChromaKey(1);
        QVERIFY(panel()->alphaSlider()->slider()->isEnabled());
        key.CHROMAONOFF = was;
        emit m_mh->SigUIRefreshLayerChromaKey(1);
        QVERIFY(!panel()->findChild<ChromaKeyDlg *>());
    }

    // Chroma key: a ready set, on/off, and the alpha slider locked while on.
    void chromaKeyDialog()
    {
        selectLayer(1);
        QTest::mouseClick(child<QPushButton>("ColorKeyerBtn"), Qt::LeftButton);
        ChromaKeyDlg *chroma = panel()->chromaKeyDialog();
        QVERIFY(chroma->isVisible());
        const QString c = "M_MosaicLayerCfg.M_ChromaKeyCfg[1].";
        const qint64 on = sim(c + "CHROMAONOFF");
        QTest::mouseClick(chroma->quickSetButton(9), Qt::LeftButton);  // Red On White
        QVERIFY(settle());
        SIM_COMPARE(c + "CHROMAMINR", 192);
        SIM_COMPARE(c + "CHROMAMAXG", 128);
        SIM_COMPARE(c + "CHROMAONOFF", on);
        QCOMPARE(chroma->slider(0)->value(), 192.0f);
        QTest::mouseClick(chroma->onOffButton(), Qt::LeftButton);
        QVERIFY(settle());
        SIM_COMPARE(c + "CHROMAONOFF", 1);
        QVERIFY(!panel()->alphaSlider()->slider()->isEnabled());
        QTest::mouseClick(chroma->onOffButton(), Qt::LeftButton);
        QVERIFY(settle());
        SIM_COMPARE(c + "CHROMAONOFF", 0);
        QVERIFY(panel()->alphaSlider()->slider()->isEnabled());
        chroma->titleBar()->closeButton()->click();
        QVERIFY(child<QGroupBox>("layerSettingGroup")->isVisible());
    }

    // The layer group fades the checked layers of its group together.
    void layerGroupFade()
    {
        QTest::mouseClick(child<QPushButton>("LayerGroupBtn"), Qt::LeftButton);
        TSR_LayerGroupDlg *group = panel()->layerGroupDialog();
        QVERIFY(group->isVisible());
        QTest::mouseClick(group->layerButton(1, 1), Qt::LeftButton);
        QTest::mouseClick(group->layerButton(1, 3), Qt::LeftButton);
        const qint64 alpha0 = sim(mosaic(0, "LAYERALPHA"));
        QTest::mouseClick(group->fadeButton(1, false), Qt::LeftButton);
        QVERIFY(settle());
        SIM_COMPARE(mosaic(1, "LAYERALPHA"), 0);
        SIM_COMPARE(mosaic(3, "LAYERALPHA"), 0);
        SIM_COMPARE(mosaic(0, "LAYERALPHA"), alpha0);
        QCOMPARE(model().M_MosaicLayerCfg.M_LayerCfg[3].LAYERALPHA, uint8_t(0));
        QTest::mouseClick(group->fadeButton(1, true), Qt::LeftButton);
        QVERIFY(settle());
        SIM_COMPARE(mosaic(1, "LAYERALPHA"), 64);
        SIM_COMPARE(mosaic(3, "LAYERALPHA"), 64);
        group->titleBar()->closeButton()->click();
        QVERIFY(child<QGroupBox>("layerSettingGroup")->isVisible());
    }

    // The take progress follows the processor's take status, and ends by
    // itself when no end comes.
    void takeProgress()
    {
        QProgressDialog *progress = panel()->takeProgress();
        QVERIFY(!progress->isVisible());
        QSignalSpy status(m_mh, &MiddleHandler::SigUiRefreshTakeStatus);
        // Seen right after the panel took each status (connected after it).
        QList<bool> shown;
        auto seen = connect(m_mh, &MiddleHandler::SigUiRefreshTakeStatus, this,
                            [&] { shown << progress->isVisible(); });
        panel()->on_TakeBtn_clicked();
        QTRY_COMPARE_WITH_TIMEOUT(status.count(), 2, 5000);
        disconnect(seen);
        QCOMPARE(status.at(0).at(0).toInt(), 1);
        QCOMPARE(status.at(1).at(0).toInt(), 0);
        QCOMPARE(shown, (QList<bool>{true, false}));
        QCOMPARE(panel()->progressValue(), 100);

        QElapsedTimer clock;
        clock.start();
        panel()->noteTakeRequest();  // a take whose end never comes
        panel()->On_SigUIRefreshTakeStatus(1);
        QVERIFY(progress->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!progress->isVisible(), 20000);
        QVERIFY(clock.elapsed() >= 4000);
        QCOMPARE(panel()->progressValue(), 100);
    }

    // After the output layout changes, only layer 0 is on, over all outputs,
    // with the first input that has a signal.
    void outputLayoutReset()
    {
        panel()->On_SigOuputLayout();
        QVERIFY(settle());
        SIM_COMPARE(mosaic(0, "LAYERONOFF"), 1);
        SIM_COMPARE(mosaic(0, "LAYERHS"), 0);
        SIM_COMPARE(mosaic(0, "LAYERVS"), 0);
        SIM_COMPARE(mosaic(0, "LAYERHACT"), 3840);
        SIM_COMPARE(mosaic(0, "LAYERVACT"), 2160);
        SIM_COMPARE(mosaic(0, "LAYERGID"), 0);
        for (int k = 1; k < 4; ++k) {
            SIM_COMPARE(mosaic(k, "LAYERONOFF"), 0);
            QVERIFY(!m_page->canvas()->layerCell(k)->isOn());
        }
        QVERIFY(m_page->canvas()->layerCell(0)->isOn());
        // The console's copy and the processor agree on every layer.
        auto differences = [this] {
            const QVariantMap state = simState();
            const QVariantMap mine = simFieldMap(model());
            QStringList out;
            for (auto it = state.constBegin(); it != state.constEnd(); ++it)
                if (it.key().startsWith("M_MosaicLayerCfg.M_LayerCfg") && !it.key().endsWith("LAYERBMAIN") &&
                    !it.key().contains("LOGO") && mine.value(it.key()) != it.value())
                    out << it.key();
            return out;
        };
        QTRY_COMPARE_WITH_TIMEOUT(differences(), QStringList(), 3000);
    }

    // Reset gives the layer its limit: the output window that holds a
    // rotated layer, otherwise 1920 x 1080 at the origin.
    void layerReset()
    {
        selectLayer(1);
        panel()->On_SigMouseMoveLayerCell(QRect(2000, 100, 1000, 600));  // inside output 2
        QVERIFY(child<QGroupBox>("rotationGroup")->isEnabled());
        QTest::mouseClick(panel()->rotationButton(ROTATION_90), Qt::LeftButton);
        QVERIFY(settle());
        SIM_COMPARE(mosaic(1, "LAYERROTATION"), int(ROTATION_90));
        QTest::mouseClick(child<QPushButton>("layerResetButton"), Qt::LeftButton);
        QVERIFY(settle());
        const QRect output2(1920, 0, 1920, 1080);
        SIM_COMPARE(mosaic(1, "LAYERHS"), output2.left());
        SIM_COMPARE(mosaic(1, "LAYERVS"), output2.top());
        SIM_COMPARE(mosaic(1, "LAYERHACT"), output2.width());
        SIM_COMPARE(mosaic(1, "LAYERVACT"), output2.height());
        QCOMPARE(m_page->canvas()->layerCell(1)->deviceRect(), output2);
        QCOMPARE(child<QLineEdit>("layerHposEdit")->text(), QString("1920"));

        QTest::mouseClick(panel()->rotationButton(ROTATION_NONE), Qt::LeftButton);
        panel()->On_SigMouseMoveLayerCell(QRect(300, 200, 800, 450));
        QTest::mouseClick(child<QPushButton>("layerResetButton"), Qt::LeftButton);
        QVERIFY(settle());
        SIM_COMPARE(mosaic(1, "LAYERROTATION"), int(ROTATION_NONE));
        SIM_COMPARE(mosaic(1, "LAYERHS"), 0);
        SIM_COMPARE(mosaic(1, "LAYERVS"), 0);
        SIM_COMPARE(mosaic(1, "LAYERHACT"), 1920);
        SIM_COMPARE(mosaic(1, "LAYERVACT"), 1080);
        QCOMPARE(m_page->canvas()->layerCell(1)->deviceRect(), QRect(0, 0, 1920, 1080));
    }

    // The switching mode: its enabling, the tile rule of its layers, and a
    // Take that brings the edited preview group to the program group.
    void switchingMode()
    {
        MData &d = model();
        d.SYSTEMWORK = SWITCHER_MODE;
        QSignalSpy end(m_mh, &MiddleHandler::SigUIRefreshRequstCmdEnd);
        m_mh->SendCommand(&d, SEND_SYSCFGCMD);
        QVERIFY(end.wait(8000));
        QVERIFY(settle());
        QVERIFY(child<QPushButton>("LayerOnOffBtn")->isEnabled());
        QVERIFY(child<QPushButton>("TakeBtn")->isEnabled());
        QVERIFY(!child<QGroupBox>("layerPropertiesGroup")->isEnabled());
        QVERIFY(!child<QGroupBox>("rotationGroup")->isEnabled());
        QVERIFY(child<QGroupBox>("AutoBackGBox")->isHidden());
        QVERIFY(child<QPushButton>("LayerGroupBtn")->isHidden());
        QCOMPARE(panel()->durationSlider()->slider()->maximum(), 3);

        QVERIFY(!panel()->changeLayerSource(1, 6, 0));
        QVERIFY(takeMessage("Layer Input Srouce Settings Cannot Be Applied."));
        QVERIFY(panel()->changeLayerSource(0, 6, 0));
        QVERIFY(settle());
        SIM_COMPARE("M_SwitchLayerCfg.M_LayerCfg[1][0].LAYERTILEENABLE", 1);
        SIM_COMPARE("M_SwitchLayerCfg.M_LayerCfg[1][0].LAYERTID", 0);
        SIM_COMPARE("M_SwitchLayerCfg.M_LayerCfg[0][0].LAYERTILEENABLE", 0);
        QTest::mouseClick(child<QPushButton>("TakeBtn"), Qt::LeftButton);
        SIM_COMPARE("M_SwitchLayerCfg.M_LayerCfg[0][0].LAYERTILEENABLE", 1);
        QVERIFY(settle());

        // The switching mode's transition time 3 is beyond the mosaic mode's
        // range: back in the mosaic mode the slider is narrowed, and the
        // mosaic mode's own time stays as the processor has it.
        NeoSliderComb *duration = panel()->durationSlider();
        for (const char *time : {"2", "3"}) {
            duration->edit()->setText(time);
            emit duration->edit()->editingFinished();
        }
        const uint8_t mosaicTime[2] = {uint8_t(MOSAIC_MODE), 1};
        m_mh->SendCommand(mosaicTime, SEND_DURATIONCMD);
        QVERIFY(settle());
        SIM_COMPARE("M_SwitchLayerCfg.DURATIONTIME", 3);
        SIM_COMPARE("M_MosaicLayerCfg.DURATIONTIME", 1);
        d.SYSTEMWORK = MOSAIC_MODE;
        m_mh->SendCommand(&d, SEND_SYSCFGCMD);
        QVERIFY(end.wait(8000));
        QVERIFY(settle());
        QCOMPARE(duration->slider()->maximum(), 2);
        QCOMPARE(duration->value(), 1.0f);
        QCOMPARE(sim("M_MosaicLayerCfg.DURATIONTIME"), qint64(1));
    }

    // The backup mode: its enabling, the main layer following the other
    // one, Take and Auto Backup.
    void backupMode()
    {
        MData &d = model();
        d.SYSTEMWORK = BACKUP_MODE;
        QSignalSpy end(m_mh, &MiddleHandler::SigUIRefreshRequstCmdEnd);
        m_mh->SendCommand(&d, SEND_SYSCFGCMD);
        QVERIFY(end.wait(8000));
        QVERIFY(settle());
        QVERIFY(!child<QPushButton>("LayerOnOffBtn")->isEnabled());
        QVERIFY(child<QPushButton>("TakeBtn")->isEnabled());
        QVERIFY(!child<QPushButton>("FadeInBtn")->isEnabled());
        QVERIFY(!child<QGroupBox>("rotationGroup")->isEnabled());
        QVERIFY(!child<QGroupBox>("AutoBackGBox")->isHidden());
        QVERIFY(child<QPushButton>("LayerGroupBtn")->isHidden());
        QCOMPARE(panel()->durationSlider()->slider()->maximum(), 3);

        selectLayer(1);  // the main layer follows layer 0: no edits of its own
        QVERIFY(!child<QLineEdit>("layerHposEdit")->isEnabled());
        QVERIFY(!child<QPushButton>("layerResetButton")->isEnabled());
        selectLayer(0);
        QVERIFY(child<QLineEdit>("layerHposEdit")->isEnabled());
        type(child<QLineEdit>("layerHposEdit"), "120");
        QVERIFY(settle());
        SIM_COMPARE("M_BackupLayerCfg.M_LayerCfg[0].LAYERHS", 120);
        QCOMPARE(d.M_BackupLayerCfg.M_LayerCfg[1].LAYERHS, 120);

        // The processor's logo belongs to the mosaic mode.
        QTest::mouseClick(child<QPushButton>("LOGOOnOffBtn"), Qt::LeftButton);
        QVERIFY(takeMessage("Current Work Mode LOGO Is Not Exist"));
        QVERIFY(!child<QPushButton>("LOGOOnOffBtn")->isChecked());
        QCOMPARE(d.M_BackupLayerCfg.M_LayerCfg[0].LAYERLOGOONOFF, uint8_t(0));

        const qint64 backup = sim("AUTOBACKUP");
        QTest::mouseClick(child<QPushButton>("AutoBackupBtn"), Qt::LeftButton);
        QVERIFY(settle());
        SIM_COMPARE("AUTOBACKUP", 1 - backup);

        // Zoom of the main layer: its target carries the main flag.
        selectLayer(1);
        QTest::mouseClick(child<QPushButton>("ZoomSetBtn"), Qt::LeftButton);
        type(panel()->zoomDialog()->edit(3), "300");  // Vact
        QVERIFY(settle());
        SIM_COMPARE("M_BackupLayerCfg.M_LayerZoomCfg[1].ZOOMVACT", 300);
        panel()->zoomDialog()->titleBar()->closeButton()->click();
        QVERIFY(!child<QGroupBox>("AutoBackGBox")->isHidden());

        QSignalSpy status(m_mh, &MiddleHandler::SigUiRefreshTakeStatus);
        QTest::mouseClick(child<QPushButton>("TakeBtn"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(status.count() >= 2, 5000);
    }

    // Take in the backup mode with a group of processors chosen on the
    // destination page: with Auto Backup off both halves of the multi-take
    // go out by broadcast, the second at least 200 ms after the first, and
    // the processors of the group hear them; with Auto Backup on only the
    // selected processor takes, and the operator is told why.
    void backupTakeOfAGroup()
    {
        QCOMPARE(model().SYSTEMWORK, BACKUP_MODE);
        QProcess *second = m_lab->startSim("p2", {"--bind", kSecondIp, "--heartbeat-ms", "0", "--no-announce"});
        QVERIFY2(m_lab->waitForLog(second, "listening on"), m_lab->readLog(second).constData());
        QVERIFY(m_mh->broadcastChannel()->open(kPcIp, DestinationDlg::kSearchLocalPort));
        MachineEntry e;
        e.IP = kSecondIp;
        m_mh->machineList() << e;
        // Two processors: the destination page offers groups; both are ticked
        // on group page 1 and that page is shown.
        DestinationDlg destinations;
        auto *tabs = destinations.findChild<QTabWidget *>(QStringLiteral("machineTabs"));
        QVERIFY(tabs && tabs->isTabEnabled(1));
        for (const QString &ip : {kSimIp, kSecondIp})
            emit destinations.page(1)->sigGroupCheckMachineIp(ip, true);
        tabs->setCurrentIndex(1);
        QCOMPARE(DestinationDlg::currentGroupIndex(), 0);
        QCOMPARE(m_mh->multiTakeMembers(), QByteArray("\x0a\x14"));

        if (model().AUTOBACKUP) {
            QTest::mouseClick(child<QPushButton>("AutoBackupBtn"), Qt::LeftButton);
            QVERIFY(settle());
        }
        SIM_COMPARE("AUTOBACKUP", 0);
        const int takes = m_lab->countInLog(m_sim, "rx 0x0700");
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(child<QPushButton>("TakeBtn"), Qt::LeftButton);
        QVERIFY(panel()->pacer()->isBusy());  // the second half waits its turn
        QTRY_VERIFY_WITH_TIMEOUT(!panel()->pacer()->isBusy(), 3000);
        QVERIFY(clock.elapsed() >= LayerSettingDlg::kPairSpacingMs);
        for (QProcess *p : {m_sim, second}) {
            QVERIFY(m_lab->waitForLog(p, "rx 0x0581"));
            const QString log = m_lab->logText(p);
            QCOMPARE(log.count("rx 0x0580"), 1);
            QVERIFY(log.indexOf("rx 0x0580") < log.indexOf("rx 0x0581"));
        }
        QVERIFY(!panel()->messageBox());
        QVERIFY(settle());
        QCOMPARE(m_lab->countInLog(m_sim, "rx 0x0700"), takes);

        // Auto Backup on: one Take, for the selected processor only.
        QTest::mouseClick(child<QPushButton>("AutoBackupBtn"), Qt::LeftButton);
        QVERIFY(settle());
        SIM_COMPARE("AUTOBACKUP", 1);
        QTest::mouseClick(child<QPushButton>("TakeBtn"), Qt::LeftButton);
        QVERIFY(takeMessage("Auto Backup Is On,Can't Do Multi-Take Action."));
        QVERIFY(!panel()->pacer()->isBusy());
        QVERIFY(m_lab->waitForLogCount(m_sim, "rx 0x0700", takes + 1));
        QVERIFY(settle());
        for (QProcess *p : {m_sim, second})
            QCOMPARE(m_lab->countInLog(p, "rx 0x0580"), 1);
        QCOMPARE(m_lab->countInLog(second, "rx 0x0700"), 0);

        tabs->setCurrentIndex(0);
        QCOMPARE(DestinationDlg::currentGroupIndex(), -1);
        m_mh->broadcastChannel()->close();
        m_mh->machineList().removeLast();
        m_lab->stop(second);
    }
};

QTEST_MAIN(TestLayerPanel)
#include "tst_layerpanel.moc"
