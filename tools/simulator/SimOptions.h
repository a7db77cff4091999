// Command line of q7sim.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

struct SimOptions {
    QString bindIp;            // the processor's address; empty = first address of the namespace
    QString iface;             // adapter that takes assigned addresses; empty = the one holding bindIp
    QString projectPath;       // configuration from a project file
    QString dumpPath;          // JSON image of the configuration, rewritten on every change
    QString dumpProjectPath;   // the same as a project file
    QString ethBoardIp;        // address of the Ethernet-output board (kind 2)
    QString upgradeDumpPath;   // where the board keeps an uploaded package
    int upgradeRate = 0;       // upgrade bytes the board takes per second; 0 = all at once
    int upgradeStallAfter = -1; // the board takes no more upgrade bytes after this many; < 0 never
    QStringList announceTo;    // console addresses that get the announcements
    QStringList inputPlans;    // --input: what is plugged into the inputs (SimInputs.h)
    uint8_t mac[6] = {0, 0, 0, 0, 0, 0};
    bool macGiven = false;
    int kind = 1;              // search answer kind without a board (0 or 1)
    uint16_t port = 61214;
    uint16_t consolePort = 61214;    // where heartbeats go before any command arrived
    uint16_t discoveryPort = 61215;  // where announcements go
    double dropAck = 0;
    int ackLimit = -1;         // acknowledge only this many frames; < 0 no limit
    double dropAnswer = 0;
    int delayMs = 0;
    double silentAfter = -1;   // seconds; < 0 never
    bool noConfirm = false;
    bool noBroadcast = false;
    bool keepOldAddress = false;
    int heartbeatMs = 2000;    // 0 = none
    int announceMs = 0;        // 0 = only at start and when waking up
    bool announceAtStart = true;
    int batchFrames = 32;
    int modeSwitchMs = 0;      // a working or output mode switch takes this long
    bool singleFrames = false; // every answer in its own datagram
    quint64 seed = 0;
    bool seedGiven = false;
    int verbose = 0;
};

// Parses argv. On --help fills *helpText and returns true with *exitNow set;
// on a bad option returns false with *error set.
bool parseSimOptions(const QStringList &args, SimOptions *opt, QString *error, QString *helpText, bool *exitNow);
