// Helpers shared by the protocol tests: hex frames and a recorder of the
// engine's signals.
#pragma once

#include "protocol/MiddleHandler.h"

#include <QByteArray>
#include <QMetaMethod>
#include <QSignalSpy>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

Q_DECLARE_METATYPE(VerInfo_Enum)
Q_DECLARE_METATYPE(BYTE *)

// Hex text (spaces allowed) to bytes.
inline QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

inline const uint8_t *bytes(const QByteArray &b)
{
    return reinterpret_cast<const uint8_t *>(b.constData());
}

// A 32-byte payload: filler 0x55, then the hex bytes written at offsets.
// pieces: {offset, "hex"} pairs.
struct PayloadPiece {
    int offset;
    const char *hexBytes;
};
inline QByteArray payload32(std::initializer_list<PayloadPiece> pieces, char fill = 0x55)
{
    QByteArray p(32, fill);
    for (const PayloadPiece &piece : pieces) {
        const QByteArray b = hex(piece.hexBytes);
        for (int k = 0; k < b.size(); ++k)
            p[piece.offset + k] = b[k];
    }
    return p;
}

// Records every signal of the engine; fired() lists them as
// "Name(arg,arg)" in the order of their declaration.
class SignalRecorder
{
public:
    explicit SignalRecorder(QObject *object)
    {
        qRegisterMetaType<VerInfo_Enum>("VerInfo_Enum");
        qRegisterMetaType<BYTE *>("BYTE*");
        const QMetaObject *meta = object->metaObject();
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() != QMetaMethod::Signal)
                continue;
            m_names.push_back(QString::fromLatin1(method.name()));
            m_spies.push_back(std::make_unique<QSignalSpy>(object, method));
        }
    }

    QStringList fired() const
    {
        QStringList out;
        for (size_t s = 0; s < m_spies.size(); ++s) {
            for (const QList<QVariant> &call : *m_spies[s]) {
                QStringList args;
                for (const QVariant &v : call)
                    args << (v.userType() == qMetaTypeId<VerInfo_Enum>() ? QString::number(int(v.value<VerInfo_Enum>()))
                                                                          : v.toString());
                out << QStringLiteral("%1(%2)").arg(m_names[s], args.join(','));
            }
        }
        return out;
    }

    void clear()
    {
        for (auto &spy : m_spies)
            spy->clear();
    }

private:
    std::vector<QString> m_names;
    std::vector<std::unique_ptr<QSignalSpy>> m_spies;
};
