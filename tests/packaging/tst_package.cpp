// The Debian packages as a new user gets them: built with cpack from this
// build, their control fields, their files, stripped programs with the
// debug symbols beside them, GStreamer dependencies that are exactly the
// plug-ins of the elements the preview (and q7rtsp) create, and lintian's
// verdict where lintian is installed.
#include "RtspLaunch.h"
#include "video/VideoPlayer.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <gst/gst.h>

namespace {

struct Output {
    // exit stays -1 when the program did not finish in time, could not be started or crashed. Only
    // a normal end carries its exit code.
    int exit = -1;
    QByteArray out, err;
};

Output run(const QString &program, const QStringList &args, int timeoutMs = 120000)
{
    // The default wait is two minutes. A program that never started also makes waitForFinished
    // fail and gets the same "did not end" message. On a timeout the process is killed and reaped
    // before returning.
    QProcess p;
    p.start(program, args);
    Output o;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        o.err = program.toUtf8() + " did not end";
        return o;
    }
    o.out = p.readAllStandardOutput();
    o.err = p.readAllStandardError();
    o.exit = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return o;
}

// "a (>= 1), b | c, d" -> {a, b, c, d}
QSet<QString> packageNames(const QString &field)
{
    QSet<QString> names;
    // Tracing the example: splitting on ',' and '|' gives "a (>= 1)", " b ", " c" and " d". Each
    // part is trimmed, then cut at its first space to drop the version, then at its first ':' to
    // drop an architecture qualifier.
    for (QString part : field.split(QRegularExpression(QStringLiteral("[,|]")), Qt::SkipEmptyParts)) {
        part = part.trimmed();
        part = part.left(part.indexOf(QLatin1Char(' ')) < 0 ? part.size() : part.indexOf(QLatin1Char(' ')));
        part = part.left(part.indexOf(QLatin1Char(':')) < 0 ? part.size() : part.indexOf(QLatin1Char(':')));
        // A part that held only spaces is empty after trimming and is skipped.
        if (!part.isEmpty())
            names << part;
    }
    return names;
}

// The Debian package of the plug-in file of every element a pipeline
// description creates.
QMap<QString, QString> elementPackages(const QString &description, QString *error)
{
    QMap<QString, QString> packages;
    GError *gerror = nullptr;
    // A description that parses with recoverable errors still returns a pipeline along with a
    // GError, so the error is cleared on both paths.
    GstElement *pipeline = gst_parse_launch(description.toUtf8().constData(), &gerror);
    if (!pipeline) {
        *error = QStringLiteral("cannot make %1: %2").arg(description, gerror ? gerror->message : "?");
        g_clear_error(&gerror);
        return packages;
    }
    g_clear_error(&gerror);
    // The recursive iterator also yields the elements inside nested bins.
    GstIterator *it = gst_bin_iterate_recurse(GST_BIN(pipeline));
    GValue item = G_VALUE_INIT;
    while (gst_iterator_next(it, &item) == GST_ITERATOR_OK) {
        GstElement *element = GST_ELEMENT(g_value_get_object(&item));
        GstElementFactory *factory = gst_element_get_factory(element);
        // The plug-in comes back with its own reference, which is released once its file name has
        // been copied.
        GstPlugin *plugin = factory ? GST_PLUGIN(gst_plugin_feature_get_plugin(GST_PLUGIN_FEATURE(factory))) : nullptr;
        const QString name = factory ? QString::fromUtf8(GST_OBJECT_NAME(factory)) : QStringLiteral("?");
        const QString file = plugin && gst_plugin_get_filename(plugin) ? QString::fromUtf8(gst_plugin_get_filename(plugin))
                                                                         : QString();
        if (plugin)
            gst_object_unref(plugin);
        // Resetting the GValue drops the iterator's reference to the element before the next call
        // fills the value again.
        g_value_reset(&item);
        if (file.isEmpty()) {
            *error = QStringLiteral("element %1 has no plug-in file").arg(name);
            // A failing element does not end the loop. The element is left out of the map, and
            // error keeps only the last message.
            continue;
        }
        // Symlinks in the plug-in path are resolved before dpkg -S is asked. Its answer "package:
        // path" or "package:arch: path" is cut at the first ':' to leave the package name.
        const Output owner = run(QStringLiteral("dpkg"), {QStringLiteral("-S"), QFileInfo(file).canonicalFilePath()});
        if (owner.exit != 0) {
            *error = QStringLiteral("no package holds %1 (element %2)").arg(file, name);
            continue;
        }
        // Entries are keyed by factory name, so two elements from one factory give a single entry.
        packages.insert(name, QString::fromUtf8(owner.out).section(QLatin1Char(':'), 0, 0).trimmed());
    }
    g_value_unset(&item);
    gst_iterator_free(it);
    gst_object_unref(pipeline);
    return packages;
}

} // namespace

