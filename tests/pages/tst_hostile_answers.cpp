// Every page against a processor that answers with hostile values.
//
// A table of processors whose configurations hold what no sane processor
// reports (places near +-2^31, zero ranges, impossible timings, bytes
// outside their enumerations); each one's answers, encoded by the
// simulator's own writer, go through the engine's datagram slot as a real
// processor's would, with every page of the main window built offscreen and
// wired as the window wires them. Then every page is refreshed, every cell
// selected and every dialog opened. Nothing may be sent (the queue stays
// empty), no widget or canvas rectangle may take an absurd place or size,
// and nothing may crash; built with the address and undefined-behaviour
// sanitizers, the same run also proves that no arithmetic on the way
// overflows.
#include "HostileValues.h"
#include "SimDevice.h"
#include "SimWire.h"
#include "../outputs/OutputTestUtil.h"

#include "widgets/AppResources.h"
#include "discovery/DestinationDlg.h"
#include "inputs/EdidDlg.h"
#include "inputs/HDMIRGBColorDlg.h"
#include "inputs/ImageCrop.h"
#include "inputs/InputSrcSetDlg.h"
#include "layout/ChromaKeyDlg.h"
#include "layout/LayerSettingDlg.h"
#include "layout/LayerZoomDlg.h"
#include "layout/TSR_LayerGroupDlg.h"
#include "layout/PaintCellCtrl.h"
#include "layout/PicVideoCell.h"
#include "widgets/ResizeShowComponent.h"
#include "layout/TSR_OpSetDlg.h"
#include "model/CanvasBounds.h"
#include "outputs/OpParamSet.h"
#include "outputs/OutputResoDlg.h"
#include "picture/TSR_PicSetDlg.h"
#include "protocol/MiddleHandler.h"
#include "protocol/SendQueue.h"
#include "system/LogoSettingDlg.h"
#include "system/MiscDlg.h"
#include "system/PresetDlg.h"
#include "system/ScheduleTaskDlg.h"
#include "system/StatusInfoDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <climits>
#include <functional>
#include <memory>

