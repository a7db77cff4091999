// The layout canvas: coordinate conversions, drag steps with limits and
// snapping, fit and restore, input drops and the layer label.
#include "LayoutTestUtil.h"

#include "layout/PaintCellCtrl.h"
#include "layout/PicVideoCell.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace layouttest;

// Registers QList<QPoint> as a metatype so that dragSteps_data can use it as a data column and
// dragSteps can read it back with QFETCH.
Q_DECLARE_METATYPE(QList<QPoint>)

namespace {

// A canvas in the layer view with every cell off.
std::unique_ptr<PaintCellCtrl> emptyCanvas(double scale = 8.0)
{
    auto canvas = std::make_unique<PaintCellCtrl>();
    canvas->resize(1400, 900);
    canvas->setScale(scale, scale);
    for (int i = 0; i < 4; ++i) {
        // Passing the corners (0,0) and (-1,-1) gives an invalid rectangle, so each of the four
        // output and four layer slots exists but is switched off.
        canvas->setOutputCell(0, 0, -1, -1, i, false);
        canvas->setLayerCell(0, 0, -1, -1, i, false, 0, 0, false, 5, false);
    }
    // The canvas starts in the layer view. Tests that press or close output cells call
    // enterOutputView themselves.
    canvas->enterLayerView();
    canvas->show();
    return canvas;
}

PicVideoCell *putLayer(PaintCellCtrl &c, int index, const QRect &r, int input = 0)
{
    // The right and bottom are inclusive corner coordinates. A QRect built as (x, y, w, h)
    // therefore becomes a device rectangle of exactly w by h. For example, QRect(0, 0, 1920, 1080)
    // gives right 1919 and bottom 1079.
    c.setLayerCell(r.left(), r.top(), r.right(), r.bottom(), index, true, input, 0, false, 2,
                   false);
    return c.layerCell(index);
}

PicVideoCell *putOutput(PaintCellCtrl &c, int index, const QRect &r)
{
    c.setOutputCell(r.left(), r.top(), r.right(), r.bottom(), index, true);
    return c.outputCell(index);
}

// A point inside hit region `region` of a cell of w x h.
QPoint pointIn(int region, int w, int h)
{
    // Each point lies 5 pixels inside the edges that define its region, well within the corner and
    // edge bands that hitRegions expects; any other value falls through to the centre, region 8.
    switch (region) {
    case 0: return {5, 5};
    case 1: return {5, h - 5};
    case 2: return {w - 5, 5};
    case 3: return {w - 5, h - 5};
    case 4: return {5, h / 2};
    case 5: return {w / 2, 5};
    case 6: return {w - 5, h / 2};
    case 7: return {w / 2, h - 5};
    default: return {w / 2, h / 2};
    }
}

} // namespace

// Each slot builds its own canvas through emptyCanvas and watches the canvas signals with
// QSignalSpy or connected lambdas, so no state is shared between tests.
class TestCanvas : public QObject
{
    Q_OBJECT
private slots:
    void conversions_data();
    void conversions();
    void hitRegions();
    void dragSteps_data();
    void dragSteps();
    void clickWithoutMoveSendsNoRectangle();
    void outputDragReportsOnceAtRelease();
    void resizeLockedCellOnlyMoves();
    void fitAndRestore();
    void fitInsideLimitAndNothingToFit();
    void dropWhenFullDoesNothing();
    void dropReusesOffLayerAtDropPoint();
    void dropCentresInLimit();
    void dropAppendsAndRejectsBadRecords();
    void layerLabels();
    void closeButtonAnnounces();
    void setCellsAndSelection();
};

