// Rules of the output side: the canvas cell of each output record, the
// automatic arrangement (with an output switched off, and with the first of
// the range off), the resolution lists, and the custom-timing corrections.
#include "outputs/OutputRules.h"

#include <QtTest>

using namespace OutputRules;

namespace {

// One output window as a test row states it: whether the output is on, its canvas position x,y and
// its size w,h.
struct Win {
    bool on;
    int x, y, w, h;
};

// Builds a model with the given working and output mode and writes the windows into consecutive
// output records from firstRecord on; records past the list keep MData's defaults, so firstRecord
// plus the list's size must stay within the output records.
MData withWindows(int work, int outputMode, const QList<Win> &wins, int firstRecord = 0)
{
    MData d;
    d.SYSTEMWORK = work;
    d.M_OutputData.OUTPUTMODE = outputMode;
    for (int k = 0; k < wins.size(); ++k) {
        M_OPDisplayCfg &r = d.M_OutputData.M_OPDisplayCfg[firstRecord + k];
        r.OnOff = wins[k].on;
        r.OUTPUTMOSAICHS = wins[k].x;
        r.OUTPUTMOSAICHACT = wins[k].y;
        // Width and height go into both the mosaic size and the window size, cast to uint16_t
        // first, so both fields hold the same value.
        r.OUTPUTMOSAICVS = r.OUTPUTVS = uint16_t(wins[k].w);
        r.OUTPUTMOSAICVACT = r.OUTPUTVACT = uint16_t(wins[k].h);
    }
    return d;
}

// Joins "x,y" of records first up to end (end excluded) with spaces, e.g. "0,0 960,0 0,540
// 960,540", the form of the expected columns below.
QString places(const MData &d, int first, int end)
{
    QStringList out;
    for (int i = first; i < end; ++i) {
        const M_OPDisplayCfg &r = d.M_OutputData.M_OPDisplayCfg[i];
        out << QString("%1,%2").arg(r.OUTPUTMOSAICHS).arg(r.OUTPUTMOSAICHACT);
    }
    return out.join(' ');
}

// A timing from a table row: hact vact htot vtot hsync vsync hbp vbp.
CustomTiming timingOfFields(int outputMode, bool advance, const QList<int> &fields, double fps)
{
    // Fields come in the table's order, so fields must hold at least eight values; outputMode and
    // advance choose which bounds correct() and settle() apply.
    CustomTiming t;
    t.outputMode = outputMode;
    t.advance = advance;
    t.hact = fields[0];
    t.vact = fields[1];
    t.htot = fields[2];
    t.vtot = fields[3];
    t.hsync = fields[4];
    t.vsync = fields[5];
    t.hbp = fields[6];
    t.vbp = fields[7];
    t.fps = fps;
    return t;
}

// The same order as text, then the frame rate as the FPS field shows it.
QString timingText(const CustomTiming &t)
{
    // The frame rate goes through fpsText, so 60.0 reads "60" and 59.94 reads "59.94", as the
    // expected strings show.
    return QString("%1 %2 %3 %4 %5 %6 %7 %8 %9")
        .arg(t.hact).arg(t.vact).arg(t.htot).arg(t.vtot).arg(t.hsync)
        .arg(t.vsync).arg(t.hbp).arg(t.vbp).arg(fpsText(t.fps));
}

} // namespace

// These declarations let QTest use Win, Arrangement and TimingField as column types for addColumn
// and QFETCH.
Q_DECLARE_METATYPE(Win)
Q_DECLARE_METATYPE(OutputRules::Arrangement)
Q_DECLARE_METATYPE(OutputRules::TimingField)

class TestOutputRules : public QObject
{
    Q_OBJECT
private slots:
    // Each _data slot fills the rows that QtTest then runs through the slot of the same name.
    void cellsAndRecords_data();
    void cellsAndRecords();
    void arrangement_data();
    void arrangement();
    void arrangementBeyondTheCanvas_data();
    void arrangementBeyondTheCanvas();
    void settledTimingStaysInItsFields_data();
    void settledTimingStaysInItsFields();
    void listedResolutionNeverEchoesAnImpossibleTiming();
    void resolutionLists();
    void corrections_data();
    void corrections();
    void zeroRateOrTotalKeepsFixedBounds();
};

