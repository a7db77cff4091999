// The system page's board upgrade end to end: the operator clicks
// "Upgrade", picks the package in the file dialog, and the simulated
// processor's Ethernet-output board (q7sim --eth-board, TCP 8877, in its
// own namespace) keeps what arrived; it must equal the file byte for byte.
#include "NetLab.h"

#include "app/CustomMsgBox.h"
#include "app/ProgressWait.h"
#include "protocol/MiddleHandler.h"
#include "system/MiscDlg.h"
#include "video/EthBoardUpgrade.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

const QString kProcessorIp = QStringLiteral("192.168.61.10");
const QString kBoardIp = QStringLiteral("192.168.61.11");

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
        QVERIFY2(m_lab->up({"lan:pc:192.168.61.1/24", "lan:p1:192.168.61.10/24,192.168.61.11/24"}),
                 qPrintable(m_lab->error()));
        m_dump = m_lab->tempPath(QStringLiteral("package.bin"));
        m_sim = m_lab->start("p1", NetLab::binary("q7sim"),
                             {"-v", "--bind", kProcessorIp, "--no-announce", "--mac", "02:00:5e:61:00:01",
                              "--eth-board", kBoardIp, "--upgrade-dump", m_dump});
        QVERIFY(m_lab->waitForLog(m_sim, "upgrade listener on"));
        QVERIFY(m_lab->enter("pc"));

        // The processor with its board, as discovery would have listed them.
        MiddleHandler *engine = GetMiddleHandler();
        MachineEntry processor;
        const BYTE mac[6] = {0x02, 0x00, 0x5e, 0x61, 0x00, 0x01};
        std::copy(mac, mac + 6, processor.MAC);
        processor.IP = kProcessorIp;
        processor.selected = true;
        MachineEntry board = processor;
        board.IP = kBoardIp;
        board.isEthBoard = true;
        board.selected = false;
        engine->machineList() = {processor, board};
        QCOMPARE(engine->ethBoardIP(), kBoardIp);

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

        auto *button = m_page->findChild<QPushButton *>(QStringLiteral("pushButton_20"));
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
        auto *button = m_page->findChild<QPushButton *>(QStringLiteral("pushButton_20"));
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
};

QTEST_MAIN(TestUpgradeLab)
#include "tst_upgrade_lab.moc"