void TestCanvas::conversions_data()
{
    QTest::addColumn<bool>("toDevice");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QRect>("in");
    QTest::addColumn<QRect>("out");
    // The lambda takes inclusive corners, unlike QRect(x, y, w, h), so r(0, 0, 1919, 1079) is 1920
    // by 1079+1 device pixels.
    auto r = [](int l, int t, int rr, int b) { return QRect(QPoint(l, t), QPoint(rr, b)); };
    // At scale 8.0 the 1920-pixel width becomes 240 canvas pixels, so the right edge is 0 + 240 -
    // 1 = 239. Likewise the 1080-pixel height becomes 135, giving a bottom of 134.
    QTest::newRow("8.0 full HD") << false << 8.0 << r(0, 0, 1919, 1079) << r(0, 0, 239, 134);
    QTest::newRow("left below 2 is 0") << false << 8.0 << r(1, 1, 1920, 1080) << r(0, 0, 239, 134);
    QTest::newRow("v at 1 is 0") << false << 8.0 << r(4, 4, 1923, 1083) << r(0, 0, 239, 134);
    // The size is converted on its own rather than from the right edge. The width 1920/8 = 240
    // added to left 1 gives right 240, and the height 135 added to top 2 gives bottom 136.
    QTest::newRow("v above 1") << false << 8.0 << r(5, 12, 1924, 1091) << r(1, 2, 240, 136);
    QTest::newRow("null stays null") << false << 8.0 << QRect() << QRect();
    // A scale below 1 enlarges. Position 10 / 0.5 = 20, and the width of 10 becomes 20, so the
    // right edge is 39.
    QTest::newRow("zoomed in") << false << 0.5 << r(10, 10, 19, 19) << r(20, 20, 39, 39);
    // The reverse direction multiplies. Left 0 × 8 = 0 and width 240 × 8 = 1920, giving right
    // 1919.
    QTest::newRow("back 8.0") << true << 8.0 << r(0, 0, 239, 134) << r(0, 0, 1919, 1079);
    QTest::newRow("back left below 2") << true << 8.0 << r(1, 1, 240, 135) << r(0, 0, 1919, 1079);
    // Left 2 × 8 = 16, top 3 × 8 = 24. The sizes 240 and 135 scale to 1920 and 1080, so the
    // corners are 16 + 1919 = 1935 and 24 + 1079 = 1103.
    QTest::newRow("back offset") << true << 8.0 << r(2, 3, 241, 137) << r(16, 24, 1935, 1103);
    // Left 33 × 3 = 99. The canvas width 333 becomes 999, so the right edge is 99 + 998 = 1097.
    // The height 200 becomes 600, so the bottom is 99 + 599 = 698.
    QTest::newRow("back 3.0 truncates") << true << 3.0 << r(33, 33, 365, 232)
                                        << r(99, 99, 1097, 698);
    // Below 0 a position is drawn where it is, off the canvas (rounded away
    // from zero as positive ones are); 0 and 1 stay the origin.
    QTest::newRow("negative, off the canvas") << false << 8.0 << r(-100000, -4, -98081, 1075)
                                              << r(-12500, -1, -12261, 133);
    QTest::newRow("-8 is one canvas pixel left") << false << 8.0 << r(-8, 0, 1911, 1079) << r(-1, 0, 238, 134);
    // At scale 0.5 the width of 2,000,000 doubles to 4,000,000, so the right edge is -2000000 +
    // 3999999 = 1999999. The height of 1 becomes 2, so the bottom is 1.
    QTest::newRow("at the range's ends") << false << 0.5 << r(-1000000, 0, 999999, 0)
                                         << r(-2000000, 0, 1999999, 1);
    // -12500 × 8 = -100000 and -1 × 8 = -8. The height 135 becomes 1080, so the bottom is -8 +
    // 1079 = 1071.
    QTest::newRow("back negative") << true << 8.0 << r(-12500, -1, -12261, 133)
                                   << r(-100000, -8, -98081, 1071);
}

void TestCanvas::conversions()
{
    QFETCH(bool, toDevice);
    QFETCH(double, scale);
    QFETCH(QRect, in);
    QFETCH(QRect, out);
    // Both conversions are static and take separate horizontal and vertical scales. Every row
    // passes the same value for both.
    const QRect got = toDevice ? PicVideoCell::toDevice(in, scale, scale)
                               : PicVideoCell::toCanvas(in, scale, scale);
    QCOMPARE(got, out);
}

void TestCanvas::hitRegions()
{
    const int W = 240, H = 135;
    // The expected regions are: 0 top-left, 1 bottom-left, 2 top-right, 3 bottom-right, 4 left, 5
    // top, 6 right, 7 bottom, 8 inside and 9 outside the 240×135 cell. (14,14) still counts as the
    // corner, and (238,60) counts as the right edge.
    const struct { QPoint p; int region; } cases[] = {
        {{0, 0}, 0},     {{14, 14}, 0},    {{3, 130}, 1},    {{230, 3}, 2},
        {{230, 130}, 3}, {{3, 60}, 4},     {{100, 3}, 5},    {{235, 60}, 6},
        {{100, 130}, 7}, {{100, 60}, 8},   {{239, 134}, 3},  {{240, 60}, 9},
        {{-1, 60}, 9},   {{238, 60}, 6},
    };
    for (const auto &c : cases)
        QVERIFY2(PicVideoCell::hitRegionAt(c.p, W, H) == c.region,
                 qPrintable(QString("(%1,%2)").arg(c.p.x()).arg(c.p.y())));
}