void TestOutputRules::cellsAndRecords_data()
{
    QTest::addColumn<int>("work");
    QTest::addColumn<int>("outputMode");
    QTest::addColumn<int>("cell");
    QTest::addColumn<int>("record");
    QTest::addColumn<int>("first");
    // Rows read as mode, output mode, cell, record, first of the arrangement range: in mosaic DVI
    // cell 1 is record 1 and the range starts at 0, in mosaic HDMI cell 1 is record 5 and the
    // range starts at 4.
    QTest::newRow("mosaic DVI") << 0 << 0 << 1 << 1 << 0;
    QTest::newRow("mosaic HDMI") << 0 << 1 << 1 << 5 << 4;
    QTest::newRow("switcher DVI") << 2 << 0 << 1 << 5 << 4;
    QTest::newRow("switcher HDMI") << 2 << 1 << 0 << 4 << 4;
    QTest::newRow("backup DVI") << 4 << 0 << 3 << 3 << 0;
    QTest::newRow("backup HDMI") << 4 << 1 << 0 << 4 << 4;
}

void TestOutputRules::cellsAndRecords()
{
    QFETCH(int, work);
    QFETCH(int, outputMode);
    QFETCH(int, cell);
    QFETCH(int, record);
    QFETCH(int, first);
    MData d;
    d.SYSTEMWORK = work;
    d.M_OutputData.OUTPUTMODE = outputMode;
    // Both directions are checked, so recordOfCell and cellOfRecord must stay each other's inverse
    // for every row.
    QCOMPARE(recordOfCell(d, cell), record);
    QCOMPARE(cellOfRecord(d, record), cell);
    QCOMPARE(arrangementRange(d).first, first);
    // A range starting at 4 holds two records (4 and 5), one starting at 0 holds four (0 to 3);
    // e.g. switcher HDMI gives first 4, end 6.
    QCOMPARE(arrangementRange(d).end, first + (first == 4 ? 2 : 4));
}

