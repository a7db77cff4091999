/*
 * Keeps a light state per key and turns the changed entries into 32-byte light packets, one for
 * each code in a fixed order. Each key owns the bit key%8 of byte key/8. Key reports use the same
 * bit layout. handleReport reads them, acts on the lock, freeze and take combinations, moves the
 * selection within keys 0–9 or among the preset keys, and calls the preset and take hooks. The
 * setters mark entries changed and call updateLights, which sends the packets through the
 * sendLights hook.
 */
#include "shell/ControlKeyboard.h"

#include "protocol/CommandCatalogue.h"

#include <QtGlobal>

namespace {

// Light packet codes in sending order.
constexpr uint8_t kSelected = 0xBD, kSpecial5 = 0xC0, kAOff = 0xB7, kAOn = 0xB6, kBOff = 0xBA, kBOn = 0xB9,
                  kALevel = 0xB8, kBLevel = 0xBB, kSpecial3 = 0xBC;
// Every packet list holds these nine codes in this order.
constexpr uint8_t kOrder[] = {kSelected, kSpecial5, kAOff, kAOn, kBOff, kBOn, kALevel, kBLevel, kSpecial3};

// Key 77, for example, is bit 5 of byte 9. Keys beyond the end of the report read as up.
bool keyDown(const QByteArray &report, int key)
{
    const int byte = key / 8;
    return byte < report.size() && (uint8_t(report.at(byte)) >> (key % 8)) & 1;
}

} // namespace

ControlKeyboard::ControlKeyboard(QObject *parent) : QObject(parent) {}

// Nine packets are always returned, zero-filled except for the bits of changed keys. Mode 4 and
// mode 3 set only their own code. Otherwise a and b each set one bit chosen by their level, a
// value above 2 sets none, and mode 5 adds its bit as well.
std::vector<ControlKeyboard::Packet> ControlKeyboard::takeChangedPackets()
{
    std::vector<Packet> packets;
    for (uint8_t code : kOrder)
        packets.push_back({code, {}});
    auto set = [&packets](uint8_t code, int key) {
        for (Packet &p : packets)
            if (p.first == code)
                p.second[size_t(key / 8)] |= uint8_t(1u << (key % 8));
    };
    for (int key = 0; key < kKeys; ++key) {
        Light &l = m_lights[size_t(key)];
        if (!l.changed)
            continue;
        // The flag is cleared here, so a second call with no new changes returns nine empty
        // packets.
        l.changed = 0;
        if (l.mode == 4) {
            set(kSelected, key);
            continue;
        }
        if (l.mode == 3) {
            set(kSpecial3, key);
            continue;
        }
        if (l.a == 0)
            set(kAOff, key);
        else if (l.a == 1)
            set(kAOn, key);
        else if (l.a == 2)
            set(kALevel, key);
        if (l.b == 0)
            set(kBOff, key);
        else if (l.b == 1)
            set(kBOn, key);
        else if (l.b == 2)
            set(kBLevel, key);
        if (l.mode == 5)
            set(kSpecial5, key);
    }
    return packets;
}

// Only the A-off and B-off packets are fully set, which covers all 79 keys.
std::vector<ControlKeyboard::Packet> ControlKeyboard::resetPackets()
{
    std::vector<Packet> packets;
    for (uint8_t code : kOrder) {
        Packet p{code, {}};
        if (code == kAOff || code == kBOff)
            p.second.fill(0xFF);
        packets.push_back(p);
    }
    return packets;
}

void ControlKeyboard::updateLights()
{
    const std::vector<Packet> packets = takeChangedPackets();
    if (m_hooks.sendLights)
        for (const Packet &p : packets)
            m_hooks.sendLights(p.first, p.second.data());
}

void ControlKeyboard::resetLights()
{
    if (m_hooks.sendLights)
        for (const Packet &p : resetPackets())
            m_hooks.sendLights(p.first, p.second.data());
}

void ControlKeyboard::setLock(bool locked)
{
    m_locked = locked;
    // The fields are a, b, mode, changed: while locked the lock key shows b on; otherwise it shows
    // a and b off.
    m_lights[KeyLock] = {0, uint8_t(locked ? 1 : 0), 0, 1};
    updateLights();
}

