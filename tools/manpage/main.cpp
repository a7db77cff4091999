// q7manpage: writes a program's manual page from its own --help text, so
// that the page and the help never say different things.
//
//   q7manpage --out FILE --name NAME --section N --summary TEXT --version V
//             [--commands] -- PROGRAM [ARGS...]
//
// Runs PROGRAM ARGS --help and turns the text into roff: the "Usage:" lines
// become the synopsis, the text after them the description, and every
// "Heading:" line followed by indented "  TERM  text" lines a section of
// tagged paragraphs ("Options:" becomes OPTIONS). Indented lines inside a
// description are kept as they are (examples). With --commands, every
// command listed under "Commands:" gets its own subsection from
// "PROGRAM COMMAND --help".
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <cstdio>

namespace {

struct Options {
    QString out, name, section = QStringLiteral("1"), summary, version;
    bool commands = false;
    QStringList program;
};

// Text as roff shows it literally: backslashes, minus signs, and a dot or
// quote at the start of a line.
QString escaped(QString text)
{
    text.replace(QLatin1Char('\\'), QStringLiteral("\\e"));
    text.replace(QLatin1Char('-'), QStringLiteral("\\-"));
    if (text.startsWith(QLatin1Char('.')) || text.startsWith(QLatin1Char('\'')))
        text.prepend(QStringLiteral("\\&"));
    return text;
}

QString runHelp(const QStringList &program, const QStringList &extra, bool *ok)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(program.first(), program.mid(1) + extra + QStringList{QStringLiteral("--help")});
    *ok = p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!*ok)
        std::fprintf(stderr, "q7manpage: %s %s --help failed: %s\n", qPrintable(program.join(' ')),
                     qPrintable(extra.join(' ')), p.readAllStandardError().constData());
    // A program that names itself by the path it was started from is
    // called by its name on the page.
    QString text = QString::fromUtf8(p.readAllStandardOutput());
    text.replace(program.first(), QFileInfo(program.first()).fileName());
    return text;
}

// One help text cut into its parts.
struct Help {
    QStringList usage;         // the text after "Usage: "
    QStringList description;   // lines, blank lines kept
    struct Section {
        QString heading;       // without the colon
        QList<QPair<QString, QString>> entries;  // term, text
    };
    QList<Section> sections;
};

bool isHeading(const QString &line)
{
    return !line.isEmpty() && !line.at(0).isSpace() && line.endsWith(QLatin1Char(':')) && line.size() < 40;
}

Help parse(const QString &text)
{
    Help h;
    const QStringList lines = text.split(QLatin1Char('\n'));
    static const QRegularExpression entry(QStringLiteral("^ {1,4}(\\S.*?)(?: {2,}(\\S.*))?$"));
    Help::Section *section = nullptr;
    int i = 0;
    while (i < lines.size() && lines.at(i).startsWith(QStringLiteral("Usage: ")))
        h.usage << lines.at(i++).mid(7).trimmed();
    const int first = i;
    for (; i < lines.size(); ++i) {
        const QString line = lines.at(i);
        // A heading stands after a blank line; "For example:" ending a
        // paragraph is text.
        if (isHeading(line) && (i == first || lines.at(i - 1).trimmed().isEmpty())) {
            h.sections.append({line.chopped(1), {}});
            section = &h.sections.last();
            continue;
        }
        if (!section) {
            h.description << line;
            continue;
        }
        if (line.trimmed().isEmpty()) {
            section = nullptr;  // text after a section's blank line describes again
            continue;
        }
        int indent = 0;
        while (indent < line.size() && line.at(indent) == QLatin1Char(' '))
            ++indent;
        const QRegularExpressionMatch m = entry.match(line);
        // A line indented deeper than the terms continues the last entry.
        if (indent > 4 && !section->entries.isEmpty()) {
            section->entries.last().second += QLatin1Char(' ') + line.trimmed();
        } else if (m.hasMatch()) {
            section->entries.append({m.captured(1), m.captured(2)});
        } else if (!section->entries.isEmpty()) {
            section->entries.last().second += QLatin1Char(' ') + line.trimmed();
        }
    }
    return h;
}