void TestOutputRules::arrangement_data()
{
    QTest::addColumn<int>("outputMode");
    QTest::addColumn<QList<Win>>("wins");
    QTest::addColumn<OutputRules::Arrangement>("how");
    QTest::addColumn<QString>("expected");  // x,y of every record of the range
    QTest::addColumn<QList<int>>("moved");

    // Records 1 to 3 start at scattered places so that every record but the anchor must move; the
    // moved list never names record 0.
    const Win a{true, 0, 0, 960, 540};
    const QList<Win> four{a, {true, 5, 5, 960, 540}, {true, 7, 7, 960, 540}, {true, 9, 9, 960, 540}};
    // With the anchor at 0,0 and 960 x 540 outputs, the grid puts record 1 at 960,0, record 2 at
    // 0,540 and record 3 at 960,540.
    QTest::newRow("2x2") << 0 << four << Arrangement::Grid2x2 << "0,0 960,0 0,540 960,540"
                         << QList<int>{1, 2, 3};
    // Horizontal steps x by each width: 0, 960, 1920, 2880; vertical steps y by each height: 0,
    // 540, 1080, 1620.
    QTest::newRow("horizontal") << 0 << four << Arrangement::Horizontal
                                << "0,0 960,0 1920,0 2880,0" << QList<int>{1, 2, 3};
    QTest::newRow("vertical") << 0 << four << Arrangement::Vertical << "0,0 0,540 0,1080 0,1620"
                              << QList<int>{1, 2, 3};
    // Anchored where the first output is: the others follow it.
    const QList<Win> shifted{{true, 100, 200, 960, 540}, {true, 0, 0, 960, 540},
                             {true, 0, 0, 960, 540}, {true, 0, 0, 960, 540}};
    // Every place is offset by the anchor: 100 + 960 = 1060 and 200 + 540 = 740.
    QTest::newRow("2x2 from an anchor") << 0 << shifted << Arrangement::Grid2x2
                                        << "100,200 1060,200 100,740 1060,740" << QList<int>{1, 2, 3};

    QList<Win> twoOff = four;
    // The switched-off record keeps its 7,7 and takes no slot, so record 3 lands at 1920,0 right
    // after record 1, and only records 1 and 3 are reported moved.
    twoOff[2] = {false, 7, 7, 960, 540};
    QTest::newRow("horizontal, output 2 off") << 0 << twoOff << Arrangement::Horizontal
                                              << "0,0 960,0 7,7 1920,0" << QList<int>{1, 3};

    // The first of the range off: the first output that is on anchors,
    // nothing lands on top of it or at negative places.
    QList<Win> firstOff{{false, 0, 0, 0, 0}, {true, 300, 100, 960, 540},
                        {true, 0, 0, 960, 540}, {true, 0, 0, 960, 540}};
    // Record 0 is off and stays at 0,0; record 1 anchors at 300,100, so records 2 and 3 go to 300
    // + 960 = 1260 and 300 + 1920 = 2220, both at y 100.
    QTest::newRow("horizontal, first off") << 0 << firstOff << Arrangement::Horizontal
                                           << "0,0 300,100 1260,100 2220,100" << QList<int>{2, 3};
    // In the grid the anchor takes the first slot: record 2 goes right of it at 1260,100 and
    // record 3 below it at 300,100 + 540 = 640.
    QTest::newRow("2x2, first off") << 0 << firstOff << Arrangement::Grid2x2
                                    << "0,0 300,100 1260,100 300,640" << QList<int>{2, 3};

    // HDMI: records 4 and 5.
    const QList<Win> wide{{true, 0, 0, 3840, 1080}, {true, 0, 0, 3840, 1080}};
    // HDMI arranges records 4 and 5 only; vertical puts record 5 at 0 + 1080 below record 4.
    QTest::newRow("HDMI vertical") << 1 << wide << Arrangement::Vertical << "0,0 0,1080"
                                   << QList<int>{5};
    // With no output on nothing moves and the moved list is empty; records 2 and 3 were never
    // written and show MData's default 0,0.
    QTest::newRow("nothing on") << 0 << QList<Win>{{false, 1, 1, 9, 9}, {false, 2, 2, 9, 9}}
                                << Arrangement::Horizontal << "1,1 2,2 0,0 0,0" << QList<int>{};
}

// Outputs as wide as a processor may claim: the sums are taken wide and an
// arrangement that would place an output beyond the canvas range moves
// nothing (a normal build would have sent wrapped negative positions).
void TestOutputRules::arrangementBeyondTheCanvas_data()
{
    QTest::addColumn<QList<Win>>("wins");
    QTest::addColumn<OutputRules::Arrangement>("how");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("expected");

    // Four outputs a thousand million wide sum to four thousand million, past the largest int
    // (2147483647), which is why the sums have to be taken wide.
    const int huge = 1000000000;
    const QList<Win> wide{{true, 0, 0, 0, 0}, {true, 0, 0, 0, 0}, {true, 0, 0, 0, 0}, {true, 0, 0, 0, 0}};
    // Gives all four outputs the same size and places only record 0, at x,y; the others stay at
    // 0,0.
    auto sized = [&](int w, int h, int x = 0, int y = 0) {
        QList<Win> l = wide;
        for (Win &v : l) {
            v.w = w;
            v.h = h;
        }
        l[0].x = x;
        l[0].y = y;
        return l;
    };
    QTest::newRow("horizontal, a thousand million wide")
        << sized(huge, 1080) << Arrangement::Horizontal << true << "0,0 0,0 0,0 0,0";
    QTest::newRow("vertical, a thousand million high")
        << sized(1920, huge) << Arrangement::Vertical << true << "0,0 0,0 0,0 0,0";
    // Record 1 would land at 1000000 + 1920 = 1001920, beyond the range, so the whole arrangement
    // is refused and record 0 keeps its anchor; the last row shows 1000000 itself is accepted.
    QTest::newRow("2x2 anchored at the range's end")
        << sized(1920, 1080, 1000000, 1000000) << Arrangement::Grid2x2 << true
        << "1000000,1000000 0,0 0,0 0,0";
    // The expected places meet at the anchor's far corner 500000,500000: record 1 ends there at y
    // 499999 + 1, record 2 at x -499999 + 999999; a negative x inside the range is accepted, not
    // refused.
    QTest::newRow("2x2, X - width of an over-wide output")
        << QList<Win>{{true, 0, 0, 500000, 500000}, {true, 0, 0, 1, 1}, {true, 0, 0, 999999, 1}, {true, 0, 0, 1, 1}}
        << Arrangement::Grid2x2 << false << "0,0 500000,499999 -499999,500000 500000,500000";
    // Record 3 lands at 400000 + 300000 + 300000 = 1000000, exactly at the range's end, and is
    // still placed.
    QTest::newRow("horizontal up to the range's end")
        << QList<Win>{{true, 0, 0, 400000, 1}, {true, 0, 0, 300000, 1}, {true, 0, 0, 300000, 1}, {true, 0, 0, 1, 1}}
        << Arrangement::Horizontal << false << "0,0 400000,0 700000,0 1000000,0";
}

