// The USB channel to the control keyboard (vendor 0x080A, product 0x96FF)
// on libusb-1.0: interface 0, 64-byte bulk packets out on endpoint 0x01,
// reads from 0x81 handed on unchanged with sigUsbReadData.
//
// Threads: a reader fills a ring of 200 packets (bulk reads with a 10 ms
// time-out); a dispatcher sleeps until a packet is in the ring and emits it.
// A full ring makes the reader wait for a free slot (packets then wait on
// the device); nothing in the ring is overwritten.
//
// Hot-plug: watchDevice() registers libusb hot-plug callbacks; arrivals and
// removals of the device come to the owner's thread as sigDeviceArrived /
// sigDeviceLeft (an event thread of the channel waits for them).
#pragma once

#include <QByteArray>
#include <QObject>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

struct libusb_context;
struct libusb_device_handle;

class SyncUSBport : public QObject
{
    Q_OBJECT
public:
    static constexpr int kRingSlots = 200;
    static constexpr int kPacketSize = 64;
    static constexpr unsigned kTimeoutMs = 10;
    static constexpr uint8_t kOutEndpoint = 0x01;
    static constexpr uint8_t kInEndpoint = 0x81;

    explicit SyncUSBport(QObject *parent = nullptr);
    ~SyncUSBport() override;

    bool open(uint16_t vendorId, uint16_t productId);
    void close();
    bool isOpen() const;
    // One 64-byte bulk packet: the bytes, zero-padded (more than 64 bytes:
    // refused). False when no device is open or the transfer failed.
    bool write(const QByteArray &bytes);

    // Watches arrivals and removals of (vendorId, productId); false (logged)
    // when this libusb has no hot-plug support.
    bool watchDevice(uint16_t vendorId, uint16_t productId);

signals:
    void sigUsbReadData(QByteArray packet);
    void sigDeviceArrived(quint16 vendorId, quint16 productId);
    void sigDeviceLeft(quint16 vendorId, quint16 productId);

private:
    bool ensureContext();
    void startThreads();
    void stopThreads();
    void readerLoop();
    void dispatcherLoop();
    void eventLoop();
    static int hotplugCallback(libusb_context *ctx, void *device, int event, void *self);

    libusb_context *m_context = nullptr;
    libusb_device_handle *m_handle = nullptr;
    std::mutex m_writeMutex;
    std::mutex m_readMutex;
    std::atomic<bool> m_reading{false};
    std::atomic<bool> m_dispatching{false};
    std::thread m_reader;
    std::thread m_dispatcher;

    // The ring: the reader fills the slot at m_writeIndex, the dispatcher
    // empties the one at m_readIndex; both wait on m_ringChanged.
    std::mutex m_ringMutex;
    std::condition_variable m_ringChanged;
    std::array<std::array<uint8_t, kPacketSize>, kRingSlots> m_slots{};
    std::array<int, kRingSlots> m_lengths{};
    std::array<bool, kRingSlots> m_full{};
    int m_readIndex = 0;
    int m_writeIndex = 0;

    // Hot-plug.
    std::atomic<bool> m_watching{false};
    std::thread m_events;
    int m_hotplugHandle = 0;
};
