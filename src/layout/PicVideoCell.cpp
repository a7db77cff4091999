/*
 * A widget for one canvas cell that keeps its rectangle in device pixels and places itself on the
 * canvas by dividing that rectangle by a per-axis scale. setDeviceRect, setScale and setLimitRect
 * each re-derive the canvas geometry or the cached canvas limit from the stored device values, so
 * the scale can change at any time. paintEvent draws the fill, the border, the title lines, the
 * device position and size, and any snap marker from the same state. The close button calls
 * showClose, which closes the cell and emits SigCellOff with the cell's index and kind.
 */
#include "layout/PicVideoCell.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

#include <cmath>

PicVideoCell::PicVideoCell(QWidget *parent) : QWidget(parent)
{
    m_font = QFont(QStringLiteral("Microsoft YaHei"), 12, 75);
    // Mouse tracking makes move events arrive without a button held.
    setMouseTracking(true);

    // The close button sits in the top-right corner with 2 px margins, is at most 8x8 and never
    // takes focus.
    m_closeButton = new QPushButton(this);
    m_closeButton->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    m_closeButton->setStyleSheet(QStringLiteral("background-color:transparent;"));
    m_closeButton->setMaximumSize(8, 8);
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 2, 0);
    row->addWidget(m_closeButton);
    row->setAlignment(Qt::AlignRight | Qt::AlignTop);
    connect(m_closeButton, &QPushButton::clicked, this, [this](bool) { showClose(); });
}

// Example at scale 8: device left 16, right 1935 (width 1920) gives left 16/8+0.5 = 2.5, truncated
// to 2, and width 1920/8+0.5 = 240.5, truncated to 240, so the result spans 2 to 241. Left 7 gives
// 1.375, so 1. Left 4 gives exactly 1.0, which the d <= 1 test maps to 0.
QRect PicVideoCell::toCanvas(const QRect &r, double scaleX, double scaleY)
{
    const float sx = static_cast<float>(scaleX);
    const float sy = static_cast<float>(scaleY);
    // Positions 0 and 1 (and whatever rounds to the first canvas pixel) are
    // drawn at the origin; a negative position is drawn where it is, off
    // the canvas, rounded half away from zero like a positive one.
    auto start = [](int v, float s) {
        if (v < 0)
            return static_cast<int>(v / s - 0.5);
        if (v < 2)
            return 0;
        const double d = v / s + 0.5;
        return d <= 1 ? 0 : static_cast<int>(d);
    };
    const int left = start(r.left(), sx);
    const int top = start(r.top(), sy);
    // Width and height are rounded separately from the start, so the right edge is left plus the
    // rounded width, not the rounded right edge.
    const int w = static_cast<int>((double(r.right()) - r.left() + 1) / sx + 0.5);
    const int h = static_cast<int>((double(r.bottom()) - r.top() + 1) / sy + 0.5);
    return QRect(QPoint(left, top), QPoint(left + w - 1, top + h - 1)).normalized();
}

// Truncates instead of rounding. At scale 8, canvas left 2 and width 240 give device left 16 and
// width 1920. Canvas 1 maps to 0 by the v < 2 rule, not to 8.
QRect PicVideoCell::toDevice(const QRect &r, double scaleX, double scaleY)
{
    // As above: 0 and 1 are the origin, a negative position stays negative.
    auto start = [](int v, double s) {
        if (v < 0)
            return static_cast<int>(v * s);
        if (v < 2)
            return 0;
        return static_cast<int>(v * s);
    };
    const int left = start(r.left(), scaleX);
    const int top = start(r.top(), scaleY);
    const int w = static_cast<int>((double(r.right()) - r.left() + 1) * scaleX);
    const int h = static_cast<int>((double(r.bottom()) - r.top() + 1) * scaleY);
    return QRect(QPoint(left, top), QPoint(left + w - 1, top + h - 1)).normalized();
}

// Regions are tested in array order and the first match wins, so corners take precedence over
// edges and edges over the inside. For example, with W=100 and H=80, the point (5,5) is 0, (50,5)
// is 5, (50,40) is 8, and any point outside every span returns RegionNone. Region numbers differ
// from the snap-marker numbers.
int PicVideoCell::hitRegionAt(const QPoint &p, int W, int H)
{
    struct Span { int x0, x1, y0, y1; };
    const Span regions[] = {
        {0, 14, 0, 14},                  // 0 top-left corner
        {0, 14, H - 16, H - 1},          // 1 bottom-left corner
        {W - 16, W - 1, 0, 14},          // 2 top-right corner
        {W - 16, W - 1, H - 16, H - 1},  // 3 bottom-right corner
        {0, 14, 5, H - 12},              // 4 left edge
        {15, W - 2, 0, 14},              // 5 top edge
        {W - 16, W - 1, 15, H - 2},      // 6 right edge
        {15, W - 2, H - 16, H - 1},      // 7 bottom edge
        {15, W - 2, 15, H - 1},          // 8 inside
    };
    for (int i = 0; i < 9; ++i) {
        const Span &s = regions[i];
        if (p.x() >= s.x0 && p.x() <= s.x1 && p.y() >= s.y0 && p.y() <= s.y1)
            return i;
    }
    return RegionNone;
}

