// The console's memory between runs: the path of the project opened last,
// kept in "Config_tsr4.xml", and the fallback project "PRO.xml".
//
// Both files live in the application directory (the executable's folder).
// An installed copy may sit in a folder the user cannot write; then the
// configuration is written to the per-user configuration folder
// (QStandardPaths::AppConfigLocation) instead, and reading looks in both.
//
// Reading order: the folder a write would go to comes first, the other one
// second. So while the application directory is writable it wins (a copy in
// the per-user folder can only be older), and beside a read-only executable
// the per-user file, which is the one we wrote, wins over whatever was
// installed next to the program.
//
// The application directory can be pointed elsewhere with
// setApplicationDir() or the environment variable Q7_APP_DIR (the setter
// wins), so tests and trial runs never touch the files beside the binary.
#pragma once

#include <QString>
#include <QStringList>

namespace AppConfig {

inline const char kConfigFileName[] = "Config_tsr4.xml";
inline const char kFallbackProjectName[] = "PRO.xml";
inline const char kAppDirVariable[] = "Q7_APP_DIR";

// The executable's folder, or the override.
QString applicationDir();
// Overrides applicationDir(); an empty dir removes the override.
void setApplicationDir(const QString &dir);
// The per-user configuration folder (may be empty when there is none).
QString userConfigDir();
// Whether files can be written beside the executable (the folder exists
// and is writable, and an existing configuration file is writable too).
bool applicationDirWritable();

// The existing-or-not places of one of our files, in reading order (see
// above).
QStringList candidatePaths(const QString &fileName);

// The remembered project path, or an empty text when no configuration file
// holds one. When there is no configuration file at all, reading prints
// "Error: Cannot read file ..." on stderr, as on a first run.
QString readRememberedProjectPath();

// Writes path as the remembered project path, beside the executable or,
// where that cannot be written, in the per-user folder. True when the file
// is complete on disk.
bool rememberProjectPath(const QString &path);

// The path of an existing "PRO.xml" (looked for like the configuration
// file), or an empty text. The program never writes it.
QString fallbackProjectPath();

}  // namespace AppConfig