void TestOutputRules::arrangementBeyondTheCanvas()
{
    QFETCH(QList<Win>, wins);
    QFETCH(OutputRules::Arrangement, how);
    QFETCH(bool, refused);
    QFETCH(QString, expected);
    MData d;
    // Only the mosaic fields are set, without the uint16_t cast withWindows uses, so the over-wide
    // sizes are written as the rows give them.
    for (int k = 0; k < wins.size(); ++k) {
        M_OPDisplayCfg &r = d.M_OutputData.M_OPDisplayCfg[k];
        r.OnOff = wins[k].on;
        r.OUTPUTMOSAICHS = wins[k].x;
        r.OUTPUTMOSAICHACT = wins[k].y;
        r.OUTPUTMOSAICVS = wins[k].w;
        r.OUTPUTMOSAICVACT = wins[k].h;
    }
    bool outOfRange = false;
    // A refusal must show three ways at once: the flag is set, the moved list is empty and every
    // place stays as written.
    const QList<int> moved = arrange(d, how, &outOfRange);
    QCOMPARE(outOfRange, refused);
    QCOMPARE(moved.isEmpty(), refused);
    QCOMPARE(places(d, 0, 4), expected);
}

void TestOutputRules::arrangement()
{
    QFETCH(int, outputMode);
    QFETCH(QList<Win>, wins);
    QFETCH(OutputRules::Arrangement, how);
    QFETCH(QString, expected);
    QFETCH(QList<int>, moved);
    // HDMI rows start their windows at record 4, so the expected places cover records 4 and 5;
    // other rows cover records 0 to 3.
    const int first = outputMode == OUTPUT_HDMI ? 4 : 0;
    MData d = withWindows(MOSAIC_MODE, outputMode, wins, first);
    QCOMPARE(arrange(d, how), moved);
    QCOMPARE(places(d, first, first == 4 ? 6 : 4), expected);
}

void TestOutputRules::resolutionLists()
{
    // DVI: 17 listed resolutions and the custom button 17.
    QCOMPARE(customButton(OUTPUT_DVI), 17);
    // For DVI a listed button's identifier equals its resolution (button 10 is resolution 10).
    QCOMPARE(resolutionOfButton(OUTPUT_DVI, 10), 10);
    QCOMPARE(resolutionLabel(resolutionOfButton(OUTPUT_DVI, 10)), QString("1920 x 1080 60Hz"));
    QCOMPARE(resolutionOfButton(OUTPUT_DVI, 17), kCustomResolution);
    // Buttons past the custom one map to -1.
    QCOMPARE(resolutionOfButton(OUTPUT_DVI, 18), -1);
    // HDMI: 10 listed resolutions (17-26) and the custom button 10.
    QCOMPARE(customButton(OUTPUT_HDMI), 10);
    // HDMI buttons 0 to 9 map to resolutions 17 to 26, i.e. button plus 17; button 9 (26) shows
    // the same "1920 x 1080 60Hz" as DVI's resolution 10.
    QCOMPARE(resolutionOfButton(OUTPUT_HDMI, 0), 17);
    QCOMPARE(resolutionOfButton(OUTPUT_HDMI, 9), 26);
    QCOMPARE(resolutionLabel(26), QString("1920 x 1080 60Hz"));
    QCOMPARE(resolutionOfButton(OUTPUT_HDMI, 10), kCustomResolution);
    QCOMPARE(resolutionOfButton(OUTPUT_HDMI, 11), -1);
    QCOMPARE(resolutionLabel(7), QString("1600 x 1200 60Hz Rdc"));
    // A resolution past the lists has an empty label.
    QCOMPARE(resolutionLabel(27), QString());
}

