/*
 * Draws the canvas on which outputs and layers are PicVideoCell children placed from device pixels
 * by a scale. It filters its cells' mouse events: a press picks the hit region and selects, each
 * move runs draggedRect, snapAgainst, snapCanvasRect and deviceRectOf, a release emits the final
 * device rectangle once. Arrow keys go through nudgedRect and a CanvasNudge that paces the
 * rectangles sent. m_layerView chooses what is edited: layers, with outputs painted as dashed
 * outlines, or the output cells. Cells lying left of or above the canvas get labels with their
 * device position.
 */
#include "layout/PaintCellCtrl.h"
#include "widgets/EnumText.h"
#include "layout/CanvasNudge.h"
#include "layout/PicVideoCell.h"
#include "model/Dimensions.h"
#include "model/LayerRules.h"

#include <QDebug>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstring>

// Only drags carrying this format are accepted by the enter, move and drop handlers.
const char *const PaintCellCtrl::kDragFormat = "INFO";

namespace {

// Inclusive on both sides: with a tolerance t, any v from target-t to target+t meets target.
bool meets(int v, int target)
{
    return target - PaintCellCtrl::kSnapTolerance <= v && v <= target + PaintCellCtrl::kSnapTolerance;
}

// Used as the test for whether a limit rectangle applies; a rectangle whose right is left of its
// left, such as a default QRect, imposes no limit.
bool validRect(const QRect &r) { return r.left() <= r.right() && r.top() <= r.bottom(); }

// Which edges a hit region drags.
bool dragsLeft(int region) { return region == 0 || region == 1 || region == 4; }
bool dragsTop(int region) { return region == 0 || region == 2 || region == 5; }
bool dragsRight(int region) { return region == 2 || region == 3 || region == 6; }
bool dragsBottom(int region) { return region == 1 || region == 3 || region == 7; }

// The cursors show the region layout: 0-3 are the corners top-left, bottom-left, top-right and
// bottom-right, 4-7 the left, top, right and bottom edges, and any other region, 8 being the body,
// moves the whole cell.
Qt::CursorShape cursorFor(int region)
{
    switch (region) {
    case 0: case 3: return Qt::SizeFDiagCursor;
    case 1: case 2: return Qt::SizeBDiagCursor;
    case 4: case 6: return Qt::SizeHorCursor;
    case 5: case 7: return Qt::SizeVerCursor;
    default: return Qt::SizeAllCursor;
    }
}

// One edge test of the snap: whether it meets, and where the edge goes.
struct EdgeSnap {
    bool meets = false;
    // Whether the two rectangles overlap along the other axis; a single-edge snap needs it, a
    // corner snap does not.
    bool overlap = false;
    bool farEdge = false;  // right or bottom edge (else left or top)
    // The value N's edge takes on the canvas, already offset by one for edges that sit side by
    // side.
    int canvas = 0;
    // The same edge in the sibling's device pixels, so a snapped layer lines up exactly on the
    // processor.
    int device = 0;
};

// The edges a dragged rectangle snapped to, one per axis at most.
struct Snap {
    bool x = false, y = false;
    EdgeSnap sx, sy;
};

// The canvas rectangle of one drag step from F: the dragged edges (regions
// 0-7) or the whole rectangle (region 8) follow the pointer by (dx, dy),
// inside the limit L when it is valid, and never narrower than two pixels.
QRect draggedRect(const QRect &F, const QRect &L, int region, int dx, int dy)
{
    const bool limited = validRect(L);
    QRect N = F;
    if (dragsLeft(region)) {
        // The left edge stays at or right of L's left and at least one pixel left of the right
        // edge: with F.right 100 and the pointer pushing left to 105, left becomes 99 and the
        // width 2.
        int left = std::max(F.left() + dx, L.left());
        if (F.right() - left <= 1)
            left = F.right() - 1;
        N.setLeft(left);
    }
    if (dragsTop(region)) {
        int top = std::max(F.top() + dy, L.top());
        if (F.bottom() - top <= 1)
            top = F.bottom() - 1;
        N.setTop(top);
    }
    // The two-pixel minimum is applied before the limit, so when they disagree the limit wins.
    if (dragsRight(region)) {
        int right = F.right() + dx;
        if (right - F.left() < 2)
            right = F.left() + 1;
        if (limited)
            right = std::min(right, L.right());
        N.setRight(right);
    }
    if (dragsBottom(region)) {
        int bottom = F.bottom() + dy;
        if (bottom - F.top() < 2)
            bottom = F.top() + 1;
        if (limited)
            bottom = std::min(bottom, L.bottom());
        N.setBottom(bottom);
    }
    if (region == 8) {
        // A move that would cross L's left stops on it; example with L at 0: F.left 10 and dx -30
        // give -20, so the cell is moved to 0 and keeps its width.
        if (F.left() + dx < L.left()) {
            N.moveLeft(L.left());
        } else {
            N.moveLeft(F.left() + dx);
            // Past L's right the cell is pinned to it with its width kept: L 0..1919, F 1800..1899
            // and dx 50 give 1850..1949, corrected to 1820..1919.
            if (limited && N.right() > L.right()) {
                N.setRight(L.right());
                N.setLeft(std::max(L.right() - (F.right() - F.left()), L.left()));
            }
        }
        if (F.top() + dy < L.top()) {
            N.moveTop(L.top());
        } else {
            N.moveTop(F.top() + dy);
            if (limited && N.bottom() > L.bottom()) {
                N.setBottom(L.bottom());
                N.setTop(std::max(L.bottom() - (F.bottom() - F.top()), L.top()));
            }
        }
    }
    return N;
}

// The edges of the first sibling that is on (in the given order) which N
// meets: a corner (a horizontal and a vertical edge, no overlap needed)
// before a single edge along an overlap. Each sibling passed without a
// snap clears the cell's marker.
Snap snapAgainst(const QRect &N, PicVideoCell *cell, const QList<PicVideoCell *> &siblings)
{
    Snap snap;
    for (PicVideoCell *o : siblings) {
        if (o == cell || !o->isOn())
            continue;
        const QRect Oc = o->geometry();
        const QRect Od = o->deviceRect();
        // True when N's bottom lies in [O.top, O.bottom) or O's bottom lies in [N.top, N.bottom).
        const bool vOverlap = (Oc.top() <= N.bottom() && N.bottom() < Oc.bottom()) ||
                              (N.top() <= Oc.bottom() && Oc.bottom() < N.bottom());
        const bool hOverlap = (Oc.left() <= N.right() && N.right() < Oc.right()) ||
                              (N.left() <= Oc.right() && Oc.right() < N.right());
        // Horizontal tests in order: N's right against O's left (N just left of O), left against
        // left, N's left against O's right (N just right of O), right against right. Example:
        // O.left 200 and N.right 197 meet when the tolerance is at least 2, and N's right goes to
        // 199.
        const EdgeSnap hTests[4] = {
            {meets(N.right() + 1, Oc.left()), vOverlap, true, Oc.left() - 1, Od.left() - 1},
            {meets(N.left(), Oc.left()), vOverlap, false, Oc.left(), Od.left()},
            {meets(N.left(), Oc.right() + 1), vOverlap, false, Oc.right() + 1, Od.right() + 1},
            {meets(N.right() + 1, Oc.right() + 1), vOverlap, true, Oc.right(), Od.right()},
        };
        // Vertical tests in order: bottom against bottom, N's top against O's bottom, N's bottom
        // against O's top, top against top.
        const EdgeSnap vTests[4] = {
            {meets(N.bottom() + 1, Oc.bottom() + 1), hOverlap, true, Oc.bottom(), Od.bottom()},
            {meets(N.top(), Oc.bottom() + 1), hOverlap, false, Oc.bottom() + 1, Od.bottom() + 1},
            {meets(N.bottom() + 1, Oc.top()), hOverlap, true, Oc.top() - 1, Od.top() - 1},
            {meets(N.top(), Oc.top()), hOverlap, false, Oc.top(), Od.top()},
        };
        // A corner snap pairs the first horizontal test that meets with the first vertical one
        // that meets, whatever the overlap.
        for (const EdgeSnap &h : hTests) {
            if (!h.meets)
                continue;
            for (const EdgeSnap &v : vTests) {
                if (v.meets) {
                    snap.sx = h;
                    snap.sy = v;
                    snap.x = snap.y = true;
                    break;
                }
            }
            if (snap.x)
                break;
        }
        // Without a corner, one edge with overlap is taken, horizontal before vertical, so a
        // single sibling snaps at most one axis this way.
        if (!snap.x) {
            for (const EdgeSnap &h : hTests) {
                if (h.meets && h.overlap) {
                    snap.sx = h;
                    snap.x = true;
                    break;
                }
            }
        }
        if (!snap.x) {
            for (const EdgeSnap &v : vTests) {
                if (v.meets && v.overlap) {
                    snap.sy = v;
                    snap.y = true;
                    break;
                }
            }
        }
        // The first sibling that gives any snap ends the search; siblings after it are not tested.
        if (snap.x || snap.y)
            break;
        // The marker is cleared for each sibling that gave nothing; moveCell sets it again when a
        // later sibling snaps.
        cell->setSnapMarker(PicVideoCell::MarkerNone);
    }
    return snap;
}

// Puts N's snapped edges on the canvas: a dragged edge is set alone,
// otherwise the rectangle shifts.
void snapCanvasRect(QRect &N, const Snap &s, bool xDragged, bool yDragged)
{
    // Example on the right edge snapped to 199: dragging that edge sets right to 199 and changes
    // the width; otherwise the rectangle is moved so its right is 199 and the width stays.
    if (s.x) {
        if (xDragged)
            s.sx.farEdge ? N.setRight(s.sx.canvas) : N.setLeft(s.sx.canvas);
        else
            s.sx.farEdge ? N.moveRight(s.sx.canvas) : N.moveLeft(s.sx.canvas);
    }
    if (s.y) {
        if (yDragged)
            s.sy.farEdge ? N.setBottom(s.sy.canvas) : N.setTop(s.sy.canvas);
        else
            s.sy.farEdge ? N.moveBottom(s.sy.canvas) : N.moveTop(s.sy.canvas);
    }
}

// One axis of the device rectangle D: a snapped edge takes the sibling's
// exact device value (a shifted rectangle keeps its size); a moved
// rectangle keeps its size in device pixels (cur) on an axis without snap.
void placeDeviceAxis(QRect &D, const QRect &cur, bool moving, bool snapped, const EdgeSnap &s, bool dragged,
                     bool horizontal)
{
    const int moveSize = horizontal ? cur.width() : cur.height();
    // A move keeps the device size the cell had before; otherwise the size comes from the
    // converted rectangle.
    const int size = moving ? moveSize : (horizontal ? D.width() : D.height());
    // On an unsnapped axis of a move, the far edge is recomputed from the near one so rounding
    // never changes the size.
    if (!snapped) {
        if (moving)
            horizontal ? D.setRight(D.left() + moveSize - 1) : D.setBottom(D.top() + moveSize - 1);
        return;
    }
    if (horizontal) {
        // When the snapped edge was not dragged, the other edge follows to keep the size: device
        // 1919 with size 1920 puts the left at 0.
        if (s.farEdge) {
            D.setRight(s.device);
            if (!dragged)
                D.setLeft(s.device - size + 1);
        } else {
            D.setLeft(s.device);
            if (!dragged)
                D.setRight(s.device + size - 1);
        }
    } else {
        if (s.farEdge) {
            D.setBottom(s.device);
            if (!dragged)
                D.setTop(s.device - size + 1);
        } else {
            D.setTop(s.device);
            if (!dragged)
                D.setBottom(s.device + size - 1);
        }
    }
}

// The device rectangle of the new canvas rectangle N (from F, whose device
// rectangle was cur): converted, an edge that stayed where it was on the
// canvas keeps its device value (so a horizontal move does not shift the
// layer vertically by rounding), then the snapped edges take the sibling's
// exact values; never left of or above the canvas origin.
QRect deviceRectOf(const PicVideoCell *cell, const QRect &N, const QRect &F, const QRect &cur, bool moving,
                   const Snap &s, bool xDragged, bool yDragged)
{
    // Converted with the cell's own scale, then corrected edge by edge below.
    QRect D = PicVideoCell::toDevice(N, cell->scaleX(), cell->scaleY());
    if (N.left() == F.left())
        D.setLeft(cur.left());
    if (N.top() == F.top())
        D.setTop(cur.top());
    // During a move the right and bottom edges are not kept: placeDeviceAxis rebuilds them from
    // the size.
    if (!moving && N.right() == F.right())
        D.setRight(cur.right());
    if (!moving && N.bottom() == F.bottom())
        D.setBottom(cur.bottom());
    placeDeviceAxis(D, cur, moving, s.x, s.sx, xDragged, true);
    placeDeviceAxis(D, cur, moving, s.y, s.sy, yDragged, false);
    // Only left and top are clamped at 0; right and bottom stay, so such a clamp shrinks the
    // rectangle.
    if (D.left() < 0)
        D.setLeft(0);
    if (D.top() < 0)
        D.setTop(0);
    return D;
}

// The marker a snap shows on the cell (the edge or corner it snapped).
int snapMarkerOf(const Snap &s)
{
    // The corner comes from the far-edge flags of both axes, e.g. a right edge and a bottom edge
    // give the bottom-right marker.
    if (s.x && s.y)
        return s.sx.farEdge ? (s.sy.farEdge ? PicVideoCell::MarkerBottomRight : PicVideoCell::MarkerTopRight)
                            : (s.sy.farEdge ? PicVideoCell::MarkerBottomLeft : PicVideoCell::MarkerTopLeft);
    if (s.x)
        return s.sx.farEdge ? PicVideoCell::MarkerRight : PicVideoCell::MarkerLeft;
    return s.sy.farEdge ? PicVideoCell::MarkerBottom : PicVideoCell::MarkerTop;
}

} // namespace

