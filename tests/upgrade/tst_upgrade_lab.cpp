// The system page's board upgrade end to end: the operator clicks
// "Upgrade", picks the package in the file dialog, and the simulated
// processor's Ethernet-output board (q7sim --eth-board, TCP 8877, in its
// own namespace) keeps what arrived; it must equal the file byte for byte.
// Closing the console during an upgrade asks first while the board takes
// the data (a slow board), and not when the board has stopped taking it.
#include "NetLab.h"
#include "../app/ShellTestUtil.h"

#include "widgets/CustomMsgBox.h"
#include "shell/MainWindow.h"
#include "widgets/ProgressWait.h"
#include "discovery/DestinationDlg.h"
#include "files/AppConfig.h"
#include "protocol/MiddleHandler.h"
#include "system/MiscDlg.h"
#include "video/EthBoardUpgrade.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>

namespace {

const QString kProcessorIp = QStringLiteral("192.168.61.10");
const QString kBoardIp = QStringLiteral("192.168.61.11");
// A second processor whose board takes data slowly or stops taking it.
const QString kPacedProcessorIp = QStringLiteral("192.168.61.20");
const QString kPacedBoardIp = QStringLiteral("192.168.61.21");

// Answers the next file dialog with path (or cancels it when path is empty),
// again on every tick until that dialog has gone.
void answerFileDialog(const QString &path)
{
    auto *timer = new QTimer;
    auto answered = std::make_shared<QPointer<QFileDialog>>();
    auto seen = std::make_shared<bool>(false);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, path, answered, seen] {
        if (*seen && (!*answered || !(*answered)->isVisible())) {
            timer->stop();
            timer->deleteLater();
            return;
        }
        if (!*seen) {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<QFileDialog *>(w); d && d->isVisible())
                    *answered = d;
            if (!*answered)
                return;
            *seen = true;
        }
        QFileDialog *dialog = *answered;
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        // The whole path typed into the name field, as an operator may do.
        if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            name->setText(path);
        else
            dialog->selectFile(path);
        QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
    });
    timer->start(50);
}

QByteArray content(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7919 + (i >> 11)) & 0xFF);
    return bytes;
}

QStringList boxTexts(QWidget *page)
{
    QStringList texts;
    for (CustomMsgBox *box : page->findChildren<CustomMsgBox *>())
        if (box->isVisible())
            texts << box->text();
    return texts;
}

void closeBoxes(QWidget *page)
{
    for (CustomMsgBox *box : page->findChildren<CustomMsgBox *>())
        box->close();
}

QString writePackage(const QTemporaryDir &dir, const QByteArray &bytes)
{
    const QString path = dir.filePath(QString::fromLatin1(EthBoardUpgrade::kPackageName));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return QString();
    return path;
}

// The processor the console talks to, with its board, as discovery lists them.
void selectProcessorWithBoard(const QString &processorIp, const QString &boardIp, BYTE lastMacByte)
{
    MachineEntry processor;
    const BYTE mac[6] = {0x02, 0x00, 0x5e, 0x61, 0x00, lastMacByte};
    std::copy(mac, mac + 6, processor.MAC);
    processor.IP = processorIp;
    processor.selected = true;
    MachineEntry board = processor;
    board.IP = boardIp;
    board.isEthBoard = true;
    board.selected = false;
    GetMiddleHandler()->machineList() = {processor, board};
}

// Closes the window and answers its question; the question's text.
QString closeAnswering(MainWindow *w, QDialogButtonBox::StandardButton answer, bool *closed)
{
    QString text;
    bool seen = false;
    shelltest::whenModalBox([&](CustomMsgBox *box) {
        text = box->text();
        shelltest::clickStandard(box, answer);
    }, &seen);
    *closed = w->close();
    return seen ? text : QStringLiteral("(no question)");
}

} // namespace

class TestUpgradeLab : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetLab> m_lab;
    QProcess *m_sim = nullptr;
    MiscDlg *m_page = nullptr;
    QString m_dump;

