// The control keyboard inside the main window: preset keys act through the
// preset page (its load command, checked button and the key lights that
// follow), the take key through the layer panel's take, and arrival notices
// of other devices or of a keyboard that cannot be opened inquire nothing.
// Every frame the engine sends is recorded on the wire.
#include "NetLab.h"
#include "../system/SystemTestUtil.h"

#include "widgets/AppResources.h"
#include "shell/ControlKeyboard.h"
#include "shell/MainWindow.h"
#include "widgets/ProgressWait.h"
#include "discovery/DestinationDlg.h"
#include "files/AppConfig.h"
#include "system/MiscDlg.h"
#include "system/PresetDlg.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
QByteArray report(std::initializer_list<int> keys)
{
    QByteArray r(10, '\0');
    for (int k : keys)
        r[k / 8] = char(uint8_t(r[k / 8]) | (1 << (k % 8)));
    return r;
}
} // namespace

class TestKeyboardWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_appDir;
    RecordingWire m_wire;
    std::unique_ptr<MainWindow> m_window;

    QList<WireFrame> framesWith(uint16_t code)
    {
        QList<WireFrame> out;
        for (const WireFrame &f : m_wire.frames())
            if (f.code == code)
                out << f;
        return out;
    }

private slots:
    void initTestCase()
    {
        initAppResources();
        static QTemporaryDir userConfig;
        qputenv("XDG_CONFIG_HOME", userConfig.path().toLocal8Bit());
        AppConfig::setApplicationDir(m_appDir.path());
        m_wire.install();
        m_window.reset(new MainWindow);
        m_window->statusTimer()->stop();
    }

    void init()
    {
        // One selected processor: the pages act on its model.
        QList<MachineEntry> &machines = GetMiddleHandler()->machineList();
        if (machines.isEmpty()) {
            MachineEntry e;
            e.IP = QStringLiteral("10.9.9.9");
            e.selected = true;
            machines << e;
        }
        closeNotices();
        m_wire.clear();
    }

    // Key 15 loads preset slot 2 as its button would, checks the button, and
    // the preset keys light up from the page: stored slots on light B, the
    // checked one at level 2, empty slots on light A.
    void presetKeyThroughPresetPage()
    {
        MData *model = GetMiddleHandler()->currentModel();
        model->SYSTEMWORK = 0;
        std::fill(std::begin(model->PRESETVALID[0]), std::end(model->PRESETVALID[0]), uint8_t(0));
        model->PRESETVALID[0][2] = 1;
        model->PRESETVALID[0][4] = 1;
        emit GetMiddleHandler()->SigUiRefreshPresetValid();
        ControlKeyboard *kb = m_window->keyboard();
        QCOMPARE(int(kb->light(13 + 4).b), 1);  // followed the page's refresh
        QCOMPARE(int(kb->light(13 + 0).a), 1);

        m_window->On_SigUsbNormalToPc(report({15}));
        const QList<WireFrame> loads = framesWith(0x0603);
        QCOMPARE(loads.size(), 1);
        QCOMPARE(int(loads[0].at(2)), 2);  // operation 1 (load), slot
        PresetDlg *page = m_window->presetPage();
        QVERIFY(page->loadButton(2)->isChecked());
        QCOMPARE(int(kb->light(15).b), 2);
        QCOMPARE(int(kb->light(15).mode), 0);
        QCOMPARE(int(kb->light(13 + 4).b), 1);

        // Another stored slot: the page's exclusive buttons move the check.
        m_window->On_SigUsbNormalToPc(report({13 + 4}));
        QVERIFY(page->loadButton(4)->isChecked());
        QVERIFY(!page->loadButton(2)->isChecked());
        QCOMPARE(int(kb->light(15).b), 1);
        QCOMPARE(int(kb->light(13 + 4).b), 2);

        // An empty slot: its button is disabled, so nothing is loaded.
        m_wire.clear();
        m_window->On_SigUsbNormalToPc(report({13 + 7}));
        QVERIFY(framesWith(0x0603).isEmpty());
        page->uncheckAll();
    }

    // The take key runs the layer panel's take: in the backup mode, on a
    // group's tab with auto backup on, that take also tells the operator it
    // cannot take the group (the panel's own rule); the combination 77+78 sends the take
    // itself. Each is one SEND_TAKECMD on the wire.
    void takeKeyThroughLayerPanel_data()
    {
        QTest::addColumn<int>("workMode");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QByteArray>("keys");
        QTest::addColumn<int>("takes");
        QTest::addColumn<bool>("notice");
        QTest::newRow("switching, key 76") << 2 << 0 << report({76}) << 1 << false;
        QTest::newRow("backup, auto backup, key 76") << 4 << 1 << report({76}) << 1 << true;
        QTest::newRow("77+78") << 2 << 0 << report({77, 78}) << 1 << false;
        QTest::newRow("74+75+77+78") << 2 << 0 << report({74, 75, 77, 78}) << 0 << false;
    }
    void takeKeyThroughLayerPanel()
    {
        QFETCH(int, workMode);
        QFETCH(int, tab);
        QFETCH(QByteArray, keys);
        QFETCH(int, takes);
        QFETCH(bool, notice);
        MData *model = GetMiddleHandler()->currentModel();
        model->SYSTEMWORK = uint8_t(workMode);
        model->AUTOBACKUP = 1;
        m_window->destinationPage()->On_tabWidgetChanged(tab);
        m_window->On_SigUsbNormalToPc(keys);
        QCOMPARE(framesWith(0x0700).size(), takes);
        QCOMPARE(shownNotice() != nullptr, notice);
        model->SYSTEMWORK = 0;
        model->AUTOBACKUP = 0;
        m_window->destinationPage()->On_tabWidgetChanged(0);
    }

    // Arrival notices that attach nothing: a foreign product ID, and the
    // keyboard's own IDs while no such device can be opened. Neither
    // inquires, lights the status icon or starts the system page's wait.
    void arrivalWithoutKeyboard()
    {
        m_window->On_UsbDeviceArrived(ControlKeyboard::kVendorId, 0x1234);
        m_window->On_UsbDeviceArrived(ControlKeyboard::kVendorId, ControlKeyboard::kProductId);
        QVERIFY(m_wire.frames().isEmpty());
        QVERIFY(!m_window->systemPage()->progressWait()->isWaiting());
        QVERIFY(!m_window->attachKeyboard(0x1234, ControlKeyboard::kProductId, true));
    }

    void cleanupTestCase()
    {
        m_window.reset();
    }
};

int main(int argc, char *argv[])
{
    NetLab::reexecIsolated(argc, argv);
    QApplication app(argc, argv);
    TestKeyboardWindow test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_keyboard_window.moc"