QString PaintCellCtrl::outputTitle(int number)
{
    // Numbers start at 1 and follow the text with no space, e.g. index 0 gives Output1.
    return tr("Output") + QString::number(number);
}

void PaintCellCtrl::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // Only output titles are rebuilt; layer titles come from layerLabel's untranslated text.
        for (int i = 0; i < m_outputCells.size(); ++i)
            m_outputCells[i]->setTitle(outputTitle(i + 1));
    }
    QWidget::changeEvent(event);
}

PaintCellCtrl::PaintCellCtrl(QWidget *parent) : QWidget(parent)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // Drops on the canvas itself, not on a cell, are handled by the drag and drop events below.
    setAcceptDrops(true);
    // A click on a cell gives the canvas the arrow keys.
    setFocusPolicy(Qt::ClickFocus);

    // Four default outputs, the first selected, each 1920x1080 device pixels, shifted further
    // right and down with each index by the scale held at construction.
    for (int i = 0; i < 4; ++i) {
        PicVideoCell *cell = createCell(true, i);
        cell->setTitle(outputTitle(i + 1));
        cell->setSelected(i == 0);
        cell->setOn(true);
        const int left = static_cast<int>(10 * i * m_scaleX);
        const int top = static_cast<int>(50 * i * m_scaleY);
        cell->setDeviceRect(left, top, left + 1919, top + 1079);
        m_outputCells.append(cell);
    }
    // Four full-size layers on input 0, area 0, not split, with type 5, for which typeName gives
    // an empty type; no signals, since announce is false.
    for (int i = 0; i < 4; ++i)
        setLayerCell(0, 0, 1919, 1079, i, true, 0, 0, false, 5, false);
    // The first layer is the one the layer panel starts on.
    m_layerCells.first()->setSelected(true);
}