void TestCanvas::dragSteps_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<QRect>("cell");
    QTest::addColumn<QRect>("limit");
    QTest::addColumn<QRect>("sibling");
    QTest::addColumn<bool>("siblingIsOutput");
    QTest::addColumn<int>("region");
    QTest::addColumn<QList<QPoint>>("moves");
    QTest::addColumn<QRect>("expected");
    QTest::addColumn<int>("marker");

    auto r = [](int l, int t, int rr, int b) { return QRect(QPoint(l, t), QPoint(rr, b)); };
    // Each row's moves are cumulative canvas offsets from the press point, not from the previous
    // step.
    const QRect M = r(800, 800, 2719, 1879);        // canvas (100,100)-(339,234) at 8.0
    const QRect big = r(0, 0, 3839, 2159);           // canvas (0,0)-(479,269)
    const QRect side = r(0, 200, 1919, 1279);        // canvas (0,25)-(239,159)
    const QRect level = r(0, 0, 1919, 1079);         // canvas (0,0)-(239,134)
    // The neighbour's left, 2003, is one pixel past the right edge that a snapped cell should get,
    // 2002.
    const QRect neighbour = r(2003, 0, 3922, 1079);  // canvas (250,0)-(489,134)
    const int none = PicVideoCell::MarkerNone;

    // The move of (10,7) canvas pixels becomes (80,56) device pixels: 800+80 = 880 and 800+56 =
    // 856. The 1920×1080 size is kept, giving the corners 2799 and 1935.
    QTest::newRow("move") << 8.0 << M << QRect() << QRect() << false << 8
                          << QList<QPoint>{{10, 7}} << r(880, 856, 2799, 1935) << none;
    // At scale 3.0 device left 100 lies at canvas 33. One canvas step gives 34 × 3 = 102, and the
    // device width of 1000 stays, so the right edge is 1101.
    QTest::newRow("move keeps device size at 3.0")
        << 3.0 << r(100, 100, 1099, 699) << QRect() << QRect() << false << 8
        << QList<QPoint>{{1, 1}} << r(102, 102, 1101, 701) << none;
    QTest::newRow("horizontal move keeps the vertical position")
        << 8.0 << r(1920, 300, 3519, 999) << QRect() << QRect() << false << 8
        << QList<QPoint>{{10, 0}} << r(2000, 300, 3599, 999) << none;
    // Only the right edge moves. Canvas right 439 plus 10 gives 449, which becomes device (449+1)
    // × 8 − 1 = 3599, while the device left 1923 is kept as it was.
    QTest::newRow("right edge drag keeps the left")
        << 8.0 << r(1923, 300, 3522, 999) << QRect() << QRect() << false << 6
        << QList<QPoint>{{10, 0}} << r(1923, 300, 3599, 999) << none;
    // The cell spans canvas 100 to 339. Dragging the left edge 500 pixels right stops at a 2-pixel
    // width, putting the left at canvas 338, which is 338 × 8 = 2704 in device pixels.
    QTest::newRow("left edge stops at 2 px") << 8.0 << M << QRect() << QRect() << false << 4
                                             << QList<QPoint>{{500, 0}}
                                             << r(2704, 800, 2719, 1879) << none;
    QTest::newRow("right edge stops at 2 px") << 8.0 << M << QRect() << QRect() << false << 6
                                              << QList<QPoint>{{-500, 0}}
                                              << r(800, 800, 815, 1879) << none;
    QTest::newRow("top edge stops at 2 px") << 8.0 << M << QRect() << QRect() << false << 5
                                            << QList<QPoint>{{0, 500}}
                                            << r(800, 1864, 2719, 1879) << none;
    QTest::newRow("bottom edge stops at 2 px") << 8.0 << M << QRect() << QRect() << false << 7
                                               << QList<QPoint>{{0, -500}}
                                               << r(800, 800, 2719, 815) << none;
    // The second offset, 20, is the total, not an additional 20. Canvas right 339 + 20 = 359
    // becomes (359+1) × 8 − 1 = 2879.
    QTest::newRow("right edge in two steps") << 8.0 << M << QRect() << QRect() << false << 6
                                             << QList<QPoint>{{10, 0}, {20, 0}}
                                             << r(800, 800, 2879, 1879) << none;
    QTest::newRow("left edge in two steps") << 8.0 << M << QRect() << QRect() << false << 4
                                            << QList<QPoint>{{-10, 0}, {-20, 0}}
                                            << r(640, 800, 2719, 1879) << none;
    QTest::newRow("left edge never below 0") << 8.0 << M << QRect() << QRect() << false << 4
                                             << QList<QPoint>{{-500, 0}}
                                             << r(0, 800, 2719, 1879) << none;
    // The limit spans canvas 0 to 479 by 0 to 269. A 240×135 cell can go no further than left 240
    // and top 135, which is device 1920 and 1080.
    QTest::newRow("move against limit keeps size")
        << 8.0 << M << big << QRect() << false << 8 << QList<QPoint>{{1000, 1000}}
        << r(1920, 1080, 3839, 2159) << none;
    QTest::newRow("move past limit origin") << 8.0 << M << big << QRect() << false << 8
                                            << QList<QPoint>{{-500, -500}}
                                            << r(0, 0, 1919, 1079) << none;
    QTest::newRow("corner resize held by limit")
        << 8.0 << M << big << QRect() << false << 3 << QList<QPoint>{{1000, 1000}}
        << r(800, 800, 3839, 2159) << none;
    // Moving 8 canvas pixels right puts the right edge at canvas 247, near the neighbour's 250.
    // The cell snaps so its device right is 2002, and the left becomes 2002 − 1919 = 83.
    QTest::newRow("snap right edge to neighbour, exact device abutment")
        << 8.0 << side << QRect() << neighbour << false << 8 << QList<QPoint>{{8, 0}}
        << r(83, 200, 2002, 1279) << int(PicVideoCell::MarkerRight);
    QTest::newRow("snap to an output window in the layer view")
        << 8.0 << side << QRect() << neighbour << true << 8 << QList<QPoint>{{8, 0}}
        << r(83, 200, 2002, 1279) << int(PicVideoCell::MarkerRight);
    // Both rectangles share the bottom 1079, so the right and bottom edges snap together and the
    // marker names the corner.
    QTest::newRow("corner snap with level bottoms")
        << 8.0 << level << QRect() << neighbour << false << 8 << QList<QPoint>{{8, 0}}
        << r(83, 0, 2002, 1079) << int(PicVideoCell::MarkerBottomRight);
    QTest::newRow("snap dragged right edge only")
        << 8.0 << side << QRect() << neighbour << false << 6 << QList<QPoint>{{9, 0}}
        << r(0, 200, 2002, 1279) << int(PicVideoCell::MarkerRight);
    QTest::newRow("snap left edge to neighbour's right")
        << 8.0 << r(4000, 200, 5919, 1279) << QRect() << neighbour << false << 8
        << QList<QPoint>{{-8, 0}} << r(3923, 200, 5842, 1279) << int(PicVideoCell::MarkerLeft);
    // Here the right edge only reaches canvas 243, too far from 250 to snap, so the cell just
    // moves 4 × 8 = 32.
    QTest::newRow("no snap beyond 5 px") << 8.0 << side << QRect() << neighbour << false << 8
                                         << QList<QPoint>{{4, 0}} << r(32, 200, 1951, 1279)
                                         << none;
}

