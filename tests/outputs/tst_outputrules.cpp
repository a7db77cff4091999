// Rules of the output side: the canvas cell of each output record, the
// automatic arrangement (with an output switched off, and with the first of
// the range off), the resolution lists, and the custom-timing corrections.
#include "outputs/OutputRules.h"

#include <QtTest>

using namespace OutputRules;

namespace {

struct Win {
    bool on;
    int x, y, w, h;
};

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
        r.OUTPUTMOSAICVS = r.OUTPUTVS = uint16_t(wins[k].w);
        r.OUTPUTMOSAICVACT = r.OUTPUTVACT = uint16_t(wins[k].h);
    }
    return d;
}

QString places(const MData &d, int first, int end)
{
    QStringList out;
    for (int i = first; i < end; ++i) {
        const M_OPDisplayCfg &r = d.M_OutputData.M_OPDisplayCfg[i];
        out << QString("%1,%2").arg(r.OUTPUTMOSAICHS).arg(r.OUTPUTMOSAICHACT);
    }
    return out.join(' ');
}

} // namespace

Q_DECLARE_METATYPE(Win)
Q_DECLARE_METATYPE(OutputRules::Arrangement)
Q_DECLARE_METATYPE(OutputRules::TimingField)

class TestOutputRules : public QObject
{
    Q_OBJECT
private slots:
    void cellsAndRecords_data();
    void cellsAndRecords();
    void arrangement_data();
    void arrangement();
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
    QCOMPARE(recordOfCell(d, cell), record);
    QCOMPARE(cellOfRecord(d, record), cell);
    QCOMPARE(arrangementRange(d).first, first);
    QCOMPARE(arrangementRange(d).end, first + (first == 4 ? 2 : 4));
}

void TestOutputRules::arrangement_data()
{
    QTest::addColumn<int>("outputMode");
    QTest::addColumn<QList<Win>>("wins");
    QTest::addColumn<OutputRules::Arrangement>("how");
    QTest::addColumn<QString>("expected");  // x,y of every record of the range
    QTest::addColumn<QList<int>>("moved");

    const Win a{true, 0, 0, 960, 540};
    const QList<Win> four{a, {true, 5, 5, 960, 540}, {true, 7, 7, 960, 540}, {true, 9, 9, 960, 540}};
    QTest::newRow("2x2") << 0 << four << Arrangement::Grid2x2 << "0,0 960,0 0,540 960,540"
                         << QList<int>{1, 2, 3};
    QTest::newRow("horizontal") << 0 << four << Arrangement::Horizontal
                                << "0,0 960,0 1920,0 2880,0" << QList<int>{1, 2, 3};
    QTest::newRow("vertical") << 0 << four << Arrangement::Vertical << "0,0 0,540 0,1080 0,1620"
                              << QList<int>{1, 2, 3};
    // Anchored where the first output is: the others follow it.
    const QList<Win> shifted{{true, 100, 200, 960, 540}, {true, 0, 0, 960, 540},
                             {true, 0, 0, 960, 540}, {true, 0, 0, 960, 540}};
    QTest::newRow("2x2 from an anchor") << 0 << shifted << Arrangement::Grid2x2
                                        << "100,200 1060,200 100,740 1060,740" << QList<int>{1, 2, 3};

    QList<Win> twoOff = four;
    twoOff[2] = {false, 7, 7, 960, 540};
    QTest::newRow("horizontal, output 2 off") << 0 << twoOff << Arrangement::Horizontal
                                              << "0,0 960,0 7,7 1920,0" << QList<int>{1, 3};

    // The first of the range off: the first output that is on anchors,
    // nothing lands on top of it or at negative places.
    QList<Win> firstOff{{false, 0, 0, 0, 0}, {true, 300, 100, 960, 540},
                        {true, 0, 0, 960, 540}, {true, 0, 0, 960, 540}};
    QTest::newRow("horizontal, first off") << 0 << firstOff << Arrangement::Horizontal
                                           << "0,0 300,100 1260,100 2220,100" << QList<int>{2, 3};
    QTest::newRow("2x2, first off") << 0 << firstOff << Arrangement::Grid2x2
                                    << "0,0 300,100 1260,100 300,640" << QList<int>{2, 3};

    // HDMI: records 4 and 5.
    const QList<Win> wide{{true, 0, 0, 3840, 1080}, {true, 0, 0, 3840, 1080}};
    QTest::newRow("HDMI vertical") << 1 << wide << Arrangement::Vertical << "0,0 0,1080"
                                   << QList<int>{5};
    QTest::newRow("nothing on") << 0 << QList<Win>{{false, 1, 1, 9, 9}, {false, 2, 2, 9, 9}}
                                << Arrangement::Horizontal << "1,1 2,2 0,0 0,0" << QList<int>{};
}

void TestOutputRules::arrangement()
{
    QFETCH(int, outputMode);
    QFETCH(QList<Win>, wins);
    QFETCH(OutputRules::Arrangement, how);
    QFETCH(QString, expected);
    QFETCH(QList<int>, moved);
    const int first = outputMode == OUTPUT_HDMI ? 4 : 0;
    MData d = withWindows(MOSAIC_MODE, outputMode, wins, first);
    QCOMPARE(arrange(d, how), moved);
    QCOMPARE(places(d, first, first == 4 ? 6 : 4), expected);
}

