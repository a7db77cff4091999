// The layer rules as tables: scaler resources and parking, which layer may
// show a tile, when rotation is offered, the zoom window corrections, the
// chroma ready sets, the fade records; and the paced paired commands.
#include "layout/CommandPacer.h"
#include "model/LayerRules.h"

#include <QElapsedTimer>
#include <QtTest>

using namespace LayerRules;

namespace {

// Four DVI windows side by side, 1920 x 1080 each, all on.
MData wallInARow()
{
    MData d;
    d.SYSTEMWORK = MOSAIC_MODE;
    for (int i = 0; i < 4; ++i) {
        M_OPDisplayCfg &w = d.M_OutputData.M_OPDisplayCfg[i];
        w.OnOff = 1;
        // Window i starts at x = 1920 * i, so the four windows touch with no gap, at 0, 1920, 3840
        // and 5760. The later tests read OUTPUTMOSAICHS as the left edge, OUTPUTVS as the width
        // and OUTPUTVACT as the height.
        w.OUTPUTMOSAICHS = 1920 * i;
        w.OUTPUTMOSAICHACT = 0;
        w.OUTPUTVS = 1920;
        w.OUTPUTVACT = 1080;
    }
    return d;
}

// Writes only the mosaic layer table. The placement test relies on this: its switcher and backup
// rows still see mosaic layers 0 and 2 as on.
void setLayer(MData &d, int i, bool on, const QRect &r)
{
    M_LayerCfg &l = d.M_MosaicLayerCfg.M_LayerCfg[i];
    l.LAYERONOFF = on;
    l.LAYERHS = r.x();
    l.LAYERVS = r.y();
    l.LAYERHACT = r.width();
    l.LAYERVACT = r.height();
}

// Spans outputs first..last of wallInARow (a little inside each edge).
QRect span(int first, int last) { return QRect(1920 * first + 10, 10, 1920 * (last - first + 1) - 20, 500); }

} // namespace

// Each slot ending in _data fills a table for the slot of the same name. QtTest runs that slot
// once per row, and QFETCH reads the row's columns.
class TestLayerRules : public QObject
{
    Q_OBJECT
private slots:
    void resourceRule_data();
    void resourceRule();
    void parkingBelowTheOutputs();
    void hdmiHalvesAreAreas();
    void tileRule_data();
    void tileRule();
    void rotationRule_data();
    void rotationRule();
    void placement_data();
    void placement();
    void placementOfLogoAndRotatedLayers();
    void zoomCorrections_data();
    void zoomCorrections();
    void matchZoomWindowToSource();
    void chromaQuickSets();
    void fadeRecords();
    void pacerSpacesAndNeverInterleaves();
    void pacerRunsNestedStepsInPlace();
};

void TestLayerRules::resourceRule_data()
{
    QTest::addColumn<QRect>("proposed");
    QTest::addColumn<int>("pairs");
    QTest::addColumn<bool>("ok");
    // Layers 0 and 1 span three outputs each (6 pairs); layer 2 is placed.
    QTest::newRow("two outputs: 8 pairs") << span(1, 2) << 8 << true;
    // Pair counts: layers 0 and 1 each meet three outputs, for 6. Outputs 1-2 add 2, giving 8,
    // which passes. Outputs 0-2 add 3, giving 9, which fails, so the limit lies between 8 and 9.
    QTest::newRow("three outputs: 9 pairs") << span(0, 2) << 9 << false;
    // The top is at row 1080, one past output 0's last row 1079, so the rect meets no output and
    // the count stays 6.
    QTest::newRow("below the wall") << QRect(0, 1080, 1920, 500) << 6 << true;
    // Rows 1079 to 1178 share row 1079 with output 0, so that single row counts as a met output: 6
    // + 1 = 7.
    QTest::newRow("touching the edge only") << QRect(0, 1079, 100, 100) << 7 << true;
}

void TestLayerRules::resourceRule()
{
    QFETCH(QRect, proposed);
    QFETCH(int, pairs);
    QFETCH(bool, ok);
    MData d = wallInARow();
    setLayer(d, 0, true, span(0, 2));
    setLayer(d, 1, true, span(1, 3));
    setLayer(d, 2, false, QRect(0, 0, 100, 100));
    setLayer(d, 3, false, span(0, 3));  // off: does not count
    // Layer 2 is off, yet its proposed rect is counted, while layer 3, also off, is not. The layer
    // being placed counts at the proposed rect whatever its switch.
    QCOMPARE(resourcePairs(d, 2, proposed), pairs);
    QCOMPARE(resourceOk(d, 2, proposed), ok);
    // Outside the mosaic mode the processor has no such limit.
    d.SYSTEMWORK = BACKUP_MODE;
    // Even the 9-pair row passes here, so the pair limit applies to the mosaic mode alone.
    QVERIFY(resourceOk(d, 2, proposed));
}