QString PaintCellCtrl::typeName(int type)
{
    // Types 0-4 have names; any other number, such as the constructor's 5, gives an empty string.
    static const char *const names[] = {"VGA", "DVI", "HDMI", "SDI", "DP"};
    return (type >= 0 && type < 5) ? QString::fromLatin1(names[type]) : QString();
}

QString PaintCellCtrl::layerLabel(int index, int input, int area, bool split, const QString &type)
{
    // Negative inputs show unknown(-1 - input), so -1 gives unknown(0). Example: index 0, input 2,
    // type 2 gives "Layer 1: Input  3HDMI"; a split input 4 or 5 shows its type and L for area 0,
    // R otherwise; 6 and 7 are Tile 1 and 2.
    QString source;
    if (input < 0)
        source = EnumText::unknown(-1 - input);
    else if ((input == 4 || input == 5) && split)
        source = QStringLiteral("Input  ") + type + QStringLiteral("-") +
                 (area == 0 ? QStringLiteral("L") : QStringLiteral("R"));
    else if (input < 6)
        source = QStringLiteral("Input  ") + QString::number(input + 1) + type;
    else if (input < 8)
        source = QStringLiteral("Tile  ") + QString::number(input - 5);
    else
        source = EnumText::unknown(input);
    return QString::asprintf("Layer %d: ", index + 1) + source;
}

bool PaintCellCtrl::parseDragRecord(const QByteArray &data, InputDragInfo *info)
{
    // The record is read as native 32-bit integers: input at byte 0, half at 8, type at 16, and
    // the split flag is byte 12.
    if (data.size() < kDragRecordSize) {
        qWarning("Input drag record too short: %d bytes", int(data.size()));
        return false;
    }
    int32_t input = 0, half = 0, type = 0;
    std::memcpy(&input, data.constData() + 0, 4);
    std::memcpy(&half, data.constData() + 8, 4);
    std::memcpy(&type, data.constData() + 16, 4);
    // Only the input is range-checked; the half and type are taken as they come, and a type
    // outside 0-4 just labels the layer without a type.
    if (input < 0 || input > 7) {
        qWarning("Input drag record names no input: %d", int(input));
        return false;
    }
    info->input = input;
    info->area = half;
    info->split = data.at(12) != 0;
    info->type = type;
    return true;
}

