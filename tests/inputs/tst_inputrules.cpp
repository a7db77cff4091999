// The input page's rules as tables: signal texts, tile codes and validity,
// the drag record and its drop label, and the crop and EDID corrections.
#include "inputs/InputRules.h"

#include <QtTest>

#include <cstring>

using namespace InputRules;

// Table-driven tests of the InputRules free functions: each `_data` slot lists rows, and the
// matching slot fetches one row, calls the rule and compares the result with the row's expected
// column.
class TestInputRules : public QObject
{
    Q_OBJECT

    // A model whose six inputs each carry one sub-source of the given size.
    static MData withSignals(int workMode, const QList<QSize> &sizes, int interlacedInput = -1)
    {
        // Fields not set below keep their default-constructed values.
        MData d;
        d.SYSTEMWORK = workMode;
        for (int i = 0; i < kInputCount; ++i) {
            // Each port reports one sub-source, so only index [0][0] of each signal array is
            // filled.
            d.M_InputPortCfg[i].PORTNUM = 1;
            // Inputs past the end of `sizes` get 1920 x 1080, so an empty list means six equal
            // 1080p signals.
            const QSize s = sizes.value(i, QSize(1920, 1080));
            d.M_InputSignal[i].SIGHACT[0][0] = uint16_t(s.width());
            d.M_InputSignal[i].SIGVACT[0][0] = uint16_t(s.height());
            // Only the input named by `interlacedInput` is interlaced; -1 marks none.
            d.M_InputSignal[i].SIGINTERLACE[0][0] = i == interlacedInput ? 1 : 0;
        }
        return d;
    }

private slots:
    // `leftW` and `rightW` are the widths of the two halves of sub-source 1. In the split row,
    // 1920 + 1920 gives 3840 beside the height 1080. An interlaced signal shows only its height
    // followed by "i".
    void signalTexts_data()
    {
        QTest::addColumn<int>("leftW");
        QTest::addColumn<int>("rightW");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("interlaced");
        QTest::addColumn<QString>("text");
        QTest::newRow("no signal") << 0 << 0 << 0 << false << "NO SIGNAL";
        // A width without a height still counts as no signal.
        QTest::newRow("width only") << 1920 << 0 << 0 << false << "NO SIGNAL";
        QTest::newRow("whole") << 1920 << 0 << 1080 << false << "1920 x 1080";
        QTest::newRow("split halves") << 1920 << 1920 << 1080 << false << "3840 x 1080";
        QTest::newRow("interlaced") << 1920 << 1920 << 1080 << true << "1080 i";
    }
    void signalTexts()
    {
        QFETCH(int, leftW);
        QFETCH(int, rightW);
        QFETCH(int, height);
        QFETCH(bool, interlaced);
        M_InputSignal s;
        // The first index picks the half and the second the sub-source, so only sub-source 1 is
        // filled here.
        s.SIGHACT[0][1] = uint16_t(leftW);
        s.SIGHACT[1][1] = uint16_t(rightW);
        s.SIGVACT[0][1] = uint16_t(height);
        s.SIGVACT[1][1] = uint16_t(height);
        // Only the left half carries the interlace flag, and that is enough for the "1080 i" text.
        s.SIGINTERLACE[0][1] = interlaced;
        QTEST(signalText(s, 1), "text");
        QCOMPARE(signalText(s, 7), QString("NO SIGNAL"));  // a sub-source the port does not have
    }

