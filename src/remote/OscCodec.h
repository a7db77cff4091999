// Open Sound Control 1.0 messages over UDP: the decoder of what show
// controllers send, and the encoder of the replies.
//
// A packet is one message (an address, a type-tag string and the
// arguments, each padded to four bytes) or a bundle ("#bundle", a time tag,
// then elements each preceded by its size) whose elements are messages or
// bundles again. The decoder takes the arguments the remote control uses
// (i, f, s, T, F, N, I) and skips the others it knows the size of (h, d, t,
// b, S, c, r, m); anything else refuses the whole packet. Time tags are read
// and not honoured: a bundle runs when it arrives.
//
// Every size is bounded, and the decoder never reads outside the packet: a
// packet, address, string or blob that does not fit, a bundle nested too
// deep or holding too many messages is refused with a reason, never cut.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <cstddef>
#include <cstdint>

namespace Osc {

constexpr int kMaxPacketSize = 4096;
constexpr int kMaxAddressLength = 255;
constexpr int kMaxArguments = 16;
constexpr int kMaxStringLength = 255;
constexpr int kMaxBundleDepth = 4;
constexpr int kMaxMessagesPerPacket = 32;

struct Argument {
    char type = 0;     // 'i', 'f', 's', 'T', 'F', 'N', 'I' (other known types are skipped)
    int32_t i = 0;
    float f = 0;
    QByteArray s;

    static Argument integer(int32_t v) { Argument a; a.type = 'i'; a.i = v; return a; }
    static Argument real(float v) { Argument a; a.type = 'f'; a.f = v; return a; }
    static Argument string(const QByteArray &v) { Argument a; a.type = 's'; a.s = v; return a; }
    static Argument boolean(bool v) { Argument a; a.type = v ? 'T' : 'F'; return a; }

    // The argument as a whole number: 'i'; 'f' holding a whole number (many
    // control surfaces send only floats); 'T' 1 and 'F' 0. False otherwise.
    bool toInt(int64_t *v) const;
};

struct Message {
    QByteArray address;
    QVector<Argument> arguments;
    // The type tags of the arguments, without the leading ','.
    QByteArray typeTags() const;
};

// Decodes one packet into its messages (bundles flattened in order). On
// failure returns false with *error and leaves *out with what came before.
bool decode(const uint8_t *data, size_t size, QVector<Message> *out, QString *error);

// One message as a packet (no bundle).
QByteArray encode(const Message &message);

} // namespace Osc
