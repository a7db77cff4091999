// The frames the output page sends, taken off the engine's queue before they
// reach a socket: the sender thread is stopped and every frame is
// acknowledged as soon as it is handed over.
#pragma once

#include "protocol/Framing.h"
#include "protocol/MiddleHandler.h"
#include "protocol/SendQueue.h"

#include <QByteArray>
#include <QList>

#include <mutex>

namespace outputtest {

struct SentFrame {
    uint16_t code;
    QByteArray payload;  // 32 bytes
};

class WireTap
{
public:
    WireTap()
    {
        m_queue = GetMiddleHandler()->sendQueue();
        m_queue->stopSender();
        m_queue->setTransmit([this](const QString &, const uint8_t *f, int n) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_raw << QByteArray(reinterpret_cast<const char *>(f), n);
        });
    }

    // Hands every queued frame over (acknowledging each) and returns the
    // short frames sent since the last call.
    QList<SentFrame> take()
    {
        for (int guard = 0; guard < 200; ++guard) {
            const SendQueue::Snapshot s = m_queue->snapshot();
            if (s.shortInUse == 0 && s.longInUse == 0)
                break;
            int before;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                before = m_raw.size();
            }
            m_queue->tick();
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_raw.size() == before)
                break;
            const QByteArray &f = m_raw.last();
            const bool isLong = f.size() == Framing::kLongFrameSize;
            const QByteArray ack = QByteArray(1, f.back()) + f.mid(isLong ? 8 : 4, 2);
            m_queue->acknowledge(reinterpret_cast<const uint8_t *>(ack.constData()));
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        QList<SentFrame> out;
        for (const QByteArray &f : m_raw) {
            if (f.size() != Framing::kShortFrameSize)
                continue;
            const auto *b = reinterpret_cast<const uint8_t *>(f.constData());
            out << SentFrame{uint16_t(b[4] | (b[5] << 8)),
                             f.mid(Framing::kShortPayloadOffset, Framing::kPayloadSize)};
        }
        m_raw.clear();
        return out;
    }

private:
    SendQueue *m_queue;
    std::mutex m_mutex;
    QList<QByteArray> m_raw;
};

inline int u16At(const QByteArray &p, int at)
{
    return uint8_t(p[at]) | (uint8_t(p[at + 1]) << 8);
}

inline int i32At(const QByteArray &p, int at)
{
    return int(uint32_t(uint8_t(p[at])) | (uint32_t(uint8_t(p[at + 1])) << 8)
               | (uint32_t(uint8_t(p[at + 2])) << 16) | (uint32_t(uint8_t(p[at + 3])) << 24));
}

} // namespace outputtest
