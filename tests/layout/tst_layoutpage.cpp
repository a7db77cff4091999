// The output and layer layout page: page modes for every working and output
// mode, refresh of output windows and layers from the model, the layer limit
// rule, zoom and the cell buttons.
#include "LayoutTestUtil.h"

#include "widgets/AppResources.h"
#include "inputs/InputSrcSetDlg.h"
#include "layout/LayerSettingDlg.h"
#include "layout/PaintCellCtrl.h"
#include "layout/PicVideoCell.h"
#include "layout/TSR_OpSetDlg.h"
#include "outputs/OpParamSet.h"
#include "protocol/MiddleHandler.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QtTest>

using namespace layouttest;

namespace {

MData &model()
{
    return *GetMiddleHandler()->currentModel();
}

// Fills output record i of the model. x and y go into OUTPUTMOSAICHS and OUTPUTMOSAICHACT. w and h
// go into both the OUTPUTVS/OUTPUTVACT pair and the OUTPUTMOSAICVS/OUTPUTMOSAICVACT pair, so the
// tests below can expect a cell rect of exactly (x, y, w, h). portID is set to the record index.
void setWindow(MData &d, int i, bool on, int x, int y, int w, int h)
{
    M_OPDisplayCfg &o = d.M_OutputData.M_OPDisplayCfg[i];
    o.OnOff = on;
    o.portID = uint8_t(i);
    o.OUTPUTMOSAICHS = x;
    o.OUTPUTMOSAICHACT = y;
    o.OUTPUTVS = uint16_t(w);
    o.OUTPUTVACT = uint16_t(h);
    o.OUTPUTMOSAICVS = w;
    o.OUTPUTMOSAICVACT = h;
}

// Sets only the on flag, position and size of a layer. Logo, rotation, tile and source fields keep
// their values, and callers set them separately where a test needs them.
void setLayer(M_LayerCfg &l, bool on, int x, int y, int w, int h)
{
    l.LAYERONOFF = on;
    l.LAYERHS = x;
    l.LAYERVS = y;
    l.LAYERHACT = w;
    l.LAYERVACT = h;
}

// Builds one character per cell button, in order 0 to 3: '1' if the button is enabled and '0' if
// not. For example, "1100" means only buttons 0 and 1 can be clicked.
QString enabledButtons(TSR_OpSetDlg &page)
{
    QString s;
    for (int n = 0; n < 4; ++n)
        s += page.cellButton(n)->isEnabled() ? '1' : '0';
    return s;
}

} // namespace

// QtTest runs each private slot as a test. init() runs before every one, so each test starts from
// a default-constructed shared model.
class TestLayoutPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initAppResources(); }
    // Replaces the shared model with a fresh MData. Values written by one test (working mode,
    // layers, windows) would otherwise carry into the next.
    void init() { model() = MData(); }
    void pageModes_data();
    void pageModes();
    void outputWindowsFromModel();
    void layersFromModel();
    void backupLayers();
    void limitRule_data();
    void limitRule();
    void rotatedLayerHeldInItsOutput();
    void zoom();
    void cellButtons();
    void switcherAt4kTakesOneLayer();
    void refreshAllAndReset();
    void layerOnoffAnsweredAgainDoesNotLoop();
    void logoSwitch();
    void tileEnableReachesLayerList();
};