void TestLayerRules::parkingBelowTheOutputs()
{
    MData d = wallInARow();
    d.M_OutputData.M_OPDisplayCfg[3].OnOff = 0;
    d.M_OutputData.M_OPDisplayCfg[1].OUTPUTVACT = 1200;
    // Only windows that are on form the bounds. Three 1920-wide windows give 5760, and the tallest
    // window (1200) sets the height.
    QCOMPARE(outputBounds(d), QRect(0, 0, 5760, 1200));
    // The parking point is the bounds' bottom-left corner, one row below every on window.
    QCOMPARE(parkingPoint(d), QPoint(0, 1200));
    // A parked layer meets no output area.
    QCOMPARE(resourcePairs(d, 0, QRect(parkingPoint(d), QSize(3840, 2160))), 0);
    // No window on: the corner of the canvas.
    for (int i = 0; i < 4; ++i)
        d.M_OutputData.M_OPDisplayCfg[i].OnOff = 0;
    // With no window on the bounds are empty, and the parking point falls back to the origin.
    QCOMPARE(parkingPoint(d), QPoint(0, 0));
}

void TestLayerRules::hdmiHalvesAreAreas()
{
    MData d = wallInARow();
    // In HDMI mode the four on DVI windows 0-3 give no areas (see the two-item list below). Window
    // 4 alone is used, split into two halves.
    d.M_OutputData.OUTPUTMODE = OUTPUT_HDMI;
    M_OPDisplayCfg &w = d.M_OutputData.M_OPDisplayCfg[4];
    w.OnOff = 1;
    w.OUTPUTMOSAICHS = 100;
    w.OUTPUTMOSAICHACT = 0;
    w.OUTPUTVS = 3841;  // odd width: the halves are 1920 each
    w.OUTPUTVACT = 2160;
    const QList<QRect> areas = outputAreas(d);
    // The half width is 3841 / 2 = 1920 in integer division. The left half starts at 100 and the
    // right half at 100 + 1920 = 2020.
    QCOMPARE(areas, (QList<QRect>{QRect(100, 0, 1920, 2160), QRect(2020, 0, 1920, 2160)}));
    // Columns 200 to 299 lie inside the left half only.
    QCOMPARE(resourcePairs(d, 0, QRect(200, 0, 100, 100)), 1);
    // Columns 1900 to 2299 cross the split at 2020, so both halves are met.
    QCOMPARE(resourcePairs(d, 0, QRect(1900, 0, 400, 100)), 2);
    // The HDMI windows bound the parking place.
    QCOMPARE(parkingPoint(d), QPoint(100, 2160));
}