void PicVideoCell::setDeviceRect(int left, int top, int right, int bottom)
{
    const QRect r(QPoint(left, top), QPoint(right, bottom));
    // An inverted rectangle is dropped with no change to either stored rectangle or to the
    // geometry.
    if (left > right || top > bottom)
        return;
    // The previous rectangle changes only when the new one differs, so setting the same rectangle
    // twice keeps the older previous one.
    if (r != m_deviceRect)
        m_previousRect = m_deviceRect;
    m_deviceRect = r;
    applyCanvasGeometry();
}

void PicVideoCell::applyCanvasGeometry()
{
    setGeometry(toCanvas(m_deviceRect, m_scaleX, m_scaleY));
}

void PicVideoCell::setLimitRect(const QRect &r)
{
    m_limitRect = r;
    // The canvas copy is cached here, and setScale recomputes it so it tracks the zoom.
    m_limitCanvasRect = toCanvas(r, m_scaleX, m_scaleY);
}

void PicVideoCell::setScale(double sx, double sy)
{
    m_scaleX = sx;
    m_scaleY = sy;
    m_limitCanvasRect = toCanvas(m_limitRect, sx, sy);
    applyCanvasGeometry();
}

void PicVideoCell::setCloseHidden(bool hide)
{
    m_closeHidden = hide;
    m_closeButton->setVisible(!hide);
}

void PicVideoCell::turnOff()
{
    // turnOff and showClose differ only in that showClose emits SigCellOff.
    close();
    m_on = false;
}

void PicVideoCell::showClose()
{
    close();
    m_on = false;
    emit SigCellOff(m_index, m_isOutput);
}

QColor PicVideoCell::fillColour(bool isOutput, int index)
{
    if (isOutput)
        return QColor::fromRgbF(0.937, 0.61, 0.0);
    static const double layer[4][3] = {
        {0.5, 0.3, 0.6}, {0.12, 0.61, 0.57}, {0.54, 0.63, 0.9}, {0.54, 0.12, 0.14}};
    // The index is wrapped into 0..3, negatives included: -1 gives ((-1%4)+4)%4 = 3, and 5 gives
    // 1.
    const double *c = layer[((index % 4) + 4) % 4];
    return QColor::fromRgbF(c[0], c[1], c[2]);
}

void PicVideoCell::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int W = width();
    const int H = height();
    p.fillRect(rect(), fillColour(m_isOutput, m_index));

    QPen border(m_selected ? QColor(255, 0, 0) : QColor(192, 230, 192));
    border.setWidth(2);
    border.setStyle(m_selected ? Qt::DashLine : Qt::SolidLine);
    p.setPen(border);
    p.setBrush(Qt::NoBrush);
    // The 2-wide pen is centred on a rectangle inset by 1, so the whole border stays inside the
    // widget.
    p.drawRect(QRect(QPoint(1, 1), QPoint(W - 2, H - 2)));

    p.setPen(m_selected ? QColor(242, 49, 64) : QColor(16, 16, 16));
    QFont f = m_font;
    f.setPointSize(12);
    p.setFont(f);
    p.drawText(5, 30, m_title);
    int base = 30;
    // A subtitle pushes the position and size lines down by 20 px.
    if (!m_subtitle.isEmpty()) {
        p.drawText(5, 50, m_subtitle);
        base = 50;
    }
    f.setPointSize(10);
    p.setFont(f);
    p.drawText(5, base + 20,
               QString::asprintf("Pos:[%d,%d]", m_deviceRect.left(), m_deviceRect.top()));
    p.drawText(5, base + 40,
               QString::asprintf("Size:[%d,%d]", m_deviceRect.width(), m_deviceRect.height()));

    const QColor green(0, 255, 0);
    const int t = 4;  // marker thickness
    // Edge markers are 4 px bars along the whole side, and corner markers are 20x20 squares.
    // MarkerNone and any other value draw nothing.
    switch (m_snapMarker) {
    case MarkerLeft: p.fillRect(QRect(0, 0, t, H), green); break;
    case MarkerTop: p.fillRect(QRect(0, 0, W, t), green); break;
    case MarkerRight: p.fillRect(QRect(W - t, 0, t, H), green); break;
    case MarkerBottom: p.fillRect(QRect(0, H - t, W, t), green); break;
    case MarkerTopLeft: p.fillRect(QRect(0, 0, 20, 20), green); break;
    case MarkerBottomLeft: p.fillRect(QRect(0, H - 20, 20, 20), green); break;
    case MarkerTopRight: p.fillRect(QRect(W - 20, 0, 20, 20), green); break;
    case MarkerBottomRight: p.fillRect(QRect(W - 20, H - 20, 20, 20), green); break;
    default: break;
    }
}