void TestCanvas::dragSteps()
{
    QFETCH(double, scale);
    QFETCH(QRect, cell);
    QFETCH(QRect, limit);
    QFETCH(QRect, sibling);
    QFETCH(bool, siblingIsOutput);
    QFETCH(int, region);
    QFETCH(QList<QPoint>, moves);
    QFETCH(QRect, expected);
    QFETCH(int, marker);

    auto canvas = emptyCanvas(scale);
    // The sibling goes into layer slot 1 or output slot 0 before the dragged layer, in slot 0, is
    // placed. An invalid sibling rectangle means the row has no sibling.
    if (sibling.isValid()) {
        if (siblingIsOutput)
            putOutput(*canvas, 0, sibling);
        else
            putLayer(*canvas, 1, sibling);
    }
    PicVideoCell *c = putLayer(*canvas, 0, cell);
    c->setLimitRect(limit);
    QSignalSpy rects(canvas.get(), &PaintCellCtrl::SigMouseMoveLayerCell);

    // The press point is local to the cell. startOnCanvas keeps the same point in canvas
    // coordinates, so later offsets stay fixed while the cell itself moves.
    const QPoint start = pointIn(region, c->width(), c->height());
    const QPoint startOnCanvas = c->pos() + start;
    press(c, start);
    QCOMPARE(c->hitRegion(), region);
    // The current c->pos() is subtracted on every step because the cell follows the drag. Without
    // it, each move would add the cell's own displacement a second time.
    for (const QPoint &d : moves)
        move(c, startOnCanvas + d - c->pos());
    QCOMPARE(c->deviceRect(), expected);
    QCOMPARE(c->snapMarker(), marker);
    QVERIFY(c->width() >= 2 && c->height() >= 2);
    // During the drag only the cell's own state changes. The canvas reports the final rectangle
    // once, on release, and then clears the snap marker and hit region.
    QCOMPARE(rects.count(), 0);  // nothing before the release

    release(c, startOnCanvas + moves.last() - c->pos());
    QCOMPARE(c->snapMarker(), int(PicVideoCell::MarkerNone));
    QCOMPARE(c->hitRegion(), int(PicVideoCell::RegionNone));
    QCOMPARE(rects.count(), 1);
    QCOMPARE(rects.at(0).at(0).toRect(), expected);
}

void TestCanvas::clickWithoutMoveSendsNoRectangle()
{
    auto canvas = emptyCanvas();
    // The layer sits in slot 2 and takes input 3. The click signals should carry the slot number
    // and the input number respectively.
    PicVideoCell *layer = putLayer(*canvas, 2, QRect(0, 0, 1920, 1080), 3);
    putLayer(*canvas, 1, QRect(2000, 0, 1920, 1080));
    QSignalSpy rects(canvas.get(), &PaintCellCtrl::SigMouseMoveLayerCell);
    QSignalSpy clicks(canvas.get(), &PaintCellCtrl::SigClickLayerCell);
    QSignalSpy sources(canvas.get(), &PaintCellCtrl::ClickCellEvent);

    // A press and release at the same point select the cell and report a click, but no rectangle,
    // because nothing moved.
    press(layer, {100, 60});
    release(layer, {100, 60});
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(clicks.at(0).at(0).toInt(), 2);
    QCOMPARE(sources.count(), 1);
    QCOMPARE(sources.at(0).at(0).toInt(), 3);
    QCOMPARE(rects.count(), 0);
    QVERIFY(layer->isSelected());
    QVERIFY(!canvas->layerCell(1)->isSelected());

    // A press outside the cell or with another button grabs nothing.
    sendMouse(layer, QEvent::MouseButtonPress, {500, 500});
    QCOMPARE(clicks.count(), 1);
}

void TestCanvas::outputDragReportsOnceAtRelease()
{
    auto canvas = emptyCanvas();
    canvas->enterOutputView();
    PicVideoCell *out = putOutput(*canvas, 1, QRect(0, 0, 1920, 1080));
    QSignalSpy opRects(canvas.get(), &PaintCellCtrl::SigMouseMoveOPCell);
    QSignalSpy layerRects(canvas.get(), &PaintCellCtrl::SigMouseMoveLayerCell);
    QSignalSpy clicks(canvas.get(), &PaintCellCtrl::SigClickOutputCell);
    press(out, {100, 60});
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(clicks.at(0).at(0).toInt(), 1);
    // The second move repeats the same local point. Because the cell already moved 10 canvas
    // pixels, it moves another 10, for 20 × 8 = 160 device pixels in total.
    move(out, {110, 60});
    move(out, {110, 60});  // the cell followed the first step: 10 more
    QCOMPARE(opRects.count(), 0);
    release(out, {110, 60});
    QCOMPARE(opRects.count(), 1);
    // The output's rectangle goes out on SigMouseMoveOPCell only. The layer rectangle signal must
    // stay silent in the output view.
    QCOMPARE(opRects.at(0).at(0).toRect(), QRect(160, 0, 1920, 1080));
    QCOMPARE(layerRects.count(), 0);
}

