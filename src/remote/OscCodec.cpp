/*
 * Turns OSC packets into lists of messages and turns messages back into packets. decode checks the
 * packet as a whole, then decodeElement walks it: it calls itself once for each element of a
 * bundle, raising the depth each time, and passes each plain message to decodeMessage.
 * decodeMessage reads the message through a Reader cursor whose every step is checked against the
 * bytes that remain. All messages from one packet, including those inside nested bundles, go into
 * the single out vector in the order they appear. encode writes the address, the tags and the
 * arguments with the same four-byte padding rules.
 */
#include "remote/OscCodec.h"

#include <cmath>
#include <cstring>

namespace Osc {

namespace {

// sizeof counts the zero terminator, so the memcmp below also checks that terminator, and a tag
// with extra characters such as "#bundles" does not match.
constexpr char kBundleTag[] = "#bundle";  // with its terminating zero: 8 bytes

size_t padded(size_t n)
{
    // Rounds up to the next multiple of four: 0 stays 0, 5 gives 8, 8 stays 8.
    return (n + 3) & ~size_t(3);
}

int32_t readI32(const uint8_t *p)
{
    // Reads four bytes as a big-endian value. Building it in uint32_t keeps the shifts well
    // defined; the bytes 00 00 01 02 give 258.
    return int32_t(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]));
}

void putI32(QByteArray &out, int32_t v)
{
    const uint32_t u = uint32_t(v);
    const char b[4] = {char(u >> 24), char(u >> 16), char(u >> 8), char(u)};
    out.append(b, 4);
}

void putString(QByteArray &out, const QByteArray &s)
{
    out.append(s);
    // The padding counts the terminating zero: "abc" gets 1 zero byte (4 bytes in all), while
    // "abcd" gets 4 zero bytes (8 in all).
    const int pad = int(padded(size_t(s.size()) + 1) - size_t(s.size()));
    out.append(QByteArray(pad, '\0'));
}

class Reader
{
public:
    Reader(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}

    // Never underflows, because every method checks its step against left() before it advances
    // m_at.
    size_t left() const { return m_size - m_at; }

    // A zero-terminated string padded to four bytes, at most maxLength long.
    bool string(QByteArray *s, int maxLength, const char *what, QString *error)
    {
        // The search is limited to the bytes that remain, so a string with no terminator is
        // refused instead of being read past the end of the packet.
        const void *end = left() > 0 ? std::memchr(m_data + m_at, 0, left()) : nullptr;
        if (!end) {
            *error = QStringLiteral("%1 is not terminated").arg(QLatin1String(what));
            return false;
        }
        const size_t length = size_t(static_cast<const uint8_t *>(end) - (m_data + m_at));
        if (length > size_t(maxLength)) {
            *error = QStringLiteral("%1 longer than %2 bytes").arg(QLatin1String(what)).arg(maxLength);
            return false;
        }
        // The step covers the string, its terminator and its padding. For "/a" the length is 2 and
        // the step is 4; all of it must lie inside the packet.
        const size_t step = padded(length + 1);
        if (step > left()) {
            *error = QStringLiteral("%1 is not padded to four bytes").arg(QLatin1String(what));
            return false;
        }
        *s = QByteArray(reinterpret_cast<const char *>(m_data + m_at), int(length));
        m_at += step;
        return true;
    }

    bool skip(size_t n)
    {
        if (n > left())
            return false;
        m_at += n;
        return true;
    }