void TestLayerRules::tileRule_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("layer");
    // Per layer 0-3: '-' off with a plain input, 'o' on with a plain input,
    // 'a'/'b' off with tile 0/1, 'A'/'B' on with tile 0/1.
    QTest::addColumn<QString>("layers");
    QTest::addColumn<int>("members0");
    QTest::addColumn<int>("members1");
    QTest::addColumn<bool>("allowed");

    // The expected results below are the rule itself, row by row. The members columns are the
    // TILENUM of tiles 0 and 1.
    const int M = MOSAIC_MODE;
    // Layer 1 with a tile, by member count.
    QTest::newRow("L1 tile4, L0 on") << M << 1 << "oB--" << 2 << 4 << false;
    QTest::newRow("L1 tile4 alone") << M << 1 << "-B--" << 2 << 4 << true;
    QTest::newRow("L1 tile3, L2 on") << M << 1 << "-Bo-" << 2 << 3 << false;
    QTest::newRow("L1 tile3, L0 on tiled") << M << 1 << "AB--" << 2 << 3 << false;
    // With three members, only a plain layer 0 may be on beside it. Layer 2 on, or a tiled layer 0
    // on, refuses it.
    QTest::newRow("L1 tile3, L0 on plain") << M << 1 << "oB--" << 2 << 3 << true;
    QTest::newRow("L1 tile2, L3 on") << M << 1 << "-B-o" << 2 << 2 << false;
    // With two members, a tiled layer 0 is allowed only when layer 0's tile also has two members.
    QTest::newRow("L1 tile2, L0 on tile2") << M << 1 << "AB--" << 2 << 2 << true;
    QTest::newRow("L1 tile2, L0 on tile3") << M << 1 << "AB--" << 3 << 2 << false;
    QTest::newRow("L1 tile2, L2 on") << M << 1 << "-Bo-" << 2 << 2 << true;
    QTest::newRow("L1 plain, L0 on tile4") << M << 1 << "Ao--" << 4 << 2 << false;
    QTest::newRow("L1 plain, L0 on tile3") << M << 1 << "Ao--" << 3 << 2 << true;
    // Layer 0's four-member tile does not block layer 1 here, because layer 0 is off.
    QTest::newRow("L1 plain, L0 off tile4") << M << 1 << "ao--" << 4 << 2 << true;
    // Layer 0 mirrors layer 1, with layer 2 as its neighbour.
    QTest::newRow("L0 tile2, L2 on") << M << 0 << "A-o-" << 2 << 2 << false;
    QTest::newRow("L0 tile2, L3 on") << M << 0 << "A--o" << 2 << 2 << true;
    QTest::newRow("L0 tile4, L1 on") << M << 0 << "Ao--" << 4 << 2 << false;
    QTest::newRow("L0 tile3, L3 on") << M << 0 << "A--o" << 3 << 2 << false;
    QTest::newRow("L0 plain, L1 on tile4") << M << 0 << "oB--" << 2 << 4 << false;
    // Layers 2 and 3 never take a tile, and yield to tiles of 0 and 1.
    QTest::newRow("L2 tile") << M << 2 << "--a-" << 2 << 2 << false;
    // Unlike the row above, layer 0's tile blocks layer 2 even though layer 0 is off.
    QTest::newRow("L2 plain, L0 tiled (off)") << M << 2 << "a-o-" << 2 << 2 << false;
    QTest::newRow("L2 plain, L1 tile2") << M << 2 << "-Bo-" << 2 << 2 << true;
    QTest::newRow("L2 plain, L1 tile3") << M << 2 << "-Bo-" << 2 << 3 << false;
    QTest::newRow("L3 tile") << M << 3 << "---b" << 2 << 2 << false;
    QTest::newRow("L3 plain, L1 tiled") << M << 3 << "-B-o" << 2 << 2 << false;
    QTest::newRow("L3 plain, L0 tile2") << M << 3 << "A--o" << 2 << 2 << true;
    QTest::newRow("L3 plain, L0 tile4") << M << 3 << "A--o" << 4 << 2 << false;
    // Switcher: the two small layers take no tile; backup: anything goes.
    QTest::newRow("switcher L0 tile") << int(SWITCHER_MODE) << 0 << "A---" << 4 << 4 << true;
    QTest::newRow("switcher L1 tile") << int(SWITCHER_MODE) << 1 << "-A--" << 2 << 2 << false;
    QTest::newRow("switcher L2 tile") << int(SWITCHER_MODE) << 2 << "--B-" << 2 << 2 << false;
    QTest::newRow("switcher L2 plain") << int(SWITCHER_MODE) << 2 << "--o-" << 2 << 2 << true;
    // Backup mode has only layers 0 and 1, and any tile combination passes.
    QTest::newRow("backup L1 tile") << int(BACKUP_MODE) << 1 << "AB--" << 4 << 4 << true;
}

