// Writes the dissector's Lua plug-in from its template, with the name
// tables taken from the console's own command catalogue and answer list,
// so that the dissector and the console cannot name a code differently.
//
//   q7dissector-names TEMPLATE OUTPUT
#include "AnswerNames.h"
#include "protocol/CommandCatalogue.h"

#include <QFile>
#include <QMap>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

// Exit status 2 means wrong usage, 1 means a file could not be read or written, and 0 means the
// plug-in was written.
int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: q7dissector-names TEMPLATE OUTPUT\n");
        return 2;
    }
    // A QMap keyed by code keeps the Lua table sorted by code. Command types that share one code
    // are joined into one entry with " / ", so two names under 0x0603 become "A / B". Types that
    // commandEntry returns no entry for are skipped.
    QMap<int, QStringList> commands;
    for (int type = 0; type < kCommandTypeCount; ++type)
        if (const Catalogue::CommandEntry *entry = Catalogue::commandEntry(type))
            commands[entry->code] << QString::fromLatin1(entry->name);

    QString tables;
    QTextStream t(&tables);
    t << "-- Generated at build time from the console's command catalogue and answer list.\n";
    t << "local command_names = {\n";
    for (auto it = commands.constBegin(); it != commands.constEnd(); ++it)
        t << QString::asprintf("  [0x%04X] = \"", it.key()) << it.value().join(QStringLiteral(" / ")) << "\",\n";
    t << "}\n";
    t << "local answer_names = {\n";
    int count = 0;
    // answerNames hands back the array and sets count to its length, which bounds the loop below.
    const Ctl::AnswerName *answers = Ctl::answerNames(&count);
    for (int i = 0; i < count; ++i)
        t << QString::asprintf("  [0x%04X] = \"%s\",\n", answers[i].code, answers[i].name);
    t << "}\n";
    t.flush();

    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "q7dissector-names: cannot read %s\n", argv[1]);
        return 1;
    }
    QString text = QString::fromUtf8(in.readAll());
    // The marker, newline included, is replaced at every place it occurs. A template without it is
    // an error instead of being copied unchanged.
    const QString marker = QStringLiteral("-- @Q7_NAME_TABLES@\n");
    if (!text.contains(marker)) {
        std::fprintf(stderr, "q7dissector-names: %s has no name-table marker\n", argv[1]);
        return 1;
    }
    text.replace(marker, tables);
    QFile out(QString::fromLocal8Bit(argv[2]));
    // Truncate clears a longer earlier output. A negative return from write counts as a failed
    // write.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(text.toUtf8()) < 0) {
        std::fprintf(stderr, "q7dissector-names: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
