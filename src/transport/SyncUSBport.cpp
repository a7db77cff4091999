/*
 * Talks to one USB device over libusb. open() finds the first device with the given vendor and
 * product ids, claims interface 0 and starts two threads. The reader thread puts each bulk packet
 * it gets into the ring. The dispatcher thread takes packets out in order and emits them. close()
 * stops and joins both threads before it releases the handle. watchDevice() adds a third thread
 * that drives libusb events so hot-plug callbacks can fire. The destructor stops that thread
 * before libusb_exit. The one context is created on first need and shared by all of them.
 */
#include "transport/SyncUSBport.h"

#include <QtGlobal>

#include <libusb.h>

#include <cstring>

SyncUSBport::SyncUSBport(QObject *parent) : QObject(parent) {}

SyncUSBport::~SyncUSBport()
{
    close();
    // exchange(false) does the teardown only if watchDevice() succeeded, and only once. It also
    // makes eventLoop's while test fail.
    if (m_watching.exchange(false)) {
        libusb_hotplug_deregister_callback(m_context, m_hotplugHandle);
        // Wakes the event thread, which may be asleep inside libusb_handle_events_completed, so it
        // can see m_watching and end before the context is destroyed.
        libusb_interrupt_event_handler(m_context);
        if (m_events.joinable())
            m_events.join();
    }
    if (m_context)
        libusb_exit(m_context);
}

bool SyncUSBport::ensureContext()
{
    if (m_context)
        return true;
    // open() and watchDevice() both come here, so the context is made once and kept until the
    // destructor.
    const int r = libusb_init(&m_context);
    if (r < 0) {
        qDebug("init error:%d", r);
        m_context = nullptr;
        return false;
    }
    return true;
}

bool SyncUSBport::isOpen() const
{
    return m_handle != nullptr;
}

bool SyncUSBport::open(uint16_t vendorId, uint16_t productId)
{
    if (m_handle)
        close();
    if (!ensureContext())
        return false;
    libusb_device **list = nullptr;
    // Only the first device matching both ids is used. A descriptor error on any device before it
    // fails the whole open.
    const ssize_t count = libusb_get_device_list(m_context, &list);
    if (count < 0) {
        qDebug("get device list error:%zd", count);
        return false;
    }
    libusb_device *found = nullptr;
    for (ssize_t i = 0; i < count; ++i) {
        libusb_device_descriptor desc;
        const int r = libusb_get_device_descriptor(list[i], &desc);
        if (r < 0) {
            qDebug("get device descriptor error:%d", r);
            libusb_free_device_list(list, 1);
            return false;
        }
        if (desc.idVendor == vendorId && desc.idProduct == productId) {
            found = list[i];
            break;
        }
    }
    if (!found) {
        qDebug("find dev error");
        libusb_free_device_list(list, 1);
        return false;
    }
    libusb_device_handle *handle = nullptr;
    int r = libusb_open(found, &handle);
    if (r < 0) {
        qDebug("open device error:%d", r);
        libusb_free_device_list(list, 1);
        return false;
    }
    // A kernel driver bound to interface 0 would make the claim fail, so it is detached first. A
    // detach failure is not checked here; the claim then reports it.
    if (libusb_kernel_driver_active(handle, 0) == 1) {
        qDebug("driver error");
        libusb_detach_kernel_driver(handle, 0);
    }
    r = libusb_claim_interface(handle, 0);
    if (r < 0) {
        qDebug("claim interface error:%d", r);
        libusb_close(handle);
        libusb_free_device_list(list, 1);
        return false;
    }
    libusb_config_descriptor *config = nullptr;
    // The config descriptor is only checked for being readable and is freed at once. Freeing the
    // list with unref is fine because the open handle holds its own reference to the device.
    const bool hasConfig = libusb_get_config_descriptor(found, 0, &config) == 0;
    if (config)
        libusb_free_config_descriptor(config);
    libusb_free_device_list(list, 1);
    if (!hasConfig) {
        qDebug("get config descriptor error");
        libusb_release_interface(handle, 0);
        libusb_close(handle);
        return false;
    }
    // The handle is published before startThreads(), because the reader uses m_handle as soon as
    // it runs.
    m_handle = handle;
    startThreads();
    return true;
}

