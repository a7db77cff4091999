// The USB channel against an emulated keyboard: umockdev provides the sysfs
// entry and the device node, and answers libusb's usbdevfs requests (claim,
// URB submit/reap/discard) from the handler below, so key reports come in
// and light packets go out through the real libusb path. Runs with the
// umockdev preload library (set by CTest); the main-window case runs in a
// private network namespace.

// GLib first: its headers use the word that Qt defines as a macro.
#include <umockdev.h>

#include "NetLab.h"
#include "../system/SystemTestUtil.h"

#include "widgets/AppResources.h"
#include "shell/ControlKeyboard.h"
#include "shell/MainWindow.h"
#include "widgets/ProgressWait.h"
#include "widgets/TitleBar.h"
#include "files/AppConfig.h"
#include "system/MiscDlg.h"
#include "protocol/MiddleHandler.h"
#include "transport/SyncUSBport.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstddef>
#include <deque>
#include <linux/usbdevice_fs.h>
#include <sys/ioctl.h>


namespace {

// The emulated keyboard: IN URBs get the queued key frames, OUT URBs are
// recorded; after unplug() every request fails as the kernel's would.
struct FakeKeyboard {
    QMutex mutex;
    std::deque<QByteArray> reports;
    QList<QByteArray> written;
    UMockdevIoctlData *pendingIn = nullptr;
    std::deque<UMockdevIoctlData *> done;
    bool gone = false;

    // The buffer of each submitted URB, resolved while its submission runs
    // (the client's memory is only reachable during a request).
    QHash<UMockdevIoctlData *, UMockdevIoctlData *> buffers;

    void complete(UMockdevIoctlData *urb, const QByteArray *in, int status)
    {
        auto *u = reinterpret_cast<usbdevfs_urb *>(urb->data);
        int actual = u->buffer_length;
        if (in) {
            umockdev_ioctl_data_update(buffers.value(urb), 0,
                                       reinterpret_cast<guint8 *>(const_cast<char *>(in->constData())),
                                       int(in->size()));
            actual = int(in->size());
        } else if (status != 0) {
            actual = 0;
        }
        umockdev_ioctl_data_update(urb, offsetof(usbdevfs_urb, status), reinterpret_cast<guint8 *>(&status),
                                   sizeof status);
        umockdev_ioctl_data_update(urb, offsetof(usbdevfs_urb, actual_length),
                                   reinterpret_cast<guint8 *>(&actual), sizeof actual);
        done.push_back(urb);
    }
    // A pending read gets the next queued report.
    void feed()
    {
        if (pendingIn && !reports.empty()) {
            QByteArray r = reports.front();
            reports.pop_front();
            complete(pendingIn, &r, 0);
            pendingIn = nullptr;
        }
    }

