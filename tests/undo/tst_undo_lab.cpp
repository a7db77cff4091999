// Undo and redo of the operator's edits, driven through the pages' widgets
// in-process against q7sim processes in a private network: after an edit and
// its undo the simulator's configuration is what it was before the edit, after
// the redo what the edit made it, and the console shows the same. An undo the
// processor does not acknowledge leaves the history where it was; a drag and a
// burst of arrow keys are one entry each, and the keys never have more than
// one command waiting; each processor keeps its own history.
#include "NetLab.h"
#include "SimFields.h"

#include "widgets/CustomMsgBox.h"
#include "widgets/ProgressWait.h"
#include "widgets/UndoHistory.h"
#include "inputs/EdidDlg.h"
#include "inputs/ImageCrop.h"
#include "inputs/InputSrcCell.h"
#include "inputs/InputSrcSetDlg.h"
#include "layout/CanvasNudge.h"
#include "layout/ChromaKeyDlg.h"
#include "layout/LayerSettingDlg.h"
#include "layout/LayerZoomDlg.h"
#include "layout/PaintCellCtrl.h"
#include "layout/PicVideoCell.h"
#include "layout/TSR_LayerGroupDlg.h"
#include "layout/TSR_OpSetDlg.h"
#include "outputs/OpParamSet.h"
#include "outputs/OutputResoDlg.h"
#include "outputs/OutputRules.h"
#include "picture/ColorManagementDlg.h"
#include "picture/LayerPicSetTabDlg.h"
#include "widgets/NeoSliderComb.h"
#include "picture/TSR_PicSetDlg.h"
#include "protocol/MiddleHandler.h"
#include "protocol/SendQueue.h"
#include "system/MiscDlg.h"
#include "transport/CoreNetWorkUDP.h"
#include "../inputs/InputTestUtil.h"
#include "../layout/LayoutTestUtil.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QUndoStack>
#include <QtTest>

#include <atomic>
#include <functional>
#include <memory>

namespace {
const QString kPcIp = QStringLiteral("10.77.20.1");
const QString kSimIp = QStringLiteral("10.77.20.10");
const QString kSecondIp = QStringLiteral("10.77.20.20");

void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}
void typeInto(NeoSliderComb *slider, const QString &text) { typeInto(slider->edit(), text); }
} // namespace

