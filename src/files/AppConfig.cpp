/*
 * Keeps the console's settings between runs in an XML file in the per-user configuration folder,
 * and takes over an older file beside the executable when the user has none yet. Every reader goes
 * through currentSettings: the per-user file first, otherwise a legacy file owned by the running
 * user, which is then copied across through writeSettings. Each remember function reads the whole
 * settings, changes one part and writes them back whole. A failed write sets a process-wide flag
 * that firstWriteFailure reports once.
 */
#include "files/AppConfig.h"

#include "files/XmlStreamFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtDebug>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace AppConfig {

namespace {

const QString kRoot = QStringLiteral("CONFIG");
const QString kProjectPath = QStringLiteral("PROJECTPATH");
const QString kLanguage = QStringLiteral("LANGUAGE");
const QString kRemote = QStringLiteral("REMOTE");
const QString kRemoteEnabled = QStringLiteral("ENABLED");
const QString kRemoteHttp = QStringLiteral("HTTPPORT");
const QString kRemoteOsc = QStringLiteral("OSCPORT");
const QString kRemoteAddresses = QStringLiteral("ADDRESSES");
const QString kRemoteSenders = QStringLiteral("OSCSENDERS");
const QString kRemoteToken = QStringLiteral("TOKEN");
// LANGUAGE values 0 to 2 are accepted; anything else leaves the language at -1.
constexpr int kLanguageCount = 3;

// A function-local static, so the override is built on first use and does not depend on the order
// in which globals start up.
QString &applicationDirOverride()
{
    static QString dir;
    return dir;
}

// Set by any failed writeSettings and never cleared; g_writeFailureTold makes firstWriteFailure
// answer true only once.
bool g_writeFailed = false;
bool g_writeFailureTold = false;

QString joined(const QString &dir, const QString &fileName)
{
    return dir + QLatin1Char('/') + fileName;
}

QStringList listOf(const QString &text)
{
    // Splits on commas, drops empty and blank parts and trims the rest, so " a, ,b," gives ["a",
    // "b"].
    QStringList out;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!part.trimmed().isEmpty())
            out << part.trimmed();
    return out;
}

RemoteSettings readRemote(const XmlElement &r, const QString &path)
{
    RemoteSettings remote;
    // A missing key, a non-number or a value outside 0..65535 gives the fallback. For example,
    // HTTPPORT "70000" gives 7200, with a warning.
    auto port = [&](const QString &key, int fallback) {
        const XmlElement *e = r.child(key);
        if (!e)
            return fallback;
        bool ok = false;
        const int v = e->text.trimmed().toInt(&ok);
        if (ok && v >= 0 && v <= 65535)
            return v;
        qWarning("%s: %s \"%s\" is no port, %d is used", qPrintable(path), qPrintable(key), qPrintable(e->text), fallback);
        return fallback;
    };
    // Only the exact text "1" turns the remote control on. An absent ENABLED keeps the default,
    // which is off.
    if (const XmlElement *e = r.child(kRemoteEnabled))
        remote.enabled = e->text.trimmed() == QLatin1String("1");
    remote.httpPort = port(kRemoteHttp, kRemoteHttpPort);
    remote.oscPort = port(kRemoteOsc, kRemoteOscPort);
    if (const XmlElement *e = r.child(kRemoteAddresses)) {
        remote.addresses = listOf(e->text);
        // An ADDRESSES element that lists nothing falls back to this computer alone, the same as
        // leaving the element out.
        if (remote.addresses.isEmpty())
            remote.addresses << QStringLiteral("127.0.0.1");
    }
    if (const XmlElement *e = r.child(kRemoteSenders))
        remote.oscSenders = listOf(e->text);
    if (const XmlElement *e = r.child(kRemoteToken))
        remote.token = e->text.trimmed();
    return remote;
}