void TestOutputRules::resolutionLists()
{
    // DVI: 17 listed resolutions and the custom button 17.
    QCOMPARE(customButton(OUTPUT_DVI), 17);
    QCOMPARE(resolutionOfButton(OUTPUT_DVI, 10), 10);
    QCOMPARE(resolutionLabel(resolutionOfButton(OUTPUT_DVI, 10)), QString("1920 x 1080 60Hz"));
    QCOMPARE(resolutionOfButton(OUTPUT_DVI, 17), kCustomResolution);
    QCOMPARE(resolutionOfButton(OUTPUT_DVI, 18), -1);
    // HDMI: 10 listed resolutions (17-26) and the custom button 10.
    QCOMPARE(customButton(OUTPUT_HDMI), 10);
    QCOMPARE(resolutionOfButton(OUTPUT_HDMI, 0), 17);
    QCOMPARE(resolutionOfButton(OUTPUT_HDMI, 9), 26);
    QCOMPARE(resolutionLabel(26), QString("1920 x 1080 60Hz"));
    QCOMPARE(resolutionOfButton(OUTPUT_HDMI, 10), kCustomResolution);
    QCOMPARE(resolutionOfButton(OUTPUT_HDMI, 11), -1);
    QCOMPARE(resolutionLabel(7), QString("1600 x 1200 60Hz Rdc"));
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

    QTest::newRow("DVI Hact: clock 3778, then the 2048 ceiling")
        << 0 << false << QList<int>{3840, 1080, 0, 0, 0, 0, 0, 0} << 60.0 << TimingField::Hact
        << "2048 1080 0 0 0 0 0 0 60";
    QTest::newRow("HDMI Hact 4000 inside the clock (4316)")
        << 1 << false << QList<int>{4000, 2160, 0, 0, 0, 0, 0, 0} << 60.0 << TimingField::Hact
        << "4000 2160 0 0 0 0 0 0 60";
    QTest::newRow("DVI Hact raised to the clock minimum")
        << 0 << false << QList<int>{701, 480, 0, 0, 0, 0, 0, 0} << 60.0 << TimingField::Hact
        << "1760 480 0 0 0 0 0 0 60";  // 60e6 / (508 * 60) = 1968, minus 208
    QTest::newRow("HDMI FPS 200 becomes 121")
        << 1 << false << QList<int>{1920, 1080, 0, 0, 0, 0, 0, 0} << 200.0 << TimingField::Fps
        << "1920 1080 0 0 0 0 0 0 121";
    QTest::newRow("HDMI FPS 10 becomes 50")
        << 1 << false << QList<int>{1920, 1080, 0, 0, 0, 0, 0, 0} << 10.0 << TimingField::Fps
        << "1920 1080 0 0 0 0 0 0 50";
    QTest::newRow("DVI FPS 59.94 kept")
        << 0 << false << QList<int>{1920, 1080, 0, 0, 0, 0, 0, 0} << 59.94 << TimingField::Fps
        << "1920 1080 0 0 0 0 0 0 59.94";
    QTest::newRow("DVI Hbp cut to 192 - Hsync")
        << 0 << true << QList<int>{1920, 1080, 2200, 1125, 44, 5, 180, 36} << 60.0
        << TimingField::Hbp << "1920 1080 2200 1125 44 5 148 36 60";
    QTest::newRow("HDMI Hbp cut, then rounded to 8")
        << 1 << true << QList<int>{1920, 1080, 2200, 1125, 44, 5, 180, 36} << 60.0
        << TimingField::Hbp << "1920 1080 2200 1125 44 5 144 36 60";
    QTest::newRow("Vbp cut to 24 - Vsync")
        << 0 << true << QList<int>{1920, 1080, 2200, 1125, 44, 5, 148, 30} << 60.0
        << TimingField::Vbp << "1920 1080 2200 1125 44 5 148 19 60";
    QTest::newRow("Hsync leaves room for the active width")
        << 0 << true << QList<int>{1920, 1080, 2200, 1125, 200, 5, 148, 19} << 60.0
        << TimingField::Hsync << "1920 1080 2200 1125 116 5 148 19 60";
    QTest::newRow("Advance Hact grows H tot")
        << 0 << true << QList<int>{2000, 1080, 2200, 1125, 44, 5, 148, 19} << 60.0
        << TimingField::Hact << "2000 1080 2208 1125 44 5 148 19 60";
    QTest::newRow("H tot above the clock maximum")
        << 0 << true << QList<int>{1920, 1080, 9000, 1125, 44, 5, 148, 19} << 60.0
        << TimingField::Htot << "1920 1080 2560 1125 44 5 148 19 60";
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
    correct(t, which);
    const QString got = QString("%1 %2 %3 %4 %5 %6 %7 %8 %9")
                            .arg(t.hact).arg(t.vact).arg(t.htot).arg(t.vtot).arg(t.hsync)
                            .arg(t.vsync).arg(t.hbp).arg(t.vbp).arg(fpsText(t.fps));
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
    correct(t, TimingField::Htot);
    QCOMPARE(t.htot, 2560);
    t.fps = 75;
    t.htot = 0;
    correct(t, TimingField::Fps);
    QCOMPARE(t.fps, 75.0);
    t.fps = 500;
    correct(t, TimingField::Fps);
    QCOMPARE(t.fps, 121.0);
}

QTEST_GUILESS_MAIN(TestOutputRules)
#include "tst_outputrules.moc"