void TestOutputRules::corrections_data()
{
    QTest::addColumn<int>("outputMode");
    QTest::addColumn<bool>("advance");
    QTest::addColumn<QList<int>>("fields");  // hact vact htot vtot hsync vsync hbp vbp
    QTest::addColumn<double>("fps");
    QTest::addColumn<OutputRules::TimingField>("which");
    QTest::addColumn<QString>("expected");  // same order, then fps

    // 3840 fits the DVI clock up to 3778 but is then cut to the 2048 ceiling of DVI's active
    // width.
    QTest::newRow("DVI Hact: clock 3778, then the 2048 ceiling")
        << 0 << false << QList<int>{3840, 1080, 0, 0, 0, 0, 0, 0} << 60.0 << TimingField::Hact
        << "2048 1080 0 0 0 0 0 0 60";
    QTest::newRow("HDMI Hact 4000 inside the clock (4316)")
        << 1 << false << QList<int>{4000, 2160, 0, 0, 0, 0, 0, 0} << 60.0 << TimingField::Hact
        << "4000 2160 0 0 0 0 0 0 60";
    // The 208 subtracted is the same horizontal blanking the estimate without Advance adds (htot =
    // hact + 208 in the settled checks).
    QTest::newRow("DVI Hact raised to the clock minimum")
        << 0 << false << QList<int>{701, 480, 0, 0, 0, 0, 0, 0} << 60.0 << TimingField::Hact
        << "1760 480 0 0 0 0 0 0 60";  // 60e6 / (508 * 60) = 1968, minus 208
    // The lower rate is the clock minimum for the estimated totals: (1920 + 208) x (1080 + 28) =
    // 2357824 pixels, and 120e6 / 2357824 is about 50.9, shown as 50; 121 is the upper bound.
    QTest::newRow("HDMI FPS 200 becomes 121")
        << 1 << false << QList<int>{1920, 1080, 0, 0, 0, 0, 0, 0} << 200.0 << TimingField::Fps
        << "1920 1080 0 0 0 0 0 0 121";
    QTest::newRow("HDMI FPS 10 becomes 50")
        << 1 << false << QList<int>{1920, 1080, 0, 0, 0, 0, 0, 0} << 10.0 << TimingField::Fps
        << "1920 1080 0 0 0 0 0 0 50";
    QTest::newRow("DVI FPS 59.94 kept")
        << 0 << false << QList<int>{1920, 1080, 0, 0, 0, 0, 0, 0} << 59.94 << TimingField::Fps
        << "1920 1080 0 0 0 0 0 0 59.94";
    // 192 - 44 = 148, so Hbp 180 is cut to 148.
    QTest::newRow("DVI Hbp cut to 192 - Hsync")
        << 0 << true << QList<int>{1920, 1080, 2200, 1125, 44, 5, 180, 36} << 60.0
        << TimingField::Hbp << "1920 1080 2200 1125 44 5 148 36 60";
    // HDMI then rounds 148 down to a multiple of 8, giving 144.
    QTest::newRow("HDMI Hbp cut, then rounded to 8")
        << 1 << true << QList<int>{1920, 1080, 2200, 1125, 44, 5, 180, 36} << 60.0
        << TimingField::Hbp << "1920 1080 2200 1125 44 5 144 36 60";
    // 24 - 5 = 19, so Vbp 30 is cut to 19.
    QTest::newRow("Vbp cut to 24 - Vsync")
        << 0 << true << QList<int>{1920, 1080, 2200, 1125, 44, 5, 148, 30} << 60.0
        << TimingField::Vbp << "1920 1080 2200 1125 44 5 148 19 60";
    // Hsync shrinks until active, sync, back porch and 16 fit the total: 1920 + 116 + 148 + 16 =
    // 2200.
    QTest::newRow("Hsync leaves room for the active width")
        << 0 << true << QList<int>{1920, 1080, 2200, 1125, 200, 5, 148, 19} << 60.0
        << TimingField::Hsync << "1920 1080 2200 1125 116 5 148 19 60";
    // H tot grows to hold the new width: 2000 + 44 + 148 + 16 = 2208.
    QTest::newRow("Advance Hact grows H tot")
        << 0 << true << QList<int>{2000, 1080, 2200, 1125, 44, 5, 148, 19} << 60.0
        << TimingField::Hact << "2000 1080 2208 1125 44 5 148 19 60";
    // 2560 is DVI's H tot bound, the same one the settled checks use.
    QTest::newRow("H tot above the clock maximum")
        << 0 << true << QList<int>{1920, 1080, 9000, 1125, 44, 5, 148, 19} << 60.0
        << TimingField::Htot << "1920 1080 2560 1125 44 5 148 19 60";
    // 454 is the DVI clock minimum 60e6 divided by 2200 x 60 (454.5, kept as 454); the active
    // height is not added back here.
    QTest::newRow("V tot below the clock minimum")
        << 0 << true << QList<int>{1920, 1080, 2200, 100, 44, 5, 148, 19} << 60.0
        << TimingField::Vtot << "1920 1080 2200 454 44 5 148 19 60";
}