    void labelsAndCodes()
    {
        // Labels number inputs from 1. Channel 2 adds "2.0" to HDMI and "1.2" to DP, while DVI
        // gets nothing but a trailing space.
        QCOMPARE(sourceLabel(0, INPUT_HDMI, 2), QString("Input 1:HDMI 2.0"));
        QCOMPARE(sourceLabel(2, INPUT_DP, 2), QString("Input 3:DP 1.2"));
        QCOMPARE(sourceLabel(4, INPUT_DVI, 2), QString("Input 5:DVI "));
        // A type the console does not know says so (the EDID and sub-source
        // buttons of such a type are not offered).
        QCOMPARE(sourceLabel(5, 9, 0), QString("Input 6:Unknown (9) "));
        // A negative type uses the same "Unknown (n)" form as an unknown positive one.
        QCOMPARE(typeText(-1), QString("Unknown (-1)"));
        QVERIFY(!isKnownType(5));
        // Code 3 is a whole input, while codes 5 and 6 name one half of inputs 5 and 6 and end in
        // a space.
        QCOMPARE(selectorText(3), QString("Input 4"));
        QCOMPARE(selectorText(5), QString("Input 5-R "));
        QCOMPARE(selectorText(6), QString("Input 6-L "));
        // Codes 0-7 round-trip through (input, half); 8 and above are none.
        for (int code = 0; code < 8; ++code) {
            // Starting at -1 makes a call that leaves the outputs unwritten fail the round-trip
            // comparison.
            int input = -1, half = -1;
            QVERIFY(codeToMember(code, &input, &half));
            QCOMPARE(memberToCode(input, half), code);
        }
        int input = 0, half = 0;
        QVERIFY(!codeToMember(8, &input, &half));
        QVERIFY(!codeToMember(kNoCode, &input, &half));
        // Input index 6 is one past the six inputs, so it has no code.
        QCOMPARE(memberToCode(6, 0), kNoCode);
    }