// Each row gives the page mode, the working and output mode and the output resolution, and then
// what the page must show. The row names label working modes 0, 2 and 4 as mosaic, switcher and
// backup.
void TestLayoutPage::pageModes_data()
{
    QTest::addColumn<int>("pageMode");
    QTest::addColumn<int>("work");
    QTest::addColumn<int>("outMode");
    QTest::addColumn<int>("hact");
    QTest::addColumn<int>("vact");
    QTest::addColumn<QString>("buttons");
    QTest::addColumn<bool>("layerView");
    QTest::addColumn<int>("maxLayers");  // -1: left as it was
    QTest::addColumn<bool>("closeHidden");

    QTest::newRow("output page, mosaic, DVI") << 0 << 0 << 0 << 1920 << 1080 << "1111" << false << -1 << false;
    QTest::newRow("output page, mosaic, HDMI") << 0 << 0 << 1 << 3840 << 2160 << "1100" << false << -1 << false;
    QTest::newRow("output page, switcher, DVI") << 0 << 2 << 0 << 1920 << 1080 << "1111" << true << -1 << false;
    QTest::newRow("output page, switcher, HDMI") << 0 << 2 << 1 << 3840 << 2160 << "1000" << true << -1 << false;
    QTest::newRow("output page, backup, DVI") << 0 << 4 << 0 << 1920 << 1080 << "1111" << false << -1 << false;
    QTest::newRow("output page, backup, HDMI") << 0 << 4 << 1 << 1920 << 1080 << "1100" << false << -1 << false;
    QTest::newRow("layer page, mosaic") << 1 << 0 << 0 << 1920 << 1080 << "1111" << true << 4 << false;
    QTest::newRow("layer page, mosaic, HDMI") << 1 << 0 << 1 << 3840 << 2160 << "1111" << true << 4 << false;
    QTest::newRow("layer page, switcher, DVI") << 1 << 2 << 0 << 1920 << 1080 << "1111" << true << 3 << false;
    QTest::newRow("layer page, switcher, HDMI 1080p") << 1 << 2 << 1 << 1920 << 1080 << "1110" << true << 3 << false;
    QTest::newRow("layer page, switcher, HDMI 3840x1080") << 1 << 2 << 1 << 3840 << 1080 << "1110" << true << 3 << false;
    // In switcher mode the limit depends on the resolution. 1920x1080 and 3840x1080 on HDMI allow
    // three layers with buttons "1110", while 3840x2160 allows a single layer with only button 0.
    QTest::newRow("layer page, switcher, HDMI 4k") << 1 << 2 << 1 << 3840 << 2160 << "1000" << true << 1 << false;
    QTest::newRow("layer page, backup, DVI") << 1 << 4 << 0 << 1920 << 1080 << "1100" << true << 1 << true;
    QTest::newRow("layer page, backup, HDMI") << 1 << 4 << 1 << 3840 << 2160 << "1100" << true << 1 << true;
}

void TestLayoutPage::pageModes()
{
    QFETCH(int, pageMode);
    QFETCH(int, work);
    QFETCH(int, outMode);
    QFETCH(int, hact);
    QFETCH(int, vact);
    QFETCH(QString, buttons);
    QFETCH(bool, layerView);
    QFETCH(int, maxLayers);
    QFETCH(bool, closeHidden);

    TSR_OpSetDlg page;
    page.show();
    // Seeds a limit of 7, which no row expects. A row with -1 can then show that its mode left the
    // limit untouched, rather than setting it to some other value.
    page.canvas()->setMaxLayers(7);
    MData &d = model();
    // The expectations depend on working mode, output mode and resolution, so these are written
    // into the model before setPageMode reads it.
    d.SYSTEMWORK = work;
    d.M_OutputData.OUTPUTMODE = outMode;
    d.M_OutputData.M_OPResoCfg.HACT = uint16_t(hact);
    d.M_OutputData.M_OPResoCfg.VACT = uint16_t(vact);

    page.setPageMode(pageMode);
    QCOMPARE(page.pageMode(), pageMode);
    QCOMPARE(enabledButtons(page), buttons);
    QCOMPARE(page.canvas()->isLayerView(), layerView);
    QCOMPARE(page.canvas()->maxLayers(), maxLayers < 0 ? 7 : maxLayers);
    auto *stack = page.findChild<QStackedWidget *>("stackedWidget");
    QVERIFY(stack);
    // The output page hides the input page and every layer cell. The layer page shows a compact
    // input page and hides all output cells. Each layer cell is visible exactly when it is on, and
    // its close control is hidden only in the backup rows.
    if (pageMode == 0) {
        QCOMPARE(stack->currentWidget(), static_cast<QWidget *>(page.outputPage()));
        QVERIFY(!page.inputPage()->isVisible());
        for (PicVideoCell *c : page.canvas()->layerCells())
            QVERIFY(!c->isVisible());
    } else {
        QCOMPARE(stack->currentWidget(), static_cast<QWidget *>(page.layerPanel()));
        QVERIFY(page.inputPage()->isVisible());
        QVERIFY(page.inputPage()->isCompact());
        for (PicVideoCell *c : page.canvas()->outputCells())
            QVERIFY(!c->isVisible());
        for (PicVideoCell *c : page.canvas()->layerCells()) {
            QCOMPARE(c->isCloseHidden(), closeHidden);
            QCOMPARE(c->isVisible(), c->isOn());
        }
    }
}