void SyncUSBport::startThreads()
{
    {
        // The ring is cleared so that a reopen never dispatches packets left over from an earlier
        // session.
        std::lock_guard<std::mutex> lock(m_ringMutex);
        m_full.fill(false);
        m_readIndex = m_writeIndex = 0;
    }
    m_reading = true;
    m_dispatching = true;
    m_reader = std::thread(&SyncUSBport::readerLoop, this);
    m_dispatcher = std::thread(&SyncUSBport::dispatcherLoop, this);
}

void SyncUSBport::stopThreads()
{
    {
        // The flags are cleared under the ring mutex. A thread between testing its wait predicate
        // and sleeping therefore cannot miss the notify that follows.
        std::lock_guard<std::mutex> lock(m_ringMutex);
        m_reading = false;
        m_dispatching = false;
    }
    m_ringChanged.notify_all();
    // The reader may be inside a bulk transfer, so the join can take up to kTimeoutMs.
    if (m_reader.joinable())
        m_reader.join();
    if (m_dispatcher.joinable())
        m_dispatcher.join();
}

void SyncUSBport::close()
{
    // The threads go first so the reader never uses a handle that is being closed. The write mutex
    // then waits for a write already under way.
    stopThreads();
    std::lock_guard<std::mutex> lock(m_writeMutex);
    if (m_handle) {
        libusb_release_interface(m_handle, 0);
        libusb_close(m_handle);
        m_handle = nullptr;
    }
}

bool SyncUSBport::write(const QByteArray &bytes)
{
    std::lock_guard<std::mutex> lock(m_writeMutex);
    if (!m_handle)
        return false;
    if (bytes.size() > kPacketSize) {
        qDebug("USB write of %d bytes refused (at most %d)", int(bytes.size()), kPacketSize);
        return false;
    }
    // Every write sends exactly kPacketSize bytes. For example, 3 bytes go out followed by 61 zero
    // bytes.
    uint8_t packet[kPacketSize] = {};
    std::memcpy(packet, bytes.constData(), size_t(bytes.size()));
    int done = 0;
    const int r = libusb_bulk_transfer(m_handle, kOutEndpoint, packet, kPacketSize, &done, kTimeoutMs);
    if (r != 0)
        qDebug("USB write error:%d", r);
    return r == 0;
}

void SyncUSBport::readerLoop()
{
    uint8_t buffer[kPacketSize];
    while (m_reading) {
        {
            // A full ring: wait for the dispatcher instead of reading on.
            std::unique_lock<std::mutex> lock(m_ringMutex);
            // Slots fill in order, so a full slot at m_writeIndex means all 200 are waiting. The
            // reader sleeps until the dispatcher frees that slot or the port stops.
            m_ringChanged.wait(lock, [this] { return !m_reading || !m_full[size_t(m_writeIndex)]; });
            if (!m_reading)
                break;
        }
        std::memset(buffer, 0, sizeof buffer);
        int got = 0;
        int r;
        {
            std::lock_guard<std::mutex> lock(m_readMutex);
            r = libusb_bulk_transfer(m_handle, kInEndpoint, buffer, kPacketSize, &got, kTimeoutMs);
        }
        // An empty timeout is the normal idle case, and every 10 ms it returns control to the
        // m_reading test.
        if (r == LIBUSB_ERROR_TIMEOUT && got == 0)
            continue;
        if (r == LIBUSB_ERROR_NO_DEVICE || r == LIBUSB_ERROR_IO || r == LIBUSB_ERROR_PIPE) {
            // The keyboard went away mid-read: stop reading until it is opened again.
            qDebug("USB read error:%d, reader stops", r);
            break;
        }
        // Other errors and empty reads are skipped. A timeout that still brought some bytes falls
        // through and those bytes are kept.
        if ((r != 0 && r != LIBUSB_ERROR_TIMEOUT) || got <= 0)
            continue;
        {
            std::lock_guard<std::mutex> lock(m_ringMutex);
            const size_t slot = size_t(m_writeIndex);
            std::memcpy(m_slots[slot].data(), buffer, size_t(got));
            m_lengths[slot] = got;
            m_full[slot] = true;
            // Wraps round, so slot 199 is followed by slot 0.
            m_writeIndex = (m_writeIndex + 1) % kRingSlots;
        }
        m_ringChanged.notify_all();
    }
}