private slots:
    void initTestCase()
    {
        const QString why = NetLab::skipReason();
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        m_lab = std::make_unique<NetLab>(QStringLiteral("upg"));
        QVERIFY2(m_lab->up({"lan:pc:192.168.61.1/24", "lan:p1:192.168.61.10/24,192.168.61.11/24",
                            "lan:p2:192.168.61.20/24,192.168.61.21/24"}),
                 qPrintable(m_lab->error()));
        m_dump = m_lab->tempPath(QStringLiteral("package.bin"));
        m_sim = m_lab->start("p1", NetLab::binary("q7sim"),
                             {"-v", "--bind", kProcessorIp, "--no-announce", "--mac", "02:00:5e:61:00:01",
                              "--eth-board", kBoardIp, "--upgrade-dump", m_dump});
        QVERIFY(m_lab->waitForLog(m_sim, "upgrade listener on"));
        QVERIFY(m_lab->enter("pc"));

        selectProcessorWithBoard(kProcessorIp, kBoardIp, 0x01);
        QCOMPARE(GetMiddleHandler()->ethBoardIP(), kBoardIp);

        // The page is made inside the PC's network: so is its worker.
        m_page = new MiscDlg;
        m_page->setEthBoardAddress(kBoardIp);
        m_page->show();
    }

    void cleanupTestCase()
    {
        delete m_page;
        m_lab.reset();
    }

    void cleanup()
    {
        if (m_page)
            closeBoxes(m_page);
        if (m_lab)
            selectProcessorWithBoard(kProcessorIp, kBoardIp, 0x01);
    }

    // The console (its main window, on a fresh application folder) with the
    // paced board's processor selected and the MISC. page shown.
    std::unique_ptr<MainWindow> consoleWithPacedBoard(QTemporaryDir &appDir)
    {
        AppConfig::setApplicationDir(appDir.path());
        auto w = std::make_unique<MainWindow>();
        w->show();
        // The start-up search fills the machine list anew; the test picks
        // its processor once that is over.
        [&] { QTRY_COMPARE_WITH_TIMEOUT(w->destinationPage()->progressCount(), int(ProgressWait::kTicks), 10000); }();
        if (QTest::currentTestFailed())
            return nullptr;
        selectProcessorWithBoard(kPacedProcessorIp, kPacedBoardIp, 0x02);
        w->systemPage()->setEthBoardAddress(kPacedBoardIp);
        w->navigationButtons().at(6)->click();
        return w;
    }

    QProcess *startPacedBoard(const QStringList &pace, const QString &dump)
    {
        QProcess *sim = m_lab->start("p2", NetLab::binary("q7sim"),
                                     QStringList{"-v", "--bind", kPacedProcessorIp, "--no-announce", "--mac",
                                                 "02:00:5e:61:00:02", "--eth-board", kPacedBoardIp,
                                                 "--upgrade-dump", dump} + pace);
        return m_lab->waitForLog(sim, "Ethernet board: upgrade listener on") ? sim : nullptr;
    }

    void upload_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("4096") << 4096;
        QTest::newRow("4097") << 4097;
        QTest::newRow("empty") << 0;
        QTest::newRow("6 MB") << 6 * 1024 * 1024 + 5;
    }

    void upload()
    {
        QFETCH(int, size);
        QTemporaryDir dir;
        const QString path = dir.filePath(QString::fromLatin1(EthBoardUpgrade::kPackageName));
        const QByteArray bytes = content(size);
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(bytes), qint64(size));
        }
        QFile::remove(m_dump);
        const QByteArray mark = QStringLiteral("package of %1 bytes complete").arg(size).toLatin1();
        const int before = m_lab->readLog(m_sim).count(mark);

        auto *button = m_page->findChild<QPushButton *>(QStringLiteral("ethUpgradeButton"));
        QVERIFY(button && button->isEnabled());
        answerFileDialog(path);
        QTest::mouseClick(button, Qt::LeftButton);

        const QString success = EthBoardUpgrade::resultText(EthBoardUpgrade::Success, 0, 0, QString());
        QTRY_VERIFY_WITH_TIMEOUT(boxTexts(m_page).contains(success), 20000);
        QCOMPARE(m_page->upgradeMessage(), success);
        QVERIFY(!m_page->upgradeWait()->dialog()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(m_lab->readLog(m_sim).count(mark) > before, 5000);
        QTRY_VERIFY(QFile::exists(m_dump));
        QFile kept(m_dump);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        const QByteArray received = kept.readAll();
        QCOMPARE(received.size(), bytes.size());
        QVERIFY(received == bytes);
    }

    // A wrong file is refused with its message; a cancelled dialog does nothing.
    void wrongFileAndCancel()
    {
        QTemporaryDir dir;
        const QString wrong = dir.filePath(QStringLiteral("Q7200_VENC.tar.gz"));
        QFile f(wrong);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        auto *button = m_page->findChild<QPushButton *>(QStringLiteral("ethUpgradeButton"));
        answerFileDialog(wrong);
        QTest::mouseClick(button, Qt::LeftButton);
        const QString text = EthBoardUpgrade::resultText(EthBoardUpgrade::WrongFile, 0, 0, QString());
        QTRY_VERIFY_WITH_TIMEOUT(boxTexts(m_page).contains(text), 5000);
        closeBoxes(m_page);

        answerFileDialog(QString());
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::qWait(200);
        QVERIFY(boxTexts(m_page).isEmpty());
        QVERIFY(!m_page->ethBoardUpgrade()->isBusy());
    }

    // A board that takes the package slowly: closing the console asks
    // first, with how far the upgrade is; Cancel keeps the transfer going to
    // a complete package, and after it the close asks as always.
    void closeDuringHealthyUpgrade()
    {
        const QString dump = m_lab->tempPath(QStringLiteral("paced-package.bin"));
        QProcess *sim = startPacedBoard({"--upgrade-rate", "4000000"}, dump);
        QVERIFY(sim);
        const auto stopSim = qScopeGuard([&] {
            AppConfig::setApplicationDir(QString());
            m_lab->stop(sim);
        });
        QTemporaryDir dir, appDir;
        const QByteArray bytes = content(8 * 1024 * 1024 + 3);
        const QString path = writePackage(dir, bytes);
        QVERIFY(!path.isEmpty());
        auto w = consoleWithPacedBoard(appDir);
        QVERIFY(w);
        EthBoardUpgrade *upgrade = w->systemPage()->ethBoardUpgrade();
        auto *button = w->systemPage()->findChild<QPushButton *>(QStringLiteral("ethUpgradeButton"));
        QVERIFY(button->isVisible() && button->isEnabled());
        answerFileDialog(path);
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(upgrade->isBusy() && upgrade->sentBytes() > 0, 10000);
        QCOMPARE(upgrade->totalBytes(), qint64(bytes.size()));

        bool closed = true;
        const QString question = closeAnswering(w.get(), QDialogButtonBox::Cancel, &closed);
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("^An upgrade of the video board is running \\((\\d+) %\\)\\. "
                                              "Close anyway\\?$")).match(question);
        QVERIFY2(m.hasMatch(), qPrintable(question));
        qDebug("Asked: %s", qPrintable(question));
        QVERIFY(m.captured(1).toInt() < 100);
        QVERIFY(!closed);
        QVERIFY(w->isVisible());

        const QByteArray mark = QStringLiteral("package of %1 bytes complete").arg(bytes.size()).toLatin1();
        QVERIFY(m_lab->waitForLog(sim, mark, 30000));
        QVERIFY(m_lab->waitForLog(sim, "package kept in"));
        QFile kept(dump);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QVERIFY(kept.readAll() == bytes);
        QTRY_VERIFY(!upgrade->isBusy());
        const QString success = EthBoardUpgrade::resultText(EthBoardUpgrade::Success, 0, 0, QString());
        QTRY_VERIFY(boxTexts(w->systemPage()).contains(success));

        QCOMPARE(closeAnswering(w.get(), QDialogButtonBox::Ok, &closed), QStringLiteral("Exit System?"));
        QVERIFY(closed);
        w.reset();
    }

    // A board that stopped taking data: with nothing going out for the stall
    // time the close asks only "Exit System?", as with no upgrade, and
    // ending the console ends the transfer at once.
    void closeWithStalledBoard()
    {
        const QString dump = m_lab->tempPath(QStringLiteral("stalled-package.bin"));
        QProcess *sim = startPacedBoard({"--upgrade-stall-after", "65536"}, dump);
        QVERIFY(sim);
        const auto stopSim = qScopeGuard([&] {
            AppConfig::setApplicationDir(QString());
            m_lab->stop(sim);
        });
        QTemporaryDir dir, appDir;
        const QString path = writePackage(dir, content(4 * 1024 * 1024));
        QVERIFY(!path.isEmpty());
        auto w = consoleWithPacedBoard(appDir);
        QVERIFY(w);
        EthBoardUpgrade *upgrade = w->systemPage()->ethBoardUpgrade();
        // The connection's own send time-out (10 s) still waits: the
        // transfer is under way when the console closes.
        upgrade->setStallTimeoutMs(1000);
        auto *button = w->systemPage()->findChild<QPushButton *>(QStringLiteral("ethUpgradeButton"));
        answerFileDialog(path);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(m_lab->waitForLog(sim, "stopped taking upgrade data after 65536 bytes", 10000));
        QTRY_VERIFY_WITH_TIMEOUT(upgrade->isStalled(), 5000);
        QVERIFY(upgrade->isBusy());
        QVERIFY(upgrade->percent() < 100);

        bool closed = false;
        QCOMPARE(closeAnswering(w.get(), QDialogButtonBox::Ok, &closed), QStringLiteral("Exit System?"));
        QVERIFY(closed);
        QElapsedTimer clock;
        clock.start();
        w.reset();
        qDebug("The console ended %lld ms after the close", clock.elapsed());
        QVERIFY(!m_lab->readLog(sim).contains("complete from"));
    }
};

QTEST_MAIN(TestUpgradeLab)
#include "tst_upgrade_lab.moc"