void TestLayerRules::tileRule()
{
    QFETCH(int, mode);
    QFETCH(int, layer);
    QFETCH(QString, layers);
    QFETCH(int, members0);
    QFETCH(int, members1);
    QFETCH(bool, allowed);
    // A fresh MData, so the outputs and every layer not written below keep their defaults.
    MData d;
    d.SYSTEMWORK = mode;
    d.M_InputTileCfg[0].TILENUM = members0;
    d.M_InputTileCfg[1].TILENUM = members1;
    for (int i = 0; i < 4; ++i) {
        const QChar c = layers.at(i);
        // Each mode has its own layer table. The switcher is written at first index 1 for layers
        // 0-2, and backup has layers 0-1 only.
        M_LayerCfg *l = mode == MOSAIC_MODE ? &d.M_MosaicLayerCfg.M_LayerCfg[i]
                        : mode == SWITCHER_MODE ? (i < 3 ? &d.M_SwitchLayerCfg.M_LayerCfg[1][i] : nullptr)
                                                : (i < 2 ? &d.M_BackupLayerCfg.M_LayerCfg[i] : nullptr);
        // Characters for layers that a mode lacks are skipped, so '-' in those places is only
        // padding.
        if (!l)
            continue;
        // Upper-case tile letters and 'o' turn the layer on; lower-case tile letters and '-' leave
        // it off.
        l->LAYERONOFF = c == 'o' || c == 'A' || c == 'B';
        l->LAYERTILEENABLE = c.toLower() == 'a' || c.toLower() == 'b';
        // Only 'b' or 'B' selects tile 1. Plain layers also get tile 0, but their tile switch is
        // off.
        l->LAYERTID = c.toLower() == 'b' ? 1 : 0;
    }
    QCOMPARE(tileAllowed(d, layer), allowed);
}

void TestLayerRules::rotationRule_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<int>("sourceWidth");
    QTest::addColumn<int>("tileMembers");  // 0: a plain input
    QTest::addColumn<bool>("logo");
    QTest::addColumn<bool>("allowed");
    const int M = MOSAIC_MODE;
    const QRect inside(100, 100, 800, 600);
    QTest::newRow("plain, inside one output") << M << inside << 1920 << 0 << false << true;
    // The source width limit is inclusive: 2176 passes and 2177 fails.
    QTest::newRow("2176 wide") << M << inside << 2176 << 0 << false << true;
    QTest::newRow("2177 wide") << M << inside << 2177 << 0 << false << false;
    // Rotation needs the layer inside a single output. Spanning two outputs, or lying below every
    // output, refuses it.
    QTest::newRow("across two outputs") << M << span(0, 1) << 1920 << 0 << false << false;
    QTest::newRow("below the outputs") << M << QRect(0, 1100, 100, 100) << 1920 << 0 << false << false;
    QTest::newRow("logo on") << M << inside << 1920 << 0 << true << false;
    // Two members at 1000 each give 2000, within 2176. Two at 1920 give 3840, which is past it.
    QTest::newRow("tile of two narrow") << M << inside << 1000 << 2 << false << true;
    QTest::newRow("tile of two wide") << M << inside << 1920 << 2 << false << false;
    // A one-member tile is refused even though 1000 is narrow.
    QTest::newRow("tile of one") << M << inside << 1000 << 1 << false << false;
    QTest::newRow("switcher") << int(SWITCHER_MODE) << inside << 1920 << 0 << false << false;
}

void TestLayerRules::rotationRule()
{
    QFETCH(int, mode);
    QFETCH(QRect, rect);
    QFETCH(int, sourceWidth);
    QFETCH(int, tileMembers);
    QFETCH(bool, logo);
    QFETCH(bool, allowed);
    MData d = wallInARow();
    // Every input reports the same size, so any tile members read below have this width.
    for (int i = 0; i < kInputCount; ++i) {
        d.M_InputSignal[i].SIGHACT[0][0] = uint16_t(sourceWidth);
        d.M_InputSignal[i].SIGVACT[0][0] = 1080;
    }
    setLayer(d, 1, true, rect);
    M_LayerCfg &l = d.M_MosaicLayerCfg.M_LayerCfg[1];
    l.LAYERLOGOONOFF = logo;
    l.LAYERLOGOW = 320;
    l.LAYERLOGOH = 120;
    if (tileMembers) {
        l.LAYERTILEENABLE = 1;
        l.LAYERTID = 1;
        d.M_InputTileCfg[1].TILENUM = tileMembers;
        // Tile members are inputs 0 to tileMembers - 1 in order.
        for (int k = 0; k < tileMembers; ++k)
            d.M_InputTileCfg[1].TILEINPUT[k] = k;
    }
    // The mode is set last because wallInARow chose the mosaic mode.
    d.SYSTEMWORK = mode;
    QCOMPARE(LayerRules::rotationAllowed(d, 1), allowed);
}