PicVideoCell *PaintCellCtrl::createCell(bool isOutput, int index)
{
    auto *cell = new PicVideoCell(this);
    cell->setIsOutput(isOutput);
    cell->setIndex(index);
    // Two pixels is also the smallest size a drag leaves a cell.
    cell->setMinimumSize(2, 2);
    cell->setMaximumSize(10000, 10000);
    cell->setScale(m_scaleX, m_scaleY);
    // Installing the filter is what routes the cell's mouse, move and show events to eventFilter.
    cell->installEventFilter(this);
    connect(cell, &PicVideoCell::SigCellOff, this, &PaintCellCtrl::On_SigCellOff);
    return cell;
}

PicVideoCell *PaintCellCtrl::layerCell(int index) const
{
    // An index out of range gives nullptr, so each setter below then does nothing.
    return (index >= 0 && index < m_layerCells.size()) ? m_layerCells.at(index) : nullptr;
}

PicVideoCell *PaintCellCtrl::outputCell(int index) const
{
    return (index >= 0 && index < m_outputCells.size()) ? m_outputCells.at(index) : nullptr;
}

int PaintCellCtrl::layersOn() const
{
    // The count of cells that are on; dropEvent compares it with m_maxLayers.
    return int(std::count_if(m_layerCells.begin(), m_layerCells.end(),
                             [](PicVideoCell *c) { return c->isOn(); }));
}

void PaintCellCtrl::setScale(double sx, double sy)
{
    m_scaleX = sx;
    m_scaleY = sy;
    // Every cell is rescaled so its canvas geometry follows its unchanged device rectangle; update
    // repaints the grid and outlines.
    for (PicVideoCell *c : m_outputCells)
        c->setScale(sx, sy);
    for (PicVideoCell *c : m_layerCells)
        c->setScale(sx, sy);
    update();
}

void PaintCellCtrl::setOutputCell(int left, int top, int right, int bottom, int index, bool on)
{
    PicVideoCell *cell = outputCell(index);
    // An off request for a missing cell is ignored.
    if (!on) {
        if (cell)
            cell->turnOff();
        return;
    }
    // Edges out of order leave an existing cell's rectangle alone and give a new cell the default
    // 1920x1080 at 0,0.
    const bool valid = left <= right && top <= bottom;
    if (!cell) {
        // A missing index always appends one cell numbered by the count: index 7 with four cells
        // creates cell 4, titled Output5.
        cell = createCell(true, m_outputCells.size());
        m_outputCells.append(cell);
        if (valid)
            cell->setDeviceRect(left, top, right, bottom);
        else
            cell->setDeviceRect(0, 0, 1919, 1079);
        cell->setTitle(outputTitle(int(m_outputCells.size())));
    } else if (valid) {
        cell->setDeviceRect(left, top, right, bottom);
    }
    cell->setIsOutput(true);
    cell->setOn(true);
    // Showing a window keeps the operator's selection: the output page
    // goes on editing the window they chose.
    // In the layer view the outputs are painted as outlines by the canvas.
    if (!m_layerView)
        cell->show();
    update();
}

void PaintCellCtrl::setLayerCell(int left, int top, int right, int bottom, int index, bool on,
                                 int input, int area, bool split, int type, bool announce)
{
    // A negative index is ignored, for off requests too.
    if (index < 0)
        return;
    if (!on) {
        if (PicVideoCell *cell = layerCell(index)) {
            if (announce)
                cell->showClose();
            else
                cell->turnOff();
        }
        return;
    }
    // Without announcement this is a redraw: the selection, and with it the
    // layer the panel and its dialogs edit, stays where the operator put it.
    if (announce)
        for (PicVideoCell *c : m_layerCells)
            c->setSelected(false);
    // The list grows up to the index with hidden cells, each numbered by its place: index 5 with
    // four cells adds cells 4 and 5, and only 5 is shown below.
    while (m_layerCells.size() <= index) {
        PicVideoCell *cell = createCell(false, m_layerCells.size());
        cell->hide();
        m_layerCells.append(cell);
    }
    PicVideoCell *cell = m_layerCells.at(index);
    cell->setTitle(layerLabel(index, input, area, split, typeName(type)));
    cell->setDeviceRect(left, top, right, bottom);
    cell->setScale(m_scaleX, m_scaleY);
    cell->setOn(true);
    cell->setInputIndex(input);
    cell->setAreaIndex(area);
    cell->setIndex(index);
    cell->show();
    // An announced layer is selected and reported as a click, a source, a rectangle and an on
    // switch, the same signals a drop emits except the source change.
    if (announce) {
        cell->setSelected(true);
        emit SigClickLayerCell(index);
        emit ClickCellEvent(input, area);
        emit SigMouseMoveLayerCell(cell->deviceRect());
        emit SigLayerCellOnOff(index, true);
    } else if (cell->isSelected()) {
        // The input list beside the canvas marks the selected layer's source.
        emit ClickCellEvent(input, area);
    }
}

void PaintCellCtrl::setOutputRect(int index, const QRect &r)
{
    if (PicVideoCell *cell = outputCell(index)) {
        cell->setDeviceRect(r);
        update();
    }
}

void PaintCellCtrl::setLayerRect(int index, const QRect &r)
{
    if (PicVideoCell *cell = layerCell(index))
        cell->setDeviceRect(r);
}

void PaintCellCtrl::setLayerLimitRect(int index, const QRect &r)
{
    if (PicVideoCell *cell = layerCell(index))
        cell->setLimitRect(r);
}

void PaintCellCtrl::setLayerResizeLocked(int index, bool locked)
{
    if (PicVideoCell *cell = layerCell(index))
        cell->setResizeLocked(locked);
}

void PaintCellCtrl::setLayerSubtitle(int index, const QString &text)
{
    if (PicVideoCell *cell = layerCell(index))
        cell->setSubtitle(text);
}

void PaintCellCtrl::setCloseButtonHidden(int index, bool hide, bool outputList)
{
    if (PicVideoCell *cell = outputList ? outputCell(index) : layerCell(index))
        cell->setCloseHidden(hide);
}

void PaintCellCtrl::enterLayerView()
{
    // Outputs are hidden as widgets; paintEvent draws them as dashed outlines with their titles
    // instead.
    m_layerView = true;
    for (PicVideoCell *c : m_outputCells)
        c->hide();
    update();
}