    static gboolean onIoctl(UMockdevIoctlBase *, UMockdevIoctlClient *client, gpointer self)
    {
        auto *k = static_cast<FakeKeyboard *>(self);
        QMutexLocker lock(&k->mutex);
        const gulong request = umockdev_ioctl_client_get_request(client);
        UMockdevIoctlData *arg = umockdev_ioctl_client_get_arg(client);
        if (request == USBDEVFS_REAPURBNDELAY || request == USBDEVFS_REAPURB) {
            if (k->done.empty()) {
                umockdev_ioctl_client_complete(client, -1, k->gone ? ENODEV : EAGAIN);
                return TRUE;
            }
            UMockdevIoctlData *urb = k->done.front();
            k->done.pop_front();
            UMockdevIoctlData *slot = umockdev_ioctl_data_resolve(arg, 0, sizeof(void *), nullptr);
            umockdev_ioctl_data_set_ptr(slot, 0, urb);
            umockdev_ioctl_client_complete(client, 0, 0);
            return TRUE;
        }
        if (k->gone) {
            umockdev_ioctl_client_complete(client, -1, ENODEV);
            return TRUE;
        }
        if (request == USBDEVFS_SUBMITURB) {
            UMockdevIoctlData *urb = umockdev_ioctl_data_resolve(arg, 0, sizeof(usbdevfs_urb), nullptr);
            auto *u = reinterpret_cast<usbdevfs_urb *>(urb->data);
            UMockdevIoctlData *buf = umockdev_ioctl_data_resolve(urb, offsetof(usbdevfs_urb, buffer),
                                                                 gsize(u->buffer_length), nullptr);
            g_object_ref(urb);  // completed and reaped by later requests
            g_object_ref(buf);
            k->buffers.insert(urb, buf);
            if (u->endpoint & 0x80) {
                k->pendingIn = urb;
                k->feed();
            } else {
                k->written << QByteArray(reinterpret_cast<const char *>(buf->data), u->buffer_length);
                k->complete(urb, nullptr, 0);
            }
        } else if (request == USBDEVFS_DISCARDURB) {
            // The read timed out: it ends as cancelled.
            if (k->pendingIn) {
                k->complete(k->pendingIn, nullptr, -ENOENT);
                k->pendingIn = nullptr;
            }
        } else if (request == USBDEVFS_GETDRIVER) {
            umockdev_ioctl_client_complete(client, -1, ENODATA);
            return TRUE;
        }
        umockdev_ioctl_client_complete(client, 0, 0);
        return TRUE;
    }

    void push(const QByteArray &frame)
    {
        QMutexLocker lock(&mutex);
        reports.push_back(frame);
        feed();
    }
    QList<QByteArray> writes()
    {
        QMutexLocker lock(&mutex);
        return written;
    }
    void unplug()
    {
        QMutexLocker lock(&mutex);
        gone = true;
        if (pendingIn) {
            complete(pendingIn, nullptr, -ENODEV);
            pendingIn = nullptr;
        }
    }
};

// A keyboard-to-console frame: ED CB, two ignored bytes, code, n, data,
// checksum of bytes 3 .. 6+n.
QByteArray keyFrame(std::initializer_list<int> keys)
{
    QByteArray data(10, '\0');
    for (int k : keys)
        data[k / 8] = char(uint8_t(data[k / 8]) | (1 << (k % 8)));
    QByteArray f;
    f.append(char(0xED)).append(char(0xCB)).append(char(0)).append(char(0));
    f.append(char(0xAC)).append(char(0x00)).append(char(data.size())).append(data);
    uint8_t sum = 0;
    for (int i = 3; i < f.size(); ++i)
        sum = uint8_t(sum + uint8_t(f[i]));
    f.append(char(sum));
    return f;
}


} // namespace

class TestKeyboardDevice : public QObject
{
    Q_OBJECT

    UMockdevTestbed *m_bed = nullptr;
    QString m_sysPath;
    QByteArray m_devNode;
    int m_devNum = 1;  // each plugging gets the next address, as on a real bus
    FakeKeyboard *m_kb = nullptr;
    UMockdevIoctlBase *m_handler = nullptr;

