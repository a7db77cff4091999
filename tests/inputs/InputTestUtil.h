// Helpers of the input tests: mouse events sent straight to a cell, a drop
// of an input drag record, and a model with signals on chosen inputs.
#pragma once

#include "inputs/InputSrcCell.h"
#include "model/MData.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QSize>
#include <QWidget>

namespace inputtest {

inline void mouse(QWidget *w, QEvent::Type type, const QPoint &pos, Qt::MouseButtons buttons = Qt::LeftButton)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent ev(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &ev);
}

inline void click(QWidget *w, const QPoint &pos)
{
    mouse(w, QEvent::MouseButtonPress, pos);
    mouse(w, QEvent::MouseButtonRelease, pos, Qt::NoButton);
}

inline QPoint centre(const QRect &r) { return r.center(); }

// Clicks sub-cell i of a cell (a sub-source of an input, a slot of a tile).
inline void clickSubCell(InputSrcCell *c, int i) { click(c, c->subCellRect(i).center()); }
// Clicks the main area of a cell, left of any right-half frame.
inline void clickMain(InputSrcCell *c)
{
    const QRect m = c->mainFrameRect();
    click(c, QPoint(m.left() + 8, m.center().y()));
}

// Drags with the left button held from `from` by the steps in `moves`,
// without releasing.
inline void dragHeld(QWidget *w, const QPoint &from, const QList<QPoint> &moves)
{
    mouse(w, QEvent::MouseButtonPress, from);
    QPoint at = from;
    for (const QPoint &step : moves) {
        at += step;
        mouse(w, QEvent::MouseMove, at, Qt::LeftButton);
    }
}

// Drops an "INFO" record at a point; whether it was accepted.
inline bool drop(QWidget *w, const QPoint &p, const QByteArray &record)
{
    QMimeData mime;
    mime.setData(QStringLiteral("INFO"), record);
    QDragEnterEvent enter(p, Qt::MoveAction | Qt::LinkAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &enter);
    QDropEvent ev(QPointF(p), Qt::MoveAction | Qt::LinkAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &ev);
    return ev.isAccepted();
}

// Every input present with one sub-source of 1920 x 1080 progressive,
// except where `sizes` says otherwise.
inline void fillInputs(MData &d, int workMode, const QList<QSize> &sizes = {})
{
    d.SYSTEMWORK = workMode;
    for (int i = 0; i < kInputCount; ++i) {
        M_InputPortCfg &p = d.M_InputPortCfg[i];
        p = M_InputPortCfg();
        p.PORTNUM = i == 5 ? 3 : 1;
        for (int s = 0; s < kSubSourceCount; ++s)
            p.INPUTTYPE[s] = s == 1 ? INPUT_DVI : INPUT_HDMI;
        d.M_InputSignal[i] = M_InputSignal();
        const QSize size = sizes.value(i, QSize(1920, 1080));
        for (int s = 0; s < kSubSourceCount; ++s) {
            d.M_InputSignal[i].SIGHACT[0][s] = uint16_t(size.width());
            d.M_InputSignal[i].SIGVACT[0][s] = uint16_t(size.height());
        }
    }
    for (M_InputTileCfg &t : d.M_InputTileCfg)
        t = M_InputTileCfg();
}

} // namespace inputtest