// Records 0-3 are 1920x1080 windows shifted 100 pixels right per index. Records 4 and 5 are
// 3840x2160 windows side by side. Each mode is refreshed for all six record indices.
void TestLayoutPage::outputWindowsFromModel()
{
    TSR_OpSetDlg page;
    page.show();
    PaintCellCtrl *canvas = page.canvas();
    MData &d = model();
    for (int i = 0; i < 4; ++i)
        setWindow(d, i, true, 100 * i, 0, 1920, 1080);
    setWindow(d, 4, true, 0, 0, 3840, 2160);
    setWindow(d, 5, true, 3840, 0, 3840, 2160);
    d.M_OutputData.M_OPResoCfg.HACT = 3840;
    d.M_OutputData.M_OPResoCfg.VACT = 2160;

    // Mosaic with two wide outputs: records 4 and 5 become cells 0 and 1.
    d.M_OutputData.OUTPUTMODE = 1;
    for (int i = 0; i < 6; ++i)
        page.On_SigUIRefreshOutputWindow(i);
    QCOMPARE(canvas->outputCell(0)->deviceRect(), QRect(0, 0, 3840, 2160));
    QCOMPARE(canvas->outputCell(1)->deviceRect(), QRect(3840, 0, 3840, 2160));
    QVERIFY(canvas->outputCell(0)->isOn() && canvas->outputCell(1)->isOn());
    // Only two wide records exist in this mode, so cells 2 and 3 stay off.
    QVERIFY(!canvas->outputCell(2)->isOn() && !canvas->outputCell(3)->isOn());

    // Four DVI outputs: records 0-3, an output that is off is hidden.
    d.M_OutputData.OUTPUTMODE = 0;
    d.M_OutputData.M_OPDisplayCfg[2].OnOff = 0;
    for (int i = 0; i < 6; ++i)
        page.On_SigUIRefreshOutputWindow(i);
    // The x offsets follow from setWindow(d, i, true, 100 * i, ...): 100 for record 1 and 300 for
    // record 3.
    QCOMPARE(canvas->outputCell(1)->deviceRect(), QRect(100, 0, 1920, 1080));
    QCOMPARE(canvas->outputCell(3)->deviceRect(), QRect(300, 0, 1920, 1080));
    QVERIFY(!canvas->outputCell(2)->isOn() && !canvas->outputCell(2)->isVisible());
    QVERIFY(canvas->outputCell(3)->isOn() && canvas->outputCell(3)->isVisible());

    // Switcher: one output covering the output timing.
    d.SYSTEMWORK = SWITCHER_MODE;
    d.M_OutputData.OUTPUTMODE = 1;
    for (int i = 0; i < 6; ++i)
        page.On_SigUIRefreshOutputWindow(i);
    QCOMPARE(canvas->outputCell(0)->deviceRect(), QRect(0, 0, 3840, 2160));
    QVERIFY(canvas->outputCell(0)->isOn());
    // Every cell after the first must be off in switcher mode, even though records 1-3 are still
    // on in the model.
    for (int i = 1; i < 4; ++i)
        QVERIFY(!canvas->outputCell(i)->isOn());

    // Other working modes are ignored.
    d.SYSTEMWORK = 7;
    // Record 0 is changed to (5, 5, 100, 100) under working mode 7. Cell 0 must keep (0, 0, 3840,
    // 2160) from the switcher pass, which shows that the refresh changed nothing.
    setWindow(d, 0, true, 5, 5, 100, 100);
    page.On_SigUIRefreshOutputWindow(0);
    QCOMPARE(canvas->outputCell(0)->deviceRect(), QRect(0, 0, 3840, 2160));
}