// A file that will hold a secret is made readable by its owner alone before
// anything is written to it (the save keeps the permissions of the file it
// replaces).
bool makeOwnerOnly(const QString &path)
{
    QFile f(path);
    // An existing file is not opened. A missing one is created empty so that its permissions can
    // be set before any secret goes into it.
    if (!f.exists() && !f.open(QIODevice::WriteOnly))
        return false;
    f.close();
    return f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Reads one settings file; false when it cannot be opened.
bool readFile(const QString &path, Settings *settings)
{
    XmlStreamFile xml;
    // On failure *settings is left untouched, so callers keep whatever they passed in.
    if (!xml.openForReading(path))
        return false;
    const XmlDocument doc = xml.readDocument();
    xml.close();
    Settings s;
    // A root named PROJECTPATH is a whole file from an older console, holding only the path.
    if (doc.root.name == kProjectPath) {
        // An older console's file: the one element.
        s.projectPath = doc.root.text;
    } else if (const XmlElement *e = doc.root.child(kProjectPath)) {
        s.projectPath = e->text;
    } else {
        qWarning("%s holds no PROJECTPATH", qPrintable(path));
    }
    if (const XmlElement *e = doc.root.child(kLanguage)) {
        bool ok = false;
        const int language = e->text.trimmed().toInt(&ok);
        if (ok && language >= 0 && language < kLanguageCount)
            s.language = language;
        else
            qWarning("%s: LANGUAGE \"%s\" is no language, English is used", qPrintable(path), qPrintable(e->text));
    }
    if (const XmlElement *r = doc.root.child(kRemote))
        s.remote = readRemote(*r, path);
    *settings = s;
    return true;
}

// Whether the file belongs to the user running the console: only then is an
// older settings file beside the executable taken over.
bool ownedByUs(const QString &path)
{
#ifdef Q_OS_UNIX
    // Compares the file's owner with the effective user id. On other systems every file counts as
    // owned.
    return QFileInfo(path).ownerId() == uint(::geteuid());
#else
    Q_UNUSED(path);
    return true;
#endif
}

// The settings without the first-run message (for the writers).
Settings currentSettings(bool reportFirstRun)
{
    Settings s;
    const QString user = settingsPath();
    if (!user.isEmpty() && QFileInfo(user).isFile()) {
        // The per-user file wins even when it cannot be read; then the settings stay at their
        // defaults and the legacy file is not consulted.
        readFile(user, &s);
        return s;
    }
    const QString legacy = legacySettingsPath();
    if (QFileInfo(legacy).isFile()) {
        if (ownedByUs(legacy)) {
            // The copy is made only when the legacy file was read and a per-user path exists. The
            // settings read are returned either way.
            if (readFile(legacy, &s) && !user.isEmpty() && writeSettings(s))
                qInfo("Settings taken over from %s into %s", qPrintable(legacy), qPrintable(user));
            return s;
        }
        qInfo("%s belongs to another user: not read", qPrintable(legacy));
    }
    if (reportFirstRun) {
        // First run: report the missing file where the program keeps it.
        XmlStreamFile xml;
        // Opened only for its error report on the missing file; the result is not used.
        xml.openForReading(user.isEmpty() ? legacy : user);
    }
    return s;
}

}  // namespace

QString applicationDir()
{
    // Precedence: the setter's override, then the environment variable, then the executable's
    // folder.
    if (!applicationDirOverride().isEmpty())
        return applicationDirOverride();
    const QString fromEnvironment = qEnvironmentVariable(kAppDirVariable);
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QCoreApplication::applicationDirPath();
}

void setApplicationDir(const QString &dir)
{
    applicationDirOverride() = dir;
}

QString userConfigDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

QString settingsPath()
{
    const QString user = userConfigDir();
    // Without a per-user folder there is no settings path, and writeSettings refuses to write.
    return user.isEmpty() ? QString() : joined(user, QLatin1String(kConfigFileName));
}

QString legacySettingsPath()
{
    return joined(applicationDir(), QLatin1String(kConfigFileName));
}

Settings readSettings()
{
    return currentSettings(true);
}

