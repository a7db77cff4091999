// Helpers of the picture tests: a tap on the engine's send queue that
// records every frame a page sends and acknowledges it, and the widgets of
// the picture page by role.
#pragma once

#include "../app/ShellTestUtil.h"

#include "picture/ColorManagementDlg.h"
#include "picture/LayerPicSetTabDlg.h"
#include "widgets/NeoSliderComb.h"
#include "picture/TSR_PicSetDlg.h"
#include "protocol/Framing.h"
#include "protocol/MiddleHandler.h"
#include "protocol/SendQueue.h"

#include <QComboBox>
#include <QLineEdit>
#include <QList>
#include <QSlider>
#include <QTest>

#include <mutex>

namespace picturetest {

// One command as it left the queue: its code and 32-byte payload.
struct Sent {
    uint16_t code;
    QByteArray payload;
    int at(int offset) const { return uint8_t(payload[offset]); }
};

// Replaces the queue's transmit while it lives; the sender thread is
// stopped, and sent() runs the queue by hand, acknowledging each frame.
class CommandTap
{
public:
    CommandTap() : m_queue(GetMiddleHandler()->sendQueue())
    {
        m_queue->stopSender();
        m_queue->setTransmit([this](const QString &, const uint8_t *f, int n) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_frames.append(QByteArray(reinterpret_cast<const char *>(f), n));
        });
    }
    ~CommandTap()
    {
        sent();
        m_queue->setTransmit(nullptr);
        m_queue->startSender();
    }

    // Every short frame queued since the last call, in order.
    QList<Sent> sent()
    {
        QList<Sent> out;
        for (;;) {
            const int before = count();
            m_queue->tick();
            if (count() == before)
                break;
            QByteArray frame;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                frame = m_frames.last();
            }
            const QByteArray ack = QByteArray(1, frame.back()) + frame.mid(4, 2);
            m_queue->acknowledge(reinterpret_cast<const uint8_t *>(ack.constData()));
            const auto *f = reinterpret_cast<const uint8_t *>(frame.constData());
            out.append({Framing::readU16(f + 4), frame.mid(Framing::kShortPayloadOffset, Framing::kPayloadSize)});
        }
        return out;
    }

private:
    int count()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_frames.size();
    }

    SendQueue *m_queue;
    std::mutex m_mutex;
    QList<QByteArray> m_frames;
};

inline QComboBox *colourList(LayerPicSetTabDlg *tab)
{
    return tab->findChild<QComboBox *>(QStringLiteral("colorTempCombo"));
}

// Types a value into a slider's edit and presses Return, as the operator does.
inline void typeInto(NeoSliderComb *slider, const QString &text)
{
    QLineEdit *edit = slider->edit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// The levels the three colour sliders show.
inline QList<int> colourLevels(LayerPicSetTabDlg *tab)
{
    return {tab->slider(PIC_RED)->slider()->value(), tab->slider(PIC_GREEN)->slider()->value(),
            tab->slider(PIC_BLUE)->slider()->value()};
}

inline bool colourSlidersEnabled(LayerPicSetTabDlg *tab)
{
    return tab->slider(PIC_RED)->slider()->isEnabled() && tab->slider(PIC_GREEN)->slider()->isEnabled() &&
           tab->slider(PIC_BLUE)->slider()->isEnabled();
}

} // namespace picturetest