void TestCanvas::resizeLockedCellOnlyMoves()
{
    auto canvas = emptyCanvas();
    PicVideoCell *c = putLayer(*canvas, 0, QRect(800, 800, 1920, 1080));
    canvas->setLayerResizeLocked(0, true);
    QSignalSpy rects(canvas.get(), &PaintCellCtrl::SigMouseMoveLayerCell);
    // This spy watches the same signal as rects. After rects.clear() it still holds the earlier
    // drag, so a count of 1 proves that the double-click added nothing.
    QSignalSpy fits(canvas.get(), &PaintCellCtrl::SigMouseMoveLayerCell);

    // With resizing locked, an edge press grabs no region, so the move that follows leaves the
    // rectangle and signals untouched.
    press(c, {5, 60});  // left edge
    QCOMPARE(c->hitRegion(), int(PicVideoCell::RegionNone));
    move(c, {-20, 60});
    release(c, {-20, 60});
    QCOMPARE(c->deviceRect(), QRect(800, 800, 1920, 1080));
    QCOMPARE(rects.count(), 0);

    press(c, {100, 60});
    QCOMPARE(c->hitRegion(), 8);
    move(c, {110, 60});
    release(c, {110, 60});
    QCOMPARE(c->deviceRect(), QRect(880, 800, 1920, 1080));
    QCOMPARE(rects.count(), 1);

    // No fit for a locked layer either.
    putOutput(*canvas, 0, QRect(0, 0, 3840, 2160));
    rects.clear();
    doubleClick(c, {100, 60});
    QCOMPARE(c->deviceRect(), QRect(880, 800, 1920, 1080));
    QCOMPARE(fits.count(), 1);  // only the earlier drag
}

void TestCanvas::fitAndRestore()
{
    auto canvas = emptyCanvas();
    // Outputs 0 and 1 lie side by side. The layer, spanning device 1000 to 2999, overlaps both, so
    // the fit should cover their union, 3840×1080.
    putOutput(*canvas, 0, QRect(0, 0, 1920, 1080));
    putOutput(*canvas, 1, QRect(1920, 0, 1920, 1080));
    putOutput(*canvas, 2, QRect(0, 3000, 1920, 1080));  // not under the layer
    const QRect start(QPoint(1000, 200), QPoint(2999, 999));
    PicVideoCell *c = putLayer(*canvas, 0, start);
    QSignalSpy rects(canvas.get(), &PaintCellCtrl::SigMouseMoveLayerCell);

    doubleClick(c, {50, 50});
    QCOMPARE(c->deviceRect(), QRect(0, 0, 3840, 1080));
    QCOMPARE(rects.count(), 1);
    QCOMPARE(rects.at(0).at(0).toRect(), QRect(0, 0, 3840, 1080));

    // The second double-click returns the rectangle kept from before the fit and reports it as a
    // second rectangle.
    doubleClick(c, {50, 50});
    QCOMPARE(c->deviceRect(), start);
    QCOMPARE(rects.count(), 2);
    QCOMPARE(rects.at(1).at(0).toRect(), start);

    // Double-clicks on output cells do nothing.
    canvas->enterOutputView();
    doubleClick(canvas->outputCell(0), {50, 50});
    QCOMPARE(rects.count(), 2);
}

void TestCanvas::fitInsideLimitAndNothingToFit()
{
    auto canvas = emptyCanvas();
    putOutput(*canvas, 0, QRect(0, 0, 1920, 1080));
    putOutput(*canvas, 1, QRect(1920, 0, 1920, 1080));
    const QRect start(QPoint(1000, 200), QPoint(2999, 999));
    PicVideoCell *c = putLayer(*canvas, 0, start);
    // The limit covers only output 0, so the fit is cut down to 1920×1080 even though the layer
    // also overlaps output 1.
    c->setLimitRect(QRect(0, 0, 1920, 1080));
    QSignalSpy rects(canvas.get(), &PaintCellCtrl::SigMouseMoveLayerCell);
    doubleClick(c, {50, 50});
    QCOMPARE(c->deviceRect(), QRect(0, 0, 1920, 1080));
    // The old rectangle lies outside the limit: no restore.
    doubleClick(c, {50, 50});
    QCOMPARE(c->deviceRect(), QRect(0, 0, 1920, 1080));
    QCOMPARE(rects.count(), 2);

    // A layer over no output window is left alone.
    PicVideoCell *far = putLayer(*canvas, 1, QRect(20000, 20000, 1920, 1080));
    doubleClick(far, {50, 50});
    QCOMPARE(far->deviceRect(), QRect(20000, 20000, 1920, 1080));
    QCOMPARE(rects.count(), 2);
}