void PaintCellCtrl::enterOutputView()
{
    m_layerView = false;
    // Only outputs that are on come back; layer cells are left as they are.
    for (PicVideoCell *c : m_outputCells)
        if (c->isOn())
            c->show();
    update();
}

void PaintCellCtrl::hideLayerCells()
{
    for (PicVideoCell *c : m_layerCells)
        c->hide();
}

void PaintCellCtrl::showLayerCells()
{
    for (PicVideoCell *c : m_layerCells)
        if (c->isOn())
            c->show();
}

void PaintCellCtrl::reannounceSelection()
{
    // Repeats the click signal for each selected cell of the current view, so listeners can catch
    // up with the selection.
    const QList<PicVideoCell *> &cells = m_layerView ? m_layerCells : m_outputCells;
    for (PicVideoCell *c : cells) {
        if (!c->isSelected())
            continue;
        if (m_layerView)
            emit SigClickLayerCell(c->index());
        else
            emit SigClickOutputCell(c->index());
    }
}

void PaintCellCtrl::changeInput(PicVideoCell *cell, int input, int area, bool split,
                                const QString &type)
{
    // Relabels and repaints the cell without any signal; the callers decide what to announce.
    cell->setTitle(layerLabel(cell->index(), input, area, split, type));
    cell->setInputIndex(input);
    cell->setAreaIndex(area);
    cell->update();
}

void PaintCellCtrl::OnChangeCellInput(int input, int area, bool split, QString type)
{
    // Only the selected layer changes source; with no layer selected, a chosen input changes
    // nothing.
    auto it = std::find_if(m_layerCells.begin(), m_layerCells.end(),
                           [](PicVideoCell *c) { return c->isSelected(); });
    if (it == m_layerCells.end())
        return;
    changeInput(*it, input, area, split, type);
    emit SigLayerInputSrcChange((*it)->index(), input, area);
}

void PaintCellCtrl::On_ChangeInputSrcEvent(int layer, int input, int area, bool split,
                                           QString type, bool announce)
{
    PicVideoCell *cell = layerCell(layer);
    if (!cell)
        return;
    changeInput(cell, input, area, split, type);
    if (announce)
        emit SigLayerInputSrcChange(cell->index(), input, area);
}

void PaintCellCtrl::On_ChangeInputSrcEvent(int layer, int input, int area, bool split, QString type)
{
    // This overload never announces, so it updates only the display.
    On_ChangeInputSrcEvent(layer, input, area, split, type, false);
}

void PaintCellCtrl::On_SigSelectOpCell(int index)
{
    for (PicVideoCell *c : m_outputCells)
        c->setSelected(c->index() == index);
}

void PaintCellCtrl::On_SigSelectLayerCell(int index)
{
    // Selection follows the index without SigClickLayerCell; ClickCellEvent still lets the input
    // list mark the layer's source.
    for (PicVideoCell *c : m_layerCells)
        c->setSelected(c->index() == index);
    if (PicVideoCell *cell = layerCell(index))
        emit ClickCellEvent(cell->inputIndex(), cell->areaIndex());
}

void PaintCellCtrl::On_SigCellOff(int index, bool isOutput)
{
    // A cell switched off from itself becomes the off signal of its kind, then the canvas
    // repaints.
    if (isOutput)
        emit SigOutputCellOnOff(index, false);
    else
        emit SigLayerCellOnOff(index, false);
    update();
}

// ---- Mouse handling of the cells -----------------------------------------

bool PaintCellCtrl::eventFilter(QObject *watched, QEvent *event)
{
    auto *cell = qobject_cast<PicVideoCell *>(watched);
    // Events of other objects, and of cells this canvas does not own, go to the base filter
    // untouched.
    if (!cell || !(m_outputCells.contains(cell) || m_layerCells.contains(cell)))
        return QWidget::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        // A cell moved, appeared or went: the notes of cells off the
        // canvas follow, once the current change is complete.
        scheduleOffCanvasNotes();
        break;
    case QEvent::MouseButtonPress: {
        auto *me = static_cast<QMouseEvent *>(event);
        // Only a left press inside the cell starts anything.
        if (me->button() == Qt::LeftButton && cell->rect().contains(me->pos()))
            pressCell(cell, me->localPos().toPoint());
        break;
    }
    case QEvent::MouseMove:
        // Move and release act only while a press has set a hit region.
        if (cell->hitRegion() != PicVideoCell::RegionNone)
            moveCell(cell, static_cast<QMouseEvent *>(event)->localPos().toPoint());
        break;
    case QEvent::MouseButtonRelease:
        if (cell->hitRegion() != PicVideoCell::RegionNone)
            releaseCell(cell);
        break;
    case QEvent::MouseButtonDblClick:
        // Double click fits an unlocked layer to the outputs it touches; outputs and locked layers
        // ignore it.
        if (!cell->isOutput() && !cell->isResizeLocked())
            fitLayer(cell);
        break;
    default:
        break;
    }
    // The base filter's answer is returned in every case, so the cell still receives the event as
    // well.
    return QWidget::eventFilter(watched, event);
}

void PaintCellCtrl::pressCell(PicVideoCell *cell, const QPoint &pos)
{
    // The canvas takes focus so the arrow keys nudge the cell just pressed.
    setFocus(Qt::MouseFocusReason);
    // The mouse takes over: a key step still to be sent would undo the drag.
    if (m_nudge)
        m_nudge->cancel();
    cell->setPressPoint(pos);
    // A resize-locked cell keeps only region 8: it can be moved, but a press on its edges or
    // corners starts no drag.
    int region = PicVideoCell::hitRegionAt(pos, cell->width(), cell->height());
    if (cell->isResizeLocked() && region < 8)
        region = PicVideoCell::RegionNone;
    cell->setHitRegion(region);
    if (region != PicVideoCell::RegionNone)
        cell->setCursor(cursorFor(region));
    // Reset so a press followed by a release with no move emits no rectangle.
    m_dragMoved = false;

    // Selection is exclusive within its own kind; a layer press also tells the input list its
    // source.
    if (cell->isOutput()) {
        for (PicVideoCell *c : m_outputCells)
            c->setSelected(c == cell);
        emit SigClickOutputCell(cell->index());
    } else {
        for (PicVideoCell *c : m_layerCells)
            c->setSelected(c == cell);
        emit SigClickLayerCell(cell->index());
        emit ClickCellEvent(cell->inputIndex(), cell->areaIndex());
    }
}