void TestLayoutPage::layersFromModel()
{
    TSR_OpSetDlg page;
    page.show();
    PaintCellCtrl *canvas = page.canvas();
    MData &d = model();
    // Input group 4 gets one port, with DP as its type and a signal size, for layer 0 to name.
    // Group 2 is given an HDMI type for layer 1.
    d.M_InputPortCfg[4].PORTNUM = 1;
    d.M_InputPortCfg[4].ACTID = 0;
    d.M_InputPortCfg[4].INPUTTYPE[0] = INPUT_DP;
    d.M_InputSignal[4].SIGHACT[1][0] = 1920;
    d.M_InputSignal[4].SIGVACT[1][0] = 2160;
    d.M_InputPortCfg[2].INPUTTYPE[0] = INPUT_HDMI;

    M_LayerCfg *l = d.M_MosaicLayerCfg.M_LayerCfg;
    setLayer(l[0], true, 10, 20, 1920, 1080);
    l[0].LAYERGID = 4;
    l[0].LAYERAID = 1;
    setLayer(l[1], true, 0, 0, 1000, 500);
    l[1].LAYERGID = 2;
    // With the logo on, the cell takes the logo size 300x200 instead of the layer size 1000x500,
    // and its resize is locked.
    l[1].LAYERLOGOONOFF = 1;
    l[1].LAYERLOGOW = 300;
    l[1].LAYERLOGOH = 200;
    setLayer(l[2], true, 0, 0, 640, 480);
    // A tile layer is titled by tile number. LAYERTID 1 shows as "Tile  2".
    l[2].LAYERTILEENABLE = 1;
    l[2].LAYERTID = 1;
    setLayer(l[3], false, 0, 0, 640, 480);

    // The layer page is set first so that the refreshed layer cells can become visible. Layer 3 is
    // off, so it must end both off and hidden.
    page.setPageMode(1);
    for (int i = 0; i < 4; ++i)
        page.On_SigUIRefreshLayerData(i);
    QCOMPARE(canvas->layerCell(0)->title(), QString("Layer 1: Input  DP-R"));
    QCOMPARE(canvas->layerCell(0)->deviceRect(), QRect(10, 20, 1920, 1080));
    QCOMPARE(canvas->layerCell(1)->title(), QString("Layer 2: Input  3HDMI"));
    QCOMPARE(canvas->layerCell(1)->deviceRect(), QRect(0, 0, 300, 200));  // logo size
    QCOMPARE(canvas->layerCell(1)->subtitle(), QString("LOGO"));
    QVERIFY(canvas->layerCell(1)->isResizeLocked());
    QVERIFY(!canvas->layerCell(0)->isResizeLocked());
    QCOMPARE(canvas->layerCell(2)->title(), QString("Layer 3: Tile  2"));
    QVERIFY(!canvas->layerCell(3)->isOn() && !canvas->layerCell(3)->isVisible());

    // Switcher: the layers of the second group; layer 4 is always off.
    d.SYSTEMWORK = SWITCHER_MODE;
    // Switcher mode reads group 1 of M_SwitchLayerCfg. The (1, 1, 50, 50) written into group 0
    // must not appear, while cell 0 takes (7, 8, 100, 100) from group 1.
    setLayer(d.M_SwitchLayerCfg.M_LayerCfg[1][0], true, 7, 8, 100, 100);
    setLayer(d.M_SwitchLayerCfg.M_LayerCfg[0][0], true, 1, 1, 50, 50);
    for (int i = 0; i < 4; ++i)
        page.On_SigUIRefreshLayerData(i);
    QCOMPARE(canvas->layerCell(0)->deviceRect(), QRect(7, 8, 100, 100));
    // Layer 1 of group 1 was never set after init(), so it stays off.
    QVERIFY(!canvas->layerCell(1)->isOn());
    QVERIFY(!canvas->layerCell(3)->isOn());

    // A layer source naming a port the processor does not have.
    d.SYSTEMWORK = MOSAIC_MODE;
    // Group 200 is out of range for the port table. The test only requires that the cell stays on
    // and keeps its "Layer 1: " prefix, not any particular source name.
    l[0].LAYERGID = 200;
    l[0].LAYERAID = 0;
    page.On_SigUIRefreshLayerData(0);
    QVERIFY(canvas->layerCell(0)->isOn());
    QVERIFY(canvas->layerCell(0)->title().startsWith("Layer 1: "));
}

void TestLayoutPage::backupLayers()
{
    TSR_OpSetDlg page;
    page.show();
    PaintCellCtrl *canvas = page.canvas();
    MData &d = model();
    d.SYSTEMWORK = BACKUP_MODE;
    // Both backup layers are switched on and layer 1 carries the LAYERBMAIN flag. Even so, only
    // cell 0 must be on, with the "MAIN Layer" subtitle and its close control hidden.
    M_LayerCfg *l = d.M_BackupLayerCfg.M_LayerCfg;
    setLayer(l[0], true, 0, 0, 1920, 1080);
    setLayer(l[1], true, 0, 0, 1920, 1080);
    l[1].LAYERBMAIN = 1;
    page.setPageMode(1);
    for (int i = 0; i < 4; ++i)
        page.On_SigUIRefreshLayerData(i);
    QVERIFY(canvas->layerCell(0)->isOn());
    QCOMPARE(canvas->layerCell(0)->subtitle(), QString("MAIN Layer"));
    for (int i = 1; i < 4; ++i)
        QVERIFY(!canvas->layerCell(i)->isOn());
    QVERIFY(canvas->layerCell(0)->isCloseHidden());

    // A logo adds "LOGO  " in front of the main-layer subtitle. It also replaces the 1920x1080
    // layer size with the 400x100 logo size at the same position.
    l[0].LAYERLOGOONOFF = 1;
    l[0].LAYERLOGOW = 400;
    l[0].LAYERLOGOH = 100;
    page.On_SigUIRefreshLayerData(0);
    QCOMPARE(canvas->layerCell(0)->subtitle(), QString("LOGO  MAIN Layer"));
    QCOMPARE(canvas->layerCell(0)->deviceRect(), QRect(0, 0, 400, 100));
}

