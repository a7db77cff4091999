// The log category of the remote control: every request it runs, with who
// sent it and how it ended.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcRemote)