void ControlKeyboard::setFreeze(bool frozen, bool send)
{
    // An unchanged state sends neither lights nor the command, so a repeated setFreeze(true, true)
    // sends the freeze command once.
    if (frozen == m_frozen)
        return;
    m_frozen = frozen;
    m_lights[KeyFreeze] = {0, uint8_t(frozen ? 1 : 0), 0, 1};
    updateLights();
    if (send && m_hooks.sendCommand)
        m_hooks.sendCommand(SEND_FREEZECMD, -1);
}

void ControlKeyboard::refreshPresetLights()
{
    int workMode = 0;
    const uint8_t *valid = m_hooks.presetValid ? m_hooks.presetValid(&workMode) : nullptr;
    // With no valid row, or a work mode above 4, the preset lights are left as they are.
    if (!valid || workMode > 4)
        return;
    for (int slot = 0; slot <= KeyPresetLast - KeyPresetFirst; ++slot) {
        const bool checked = m_hooks.presetChecked && m_hooks.presetChecked(slot);
        const uint8_t level = checked ? 2 : 1;
        Light &l = m_lights[size_t(KeyPresetFirst + slot)];
        // A valid slot lights b and an invalid one lights a, at level 2 when its load button is
        // checked and 1 otherwise. The whole entry is replaced, mode included.
        l = valid[slot] ? Light{0, level, 0, 1} : Light{level, 0, 0, 1};
    }
    updateLights();
}

// Only the given key keeps mode 4 in the group. A key that loses it is marked changed so that its
// light is sent again.
void ControlKeyboard::selectInGroup(int key, int first, int last)
{
    for (int k = first; k <= last; ++k) {
        Light &l = m_lights[size_t(k)];
        if (k != key && l.mode == 4) {
            l.mode = 0;
            l.changed = 1;
        }
    }
    m_lights[size_t(key)].mode = 4;
    m_lights[size_t(key)].changed = 1;
}

void ControlKeyboard::handleReport(const QByteArray &reportIn)
{
    if (m_hooks.windowEnabled && !m_hooks.windowEnabled())
        return;
    QByteArray report = reportIn;
    // A short report is padded with zeros (keys up), and a longer one is cut to 10 bytes.
    if (report.size() < kReportBytes) {
        qDebug("Key report of %d bytes: the missing keys count as up", int(report.size()));
        report.append(QByteArray(kReportBytes - report.size(), '\0'));
    }
    report.truncate(kReportBytes);
    report[kReportBytes - 1] = char(uint8_t(report.at(kReportBytes - 1)) & 0x7F);  // bit 79 is not a key
    const auto down = [&report](int key) { return keyDown(report, key); };
    // While locked, only lock plus shift gets through, and it toggles the lock off.
    if (m_locked && !(down(KeyLock) && down(KeyShift)))
        return;
    qDebug("On_SigUsbNormalToPc");

    if (down(KeyLock) && down(KeyShift)) {
        setLock(!m_locked);
    } else if (down(KeyFreeze) && down(KeyShift)) {
        setFreeze(!m_frozen, true);
    } else if (down(KeyTakeA) && down(KeyTakeB) && !(down(KeyRefresh) && down(KeyShift))) {
        qDebug("HandlerKeyCombination");
        qDebug("CK_USBKEYTAKE SEND_TAKECMD before");
        if (m_hooks.sendCommand)
            m_hooks.sendCommand(SEND_TAKECMD, -1);
        qDebug("CK_USBKEYTAKE SEND_TAKECMD after");
    }

    bool update = false;
    // Each key that is down is handled in index order. When several keys of one group are down,
    // the last one handled keeps the selection.
    for (int key = 0; key < kKeys; ++key) {
        if (!down(key))
            continue;
        if (key <= 9) {
            selectInGroup(key, 0, 9);
            update = true;
        } else if (key >= KeyPresetFirst && key <= KeyPresetLast) {
            selectInGroup(key, KeyPresetFirst, KeyPresetLast);
            update = true;
            if (m_hooks.clickPreset)
                m_hooks.clickPreset(key - KeyPresetFirst);
            refreshPresetLights();
        } else if (key == KeyLock || key == 11 || key == 12 || key == KeyFreeze || key == KeyRefresh) {
            update = true;
        } else if (key == KeyTake) {
            if (m_hooks.take)
                m_hooks.take();
        }
    }
    if (update)
        updateLights();
}