// Where a layer may be put (the panel's typed values and q7ctl layer --rect):
// the layer space, the mode's limit, the logo's size, the backup follower
// and the scaler resources, in that order.
void TestLayerRules::placement_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("layer");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<int>("expected");
    const int ok = int(Placement::Ok), space = int(Placement::OutsideSpace), limit = int(Placement::OutsideLimit);
    QTest::newRow("mosaic: on one output") << int(MOSAIC_MODE) << 1 << QRect(100, 100, 800, 600) << ok;
    // Parked below the wall, layer 1 meets no output, so the 7 pairs of layers 0 and 2 stay under
    // the limit.
    QTest::newRow("mosaic: parked below the wall") << int(MOSAIC_MODE) << 1 << QRect(0, 1080, 800, 600) << ok;
    QTest::newRow("99999 x 99999") << int(MOSAIC_MODE) << 0 << QRect(0, 0, 99999, 99999) << space;
    QTest::newRow("negative x") << int(MOSAIC_MODE) << 1 << QRect(-100, 20, 800, 600) << space;
    QTest::newRow("empty") << int(MOSAIC_MODE) << 1 << QRect(0, 0, 0, 600) << space;
    // x 32767 plus width 1 ends at 32768, which is allowed; width 2 ends at 32769, which is
    // refused. So the layer space ends at 32768.
    QTest::newRow("to the edge of the space") << int(MOSAIC_MODE) << 1 << QRect(32767, 0, 1, 10) << ok;
    QTest::newRow("one past the edge") << int(MOSAIC_MODE) << 1 << QRect(32767, 0, 2, 10) << space;
    QTest::newRow("near 2^31") << int(MOSAIC_MODE) << 1 << QRect(2147483000, 0, 600, 10) << space;
    // span(0, 1) meets two outputs: 7 + 2 = 9 pairs, reported as Resources rather than as a limit.
    QTest::newRow("mosaic: nine scaler pairs") << int(MOSAIC_MODE) << 1 << span(0, 1) << int(Placement::Resources);
    QTest::newRow("switching: layer 0, the output") << int(SWITCHER_MODE) << 0 << QRect(0, 0, 1920, 1080) << ok;
    // Switcher layer 0 is held to the output resolution set in placement(); one column more fails.
    QTest::newRow("switching: layer 0 beyond it") << int(SWITCHER_MODE) << 0 << QRect(0, 0, 1921, 1080) << limit;
    QTest::newRow("switching: layer 2, right half") << int(SWITCHER_MODE) << 2 << QRect(960, 0, 960, 1080) << ok;
    // Switcher layer 2 is held to the right half, x from 960 of the 1920 width.
    QTest::newRow("switching: layer 2 in the left") << int(SWITCHER_MODE) << 2 << QRect(0, 0, 960, 1080) << limit;
    // The backup main layer may be 3840 wide, twice the output resolution.
    QTest::newRow("backup: the main layer") << int(BACKUP_MODE) << 0 << QRect(0, 0, 3840, 1080) << ok;
    // Layer 1 of the backup table has LAYERBMAIN set below, so it follows the main layer and may
    // not be placed on its own.
    QTest::newRow("backup: the follower") << int(BACKUP_MODE) << 1 << QRect(0, 0, 3840, 1080)
                                          << int(Placement::FollowsMain);
}

void TestLayerRules::placement()
{
    QFETCH(int, mode);
    QFETCH(int, layer);
    QFETCH(QRect, rect);
    QFETCH(int, expected);
    MData d = wallInARow();
    d.SYSTEMWORK = mode;
    // The output resolution, which the switcher limits in this table are checked against.
    d.M_OutputData.M_OPResoCfg.HACT = 1920;
    d.M_OutputData.M_OPResoCfg.VACT = 1080;
    // Layers 0 and 2 cover 4 and 3 outputs: 7 pairs before layer 1 counts.
    setLayer(d, 0, true, span(0, 3));
    setLayer(d, 2, true, span(0, 2));
    // Set in every row, but it changes the answer only in the backup rows.
    d.M_BackupLayerCfg.M_LayerCfg[1].LAYERBMAIN = 1;
    QCOMPARE(int(checkPlacement(d, layer, rect)), expected);
}