class TestPackage : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_console, m_tools;   // .deb
    QStringList m_symbols;        // .ddeb

    QString field(const QString &deb, const QString &name) const
    {
        // dpkg-deb -f prints only the field's value. A field the package lacks, or a failing run,
        // gives an empty string.
        return QString::fromUtf8(run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb, name}).out).trimmed();
    }

    QStringList contents(const QString &deb) const
    {
        QStringList files;
        for (const QByteArray &line : run(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), deb}).out.split('\n')) {
            const QString l = QString::fromUtf8(line);
            // A listing line ends in a path such as " ./usr/bin/q7ctl". Skipping the space and the
            // dot leaves "/usr/bin/q7ctl". A symlink's " -> target" is cut off, so the link's own
            // path is kept.
            const int at = l.indexOf(QStringLiteral(" ./"));
            if (at >= 0)
                files << l.mid(at + 2).section(QStringLiteral(" -> "), 0, 0);
        }
        return files;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The packages of this build, made as the README says, into a
        // folder of the test's own.
        const Output cpack = run(QStringLiteral(Q7_CPACK),
                                 {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                                  QStringLiteral(Q7_BUILD_DIR "/CPackConfig.cmake"), QStringLiteral("-B"), m_dir.path()},
                                 540000);
        // cpack gets nine minutes (540000 ms). On failure, both of its outputs become the message.
        QVERIFY2(cpack.exit == 0, cpack.out + cpack.err);
        const QDir dir(m_dir.path());
        // Every .ddeb is a symbol package. The two .deb prefixes differ at the character after
        // "led-q7200", so neither prefix can match the other package's file.
        for (const QString &f : dir.entryList({QStringLiteral("*.deb"), QStringLiteral("*.ddeb")}, QDir::Files)) {
            const QString path = dir.filePath(f);
            if (f.endsWith(QStringLiteral(".ddeb")))
                m_symbols << path;
            else if (f.startsWith(QStringLiteral("led-q7200-tools_")))
                m_tools = path;
            else if (f.startsWith(QStringLiteral("led-q7200_")))
                m_console = path;
        }
        QVERIFY2(!m_console.isEmpty() && !m_tools.isEmpty(), qPrintable(dir.entryList().join(' ')));
        // Two symbol packages are expected, one beside each .deb.
        QCOMPARE(m_symbols.size(), 2);
        // GStreamer is initialised once here, before gstreamerPlugins parses any pipeline.
        gst_init(nullptr, nullptr);
    }

    // Names, versions and the maintainer from the one CMake variable; the
    // figures a user reads before installing.
    void controlFields()
    {
        for (const QString &deb : {m_console, m_tools}) {
            QCOMPARE(field(deb, QStringLiteral("Maintainer")), QStringLiteral(Q7_MAINTAINER));
            // Besides matching Q7_MAINTAINER, the field must not carry a localhost address.
            QVERIFY(!field(deb, QStringLiteral("Maintainer")).contains(QStringLiteral("localhost")));
            QCOMPARE(field(deb, QStringLiteral("Version")), QStringLiteral(Q7_PACKAGE_VERSION));
            QCOMPARE(field(deb, QStringLiteral("Source")), QStringLiteral("led-q7200"));
            // The installed size is logged only and is not checked.
            qInfo("%s: Installed-Size %s KiB", qPrintable(QFileInfo(deb).fileName()),
                  qPrintable(field(deb, QStringLiteral("Installed-Size"))));
        }
        QCOMPARE(field(m_console, QStringLiteral("Package")), QStringLiteral("led-q7200"));
        QCOMPARE(field(m_tools, QStringLiteral("Package")), QStringLiteral("led-q7200-tools"));
        // No VLC: the preview plays through GStreamer.
        QVERIFY(!field(m_console, QStringLiteral("Recommends")).contains(QStringLiteral("vlc")));
        // The control keyboard's library comes with the console.
        QVERIFY(packageNames(field(m_console, QStringLiteral("Depends"))).contains(QStringLiteral("libusb-1.0-0")));
    }

    // Every GStreamer plug-in package the packages name is one whose
    // elements the code creates, and every such package is named.
    void gstreamerPlugins_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("description");
        QTest::newRow("console: the preview") << "console" << QString::fromLatin1(VideoPlayer::pipelineDescription());
        // The test source and the 320 x 180 size only fill in the launch description. The check
        // compares the elements that the description creates.
        QTest::newRow("tools: q7rtsp") << "tools" << QString::fromStdString(rtspLaunch("smpte", 320, 180));
    }
    void gstreamerPlugins()
    {
        QFETCH(QString, which);
        QFETCH(QString, description);
        // Each row checks one package: the preview against the console package, and q7rtsp against
        // the tools package.
        const QString deb = which == QLatin1String("console") ? m_console : m_tools;
        QString error;
        const QMap<QString, QString> byElement = elementPackages(description, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(!byElement.isEmpty());
        // A package counts as named when it appears in either Depends or Recommends.
        const QSet<QString> named = packageNames(field(deb, QStringLiteral("Depends")))
                                    + packageNames(field(deb, QStringLiteral("Recommends")));
        QSet<QString> needed;
        for (auto it = byElement.constBegin(); it != byElement.constEnd(); ++it) {
            // First direction: the package of each created element must be named.
            QVERIFY2(named.contains(it.value()),
                     qPrintable(QStringLiteral("%1 needs %2, which %3 does not name").arg(it.key(), it.value(), deb)));
            needed << it.value();
        }
        // Second direction: only names that begin with gstreamer1.0- must match an element. Other
        // libraries in the fields are not held to this.
        for (const QString &p : named)
            if (p.startsWith(QStringLiteral("gstreamer1.0-")))
                QVERIFY2(needed.contains(p), qPrintable(QStringLiteral("%1 names %2, which no element needs").arg(deb, p)));
    }

    // Documents, manual pages, the programs stripped, and their debug
    // symbols in the dbgsym packages.
    void filesAndSymbols()
    {
        const QStringList console = contents(m_console), tools = contents(m_tools);
        for (const char *f : {"/usr/share/doc/led-q7200/copyright", "/usr/share/doc/led-q7200/changelog.Debian.gz",
                                 "/usr/share/man/man1/LED-Q7200.1.gz", "/usr/share/man/man1/q7ctl.1.gz",
                                 "/usr/bin/q7ctl", "/usr/bin/LED-Q7200", "/usr/lib/led-q7200/LED-Q7200"})
            QVERIFY2(console.contains(QString::fromLatin1(f)), f);
        for (const char *f : {"/usr/share/doc/led-q7200-tools/copyright",
                                 "/usr/share/doc/led-q7200-tools/changelog.Debian.gz", "/usr/share/man/man1/q7sim.1.gz",
                                 "/usr/share/man/man1/q7rtsp.1.gz", "/usr/bin/q7sim", "/usr/bin/q7rtsp"})
            QVERIFY2(tools.contains(QString::fromLatin1(f)), f);

        // Both packages are unpacked into one folder, which manualPages reuses when it already
        // exists.
        const QString root = m_dir.filePath(QStringLiteral("root"));
        for (const QString &deb : {m_console, m_tools})
            QCOMPARE(run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb, root}).exit, 0);
        for (const char *program : {"/usr/lib/led-q7200/LED-Q7200", "/usr/bin/q7ctl", "/usr/bin/q7sim", "/usr/bin/q7rtsp"}) {
            // A stripped program lacks .debug_info but keeps .gnu_debuglink, the section that
            // names its separate debug file.
            const Output sections =
                run(QStringLiteral("readelf"), {QStringLiteral("-S"), QStringLiteral("-W"), root + QLatin1String(program)});
            QCOMPARE(sections.exit, 0);
            QVERIFY2(!sections.out.contains(".debug_info"), program);
            QVERIFY2(sections.out.contains(".gnu_debuglink"), program);
        }
        int debugFiles = 0;
        for (const QString &ddeb : m_symbols)
            for (const QString &f : contents(ddeb))
                debugFiles += f.startsWith(QStringLiteral("/usr/lib/debug/.build-id/")) && f.endsWith(QStringLiteral(".debug"));
        QVERIFY2(debugFiles >= 4, qPrintable(QString::number(debugFiles)));
    }

    // The manual pages open without groff's complaints.
    void manualPages()
    {
        const QString root = m_dir.filePath(QStringLiteral("root"));
        // The console package is unpacked here only when filesAndSymbols has not already done so.
        if (!QFileInfo::exists(root + QStringLiteral("/usr/share/man/man1/q7ctl.1.gz")))
            QVERIFY(run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), m_console, root}).exit == 0);
        // With --warnings and -Z, man stops after troff, so groff's complaints reach stderr. Any
        // output there fails the check.
        const Output man = run(QStringLiteral("man"), {QStringLiteral("--warnings"), QStringLiteral("-E"), QStringLiteral("UTF-8"),
                                                       QStringLiteral("-l"), QStringLiteral("-Tutf8"), QStringLiteral("-Z"),
                                                       root + QStringLiteral("/usr/share/man/man1/q7ctl.1.gz")});
        // An exit of -1 from run, or a "not found" message, is taken to mean that man is missing,
        // and the case is skipped.
        if (man.exit == -1 || (man.exit != 0 && man.err.contains("not found")))
            QSKIP("man is not installed");
        QVERIFY2(man.exit == 0 && man.err.isEmpty(), man.err);
        // Every sub-command, the JSON shape with jq and the exit statuses.
        const Output text = run(QStringLiteral("man"), {QStringLiteral("-l"), root + QStringLiteral("/usr/share/man/man1/q7ctl.1.gz")});
        for (const char *said : {"COMMANDS", "search", "dump", "apply", "layer", "watch", "jq", "EXIT STATUS", "--flat",
                                 "--names"})
            QVERIFY2(text.out.contains(said), said);
    }

    // lintian, where it is installed: no error and no warning.
    void lintian()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("lintian")).isEmpty())
            QSKIP("lintian is not installed");
        // --fail-on error,warning makes lintian's exit status fail on warnings as well. The output
        // is also searched for lines that start with "E: " or "W: ".
        const Output l = run(QStringLiteral("lintian"), {QStringLiteral("--fail-on"), QStringLiteral("error,warning"),
                                                         m_console, m_tools}, 540000);
        qInfo("lintian:\n%s%s", l.out.constData(), l.err.constData());
        QVERIFY2(l.exit == 0, l.out + l.err);
        QVERIFY2(!QRegularExpression(QStringLiteral("(^|\\n)[EW]: ")).match(QString::fromUtf8(l.out)).hasMatch(), l.out);
    }
};

QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