// All four layer slots are on, so a drop has nowhere to go and must emit nothing and create no
// fifth slot.
void TestCanvas::dropWhenFullDoesNothing()
{
    auto canvas = emptyCanvas();
    for (int i = 0; i < 4; ++i)
        putLayer(*canvas, i, QRect(i * 100, 0, 1920, 1080));
    QSignalSpy any(canvas.get(), &PaintCellCtrl::SigLayerCellOnOff);
    QSignalSpy clicks(canvas.get(), &PaintCellCtrl::SigClickLayerCell);
    drop(canvas.get(), {300, 300}, dragRecord(1, 0, false, 2));
    QCOMPARE(any.count(), 0);
    QCOMPARE(clicks.count(), 0);
    QCOMPARE(canvas->layerCells().size(), 4);

    // maxLayers counts, not the list length.
    canvas->setLayerCell(0, 0, -1, -1, 3, false, 0, 0, false, 5, false);
    // With slot 3 switched off the list still holds four cells. Three are on, which already
    // reaches the maximum of 3, so the drop is still refused.
    canvas->setMaxLayers(3);
    drop(canvas.get(), {300, 300}, dragRecord(1, 0, false, 2));
    QCOMPARE(any.count(), 0);
}

void TestCanvas::dropReusesOffLayerAtDropPoint()
{
    auto canvas = emptyCanvas();
    putLayer(*canvas, 0, QRect(0, 0, 1920, 1080));
    putLayer(*canvas, 1, QRect(0, 0, 1920, 1080));
    putLayer(*canvas, 2, QRect(0, 0, 1920, 1080));
    // Clearing slot 1 leaves a free slot between two that are on. The drop should reuse it rather
    // than append a new one.
    canvas->setLayerCell(0, 0, -1, -1, 1, false, 0, 0, false, 5, false);  // layer 2 off

    QStringList order;
    connect(canvas.get(), &PaintCellCtrl::SigClickLayerCell, this,
            [&](int i) { order << QString("click %1").arg(i); });
    connect(canvas.get(), &PaintCellCtrl::ClickCellEvent, this,
            [&](int in, int a) { order << QString("cell %1 %2").arg(in).arg(a); });
    connect(canvas.get(), &PaintCellCtrl::SigLayerInputSrcChange, this,
            [&](int l, int in, int a) { order << QString("source %1 %2 %3").arg(l).arg(in).arg(a); });
    connect(canvas.get(), &PaintCellCtrl::SigMouseMoveLayerCell, this, [&](QRect r) {
        order << QString("rect %1 %2 %3 %4").arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom());
    });
    connect(canvas.get(), &PaintCellCtrl::SigLayerCellOnOff, this,
            [&](int l, bool on) { order << QString("on %1 %2").arg(l).arg(on); });

    // The record carries input 5, half 1, split on and type 4. The drop point (100,50) at scale 8
    // becomes device (800,400). With a 1920×1080 size, the right and bottom edges are 2719 and
    // 1479.
    QVERIFY(drop(canvas.get(), {100, 50}, dragRecord(5, 1, true, 4)));
    QCOMPARE(order, QStringList({"click 1", "cell 5 1", "source 1 5 1", "rect 800 400 2719 1479",
                                 "on 1 1"}));
    PicVideoCell *c = canvas->layerCell(1);
    QVERIFY(c->isOn() && c->isVisible() && c->isSelected());
    QVERIFY(!canvas->layerCell(0)->isSelected() && !canvas->layerCell(2)->isSelected());
    // Slot 1 is shown as "Layer 2". Type 4 names "DP", and half 1 of a split input adds "-R".
    QCOMPARE(c->title(), QString("Layer 2: Input  DP-R"));
    QCOMPARE(c->inputIndex(), 5);
    QCOMPARE(c->areaIndex(), 1);
}

// Layer 1 is limited to 1920×1080 and then switched off, so the drop reuses it.
void TestCanvas::dropCentresInLimit()
{
    auto canvas = emptyCanvas();
    putLayer(*canvas, 0, QRect(0, 0, 1920, 1080));
    putLayer(*canvas, 1, QRect(0, 0, 1920, 1080));
    canvas->setLayerLimitRect(1, QRect(0, 0, 1920, 1080));
    canvas->setLayerCell(0, 0, -1, -1, 1, false, 0, 0, false, 5, false);
    QSignalSpy rects(canvas.get(), &PaintCellCtrl::SigMouseMoveLayerCell);
    drop(canvas.get(), {100, 50}, dragRecord(0, 0, false, 1));
    QCOMPARE(rects.count(), 1);
    // The expected rectangle is centred in the limit: (1920 − 960)/2 = 480 and (1080 − 540)/2 =
    // 270.
    QCOMPARE(rects.at(0).at(0).toRect(), QRect(480, 270, 960, 540));

    // Inside the limit the drop point stands.
    canvas->setLayerCell(0, 0, -1, -1, 1, false, 0, 0, false, 5, false);
    canvas->setLayerLimitRect(1, QRect(0, 0, 3840, 2160));
    drop(canvas.get(), {10, 10}, dragRecord(0, 0, false, 1));
    // Here the drop point (10,10) becomes device (80,80), and the rectangle already lies inside
    // the larger limit, so it is kept as it is.
    QCOMPARE(rects.at(1).at(0).toRect(), QRect(80, 80, 1920, 1080));
}