void PaintCellCtrl::moveCell(PicVideoCell *cell, const QPoint &pos)
{
    const int region = cell->hitRegion();
    const bool moving = region == 8;
    const QRect F = cell->geometry();
    const QRect cur = cell->deviceRect();
    // dx and dy are measured from the press point in the cell's own coordinates.
    QRect N = draggedRect(F, cell->limitCanvasRect(), region, pos.x() - cell->pressPoint().x(),
                          pos.y() - cell->pressPoint().y());
    // The origin does not follow the right and bottom edges: restart from here.
    QPoint press = cell->pressPoint();
    // Example on the right edge: F.right 300, press x 290, pointer at 295 gives dx 5 and right
    // 305; the press point becomes 295, so the next event at 297 adds only 2.
    if (dragsRight(region))
        press.setX(pos.x());
    if (dragsBottom(region))
        press.setY(pos.y());
    cell->setPressPoint(press);

    // Snap against the siblings that are on: outputs first, then layers.
    const Snap snap = snapAgainst(N, cell, m_outputCells + m_layerCells);
    // The snapped edge is set alone only when the region drags that very edge; a snap on any other
    // edge shifts the whole rectangle, even during a resize.
    const bool xDragged = snap.x && (snap.sx.farEdge ? dragsRight(region) : dragsLeft(region));
    const bool yDragged = snap.y && (snap.sy.farEdge ? dragsBottom(region) : dragsTop(region));
    snapCanvasRect(N, snap, xDragged, yDragged);
    const QRect D = deviceRectOf(cell, N, F, cur, moving, snap, xDragged, yDragged);
    if (snap.x || snap.y)
        cell->setSnapMarker(snapMarkerOf(snap));

    // The device rectangle is set before the geometry, so the cell's device values hold the
    // snapped, exact result.
    cell->setDeviceRect(D);
    cell->setGeometry(N);
    cell->update();
    // Marks the drag so the release reports the final rectangle.
    m_dragMoved = true;
}

void PaintCellCtrl::releaseCell(PicVideoCell *cell)
{
    cell->setSnapMarker(PicVideoCell::MarkerNone);
    cell->setHitRegion(PicVideoCell::RegionNone);
    cell->setCursor(Qt::ArrowCursor);
    cell->update();
    // A click without movement sends nothing to the processor.
    if (!m_dragMoved)
        return;
    m_dragMoved = false;
    if (cell->isOutput())
        emit SigMouseMoveOPCell(cell->deviceRect());
    else
        emit SigMouseMoveLayerCell(cell->deviceRect());
}

// ---- Arrow keys ----------------------------------------------------------

PicVideoCell *PaintCellCtrl::selectedCell() const
{
    // The selected cell of the current view, skipped when hidden.
    for (PicVideoCell *c : m_layerView ? m_layerCells : m_outputCells)
        if (c->isSelected() && c->isVisible())
            return c;
    return nullptr;
}

QRect PaintCellCtrl::nudgedRect(const PicVideoCell *cell, int dx, int dy, bool resize) const
{
    return nudgedRect(cell, cell->deviceRect(), dx, dy, resize);
}

QRect PaintCellCtrl::nudgedRect(const PicVideoCell *cell, const QRect &cur, int dx, int dy, bool resize) const
{
    QRect r = cur;
    // A resize keeps the top-left and changes width and height by dx and dy.
    if (resize) {
        if (cell->isResizeLocked())
            return cur;
        // No smaller than a drag leaves a cell: two canvas pixels.
        const int minW = std::max(1, int(std::ceil(2 * cell->scaleX())));
        const int minH = std::max(1, int(std::ceil(2 * cell->scaleY())));
        // The minimum never widens a cell already below it: with scale 1.5, minW is 3; width 4 and
        // dx -1 give 3, and a further -1 leaves 3.
        r.setWidth(std::max(cur.width() + dx, std::min(minW, cur.width())));
        r.setHeight(std::max(cur.height() + dy, std::min(minH, cur.height())));
    } else {
        r.translate(dx, dy);
    }
    // Positions from 0, and a layer within the layer space.
    if (r.left() < 0)
        r.moveLeft(0);
    if (r.top() < 0)
        r.moveTop(0);
    // Layers are kept within the layer space: a resize trims the edge, a move shifts the rectangle
    // back.
    if (!cell->isOutput()) {
        const int space = LayerRules::kLayerSpace;
        if (r.right() >= space)
            resize ? r.setRight(space - 1) : r.moveRight(space - 1);
        if (r.bottom() >= space)
            resize ? r.setBottom(space - 1) : r.moveBottom(space - 1);
    }
    // A limited cell stays inside its limit, as a drag keeps it.
    const QRect L = cell->limitRect();
    if (validRect(L)) {
        if (resize) {
            r.setRight(std::min(r.right(), L.right()));
            r.setBottom(std::min(r.bottom(), L.bottom()));
        } else {
            // Left and top are checked last, so for a rectangle larger than the limit they win.
            if (r.right() > L.right())
                r.moveRight(L.right());
            if (r.bottom() > L.bottom())
                r.moveBottom(L.bottom());
            if (r.left() < L.left())
                r.moveLeft(L.left());
            if (r.top() < L.top())
                r.moveTop(L.top());
        }
    }
    return r;
}

CanvasNudge *PaintCellCtrl::nudge()
{
    // Created on the first key step; sendRect emits the rectangle as the signal of its kind.
    if (!m_nudge) {
        m_nudge = new CanvasNudge(this);
        connect(m_nudge, &CanvasNudge::sendRect, this, [this](bool output, QRect rect) {
            if (output)
                emit SigMouseMoveOPCell(rect);
            else
                emit SigMouseMoveLayerCell(rect);
            // An answer to an earlier step of the burst may have drawn the
            // cell where that step put it: show where the keys aim again.
            if (m_nudgeCell && m_nudgeCell->isOutput() == output && m_nudgeCell->deviceRect() != m_nudgeAim) {
                m_nudgeCell->setDeviceRect(m_nudgeAim);
                m_nudgeCell->update();
            }
        });
    }
    return m_nudge;
}