// Each row names a layer, a rotation and a layer rect, and gives the rect the layer must be kept
// inside. An empty QRect means no limit.
void TestLayoutPage::limitRule_data()
{
    QTest::addColumn<int>("work");
    QTest::addColumn<int>("outMode");
    QTest::addColumn<int>("layer");
    QTest::addColumn<int>("rotation");
    QTest::addColumn<QRect>("layerRect");
    QTest::addColumn<QRect>("limit");

    // x 2000-3000 and y 100-600 fall wholly inside record 1 (x 1920-3840, y 0-1080).
    const QRect inOut1(2000, 100, 1000, 500);
    QTest::newRow("mosaic, upright: free") << 0 << 0 << 0 << 0 << inOut1 << QRect();
    QTest::newRow("mosaic, rotated inside output 2") << 0 << 0 << 0 << 1 << inOut1
                                                     << QRect(1920, 0, 1920, 1080);
    // x 1500-2500 crosses the 1920 border between records 0 and 1, so no single output holds the
    // layer and there is no limit.
    QTest::newRow("mosaic, rotated across two outputs") << 0 << 0 << 1 << 5
                                                        << QRect(1500, 100, 1000, 500) << QRect();
    // x 100-600 and y 1200-1700 lie inside record 2, which is off, so there is no limit.
    QTest::newRow("mosaic, rotated over an output that is off") << 0 << 0 << 2 << 2
                                                                << QRect(100, 1200, 500, 500)
                                                                << QRect();
    // The HDMI halves come from HACT 3841. The left half is 0 + 1920. The right half starts at
    // 1920 and is 1920 wide, ending at 3840, so the odd pixel is dropped.
    QTest::newRow("mosaic HDMI, rotated in the right half") << 0 << 1 << 3 << 7
                                                            << QRect(2000, 100, 500, 500)
                                                            << QRect(1920, 0, 1920, 2160);
    QTest::newRow("mosaic HDMI, rotated in the left half") << 0 << 1 << 3 << 7
                                                           << QRect(0, 0, 1920, 2160)
                                                           << QRect(0, 0, 1920, 2160);
    // Switcher limits ignore the layer rect. Layer 1 gets the whole 3841x2160 timing, layers 2 and
    // 3 get the left and right halves, and layer 4 gets none.
    QTest::newRow("switcher layer 1") << 2 << 1 << 0 << 0 << QRect() << QRect(0, 0, 3841, 2160);
    QTest::newRow("switcher layer 2") << 2 << 1 << 1 << 0 << QRect() << QRect(0, 0, 1920, 2160);
    QTest::newRow("switcher layer 3") << 2 << 1 << 2 << 0 << QRect()
                                      << QRect(1920, 0, 1920, 2160);
    QTest::newRow("switcher layer 4") << 2 << 1 << 3 << 0 << QRect() << QRect();
    // A rotated backup layer gets no limit, even though its rect is the same one that gets the
    // output-2 limit in mosaic.
    QTest::newRow("backup") << 4 << 0 << 0 << 1 << inOut1 << QRect();
}

