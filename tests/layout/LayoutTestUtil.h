// Mouse and drop helpers for the layout tests: events are sent straight to
// the widget so that the canvas's event filter sees them in order.
#pragma once

#include <QApplication>
#include <QByteArray>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QWidget>

#include <cstring>

namespace layouttest {

inline void sendMouse(QWidget *w, QEvent::Type type, const QPoint &pos,
                      Qt::MouseButtons buttons = Qt::LeftButton)
{
    const Qt::MouseButton button =
        (type == QEvent::MouseMove) ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent ev(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons,
                   Qt::NoModifier);
    QApplication::sendEvent(w, &ev);
}

inline void press(QWidget *w, const QPoint &p) { sendMouse(w, QEvent::MouseButtonPress, p); }
inline void move(QWidget *w, const QPoint &p) { sendMouse(w, QEvent::MouseMove, p); }
inline void release(QWidget *w, const QPoint &p)
{
    sendMouse(w, QEvent::MouseButtonRelease, p, Qt::NoButton);
}
inline void doubleClick(QWidget *w, const QPoint &p)
{
    press(w, p);
    release(w, p);
    sendMouse(w, QEvent::MouseButtonDblClick, p);
    release(w, p);
}

// The 20-byte input drag record of an input cell.
inline QByteArray dragRecord(int input, int half, bool split, int type)
{
    QByteArray data(20, '\0');
    const int32_t in = input, h = half, t = type;
    std::memcpy(data.data(), &in, 4);
    std::memcpy(data.data() + 8, &h, 4);
    data[12] = split ? 1 : 0;
    std::memcpy(data.data() + 16, &t, 4);
    return data;
}

// Drops a record at a point of the widget; returns whether it was accepted.
inline bool drop(QWidget *w, const QPoint &p, const QByteArray &record,
                 const QString &format = QStringLiteral("INFO"))
{
    QMimeData mime;
    mime.setData(format, record);
    // The application hands a drop only to the target of the drag's enter.
    QDragEnterEvent enter(p, Qt::MoveAction | Qt::LinkAction, &mime, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(w, &enter);
    QDropEvent ev(QPointF(p), Qt::MoveAction | Qt::LinkAction, &mime, Qt::LeftButton,
                  Qt::NoModifier);
    ev.setAccepted(false);
    QApplication::sendEvent(w, &ev);
    return ev.isAccepted();
}

} // namespace layouttest