void TestOutputRules::corrections()
{
    QFETCH(int, outputMode);
    QFETCH(bool, advance);
    QFETCH(QList<int>, fields);
    QFETCH(double, fps);
    QFETCH(OutputRules::TimingField, which);
    QFETCH(QString, expected);
    CustomTiming t = timingOfFields(outputMode, advance, fields, fps);
    // correct() is applied to the named field only; the other fields are compared to show they
    // stay as given.
    correct(t, which);
    const QString got = timingText(t);
    QCOMPARE(got, expected);
}

void TestOutputRules::zeroRateOrTotalKeepsFixedBounds()
{
    // A zero frame rate or total leaves the clock out: what was typed stays
    // where it is inside the field's own bounds.
    CustomTiming t;
    t.hact = 1600;
    t.vact = 900;
    t.fps = 0;
    correct(t, TimingField::Hact);
    QCOMPARE(t.hact, 1600);
    correct(t, TimingField::Vact);
    QCOMPARE(t.vact, 900);
    // With the clock left out the fixed ceiling still holds: 5000 comes back as 2048.
    t.hact = 5000;
    correct(t, TimingField::Hact);
    QCOMPARE(t.hact, 2048);

    t.advance = true;
    t.htot = 0;
    t.vtot = 0;
    t.vact = 5000;
    correct(t, TimingField::Vact);
    QCOMPARE(t.vact, 3840);
    QCOMPARE(t.vtot, 4096);  // grown to hold the active height, inside its own bound
    t.htot = 3000;
    t.vtot = 0;
    // With V tot zero the clock is left out and only H tot's own bound cuts 3000 to 2560.
    correct(t, TimingField::Htot);
    QCOMPARE(t.htot, 2560);
    t.fps = 75;
    t.htot = 0;
    // 75 lies within 23 to 121, so without H tot it stays; 500 below is cut to the 121 ceiling.
    correct(t, TimingField::Fps);
    QCOMPARE(t.fps, 75.0);
    t.fps = 500;
    correct(t, TimingField::Fps);
    QCOMPARE(t.fps, 121.0);
}