void PaintCellCtrl::keyPressEvent(QKeyEvent *event)
{
    int dx = 0, dy = 0;
    // Only the arrow keys are handled; any other key, or no selected cell, goes to the base
    // handler.
    switch (event->key()) {
    case Qt::Key_Left: dx = -1; break;
    case Qt::Key_Right: dx = 1; break;
    case Qt::Key_Up: dy = -1; break;
    case Qt::Key_Down: dy = 1; break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    PicVideoCell *cell = selectedCell();
    if (!cell) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    const Qt::KeyboardModifiers mods = event->modifiers();
    // With Shift each key moves one grid step in device pixels, rounded and at least 1: with a
    // step of 10 and scale 2.0 that is 20. Alt resizes instead of moving.
    if (mods & Qt::ShiftModifier) {
        // One grid step of the canvas, in device pixels.
        dx *= std::max(1, int(std::lround(Dimensions::kCanvasGridStep * cell->scaleX())));
        dy *= std::max(1, int(std::lround(Dimensions::kCanvasGridStep * cell->scaleY())));
    }
    // Within a burst the keys go on from where the last key aimed, not from
    // where an answer to an earlier step has drawn the cell meanwhile.
    const bool goingOn = m_nudge && m_nudge->inBurst() && m_nudgeCell == cell;
    const QRect from = goingOn ? m_nudgeAim : cell->deviceRect();
    const QRect r = nudgedRect(cell, from, dx, dy, mods & Qt::AltModifier);
    // A key that changes nothing, such as one pressing against a limit, sends nothing.
    if (r == from && r == cell->deviceRect())
        return;
    // The aim is stored so the next key of the burst starts from it; the cell moves at once and
    // CanvasNudge paces the sending.
    m_nudgeCell = cell;
    m_nudgeAim = r;
    cell->setDeviceRect(r);
    cell->update();
    scheduleOffCanvasNotes();
    nudge()->propose(cell->isOutput(), r);
}

void PaintCellCtrl::fitLayer(PicVideoCell *cell)
{
    const QRect lim = cell->limitRect();
    const bool limited = validRect(lim);
    const QRect layerCanvas = cell->geometry();
    PicVideoCell *leftMost = nullptr, *topMost = nullptr;
    PicVideoCell *rightMost = nullptr, *bottomMost = nullptr;
    // Only outputs that are on and overlap the layer on the canvas count; the extreme one on each
    // side is kept.
    for (PicVideoCell *o : m_outputCells) {
        if (!o->isOn() || !o->geometry().intersects(layerCanvas))
            continue;
        const QRect g = o->geometry();
        if (!leftMost || g.left() < leftMost->geometry().left())
            leftMost = o;
        if (!topMost || g.top() < topMost->geometry().top())
            topMost = o;
        if (!rightMost || g.right() > rightMost->geometry().right())
            rightMost = o;
        if (!bottomMost || g.bottom() > bottomMost->geometry().bottom())
            bottomMost = o;
    }
    // A layer touching no output is left as it is.
    if (!leftMost)
        return;
    // The device bounding box of those outputs: outputs 0..1919 and 1920..3839 wide, both 0..1079
    // high, give 0,0 to 3839,1079.
    QRect U(QPoint(leftMost->deviceRect().left(), topMost->deviceRect().top()),
            QPoint(rightMost->deviceRect().right(), bottomMost->deviceRect().bottom()));
    if (limited) {
        U.setLeft(std::max(U.left(), lim.left()));
        U.setTop(std::max(U.top(), lim.top()));
        U.setRight(std::min(U.right(), lim.right()));
        U.setBottom(std::min(U.bottom(), lim.bottom()));
    }
    // A second fit on an already fitted layer goes back to the cell's previous rectangle, but only
    // when it lies inside the limit.
    if (cell->deviceRect() == U) {
        const QRect prev = cell->previousRect();
        if (!limited || lim.contains(prev))
            cell->setDeviceRect(prev);
    } else {
        cell->setDeviceRect(U);
    }
    cell->update();
    // The resulting rectangle is always emitted, even when it did not change.
    emit SigMouseMoveLayerCell(cell->deviceRect());
}

// ---- Painting ------------------------------------------------------------

void PaintCellCtrl::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    const QRect area = event->rect();
    p.fillRect(area, Qt::black);

    // Grid points every step, only where the canvas is exposed.
    p.setPen(Qt::white);
    const int step = Dimensions::kCanvasGridStep;
    // First grid point at or after the exposed edge: step 10 and left 23 give 30.
    const int x0 = ((area.left() + step - 1) / step) * step;
    const int y0 = ((area.top() + step - 1) / step) * step;
    QVector<QPoint> points;
    points.reserve(((area.width() / step) + 1) * ((area.height() / step) + 1));
    for (int y = y0; y <= area.bottom(); y += step)
        for (int x = x0; x <= area.right(); x += step)
            points.append(QPoint(x, y));
    p.drawPoints(points.constData(), points.size());

    // The output view ends after the grid; the layer view adds a dashed outline and title for each
    // output that is on.
    if (!m_layerView)
        return;
    QPen outline(QColor(255, 0, 0));
    outline.setStyle(Qt::DashLine);
    p.setFont(QFont(QStringLiteral("Microsoft YaHei"), 12, 80));
    for (PicVideoCell *o : m_outputCells) {
        if (!o->isOn())
            continue;
        const QRect g = o->geometry();
        p.setPen(outline);
        p.setBrush(Qt::NoBrush);
        p.drawRect(g);
        p.setPen(QColor(239, 156, 0));
        p.drawText(g.left() + 5, g.top() + 15, o->title());
    }
}