void TestLayoutPage::limitRule()
{
    QFETCH(int, work);
    QFETCH(int, outMode);
    QFETCH(int, layer);
    QFETCH(int, rotation);
    QFETCH(QRect, layerRect);
    QFETCH(QRect, limit);

    // Uses a local MData and calls the static layerLimitRect directly, so no page or shared model
    // is involved.
    MData d;
    d.SYSTEMWORK = work;
    d.M_OutputData.OUTPUTMODE = outMode;
    d.M_OutputData.M_OPResoCfg.HACT = 3841;  // odd: the halves round down
    d.M_OutputData.M_OPResoCfg.VACT = 2160;
    setWindow(d, 0, true, 0, 0, 1920, 1080);
    setWindow(d, 1, true, 1920, 0, 1920, 1080);
    setWindow(d, 2, false, 0, 1080, 1920, 1080);
    setWindow(d, 3, true, 1920, 1080, 1920, 1080);
    setWindow(d, 4, true, 0, 0, 3841, 2160);
    setWindow(d, 5, false, 3840, 0, 3840, 2160);
    // For working mode 2 the layer is taken from group 1, matching the group the switcher refresh
    // reads in layersFromModel. If layerOf yields no layer, the row runs with the default layer.
    if (M_LayerCfg *l = layerOf(d, work, work == 2 ? 1 : 0, layer)) {
        setLayer(*l, true, layerRect.x(), layerRect.y(), layerRect.width(), layerRect.height());
        l->LAYERROTATION = rotation;
    }
    QCOMPARE(TSR_OpSetDlg::layerLimitRect(d, layer), limit);
}

void TestLayoutPage::rotatedLayerHeldInItsOutput()
{
    TSR_OpSetDlg page;
    page.show();
    MData &d = model();
    setWindow(d, 0, true, 0, 0, 1920, 1080);
    setWindow(d, 1, true, 1920, 0, 1920, 1080);
    M_LayerCfg &l = d.M_MosaicLayerCfg.M_LayerCfg[0];
    // The layer at (2000, 100) with size 960x540 sits inside output 2. While it is upright, its
    // cell has no limit.
    setLayer(l, true, 2000, 100, 960, 540);
    page.setPageMode(1);
    page.On_SigUIRefreshLayerData(0);
    PicVideoCell *cell = page.canvas()->layerCell(0);
    QCOMPARE(cell->limitRect(), QRect());

    l.LAYERROTATION = ROTATION_90;
    page.On_sigLayerRotationSet(0, ROTATION_90);
    QCOMPARE(cell->limitRect(), QRect(1920, 0, 1920, 1080));

    // Dragged far to the right, it stops at the edge of output 2.
    const QPoint start(cell->width() / 2, cell->height() / 2);
    const QPoint onCanvas = cell->pos() + start;
    press(cell, start);
    move(cell, onCanvas + QPoint(2000, 2000) - cell->pos());
    release(cell, onCanvas + QPoint(2000, 2000) - cell->pos());
    // The cell must stay within output 2, allowing at most 8 device pixels past the right and
    // bottom edges. Dragging must move it without resizing it.
    QVERIFY(QRect(1920, 0, 1920 + 8, 1080 + 8).contains(cell->deviceRect()));
    QCOMPARE(cell->deviceRect().size(), QSize(960, 540));

    // Switching the logo on lifts the rotation limit and locks the size.
    l.LAYERLOGOONOFF = 1;
    l.LAYERLOGOW = 100;
    l.LAYERLOGOH = 100;
    // With the logo on, the cell gets a resize lock and the "LOGO" subtitle.
    page.On_sigLayerLogoOnOff(&l, 0);
    QVERIFY(cell->isResizeLocked());
    QCOMPARE(cell->subtitle(), QString("LOGO"));
}

void TestLayoutPage::zoom()
{
    TSR_OpSetDlg page;
    page.show();
    QCOMPARE(page.zoomScale(), 8.0);
    for (int i = 0; i < 15; ++i)
        QTest::mouseClick(page.zoomButton(0), Qt::LeftButton);
    QCOMPARE(page.zoomScale(), 0.5);
    QCOMPARE(page.canvas()->scaleX(), 0.5);
    QCOMPARE(page.canvas()->outputCell(0)->scaleY(), 0.5);
    QTest::mouseClick(page.zoomButton(0), Qt::LeftButton);
    QCOMPARE(page.zoomScale(), 4.0);
    for (int i = 0; i < 50; ++i)
        QTest::mouseClick(page.zoomButton(1), Qt::LeftButton);
    QCOMPARE(page.zoomScale(), 25.0);
    QCOMPARE(page.canvas()->scaleY(), 25.0);
}