// Set sends a custom timing only as the page's rules leave it: whatever
// the fields held (the processor's own values included), every field ends
// inside its bounds, sync and back porch fit inside the totals, and the
// record is one an output could run.
void TestOutputRules::settledTimingStaysInItsFields_data()
{
    QTest::addColumn<int>("outputMode");
    QTest::addColumn<bool>("advance");
    QTest::addColumn<QList<int>>("fields");  // hact vact htot vtot hsync vsync hbp vbp
    QTest::addColumn<double>("fps");
    QTest::addColumn<QString>("expected");   // empty: only the bounds are checked

    // Every check holds already: 2560 + 32 + 80 + 16 = 2688 is at most 2720, 1440 + 5 + 19 + 4 =
    // 1468 is at most 1481, Vbp 19 is at most 24 - 5, and all horizontal values are multiples of
    // 8.
    QTest::newRow("a sound timing is left alone")
        << 1 << true << QList<int>{2560, 1440, 2720, 1481, 32, 5, 80, 19} << 60.0
        << "2560 1440 2720 1481 32 5 80 19 60";
    // H tot becomes 1920 + 208 = 2128 and V tot 1080 + 28 = 1108; Hsync cut to 192 and Hbp to 0
    // fill the width exactly (1920 + 192 + 0 + 16 = 2128), Vbp becomes 24 - 0.
    QTest::newRow("without Advance the totals are the estimate")
        << 0 << false << QList<int>{1920, 1080, 0, 65535, 65535, 0, 65535, 65534} << 60.0
        << "1920 1080 2128 1108 192 0 0 24 60";
    QTest::newRow("Vbp 65534 against V tot 65535 (the processor's)")
        << 0 << true << QList<int>{1024, 768, 1344, 65535, 136, 6, 160, 65534} << 60.0 << QString();
    // 655.35 is 65535 read in hundredths, the way FPS is stored (6000 for 60).
    QTest::newRow("everything at 65535")
        << 1 << true << QList<int>{65535, 65535, 65535, 65535, 65535, 65535, 65535, 65535} << 655.35
        << QString();
    QTest::newRow("everything at 0")
        << 0 << true << QList<int>{0, 0, 0, 0, 0, 0, 0, 0} << 0.0 << QString();
    QTest::newRow("zero rate without Advance")
        << 1 << false << QList<int>{0, 0, 0, 0, 0, 0, 0, 0} << 0.0 << QString();
    QTest::newRow("sync wider than any blanking")
        << 0 << true << QList<int>{2048, 3840, 2560, 4096, 600, 300, 0, 0} << 23.0 << QString();
}

void TestOutputRules::settledTimingStaysInItsFields()
{
    QFETCH(int, outputMode);
    QFETCH(bool, advance);
    QFETCH(QList<int>, fields);
    QFETCH(double, fps);
    QFETCH(QString, expected);
    CustomTiming t = timingOfFields(outputMode, advance, fields, fps);
    // Rows with an expected string are compared exactly; every row then goes through the bound
    // checks below.
    settle(t);
    const QString got = timingText(t);
    if (!expected.isEmpty())
        QCOMPARE(got, expected);

    const bool hdmi = outputMode == OUTPUT_HDMI;
    // HDMI steps the horizontal values by 8, DVI by 4.
    const int step = hdmi ? 8 : 4;
    QVERIFY2(t.fps >= 23 && t.fps <= 121, qPrintable(got));
    QVERIFY2(t.hact >= 640 && t.hact <= (hdmi ? 4096 : 2048) && t.hact % step == 0, qPrintable(got));
    QVERIFY2(t.vact >= 480 && t.vact <= 3840, qPrintable(got));
    QVERIFY2(t.hsync >= 0 && t.hbp >= 0 && t.hsync % step == 0 && t.hbp % step == 0, qPrintable(got));
    // The back porch is bounded by 24 less the sync, never below 0.
    QVERIFY2(t.vsync >= 0 && t.vbp >= 0 && t.vbp <= qMax(0, 24 - t.vsync), qPrintable(got));
    // 16 extra pixels of blanking must fit beside active width, sync and back porch, and the total
    // has its own ceiling: 4600 for HDMI, 2560 for DVI.
    QVERIFY2(t.hact + t.hsync + t.hbp + 16 <= t.htot && t.htot <= (hdmi ? 4600 : 2560)
                 && t.htot % step == 0, qPrintable(got));
    QVERIFY2(t.vact + t.vsync + t.vbp + 4 <= t.vtot && t.vtot <= 4096, qPrintable(got));
    // Without Advance the totals are only the estimate: width plus 208 and height plus 28.
    if (!advance)
        QVERIFY2(t.htot == t.hact + 208 && t.vtot == t.vact + 28, qPrintable(got));
    M_OPResoCfg r;
    // Stored into a record, the settled timing must pass the same plausibility check a listed
    // resolution's record faces below.
    storeTiming(r, t);
    QVERIFY2(timingPlausible(r, outputMode), qPrintable(got));
    // Settled once, the timing stays as it is.
    CustomTiming again = t;
    settle(again);
    QCOMPARE(again.hact, t.hact);
    QCOMPARE(again.vtot, t.vtot);
    QCOMPARE(again.vbp, t.vbp);
}

