// The simulator's input plans (--input): what each item does to the
// processor's inputs, and clear errors for plans it cannot read.
#include "SimDevice.h"
#include "SimInputs.h"

#include <QtTest>

// Checks that applySimInputPlans turns --input plan items into changes of an MData taken from
// simDefaultConfig, and that checkSimInputPlan refuses plans it cannot read with an error
// containing a given phrase. A plan is "input:item,item", where inputs are counted from 1 but the
// arrays from 0, so a "5:" plan lands at index 4. badPlans runs once per row that badPlans_data
// adds, reading the plan and the expected phrase through QFETCH.
class TestSimInputs : public QObject
{
    Q_OBJECT

private slots:
    void plansChangeTheInputs()
    {
        MData d = simDefaultConfig();
        QString error;
        // Each item names a different input, so no item overwrites another. If the call fails,
        // QVERIFY2 prints the error text.
        QVERIFY2(applySimInputPlans(d, {"5:split,1920x1080", "1:interlaced", "2:subs=3,type=dp", "6:none",
                                        "3:nosignal"},
                                    &error),
                 qPrintable(error));
        // "5:split,1920x1080" gives input index 4 two halves, both 1920 wide, with the second 1080
        // high, and sets its channel id to 2.
        const M_InputSignal &five = d.M_InputSignal[4];
        QCOMPARE(int(d.M_InputPortCfg[4].CHNLID[0]), 2);
        QCOMPARE((QList<int>{five.SIGHACT[0][0], five.SIGHACT[1][0], five.SIGVACT[1][0]}),
                 (QList<int>{1920, 1920, 1080}));
        QCOMPARE(int(d.M_InputCropCfg[4].CROPEXT1[1][0]), 1920);  // the crop follows the new picture
        QCOMPARE(int(d.M_InputSignal[0].SIGINTERLACE[0][0]), 1);
        // "2:subs=3,type=dp" gives input index 1 three ports, types the third as DP, and has the
        // third sub-signal take the first one's width.
        QCOMPARE(int(d.M_InputPortCfg[1].PORTNUM), 3);
        QCOMPARE(int(d.M_InputPortCfg[1].INPUTTYPE[2]), int(INPUT_DP));
        QCOMPARE(int(d.M_InputSignal[1].SIGHACT[0][2]), int(d.M_InputSignal[1].SIGHACT[0][0]));
        // "6:none" leaves input index 5 with no ports, while "3:nosignal" clears the signal and
        // keeps one port.
        QCOMPARE(int(d.M_InputPortCfg[5].PORTNUM), 0);
        QCOMPARE(int(d.M_InputSignal[2].SIGHACT[0][0]), 0);
        QCOMPARE(int(d.M_InputPortCfg[2].PORTNUM), 1);  // no signal, but the port is there

        MData all = simDefaultConfig();
        // "all" applies the item to each of the kInputCount inputs, which the loop checks by
        // height.
        QVERIFY(applySimInputPlans(all, {"all:nosignal"}, &error));
        for (int i = 0; i < kInputCount; ++i)
            QCOMPARE(int(all.M_InputSignal[i].SIGVACT[0][0]), 0);
    }

    void badPlans_data()
    {
        QTest::addColumn<QString>("plan");
        QTest::addColumn<QString>("says");
        QTest::newRow("input 7") << "7:none" << "1-6 or all";
        QTest::newRow("no items") << "3:" << "nothing to change";
        QTest::newRow("unknown item") << "3:bright" << "unknown input item 'bright'";
        QTest::newRow("subs 4") << "3:subs=4" << "1 to 3";
        QTest::newRow("bad type") << "3:type=USB" << "VGA, DVI";
        // Five digits are not read as a size, so this plan fails as an unknown item rather than
        // with a range message.
        QTest::newRow("size too big") << "3:12345x10" << "unknown input item";
    }
    void badPlans()
    {
        QFETCH(QString, plan);
        QString error;
        QVERIFY(!checkSimInputPlan(plan, &error));
        QFETCH(QString, says);
        QVERIFY2(error.contains(says), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(TestSimInputs)
#include "tst_siminputs.moc"