// On the output page, button 1 emits SigSelectOpCell(1) and selects only output cell 1. On the
// layer page, button 2 emits SigSelectLayerCell(2), selects layer cell 2 and makes 2 the panel's
// current layer.
void TestLayoutPage::cellButtons()
{
    TSR_OpSetDlg page;
    page.show();
    QSignalSpy ops(&page, &TSR_OpSetDlg::SigSelectOpCell);
    QSignalSpy layers(&page, &TSR_OpSetDlg::SigSelectLayerCell);
    page.setPageMode(0);
    QTest::mouseClick(page.cellButton(1), Qt::LeftButton);
    QCOMPARE(ops.count(), 1);
    QCOMPARE(ops.at(0).at(0).toInt(), 1);
    QVERIFY(page.canvas()->outputCell(1)->isSelected());
    QVERIFY(!page.canvas()->outputCell(0)->isSelected());

    page.setPageMode(1);
    QTest::mouseClick(page.cellButton(2), Qt::LeftButton);
    QCOMPARE(layers.count(), 1);
    QCOMPARE(layers.at(0).at(0).toInt(), 2);
    QVERIFY(page.canvas()->layerCell(2)->isSelected());
    QCOMPARE(page.layerPanel()->currentLayer(), 2);

    // A click on a cell checks its button and only that one.
    PicVideoCell *c = page.canvas()->layerCell(3);
    // Pressing and releasing at the cell centre selects layer cell 3 through the canvas, not
    // through a button.
    press(c, {c->width() / 2, c->height() / 2});
    release(c, {c->width() / 2, c->height() / 2});
    for (int n = 0; n < 4; ++n)
        QCOMPARE(page.cellButton(n)->isChecked(), n == 3);

    // Escape does not close the page.
    QTest::keyClick(&page, Qt::Key_Escape);
    QVERIFY(page.isVisible());
}

// In switcher mode at 3840x2160 only one layer may be on. The first drop turns a layer on, and the
// second drop must emit no further on/off signal.
void TestLayoutPage::switcherAt4kTakesOneLayer()
{
    TSR_OpSetDlg page;
    page.show();
    MData &d = model();
    d.SYSTEMWORK = SWITCHER_MODE;
    d.M_OutputData.OUTPUTMODE = 1;
    d.M_OutputData.M_OPResoCfg.HACT = 3840;
    d.M_OutputData.M_OPResoCfg.VACT = 2160;
    for (int i = 0; i < 4; ++i)
        page.On_SigUIRefreshLayerData(i);  // all off
    page.setPageMode(1);
    QSignalSpy ons(page.canvas(), &PaintCellCtrl::SigLayerCellOnOff);
    QVERIFY(drop(page.canvas(), {50, 50}, dragRecord(0, 0, false, 2)));
    drop(page.canvas(), {60, 60}, dragRecord(1, 0, false, 2));
    QCOMPARE(ons.count(), 1);
    QCOMPARE(page.canvas()->layersOn(), 1);
    // Inside the layer's limit (the whole output) the drop point stands.
    QCOMPARE(page.canvas()->layerCell(0)->deviceRect(), QRect(400, 400, 1920, 1080));
}

void TestLayoutPage::refreshAllAndReset()
{
    TSR_OpSetDlg page;
    page.show();
    MData &d = model();
    // The four records tile a 2x2 grid of 1920x1080 windows, with record 1 switched off. For
    // example, i = 3 gives x = 1920 * 1 and y = 1080 * 1.
    for (int i = 0; i < 4; ++i)
        setWindow(d, i, i != 1, 1920 * (i % 2), 1080 * (i / 2), 1920, 1080);
    setLayer(d.M_MosaicLayerCfg.M_LayerCfg[0], true, 0, 0, 3840, 2160);
    page.setPageMode(1);
    // refreshAll must bring both the output cells and the layer cells in line with the model, and
    // keep the layer view that page mode 1 selected.
    page.refreshAll();
    PaintCellCtrl *canvas = page.canvas();
    QVERIFY(canvas->outputCell(0)->isOn());
    QVERIFY(!canvas->outputCell(1)->isOn());  // off in the model, also after the output mode
    QVERIFY(canvas->layerCell(0)->isOn());
    QVERIFY(!canvas->layerCell(1)->isOn());
    QVERIFY(canvas->isLayerView());

    QSignalSpy layerOff(canvas, &PaintCellCtrl::SigLayerCellOnOff);
    QSignalSpy outOff(canvas, &PaintCellCtrl::SigOutputCellOnOff);
    // resetCells must switch every cell off without emitting either on/off signal, so listeners
    // are not told of changes that the model did not make.
    page.resetCells();
    for (int i = 0; i < 4; ++i)
        QVERIFY(!canvas->outputCell(i)->isOn() && !canvas->layerCell(i)->isOn());
    QCOMPARE(layerOff.count(), 0);
    QCOMPARE(outOff.count(), 0);
}