namespace {

const QString kProcessor = QStringLiteral("10.0.0.5");

// A widget coordinate beyond this is garbage: the canvas at its smallest
// zoom shows the whole canvas range within 2,000,000 pixels.
constexpr long long kAbsurd = 4000000;

using Mutation = std::function<void(MData &)>;
// Answers a case sends after the processor's whole configuration (none:
// only the configuration).
using Extra = std::function<QList<QByteArray>(const SimDevice &)>;

struct HostileCase {
    const char *name;
    Mutation mutate;
    Extra extra;
};

void forEachLayer(MData &d, const std::function<void(M_LayerCfg &)> &f)
{
    for (M_LayerCfg &l : d.M_MosaicLayerCfg.M_LayerCfg)
        f(l);
    for (auto &group : d.M_SwitchLayerCfg.M_LayerCfg)
        for (M_LayerCfg &l : group)
            f(l);
    for (M_LayerCfg &l : d.M_BackupLayerCfg.M_LayerCfg)
        f(l);
}

void forEachZoom(MData &d, const std::function<void(M_LayerZoomCfg &)> &f)
{
    for (M_LayerZoomCfg &z : d.M_MosaicLayerCfg.M_LayerZoomCfg)
        f(z);
    for (auto &group : d.M_SwitchLayerCfg.M_LayerZoomCfg)
        for (M_LayerZoomCfg &z : group)
            f(z);
    for (M_LayerZoomCfg &z : d.M_BackupLayerCfg.M_LayerZoomCfg)
        f(z);
}

void placeOutput(MData &d, int n, int x, int y, int w, int h)
{
    M_OPDisplayCfg &o = d.M_OutputData.M_OPDisplayCfg[n];
    o.OnOff = 1;
    o.OUTPUTMOSAICHS = x;
    o.OUTPUTMOSAICHACT = y;
    o.OUTPUTMOSAICVS = w;
    o.OUTPUTMOSAICVACT = h;
}

// The processors of the table. Each starts from the simulator's factory
// configuration.
const QList<HostileCase> &hostileCases()
{
    static const QList<HostileCase> cases = {
        {"outputs near +2^31",
         [](MData &d) {
             for (int n = 0; n < kOutputCount; ++n)
                 placeOutput(d, n, INT_MAX, INT_MAX - n, INT_MAX, INT_MAX);
         },
         nullptr},
        {"outputs near -2^31, negative sizes",
         [](MData &d) {
             for (int n = 0; n < kOutputCount; ++n)
                 placeOutput(d, n, INT_MIN, INT_MIN + n, INT_MIN, -1);
         },
         nullptr},
        {"outputs a thousand million wide",
         [](MData &d) {
             for (int n = 0; n < kOutputCount; ++n)
                 placeOutput(d, n, 1000000000 * (n % 2), 0, 1000000000, 1000000000);
         },
         nullptr},
        {"layers near +-2^31 with their logo on",
         [](MData &d) {
             int k = 0;
             forEachLayer(d, [&k](M_LayerCfg &l) {
                 l.LAYERONOFF = 1;
                 l.LAYERLOGOONOFF = (k % 2) ? 1 : 0;
                 l.LAYERHS = (k % 3) ? INT_MAX : INT_MIN;
                 l.LAYERVS = (k % 3) ? INT_MIN : INT_MAX;
                 l.LAYERHACT = INT_MAX;
                 l.LAYERVACT = (k % 2) ? INT_MIN : INT_MAX;
                 ++k;
             });
             d.M_LogoCfg.logoWidth = 65535;
             d.M_LogoCfg.logoHeight = 65535;
             d.M_LogoCfg.logoPhase = 3;
         },
         nullptr},
        {"zero zoom ranges, layers answered before their zoom",
         [](MData &d) {
             forEachZoom(d, [](M_LayerZoomCfg &z) { z = M_LayerZoomCfg(); });
         },
         [](const SimDevice &sim) {
             // A layer answer that selects a layer, with no zoom answer after it.
             return QList<QByteArray>{sim.layerAnswer(MOSAIC_MODE, 0, 2, 0)};
         }},
        {"zoom windows larger than their ranges",
         [](MData &d) {
             forEachZoom(d, [](M_LayerZoomCfg &z) {
                 z.ZOOMONOFF = 1;
                 z.ZOOMHS = 65535;
                 z.ZOOMVS = 65000;
                 z.ZOOMHACT = 65535;
                 z.ZOOMVACT = 65535;
                 z.ZOOMHRANG = 1;
                 z.ZOOMVRANG = 300;
             });
         },
         nullptr},
        {"impossible output timing, output mode 0xFE",
         [](MData &d) { hostile::impossibleTiming(d, 0xFE, 0xFF); }, nullptr},
        {"zero timing in the switcher mode",
         [](MData &d) {
             d.SYSTEMWORK = SWITCHER_MODE;
             d.M_OutputData.OUTPUTMODE = OUTPUT_HDMI;
             d.M_OutputData.M_OPResoCfg = M_OPResoCfg();
             d.M_OutputData.M_OPResoCfg.RESOID = 27;
         },
         nullptr},
        {"bytes outside their enumerations",
         [](MData &d) {
             d.SYSTEMWORK = 7;
             d.BRIGHTLEVEL = 254;
             d.GAMMAMODE = 200;
             d.GENLOCK = 9;
             d.VERFLAG = 7;
             d.M_OutputData.OUTPUTMODE = 9;
             d.M_OutputData.M_HdmiSettingCfg.COLORSPACE = 7;
             d.M_OutputData.M_HdmiSettingCfg.HDRONOFF = 7;
             for (M_InputPortCfg &p : d.M_InputPortCfg) {
                 p.PORTNUM = 255;
                 p.ACTID = 7;
                 for (int s = 0; s < kSubSourceCount; ++s) {
                     p.CHNLID[s] = 2;
                     p.INPUTTYPE[s] = 9;
                 }
             }
             for (M_InputTileCfg &t : d.M_InputTileCfg) {
                 t.TILENUM = 255;
                 for (int k = 0; k < kTileMembers; ++k) {
                     t.TILEINPUT[k] = 9;
                     t.TILEHALF[k] = 7;
                 }
             }
         },
         nullptr},
        {"logo, schedule, presets, pictures and status out of range",
         [](MData &d) {
             d.M_LogoCfg.logoPhase = 255;
             d.M_LogoCfg.logoProgress = 255;
             d.M_LogoCfg.logoMode = 255;
             d.M_LogoCfg.logoSlot = 255;
             for (M_TaskCfg &t : d.M_TaskCfg) {
                 t.YEAR = 255;
                 t.MONTH = 13;
                 t.DAY = 0;
                 t.HOUR = 99;
                 t.TASKOPTION = 200;
                 t.TASKPRIED = 65535;
                 t.TASKPRESETID = 255;
             }
             for (auto &row : d.PRESETVALID)
                 for (uint8_t &v : row)
                     v = 0xFF;
             for (M_PictureCfg &p : d.M_MosaicLayerCfg.M_PictureCfg) {
                 p.BRIGHTNESS = 255;
                 p.CONTRAST = 255;
                 p.SATURATION = 255;
                 p.COLORTEMPMODE = 200;
             }
             d.GAMMAVALUE = 255;
             for (int k = 0; k < kVoltageCount; ++k) {
                 d.M_ElectricInfo.nominal[k] = 0;
                 d.M_ElectricInfo.measured[k] = 65535;
             }
             d.M_MosaicLayerCfg.DURATIONTIME = 255;
         },
         nullptr},
        {"layers with unknown sources and rotations in the mosaic mode",
         [](MData &d) {
             int k = 0;
             forEachLayer(d, [&k](M_LayerCfg &l) {
                 l.LAYERONOFF = 1;
                 l.LAYERGID = 255;
                 l.LAYERAID = 255;
                 l.LAYERTILEENABLE = (k % 2) ? 1 : 0;
                 l.LAYERTID = 9;
                 l.LAYERROTATION = 200;
                 ++k;
             });
         },
         nullptr},
    };
    return cases;
}

template <typename T>
T *child(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QString::fromLatin1(name));
    if (!c)
        qFatal("no child %s", name);
    return c;
}

