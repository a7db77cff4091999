/*
 * Shows a rectangle of a real coordinate range as a grey frame scaled onto the component, and lets
 * the operator move or resize it with the mouse. setRealRange fixes the scale in real units per
 * pixel, setRealRect maps a real rectangle into frame pixels, and the mouse handlers edit the
 * frame and convert it back through realFromFrame. Changes are reported through SigRealSize, with
 * false while dragging and once with true on release.
 */
#include "widgets/ResizeShowComponent.h"

#include <QDebug>
#include <QFrame>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

ResizeShowComponent::ResizeShowComponent(QWidget *parent) : QWidget(parent)
{
    m_frame = new QFrame(this);
    m_frame->setStyleSheet(QStringLiteral("background-color:rgb(166,166,166);border-radius:0px;"));
    m_frame->setGeometry(rect());
    // The frame only shows the rectangle; the component takes the mouse.
    m_frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_frame->hide();  // until the owner sets a range
}

QRect ResizeShowComponent::frameRect() const
{
    return m_frame->geometry();
}

void ResizeShowComponent::setRealRange(int left, int top, int right, int bottom)
{
    if (right < left || bottom < top) {
        // A range of no size (nothing reported yet, or a processor that
        // reports 0) has no scale: nothing is drawn and the mouse does
        // nothing until a real range comes.
        m_realRange = QRect();
        m_frame->hide();
        return;
    }
    m_realRange = QRect(QPoint(left, top), QPoint(right, bottom));
    // The scale comes from the current size: a range of 0..3839 on 960 pixels gives 3840 / 960 =
    // 4.0. The sums are done in double, so right - left + 1 cannot overflow int, and with a width
    // of 0 the previous scale stays.
    if (width() > 0)
        m_scaleX = float(double(right) - left + 1) / float(width());
    if (height() > 0)
        m_scaleY = float(double(bottom) - top + 1) / float(height());
    m_frame->show();
}

void ResizeShowComponent::setRealRect(int left, int top, int right, int bottom)
{
    m_realRect = QRect(QPoint(left, top), QPoint(right, bottom));
    if (!hasRange())
        return;
    // A rectangle reaching beyond the range (as a processor may report it)
    // is drawn up to the component's border.
    // The divisions are made in single precision, as the scale is kept.
    const double W = width(), H = height();
    // At scale 4, a rectangle from 400,200 to 1359,739 gives x 100, y 50, w 960 / 4 = 240 and h
    // 540 / 4 = 135; each size is clamped to what the component has left after x or y.
    const double x = std::clamp(std::trunc(double(float(left) / m_scaleX)), 0.0, W);
    const double y = std::clamp(std::trunc(double(float(top) / m_scaleY)), 0.0, H);
    const double w = std::clamp(std::trunc(double(float(double(right) - left + 1) / m_scaleX)), 0.0, W - x);
    const double h = std::clamp(std::trunc(double(float(double(bottom) - top + 1) / m_scaleY)), 0.0, H - y);
    m_frame->setGeometry(int(x), int(y), int(w), int(h));
}

void ResizeShowComponent::setMinRealSize(int w, int h)
{
    m_minRealW = w;
    m_minRealH = h;
    // Kept in frame pixels at the current scale, so it has to follow setRealRange: a minimum of 64
    // at scale 4 gives 16 pixels.
    m_minFrameW = w / m_scaleX;
    m_minFrameH = h / m_scaleY;
}

