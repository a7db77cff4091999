/*
 * Checks the console's data model and the handler that holds the machine list: the defaults of a
 * fresh MData, how selecting an IP picks the current model and the board IP, which layer, picture
 * and duration sets a working mode yields, and how CanvasBounds limits positions and sizes. The
 * handler from GetMiddleHandler() is used by several tests, so init() empties its machine list and
 * resets its default model before each test; without that, entries from one test would show up in
 * the next.
 */
#include "model/CanvasBounds.h"
#include "model/MData.h"
#include "protocol/MiddleHandler.h"

#include <QtTest>

#include <climits>

class TestModel : public QObject
{
    Q_OBJECT

    static MachineEntry entry(const QString &ip, BYTE macLast, bool board = false)
    {
        // Only the IP, the last MAC byte and the board flag are set; the board lookup below pairs
        // entries by that last byte.
        MachineEntry e;
        e.IP = ip;
        e.MAC[5] = macLast;
        e.isEthBoard = board;
        return e;
    }

private slots:
    void init()
    {
        GetMiddleHandler()->machineList().clear();
        GetMiddleHandler()->defaultModel() = MData();
    }

    void defaults()
    {
        const MData d;
        QCOMPARE(d.SYSTEMWORK, 0);
        QCOMPARE(d.BRIGHTLEVEL, 17);
        QCOMPARE(d.GAMMAMODE, 8);
        QCOMPARE(int(d.GAMMAVALUE), 0);
        QCOMPARE(d.GENLOCK, 0);
        QCOMPARE(int(d.FREEZE), 0);
        QCOMPARE(int(d.VERFLAG), 0);
        QVERIFY(d.M_InputPortCfg[5].INPUTRENAME.isEmpty());
        QVERIFY(d.PRESET_NAME[4][19].isEmpty());
        QCOMPARE(int(d.M_SwitchLayerCfg.M_LayerCfg[1][2].LAYERHS), 0);
    }

    void noSelectionUsesDefaultModel()
    {
        MiddleHandler *mh = GetMiddleHandler();
        mh->machineList() << entry("10.0.0.2", 2);
        // With entries listed but none selected, currentModel is the handler's own default model,
        // not the first entry, so edits never reach a listed machine.
        QCOMPARE(mh->currentModel(), &mh->defaultModel());
        QVERIFY(mh->currentIP().isEmpty());
        QVERIFY(mh->ethBoardIP().isEmpty());
        mh->currentModel()->BRIGHTLEVEL = 40;  // edits stay local to the default model
        QCOMPARE(mh->machineList()[0].model.BRIGHTLEVEL, 17);
    }

    void lookupsFollowSelection()
    {
        MiddleHandler *mh = GetMiddleHandler();
        mh->machineList() << entry("10.0.0.2", 2) << entry("10.0.0.3", 3)
                          << entry("10.0.0.9", 2, true) << entry("10.0.0.3", 3);
        bool current = true;
        // A miss returns null and still writes false to the flag.
        QCOMPARE(mh->modelByIP("10.0.0.99", &current), nullptr);
        QVERIFY(!current);

        mh->selectMachine("10.0.0.3");
        QCOMPARE(mh->currentIP(), QString("10.0.0.3"));
        QCOMPARE(mh->currentModel(), &mh->machineList()[1].model);  // first selected
        QVERIFY(mh->machineList()[3].selected);  // every entry with that IP
        QCOMPARE(mh->modelByIP("10.0.0.2", &current), &mh->machineList()[0].model);
        QVERIFY(!current);
        // The flag is true only for the IP that is currently selected.
        QCOMPARE(mh->modelByIP("10.0.0.3", &current), &mh->machineList()[1].model);
        QVERIFY(current);
        QVERIFY(mh->ethBoardIP().isEmpty());  // MAC ...03 has no board

        mh->selectMachine("10.0.0.2");
        // Selecting another IP clears the earlier selection.
        QVERIFY(!mh->machineList()[1].selected);
        QCOMPARE(mh->ethBoardIP(), QString("10.0.0.9"));
    }

