// The console's memory between runs, in "Config_tsr4.xml": the path of the
// project opened last and the language chosen last. And the fallback
// project "PRO.xml".
//
// The settings file lives in the per-user configuration folder
// (QStandardPaths::AppConfigLocation), for every user, root too: the console
// never writes into the folder of its executable, and one user's project is
// never another's. An older console kept the file beside the executable;
// such a file, when it belongs to the user running the console and the user
// has no settings of their own yet, is read once and copied into the user's
// folder (it is left where it is).
//
// The file: a CONFIG element holding PROJECTPATH (the path as text),
// LANGUAGE (0 English, 1 simplified, 2 traditional Chinese) and REMOTE (the
// remote control: ENABLED, HTTPPORT, OSCPORT, ADDRESSES, OSCSENDERS, TOKEN;
// lists with commas). A file of an
// older console, a lone PROJECTPATH element, still reads (no language);
// older consoles find PROJECTPATH in the new file too.
//
// "PRO.xml" is looked for in the per-user folder first, then beside the
// executable; the program never writes it.
//
// The application directory can be pointed elsewhere with
// setApplicationDir() or the environment variable Q7_APP_DIR (the setter
// wins), so tests and trial runs never touch the files beside the binary;
// the per-user folder follows XDG_CONFIG_HOME.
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
// The settings file in the per-user folder (empty without one).
QString settingsPath();
// Where an older console kept its settings: beside the executable.
QString legacySettingsPath();

// The remote control (HTTP/WebSocket and OSC): off until turned on, on this
// computer only unless other addresses are given. The file holding a token
// is readable by its owner only.
inline constexpr int kRemoteHttpPort = 7200;
inline constexpr int kRemoteOscPort = 7201;
struct RemoteSettings {
    bool enabled = false;
    int httpPort = kRemoteHttpPort;  // 0: no HTTP
    int oscPort = kRemoteOscPort;    // 0: no OSC
    QStringList addresses{QStringLiteral("127.0.0.1")};
    QStringList oscSenders;  // OSC senders accepted beyond this computer
    QString token;           // bearer token of HTTP beyond this computer
};

struct Settings {
    QString projectPath;
    int language = -1;  // LANGUAGE_TYPE; -1 when the file holds none
    RemoteSettings remote;
};

// The settings, migrating an older file once (see above). A first run
// prints "Error: Cannot read file <settings path>: ..." on stderr and gives
// empty settings.
Settings readSettings();
// Writes the settings file whole. False (logged) when it cannot be written.
bool writeSettings(const Settings &settings);

// The remembered project path, or an empty text.
QString readRememberedProjectPath();
// Writes path as the remembered project path, keeping the language. True
// when the file is complete on disk.
bool rememberProjectPath(const QString &path);
// The remembered language (0-2), or -1 when none is remembered.
int readRememberedLanguage();
// Writes the language, keeping the project path.
bool rememberLanguage(int language);

// The remote control's settings, and writing them (keeping the rest).
RemoteSettings readRemoteSettings();
bool rememberRemoteSettings(const RemoteSettings &remote);

// True the first time in this process that a write of the settings failed,
// false before that and ever after: the console tells the operator once.
bool firstWriteFailure();

// The places of a file the program only reads, in reading order: the
// per-user folder, then the application directory.
QStringList candidatePaths(const QString &fileName);

// The path of an existing "PRO.xml" (looked for like the configuration
// file), or an empty text. The program never writes it.
QString fallbackProjectPath();

}  // namespace AppConfig