// After the maximum is raised to 5, four cells that are on leave room for one more. A valid drop
// should append slot 4.
void TestCanvas::dropAppendsAndRejectsBadRecords()
{
    auto canvas = emptyCanvas();
    for (int i = 0; i < 4; ++i)
        putLayer(*canvas, i, QRect(0, 0, 1920, 1080));
    canvas->setMaxLayers(5);
    QSignalSpy ons(canvas.get(), &PaintCellCtrl::SigLayerCellOnOff);

    // A record that is too short, names no input or has another format.
    QVERIFY(!drop(canvas.get(), {10, 10}, QByteArray(12, '\0')));
    QVERIFY(!drop(canvas.get(), {10, 10}, dragRecord(42, 0, false, 1)));
    QVERIFY(!drop(canvas.get(), {10, 10}, dragRecord(1, 0, false, 1), "text/plain"));
    QCOMPARE(ons.count(), 0);

    // Input 6 with no type is labelled a tile: source 6 gives "Tile 1" here, and layerLabels
    // expects source 7 to give "Tile 2".
    QVERIFY(drop(canvas.get(), {10, 10}, dragRecord(6, 0, false, 0)));
    QCOMPARE(canvas->layerCells().size(), 5);
    QCOMPARE(ons.count(), 1);
    QCOMPARE(ons.at(0).at(0).toInt(), 4);
    QCOMPARE(canvas->layerCell(4)->title(), QString("Layer 5: Tile  1"));
    QVERIFY(!canvas->layerCell(0)->isSelected());
}

void TestCanvas::layerLabels()
{
    QCOMPARE(PaintCellCtrl::layerLabel(0, 4, 1, true, "DP"), QString("Layer 1: Input  DP-R"));
    QCOMPARE(PaintCellCtrl::layerLabel(0, 4, 0, true, "DP"), QString("Layer 1: Input  DP-L"));
    // When not split, the label is the source number plus one followed by the type name, so source
    // 2 shows as "3HDMI". The next row expects the split flag to leave this label unchanged.
    QCOMPARE(PaintCellCtrl::layerLabel(1, 2, 0, false, "HDMI"), QString("Layer 2: Input  3HDMI"));
    QCOMPARE(PaintCellCtrl::layerLabel(1, 2, 0, true, "HDMI"), QString("Layer 2: Input  3HDMI"));
    QCOMPARE(PaintCellCtrl::layerLabel(3, 7, 0, false, ""), QString("Layer 4: Tile  2"));
    // A source number that names no input or tile is not a tile.
    QCOMPARE(PaintCellCtrl::layerLabel(0, PaintCellCtrl::unknownSource(255), 0, false, ""),
             QString("Layer 1: Unknown (255)"));
    // Source 8 names neither an input nor a tile, so only the raw number is shown.
    QCOMPARE(PaintCellCtrl::layerLabel(0, 8, 0, false, ""), QString("Layer 1: Unknown (8)"));
    QCOMPARE(PaintCellCtrl::typeName(4), QString("DP"));
    QCOMPARE(PaintCellCtrl::typeName(5), QString());

    // A source change through the input page relabels the selected layer.
    auto canvas = emptyCanvas();
    putLayer(*canvas, 0, QRect(0, 0, 1920, 1080));
    QSignalSpy sources(canvas.get(), &PaintCellCtrl::SigLayerInputSrcChange);
    // This call carries no layer number. The only layer on the canvas takes the new label and
    // announces the change once.
    canvas->OnChangeCellInput(4, 1, true, "DP");
    QCOMPARE(canvas->layerCell(0)->title(), QString("Layer 1: Input  DP-R"));
    QCOMPARE(sources.count(), 1);
    // This call names layer 0 explicitly. Its final false argument relabels without emitting, so
    // the count stays at 1.
    canvas->On_ChangeInputSrcEvent(0, 1, 0, false, "DVI", false);
    QCOMPARE(canvas->layerCell(0)->title(), QString("Layer 1: Input  2DVI"));
    QCOMPARE(sources.count(), 1);
    // Layer 9 does not exist. Even with announcement requested, nothing is emitted.
    canvas->On_ChangeInputSrcEvent(9, 1, 0, false, "DVI", true);  // no such layer
    QCOMPARE(sources.count(), 1);
}

void TestCanvas::closeButtonAnnounces()
{
    auto canvas = emptyCanvas();
    PicVideoCell *c = putLayer(*canvas, 2, QRect(0, 0, 1920, 1080));
    QSignalSpy layerOff(canvas.get(), &PaintCellCtrl::SigLayerCellOnOff);
    // Closing from the button switches the layer off, hides it and reports (2, false) on the layer
    // on/off signal.
    QTest::mouseClick(c->closeButton(), Qt::LeftButton);
    QCOMPARE(layerOff.count(), 1);
    QCOMPARE(layerOff.at(0).at(0).toInt(), 2);
    QCOMPARE(layerOff.at(0).at(1).toBool(), false);
    QVERIFY(!c->isOn() && !c->isVisible());

    canvas->enterOutputView();
    PicVideoCell *o = putOutput(*canvas, 1, QRect(0, 0, 1920, 1080));
    QSignalSpy outOff(canvas.get(), &PaintCellCtrl::SigOutputCellOnOff);
    QTest::mouseClick(o->closeButton(), Qt::LeftButton);
    QCOMPARE(outOff.count(), 1);
    QCOMPARE(outOff.at(0).at(0).toInt(), 1);

    // Off cells take no part in snapping.
    PicVideoCell *m = putLayer(*canvas, 0, QRect(QPoint(0, 200), QPoint(1919, 1279)));
    canvas->enterLayerView();
    // This is the neighbour from the snap tests, at canvas 250. Switching it off on the next line
    // should let the 8-pixel move place m at 8 × 8 = 64 without snapping.
    putLayer(*canvas, 1, QRect(QPoint(2003, 0), QPoint(3922, 1079)));
    canvas->setLayerCell(0, 0, -1, -1, 1, false, 0, 0, false, 5, false);
    press(m, {100, 60});
    move(m, {108, 60});
    QCOMPARE(m->snapMarker(), int(PicVideoCell::MarkerNone));
    QCOMPARE(m->deviceRect().left(), 64);
    release(m, {108, 60});
}