    // Plugs a device with this product ID (the keyboard's vendor ID).
    void plug(uint16_t productId)
    {
        static const uint8_t desc[] = {18, 1, 0x00, 0x02, 0, 0, 0, 64, 0x0A, 0x08, 0, 0, 0x00, 0x01, 0, 0, 0, 1,
                                       9, 2, 32, 0, 1, 1, 0, 0x80, 50,
                                       9, 4, 0, 0, 2, 0xFF, 0, 0, 0,
                                       7, 5, 0x81, 2, 64, 0, 0,
                                       7, 5, 0x01, 2, 64, 0, 0};
        QByteArray d(reinterpret_cast<const char *>(desc), sizeof desc);
        d[10] = char(productId & 0xFF);
        d[11] = char(productId >> 8);
        ++m_devNum;
        m_devNode = QStringLiteral("/dev/bus/usb/001/%1").arg(m_devNum, 3, 10, QLatin1Char('0')).toLatin1();
        const QString text = QStringLiteral(
            "P: /devices/usb1/1-1\nN: %1\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\n"
            "E: DEVNAME=/dev/%1\nE: BUSNUM=001\nE: DEVNUM=%4\nA: idVendor=080a\nA: idProduct=%2\n"
            "A: busnum=1\\n\nA: devnum=%5\\n\nA: speed=12\\n\nA: bConfigurationValue=1\\n\nH: descriptors=%3\n")
                                 .arg(QString::fromLatin1(m_devNode.mid(5)))
                                 .arg(productId, 4, 16, QLatin1Char('0'))
                                 .arg(QString::fromLatin1(d.toHex().toUpper()))
                                 .arg(m_devNum, 3, 10, QLatin1Char('0'))
                                 .arg(m_devNum);
        GError *error = nullptr;
        QVERIFY2(umockdev_testbed_add_from_string(m_bed, text.toUtf8().constData(), &error),
                 error ? error->message : "");
        m_sysPath = QStringLiteral("/sys/devices/usb1/1-1");
        m_kb = new FakeKeyboard;
        m_handler = umockdev_ioctl_base_new();
        g_signal_connect(m_handler, "handle-ioctl", G_CALLBACK(FakeKeyboard::onIoctl), m_kb);
        QVERIFY2(umockdev_testbed_attach_ioctl(m_bed, m_devNode.constData(), m_handler, &error), error ? error->message : "");
        umockdev_testbed_uevent(m_bed, m_sysPath.toUtf8().constData(), "add");
    }
    void unplug()
    {
        m_kb->unplug();
        umockdev_testbed_uevent(m_bed, m_sysPath.toUtf8().constData(), "remove");
        umockdev_testbed_detach_ioctl(m_bed, m_devNode.constData(), nullptr);
        umockdev_testbed_remove_device(m_bed, m_sysPath.toUtf8().constData());
    }
    void dropDevice()
    {
        g_clear_object(&m_handler);
        delete m_kb;  // the channel is closed: no request can come any more
        m_kb = nullptr;
    }

private slots:
    void initTestCase()
    {
        if (!qgetenv("LD_PRELOAD").contains("umockdev-preload"))
            QSKIP("needs the umockdev preload library (run through CTest or umockdev-wrapper)");
        m_bed = umockdev_testbed_new();
    }

    // Plug (one hot-plug arrival), a key report in, a light packet out,
    // unplug (a removal; the reader stops), plug again: the channel opens
    // again and works.
    void plugReportUnplugPlug()
    {
        MiddleHandler *engine = GetMiddleHandler();
        SyncUSBport *usb = engine->usbPort();
        QSignalSpy reports(engine, &MiddleHandler::SigUsbNormalToPc);
        QSignalSpy arrived(usb, &SyncUSBport::sigDeviceArrived);
        QSignalSpy left(usb, &SyncUSBport::sigDeviceLeft);
        QVERIFY(usb->watchDevice(ControlKeyboard::kVendorId, ControlKeyboard::kProductId));
        for (int round = 0; round < 2; ++round) {
            plug(ControlKeyboard::kProductId);
            QTRY_COMPARE(arrived.size(), round + 1);  // one arrival per plugging
            QVERIFY(usb->open(ControlKeyboard::kVendorId, ControlKeyboard::kProductId));
            m_kb->push(keyFrame({13, 75}));
            QTRY_COMPARE(reports.size(), round + 1);
            const QByteArray report = reports.last().at(0).toByteArray();
            QCOMPARE(report.left(10).toHex(), keyFrame({13, 75}).mid(7, 10).toHex());

            uint8_t bits[32] = {};
            bits[13 / 8] = 1 << (13 % 8);
            engine->SendUsb(0xBD, bits, 32);
            QTRY_COMPARE(m_kb->writes().size(), 1);
            const QByteArray out = m_kb->writes().at(0);
            QCOMPARE(out.size(), int(SyncUSBport::kPacketSize));
            QCOMPARE(out.left(6).toHex(), QByteArray("edcb2838bd00"));
            QCOMPARE(uint8_t(out[6 + 1]), uint8_t(1 << 5));
            uint8_t sum = 0;
            for (int i = 3; i < 38; ++i)
                sum = uint8_t(sum + uint8_t(out[i]));
            QCOMPARE(uint8_t(out[38]), sum);

            unplug();
            QTRY_COMPARE(left.size(), round + 1);
            usb->close();  // joins the reader, which has seen the device go
            dropDevice();
        }
    }