void TestLayerRules::placementOfLogoAndRotatedLayers()
{
    MData d = wallInARow();
    M_LayerCfg &l = d.M_MosaicLayerCfg.M_LayerCfg[1];
    setLayer(d, 1, true, QRect(2000, 100, 800, 600));
    // Rotated: kept inside the one output that holds it.
    l.LAYERROTATION = ROTATION_90;
    // x 2000 lies in output 1, columns 1920 to 3839, so the rotated layer's limit is that output.
    QCOMPARE(layerLimitRect(d, 1), QRect(1920, 0, 1920, 1080));
    // 3000 + 800 ends at 3800, inside output 1's edge at 3840.
    QCOMPARE(int(checkPlacement(d, 1, QRect(3000, 100, 800, 600))), int(Placement::Ok));
    // 3500 + 800 ends at 4300, past 3840.
    QCOMPARE(int(checkPlacement(d, 1, QRect(3500, 100, 800, 600))), int(Placement::OutsideLimit));
    // With its logo on, the layer has the logo's size.
    l.LAYERROTATION = ROTATION_NONE;
    l.LAYERLOGOONOFF = 1;
    l.LAYERLOGOW = 320;
    l.LAYERLOGOH = 180;
    QCOMPARE(int(checkPlacement(d, 1, QRect(500, 100, 320, 180))), int(Placement::Ok));
    // With the logo on, any size other than the logo's 320 x 180 fails with LogoSize.
    QCOMPARE(int(checkPlacement(d, 1, QRect(500, 100, 800, 600))), int(Placement::LogoSize));
}

void TestLayerRules::zoomCorrections_data()
{
    // Start HS, HACT, HRANG; the typed field and value; expected HS, HACT, HRANG.
    QTest::addColumn<QList<int>>("start");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("value");
    QTest::addColumn<QList<int>>("expected");
    // Sizes under 256 are raised to 256.
    QTest::newRow("Hact below 256") << QList<int>{0, 1920, 1920} << "size" << 100 << QList<int>{0, 256, 1920};
    // At position 1000 in a range of 1920, the window can be at most 1920 - 1000 = 920 wide.
    QTest::newRow("Hact past the range") << QList<int>{1000, 500, 1920} << "size" << 1500 << QList<int>{1000, 920, 1920};
    // The position is capped at range - size: 3840 - 1920 = 1920.
    QTest::newRow("Hpos past the range") << QList<int>{0, 1920, 3840} << "pos" << 5000 << QList<int>{1920, 1920, 3840};
    QTest::newRow("Hpos inside") << QList<int>{0, 1000, 3840} << "pos" << 200 << QList<int>{200, 1000, 3840};
    // The range is raised to 256, and the window shrinks to fit it.
    QTest::newRow("range below 256") << QList<int>{0, 1920, 1920} << "range" << 100 << QList<int>{0, 256, 256};
    // 256 - 256 leaves no room, so the position 100 moves to 0.
    QTest::newRow("range below 256, window moved") << QList<int>{100, 1800, 1920} << "range" << 100 << QList<int>{0, 256, 256};
    QTest::newRow("range 1000 at 0") << QList<int>{0, 1920, 1920} << "range" << 1000 << QList<int>{0, 1000, 1000};
    // 800 + 400 would pass 1000, so the position is pulled back to 1000 - 400 = 600.
    QTest::newRow("range 1000, window moves left") << QList<int>{800, 400, 1920} << "range" << 1000 << QList<int>{600, 400, 1000};
    QTest::newRow("range 1000, window fits") << QList<int>{500, 400, 1920} << "range" << 1000 << QList<int>{500, 400, 1000};
    // A processor's window larger than its range, or a range of 0: the
    // corrections end at 0, never at a wrapped 16-bit value.
    QTest::newRow("Hpos, window wider than the range") << QList<int>{0, 1920, 1000} << "pos" << 10 << QList<int>{0, 1920, 1000};
    QTest::newRow("Hpos, range 0") << QList<int>{0, 0, 0} << "pos" << 100 << QList<int>{0, 0, 0};
    // 1000 - 2000 is below zero, so the size ends at 0. The range cap wins over the 256 floor.
    QTest::newRow("Hact, start past the range") << QList<int>{2000, 300, 1000} << "size" << 300 << QList<int>{2000, 0, 1000};
    QTest::newRow("Hact, range 0") << QList<int>{0, 0, 0} << "size" << 500 << QList<int>{0, 0, 0};
    // Negative typed positions end at 0.
    QTest::newRow("Hpos typed negative") << QList<int>{0, 256, 1920} << "pos" << -5 << QList<int>{0, 256, 1920};
}