// The description: paragraphs of running text, indented lines verbatim.
void writeDescription(QString &out, const QStringList &lines)
{
    bool inParagraph = false, inExample = false;
    for (const QString &line : lines) {
        if (line.trimmed().isEmpty()) {
            if (inExample) {
                out += QStringLiteral(".fi\n.RE\n");
                inExample = false;
            }
            inParagraph = false;
            continue;
        }
        if (line.startsWith(QStringLiteral("  "))) {
            if (!inExample) {
                out += QStringLiteral(".PP\n.RS 4\n.nf\n");
                inExample = true;
                inParagraph = false;
            }
            out += escaped(line.trimmed()) + QLatin1Char('\n');
            continue;
        }
        if (inExample) {
            out += QStringLiteral(".fi\n.RE\n");
            inExample = false;
        }
        if (!inParagraph) {
            out += QStringLiteral(".PP\n");
            inParagraph = true;
        }
        out += escaped(line.trimmed()) + QLatin1Char('\n');
    }
    if (inExample)
        out += QStringLiteral(".fi\n.RE\n");
}

void writeEntries(QString &out, const Help::Section &s)
{
    for (const auto &e : s.entries) {
        out += QStringLiteral(".TP\n\\fB") + escaped(e.first) + QStringLiteral("\\fR\n");
        out += escaped(e.second.trimmed()) + QLatin1Char('\n');
    }
}

QString upper(const QString &heading)
{
    return heading.toUpper();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Options o;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString a = args.at(i);
        auto value = [&]() { return i + 1 < args.size() ? args.at(++i) : QString(); };
        if (a == QLatin1String("--out")) o.out = value();
        else if (a == QLatin1String("--name")) o.name = value();
        else if (a == QLatin1String("--section")) o.section = value();
        else if (a == QLatin1String("--summary")) o.summary = value();
        else if (a == QLatin1String("--version")) o.version = value();
        else if (a == QLatin1String("--commands")) o.commands = true;
        else if (a == QLatin1String("--")) { o.program = args.mid(i + 1); break; }
        else {
            std::fprintf(stderr, "q7manpage: unknown argument %s\n", qPrintable(a));
            return 2;
        }
    }
    if (o.out.isEmpty() || o.name.isEmpty() || o.program.isEmpty()) {
        std::fprintf(stderr, "usage: q7manpage --out FILE --name NAME [--section N] [--summary TEXT] "
                             "[--version V] [--commands] -- PROGRAM [ARGS...]\n");
        return 2;
    }

    bool ok = false;
    const Help main = parse(runHelp(o.program, {}, &ok));
    if (!ok)
        return 1;

    // The date of the build's source, not of the day it was built, when given.
    QDate date = QDate::currentDate();
    const QByteArray epoch = qgetenv("SOURCE_DATE_EPOCH");
    if (!epoch.isEmpty())
        date = QDateTime::fromSecsSinceEpoch(epoch.toLongLong(), Qt::UTC).date();

    QString out;
    out += QStringLiteral(".TH \"%1\" \"%2\" \"%3\" \"%4\" \"%5\"\n")
               .arg(escaped(o.name).toUpper(), o.section, date.toString(Qt::ISODate), escaped(o.version),
                    QStringLiteral("LED\\-Q7200 console"));
    // Left-aligned, no hyphenation: field names and options stay whole.
    out += QStringLiteral(".ad l\n.nh\n");
    out += QStringLiteral(".SH NAME\n") + escaped(o.name) + QStringLiteral(" \\- ") + escaped(o.summary)
           + QLatin1Char('\n');
    out += QStringLiteral(".SH SYNOPSIS\n");
    for (const QString &u : main.usage)
        out += QStringLiteral(".B ") + escaped(u) + QStringLiteral("\n.br\n");
    out += QStringLiteral(".SH DESCRIPTION\n");
    writeDescription(out, main.description);

    for (const Help::Section &s : main.sections) {
        if (o.commands && s.heading == QLatin1String("Commands")) {
            out += QStringLiteral(".SH COMMANDS\n");
            for (const auto &e : s.entries) {
                const Help sub = parse(runHelp(o.program, {e.first}, &ok));
                if (!ok)
                    return 1;
                out += QStringLiteral(".SS ") + escaped(e.first) + QLatin1Char('\n');
                for (const QString &u : sub.usage)
                    out += QStringLiteral(".B ") + escaped(u) + QStringLiteral("\n.br\n");
                writeDescription(out, sub.description);
                for (const Help::Section &ss : sub.sections) {
                    out += QStringLiteral(".PP\n\\fI") + escaped(ss.heading) + QStringLiteral("\\fR\n");
                    writeEntries(out, ss);
                }
            }
            continue;
        }
        out += QStringLiteral(".SH ") + escaped(upper(s.heading)) + QLatin1Char('\n');
        writeEntries(out, s);
    }

    QFile f(o.out);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(out.toUtf8()) < 0) {
        std::fprintf(stderr, "q7manpage: cannot write %s\n", qPrintable(o.out));
        return 1;
    }
    return 0;
}
