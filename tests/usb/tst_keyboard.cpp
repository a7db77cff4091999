// The control keyboard's rules on the console side, driven by key reports
// as the keyboard sends them; the packets are checked against the light
// table's bit rules written out by hand.
#include "shell/ControlKeyboard.h"
#include "protocol/CommandCatalogue.h"
#include "transport/SyncUSBport.h"

#include <QtTest>

namespace {

QByteArray report(std::initializer_list<int> keys)
{
    QByteArray r(10, '\0');
    for (int k : keys)
        r[k / 8] = char(uint8_t(r[k / 8]) | (1 << (k % 8)));
    return r;
}

bool bit(const uint8_t *bytes, int key)
{
    return (bytes[key / 8] >> (key % 8)) & 1;
}

struct Recorder {
    QList<QPair<int, QByteArray>> packets;  // code, 32 bytes
    QList<int> commands;
    QList<int> presetClicks;
    int takes = 0;
    bool enabled = true;
    int checkedSlot = -1;
    uint8_t valid[20] = {};
    int workMode = 0;

    ControlKeyboard::Hooks hooks()
    {
        ControlKeyboard::Hooks h;
        h.sendLights = [this](uint8_t code, const uint8_t *data) {
            packets << qMakePair(int(code), QByteArray(reinterpret_cast<const char *>(data), 32));
        };
        h.sendCommand = [this](int type, int) { commands << type; };
        h.windowEnabled = [this] { return enabled; };
        h.clickPreset = [this](int slot) {
            presetClicks << slot;
            checkedSlot = slot;
        };
        h.presetChecked = [this](int slot) { return slot == checkedSlot; };
        h.take = [this] { ++takes; };
        h.presetValid = [this](int *mode) -> const uint8_t * {
            *mode = workMode;
            return valid;
        };
        return h;
    }
    // The bits of every packet with this code since the last clear.
    QByteArray merged;
    const uint8_t *packet(int code)
    {
        merged = QByteArray(32, '\0');
        for (const auto &p : packets)
            if (p.first == code)
                for (int i = 0; i < 32; ++i)
                    merged[i] = char(uint8_t(merged[i]) | uint8_t(p.second[i]));
        return reinterpret_cast<const uint8_t *>(merged.constData());
    }
};

} // namespace

class TestKeyboard : public QObject
{
    Q_OBJECT

private slots:
    // Every packet of an update, in order, and the bit each light level sets.
    void lightPackets()
    {
        ControlKeyboard kb;
        kb.light(1) = {0, 0, 4, 1};   // selected
        kb.light(2) = {1, 2, 0, 1};   // A on, B level
        kb.light(3) = {2, 1, 5, 1};   // A level, B on, special 5
        kb.light(4) = {0, 0, 3, 1};   // special 3
        kb.light(5) = {1, 1, 0, 0};   // not changed: in no packet
        kb.light(78) = {0, 0, 0, 1};  // A off, B off
        const auto packets = kb.takeChangedPackets();
        QList<int> codes;
        for (const auto &p : packets)
            codes << p.first;
        QCOMPARE(codes, (QList<int>{0xBD, 0xC0, 0xB7, 0xB6, 0xBA, 0xB9, 0xB8, 0xBB, 0xBC}));
        auto bits = [&packets](int code) {
            QList<int> keys;
            for (const auto &p : packets)
                if (p.first == code)
                    for (int k = 0; k < 79; ++k)
                        if (bit(p.second.data(), k))
                            keys << k;
            return keys;
        };
        QCOMPARE(bits(0xBD), QList<int>{1});
        QCOMPARE(bits(0xBC), QList<int>{4});
        QCOMPARE(bits(0xC0), QList<int>{3});
        QCOMPARE(bits(0xB6), QList<int>{2});
        QCOMPARE(bits(0xB8), QList<int>{3});
        QCOMPARE(bits(0xB7), QList<int>{78});
        QCOMPARE(bits(0xB9), QList<int>{3});
        QCOMPARE(bits(0xBB), QList<int>{2});
        QCOMPARE(bits(0xBA), QList<int>{78});
        for (int k : {1, 2, 3, 4, 78})
            QCOMPARE(kb.light(k).changed, uint8_t(0));
        // A second update without changes sends empty bitmaps.
        for (const auto &p : kb.takeChangedPackets())
            QCOMPARE(p.second, (std::array<uint8_t, 32>{}));

        const auto reset = ControlKeyboard::resetPackets();
        QCOMPARE(int(reset.size()), 9);
        for (const auto &p : reset) {
            const uint8_t fill = (p.first == 0xB7 || p.first == 0xBA) ? 0xFF : 0x00;
            for (uint8_t b : p.second)
                QCOMPARE(b, fill);
        }
    }

    // Keys 10+75 lock; locked, only the unlock combination passes; the
    // unlocking report also runs the per-key step for keys 10 and 75.
    void lockCombination()
    {
        Recorder rec;
        ControlKeyboard kb;
        kb.setHooks(rec.hooks());
        kb.handleReport(report({10, 75}));
        QVERIFY(kb.locked());
        QVERIFY(bit(rec.packet(0xB9), 10));
        rec.packets.clear();
        kb.handleReport(report({13}));
        QVERIFY(rec.packets.isEmpty() && rec.presetClicks.isEmpty());
        kb.handleReport(report({10, 75}));
        QVERIFY(!kb.locked());
        QVERIFY(bit(rec.packet(0xBA), 10));
        // The disabled window ignores everything.
        rec.enabled = false;
        rec.packets.clear();
        kb.handleReport(report({10, 75}));
        QVERIFY(!kb.locked() && rec.packets.isEmpty());
    }