void TestLayerRules::zoomCorrections()
{
    QFETCH(QList<int>, start);
    QFETCH(QString, field);
    QFETCH(int, value);
    QFETCH(QList<int>, expected);
    // The same rule on both axes.
    for (bool vertical : {false, true}) {
        M_LayerZoomCfg z;
        // References into z, so the comparisons after the call read what the corrections wrote.
        uint16_t &pos = vertical ? z.ZOOMVS : z.ZOOMHS;
        uint16_t &size = vertical ? z.ZOOMVACT : z.ZOOMHACT;
        uint16_t &range = vertical ? z.ZOOMVRANG : z.ZOOMHRANG;
        pos = uint16_t(start[0]);
        size = uint16_t(start[1]);
        range = uint16_t(start[2]);
        if (field == "pos")
            typedZoomPos(z, vertical, value);
        else if (field == "size")
            typedZoomSize(z, vertical, value);
        else
            typedZoomRange(z, vertical, value);
        // The same expected triple is checked on each axis.
        QCOMPARE((QList<int>{pos, size, range}), expected);
        // The other axis is left alone.
        QCOMPARE(vertical ? z.ZOOMHRANG : z.ZOOMVRANG, uint16_t(0));
    }
}

void TestLayerRules::matchZoomWindowToSource()
{
    M_LayerZoomCfg z;
    z.ZOOMHS = 480;
    z.ZOOMVS = 270;
    z.ZOOMHACT = 960;
    z.ZOOMVACT = 540;
    z.ZOOMHRANG = 1920;
    z.ZOOMVRANG = 1080;
    // Both ranges double from 1920 x 1080 to 3840 x 2160, and the position and size double with
    // them: 480 becomes 960, 960 becomes 1920.
    QVERIFY(matchZoomToInput(z, QSize(3840, 2160)));
    QCOMPARE((QList<int>{z.ZOOMHS, z.ZOOMVS, z.ZOOMHACT, z.ZOOMVACT, z.ZOOMHRANG, z.ZOOMVRANG}),
             (QList<int>{960, 540, 1920, 1080, 3840, 2160}));
    // A source without signal keeps the window (no range of 0 to divide by later).
    const M_LayerZoomCfg before = z;
    // A zero width or height returns false and writes nothing.
    QVERIFY(!matchZoomToInput(z, QSize(0, 0)));
    QVERIFY(!matchZoomToInput(z, QSize(1920, 0)));
    QCOMPARE(z.ZOOMHRANG, before.ZOOMHRANG);
    QCOMPARE(z.ZOOMVACT, before.ZOOMVACT);

    // The source size of a tile: widths added, the last member's height.
    MData d;
    d.M_InputTileCfg[1].TILENUM = 2;
    d.M_InputTileCfg[1].TILEINPUT[0] = 4;
    // TILEHALF[0] = 1 makes member 0 read its size from input 4's [1] row rather than the [0] row.
    d.M_InputTileCfg[1].TILEHALF[0] = 1;
    d.M_InputTileCfg[1].TILEINPUT[1] = 0;
    d.M_InputSignal[4].SIGHACT[1][0] = 1920;
    d.M_InputSignal[4].SIGVACT[1][0] = 2160;
    d.M_InputSignal[0].SIGHACT[0][0] = 1280;
    d.M_InputSignal[0].SIGVACT[0][0] = 720;
    M_LayerCfg l;
    l.LAYERTILEENABLE = 1;
    l.LAYERTID = 1;
    // 1920 + 1280 = 3200 wide, with the height 720 taken from the last member, input 0.
    QCOMPARE(sourceSize(d, l), QSize(3200, 720));
    // Tile 0's TILENUM is left at its default here, so the tile has no members and the size is 0 x
    // 0.
    l.LAYERTID = 0;  // no members
    QCOMPARE(sourceSize(d, l), QSize(0, 0));
}

void TestLayerRules::chromaQuickSets()
{
    M_ChromaKeyCfg c;
    c.CHROMAONOFF = 1;
    // The quick set writes the six minimum and maximum bounds and leaves CHROMAONOFF as it was.
    applyQuickSet(c, 9);  // "Red On White"
    QCOMPARE(QString(kChromaQuickSets[9].name), QString("Red On White"));
    QCOMPARE((QList<int>{c.CHROMAMINR, c.CHROMAMAXR, c.CHROMAMING, c.CHROMAMAXG, c.CHROMAMINB, c.CHROMAMAXB}),
             (QList<int>{192, 255, 0, 128, 0, 128}));
    QCOMPARE(c.CHROMAONOFF, uint8_t(1));
    M_ChromaKeyCfg black;
    applyQuickSet(black, 6);  // "Red On Black"
    // Sets 6 and 9 hold the same six bounds, even though c was on and black was fresh.
    for (int i = 0; i < 6; ++i)
        QCOMPARE(*chromaField(black, i), *chromaField(c, i));
    applyQuickSet(c, 2);  // "Pure Blue"
    // The previous set's bounds are all replaced: red's maximum drops to 0 while blue runs from 1
    // to 255.
    QCOMPARE(c.CHROMAMINB, uint8_t(1));
    QCOMPARE(c.CHROMAMAXB, uint8_t(255));
    QCOMPARE(c.CHROMAMAXR, uint8_t(0));
}