    bool i32(int32_t *v)
    {
        if (left() < 4)
            return false;
        *v = readI32(m_data + m_at);
        m_at += 4;
        return true;
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_at = 0;
};

bool decodeMessage(const uint8_t *data, size_t size, Message *message, QString *error)
{
    Reader r(data, size);
    if (!r.string(&message->address, kMaxAddressLength, "address", error))
        return false;
    if (!message->address.startsWith('/')) {
        *error = QStringLiteral("the address does not begin with '/'");
        return false;
    }
    // A message made of only an address is accepted and has no arguments.
    if (r.left() == 0)
        return true;  // an old sender's message without a type-tag string
    QByteArray tags;
    // The limit is 33: the comma, plus room for two tags per argument, which leaves space for
    // array brackets.
    if (!r.string(&tags, kMaxArguments * 2 + 1, "type tags", error))
        return false;
    if (!tags.startsWith(',')) {
        *error = QStringLiteral("the type tags do not begin with ','");
        return false;
    }
    // Only the balance of the brackets is tracked. Tags inside an array are added to the same flat
    // argument list.
    int depth = 0;  // arrays '[' ... ']' are read flat
    for (int k = 1; k < tags.size(); ++k) {
        const char t = tags.at(k);
        Argument a;
        a.type = t;
        bool kept = true;
        switch (t) {
        case 'i':
            if (!r.i32(&a.i))
                goto truncated;
            break;
        case 'f': {
            int32_t bits = 0;
            if (!r.i32(&bits))
                goto truncated;
            // The float is rebuilt from the bit pattern of the 32-bit big-endian word.
            std::memcpy(&a.f, &bits, sizeof a.f);
            break;
        }
        case 's':
            if (!r.string(&a.s, kMaxStringLength, "string argument", error))
                return false;
            break;
        case 'S': {
            QByteArray ignored;
            if (!r.string(&ignored, kMaxStringLength, "symbol argument", error))
                return false;
            kept = false;
            break;
        }
        case 'b': {
            int32_t n = 0;
            // A blob is a size followed by that many bytes padded to four, so a size of 5 skips 8
            // bytes. A negative size is refused.
            if (!r.i32(&n) || n < 0 || !r.skip(padded(size_t(n))))
                goto truncated;
            kept = false;
            break;
        }
        case 'h': case 'd': case 't':
            if (!r.skip(8))
                goto truncated;
            kept = false;
            break;
        case 'c': case 'r': case 'm':
            if (!r.skip(4))
                goto truncated;
            kept = false;
            break;
        // These tags carry no data bytes but are still kept as arguments, because the type alone
        // is the value.
        case 'T': case 'F': case 'N': case 'I':
            break;
        case '[':
            if (++depth > kMaxBundleDepth) {
                *error = QStringLiteral("arrays nested too deep");
                return false;
            }
            kept = false;
            break;
        case ']':
            if (--depth < 0) {
                *error = QStringLiteral("']' without '['");
                return false;
            }
            kept = false;
            break;
        default:
            *error = QStringLiteral("unknown type tag '%1'").arg(QLatin1Char(t >= 0x20 && t < 0x7F ? t : '?'));
            return false;
        }
        // Only kept arguments count toward kMaxArguments. Skipped types and brackets do not.
        if (kept) {
            if (message->arguments.size() >= kMaxArguments) {
                *error = QStringLiteral("more than %1 arguments").arg(kMaxArguments);
                return false;
            }
            message->arguments.append(a);
        }
    }
    if (depth != 0) {
        *error = QStringLiteral("'[' without ']'");
        return false;
    }
    // Bytes left over after the last tag's data make the whole message invalid.
    if (r.left() != 0) {
        *error = QStringLiteral("%1 bytes after the last argument").arg(r.left());
        return false;
    }
    return true;
truncated:
    *error = QStringLiteral("the arguments end early");
    return false;
}

bool decodeElement(const uint8_t *data, size_t size, int depth, QVector<Message> *out, QString *error)
{
    // Every OSC element is padded to four bytes, so any other size is malformed. This check
    // applies to bundle elements as well.
    if (size % 4 != 0) {
        *error = QStringLiteral("size %1 is not a multiple of four").arg(size);
        return false;
    }
    if (size >= sizeof kBundleTag && std::memcmp(data, kBundleTag, sizeof kBundleTag) == 0) {
        if (depth >= kMaxBundleDepth) {
            *error = QStringLiteral("bundles nested deeper than %1").arg(kMaxBundleDepth);
            return false;
        }
        Reader r(data, size);
        if (!r.skip(sizeof kBundleTag + 8)) {  // "#bundle\0" and the time tag
            *error = QStringLiteral("a bundle without its time tag");
            return false;
        }
        size_t at = sizeof kBundleTag + 8;
        while (at < size) {
            int32_t n = 0;
            // Each element size must be positive and fit after its own 4-byte size field. For
            // example, in a 32-byte bundle with at = 16, n can be at most 12.
            if (!r.i32(&n) || n <= 0 || size_t(n) > size - at - 4) {
                *error = QStringLiteral("a bundle element's size does not fit the packet");
                return false;
            }
            if (!decodeElement(data + at + 4, size_t(n), depth + 1, out, error))
                return false;
            // Keeps the reader level with at. The result can be ignored because n was already
            // checked against the space left.
            r.skip(size_t(n));
            at += 4 + size_t(n);
        }
        return true;
    }
    if (size == 0 || data[0] != '/') {
        *error = QStringLiteral("neither a message nor a bundle");
        return false;
    }
    // The limit is counted on the whole out vector, so messages that were already in it before
    // decode was called count too.
    if (out->size() >= kMaxMessagesPerPacket) {
        *error = QStringLiteral("more than %1 messages in one packet").arg(kMaxMessagesPerPacket);
        return false;
    }
    Message m;
    if (!decodeMessage(data, size, &m, error))
        return false;
    out->append(m);
    return true;
}

} // namespace

bool Argument::toInt(int64_t *v) const
{
    switch (type) {
    case 'i':
        *v = i;
        return true;
    case 'f':
        // Fractions, infinities and NaN are refused: 3.0 gives 3, and 2.5 gives false.
        if (!std::isfinite(f) || std::floor(f) != f || std::fabs(f) > 2147483647.0f)
            return false;
        *v = int64_t(f);
        return true;
    case 'T':
        *v = 1;
        return true;
    case 'F':
        *v = 0;
        return true;
    default:
        return false;
    }
}

QByteArray Message::typeTags() const
{
    QByteArray tags;
    for (const Argument &a : arguments)
        tags.append(a.type);
    return tags;
}

bool decode(const uint8_t *data, size_t size, QVector<Message> *out, QString *error)
{
    if (!data || size == 0) {
        *error = QStringLiteral("an empty packet");
        return false;
    }
    // A packet over the limit is refused outright, before any of it is parsed.
    if (size > size_t(kMaxPacketSize)) {
        *error = QStringLiteral("a packet of more than %1 bytes").arg(kMaxPacketSize);
        return false;
    }
    return decodeElement(data, size, 0, out, error);
}

QByteArray encode(const Message &message)
{
    QByteArray out;
    putString(out, message.address);
    // The leading comma goes on the wire, while typeTags() returns the tags without it.
    QByteArray tags(",");
    tags += message.typeTags();
    putString(out, tags);
    for (const Argument &a : message.arguments) {
        switch (a.type) {
        case 'i':
            putI32(out, a.i);
            break;
        case 'f': {
            int32_t bits = 0;
            std::memcpy(&bits, &a.f, sizeof bits);
            putI32(out, bits);
            break;
        }
        case 's':
            putString(out, a.s);
            break;
        default:
            break;  // T, F, N, I carry no bytes
        }
    }
    return out;
}

} // namespace Osc
