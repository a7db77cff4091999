// Helpers of the system-page tests: a wire that records every frame the
// engine sends (and acknowledges it at once, as a processor would), and
// answering the question boxes the pages raise.
#pragma once

#include "../app/ShellTestUtil.h"

#include "protocol/Framing.h"
#include "protocol/MiddleHandler.h"
#include "protocol/SendQueue.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QMutexLocker>

// One frame taken off the wire: its code and payload (32 bytes for a short
// frame, 1344 for a batch) and, for a batch, the embedded short frames.
struct WireFrame {
    uint16_t code = 0;
    QByteArray payload;
    bool isLong = false;
    int count = 0;
    uint8_t at(int offset) const { return uint8_t(payload.at(offset)); }
    // Embedded short frame k of a batch: its code and payload.
    uint16_t embeddedCode(int k) const
    {
        const int base = k * Framing::kShortFrameSize;
        return Framing::readU16(reinterpret_cast<const uint8_t *>(payload.constData()) + base + 4);
    }
};

class RecordingWire
{
public:
    // Takes over the engine's transmit; every frame is acknowledged.
    void install()
    {
        SendQueue *queue = GetMiddleHandler()->sendQueue();
        queue->setTransmit([this, queue](const QString &, const uint8_t *frame, int length) {
            WireFrame f;
            f.isLong = length == Framing::kLongFrameSize;
            const int codeAt = f.isLong ? 8 : 4;
            f.code = Framing::readU16(frame + codeAt);
            if (f.isLong) {
                f.count = frame[10];
                f.payload = QByteArray(reinterpret_cast<const char *>(frame) + Framing::kLongPayloadOffset,
                                       Framing::kLongPayloadSize);
            } else {
                f.payload = QByteArray(reinterpret_cast<const char *>(frame) + Framing::kShortPayloadOffset,
                                       Framing::kPayloadSize);
            }
            {
                QMutexLocker lock(&m_mutex);
                m_frames << f;
            }
            uint8_t ack[Framing::kPayloadSize] = {};
            ack[0] = frame[length - 1];
            Framing::writeU16(ack + 1, f.code);
            queue->acknowledge(ack);
        });
    }

    // Every frame sent so far (after the queue has drained).
    QList<WireFrame> frames()
    {
        GetMiddleHandler()->sendQueue()->waitIdle(2000);
        QMutexLocker lock(&m_mutex);
        return m_frames;
    }
    QList<uint16_t> codes()
    {
        QList<uint16_t> out;
        for (const WireFrame &f : frames())
            out << f.code;
        return out;
    }
    void clear()
    {
        GetMiddleHandler()->sendQueue()->waitIdle(2000);
        QMutexLocker lock(&m_mutex);
        m_frames.clear();
    }

private:
    QMutex m_mutex;
    QList<WireFrame> m_frames;
};

// Clicks button and answers the question box it raises with which; true
// when a box came up.
template <typename Button>
bool clickAndAnswer(Button *button, QDialogButtonBox::StandardButton which)
{
    bool seen = false;
    shelltest::whenModalBox([which](CustomMsgBox *box) { shelltest::clickStandard(box, which); }, &seen);
    button->click();
    return seen;
}

// The visible non-modal "Tips" box with this text, or nullptr.
inline CustomMsgBox *shownNotice(const QString &text = QString())
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<CustomMsgBox *>(w);
        if (box && box->isVisible() && (text.isEmpty() || box->text() == text))
            return box;
    }
    return nullptr;
}

inline void closeNotices()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<CustomMsgBox *>(w))
            box->close();
}