bool absurd(long long v)
{
    return v < -kAbsurd || v > kAbsurd;
}

// The pages' debug lines (thousands per case) are left out of the test's
// output; warnings and worse still show.
QtMessageHandler g_testOutput = nullptr;
void withoutDebugLines(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type != QtDebugMsg && g_testOutput)
        g_testOutput(type, context, text);
}

} // namespace

class TestHostileAnswers : public QObject
{
    Q_OBJECT

    MiddleHandler *m_mh = nullptr;
    std::unique_ptr<TSR_PicSetDlg> m_picturePage;
    std::unique_ptr<TSR_OpSetDlg> m_layoutPage;
    std::unique_ptr<InputSrcSetDlg> m_inputPage;
    std::unique_ptr<PresetDlg> m_presetPage;
    std::unique_ptr<DestinationDlg> m_destinationPage;
    std::unique_ptr<MiscDlg> m_systemPage;

    QList<QWidget *> pages() const
    {
        return {m_picturePage.get(), m_layoutPage.get(), m_inputPage.get(),
                m_presetPage.get(), m_destinationPage.get(), m_systemPage.get()};
    }

    std::unique_ptr<outputtest::WireTap> m_tap;

    // The frames queued since the last look, as "code:payload" texts (the
    // queue is emptied); empty when nothing was sent.
    QStringList sent()
    {
        QStringList out;
        for (const outputtest::SentFrame &f : m_tap->take())
            out << QStringLiteral("%1:%2").arg(f.code, 4, 16, QLatin1Char('0')).arg(QString::fromLatin1(f.payload.toHex()));
        return out;
    }

    // Frames handed to the engine as the processor's datagrams.
    void receive(const QList<QByteArray> &frames)
    {
        for (const QByteArray &f : frames)
            m_mh->On_ReadData(f, kProcessor);
    }

    // A fresh machine whose model only the answers fill.
    void freshMachine()
    {
        m_mh->machineList().clear();
        m_mh->defaultModel() = MData();
        MachineEntry e;
        e.IP = kProcessor;
        m_mh->machineList() << e;
        m_mh->selectMachine(kProcessor);
    }

