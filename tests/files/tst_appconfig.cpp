// The settings file: the project path and the language, kept in the user's
// configuration folder only; an older file beside the executable taken over
// once (only the user's own); a folder that cannot be written reported once.
#include "StderrCapture.h"
#include "files/AppConfig.h"
#include "files/ProjectFile.h"
#include "model/MData.h"

#include <QTemporaryDir>
#include "FileBytes.h"

#include <QtTest>

#include <unistd.h>

namespace {

using filebytes::readAll;
using filebytes::writeAll;

}  // namespace

class TestAppConfig : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_appDir;
    std::unique_ptr<QTemporaryDir> m_xdg;

    QString appFile(const QString &name) const { return m_appDir->filePath(name); }
    QString userFile(const QString &name) const
    {
        return AppConfig::userConfigDir() + QLatin1Char('/') + name;
    }
    QString settingsFile() const { return userFile(QStringLiteral("Config_tsr4.xml")); }

    // Every file in the application directory: the console writes none.
    QStringList appDirFiles() const { return QDir(m_appDir->path()).entryList(QDir::Files); }

private slots:
    void init()
    {
        m_appDir = std::make_unique<QTemporaryDir>();
        m_xdg = std::make_unique<QTemporaryDir>();
        QVERIFY(m_appDir->isValid() && m_xdg->isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_xdg->path()));
        AppConfig::setApplicationDir(m_appDir->path());
        QVERIFY(AppConfig::userConfigDir().startsWith(m_xdg->path()));
        QCOMPARE(AppConfig::settingsPath(), settingsFile());
    }

    void cleanup()
    {
        AppConfig::setApplicationDir(QString());
        m_appDir.reset();
        m_xdg.reset();
    }

    void applicationDirOverrides()
    {
        QCOMPARE(AppConfig::applicationDir(), m_appDir->path());
        AppConfig::setApplicationDir(QString());
        qputenv(AppConfig::kAppDirVariable, "/opt/elsewhere");
        QCOMPARE(AppConfig::applicationDir(), QStringLiteral("/opt/elsewhere"));
        qunsetenv(AppConfig::kAppDirVariable);
        QCOMPARE(AppConfig::applicationDir(), QCoreApplication::applicationDirPath());
    }

    void firstRunGivesEmptySettings()
    {
        AppConfig::Settings s;
        const QByteArray err = captureStderr([&] { s = AppConfig::readSettings(); });
        QCOMPARE(s.projectPath, QString());
        QCOMPARE(s.language, -1);
        QCOMPARE(err, "Error: Cannot read file " + QFile::encodeName(settingsFile())
                         + ": No such file or directory\n");
        QCOMPARE(AppConfig::fallbackProjectPath(), QString());
    }

    // The path (escaped as XML needs) and the language, in the user's
    // folder; nothing beside the executable.
    void settingsReadBack_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("plain") << "/home/op/show.MPrj"
                               << QByteArray("<CONFIG><PROJECTPATH>/home/op/show.MPrj</PROJECTPATH>"
                                             "<LANGUAGE>2</LANGUAGE></CONFIG>");
        QTest::newRow("ampersand and non-ASCII")
                << QString::fromUtf8("/srv/a & b/<舞台> ü.MPrj")
                << QByteArray("<CONFIG><PROJECTPATH>/srv/a &amp; b/&lt;\xe8\x88\x9e\xe5\x8f\xb0&gt; "
                              "\xc3\xbc.MPrj</PROJECTPATH><LANGUAGE>2</LANGUAGE></CONFIG>");
        QTest::newRow("Windows path") << "C:\\Shows\\Hall 1.MPrj"
                                      << QByteArray("<CONFIG><PROJECTPATH>C:\\Shows\\Hall 1.MPrj</PROJECTPATH>"
                                                    "<LANGUAGE>2</LANGUAGE></CONFIG>");
    }
    void settingsReadBack()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, file);
        QVERIFY(AppConfig::rememberProjectPath("/first/one.MPrj"));
        QVERIFY(AppConfig::rememberLanguage(LANGUAGE_CHINESE_TRAD));
        QVERIFY(AppConfig::rememberProjectPath(path));  // keeps the language
        QCOMPARE(readAll(settingsFile()), file);
        QCOMPARE(AppConfig::readRememberedProjectPath(), path);
        QCOMPARE(AppConfig::readRememberedLanguage(), int(LANGUAGE_CHINESE_TRAD));
        QVERIFY(AppConfig::rememberLanguage(LANGUAGE_ENGLISH));  // keeps the path
        QCOMPARE(AppConfig::readRememberedProjectPath(), path);
        QCOMPARE(AppConfig::readRememberedLanguage(), int(LANGUAGE_ENGLISH));
        QCOMPARE(appDirFiles(), QStringList());
    }

    // Files of older consoles, and damaged ones, still read.
    void olderAndOddFiles_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("language");
        QTest::newRow("an older console's file") << QByteArray("<PROJECTPATH>/old.MPrj</PROJECTPATH>") << "/old.MPrj" << -1;
        QTest::newRow("no project path") << QByteArray("<OTHER>x</OTHER>") << "" << -1;
        QTest::newRow("no language") << QByteArray("<CONFIG><PROJECTPATH>/a.MPrj</PROJECTPATH></CONFIG>") << "/a.MPrj" << -1;
        QTest::newRow("language out of range")
            << QByteArray("<CONFIG><PROJECTPATH>/a.MPrj</PROJECTPATH><LANGUAGE>9</LANGUAGE></CONFIG>") << "/a.MPrj" << -1;
        QTest::newRow("language not a number")
            << QByteArray("<CONFIG><LANGUAGE>zh</LANGUAGE><PROJECTPATH>/a.MPrj</PROJECTPATH></CONFIG>") << "/a.MPrj" << -1;
        QTest::newRow("keys in another order")
            << QByteArray("<CONFIG><LANGUAGE>1</LANGUAGE><PROJECTPATH>/b.MPrj</PROJECTPATH></CONFIG>") << "/b.MPrj" << 1;
        QTest::newRow("cut short") << QByteArray("<CONFIG><PROJECTPATH>/c.MPrj</PROJECTPATH><LANG") << "/c.MPrj" << -1;
    }
    void olderAndOddFiles()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, path);
        QFETCH(int, language);
        QVERIFY(QDir().mkpath(AppConfig::userConfigDir()));
        QVERIFY(writeAll(settingsFile(), file));
        QCOMPARE(AppConfig::readRememberedProjectPath(), path);
        QCOMPARE(AppConfig::readRememberedLanguage(), language);
    }

    // The settings an older console wrote beside the executable are taken
    // over once into the user's folder, and left where they are.
    void legacyFileTakenOverOnce()
    {
        QVERIFY(writeAll(appFile("Config_tsr4.xml"), "<PROJECTPATH>/legacy.MPrj</PROJECTPATH>"));
        QCOMPARE(AppConfig::readRememberedProjectPath(), QStringLiteral("/legacy.MPrj"));
        QVERIFY(QFileInfo::exists(settingsFile()));
        QCOMPARE(readAll(appFile("Config_tsr4.xml")), QByteArray("<PROJECTPATH>/legacy.MPrj</PROJECTPATH>"));
        // Once only: the file beside the executable is not read again.
        QVERIFY(writeAll(appFile("Config_tsr4.xml"), "<PROJECTPATH>/changed.MPrj</PROJECTPATH>"));
        QCOMPARE(AppConfig::readRememberedProjectPath(), QStringLiteral("/legacy.MPrj"));
        QVERIFY(AppConfig::rememberProjectPath(QStringLiteral("/new.MPrj")));
        QCOMPARE(AppConfig::readRememberedProjectPath(), QStringLiteral("/new.MPrj"));
        QCOMPARE(readAll(appFile("Config_tsr4.xml")), QByteArray("<PROJECTPATH>/changed.MPrj</PROJECTPATH>"));
    }

    // Another user's file beside an installed console (root ran it once):
    // never this user's project.
    void anotherUsersLegacyFileIsNotRead()
    {
        QVERIFY(writeAll(appFile("Config_tsr4.xml"), "<PROJECTPATH>/root/wall.MPrj</PROJECTPATH>"));
        const QByteArray native = QFile::encodeName(appFile("Config_tsr4.xml"));
        if (::geteuid() != 0 || ::chown(native.constData(), 4321, 4321) != 0)
            QSKIP("only root can give a file to another user here");
        QCOMPARE(AppConfig::readRememberedProjectPath(), QString());
        QVERIFY(!QFileInfo::exists(settingsFile()));
        QVERIFY(AppConfig::rememberProjectPath(QStringLiteral("/mine.MPrj")));
        QCOMPARE(AppConfig::readRememberedProjectPath(), QStringLiteral("/mine.MPrj"));
    }

    // A folder that cannot be made: the write fails (and is logged), and
    // the console is told so exactly once in the run.
    void unwritableFolderReportedOnce()
    {
        const QString blocker = m_xdg->filePath("not-a-folder");
        QVERIFY(writeAll(blocker, "x"));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(blocker + "/config"));
        QVERIFY(!AppConfig::firstWriteFailure());  // nothing failed yet
        QVERIFY(!AppConfig::rememberProjectPath(QStringLiteral("/wall.MPrj")));
        QVERIFY(AppConfig::firstWriteFailure());
        QVERIFY(!AppConfig::rememberLanguage(LANGUAGE_CHINESE));
        QVERIFY(!AppConfig::firstWriteFailure());
        QCOMPARE(AppConfig::readRememberedProjectPath(), QString());
        QCOMPARE(appDirFiles(), QStringList());
    }

    void fallbackProjectIsFoundAndOpens()
    {
        QCOMPARE(AppConfig::fallbackProjectPath(), QString());
        MData shipped;
        shipped.BRIGHTLEVEL = 33;
        QVERIFY(ProjectFile::save(appFile("PRO.xml"), shipped));
        QCOMPARE(AppConfig::fallbackProjectPath(), appFile("PRO.xml"));
        MData model;
        QVERIFY(ProjectFile::open(AppConfig::fallbackProjectPath(), model));
        QCOMPARE(model.BRIGHTLEVEL, 33);

        // A PRO.xml the user put in the per-user folder wins.
        QVERIFY(QDir().mkpath(AppConfig::userConfigDir()));
        QVERIFY(writeAll(userFile("PRO.xml"), "<PROJECTDATA/>"));
        QCOMPARE(AppConfig::fallbackProjectPath(), userFile("PRO.xml"));
        QVERIFY(QFile::remove(userFile("PRO.xml")));

        // A directory of that name is no project.
        QVERIFY(QFile::remove(appFile("PRO.xml")));
        QVERIFY(QDir().mkdir(appFile("PRO.xml")));
        QCOMPARE(AppConfig::fallbackProjectPath(), QString());
    }

    void startUpAndExitCycle()
    {
        // First run: nothing remembered, no PRO.xml; the operator opens a
        // project, saves it elsewhere, then quits: the exit save goes to
        // the project opened last, not to the save-as copy.
        QCOMPARE(captureStderr([] { AppConfig::readRememberedProjectPath(); }).isEmpty(), false);
        const QString opened = appFile("hall.MPrj");
        QVERIFY(ProjectFile::save(opened, MData()));
        QVERIFY(AppConfig::rememberProjectPath(opened));
        MData model;
        QVERIFY(ProjectFile::open(opened, model));
        model.GENLOCK = 2;
        QVERIFY(ProjectFile::save(appFile("copy.MPrj"), model));

        const QString atExit = AppConfig::readRememberedProjectPath();
        QCOMPARE(atExit, opened);
        QVERIFY(ProjectFile::save(atExit, model));
        MData next;
        QVERIFY(ProjectFile::open(AppConfig::readRememberedProjectPath(), next));
        QCOMPARE(next.GENLOCK, 2);
    }

    // The remote control's settings: defaults when absent, kept beside
    // the path and the language, and a file holding the token readable by
    // its owner alone.
    void remoteSettingsReadBackOwnerOnlyWithToken()
    {
        const AppConfig::RemoteSettings defaults = AppConfig::readRemoteSettings();
        QVERIFY(!defaults.enabled);
        QCOMPARE(defaults.httpPort, 7200);
        QCOMPARE(defaults.oscPort, 7201);
        QCOMPARE(defaults.addresses, QStringList{"127.0.0.1"});
        QVERIFY(AppConfig::rememberProjectPath("/shows/a & b.MPrj"));
        QVERIFY(AppConfig::rememberLanguage(1));
        QVERIFY(!filebytes::readAll(settingsFile()).contains("REMOTE"));  // nothing but the defaults

        AppConfig::RemoteSettings r;
        r.enabled = true;
        r.httpPort = 8080;
        r.oscPort = 0;
        r.addresses = QStringList{"127.0.0.1", "10.0.0.2"};
        r.oscSenders = QStringList{"10.0.0.0/24"};
        r.token = "tok<&>en-0123456789abcdef";
        QVERIFY(AppConfig::rememberRemoteSettings(r));
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                                | QFileDevice::ReadOther | QFileDevice::WriteOther;
        QCOMPARE(QFileInfo(settingsFile()).permissions() & others, QFileDevice::Permissions());
        // The language written afterwards keeps the remote settings.
        QVERIFY(AppConfig::rememberLanguage(2));
        const AppConfig::Settings s = AppConfig::readSettings();
        QCOMPARE(s.projectPath, QString("/shows/a & b.MPrj"));
        QCOMPARE(s.language, 2);
        QVERIFY(s.remote.enabled);
        QCOMPARE(s.remote.httpPort, 8080);
        QCOMPARE(s.remote.oscPort, 0);
        QCOMPARE(s.remote.addresses, r.addresses);
        QCOMPARE(s.remote.oscSenders, r.oscSenders);
        QCOMPARE(s.remote.token, r.token);
        QCOMPARE(QFileInfo(settingsFile()).permissions() & others, QFileDevice::Permissions());

        // A port that is none falls back to the default, with a warning.
        QVERIFY(filebytes::writeAll(settingsFile(), "<CONFIG><PROJECTPATH/><REMOTE><ENABLED>1</ENABLED>"
                                                    "<HTTPPORT>99999</HTTPPORT></REMOTE></CONFIG>"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("HTTPPORT \"99999\" is no port, 7200 is used"));
        const AppConfig::RemoteSettings bad = AppConfig::readRemoteSettings();
        QCOMPARE(bad.httpPort, 7200);
        QVERIFY(bad.enabled);
    }
};

QTEST_GUILESS_MAIN(TestAppConfig)
#include "tst_appconfig.moc"