void TestLayoutPage::layerOnoffAnsweredAgainDoesNotLoop()
{
    TSR_OpSetDlg page;
    page.show();
    M_LayerCfg &l = model().M_MosaicLayerCfg.M_LayerCfg[1];
    setLayer(l, true, 0, 0, 1920, 1080);
    // The handler turns each canvas on/off signal back into a panel signal. If every panel signal
    // emitted the canvas signal again, this would repeat without end.
    int answers = 0;
    // A layer panel that answers every canvas on/off with its own signal.
    connect(page.canvas(), &PaintCellCtrl::SigLayerCellOnOff, this, [&](int layer, bool) {
        ++answers;
        emit page.layerPanel()->sigLayerOnoff(&l, layer);
    });
    emit page.layerPanel()->sigLayerOnoff(&l, 1);
    // The re-emitted panel signal finds cell 1 already on, so the canvas emits only once.
    QCOMPARE(answers, 1);
    QVERIFY(page.canvas()->layerCell(1)->isOn());
}

void TestLayoutPage::logoSwitch()
{
    TSR_OpSetDlg page;
    page.show();
    MData &d = model();
    d.SYSTEMWORK = BACKUP_MODE;
    M_LayerCfg &l = d.M_BackupLayerCfg.M_LayerCfg[0];
    setLayer(l, true, 0, 0, 1920, 1080);
    page.On_SigUIRefreshLayerData(0);
    // LAYERLOGOW and LAYERLOGOH stay at their defaults here. The test checks only the subtitle and
    // the resize lock after each logo switch.
    l.LAYERLOGOONOFF = 1;
    emit page.layerPanel()->sigLayerLogoOnOff(&l, 0);
    QCOMPARE(page.canvas()->layerCell(0)->subtitle(), QString("LOGO  MAIN Layer"));
    QVERIFY(page.canvas()->layerCell(0)->isResizeLocked());
    l.LAYERLOGOONOFF = 0;
    emit page.layerPanel()->sigLayerLogoOnOff(&l, 0);
    QCOMPARE(page.canvas()->layerCell(0)->subtitle(), QString("MAIN Layer"));
    QVERIFY(!page.canvas()->layerCell(0)->isResizeLocked());

    // Positions from the layer panel and the output page reach the canvas.
    l.LAYERHS = 50;
    emit page.layerPanel()->sigLayerPosChange(&l, 0);
    QCOMPARE(page.canvas()->layerCell(0)->deviceRect().left(), 50);
    M_OPDisplayCfg &w = d.M_OutputData.M_OPDisplayCfg[0];
    setWindow(d, 0, true, 70, 80, 1280, 720);
    // Output records changed in the model reach output cell 0 through the output page's position
    // and on/off signals.
    emit page.outputPage()->sigOPPosChange(&w, 0);
    QCOMPARE(page.canvas()->outputCell(0)->deviceRect(), QRect(70, 80, 1280, 720));
    w.OnOff = 0;
    emit page.outputPage()->sigOPOnoff(&w, 0);
    QVERIFY(!page.canvas()->outputCell(0)->isOn());
}

void TestLayoutPage::tileEnableReachesLayerList()
{
    // The page is not shown. This test checks only the combo box model and the signals.
    TSR_OpSetDlg page;
    QSignalSpy renames(&page, &TSR_OpSetDlg::SigRenameToInputSrc);
    page.On_SigInputTileEnable(6, false);
    QComboBox *list = page.layerPanel()->inputList();
    auto *items = qobject_cast<QStandardItemModel *>(list->model());
    QVERIFY(items);
    for (int row = 0; row < list->count(); ++row) {
        // A row belongs to tile 6 when the low eight bits of its item data equal 6. Only those
        // rows are disabled while tile 6 is off, and enabling tile 6 again enables every row.
        const bool tile1 = (list->itemData(row).toInt() & 0xff) == 6;
        QCOMPARE(items->item(row)->isEnabled(), !tile1);
    }
    page.On_SigInputTileEnable(6, true);
    for (int row = 0; row < list->count(); ++row)
        QVERIFY(items->item(row)->isEnabled());

    // On_SigRenameToInputSrc is forwarded as exactly one SigRenameToInputSrc. On_SigRenameInputSrc
    // instead writes the name into input cell 3's rename text.
    page.On_SigRenameToInputSrc(2, "Camera");
    QCOMPARE(renames.count(), 1);
    page.On_SigRenameInputSrc(3, "Stage");
    QCOMPARE(page.inputPage()->cellRenameText(3), QString("Stage"));
}

QTEST_MAIN(TestLayoutPage)
#include "tst_layoutpage.moc"