void SyncUSBport::dispatcherLoop()
{
    for (;;) {
        QByteArray packet;
        {
            std::unique_lock<std::mutex> lock(m_ringMutex);
            // When stopped, the dispatcher returns even if packets remain. Those packets are
            // dropped, and the next open clears them.
            m_ringChanged.wait(lock, [this] { return !m_dispatching || m_full[size_t(m_readIndex)]; });
            if (!m_dispatching)
                return;
            const size_t slot = size_t(m_readIndex);
            // The copy is taken under the lock. The emit comes after the lock is released, so slow
            // receivers of the signal do not hold up the reader.
            packet = QByteArray(reinterpret_cast<const char *>(m_slots[slot].data()), m_lengths[slot]);
            m_full[slot] = false;
            m_readIndex = (m_readIndex + 1) % kRingSlots;
        }
        // Wakes a reader that was waiting for this slot to become free.
        m_ringChanged.notify_all();
        emit sigUsbReadData(packet);
    }
}

bool SyncUSBport::watchDevice(uint16_t vendorId, uint16_t productId)
{
    // A second call keeps the first registration, even when it was made for other ids.
    if (m_watching)
        return true;
    if (!ensureContext())
        return false;
    if (!libusb_has_capability(LIBUSB_CAP_HAS_HOTPLUG)) {
        qDebug("RegisterDeviceNotification failed!! (no USB hot-plug here)");
        return false;
    }
    const int r = libusb_hotplug_register_callback(
        m_context,
        libusb_hotplug_event(LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED | LIBUSB_HOTPLUG_EVENT_DEVICE_LEFT),
        LIBUSB_HOTPLUG_NO_FLAGS, vendorId, productId, LIBUSB_HOTPLUG_MATCH_ANY,
        [](libusb_context *ctx, libusb_device *device, libusb_hotplug_event event, void *self) {
            // The lambda captures nothing, so it converts to the plain function pointer libusb
            // needs. It forwards to the static member with the event as an int.
            return SyncUSBport::hotplugCallback(ctx, device, int(event), self);
        },
        this, &m_hotplugHandle);
    if (r != LIBUSB_SUCCESS) {
        qDebug("RegisterDeviceNotification failed!! (%d)", r);
        return false;
    }
    // Set before the thread starts; otherwise eventLoop's while test could end it at once.
    m_watching = true;
    m_events = std::thread(&SyncUSBport::eventLoop, this);
    return true;
}

void SyncUSBport::eventLoop()
{
    // Sleeps in libusb until an event; the destructor interrupts it.
    while (m_watching)
        libusb_handle_events_completed(m_context, nullptr);
}

int SyncUSBport::hotplugCallback(libusb_context *, void *device, int event, void *self)
{
    auto *port = static_cast<SyncUSBport *>(self);
    libusb_device_descriptor desc;
    // Runs on the event thread. An event whose descriptor cannot be read is ignored.
    if (libusb_get_device_descriptor(static_cast<libusb_device *>(device), &desc) != 0)
        return 0;
    // Any event other than an arrival is reported as a removal.
    if (event == LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED)
        emit port->sigDeviceArrived(desc.idVendor, desc.idProduct);
    else
        emit port->sigDeviceLeft(desc.idVendor, desc.idProduct);
    return 0;  // stay registered
}
