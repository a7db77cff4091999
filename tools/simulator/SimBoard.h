// The Ethernet-output board's side of a software upgrade: what arrived on
// one upgrade connection (TCP 8877), read as a start packet, the package and
// an end packet that counts the package bytes.
#pragma once

#include <QByteArray>
#include <QString>

namespace simboard {

struct Upload {
    bool started = false;   // the first 15 bytes are a start packet
    bool complete = false;  // the stream ends in an end packet counting the bytes between
    QByteArray package;     // the bytes between the two packets (when complete)
    QString problem;        // why the stream is not (yet) an upload
};

// Reads the stream received so far on one connection.
Upload readUpload(const QByteArray &stream);

} // namespace simboard
