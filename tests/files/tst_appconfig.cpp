#include "StderrCapture.h"
#include "files/AppConfig.h"
#include "files/ProjectFile.h"
#include "model/MData.h"

#include <QTemporaryDir>
#include "FileBytes.h"

#include <QtTest>

#ifdef Q_OS_LINUX
#include <sched.h>
#include <sys/mount.h>
#endif

namespace {

using filebytes::readAll;
using filebytes::writeAll;

}  // namespace

class TestAppConfig : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_appDir;
    std::unique_ptr<QTemporaryDir> m_xdg;
    QString m_readOnlyMount;

    QString appFile(const QString &name) const { return m_appDir->filePath(name); }
    QString userFile(const QString &name) const
    {
        return AppConfig::userConfigDir() + QLatin1Char('/') + name;
    }

    // Makes the application directory unwritable, also for root: first by
    // its mode, else by a read-only bind mount in a mount namespace of this
    // test process of its own.
    bool makeAppDirReadOnly()
    {
        const QString dir = m_appDir->path();
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                           | QFileDevice::ReadGroup | QFileDevice::ExeGroup);
        if (!QFileInfo(dir).isWritable())
            return true;
#ifdef Q_OS_LINUX
        static const bool ownNamespace =
                ::unshare(CLONE_NEWNS) == 0
                && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        if (!ownNamespace)
            return false;
        const QByteArray native = QFile::encodeName(dir);
        if (::mount(native.constData(), native.constData(), nullptr, MS_BIND, nullptr) != 0)
            return false;
        m_readOnlyMount = dir;
        if (::mount(nullptr, native.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY,
                    nullptr) != 0)
            return false;
        return !QFileInfo(dir).isWritable();
#else
        return false;
#endif
    }

private slots:
    void init()
    {
        m_appDir = std::make_unique<QTemporaryDir>();
        m_xdg = std::make_unique<QTemporaryDir>();
        QVERIFY(m_appDir->isValid() && m_xdg->isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_xdg->path()));
        AppConfig::setApplicationDir(m_appDir->path());
        QVERIFY(AppConfig::userConfigDir().startsWith(m_xdg->path()));
    }

    void cleanup()
    {
#ifdef Q_OS_LINUX
        if (!m_readOnlyMount.isEmpty())
            ::umount2(QFile::encodeName(m_readOnlyMount).constData(), MNT_DETACH);
#endif
        m_readOnlyMount.clear();
        QFile::setPermissions(m_appDir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                        | QFileDevice::ExeOwner);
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

    void firstRunGivesAnEmptyPath()
    {
        QString remembered = "unset";
        const QByteArray err = captureStderr([&] { remembered = AppConfig::readRememberedProjectPath(); });
        QCOMPARE(remembered, QString());
        QCOMPARE(err, "Error: Cannot read file " + QFile::encodeName(appFile("Config_tsr4.xml"))
                         + ": No such file or directory\n");
        QCOMPARE(AppConfig::fallbackProjectPath(), QString());
    }

    void rememberedPathReadsBack_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("plain") << "/home/op/show.MPrj"
                               << QByteArray("<PROJECTPATH>/home/op/show.MPrj</PROJECTPATH>");
        QTest::newRow("ampersand and non-ASCII")
                << QString::fromUtf8("/srv/a & b/<舞台> ü.MPrj")
                << QByteArray("<PROJECTPATH>/srv/a &amp; b/&lt;\xe8\x88\x9e\xe5\x8f\xb0&gt; "
                              "\xc3\xbc.MPrj</PROJECTPATH>");
        QTest::newRow("Windows path") << "C:\\Shows\\Hall 1.MPrj"
                                      << QByteArray("<PROJECTPATH>C:\\Shows\\Hall 1.MPrj</PROJECTPATH>");
    }

    void rememberedPathReadsBack()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, file);
        QVERIFY(AppConfig::rememberProjectPath("/first/one.MPrj"));
        QVERIFY(AppConfig::rememberProjectPath(path));  // replaces the content
        QCOMPARE(readAll(appFile("Config_tsr4.xml")), file);  // no declaration, one element
        QCOMPARE(AppConfig::readRememberedProjectPath(), path);
        QVERIFY(!QFile::exists(userFile("Config_tsr4.xml")));
        QVERIFY(!QFile::exists(appFile("PRO.xml")));  // never written by the program
    }

    void configWithoutTheElementGivesAnEmptyPath()
    {
        QVERIFY(writeAll(appFile("Config_tsr4.xml"), "<OTHER>x</OTHER>"));
        QCOMPARE(AppConfig::readRememberedProjectPath(), QString());
    }

    void readOnlyApplicationDirFallsBackToTheUserFolder()
    {
        // An installed copy with a stale configuration beside the executable.
        QVERIFY(writeAll(appFile("Config_tsr4.xml"), "<PROJECTPATH>/stale.MPrj</PROJECTPATH>"));
        QVERIFY(writeAll(appFile("PRO.xml"), "<PROJECTDATA/>"));
        if (!makeAppDirReadOnly())
            QSKIP("cannot make a directory read-only here (no mount namespace for root)");
        QVERIFY(!AppConfig::applicationDirWritable());

        QCOMPARE(AppConfig::readRememberedProjectPath(), QStringLiteral("/stale.MPrj"));
        QVERIFY(AppConfig::rememberProjectPath(QString::fromUtf8("/shows/新.MPrj")));
        QCOMPARE(readAll(userFile("Config_tsr4.xml")),
                 QByteArray("<PROJECTPATH>/shows/\xe6\x96\xb0.MPrj</PROJECTPATH>"));
        QCOMPARE(readAll(appFile("Config_tsr4.xml")),
                 QByteArray("<PROJECTPATH>/stale.MPrj</PROJECTPATH>"));
        // What we wrote wins over the stale file beside the executable.
        QCOMPARE(AppConfig::readRememberedProjectPath(), QString::fromUtf8("/shows/新.MPrj"));
        QCOMPARE(AppConfig::fallbackProjectPath(), appFile("PRO.xml"));

        // A PRO.xml the user put in the per-user folder wins there too.
        QVERIFY(writeAll(userFile("PRO.xml"), "<PROJECTDATA/>"));
        QCOMPARE(AppConfig::fallbackProjectPath(), userFile("PRO.xml"));
    }

    void writableApplicationDirWinsOverAnOldUserCopy()
    {
        QVERIFY(QDir().mkpath(AppConfig::userConfigDir()));
        QVERIFY(writeAll(userFile("Config_tsr4.xml"), "<PROJECTPATH>/old.MPrj</PROJECTPATH>"));
        QCOMPARE(AppConfig::readRememberedProjectPath(), QStringLiteral("/old.MPrj"));
        QVERIFY(AppConfig::rememberProjectPath("/new.MPrj"));
        QVERIFY(QFile::exists(appFile("Config_tsr4.xml")));
        QCOMPARE(AppConfig::readRememberedProjectPath(), QStringLiteral("/new.MPrj"));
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
};

QTEST_GUILESS_MAIN(TestAppConfig)
#include "tst_appconfig.moc"