    // Validity over working modes x member sizes.
    void tileValidity_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<QSize>>("sizes");
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<int>("interlacedInput");
        QTest::addColumn<bool>("valid");
        // The sizes are used per row: `fhd` and `hd` differ in both axes, `wide` differs from
        // 1080p only in width, and `none` stands for no signal.
        const QSize fhd(1920, 1080), hd(1280, 720), wide(2560, 1080), none(0, 0);
        // A single member never makes a tile.
        QTest::newRow("one member") << int(MOSAIC_MODE) << QList<QSize>{} << QList<int>{0} << -1 << false;
        QTest::newRow("two equal") << int(MOSAIC_MODE) << QList<QSize>{} << QList<int>{0, 1} << -1 << true;
        // Members must match in size: 1920 x 1080 beside 1280 x 720 fails.
        QTest::newRow("second 720p") << int(MOSAIC_MODE) << QList<QSize>{fhd, hd} << QList<int>{0, 1} << -1 << false;
        QTest::newRow("member without signal") << int(MOSAIC_MODE) << QList<QSize>{fhd, none} << QList<int>{0, 1} << -1 << false;
        QTest::newRow("member interlaced") << int(MOSAIC_MODE) << QList<QSize>{} << QList<int>{0, 1} << 1 << false;
        // The member limit depends on the working mode. Mosaic takes four and switcher only two.
        // Backup takes three 1920-wide members but only two 2560-wide ones.
        QTest::newRow("four in mosaic") << int(MOSAIC_MODE) << QList<QSize>{} << QList<int>{0, 1, 2, 3} << -1 << true;
        QTest::newRow("three in switcher") << int(SWITCHER_MODE) << QList<QSize>{} << QList<int>{0, 1, 2} << -1 << false;
        QTest::newRow("two in switcher") << int(SWITCHER_MODE) << QList<QSize>{} << QList<int>{0, 1} << -1 << true;
        QTest::newRow("three narrow in backup") << int(BACKUP_MODE) << QList<QSize>{} << QList<int>{0, 1, 2} << -1 << true;
        QTest::newRow("three wide in backup") << int(BACKUP_MODE) << QList<QSize>{wide, wide, wide} << QList<int>{0, 1, 2} << -1 << false;
        QTest::newRow("two wide in backup") << int(BACKUP_MODE) << QList<QSize>{wide, wide} << QList<int>{0, 1} << -1 << true;
        QTest::newRow("halves of input 5") << int(MOSAIC_MODE) << QList<QSize>{} << QList<int>{4, 5} << -1 << false;  // no right half
        // A first slot holding no input fails even though the second is a valid member.
        QTest::newRow("none first") << int(MOSAIC_MODE) << QList<QSize>{} << QList<int>{255, 1} << -1 << false;
    }
    void tileValidity()
    {
        QFETCH(int, mode);
        QFETCH(QList<QSize>, sizes);
        QFETCH(QList<int>, codes);
        QFETCH(int, interlacedInput);
        const MData d = withSignals(mode, sizes, interlacedInput);
        // Slots past `codes.size()` are padded with `kNoCode`; the function gets the count and all
        // four slots.
        int c[4] = {kNoCode, kNoCode, kNoCode, kNoCode};
        for (int i = 0; i < codes.size(); ++i)
            c[i] = codes[i];
        QTEST(isTileSelectionValid(d, codes.size(), c), "valid");
    }

    void tileMemberWithBadActiveSubSource()
    {
        // Without the line below this is the valid "two equal" case, so only the out-of-range
        // ACTID makes it fail.
        MData d = withSignals(MOSAIC_MODE, {});
        d.M_InputPortCfg[1].ACTID = 200;  // garbage from the wire: not an index
        const int c[4] = {0, 1, kNoCode, kNoCode};
        QVERIFY(!isTileSelectionValid(d, 2, c));
    }

    void dragRecordAndDropLabel()
    {
        // Fields are read at fixed offsets in host byte order: cell at 0, sub-source at 4, the
        // third argument at 8 as 0/1, the fourth argument as byte 12, and the type at 16.
        const QByteArray r = dragRecord(4, 1, true, true, INPUT_HDMI);
        QCOMPARE(r.size(), kDragRecordSize);
        int32_t cell = 0, sub = 0, right = 0, type = 0;
        std::memcpy(&cell, r.constData(), 4);
        std::memcpy(&sub, r.constData() + 4, 4);
        std::memcpy(&right, r.constData() + 8, 4);
        std::memcpy(&type, r.constData() + 16, 4);
        QCOMPARE(cell, 4);
        QCOMPARE(sub, 1);
        QCOMPARE(right, 1);
        QCOMPARE(int(r[12]), 1);
        QCOMPARE(type, int(INPUT_HDMI));
        // The half suffix appears only when byte 12 is set; the flag at offset 8 then picks R
        // (true) or L (false). The "Input 3" row has the flag but not byte 12, so it gets no
        // suffix.
        QCOMPARE(dropLabel(r), QString("Input 5-R"));
        QCOMPARE(dropLabel(dragRecord(5, 0, false, true, 0)), QString("Input 6-L"));
        QCOMPARE(dropLabel(dragRecord(2, 0, true, false, 0)), QString("Input 3"));
        QVERIFY(dropLabel(dragRecord(6, 0, false, false, 0)).isEmpty());   // a tile
        QVERIFY(dropLabel(dragRecord(-3, 0, false, false, 0)).isEmpty());  // garbage
        // A 12-byte record is shorter than `kDragRecordSize` and gives no label.
        QVERIFY(dropLabel(r.left(12)).isEmpty());                          // short
    }

    // Worked rows: x 1000 with w 1000 in range 1920 moves x back to 1920 - 1000 = 920. x 100 with
    // w 1900 cuts w to 1820. A range of 1280 under x 800, w 600 moves x to 680. A range of 1280
    // under w 1920 sets x to 0 and w to 1280.
    void cropCorrections_data()
    {
        QTest::addColumn<int>("field");  // 0 x, 1 w, 2 range w
        QTest::addColumn<int>("value");
        QTest::addColumn<QList<int>>("before");  // x, w, range
        QTest::addColumn<QList<int>>("after");
        QTest::newRow("x pushed back in") << 0 << 1000 << QList<int>{0, 1000, 1920} << QList<int>{920, 1000, 1920};
        QTest::newRow("x never negative") << 0 << 10 << QList<int>{0, 2000, 1920} << QList<int>{0, 2000, 1920};
        QTest::newRow("width at least 64") << 1 << 10 << QList<int>{0, 1920, 1920} << QList<int>{0, 64, 1920};
        QTest::newRow("width cut at range") << 1 << 1900 << QList<int>{100, 1000, 1920} << QList<int>{100, 1820, 1920};
        // x 3000 lies past the range, so w ends at 0. The range cut therefore applies after the 64
        // minimum.
        QTest::newRow("width never negative") << 1 << 100 << QList<int>{3000, 100, 1920} << QList<int>{3000, 0, 1920};
        QTest::newRow("range, x 0") << 2 << 1280 << QList<int>{0, 1920, 1920} << QList<int>{0, 1280, 1280};
        QTest::newRow("range, too wide") << 2 << 1280 << QList<int>{100, 1920, 1920} << QList<int>{0, 1280, 1280};
        QTest::newRow("range, shift x") << 2 << 1280 << QList<int>{800, 600, 1920} << QList<int>{680, 600, 1280};
        QTest::newRow("range, fits") << 2 << 1280 << QList<int>{500, 600, 1920} << QList<int>{500, 600, 1280};
        // The range is raised to 64, but a width of 32 below it is kept.
        QTest::newRow("range at least 64") << 2 << 0 << QList<int>{0, 32, 1920} << QList<int>{0, 32, 64};
    }
    void cropCorrections()
    {
        QFETCH(int, field);
        QFETCH(int, value);
        QFETCH(QList<int>, before);
        QFETCH(QList<int>, after);
        // The horizontal and the vertical rules are the same.
        for (bool vertical : {false, true}) {
            Crop c;
            (vertical ? c.y : c.x) = before[0];
            (vertical ? c.h : c.w) = before[1];
            (vertical ? c.rangeH : c.rangeW) = before[2];
            using Setter = void (*)(Crop &, int);
            // Both tables are indexed by the row's `field` column.
            const Setter h[3] = {setCropX, setCropW, setCropRangeW};
            const Setter v[3] = {setCropY, setCropH, setCropRangeH};
            (vertical ? v : h)[field](c, value);
            QCOMPARE((QList<int>{vertical ? c.y : c.x, vertical ? c.h : c.w, vertical ? c.rangeH : c.rangeW}), after);
        }
    }

    void matchToInput()
    {
        // The initializer order is x, y, w, h, rangeW, rangeH.
        Crop c{320, 180, 1280, 720, 1920, 1080};
        // The scale is 3840 / 1920 = 2 horizontally and 2160 / 1080 = 2 vertically, so 320 becomes
        // 640, 1280 becomes 2560, and so on.
        QVERIFY(matchCropToSignal(c, 3840, 2160));
        QCOMPARE((QList<int>{c.x, c.y, c.w, c.h, c.rangeW, c.rangeH}), (QList<int>{640, 360, 2560, 1440, 3840, 2160}));

        // No signal: the crop stays as it is, and a later match still works.
        const Crop kept = c;
        // A zero width or a zero height returns false and leaves the crop alone.
        QVERIFY(!matchCropToSignal(c, 0, 0));
        QVERIFY(!matchCropToSignal(c, 1920, 0));
        QCOMPARE((QList<int>{c.x, c.w, c.rangeW, c.rangeH}), (QList<int>{kept.x, kept.w, kept.rangeW, kept.rangeH}));
        // Scaling back by one half restores the first values.
        QVERIFY(matchCropToSignal(c, 1920, 1080));
        QCOMPARE((QList<int>{c.x, c.y, c.w, c.h}), (QList<int>{320, 180, 1280, 720}));

        // A frame of no size (reported so by the processor) becomes the whole signal.
        Crop empty{10, 10, 100, 100, 0, 0};
        QVERIFY(matchCropToSignal(empty, 1920, 1080));
        // The position resets to 0, and the width and height take the signal's size.
        QCOMPARE((QList<int>{empty.x, empty.y, empty.w, empty.h, empty.rangeW}), (QList<int>{0, 0, 1920, 1080, 1920}));
    }

    void edidCorrections_data()
    {
        QTest::addColumn<int>("field");  // 0 hact, 1 vact, 2 fps
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("chnl");
        QTest::addColumn<QList<double>>("timing");  // hact, vact, fps, hblank, vblank
        QTest::addColumn<double>("result");
        // The enum values are copied into ints so the rows stream them as the `int` column.
        const int hdmi = INPUT_HDMI, dvi = INPUT_DVI, dp = INPUT_DP, vga = INPUT_VGA;
        // The HDMI width ceiling is 3840 on channel 0 and 4088 on channel 2.
        QTest::newRow("hact hdmi ceiling") << 0 << hdmi << 0 << QList<double>{4096, 2160, 30, 280, 45} << 3840.0;
        QTest::newRow("hact hdmi 2.0 ceiling") << 0 << hdmi << 2 << QList<double>{4096, 2160, 30, 280, 45} << 4088.0;
        // 297000000 / (60 × (2160 + 45)) ≈ 2244.9 gives a total width of 2244; taking hblank 280
        // away leaves 1964.
        QTest::newRow("hact clock") << 0 << dvi << 0 << QList<double>{4096, 2160, 60, 280, 45} << double(2244 - 280);
        QTest::newRow("hact at least 320") << 0 << vga << 0 << QList<double>{100, 1080, 60, 280, 45} << 320.0;
        // With fps 0 no clock bound applies, only the 3840 ceiling.
        QTest::newRow("hact, fps 0") << 0 << dp << 0 << QList<double>{5000, 1080, 0, 280, 45} << 3840.0;
        // 297000000 / (121 × 2672) ≈ 918, and 918 - 960 is negative, so the 320 floor wins.
        QTest::newRow("hact, clock below 320") << 0 << vga << 0 << QList<double>{1920, 2160, 121, 960, 512} << 320.0;
        QTest::newRow("vact at most 2176") << 1 << vga << 2 << QList<double>{320, 4000, 24, 32, 8} << 2176.0;
        // 297000000 / (75 × 2200) = 1800 total lines, minus vblank 45, gives 1755.
        QTest::newRow("vact clock") << 1 << dvi << 0 << QList<double>{1920, 2000, 75, 280, 45} << double(1800 - 45);
        QTest::newRow("vact at least 320") << 1 << dvi << 0 << QList<double>{1920, 10, 60, 280, 45} << 320.0;
        // With fps 0 the height stays as entered.
        QTest::newRow("vact, fps 0") << 1 << dvi << 0 << QList<double>{1920, 1080, 0, 280, 45} << 1080.0;
        QTest::newRow("fps raised to 23") << 2 << dvi << 0 << QList<double>{1920, 1080, 10, 280, 45} << 23.0;
        QTest::newRow("fps capped at 121") << 2 << dvi << 2 << QList<double>{1280, 720, 200, 280, 45} << 121.0;
        // 297000000 / (2200 × 1125) = 120, below the 200 asked for.
        QTest::newRow("fps capped by clock") << 2 << dvi << 0 << QList<double>{1920, 1080, 200, 280, 45}
                                            << 297000000.0 / (2200.0 * 1125.0);
        // The clock allows only about 12.3 fps, and that is returned even though it is below the
        // 23 floor.
        QTest::newRow("fps clock below 23") << 2 << vga << 0 << QList<double>{8000, 2176, 60, 960, 512}
                                           << 297000000.0 / (8960.0 * 2688.0);
        // With zero totals the clock bound gives way and the 23 floor applies.
        QTest::newRow("fps of a zero frame") << 2 << vga << 0 << QList<double>{0, 0, 0, 0, 0} << 23.0;
    }
    void edidCorrections()
    {
        QFETCH(int, field);
        QFETCH(int, type);
        QFETCH(int, chnl);
        QFETCH(QList<double>, timing);
        QFETCH(double, result);
        EdidTiming t;
        // The list holds doubles; the integer fields truncate them.
        t.hact = int(timing[0]);
        t.vact = int(timing[1]);
        t.fps = timing[2];
        t.hblank = int(timing[3]);
        t.vblank = int(timing[4]);
        // The limits depend on both the input type and the channel.
        const EdidLimits l = edidLimits(type, chnl);
        const double got = field == 0 ? correctEdidHact(t, l) : field == 1 ? correctEdidVact(t, l) : correctEdidFps(t, l);
        QCOMPARE(got, result);
    }

    void edidBlankingAndText()
    {
        // hblank is clamped to 32..960 and vblank to 8..512.
        QCOMPARE(correctEdidHblank(0), 32);
        QCOMPARE(correctEdidHblank(5000), 960);
        QCOMPARE(correctEdidVblank(2), 8);
        QCOMPARE(correctEdidVblank(600), 512);
        QCOMPARE(fpsText(59.94), QString("59.94"));
        // A whole rate prints with no decimals.
        QCOMPARE(fpsText(297000000.0 / (2200.0 * 1125.0)), QString("120"));
        QCOMPARE(fpsText(297000000.0 / (4376.0 * 2205.0)), QString("30.7801"));
        // SDI and DP on channel 2 allow a width of 8192.
        QCOMPARE(edidLimits(INPUT_SDI, 0).maxWidth, 8192);
        QCOMPARE(edidLimits(INPUT_DP, 2).maxWidth, 8192);
        QCOMPARE(edidLimits(INPUT_DP, 0).pixelClock, 297000000.0);
    }
};

// Runs the tests with a QCoreApplication, without a GUI application.
QTEST_GUILESS_MAIN(TestInputRules)
#include "tst_inputrules.moc"