void TestCanvas::setCellsAndSelection()
{
    auto canvas = emptyCanvas();
    QSignalSpy outClicks(canvas.get(), &PaintCellCtrl::SigClickOutputCell);
    // Slot 4 is one past the four slots made by emptyCanvas, so the list grows to five. The
    // invalid rectangle becomes 1920×1080.
    canvas->setOutputCell(0, 0, -1, -1, 4, true);  // appended, invalid rectangle replaced
    QCOMPARE(canvas->outputCells().size(), 5);
    QCOMPARE(canvas->outputCell(4)->title(), QString("Output5"));
    QCOMPARE(canvas->outputCell(4)->deviceRect(), QRect(0, 0, 1920, 1080));
    QVERIFY(!canvas->outputCell(4)->isVisible());  // the layer view shows outlines
    // Cells drawn from the processor's data keep the operator's selection and
    // announce nothing: the panels go on editing what the operator chose.
    canvas->On_SigSelectOpCell(2);
    putOutput(*canvas, 3, QRect(0, 0, 1920, 1080));
    QCOMPARE(outClicks.count(), 0);
    QVERIFY(canvas->outputCell(2)->isSelected() && !canvas->outputCell(3)->isSelected());
    QSignalSpy redrawClicks(canvas.get(), &PaintCellCtrl::SigClickLayerCell);
    canvas->On_SigSelectLayerCell(1);
    putLayer(*canvas, 2, QRect(0, 0, 1920, 1080));
    putLayer(*canvas, 3, QRect(0, 0, 1920, 1080));
    canvas->setLayerCell(0, 0, -1, -1, 1, false, 0, 0, false, 5, false);
    QCOMPARE(redrawClicks.count(), 0);
    QVERIFY(canvas->layerCell(1)->isSelected());
    QVERIFY(!canvas->layerCell(2)->isSelected() && !canvas->layerCell(3)->isSelected());

    QSignalSpy cellEvents(canvas.get(), &PaintCellCtrl::ClickCellEvent);
    // Redrawing layers with inputs 2 and 3 sets up the input that the following selection should
    // announce.
    putLayer(*canvas, 0, QRect(0, 0, 1920, 1080), 2);
    putLayer(*canvas, 1, QRect(0, 0, 1920, 1080), 3);
    cellEvents.clear();
    // Selecting through this slot moves the selection to layer 0 and reports its input, 2, on
    // ClickCellEvent.
    canvas->On_SigSelectLayerCell(0);
    QVERIFY(canvas->layerCell(0)->isSelected() && !canvas->layerCell(1)->isSelected());
    QCOMPARE(cellEvents.count(), 1);
    QCOMPARE(cellEvents.at(0).at(0).toInt(), 2);

    QSignalSpy layerClicks(canvas.get(), &PaintCellCtrl::SigClickLayerCell);
    // Re-announcing emits the current layer selection again, here slot 0, as if it had just been
    // clicked.
    canvas->reannounceSelection();
    QCOMPARE(layerClicks.count(), 1);
    QCOMPARE(layerClicks.at(0).at(0).toInt(), 0);

    // A layer switched on with announcement reports its rectangle and state.
    QSignalSpy rects(canvas.get(), &PaintCellCtrl::SigMouseMoveLayerCell);
    QSignalSpy ons(canvas.get(), &PaintCellCtrl::SigLayerCellOnOff);
    // The final true asks the canvas to report the new rectangle and the on state.
    canvas->setLayerCell(100, 100, 1999, 1179, 2, true, 1, 0, false, 1, true);
    QCOMPARE(rects.count(), 1);
    QCOMPARE(ons.count(), 1);
    QCOMPARE(ons.at(0).at(1).toBool(), true);
    // Switching off with announcement reports false. The next call, with false, switches off
    // silently.
    canvas->setLayerCell(0, 0, -1, -1, 2, false, 0, 0, false, 5, true);
    QCOMPARE(ons.count(), 2);
    QCOMPARE(ons.at(1).at(1).toBool(), false);
    canvas->setLayerCell(0, 0, -1, -1, 3, false, 0, 0, false, 5, false);  // silent
    QCOMPARE(ons.count(), 2);

    // Operations on missing cells are ignored.
    canvas->setLayerRect(17, QRect(0, 0, 10, 10));
    canvas->setOutputRect(-1, QRect(0, 0, 10, 10));
    canvas->setLayerSubtitle(9, "x");
    // Invalid rectangles leave the cell as it was.
    canvas->setLayerRect(0, QRect(QPoint(10, 10), QPoint(5, 5)));
    QCOMPARE(canvas->layerCell(0)->deviceRect(), QRect(0, 0, 1920, 1080));
}

// Creates the application object the widgets need, then runs every private slot of TestCanvas in
// declaration order.
QTEST_MAIN(TestCanvas)
#include "tst_canvas.moc"
