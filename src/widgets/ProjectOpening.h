// Opening a project file, as the main window does at start-up and the MISC.
// page's "Open Project" does: the file fills the console's current model.
#pragma once

#include <QString>

// Reads the project file into the current model (the selected processor's,
// or the default model with none selected): all of it, or nothing when the
// file cannot be read (false; the reason is logged). Nothing is sent: the
// operator sends a project with "Send Data To Destination".
bool openProjectIntoCurrentModel(const QString &path);
