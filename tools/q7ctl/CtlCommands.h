// The sub-commands of q7ctl. Each takes its own arguments (without the
// program and sub-command names) and returns the exit status.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

namespace Ctl {

enum Exit {
    Ok = 0,               // every command was acknowledged
    NotAcknowledged = 1,  // the processor did not acknowledge (or answer)
    Usage = 2,            // a usage error, or a value the rules refuse; nothing sent
    LocalError = 3,       // a failure on this computer: adapter, socket, file
};

// Engine log lines (the console's debug output) reach stderr only when set.
extern bool g_verbose;

struct SubCommand {
    const char *name;
    const char *summary;
    int (*run)(const QStringList &args);
};

// q7ctl serve (CtlServe.cpp).
int runServe(const QStringList &args);

// Every sub-command, in the order of the overview.
const SubCommand *subCommands(int *count);

} // namespace Ctl