    // A device with the keyboard's vendor ID but another product ID is not
    // the keyboard: nothing opens, nothing is written to it.
    void foreignProductIgnored()
    {
        SyncUSBport *usb = GetMiddleHandler()->usbPort();
        QSignalSpy arrived(usb, &SyncUSBport::sigDeviceArrived);
        plug(0x1234);
        QTest::ignoreMessage(QtDebugMsg, "find dev error");
        QVERIFY(!usb->open(ControlKeyboard::kVendorId, ControlKeyboard::kProductId));
        QVERIFY(!usb->write(QByteArray(4, '\x01')));
        QVERIFY(m_kb->writes().isEmpty());
        QVERIFY(arrived.isEmpty());
        unplug();
        dropDevice();
    }

    // The main window with the keyboard plugged in while it runs: greeting
    // and light reset go to the device, the system page inquires with its
    // wait, the status icon shows the keyboard, and the take key reaches
    // the processor; unplugging clears the icon.
    void mainWindowPlugging()
    {
        if (!NetLab::isolated())
            QSKIP("the main window searches for machines; no private network namespace here");
        initAppResources();
        static QTemporaryDir appDir;
        AppConfig::setApplicationDir(appDir.path());
        static QTemporaryDir userConfig;
        qputenv("XDG_CONFIG_HOME", userConfig.path().toLocal8Bit());
        RecordingWire wire;
        wire.install();
        MainWindow window;
        window.statusTimer()->stop();
        MachineEntry e;
        e.IP = QStringLiteral("10.9.9.9");
        e.selected = true;
        GetMiddleHandler()->machineList() = {e};
        GetMiddleHandler()->currentModel()->SYSTEMWORK = 2;
        GetMiddleHandler()->setSearchAdapterIp(QStringLiteral("10.9.9.1"));
        wire.clear();

        plug(ControlKeyboard::kProductId);
        QTRY_COMPARE(m_kb->writes().size(), 10);
        const QList<QByteArray> out = m_kb->writes();
        QCOMPARE(out[0].left(7).toHex(), QByteArray("edcb2838010001"));  // greeting
        QCOMPARE(uint8_t(out[0][7]), uint8_t(0x55));
        QCOMPARE(uint8_t(out[1][4]), uint8_t(0xBD));                     // reset packets follow
        QCOMPARE(window.titleBar()->statusIcon(0), QString::fromLatin1(MainWindow::kKeyboardIcon));
        QVERIFY(window.systemPage()->progressWait()->isWaiting());
        QTRY_VERIFY(wire.codes().contains(0x0401) && wire.codes().contains(0x0600));

        m_kb->push(keyFrame({76}));
        QTRY_VERIFY(wire.codes().contains(0x0700));

        unplug();
        QTRY_COMPARE(window.titleBar()->statusIcon(0), QString());
        dropDevice();
        window.systemPage()->progressWait()->finish();
    }

    void cleanupTestCase()
    {
        if (m_bed)
            g_object_unref(m_bed);
    }
};

int main(int argc, char *argv[])
{
    NetLab::reexecIsolated(argc, argv);  // the main window searches for machines
    QApplication app(argc, argv);
    TestKeyboardDevice test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_keyboard_device.moc"