    void takeCombinations_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("takeCommands");
        QTest::addColumn<int>("pageTakes");
        QTest::addColumn<bool>("lightUpdate");
        QTest::newRow("77+78") << QList<int>{77, 78} << 1 << 0 << false;
        QTest::newRow("74+75+77+78 excluded") << QList<int>{74, 75, 77, 78} << 0 << 0 << true;
        QTest::newRow("take key") << QList<int>{76} << 0 << 1 << false;
        QTest::newRow("77 alone") << QList<int>{77} << 0 << 0 << false;
    }

    void takeCombinations()
    {
        QFETCH(QList<int>, keys);
        QFETCH(int, takeCommands);
        QFETCH(int, pageTakes);
        QFETCH(bool, lightUpdate);
        Recorder rec;
        ControlKeyboard kb;
        kb.setHooks(rec.hooks());
        QByteArray r(10, '\0');
        for (int k : keys)
            r[k / 8] = char(uint8_t(r[k / 8]) | (1 << (k % 8)));
        kb.handleReport(r);
        QCOMPARE(rec.commands.count(SEND_TAKECMD), takeCommands);
        QCOMPARE(rec.takes, pageTakes);
        QCOMPARE(!rec.packets.isEmpty(), lightUpdate);
    }

    // Key 5 while key 3 is selected: 3 back to normal, 5 selected.
    void selectionGroup()
    {
        Recorder rec;
        ControlKeyboard kb;
        kb.setHooks(rec.hooks());
        kb.handleReport(report({3}));
        rec.packets.clear();
        kb.handleReport(report({5}));
        QCOMPARE(kb.light(3).mode, uint8_t(0));
        QCOMPARE(kb.light(5).mode, uint8_t(4));
        QVERIFY(bit(rec.packet(0xBD), 5));
        QVERIFY(!bit(rec.packet(0xBD), 3));
        QVERIFY(bit(rec.packet(0xB7), 3));  // light A off
        QVERIFY(bit(rec.packet(0xBA), 3));  // light B off
    }

    // Preset key 15 clicks preset 2; the preset lights are rebuilt from the
    // stored presets with the checked slot at level 2.
    void presetKey()
    {
        Recorder rec;
        rec.valid[2] = 1;
        rec.valid[4] = 1;
        ControlKeyboard kb;
        kb.setHooks(rec.hooks());
        kb.handleReport(report({15}));
        QCOMPARE(rec.presetClicks, QList<int>{2});
        for (int k = 13; k <= 32; ++k)
            QCOMPARE(kb.light(k).mode, uint8_t(0));
        QCOMPARE(kb.light(15).b, uint8_t(2));  // stored and checked
        QCOMPARE(kb.light(15).a, uint8_t(0));
        QCOMPARE(kb.light(17).b, uint8_t(1));  // stored
        QCOMPARE(kb.light(13).a, uint8_t(1));  // empty
        QVERIFY(bit(rec.packet(0xBB), 15));
        // A working mode above 4 leaves the preset lights alone.
        rec.workMode = 5;
        rec.packets.clear();
        kb.refreshPresetLights();
        QVERIFY(rec.packets.isEmpty());
    }

    // The freeze combination toggles and sends; the processor's report of
    // the state already shown sends nothing.
    void freeze()
    {
        Recorder rec;
        ControlKeyboard kb;
        kb.setHooks(rec.hooks());
        kb.handleReport(report({73, 75}));
        QVERIFY(kb.frozen());
        QCOMPARE(rec.commands, QList<int>{SEND_FREEZECMD});
        QVERIFY(bit(rec.packet(0xB9), 73));
        kb.handleReport(report({73, 75}));
        QVERIFY(!kb.frozen());
        QCOMPARE(rec.commands.count(SEND_FREEZECMD), 2);
        rec.packets.clear();
        kb.setFreeze(false, false);
        QVERIFY(rec.packets.isEmpty());
        kb.setFreeze(true, false);
        QCOMPARE(rec.commands.count(SEND_FREEZECMD), 2);
        QVERIFY(bit(rec.packet(0xB9), 73));
    }

    // Short reports count the missing keys as up; bit 79 is not a key.
    void shortAndOddReports()
    {
        Recorder rec;
        ControlKeyboard kb;
        kb.setHooks(rec.hooks());
        kb.handleReport(QByteArray(1, char(0x08)));  // key 3
        QCOMPARE(kb.light(3).mode, uint8_t(4));
        kb.handleReport(QByteArray());
        QByteArray r(10, '\0');
        r[9] = char(0x80);
        rec.packets.clear();
        kb.handleReport(r);
        QVERIFY(rec.packets.isEmpty());
    }

    // The channel without a keyboard: open fails with its log line, writes fail.
    void channelWithoutDevice()
    {
        SyncUSBport port;
        QTest::ignoreMessage(QtDebugMsg, "find dev error");
        QVERIFY(!port.open(ControlKeyboard::kVendorId, ControlKeyboard::kProductId));
        QVERIFY(!port.isOpen());
        QVERIFY(!port.write(QByteArray(39, '\x55')));
        port.close();
    }
};

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
