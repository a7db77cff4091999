#include "files/LogFile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QStandardPaths>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

Q_LOGGING_CATEGORY(lcProtocol, "q7.protocol")
Q_LOGGING_CATEGORY(lcDiscovery, "q7.discovery")
Q_LOGGING_CATEGORY(lcFiles, "q7.files")
Q_LOGGING_CATEGORY(lcUsb, "q7.usb")
Q_LOGGING_CATEGORY(lcVideo, "q7.video")
Q_LOGGING_CATEGORY(lcUi, "q7.ui")

namespace Logging {

namespace {

struct Route {
    const char *fragment;  // part of the source path
    const QLoggingCategory &(*category)();
};

// First match wins: the discovery and USB files sit in the protocol and
// transport folders.
const Route kRoutes[] = {
    {"/protocol/MiddleHandlerDiscovery", lcDiscovery},
    {"/transport/CoreBroadcastUdp", lcDiscovery},
    {"/discovery/", lcDiscovery},
    {"/transport/SyncUSBport", lcUsb},
    {"/app/Usb", lcUsb},
    {"/protocol/", lcProtocol},
    {"/transport/", lcProtocol},
    {"/files/", lcFiles},
    {"/video/", lcVideo},
    {"/app/", lcUi},
    {"/layout/", lcUi},
    {"/inputs/", lcUi},
    {"/outputs/", lcUi},
    {"/picture/", lcUi},
    {"/system/", lcUi},
    {"src/main.cpp", lcUi},
};

// Files once installed live until the process ends: another thread may
// still be writing to a replaced one.
std::vector<std::unique_ptr<LogFile>> g_files;
std::atomic<LogFile *> g_current{nullptr};
QtMessageHandler g_previous = nullptr;
bool g_installed = false;
std::atomic<int> g_terminalLevel{QtDebugMsg};

// Qt's levels are not in order of severity (info comes after fatal).
int severity(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return 0;
    case QtInfoMsg: return 1;
    case QtWarningMsg: return 2;
    case QtCriticalMsg: return 3;
    case QtFatalMsg: return 4;
    }
    return 4;
}

char levelLetter(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return 'D';
    case QtInfoMsg: return 'I';
    case QtWarningMsg: return 'W';
    case QtCriticalMsg: return 'C';
    case QtFatalMsg: return 'F';
    }
    return '?';
}

void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const char *category = context.category ? context.category : "default";
    if (std::strcmp(category, "default") == 0) {
        if (const QLoggingCategory *c = categoryOfSource(context.file)) {
            if (type != QtFatalMsg && !c->isEnabled(type))
                return;
            category = c->categoryName();
        }
    }
    if (g_previous && severity(type) >= severity(QtMsgType(g_terminalLevel.load())))
        g_previous(type, context, message);
    if (LogFile *file = g_current.load())
        file->append(formatLine(type, category, message));
}

} // namespace

const QLoggingCategory *categoryOfSource(const char *file)
{
    if (!file)
        return nullptr;
    // Paths are as the compiler saw them, with '/' or '\\'.
    QByteArray path(file);
    path.replace('\\', '/');
    for (const Route &r : kRoutes)
        if (path.contains(r.fragment))
            return &r.category();
    return nullptr;
}

QString defaultPath()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir + QStringLiteral("/LED-Q7200.log");
}

LogFile::LogFile(const QString &path, qint64 maxBytes) : m_path(path), m_maxBytes(qMax<qint64>(maxBytes, 1024))
{
}

bool LogFile::openLocked()
{
    if (m_file.isOpen())
        return true;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    m_file.setFileName(m_path);
    return m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
}

bool LogFile::append(const QByteArray &line)
{
    QMutexLocker lock(&m_mutex);
    if (!openLocked())
        return false;
    // Asked once a line (another console may write the same file).
    const qint64 size = m_file.size();
    if (size > 0 && size + line.size() + 1 > m_maxBytes) {
        // One rotated file: the full one replaces the previous ".1".
        m_file.close();
        const QString rotated = m_path + QStringLiteral(".1");
        QFile::remove(rotated);
        QFile::rename(m_path, rotated);
        if (!openLocked())
            return false;
    }
    const bool ok = m_file.write(line) == line.size() && m_file.write("\n", 1) == 1;
    // The operator may send the file after a crash: nothing stays buffered.
    m_file.flush();
    return ok;
}

QByteArray localTimestamp(qint64 utcMs)
{
    // The local offset is looked up once a minute (zones change their
    // offset on a whole minute): the C library reads the zone file again
    // on every lookup, which made the time stamp the dearest part of a line.
    static QBasicMutex mutex;
    static qint64 cachedMinute = std::numeric_limits<qint64>::min();
    static qint64 cachedOffsetMs = 0;
    const qint64 minute = utcMs >= 0 ? utcMs / 60000 : (utcMs - 59999) / 60000;
    qint64 offsetMs;
    {
        QMutexLocker lock(&mutex);
        if (minute != cachedMinute) {
            cachedOffsetMs = qint64(QDateTime::fromMSecsSinceEpoch(utcMs, Qt::LocalTime).offsetFromUtc()) * 1000;
            cachedMinute = minute;
        }
        offsetMs = cachedOffsetMs;
    }
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(utcMs + offsetMs, Qt::UTC);
    const QDate d = local.date();
    const QTime t = local.time();
    char text[40];
    const int n = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", d.year(), d.month(), d.day(),
                                t.hour(), t.minute(), t.second(), t.msec());
    return QByteArray(text, qBound(0, n, int(sizeof text) - 1));
}

QByteArray formatLine(QtMsgType type, const char *category, const QString &message)
{
    QString text = message;
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    text.replace(QLatin1Char('\n'), QStringLiteral("\n    "));
    return localTimestamp(QDateTime::currentMSecsSinceEpoch()) + ' ' + levelLetter(type) + ' '
           + QByteArray(category ? category : "default") + ": " + text.toUtf8();
}

bool install(const QString &path, const QString &rules, qint64 maxBytes)
{
    if (!rules.isEmpty()) {
        QString r = rules;
        r.replace(QLatin1Char(';'), QLatin1Char('\n'));
        QLoggingCategory::setFilterRules(r);
    }
    auto file = std::make_unique<LogFile>(path, maxBytes);
    const bool ok = file->append(formatLine(QtInfoMsg, "q7.files", QStringLiteral("log started")));
    g_current.store(file.get());
    g_files.push_back(std::move(file));
    if (!g_installed) {
        g_previous = qInstallMessageHandler(handler);
        g_installed = true;
    }
    return ok;
}

void setTerminalLevel(QtMsgType level)
{
    g_terminalLevel.store(level);
}

void uninstall()
{
    if (g_installed) {
        qInstallMessageHandler(g_previous);
        g_installed = false;
        g_previous = nullptr;
    }
    g_current.store(nullptr);
}

} // namespace Logging