int ResizeShowComponent::regionAt(const QPoint &p, const QRect &F)
{
    // Corners come first (0 top-left, 1 bottom-left, 2 top-right, 3 bottom-right, each 5 pixels
    // square), then the edge bands (4 left, 5 top, 6 right, 7 bottom), then 8 for the interior;
    // the earlier region wins wherever bands overlap. The frame's own last column and row fall in
    // no region, so a point there gives 9.
    const QRect regions[9] = {
        QRect(QPoint(F.left(), F.top()), QPoint(F.left() + 4, F.top() + 4)),
        QRect(QPoint(F.left(), F.bottom() - 5), QPoint(F.left() + 4, F.bottom() - 1)),
        QRect(QPoint(F.right() - 5, F.top()), QPoint(F.right() - 1, F.top() + 4)),
        QRect(QPoint(F.right() - 5, F.bottom() - 5), QPoint(F.right() - 1, F.bottom() - 1)),
        QRect(QPoint(F.left(), F.top() + 5), QPoint(F.left() + 4, F.bottom() - 1)),
        QRect(QPoint(F.left() + 5, F.top()), QPoint(F.right() - 1, F.top() + 4)),
        QRect(QPoint(F.right() - 5, F.top() + 5), QPoint(F.right() - 1, F.bottom() - 1)),
        QRect(QPoint(F.left() + 5, F.bottom() - 5), QPoint(F.right() - 1, F.bottom() - 1)),
        QRect(QPoint(F.left() + 5, F.top() + 5), QPoint(F.right() - 1, F.bottom() - 1)),
    };
    for (int i = 0; i < 9; ++i) {
        const QRect &r = regions[i];
        qDebug("mlastPnt-X:%d,Y:%dthRect-SRC:  pleft:%d,ptop:%d,pright:%d,pbottom:%d", p.x(),
               p.y(), F.left(), F.top(), F.right(), F.bottom());
        qDebug("End mlastPnt-X:%d,Y:%d rect-SRC:  pleft:%d,ptop:%d,pright:%d,pbottom:%d", p.x(),
               p.y(), r.left(), r.top(), r.right(), r.bottom());
        if (p.x() >= r.left() && p.x() <= r.right() && p.y() >= r.top() && p.y() <= r.bottom())
            return i;
    }
    return 9;
}

QRect ResizeShowComponent::realFromFrame(const QRect &f)
{
    // Rounds to the nearest unit: a frame left of 100 and width of 240 at scale 4 give 400 and
    // 960. Width and height are raised to the minimum real size, and the result also replaces
    // m_realRect.
    const int left = int(f.left() * m_scaleX + 0.5);
    const int top = int(f.top() * m_scaleY + 0.5);
    const int w = std::max(m_minRealW, int(f.width() * m_scaleX + 0.5));
    const int h = std::max(m_minRealH, int(f.height() * m_scaleY + 0.5));
    m_realRect = QRect(left, top, w, h);
    qDebug("mRealRc-SRC:  pleft:%d,ptop:%d,width:%d,height:%d", left, top, w, h);
    return m_realRect;
}

void ResizeShowComponent::mousePressEvent(QMouseEvent *event)
{
    if (!hasRange())
        return;
    qDebug("MouseButtonPress");
    m_lastPoint = event->localPos().toPoint();
    const int region = regionAt(m_lastPoint, m_frame->geometry());
    // A press outside the frame leaves m_hitRegion as it is; after a release that is 9, so the
    // following moves do nothing.
    if (region == 9)
        return;
    m_hitRegion = region;
    switch (region) {
    case 0: case 3: setCursor(Qt::SizeFDiagCursor); break;
    case 1: case 2: setCursor(Qt::SizeBDiagCursor); break;
    case 4: case 6: setCursor(Qt::SizeHorCursor); break;
    case 5: case 7: setCursor(Qt::SizeVerCursor); break;
    default: setCursor(Qt::SizeAllCursor); break;
    }
}

