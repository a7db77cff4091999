// The remote control inside the console: the MISC. page's "Remote Control"
// group turns the service on and off and remembers it, makes the token
// when an address beyond this computer is set, and the events stream sees
// an edit made in the window (a MISC. page button) against q7sim in a
// private network.
#include "NetLab.h"
#include "RemoteClients.h"

#include "files/AppConfig.h"
#include "protocol/MiddleHandler.h"
#include "protocol/SendQueue.h"
#include "remote/RemoteService.h"
#include "system/MiscDlg.h"
#include "system/RemoteControlGroup.h"
#include "transport/CoreNetWorkUDP.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

namespace {

const QString kPcIp = "10.84.0.1";
const QString kSimIp = "10.84.0.10";

}  // namespace

class TestRemoteConsole : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetLab> m_lab;
    QProcess *m_sim = nullptr;
    MiddleHandler *m_mh = nullptr;
    MiscDlg *m_misc = nullptr;
    RemoteControlGroup *m_group = nullptr;

    template <typename T>
    T *field(const char *name) const
    {
        return m_group->findChild<T *>(QLatin1String(name));
    }

    QString settingsText() const
    {
        QFile f(AppConfig::settingsPath());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    void setField(const char *name, const QString &text)
    {
        QLineEdit *edit = field<QLineEdit>(name);
        edit->setText(text);
        emit edit->editingFinished();
    }

private slots:
    void initTestCase()
    {
        const QString why = NetLab::skipReason();
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        m_lab = std::make_unique<NetLab>("remotegui");
        QVERIFY2(m_lab->up({"lan:pc:" + kPcIp + "/24", "lan:p1:" + kSimIp + "/24"}), qPrintable(m_lab->error()));
        m_sim = m_lab->startSim("p1", {"--bind", kSimIp, "--heartbeat-ms", "0", "--no-announce"});
        QVERIFY(m_lab->waitForLog(m_sim, "listening on"));
        QVERIFY2(m_lab->enter("pc"), qPrintable(m_lab->error()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_lab->tempPath(QStringLiteral("config"))));
        AppConfig::setApplicationDir(m_lab->tempPath(QString()));
        m_mh = GetMiddleHandler();
        QVERIFY(m_mh->commandChannel()->open(kPcIp, MiddleHandler::kProcessorPort));
        m_mh->setSearchAdapterIp(kPcIp);
        MachineEntry e;
        e.IP = kSimIp;
        m_mh->machineList() << e;
        m_mh->selectMachine(kSimIp);
        m_misc = new MiscDlg;
        m_misc->show();
        m_group = m_misc->findChild<RemoteControlGroup *>();
        QVERIFY(m_group);
    }

    void cleanupTestCase()
    {
        delete m_misc;
        RemoteService::instance()->stop();
        m_lab.reset();
    }

    // Off by default; turned on it listens on this computer, says where,
    // and remembers it.
    void groupTurnsTheServiceOnAndRemembersIt()
    {
        QVERIFY(!RemoteService::instance()->running());
        QVERIFY(!field<QPushButton>("remoteOnBtn")->isChecked());
        QCOMPARE(field<QLineEdit>("addressesEdit")->text(), QString("127.0.0.1"));
        QCOMPARE(field<QSpinBox>("httpPortSpin")->value(), 7200);
        QTest::mouseClick(field<QPushButton>("remoteOnBtn"), Qt::LeftButton);
        QVERIFY(RemoteService::instance()->running());
        QVERIFY(field<QPushButton>("remoteOnBtn")->isChecked());
        QVERIFY2(field<QLabel>("remoteStateLabel")->text().contains("HTTP 127.0.0.1:7200"),
                 qPrintable(field<QLabel>("remoteStateLabel")->text()));
        QVERIFY(settingsText().contains("<ENABLED>1</ENABLED>"));
        QVERIFY(field<QLineEdit>("tokenEdit")->text().isEmpty());  // none needed on this computer
        QCOMPARE(httpCall("127.0.0.1", 7200, "GET", "/api/v1/processors").status, 200);
    }

    // The events stream sees what the operator does in the window.
    void eventsSeeAnEditMadeInTheWindow()
    {
        EventsReader events;
        QVERIFY(events.open("127.0.0.1", 7200));
        QTest::mouseClick(m_misc->findChild<QPushButton *>("genlockButton"), Qt::LeftButton);  // Genlock
        const QString e = events.waitFor({"\"event\":\"edit\"", "\"source\":\"console\"", "\"command\":\"system\"",
                                          "\"syncLock\":2", "\"ip\":\"" + kSimIp + "\""});
        QVERIFY2(!e.isEmpty(), qPrintable(events.messages().join('\n')));
        QVERIFY(m_mh->sendQueue()->waitIdle(5000));
    }

    // An address beyond this computer: a token is made, shown and kept
    // owner-only, and HTTP there wants it. A wrong address stops nothing
    // silently: the group says why.
    void anAddressBeyondThisComputerWantsTheToken()
    {
        setField("addressesEdit", "127.0.0.1, " + kPcIp);
        QVERIFY(RemoteService::instance()->running());
        const QString token = field<QLineEdit>("tokenEdit")->text();
        QVERIFY(token.size() >= 40);
        QVERIFY(settingsText().contains(token));
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                                | QFileDevice::ReadOther | QFileDevice::WriteOther;
        QCOMPARE(QFileInfo(AppConfig::settingsPath()).permissions() & others, QFileDevice::Permissions());
        QCOMPARE(httpCall(kPcIp, 7200, "GET", "/api/v1/processors").status, 401);
        QCOMPARE(httpCall(kPcIp, 7200, "GET", "/api/v1/processors", {}, {"Authorization: Bearer " + token.toLatin1()})
                     .status, 200);

        setField("addressesEdit", "10.84.0");
        QVERIFY(!RemoteService::instance()->running());
        QVERIFY(field<QLabel>("remoteStateLabel")->text().contains("10.84.0"));
        setField("addressesEdit", "127.0.0.1");
        QTest::mouseClick(field<QPushButton>("remoteOnBtn"), Qt::LeftButton);
        QVERIFY(RemoteService::instance()->running());
        // Off again, and remembered so.
        QTest::mouseClick(field<QPushButton>("remoteOnBtn"), Qt::LeftButton);
        QVERIFY(!RemoteService::instance()->running());
        QVERIFY(settingsText().contains("<ENABLED>0</ENABLED>"));
        QVERIFY(settingsText().contains(token));  // the token stays for the next time
    }
};

QTEST_MAIN(TestRemoteConsole)
#include "tst_remote_console.moc"
