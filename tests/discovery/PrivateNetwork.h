// Puts the test process's main thread into a private network namespace of
// its own, with loopback and adapters carrying the given addresses.
// Everything the test opens afterwards (sockets, the engine's channels,
// adapter lists) lives there; nothing can reach a real interface.
// Call it before the engine exists and before any socket is opened.
#pragma once

#include <QString>
#include <QStringList>

#include <sched.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace testnet {

// Runs "ip ARGS" (fixed words, no quoting needed). std::system rather than
// QProcess: QProcess starts a helper thread that outlives the test.
inline bool run(const QStringList &args, QString *error)
{
    const QString command = QStringLiteral("ip ") + args.join(QLatin1Char(' '));
    const int rc = std::system(command.toLocal8Bit().constData());
    if (rc != 0) {
        *error = QStringLiteral("%1: exit status %2").arg(command).arg(rc);
        return false;
    }
    return true;
}

// addresses: "ADDR/PREFIX" per adapter d0, d1, ...
inline bool enterPrivateNetwork(const QStringList &addresses, QString *error)
{
    if (unshare(CLONE_NEWNET) != 0) {
        *error = QStringLiteral("cannot make a private network namespace (unshare: %1); "
                                "run as root")
                     .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    if (!run({"link", "set", "lo", "up"}, error))
        return false;
    for (int i = 0; i < addresses.size(); ++i) {
        // A veth pair whose far end stays unused: what goes out is lost.
        const QString dev = QStringLiteral("d%1").arg(i);
        const QString peer = QStringLiteral("d%1p").arg(i);
        if (!run({"link", "add", dev, "type", "veth", "peer", "name", peer}, error)
            || !run({"addr", "add", addresses.at(i), "dev", dev}, error)
            || !run({"link", "set", peer, "up"}, error)
            || !run({"link", "set", dev, "up"}, error))
            return false;
    }
    return true;
}

} // namespace testnet