void ResizeShowComponent::mouseMoveEvent(QMouseEvent *event)
{
    if (!hasRange())
        return;
    qDebug("mouseMoveEvent");
    // Only a grabbed frame moves and reports: a press beside the frame
    // changes nothing, not even through the rounding of the scale.
    if (m_hitRegion == 9)
        return;
    const QPoint pos = event->localPos().toPoint();
    const int dx = pos.x() - m_lastPoint.x();
    const int dy = pos.y() - m_lastPoint.y();
    m_lastPoint = pos;
    const int maxRight = width() - 1;
    const int maxBottom = height() - 1;
    const QRect F = m_frame->geometry();
    const int r = m_hitRegion;
    // Each region names the edges that follow the mouse: corner 0 moves left and top, edge 6 moves
    // only right, and the interior 8 moves none of these.
    const bool dragL = r == 0 || r == 1 || r == 4;
    const bool dragT = r == 0 || r == 2 || r == 5;
    const bool dragR = r == 2 || r == 3 || r == 6;
    const bool dragB = r == 1 || r == 3 || r == 7;

    int left = std::max(F.left(), 0);
    int top = std::max(F.top(), 0);
    int right = std::min(F.right(), maxRight);
    int bottom = std::min(F.bottom(), maxBottom);
    if (dragL) {
        left = F.left() + dx;
        // Keeps the width at least m_minFrameW: with right at 200, a minimum of 16 and left
        // dragged to 190, the width would be 11, so left becomes 185.
        if (m_minFrameW > F.right() - left + 1)
            left = F.right() - int(m_minFrameW) + 1;
        left = std::max(left, 0);
    }
    if (dragT) {
        top = F.top() + dy;
        if (m_minFrameH > F.bottom() - top + 1)
            top = F.bottom() - int(m_minFrameH) + 1;
        top = std::max(top, 0);
    }
    if (dragR) {
        right = F.right() + dx;
        if (m_minFrameW > right - left + 1)
            right = left + int(m_minFrameW) - 1;
        right = std::min(right, maxRight);
    }
    if (dragB) {
        bottom = F.bottom() + dy;
        if (m_minFrameH > bottom - top + 1)
            bottom = top + int(m_minFrameH) - 1;
        bottom = std::min(bottom, maxBottom);
    }
    if (r == 8) {
        // A move that would cross a border puts that side on the border and leaves the opposite
        // side where it was: left 3 moved by -5 gives left 0 with right unchanged.
        if (F.left() + dx < 0) {
            left = 0;
            right = std::min(F.right(), maxRight);
        } else if (F.right() + dx > maxRight) {
            right = maxRight;
            left = F.left();
        } else {
            left = F.left() + dx;
            right = F.right() + dx;
        }
        if (F.top() + dy < 0) {
            top = 0;
            bottom = std::min(F.bottom(), maxBottom);
        } else if (F.bottom() + dy > maxBottom) {
            bottom = maxBottom;
            top = F.top();
        } else {
            top = F.top() + dy;
            bottom = F.bottom() + dy;
        }
    }
    const QRect N(QPoint(left, top), QPoint(right, bottom));
    qDebug("frameGeometry-SRC:  pleft:%d,ptop:%d,pright:%d,pbottom:%d", F.left(), F.top(),
           F.right(), F.bottom());
    qDebug("Geometry-SRC:  pleft:%d,ptop:%d,pright:%d,pbottom:%d", N.left(), N.top(), N.right(),
           N.bottom());
    m_frame->setGeometry(N);
    // Marks the drag so that the release reports once; the false flag marks a report made during
    // the drag.
    m_dragged = true;
    emit SigRealSize(realFromFrame(N), false);
}

void ResizeShowComponent::mouseReleaseEvent(QMouseEvent *)
{
    if (!hasRange())
        return;
    qDebug("mouseReleaseEvent");
    // Back to no region, so moves after the release change nothing until the next press on the
    // frame.
    m_hitRegion = 9;
    setCursor(Qt::ArrowCursor);
    // The end of a drag is reported once; a click is no edit, and reporting
    // the frame recomputed at the component's scale would move the
    // rectangle by the rounding.
    if (!m_dragged)
        return;
    m_dragged = false;
    emit SigRealSize(realFromFrame(m_frame->geometry()), true);
}

void ResizeShowComponent::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setBrush(QColor(16, 16, 16));
    p.drawRect(rect());
}

void ResizeShowComponent::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Resizing puts the frame over the whole component again and keeps the old scale; setRealRange
    // and setRealRect are needed again to match the new size.
    m_frame->setGeometry(rect());
}