class TestUndoLab : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetLab> m_lab;
    MiddleHandler *m_mh = nullptr;
    UndoHistory *m_history = nullptr;
    QProcess *m_sim = nullptr;
    QProcess *m_second = nullptr;
    QString m_dump;
    std::unique_ptr<TSR_OpSetDlg> m_layout;
    std::unique_ptr<InputSrcSetDlg> m_inputs;
    std::unique_ptr<TSR_PicSetDlg> m_picture;
    std::unique_ptr<MiscDlg> m_misc;

    LayerSettingDlg *panel() const { return m_layout->layerPanel(); }
    PaintCellCtrl *canvas() const { return m_layout->canvas(); }
    OpParamSet *outputs() const { return m_layout->outputPage(); }
    template <typename T> static T *child(QObject *in, const char *name)
    {
        T *w = in->findChild<T *>(QLatin1String(name));
        if (!w)
            qWarning("no widget %s", name);
        return w;
    }

    QVariantMap simState() const
    {
        QFile f(m_dump);
        return f.open(QIODevice::ReadOnly) ? simFieldMapFromJson(f.readAll()) : QVariantMap();
    }
    qint64 sim(const QString &field) const { return simState().value(field, -999).toLongLong(); }

    bool queueIdle() const
    {
        const SendQueue::Snapshot s = m_mh->sendQueue()->snapshot();
        return s.readyToSend && s.shortInUse == 0 && s.longInUse == 0;
    }
    // Every command sent has been acknowledged and its answers read.
    bool settle()
    {
        QDeadlineTimer deadline(8000);
        while (!deadline.hasExpired()) {
            if (queueIdle() && !m_history->isBusy()) {
                QTest::qWait(60);  // the last answers follow their acknowledgement
                if (queueIdle() && !m_history->isBusy())
                    return true;
            }
            QTest::qWait(10);
        }
        return false;
    }
    // Reads the selected processor's whole configuration (which also ends
    // its history).
    bool readAll()
    {
        QSignalSpy end(m_mh, &MiddleHandler::SigUIRefreshRequstCmdEnd);
        m_mh->SendCommand(nullptr, SEND_INQUIREALLCMD);
        if (!end.wait(8000))
            return false;
        m_layout->refreshAll();
        m_picture->refreshAll();
        return settle();
    }
    void select(const QString &ip)
    {
        m_mh->selectMachine(ip);
        m_layout->refreshAll();
    }

    // Fields where the console's model and the simulator differ, among names.
    QStringList differences(const QStringList &names) const
    {
        const QVariantMap console = simFieldMap(*m_mh->currentModel());
        const QVariantMap state = simState();
        QStringList out;
        for (const QString &name : names)
            if (console.value(name) != state.value(name))
                out << QStringLiteral("%1: console %2, simulator %3")
                           .arg(name, console.value(name).toString(), state.value(name).toString());
        return out;
    }
    static QStringList changedKeys(const QVariantMap &a, const QVariantMap &b)
    {
        QStringList keys;
        for (auto it = a.begin(); it != a.end(); ++it)
            if (b.value(it.key()) != it.value())
                keys << it.key();
        return keys;
    }

    // One edit, taken back and done again. `act` drives the page; the edit
    // must land as one entry named `name`. The simulator's configuration
    // after the undo is the one before the edit, after the redo the edited
    // one; the console follows both times.
    void roundTrip(const QString &name, const std::function<void()> &act)
    {
        QVERIFY(settle());
        QUndoStack *stack = m_history->currentStack();
        QVERIFY(stack);
        const int entries = stack->index();  // an edit after an undo drops the entries above
        const QVariantMap before = simState();
        act();
        QVERIFY2(settle(), qPrintable(name));
        QTRY_COMPARE(stack->index(), entries + 1);  // the entry closes when the event loop turns
        QVERIFY2(settle(), qPrintable(name));        // a page may send a moment after the keys
        QCOMPARE(stack->count(), entries + 1);
        QCOMPARE(m_history->undoText(), name);
        const QVariantMap edited = simState();
        const QStringList touched = changedKeys(before, edited);
        QVERIFY2(!touched.isEmpty(), qPrintable(name + ": the edit changed nothing in the processor"));

        m_history->undo();
        QVERIFY2(settle(), qPrintable(name));
        QCOMPARE(stack->index(), entries);
        // The answers of a command may follow its acknowledgement.
        QTRY_VERIFY2_WITH_TIMEOUT(changedKeys(before, simState()).isEmpty(),
                                  qPrintable(name + " undone, still differing: " +
                                             changedKeys(before, simState()).join(", ")),
                                  5000);
        QTRY_VERIFY2(differences(touched).isEmpty(), qPrintable(differences(touched).join('\n')));

        m_history->redo();
        QVERIFY2(settle(), qPrintable(name));
        QCOMPARE(stack->index(), entries + 1);
        QTRY_VERIFY2_WITH_TIMEOUT(changedKeys(edited, simState()).isEmpty(),
                                  qPrintable(name + " redone, differing: " + changedKeys(edited, simState()).join(", ")),
                                  5000);
        QTRY_VERIFY2(differences(touched).isEmpty(), qPrintable(differences(touched).join('\n')));
    }

    PicVideoCell *layerCell(int layer) const { return canvas()->layerCell(layer); }
    // Clicks a layer cell: it is selected and the canvas takes the keys.
    void clickLayer(int layer)
    {
        PicVideoCell *cell = layerCell(layer);
        const QPoint p(cell->width() / 2, cell->height() / 2);
        layouttest::press(cell, p);
        layouttest::release(cell, p);
    }
    void dragLayer(int layer, const QList<QPoint> &steps)
    {
        PicVideoCell *cell = layerCell(layer);
        QPoint p(cell->width() / 2, cell->height() / 2);
        layouttest::press(cell, p);
        for (const QPoint &step : steps) {
            p += step;
            layouttest::move(cell, p);
        }
        layouttest::release(cell, p);
    }
    static QString mosaic(int layer, const char *field)
    {
        return QStringLiteral("M_MosaicLayerCfg.M_LayerCfg[%1].%2").arg(layer).arg(QLatin1String(field));
    }