    // What the main window does on a full refresh, then what an operator
    // looking around does: both views, every cell button, every dialog.
    void lookEverywhere()
    {
        m_picturePage->refreshAll();
        m_layoutPage->refreshAll();
        m_inputPage->refreshCropView();
        m_systemPage->On_SigUIRefreshAllCfg();
        m_presetPage->On_SigUIRefreshAllCfg();

        for (int mode : {0, 1}) {
            m_layoutPage->setPageMode(mode);
            for (int n = 0; n < 4; ++n)
                if (m_layoutPage->cellButton(n)->isEnabled())
                    QTest::mouseClick(m_layoutPage->cellButton(n), Qt::LeftButton);
            QCoreApplication::processEvents();
            checkGeometry(QStringLiteral("page mode %1").arg(mode));
        }

        // The layer panel's dialogs, for every layer.
        LayerSettingDlg *panel = m_layoutPage->layerPanel();
        m_layoutPage->setPageMode(1);
        for (const char *opener : {"ZoomSetBtn", "ColorKeyerBtn", "LayerGroupBtn"}) {
            QTest::mouseClick(child<QPushButton>(panel, opener), Qt::LeftButton);
            for (int n = 0; n < 4; ++n)
                if (m_layoutPage->cellButton(n)->isEnabled())
                    QTest::mouseClick(m_layoutPage->cellButton(n), Qt::LeftButton);
            QCoreApplication::processEvents();
            checkGeometry(QString::fromLatin1(opener));
            for (QWidget *dlg : {static_cast<QWidget *>(panel->zoomDialog()),
                                 static_cast<QWidget *>(panel->chromaKeyDialog()),
                                 static_cast<QWidget *>(panel->layerGroupDialog())})
                if (dlg->isVisible())
                    dlg->close();
        }

        // The output page's resolution dialog.
        m_layoutPage->setPageMode(0);
        OpParamSet *op = m_layoutPage->outputPage();
        QTest::mouseClick(child<QPushButton>(op, "OPRESOBTN"), Qt::LeftButton);
        QCoreApplication::processEvents();
        checkGeometry(QStringLiteral("resolution dialog"));
        op->resolutionDialog()->close();

        // The input page's crop, EDID and RGB dialogs for each sub-source.
        for (const char *opener : {"sub0CropButton", "sub1CropButton", "sub2CropButton", "sub0EdidButton",
                                   "sub1EdidButton", "sub2EdidButton", "rgbRangeButton"}) {
            QTest::mouseClick(child<QPushButton>(m_inputPage.get(), opener), Qt::LeftButton);
            QCoreApplication::processEvents();
            checkGeometry(QStringLiteral("input page %1").arg(opener));
            for (QWidget *dlg : {static_cast<QWidget *>(m_inputPage->cropDialog()),
                                 static_cast<QWidget *>(m_inputPage->edidDialog()),
                                 static_cast<QWidget *>(m_inputPage->rgbDialog())})
                if (dlg->isVisible())
                    dlg->close();
        }

        // The system page's panels (the status panel's own request for the
        // voltages is an operator's action, so it is shown directly).
        for (QWidget *panelWidget : {static_cast<QWidget *>(m_systemPage->statusPanel()),
                                     static_cast<QWidget *>(m_systemPage->logoPanel()),
                                     static_cast<QWidget *>(m_systemPage->schedulePanel())}) {
            panelWidget->show();
            QCoreApplication::processEvents();
            checkGeometry(QString::fromLatin1(panelWidget->metaObject()->className()));
            panelWidget->close();
        }
    }

    // No widget anywhere, and no rectangle the canvas keeps, with a
    // coordinate or size that makes no sense.
    void checkGeometry(const QString &where)
    {
        for (QWidget *page : pages()) {
            QList<QWidget *> all = page->findChildren<QWidget *>();
            all << page;
            for (QWidget *w : all) {
                const QRect g = w->geometry();
                const bool bad = absurd(g.left()) || absurd(g.top()) || g.width() < 0 || g.height() < 0
                                 || absurd(g.width()) || absurd(g.height());
                QVERIFY2(!bad, qPrintable(QStringLiteral("%1: %2 \"%3\" at (%4,%5) %6x%7")
                                              .arg(where, QString::fromLatin1(w->metaObject()->className()),
                                                   w->objectName())
                                              .arg(g.left()).arg(g.top()).arg(g.width()).arg(g.height())));
            }
        }
        PaintCellCtrl *canvas = m_layoutPage->canvas();
        QList<PicVideoCell *> cells = canvas->outputCells();
        cells << canvas->layerCells();
        for (PicVideoCell *c : cells) {
            for (const QRect &r : {c->deviceRect(), c->previousRect(), c->limitRect()}) {
                if (r.isNull())
                    continue;
                QVERIFY2(CanvasBounds::positionInRange(r.left()) && CanvasBounds::positionInRange(r.top())
                             && CanvasBounds::sizeInRange(r.width()) && CanvasBounds::sizeInRange(r.height()),
                         qPrintable(QStringLiteral("%1: cell \"%2\" rectangle (%3,%4) %5x%6")
                                        .arg(where, c->title())
                                        .arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height())));
            }
        }
        for (ResizeShowComponent *view : m_layoutPage->findChildren<ResizeShowComponent *>()
                                             + m_inputPage->findChildren<ResizeShowComponent *>()) {
            QVERIFY2(std::isfinite(view->scaleX()) && view->scaleX() > 0 && std::isfinite(view->scaleY())
                         && view->scaleY() > 0,
                     qPrintable(where + QStringLiteral(": resize-show scale %1 x %2")
                                            .arg(double(view->scaleX())).arg(double(view->scaleY()))));
            if (view->hasRange())
                QVERIFY2(view->rect().contains(view->frameRect()) || view->frameRect().isEmpty(),
                         qPrintable(where + QStringLiteral(": resize-show frame outside its component")));
        }
    }

