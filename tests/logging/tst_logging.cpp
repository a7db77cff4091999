// The log an operator can send: plain qDebug() lines of each source folder
// land in their subsystem's category with their text unchanged, the rules
// choose what is written, and the file keeps its size cap with one rotated
// file.
#include "files/LogFile.h"

#include <QTemporaryDir>
#include <QtTest>

#include <ctime>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A plain qDebug() as written in the file at sourcePath.
void debugFrom(const char *sourcePath, const char *text)
{
    QMessageLogger(sourcePath, 1, nullptr).debug("%s", text);
}

}  // namespace

class TestLogging : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void cleanup()
    {
        Logging::setTerminalLevel(QtDebugMsg);
        Logging::uninstall();
        QLoggingCategory::setFilterRules(QString());
    }

    void sourceFolders_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("category");
        QTest::newRow("framing") << "../src/protocol/Framing.cpp" << "q7.protocol";
        QTest::newRow("command channel") << "/home/x/q7/src/transport/UdpSocketChannel.cpp" << "q7.protocol";
        QTest::newRow("discovery in the engine") << "../src/protocol/MiddleHandlerDiscovery.cpp" << "q7.discovery";
        QTest::newRow("broadcast channel") << "../src/transport/CoreBroadcastUdp.cpp" << "q7.discovery";
        QTest::newRow("destination page") << "../src/discovery/DestinationDlg.cpp" << "q7.discovery";
        QTest::newRow("usb channel") << "..\\src\\transport\\SyncUSBport.cpp" << "q7.usb";
        QTest::newRow("project file") << "../src/files/ProjectFile.cpp" << "q7.files";
        QTest::newRow("video") << "../src/video/TSR_ShowVideoDlg.cpp" << "q7.video";
        QTest::newRow("layout page") << "../src/layout/TSR_OpSetDlg.cpp" << "q7.ui";
        QTest::newRow("main window") << "../src/app/MainWindow.cpp" << "q7.ui";
        QTest::newRow("not ours") << "/usr/include/qt5/QtCore/qstring.h" << "";
    }
    void sourceFolders()
    {
        QFETCH(QString, file);
        QFETCH(QString, category);
        const QLoggingCategory *c = Logging::categoryOfSource(file.toLatin1().constData());
        QCOMPARE(c ? QString::fromLatin1(c->categoryName()) : QString(), category);
    }

    // Texts unchanged, categories by folder, levels, and the rules.
    void linesAndRules()
    {
        const QString path = m_dir.filePath("rules/LED-Q7200.log");
        QVERIFY(Logging::install(path, "q7.files.debug=false;q7.ui.debug=false"));
        debugFrom("../src/protocol/Framing.cpp", "Checksum Error, Rec: 0x05, Cal: 0x06");
        debugFrom("../src/files/ProjectFile.cpp", "a files line that the rules leave out");
        QMessageLogger("../src/files/AppConfig.cpp", 1, nullptr).warning("Error: Cannot read file x");
        qCDebug(lcUsb, "Usb key %d", 7);
        qCDebug(lcUi, "a ui line that the rules leave out");
        const QByteArray log = readAll(path);
        QVERIFY2(log.contains(" D q7.protocol: Checksum Error, Rec: 0x05, Cal: 0x06\n"), log.constData());
        QVERIFY(log.contains(" W q7.files: Error: Cannot read file x\n"));
        QVERIFY(log.contains(" D q7.usb: Usb key 7\n"));
        QVERIFY(!log.contains("leave out"));
        QVERIFY(log.contains("log started"));
    }

    // At the cap the file moves to ".1"; only one rotated file is kept, and
    // the newest lines are never lost.
    void sizeCapAndRotation()
    {
        const QString path = m_dir.filePath("cap.log");
        const qint64 cap = 4096;
        Logging::LogFile file(path, cap);
        for (int i = 0; i < 400; ++i)
            QVERIFY(file.append(QByteArray("line ") + QByteArray::number(i) + QByteArray(40, '.')));
        QVERIFY(QFileInfo(path).size() <= cap);
        QVERIFY(QFileInfo(path + ".1").size() <= cap);
        QVERIFY(QFileInfo(path + ".1").size() > cap / 2);
        QVERIFY(!QFileInfo::exists(path + ".2"));
        const QByteArray current = readAll(path);
        const QByteArray rotated = readAll(path + ".1");
        QVERIFY(current.contains("line 399."));
        // The rotated file holds the lines just before the current ones.
        const int firstCurrent = current.mid(5, current.indexOf('.') - 5).toInt();
        QVERIFY2(rotated.contains("line " + QByteArray::number(firstCurrent - 1) + "."), rotated.right(200).constData());
        QVERIFY(!rotated.contains("line 0."));
    }

    // The file's time stamp is the local time as Qt writes it, also across
    // a change of the zone's offset (the offset is looked up once a minute).
    void localTimeStamps()
    {
        const QByteArray oldZone = qgetenv("TZ");
        // Central Europe with its summer time, written out (no zone files needed).
        qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
        tzset();
        const qint64 spring = QDateTime(QDate(2026, 3, 29), QTime(1, 0), Qt::UTC).toMSecsSinceEpoch();
        const qint64 autumn = QDateTime(QDate(2026, 10, 25), QTime(1, 0), Qt::UTC).toMSecsSinceEpoch();
        // In time order, as a running console asks, and back again.
        const qint64 instants[] = {spring - 60001, spring - 1, spring, spring + 59999, spring + 60000,
                                   autumn - 1,     autumn,    autumn + 1, autumn + 3600000, spring - 1,
                                   0,              -1,        -60000 * 90 - 7};
        for (qint64 ms : instants) {
            const QByteArray expected = QDateTime::fromMSecsSinceEpoch(ms).toString(Qt::ISODateWithMs).toLatin1();
            QCOMPARE(Logging::localTimestamp(ms), expected);
        }
        if (oldZone.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", oldZone);
        tzset();
    }

    // The console's terminal shows warnings only; the file keeps the debug
    // lines (sent commands, heartbeats) as before.
    void terminalLevel()
    {
        // What reaches the handler before ours: the terminal.
        static QStringList terminal;
        terminal.clear();
        const QtMessageHandler testHandler = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &message) { terminal << message; });
        const QString path = m_dir.filePath("terminal.log");
        const bool installed = Logging::install(path);
        Logging::setTerminalLevel(QtWarningMsg);
        debugFrom("../src/protocol/MiddleHandler.cpp", "Send CommandType:34 IPAddr:10.0.0.5");
        debugFrom("../src/transport/SyncUSBport.cpp", "find dev error");
        QMessageLogger("../src/files/AppConfig.cpp", 1, nullptr).info("an information line");
        QMessageLogger("../src/files/AppConfig.cpp", 1, nullptr).warning("a warning line");
        // --verbose: everything on the terminal again.
        Logging::setTerminalLevel(QtDebugMsg);
        debugFrom("../src/protocol/MiddleHandler.cpp", "Send CommandType:3 IPAddr:10.0.0.5");
        Logging::uninstall();
        qInstallMessageHandler(testHandler);

        QVERIFY(installed);
        QCOMPARE(terminal, (QStringList{"a warning line", "Send CommandType:3 IPAddr:10.0.0.5"}));
        const QByteArray log = readAll(path);
        QVERIFY(log.contains(" D q7.protocol: Send CommandType:34 IPAddr:10.0.0.5\n"));
        QVERIFY(log.contains(" D q7.usb: find dev error\n"));
        QVERIFY(log.contains(" I q7.files: an information line\n"));
        QVERIFY(log.contains("a warning line"));
    }

    // A log that cannot be written is reported; logging goes on.
    void unwritableFile()
    {
        QFile blocker(m_dir.filePath("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY(!Logging::install(m_dir.filePath("blocker/LED-Q7200.log")));
        debugFrom("../src/protocol/Framing.cpp", "still fine");
    }
};

QTEST_GUILESS_MAIN(TestLogging)
#include "tst_logging.moc"