private slots:
    void initTestCase()
    {
        const QString why = NetLab::skipReason();
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        NetLab::printLogsOnFailure(&QTest::currentTestFailed);
        qRegisterMetaType<BYTE *>("BYTE*");
        m_lab = std::make_unique<NetLab>("undo");
        QVERIFY2(m_lab->up({"lan:pc:" + kPcIp + "/24", "lan:p1:" + kSimIp + "/24", "lan:p2:" + kSecondIp + "/24"}),
                 qPrintable(m_lab->error()));
        QVERIFY2(m_lab->enter("pc"), qPrintable(m_lab->error()));
        m_dump = m_lab->tempPath("dump.json");
        m_sim = m_lab->startSim("p1", {"--bind", kSimIp, "--dump", m_dump, "--heartbeat-ms", "0", "--no-announce",
                                        "--input", "1:1920x1080", "--input", "2:1920x1080", "--input",
                                        "5:split,1920x1080"});
        m_second = m_lab->startSim("p2", {"--bind", kSecondIp, "--heartbeat-ms", "0", "--no-announce"});
        QVERIFY2(m_lab->waitForLog(m_sim, "listening on"), m_lab->readLog(m_sim).constData());
        QVERIFY2(m_lab->waitForLog(m_second, "listening on"), m_lab->readLog(m_second).constData());
        m_mh = GetMiddleHandler();
        QVERIFY(m_mh->commandChannel()->open(kPcIp, MiddleHandler::kProcessorPort));
        m_mh->setSearchAdapterIp(kPcIp);
        m_history = UndoHistory::instance();

        m_layout = std::make_unique<TSR_OpSetDlg>();
        m_layout->resize(1200, 760);
        m_layout->show();
        m_inputs = std::make_unique<InputSrcSetDlg>();
        m_inputs->resize(1180, 720);
        m_inputs->show();
        m_picture = std::make_unique<TSR_PicSetDlg>();
        m_picture->show();
        m_misc = std::make_unique<MiscDlg>();

        m_mh->machineList().clear();
        for (const QString &ip : {kSimIp, kSecondIp}) {
            MachineEntry e;
            e.IP = ip;
            m_mh->machineList() << e;
        }
        select(kSimIp);
        QVERIFY(readAll());
        m_layout->setPageMode(1);
    }

    void cleanup()
    {
        if (QTest::currentTestFailed() && m_sim)
            qWarning("simulator log:\n%s", m_lab->readLog(m_sim).right(6000).constData());
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<CustomMsgBox *>(w))
                w->close();
        QVERIFY(settle());
    }

    void cleanupTestCase()
    {
        m_misc.reset();
        m_picture.reset();
        m_inputs.reset();
        m_layout.reset();
        if (m_mh)
            m_mh->commandChannel()->close();
        m_lab.reset();
    }

    // The layers: a drag (one entry, not one per mouse move), on/off,
    // source, rotation, alpha, zoom, chroma key and a group fade.
    void layerEdits()
    {
        m_layout->setPageMode(1);
        clickLayer(1);
        QCOMPARE(panel()->currentLayer(), 1);
        QVERIFY(settle());
        const QVariantMap start = simState();
        const int startIndex = m_history->currentStack()->index();
        const int moves = m_lab->countInLog(m_sim, "sub-command 3");
        roundTrip(QStringLiteral("move Layer 2"), [&] {
            dragLayer(1, {{5, 0}, {5, 3}, {10, 2}, {3, 3}});
        });
        // The drag, its undo and its redo: one command each.
        QCOMPARE(m_lab->countInLog(m_sim, "sub-command 3"), moves + 3);

        roundTrip(QStringLiteral("Layer 2 on/off"), [&] {
            QTest::mouseClick(child<QPushButton>(panel(), "LayerOnOffBtn"), Qt::LeftButton);
        });
        roundTrip(QStringLiteral("source of Layer 2"), [&] {
            QComboBox *list = panel()->inputList();
            const int current = model().M_MosaicLayerCfg.M_LayerCfg[1].LAYERGID;
            for (int row = 0; row < list->count(); ++row) {
                const int input = list->itemData(row).toInt() & 0xff;
                if (input != current && input < kInputCount) {
                    list->setCurrentIndex(row);
                    return;
                }
            }
        });
        roundTrip(QStringLiteral("rotation of Layer 2"), [&] {
            QVERIFY(panel()->rotationButton(1)->isEnabled());
            QTest::mouseClick(panel()->rotationButton(1), Qt::LeftButton);
        });
        roundTrip(QStringLiteral("alpha of Layer 2"), [&] { typeInto(panel()->alphaSlider(), "30"); });

        QTest::mouseClick(child<QPushButton>(panel(), "ZoomSetBtn"), Qt::LeftButton);
        roundTrip(QStringLiteral("zoom of Layer 2"), [&] {
            LayerZoomDlg *zoom = panel()->zoomDialog();
            zoom->edit(0)->setText("100");
            QMetaObject::invokeMethod(zoom, "on_zoomHposEdit_editingFinished");
        });
        panel()->zoomDialog()->close();

        QTest::mouseClick(child<QPushButton>(panel(), "ColorKeyerBtn"), Qt::LeftButton);
        roundTrip(QStringLiteral("chroma key of Layer 2"), [&] {
            QTest::mouseClick(panel()->chromaKeyDialog()->quickSetButton(2), Qt::LeftButton);
        });
        panel()->chromaKeyDialog()->close();

        QTest::mouseClick(child<QPushButton>(panel(), "LayerGroupBtn"), Qt::LeftButton);
        TSR_LayerGroupDlg *groups = panel()->layerGroupDialog();
        groups->layerButton(0, 0)->setChecked(true);
        groups->layerButton(0, 1)->setChecked(true);
        roundTrip(QStringLiteral("layer group fade"), [&] {
            QTest::mouseClick(groups->fadeButton(0, false), Qt::LeftButton);
        });
        groups->close();

        // Everything taken back, one entry after the other: the layers are
        // as they were.
        while (m_history->currentStack()->index() > startIndex) {
            const int index = m_history->currentStack()->index();
            m_history->undo();
            QVERIFY(settle());
            QCOMPARE(m_history->currentStack()->index(), index - 1);
        }
        const QStringList left = changedKeys(start, simState());
        QVERIFY2(left.isEmpty(), qPrintable(left.join(", ")));
    }

    // The inputs: sub-source, crop, EDID and a tile.
    void inputEdits()
    {
        using namespace inputtest;
        roundTrip(QStringLiteral("sub-source of Input 6"), [&] { clickSubCell(m_inputs->cell(5), 1); });

        clickMain(m_inputs->cell(1));
        child<QPushButton>(m_inputs.get(), "sub0CropButton")->click();
        ImageCrop *crop = m_inputs->cropDialog();
        QVERIFY(crop->isVisible());
        roundTrip(QStringLiteral("crop of Input 2"), [&] {
            child<QLineEdit>(crop, "cropHactEdit")->setText("1280");
            QMetaObject::invokeMethod(crop, "on_cropHactEdit_editingFinished");
        });
        crop->close();

        clickMain(m_inputs->cell(0));
        child<QPushButton>(m_inputs.get(), "sub0EdidButton")->click();
        EdidDlg *edid = m_inputs->edidDialog();
        QVERIFY(edid->isVisible());
        roundTrip(QStringLiteral("EDID of Input 1"), [&] {
            child<QLineEdit>(edid, "edidHactEdit")->setText("1280");
            QMetaObject::invokeMethod(edid, "on_edidHactEdit_editingFinished");
            child<QLineEdit>(edid, "edidVactEdit")->setText("720");
            QMetaObject::invokeMethod(edid, "on_edidVactEdit_editingFinished");
            child<QPushButton>(edid, "edidAcceptButton")->click();
        });
        // A reset (the processor's own timing) taken back sets the old
        // timing again.
        roundTrip(QStringLiteral("EDID of Input 1"), [&] { child<QPushButton>(edid, "edidResetButton")->click(); });
        edid->close();

        roundTrip(QStringLiteral("Tile 2"), [&] {
            InputSrcCell *tile = m_inputs->cell(7);
            for (const auto &pick : {QPair<int, int>{0, 0}, QPair<int, int>{1, 4}}) {
                clickSubCell(tile, pick.first);
                m_inputs->tileSelector(1, pick.second)->click();
            }
            QTest::mouseClick(tile->findChild<QPushButton *>("INPUTCONFIRM"), Qt::LeftButton);
        });
    }

    // The outputs: a window dragged and one typed, a resolution, a custom
    // timing, and the HDMI settings (after an output-mode switch, which
    // clears the history).
    void outputEdits()
    {
        m_layout->setPageMode(0);
        QTest::mouseClick(m_layout->cellButton(1), Qt::LeftButton);
        QCOMPARE(outputs()->currentOutput(), 1);
        roundTrip(QStringLiteral("move Output 2"), [&] {
            PicVideoCell *cell = canvas()->outputCell(1);
            QPoint p(cell->width() / 2, cell->height() / 2);
            layouttest::press(cell, p);
            layouttest::move(cell, p + QPoint(20, 0));
            layouttest::move(cell, p + QPoint(30, 10));
            layouttest::release(cell, p + QPoint(30, 10));
        });
        roundTrip(QStringLiteral("window of Output 2"), [&] {
            typeInto(child<QLineEdit>(outputs(), "windowHactEdit"), "1280");
        });

        QTest::mouseClick(child<QPushButton>(outputs(), "OPRESOBTN"), Qt::LeftButton);
        OutputResoDlg *reso = outputs()->resolutionDialog();
        roundTrip(QStringLiteral("output resolution"), [&] {
            QTest::mouseClick(reso->resolutionButton(5), Qt::LeftButton);
        });
        QTest::mouseClick(reso->resolutionButton(OutputRules::customButton(OUTPUT_DVI)), Qt::LeftButton);
        roundTrip(QStringLiteral("custom timing"), [&] {
            typeInto(child<QLineEdit>(reso, "timingHactEdit"), "2560");
            typeInto(child<QLineEdit>(reso, "timingVactEdit"), "1440");
            typeInto(child<QLineEdit>(reso, "timingFpsEdit"), "60");
            QTest::mouseClick(child<QPushButton>(reso, "timingSetButton"), Qt::LeftButton);
        });
        // Taken back from custom to custom: the whole old timing returns.
        roundTrip(QStringLiteral("custom timing"), [&] {
            typeInto(child<QLineEdit>(reso, "timingVactEdit"), "1200");
            QTest::mouseClick(child<QPushButton>(reso, "timingSetButton"), Qt::LeftButton);
        });
        QTest::mouseClick(child<QPushButton>(reso, "resolutionCloseButton"), Qt::LeftButton);

        // An output-mode switch is not undoable and ends the history.
        QVERIFY(m_history->currentStack()->count() > 0);
        QTest::mouseClick(child<QPushButton>(outputs(), "HDMIMODEBTN"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!outputs()->progressWait()->isWaiting(), 5000);
        QVERIFY(settle());
        QCOMPARE(m_history->currentStack()->count(), 0);
        QTest::mouseClick(child<QPushButton>(outputs(), "HDMISETTINGBTN"), Qt::LeftButton);
        roundTrip(QStringLiteral("HDMI settings"), [&] {
            QTest::mouseClick(child<QPushButton>(outputs(), "colorSpaceYuvButton"), Qt::LeftButton);  // YUV 4:4:4
        });
        QTest::mouseClick(child<QPushButton>(outputs(), "DVIMODEBTN"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!outputs()->progressWait()->isWaiting(), 5000);
    }

    // Picture and colour management, and the system page's sync lock and
    // test pattern (the pattern is no part of the dump: the simulator's log
    // tells what it showed).
    void pictureAndSystemEdits()
    {
        LayerPicSetTabDlg *layer2 = m_picture->tab(1);
        roundTrip(QStringLiteral("picture of Layer 2"), [&] { typeInto(layer2->slider(PIC_CONTRAST), "77"); });
        // The simulator starts with a level the slider cannot show (the
        // page offers no input then): a known level first.
        model().BRIGHTLEVEL = 17;
        m_mh->SendCommand(&model(), SEND_SYSCFGCMD);
        QVERIFY(settle());
        m_picture->refreshAll();
        QVERIFY(m_picture->brightLevelSlider()->edit()->isEnabled());
        roundTrip(QStringLiteral("brightness"), [&] { typeInto(m_picture->brightLevelSlider(), "9"); });
        roundTrip(QStringLiteral("colour management"), [&] {
            QTest::mouseClick(m_picture->colorManagement()->sceneButton(3), Qt::LeftButton);
        });
        roundTrip(QStringLiteral("sync lock"), [&] {
            QTest::mouseClick(child<QPushButton>(m_misc.get(), "freeRunButton"), Qt::LeftButton);  // off
        });

        const int shown = m_lab->countInLog(m_sim, "test pattern 0");
        typeInto(m_misc->patternSlider(), "3");
        QVERIFY(m_lab->waitForLog(m_sim, "test pattern 3"));
        QVERIFY(settle());
        QTRY_COMPARE(m_history->undoText(), QStringLiteral("test pattern"));
        m_history->undo();
        QVERIFY(m_lab->waitForLogCount(m_sim, "test pattern 0", shown + 1));
        QVERIFY(settle());
        QCOMPARE(m_misc->patternSlider()->slider()->value(), 0);
        m_history->redo();
        QVERIFY(m_lab->waitForLogCount(m_sim, "test pattern 3", 2));
        QVERIFY(settle());
        QCOMPARE(m_misc->patternSlider()->slider()->value(), 3);
    }

    // An undo the processor does not acknowledge is reported and leaves
    // the history, the model and the processor where they were; once the
    // processor answers again the same undo goes through.
    void unacknowledgedUndoStaysPut()
    {
        m_layout->setPageMode(1);
        clickLayer(1);
        const int before = int(sim(mosaic(1, "LAYERALPHA")));
        QVERIFY(before != 20);
        roundTrip(QStringLiteral("alpha of Layer 2"), [&] { typeInto(panel()->alphaSlider(), "20"); });
        QUndoStack *stack = m_history->currentStack();
        const int index = stack->index();
        const qint64 alpha = sim(mosaic(1, "LAYERALPHA"));
        QCOMPARE(alpha, 20LL);

        // A clock of the test's own: the resends and the give-up come at once.
        std::atomic<int64_t> now{1000000};
        SendQueue *queue = m_mh->sendQueue();
        queue->setClock([&now] { return now.load(); });
        NetLab::toggleSilence(m_sim);
        QVERIFY(m_lab->waitForLog(m_sim, "silent ("));
        QSignalSpy refused(m_history, &UndoHistory::refused);
        QSignalSpy lost(m_mh, &MiddleHandler::SigSendQueueLoss);
        m_history->undo();
        QVERIFY(m_history->isBusy());
        QCOMPARE(int(model().M_MosaicLayerCfg.M_LayerCfg[1].LAYERALPHA), before);  // shown at once
        // Each step past the resend time once the sender has acted on the
        // last one (sent the frame again, or given up).
        for (int k = 0; k < 12 && refused.isEmpty(); ++k) {
            const int resends = queue->snapshot().resendCount;
            now += 3500;
            QTRY_VERIFY_WITH_TIMEOUT(!refused.isEmpty() || (queue->snapshot().resendCount != resends &&
                                                            !queue->snapshot().readyToSend),
                                     5000);
        }
        queue->setClock(nullptr);
        QTRY_COMPARE(refused.count(), 1);
        QVERIFY(refused.first().first().toString().contains("alpha of Layer 2"));
        QTRY_COMPARE(lost.count(), 1);
        QVERIFY(!m_history->isBusy());
        QCOMPARE(stack->index(), index);
        QCOMPARE(m_history->undoText(), QStringLiteral("alpha of Layer 2"));
        QCOMPARE(int(model().M_MosaicLayerCfg.M_LayerCfg[1].LAYERALPHA), 20);
        QCOMPARE(sim(mosaic(1, "LAYERALPHA")), alpha);

        NetLab::toggleSilence(m_sim);
        QVERIFY(m_lab->waitForLog(m_sim, "answering again"));
        m_history->undo();
        QVERIFY(settle());
        QCOMPARE(stack->index(), index - 1);
        QCOMPARE(sim(mosaic(1, "LAYERALPHA")), qint64(before));
    }

    // Arrow keys: a burst moves the layer by one pixel per key, never with
    // more than one command waiting, ends where the last key put it, and is
    // one entry; Shift moves by the grid step, Alt resizes.
    void arrowKeyBurst()
    {
        m_layout->setPageMode(1);
        clickLayer(1);
        QCOMPARE(m_layout->focusWidget(), canvas());
        QVERIFY(settle());
        QUndoStack *stack = m_history->currentStack();
        const int entries = stack->index();
        const qint64 x0 = sim(mosaic(1, "LAYERHS")), y0 = sim(mosaic(1, "LAYERVS"));
        const int commands = m_lab->countInLog(m_sim, "sub-command 3");

        // Keys as a held key gives them: the answers to earlier steps come
        // in between, and the keys still go on from where the last one aimed.
        int mostWaiting = 0;
        for (int k = 0; k < 20; ++k) {
            QTest::keyClick(canvas(), Qt::Key_Right);
            mostWaiting = std::max(mostWaiting, m_mh->sendQueue()->snapshot().shortInUse);
            if (k % 4 == 3)
                QTest::qWait(2);
        }
        QTest::keyClick(canvas(), Qt::Key_Down);
        mostWaiting = std::max(mostWaiting, m_mh->sendQueue()->snapshot().shortInUse);
        QVERIFY2(mostWaiting <= 1, qPrintable(QString::number(mostWaiting)));
        // The first key's command, then the latest position once it was
        // acknowledged: nothing in between.
        QVERIFY(settle());
        QCOMPARE(sim(mosaic(1, "LAYERHS")), x0 + 20);
        QCOMPARE(sim(mosaic(1, "LAYERVS")), y0 + 1);
        // The processor's answer to an earlier step may still be on its way
        // and redraw the cell there for a moment: the cell ends at the last.
        QTRY_COMPARE(layerCell(1)->deviceRect().topLeft(), QPoint(int(x0) + 20, int(y0) + 1));
        const int sent = m_lab->countInLog(m_sim, "sub-command 3") - commands;
        QVERIFY2(sent >= 2 && sent < 21, qPrintable(QString::number(sent)));
        QCOMPARE(canvas()->nudge()->sentInBurst(), sent);
        QTRY_VERIFY_WITH_TIMEOUT(!canvas()->nudge()->inBurst(), 3000);
        QCOMPARE(stack->index(), entries + 1);
        QCOMPARE(m_history->undoText(), QStringLiteral("move Layer 2"));

        m_history->undo();
        QVERIFY(settle());
        QCOMPARE(sim(mosaic(1, "LAYERHS")), x0);
        QCOMPARE(sim(mosaic(1, "LAYERVS")), y0);
        QTRY_COMPARE(layerCell(1)->deviceRect().topLeft(), QPoint(int(x0), int(y0)));

        // Shift: one grid step of the canvas; Alt: the size.
        const int step = int(std::lround(40 * canvas()->scaleX()));
        const qint64 h0 = sim(mosaic(1, "LAYERVACT"));
        QTest::keyClick(canvas(), Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(canvas(), Qt::Key_Down, Qt::AltModifier);
        QTRY_COMPARE(sim(mosaic(1, "LAYERVACT")), h0 + 1);
        QCOMPARE(sim(mosaic(1, "LAYERHS")), x0 + step);
        QTRY_VERIFY_WITH_TIMEOUT(!canvas()->nudge()->inBurst(), 3000);
        QCOMPARE(m_history->undoText(), QStringLiteral("resize Layer 2"));
        m_history->undo();
        QVERIFY(settle());
        QCOMPARE(sim(mosaic(1, "LAYERVACT")), h0);
        QCOMPARE(sim(mosaic(1, "LAYERHS")), x0);
    }

    // Each processor keeps its history when the operator switches to
    // another and back; a full read ends it, and so does a working-mode
    // switch.
    void historyPerProcessor()
    {
        m_layout->setPageMode(1);
        clickLayer(1);
        roundTrip(QStringLiteral("alpha of Layer 2"), [&] { typeInto(panel()->alphaSlider(), "40"); });
        QUndoStack *first = m_history->currentStack();
        const int entries = first->count();
        QVERIFY(entries > 0);

        select(kSecondIp);
        QVERIFY(readAll());
        QVERIFY(m_history->currentStack() != first);
        QCOMPARE(m_history->currentStack()->count(), 0);
        QVERIFY(!m_history->canUndo());

        select(kSimIp);
        QCOMPARE(m_history->currentStack(), first);
        QCOMPARE(first->count(), entries);
        QCOMPARE(m_history->undoText(), QStringLiteral("alpha of Layer 2"));

        // A full read ends the history, and the log says so.
        QTest::ignoreMessage(QtInfoMsg, "Undo history of 10.77.20.10 cleared: full read of the configuration");
        QVERIFY(readAll());
        QCOMPARE(first->count(), 0);

        roundTrip(QStringLiteral("alpha of Layer 2"), [&] { typeInto(panel()->alphaSlider(), "50"); });
        QTest::mouseClick(child<QPushButton>(m_misc.get(), "switcherModeButton"), Qt::LeftButton);  // switcher mode
        QCOMPARE(first->count(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!m_misc->progressWait()->isWaiting(), 5000);
        QTest::mouseClick(child<QPushButton>(m_misc.get(), "mosaicModeButton"), Qt::LeftButton);  // mosaic again
        QTRY_VERIFY_WITH_TIMEOUT(!m_misc->progressWait()->isWaiting(), 5000);
    }

private:
    MData &model() const { return *m_mh->currentModel(); }
};

QTEST_MAIN(TestUndoLab)
#include "tst_undo_lab.moc"