private slots:
    void initTestCase()
    {
        g_testOutput = qInstallMessageHandler(withoutDebugLines);
        initAppResources();
        m_mh = GetMiddleHandler();
        // Nothing leaves this process: the sender is stopped and every frame
        // queued is taken off and shown by the tap.
        m_tap = std::make_unique<outputtest::WireTap>();
        freshMachine();

        m_picturePage = std::make_unique<TSR_PicSetDlg>();
        m_layoutPage = std::make_unique<TSR_OpSetDlg>();
        m_inputPage = std::make_unique<InputSrcSetDlg>();
        m_presetPage = std::make_unique<PresetDlg>();
        m_destinationPage = std::make_unique<DestinationDlg>();
        m_systemPage = std::make_unique<MiscDlg>();
        // Wired as the main window wires its pages.
        connect(m_systemPage.get(), &MiscDlg::sigSysWorkModeChange, m_presetPage.get(),
                &PresetDlg::On_sigSysWorkModeChange);
        connect(m_inputPage.get(), &InputSrcSetDlg::SigRenameInputSrc, m_layoutPage.get(),
                &TSR_OpSetDlg::On_SigRenameInputSrc);
        connect(m_layoutPage.get(), &TSR_OpSetDlg::SigRenameToInputSrc, m_inputPage.get(),
                &InputSrcSetDlg::On_SigRenameToInputSrc);
        connect(m_inputPage.get(), &InputSrcSetDlg::SigInputTileEnable, m_layoutPage.get(),
                &TSR_OpSetDlg::On_SigInputTileEnable);
        connect(m_inputPage.get(), &InputSrcSetDlg::SigChangeInputSubSrc, m_layoutPage.get(),
                &TSR_OpSetDlg::On_SigChangeInputSubSrc);
        const QSize sizes[] = {{1180, 760}, {1180, 760}, {1180, 760}, {1180, 760}, {1180, 760}, {1180, 760}};
        int k = 0;
        for (QWidget *page : pages()) {
            page->resize(sizes[k++]);
            page->show();
        }
        QVERIFY(QTest::qWaitForWindowExposed(m_layoutPage.get()));
        // The layout page's input list is in its full form only until the
        // layer view is first shown; every case below shows it, so it is
        // shown once here and every case starts from the same page state.
        m_layoutPage->setPageMode(1);
        m_layoutPage->setPageMode(0);
    }

    void cleanupTestCase()
    {
        m_systemPage.reset();
        m_destinationPage.reset();
        m_presetPage.reset();
        m_inputPage.reset();
        m_layoutPage.reset();
        m_picturePage.reset();
        m_mh->machineList().clear();
        qInstallMessageHandler(g_testOutput);
    }

    void everyPageStaysSane_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < hostileCases().size(); ++i)
            QTest::newRow(hostileCases().at(i).name) << i;
    }

    // A well-behaved processor first, then the hostile one at the same
    // address: its whole configuration, the end marker and any extra
    // answers; the pages redraw, the operator looks around.
    void everyPageStaysSane()
    {
        QFETCH(int, index);
        const HostileCase &c = hostileCases().at(index);
        m_tap->take();
        freshMachine();
        SimDevice sane(simDefaultConfig());
        receive(sane.inquiryStream());
        receive({SimDevice::endMarker()});
        QCoreApplication::processEvents();
        QStringList frames = sent();
        QVERIFY2(frames.isEmpty(), qPrintable("the sane read sent " + frames.join(' ')));

        MData hostile = simDefaultConfig();
        c.mutate(hostile);
        SimDevice processor(hostile);
        receive(processor.inquiryStream());
        if (c.extra)
            receive(c.extra(processor));
        receive({SimDevice::endMarker()});
        QCoreApplication::processEvents();
        checkGeometry(QStringLiteral("after the answers"));
        frames = sent();
        QVERIFY2(frames.isEmpty(), qPrintable("a refresh sent " + frames.join(' ')));

        lookEverywhere();
        frames = sent();
        QVERIFY2(frames.isEmpty(), qPrintable("looking at the pages sent " + frames.join(' ')));

        // Whatever the model now holds, every place on the canvas is in range.
        MData &m = *m_mh->currentModel();
        auto inRange = [](long long x, long long y, long long w, long long h) {
            return CanvasBounds::positionInRange(x) && CanvasBounds::positionInRange(y)
                && CanvasBounds::sizeInRange(w) && CanvasBounds::sizeInRange(h);
        };
        for (const M_OPDisplayCfg &w : m.M_OutputData.M_OPDisplayCfg)
            QVERIFY(inRange(w.OUTPUTMOSAICHS, w.OUTPUTMOSAICHACT, w.OUTPUTMOSAICVS, w.OUTPUTMOSAICVACT));
        forEachLayer(m, [&](M_LayerCfg &l) {
            QVERIFY(inRange(l.LAYERHS, l.LAYERVS, l.LAYERHACT, l.LAYERVACT));
        });
    }

    // No processor at all: the default model has zoom ranges of 0. Every
    // layer click redraws the zoom dialog without a scale of 0 or a frame
    // thrown to INT_MIN, and its picture takes no drag.
    void zoomDialogWithoutProcessor()
    {
        m_mh->machineList().clear();
        m_mh->defaultModel() = MData();
        m_layoutPage->refreshAll();
        m_layoutPage->setPageMode(1);
        LayerSettingDlg *panel = m_layoutPage->layerPanel();
        QTest::mouseClick(child<QPushButton>(panel, "ZoomSetBtn"), Qt::LeftButton);
        ResizeShowComponent *view = panel->zoomDialog()->component();
        QSignalSpy reports(view, &ResizeShowComponent::SigRealSize);
        for (int n = 0; n < 4; ++n) {
            QTest::mouseClick(m_layoutPage->cellButton(n), Qt::LeftButton);
            QVERIFY(!view->hasRange());
            checkGeometry(QStringLiteral("layer %1 without a processor").arg(n + 1));
        }
        QTest::mouseClick(view, Qt::LeftButton, {}, view->rect().center());
        QCOMPARE(reports.count(), 0);
        panel->zoomDialog()->close();
        QCOMPARE(sent(), QStringList());
    }

    // An output far to the left is drawn where it is, off the canvas, with
    // a note at the canvas edge; outputs at 0 and 1 stay at the origin.
    void negativePositionDrawnWhereItIs()
    {
        freshMachine();
        MData d = simDefaultConfig();
        placeOutput(d, 0, -100000, 0, 1920, 1080);
        placeOutput(d, 1, 1, 0, 1920, 1080);
        d.M_OutputData.OUTPUTMODE = OUTPUT_DVI;
        d.SYSTEMWORK = MOSAIC_MODE;
        SimDevice processor(d);
        receive(processor.inquiryStream());
        receive({SimDevice::endMarker()});
        m_layoutPage->setPageMode(0);
        QCoreApplication::processEvents();
        PaintCellCtrl *canvas = m_layoutPage->canvas();
        PicVideoCell *far = canvas->outputCell(0);
        QCOMPARE(far->deviceRect(), QRect(-100000, 0, 1920, 1080));
        const double s = canvas->scaleX();
        QCOMPARE(far->geometry().left(), int(-100000 / float(s) - 0.5));
        QCOMPARE(canvas->outputCell(1)->geometry().left(), 0);
        const QList<PaintCellCtrl::OffCanvasNote> notes = canvas->offCanvasNotes();
        QCOMPARE(notes.size(), 1);
        QVERIFY2(notes[0].text.contains(QStringLiteral("[-100000,0]")), qPrintable(notes[0].text));
        QVERIFY(notes[0].text.startsWith(far->title()));
        QVERIFY(canvas->rect().contains(notes[0].at));
        // Shown above the cells, which would cover the canvas's own paint.
        QTRY_VERIFY(!canvas->offCanvasNoteLabels().isEmpty()
                    && canvas->offCanvasNoteLabels()[0]->isVisible()
                    && canvas->offCanvasNoteLabels()[0]->text() == notes[0].text);
        sent();  // the read's own refresh is not what this test looks at
    }
};

QTEST_MAIN(TestHostileAnswers)
#include "tst_hostile_answers.moc"