// A listed resolution goes out with the timing the console holds when an
// output could run it, and otherwise with the list's own size and rate.
void TestOutputRules::listedResolutionNeverEchoesAnImpossibleTiming()
{
    M_OPResoCfg sound;
    sound.RESOID = 10;
    sound.HACT = 1920;
    sound.VACT = 1080;
    // FPS is in hundredths: 6000 is 60 Hz.
    sound.FPS = 6000;
    sound.HTOTL = 2200;
    sound.HSYNC = 44;
    sound.HBP = 148;
    sound.VTOTL = 1125;
    sound.VSYNC = 5;
    sound.VBP = 36;
    QVERIFY(timingPlausible(sound, OUTPUT_DVI));
    // The console's timing is plausible, so resolution 0 goes out with its totals (H tot 2200, Vbp
    // 36) and only the identifier changes.
    M_OPResoCfg r = listedResolutionRecord(sound, 0, OUTPUT_DVI);
    QCOMPARE(r.RESOID, 0);
    QCOMPARE(int(r.HTOTL), 2200);
    QCOMPARE(int(r.VBP), 36);

    // The processor's impossible values: the list's 1024 x 768 at 60 Hz
    // with the estimated totals instead.
    M_OPResoCfg impossible = sound;
    impossible.HACT = 65535;
    impossible.VACT = 0;
    impossible.FPS = 0;
    impossible.HTOTL = 0;
    impossible.VTOTL = 65535;
    impossible.VBP = 65534;
    QVERIFY(!timingPlausible(impossible, OUTPUT_DVI));
    r = listedResolutionRecord(impossible, 0, OUTPUT_DVI);
    QCOMPARE(r.RESOID, 0);
    QCOMPARE((QList<int>{r.HACT, r.VACT, r.FPS, r.HTOTL, r.HSYNC, r.HBP, r.VTOTL, r.VSYNC, r.VBP}),
             (QList<int>{1024, 768, 6000, 1232, 0, 0, 796, 0, 0}));
    QVERIFY(timingPlausible(r, OUTPUT_DVI));
    r = listedResolutionRecord(impossible, 9, OUTPUT_DVI);
    // Resolution 9 carries 59.94 Hz, stored as 5994.
    QCOMPARE(int(r.FPS), 5994);
    r = listedResolutionRecord(impossible, 7, OUTPUT_DVI);  // "1600 x 1200 60Hz Rdc"
    QCOMPARE((QList<int>{r.HACT, r.VACT, r.FPS}), (QList<int>{1600, 1200, 6000}));

    // A DVI list choice while the console holds an HDMI timing too wide
    // for DVI.
    M_OPResoCfg uhd = sound;
    uhd.HACT = 3840;
    uhd.VACT = 2160;
    uhd.HTOTL = 4400;
    uhd.VTOTL = 2250;
    QVERIFY(timingPlausible(uhd, OUTPUT_HDMI));
    QVERIFY(!timingPlausible(uhd, OUTPUT_DVI));
    // The HDMI timing is plausible for HDMI but not DVI, so the DVI choice 10 goes out with the
    // list's width 1920 instead of 3840.
    QCOMPARE(int(listedResolutionRecord(uhd, 10, OUTPUT_DVI).HACT), 1920);
}

// No widgets are built here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestOutputRules)
#include "tst_outputrules.moc"
