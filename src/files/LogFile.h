// Logs an operator can send: one Qt logging category per subsystem, and a
// log file in the per-user data folder with a size cap and one rotated file.
//
// Categories: q7.protocol, q7.discovery, q7.files, q7.usb, q7.video, q7.ui.
// New code logs with qCDebug(lcProtocol, ...) and so on. The plain qDebug()
// lines of the code (category "default") are given the category of the
// subsystem whose source folder wrote them, so their texts stay as they are
// and QT_LOGGING_RULES ("q7.protocol.debug=false", "q7.*.debug=true") or the
// console's --log option chooses what is written for them too.
//
// Every line goes to the standard error too, down to the terminal level
// (setTerminalLevel: the console shows only warnings and worse there unless
// asked); the file gets every enabled line with a time stamp, the level and
// the category:
//   2026-12-13T22:30:00.123 D q7.protocol: Send CommandType:3 IPAddr:10.0.0.5
#pragma once

#include <QByteArray>
#include <QFile>
#include <QLoggingCategory>
#include <QMutex>
#include <QString>

Q_DECLARE_LOGGING_CATEGORY(lcProtocol)
Q_DECLARE_LOGGING_CATEGORY(lcDiscovery)
Q_DECLARE_LOGGING_CATEGORY(lcFiles)
Q_DECLARE_LOGGING_CATEGORY(lcUsb)
Q_DECLARE_LOGGING_CATEGORY(lcVideo)
Q_DECLARE_LOGGING_CATEGORY(lcUi)

namespace Logging {

// Size at which the log file is rotated: the full file becomes
// "<name>.1" (replacing an older one) and a new file is started.
constexpr qint64 kDefaultMaxBytes = 1024 * 1024;

// The subsystem category of a source file by its folder (protocol/,
// transport/, discovery/, files/, video/, the pages); nullptr for a file
// outside the console's sources.
const QLoggingCategory *categoryOfSource(const char *file);

// "<per-user data folder>/LED-Q7200.log".
QString defaultPath();

// A log file that keeps at most maxBytes, then rotates. Thread-safe.
class LogFile
{
public:
    LogFile(const QString &path, qint64 maxBytes = kDefaultMaxBytes);
    // Appends one line (a newline is added); false when it cannot be written.
    bool append(const QByteArray &line);
    QString path() const { return m_path; }

private:
    bool openLocked();
    QMutex m_mutex;
    QString m_path;
    qint64 m_maxBytes;
    QFile m_file;
};

// The file line of one message.
QByteArray formatLine(QtMsgType type, const char *category, const QString &message);
// The local time of an instant (milliseconds since the epoch, UTC) as the
// file writes it: "yyyy-MM-ddTHH:mm:ss.zzz". Thread-safe.
QByteArray localTimestamp(qint64 utcMs);

// Installs the message handler: every enabled message goes to the standard
// error as before and into the log file at path (its folder is made). rules
// are extra filter rules in the QT_LOGGING_RULES syntax, ';' or newline
// separated ("q7.protocol.debug=false;q7.ui.debug=true"). Returns false when
// the file cannot be opened (the standard error still gets everything).
bool install(const QString &path = defaultPath(), const QString &rules = QString(),
             qint64 maxBytes = kDefaultMaxBytes);
// Restores Qt's handler; nothing more is written to the file.
void uninstall();

// The least severe level that is also printed on the standard error
// (QtDebugMsg, the default: everything; QtWarningMsg: warnings, critical
// and fatal messages). The file is not affected.
void setTerminalLevel(QtMsgType level);

} // namespace Logging
