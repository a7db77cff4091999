#include "files/AppConfig.h"

#include "files/XmlStreamFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtDebug>

namespace AppConfig {

namespace {

QString &applicationDirOverride()
{
    static QString dir;
    return dir;
}

QString joined(const QString &dir, const QString &fileName)
{
    return dir + QLatin1Char('/') + fileName;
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

bool applicationDirWritable()
{
    const QFileInfo dir(applicationDir());
    if (!dir.isDir() || !dir.isWritable())
        return false;
    const QFileInfo config(joined(applicationDir(), QLatin1String(kConfigFileName)));
    return !config.exists() || config.isWritable();
}

QStringList candidatePaths(const QString &fileName)
{
    const QString beside = joined(applicationDir(), fileName);
    const QString user = userConfigDir();
    QStringList paths;
    if (user.isEmpty() || QDir::cleanPath(user) == QDir::cleanPath(applicationDir()))
        paths << beside;
    else if (applicationDirWritable())
        paths << beside << joined(user, fileName);
    else
        paths << joined(user, fileName) << beside;
    return paths;
}

QString readRememberedProjectPath()
{
    const QStringList paths = candidatePaths(QLatin1String(kConfigFileName));
    bool anyFile = false;
    for (const QString &path : paths) {
        if (!QFileInfo(path).isFile())
            continue;
        anyFile = true;
        XmlStreamFile xml;
        if (!xml.openForReading(path))
            continue;
        QString projectPath;
        if (xml.findElementText(QStringLiteral("PROJECTPATH"), projectPath))
            return projectPath;
        qWarning("%s holds no PROJECTPATH", qPrintable(path));
    }
    if (!anyFile) {
        // First run: report the missing file where the program looks first.
        XmlStreamFile xml;
        xml.openForReading(paths.first());
    }
    return QString();
}

bool rememberProjectPath(const QString &path)
{
    auto writeTo = [&path](const QString &configPath) {
        XmlStreamFile xml;
        if (!xml.openForWriting(configPath))
            return false;
        xml.writeTextElement(QStringLiteral("PROJECTPATH"), path);
        return xml.close();
    };

    const QString fileName = QLatin1String(kConfigFileName);
    if (applicationDirWritable() && writeTo(joined(applicationDir(), fileName)))
        return true;

    const QString user = userConfigDir();
    if (user.isEmpty()) {
        qWarning("Cannot remember the project path: %s is not writable and there is no user "
                 "configuration folder", qPrintable(applicationDir()));
        return false;
    }
    if (!QDir().mkpath(user)) {
        qWarning("Cannot create the configuration folder %s", qPrintable(user));
        return false;
    }
    return writeTo(joined(user, fileName));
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
