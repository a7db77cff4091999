#include "files/AppConfig.h"

#include "files/XmlStreamFile.h"

#include <QCoreApplication>
#include <QDir>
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
constexpr int kLanguageCount = 3;

QString &applicationDirOverride()
{
    static QString dir;
    return dir;
}

bool g_writeFailed = false;
bool g_writeFailureTold = false;

QString joined(const QString &dir, const QString &fileName)
{
    return dir + QLatin1Char('/') + fileName;
}

// Reads one settings file; false when it cannot be opened.
bool readFile(const QString &path, Settings *settings)
{
    XmlStreamFile xml;
    if (!xml.openForReading(path))
        return false;
    const XmlDocument doc = xml.readDocument();
    xml.close();
    Settings s;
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
    *settings = s;
    return true;
}

// Whether the file belongs to the user running the console: only then is an
// older settings file beside the executable taken over.
bool ownedByUs(const QString &path)
{
#ifdef Q_OS_UNIX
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
        readFile(user, &s);
        return s;
    }
    const QString legacy = legacySettingsPath();
    if (QFileInfo(legacy).isFile()) {
        if (ownedByUs(legacy)) {
            if (readFile(legacy, &s) && !user.isEmpty() && writeSettings(s))
                qInfo("Settings taken over from %s into %s", qPrintable(legacy), qPrintable(user));
            return s;
        }
        qInfo("%s belongs to another user: not read", qPrintable(legacy));
    }
    if (reportFirstRun) {
        // First run: report the missing file where the program keeps it.
        XmlStreamFile xml;
        xml.openForReading(user.isEmpty() ? legacy : user);
    }
    return s;
}

}  // namespace

QString applicationDir()
{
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
        if (xml.openForWriting(path)) {
            xml.startElement(kRoot);
            xml.writeTextElement(kProjectPath, settings.projectPath);
            if (settings.language >= 0)
                xml.writePlainTextElement(kLanguage, QLatin1String(QByteArray::number(settings.language)));
            xml.endElement();
            ok = xml.close();
        }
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

bool firstWriteFailure()
{
    if (!g_writeFailed || g_writeFailureTold)
        return false;
    g_writeFailureTold = true;
    return true;
}

QStringList candidatePaths(const QString &fileName)
{
    const QString beside = joined(applicationDir(), fileName);
    const QString user = userConfigDir();
    if (user.isEmpty() || QDir::cleanPath(user) == QDir::cleanPath(applicationDir()))
        return {beside};
    return {joined(user, fileName), beside};
}

QString fallbackProjectPath()
{
    for (const QString &path : candidatePaths(QLatin1String(kFallbackProjectName))) {
        if (QFileInfo(path).isFile())
            return path;
    }
    return QString();
}

}  // namespace AppConfig