bool writeSettings(const Settings &settings)
{
    const QString path = settingsPath();
    bool ok = false;
    if (path.isEmpty()) {
        qWarning("Cannot remember the settings: there is no user configuration folder");
    } else if (!QDir().mkpath(userConfigDir())) {
        qWarning("Cannot create the configuration folder %s", qPrintable(userConfigDir()));
    } else {
        XmlStreamFile xml;
        const RemoteSettings &r = settings.remote;
        const bool secret = !r.token.isEmpty();
        // Done before writing, so the token never sits in a file others can read. It is done again
        // after a good write because the save keeps the permissions of the file it replaces.
        if (secret && !makeOwnerOnly(path))
            qWarning("Cannot make %s readable by its owner alone", qPrintable(path));
        if (xml.openForWriting(path)) {
            xml.startElement(kRoot);
            xml.writeTextElement(kProjectPath, settings.projectPath);
            // A language of -1 writes no LANGUAGE element, and a later read gives -1 again.
            if (settings.language >= 0)
                xml.writePlainTextElement(kLanguage, QLatin1String(QByteArray::number(settings.language)));
            const RemoteSettings defaults;
            // The REMOTE element is written only when something differs from the defaults or a
            // token exists. An untouched remote setup therefore leaves the file as an older
            // console wrote it.
            if (r.enabled != defaults.enabled || r.httpPort != defaults.httpPort || r.oscPort != defaults.oscPort
                || r.addresses != defaults.addresses || !r.oscSenders.isEmpty() || secret) {
                xml.startElement(kRemote);
                xml.writePlainTextElement(kRemoteEnabled, QLatin1String(r.enabled ? "1" : "0"));
                xml.writePlainTextElement(kRemoteHttp, QLatin1String(QByteArray::number(r.httpPort)));
                xml.writePlainTextElement(kRemoteOsc, QLatin1String(QByteArray::number(r.oscPort)));
                xml.writeTextElement(kRemoteAddresses, r.addresses.join(QLatin1Char(',')));
                xml.writeTextElement(kRemoteSenders, r.oscSenders.join(QLatin1Char(',')));
                if (secret)
                    xml.writeTextElement(kRemoteToken, r.token);
                xml.endElement();
            }
            xml.endElement();
            // Success depends on close, so a file that fails to close counts as a failed write.
            ok = xml.close();
        }
        if (ok && secret)
            makeOwnerOnly(path);
        if (!ok)
            qWarning("Cannot write the settings file %s: %s", qPrintable(path), qPrintable(xml.errorString()));
    }
    if (!ok)
        g_writeFailed = true;
    return ok;
}

QString readRememberedProjectPath()
{
    return readSettings().projectPath;
}

bool rememberProjectPath(const QString &path)
{
    // currentSettings(false) avoids the first-run message. It may still copy a legacy file before
    // this write.
    Settings s = currentSettings(false);
    s.projectPath = path;
    return writeSettings(s);
}

int readRememberedLanguage()
{
    return currentSettings(false).language;
}

bool rememberLanguage(int language)
{
    Settings s = currentSettings(false);
    s.language = language;
    return writeSettings(s);
}

RemoteSettings readRemoteSettings()
{
    return currentSettings(false).remote;
}

bool rememberRemoteSettings(const RemoteSettings &remote)
{
    Settings s = currentSettings(false);
    s.remote = remote;
    return writeSettings(s);
}

bool firstWriteFailure()
{
    // False until a write has failed, true on the first call after that, and false on every later
    // call.
    if (!g_writeFailed || g_writeFailureTold)
        return false;
    g_writeFailureTold = true;
    return true;
}

QStringList candidatePaths(const QString &fileName)
{
    const QString beside = joined(applicationDir(), fileName);
    const QString user = userConfigDir();
    // When the per-user folder is the application directory, after cleanPath, the place is listed
    // once instead of twice.
    if (user.isEmpty() || QDir::cleanPath(user) == QDir::cleanPath(applicationDir()))
        return {beside};
    return {joined(user, fileName), beside};
}

QString fallbackProjectPath()
{
    // Returns the first path in reading order where a regular file exists.
    for (const QString &path : candidatePaths(QLatin1String(kFallbackProjectName))) {
        if (QFileInfo(path).isFile())
            return path;
    }
    return QString();
}

}  // namespace AppConfig
