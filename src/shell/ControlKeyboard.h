// The USB control keyboard's side of the console: the key-light table and
// its packets, the lock and freeze flags, and the dispatch of key reports to
// the console's actions. The main window owns one and plugs its actions in
// (the hooks below); everything runs on the GUI thread.
#pragma once

#include <QByteArray>
#include <QObject>

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class ControlKeyboard : public QObject
{
    Q_OBJECT
public:
    static constexpr uint16_t kVendorId = 0x080A;
    static constexpr uint16_t kProductId = 0x96FF;
    static constexpr int kKeys = 79;
    static constexpr int kReportBytes = 10;
    static constexpr int kPacketBytes = 32;

    enum Key {
        KeyLock = 10,
        KeyPresetFirst = 13,
        KeyPresetLast = 32,
        KeyFreeze = 73,
        KeyRefresh = 74,
        KeyShift = 75,
        KeyTake = 76,
        KeyTakeA = 77,
        KeyTakeB = 78,
    };

    struct Light {
        uint8_t a = 0;        // 0 off, 1 on, 2 the level of the selected key
        uint8_t b = 0;
        uint8_t mode = 0;     // 4 selected, 3 and 5 special, 0 normal
        uint8_t changed = 0;  // sent at the next update
    };
    using Packet = std::pair<uint8_t, std::array<uint8_t, kPacketBytes>>;

    // What the keyboard makes the console do.
    struct Hooks {
        std::function<void(uint8_t code, const uint8_t *data)> sendLights;  // one 32-byte light packet
        std::function<void(int type, int value)> sendCommand;              // SEND_*CMD, value or -1
        std::function<bool()> windowEnabled;
        std::function<void(int slot)> clickPreset;                         // preset button 0-19
        std::function<bool(int slot)> presetChecked;
        std::function<void()> take;
        std::function<const uint8_t *(int *workMode)> presetValid;         // PRESETVALID row of the mode
    };

    explicit ControlKeyboard(QObject *parent = nullptr);
    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    // The light packets of the changed entries (clearing their flags), in
    // sending order; and those of a reset (every key dark).
    std::vector<Packet> takeChangedPackets();
    static std::vector<Packet> resetPackets();

    void updateLights();
    void resetLights();
    void setLock(bool locked);
    void setFreeze(bool frozen, bool send);
    void refreshPresetLights();

    // One key report (the payload of a 0x00AC frame).
    void handleReport(const QByteArray &report);

    bool locked() const { return m_locked; }
    bool frozen() const { return m_frozen; }
    const Light &light(int key) const { return m_lights[size_t(key)]; }
    Light &light(int key) { return m_lights[size_t(key)]; }

private:
    void selectInGroup(int key, int first, int last);

    Hooks m_hooks;
    std::array<Light, kKeys> m_lights{};
    bool m_locked = false;
    bool m_frozen = false;
};