void TestLayerRules::fadeRecords()
{
    const char D = 7;
    QCOMPARE(groupFadeRecord({false, true, false, true}, true, D),
             QByteArray("\x0A\x55\x55\x55\x55\x01\x01\x07\x55\x55\x55\x03\x01\x07", 14));
    QCOMPARE(groupFadeRecord({true, false, false, false}, false, D),
             QByteArray("\x0A\x55\x00\x00\x07\x55\x55\x55\x55\x55\x55\x55\x55\x55", 14));
    // Group records are 14 bytes in every case shown; with no layer chosen every byte is 0x55.
    QCOMPARE(groupFadeRecord({false, false, false, false}, true, D), QByteArray(14, '\x55'));
    // A single-layer record is 5 bytes long.
    QCOMPARE(layerFadeRecord(2, true, D), QByteArray("\x0A\x55\x02\x01\x07", 5));
}

void TestLayerRules::pacerSpacesAndNeverInterleaves()
{
    // The constructor argument is the pause in milliseconds between paced steps, as the 195 ms gap
    // checks below show.
    CommandPacer pacer(200);
    QElapsedTimer clock;
    clock.start();
    QStringList order;
    QList<qint64> at;
    // name is captured by copy because the QString temporary ends once step() returns. order, at
    // and clock are captured by reference, which holds because the test waits for every step
    // before it returns.
    auto step = [&](const QString &name) {
        return [&, name] {
            order << name;
            at << clock.elapsed();
        };
    };
    pacer.run({step("take1 A"), step("take2 A")});
    // run() executes its first step synchronously, and the rest wait on timers.
    QCOMPARE(order, QStringList{"take1 A"});  // the first goes at once
    // A second click during the pause waits for the first pair.
    QTimer::singleShot(50, [&] { pacer.run({step("take1 B"), step("take2 B")}); });
    // QTRY_ spins the event loop, which lets the single-shot and the pacer's timers fire, for up
    // to 3000 ms.
    QTRY_COMPARE_WITH_TIMEOUT(order.size(), 4, 3000);
    QCOMPARE(order, (QStringList{"take1 A", "take2 A", "take1 B", "take2 B"}));
    for (int i = 1; i < at.size(); ++i)
        QVERIFY2(at[i] - at[i - 1] >= 195, qPrintable(QString("gap %1: %2 ms").arg(i).arg(at[i] - at[i - 1])));
    // The pacer reports idle once its queue has drained.
    QVERIFY(!pacer.isBusy());
}

void TestLayerRules::pacerRunsNestedStepsInPlace()
{
    // Duration, Take (which itself pairs two commands), pause, duration.
    CommandPacer pacer(200);
    QElapsedTimer clock;
    clock.start();
    QStringList order;
    QList<qint64> at;
    auto log = [&](const QString &name) {
        order << name;
        at << clock.elapsed();
    };
    pacer.run({[&] {
                   log("duration");
                   // A run() called from inside a running step inserts its steps ahead of the
                   // outer list's remaining ones. Its first step still goes at once.
                   pacer.run({[&] { log("multi1"); }, [&] { log("multi2"); }});
               },
               [&] { log("duration"); }});
    QTRY_COMPARE_WITH_TIMEOUT(order.size(), 4, 3000);
    QCOMPARE(order, (QStringList{"duration", "multi1", "multi2", "duration"}));
    // multi1 runs within the same outer step, with no pause before it.
    QVERIFY(at[1] - at[0] < 150);  // the take's first command goes with the click
    QVERIFY(at[2] - at[1] >= 195);
    // The outer second step waits a full pause after multi2, so the nested pair is never split.
    QVERIFY(at[3] - at[2] >= 195);
}

// QTEST_MAIN supplies main() to run every private slot. The moc include is needed because Q_OBJECT
// is declared in this .cpp.
QTEST_MAIN(TestLayerRules)
#include "tst_layerrules.moc"