    void layerSetsFollowWorkingMode()
    {
        MData d;
        QCOMPARE(layerOf(d, MOSAIC_MODE, 0, 3), &d.M_MosaicLayerCfg.M_LayerCfg[3]);
        QCOMPARE(layerOf(d, SWITCHER_MODE, 1, 2), &d.M_SwitchLayerCfg.M_LayerCfg[1][2]);
        QCOMPARE(pictureOf(d, BACKUP_MODE, 0, 1), &d.M_BackupLayerCfg.M_PictureCfg[1]);
        // Mosaic index 4, switcher group 2, backup index 2 and mode 1 all give null.
        QCOMPARE(layerOf(d, MOSAIC_MODE, 0, 4), nullptr);
        QCOMPARE(layerOf(d, SWITCHER_MODE, 2, 0), nullptr);
        QCOMPARE(layerOf(d, BACKUP_MODE, 0, 2), nullptr);
        QCOMPARE(layerOf(d, 1, 0, 0), nullptr);
        QCOMPARE(durationTimeOf(d, 3), nullptr);
        QCOMPARE(layerCountOf(SWITCHER_MODE), 3);
    }

    void canvasBounds_data();
    void canvasBounds();
};

// Places on the canvas: what the console keeps of a position or size, and
// rectangles whose edges cannot overflow whatever the fields hold.
void TestModel::canvasBounds_data()
{
    QTest::addColumn<qlonglong>("value");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("size");
    // Positions keep -1000000 to 1000000 and sizes 0 to 1000000: -100000 stays a position but
    // becomes size 0, and 2^32 - 1 clamps both to 1000000.
    QTest::newRow("0") << 0LL << 0 << 0;
    QTest::newRow("inside") << 99999LL << 99999 << 99999;
    QTest::newRow("negative") << -100000LL << -100000 << 0;
    QTest::newRow("the range's end") << 1000000LL << 1000000 << 1000000;
    QTest::newRow("just beyond") << 1000001LL << 1000000 << 1000000;
    QTest::newRow("-2^31") << qlonglong(INT_MIN) << -1000000 << 0;
    QTest::newRow("2^31 - 1") << qlonglong(INT_MAX) << 1000000 << 1000000;
    QTest::newRow("2^32 - 1") << 4294967295LL << 1000000 << 1000000;
}

void TestModel::canvasBounds()
{
    QFETCH(qlonglong, value);
    QFETCH(int, position);
    QFETCH(int, size);
    QCOMPARE(CanvasBounds::clampPosition(value), position);
    QCOMPARE(CanvasBounds::clampSize(value), size);
    QCOMPARE(CanvasBounds::positionInRange(value), position == value);
    QCOMPARE(CanvasBounds::sizeInRange(value), size == value);

    M_LayerCfg l;
    // The layer fields are int32_t, so the value is first bounded to the int range: 4294967295 is
    // stored as INT_MAX, which still clamps to 1000000.
    l.LAYERHS = l.LAYERVS = l.LAYERHACT = l.LAYERVACT = int32_t(qBound<qlonglong>(INT_MIN, value, INT_MAX));
    const bool changed = CanvasBounds::clampLayer(l);
    QCOMPARE(l.LAYERHS, position);
    QCOMPARE(l.LAYERHACT, size);
    // clampLayer reports true only when it changed a field.
    QCOMPARE(changed, position != value || size != value);
    // rect takes the 64-bit values, so right stays representable: at INT_MAX it is 1000000 +
    // 1000000 - 1 = 1999999.
    const QRect r = CanvasBounds::rect(value, value, value, value);
    QCOMPARE(r.left(), position);
    QCOMPARE(r.width(), size);
    QCOMPARE(r.right(), position + size - 1);
}

QTEST_GUILESS_MAIN(TestModel)
#include "tst_model.moc"