QList<PaintCellCtrl::OffCanvasNote> PaintCellCtrl::offCanvasNotes() const
{
    // The cells the view shows: the layers (and the output outlines) in
    // the layer view, the outputs in the output view.
    QList<const PicVideoCell *> shown;
    // In the layer view the hidden outputs count too, since they are painted as outlines.
    for (const PicVideoCell *o : m_outputCells)
        if (o->isOn() && (m_layerView || !o->isHidden()))
            shown << o;
    if (m_layerView)
        for (const PicVideoCell *l : m_layerCells)
            if (l->isOn() && !l->isHidden())
                shown << l;

    constexpr int kLineHeight = 22;
    QList<OffCanvasNote> notes;
    QList<QRect> taken;
    for (const PicVideoCell *c : shown) {
        const QRect g = c->geometry();
        // Only cells reaching left of or above the canvas get a note.
        if (g.left() >= 0 && g.top() >= 0)
            continue;
        const QRect d = c->deviceRect();
        OffCanvasNote note;
        note.text = tr("%1 at [%2,%3], off the canvas").arg(c->title()).arg(d.left()).arg(d.top());
        QRect line(std::max(g.left(), 0) + 4, std::max(g.top(), 0) + 4, 420, kLineHeight);
        while (std::any_of(taken.cbegin(), taken.cend(), [&](const QRect &t) { return t.intersects(line); }))
            line.translate(0, kLineHeight);
        taken << line;
        note.at = line.topLeft();
        notes << note;
    }
    return notes;
}

void PaintCellCtrl::scheduleOffCanvasNotes()
{
    // Many move and resize events in one pass give a single rebuild, run once the current change
    // is complete.
    if (m_notesPending)
        return;
    m_notesPending = true;
    QTimer::singleShot(0, this, &PaintCellCtrl::showOffCanvasNotes);
}

void PaintCellCtrl::showOffCanvasNotes()
{
    m_notesPending = false;
    const QList<OffCanvasNote> notes = offCanvasNotes();
    // One label per note, above the cells (a cell at the canvas edge would
    // cover anything the canvas itself paints there).
    while (m_noteLabels.size() < notes.size()) {
        auto *label = new QLabel(this);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setFont(QFont(QStringLiteral("Microsoft YaHei"), 10, 80));
        label->setStyleSheet(QStringLiteral(
            "color:rgb(239,156,0);background-color:rgba(16,16,16,210);padding:1px 4px;"));
        m_noteLabels << label;
    }
    for (int k = 0; k < m_noteLabels.size(); ++k) {
        QLabel *label = m_noteLabels[k];
        if (k >= notes.size()) {
            label->hide();
            continue;
        }
        label->setText(notes[k].text);
        label->adjustSize();
        label->move(notes[k].at);
        label->show();
        // Raised so the note stays above a cell at the canvas edge.
        label->raise();
    }
}

void PaintCellCtrl::resizeEvent(QResizeEvent *event)
{
    event->ignore();
}

// ---- Dropping inputs -----------------------------------------------------

void PaintCellCtrl::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasFormat(QLatin1String(kDragFormat)))
        event->accept();
    else
        event->ignore();
}

void PaintCellCtrl::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasFormat(QLatin1String(kDragFormat))) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void PaintCellCtrl::dragLeaveEvent(QDragLeaveEvent *event)
{
    event->ignore();
}

void PaintCellCtrl::dropEvent(QDropEvent *event)
{
    if (!event->mimeData()->hasFormat(QLatin1String(kDragFormat))) {
        event->ignore();
        return;
    }
    InputDragInfo info;
    if (!parseDragRecord(event->mimeData()->data(QLatin1String(kDragFormat)), &info)) {
        event->ignore();
        return;
    }
    // No cell is added while as many layers as m_maxLayers are on.
    if (layersOn() >= m_maxLayers)
        return;

    // The target: a new cell, the first cell that is off, or an appended one.
    PicVideoCell *cell = nullptr;
    bool reused = false;
    if (m_layerCells.isEmpty()) {
        cell = createCell(false, 0);
        m_layerCells.append(cell);
    } else {
        // The first cell that is off, among the first m_maxLayers, is reused with its index.
        for (int i = 0; i < m_maxLayers && i < m_layerCells.size(); ++i) {
            if (!m_layerCells.at(i)->isOn()) {
                cell = m_layerCells.at(i);
                reused = true;
                break;
            }
        }
        // Otherwise a new cell is appended while below the maximum, and the other cells lose their
        // selection.
        if (!cell && m_layerCells.size() < m_maxLayers) {
            for (PicVideoCell *c : m_layerCells)
                c->setSelected(false);
            cell = createCell(false, m_layerCells.size());
            m_layerCells.append(cell);
        }
    }
    if (!cell)
        return;

    const QPoint at = event->posF().toPoint();
    const int left = static_cast<int>(at.x() * m_scaleX);
    const int top = static_cast<int>(at.y() * m_scaleY);
    // The drop point becomes the device top-left; the size is the output width and height.
    QRect r(left, top, Dimensions::kOutputWidth, Dimensions::kOutputHeight);
    const QRect lim = cell->limitRect();
    // A reused cell whose limit does not hold that rectangle gets a half-size one centred in the
    // limit: a 1920x1080 limit at 0,0 gives 960x540 at 480,270.
    if (reused && validRect(lim) && !lim.contains(r)) {
        const int w = lim.width(), h = lim.height();
        r = QRect(lim.left() + (w >> 2), lim.top() + (h >> 2), w >> 1, h >> 1);
    }

    const int index = cell->index();
    if (reused)
        for (PicVideoCell *c : m_layerCells)
            c->setSelected(false);
    cell->setIsOutput(false);
    cell->setDeviceRect(r);
    cell->setScale(m_scaleX, m_scaleY);
    cell->setOn(true);
    cell->setTitle(layerLabel(index, info.input, info.area, info.split, typeName(info.type)));
    cell->setInputIndex(info.input);
    cell->setAreaIndex(info.area);
    cell->setSelected(true);
    cell->show();

    // The new layer is reported as a click, its source for the input list, the source change, its
    // rectangle and its on switch, in that order.
    emit SigClickLayerCell(index);
    emit ClickCellEvent(info.input, info.area);
    emit SigLayerInputSrcChange(index, info.input, info.area);
    emit SigMouseMoveLayerCell(cell->deviceRect());
    emit SigLayerCellOnOff(index, true);

    event->setDropAction(Qt::MoveAction);
    event->accept();
}
