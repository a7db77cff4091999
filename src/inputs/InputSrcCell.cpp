/*
 * Draws one row of the input page for an input or a tile: a main frame with a signal lamp, source,
 * signal and rename labels, Clear and Apply, and a right-half frame shown when the input is split,
 * followed by kSubCells sub-cell frames. A press on a sub-cell selects it and reports it. A press
 * elsewhere arms a drag, and moving past the start distance sends an InputRules drag record; a
 * release with no drag reports a click on area 0 or 1. In tile mode the sub-cells take dropped
 * records as labels, and Apply and Clear report the cell. restyle and restyleSubCell recompute
 * colours from the mode, applied, selected and sub-selection flags whenever one changes.
 */
#include "inputs/InputSrcCell.h"

#include "widgets/Style.h"
#include "inputs/InputRules.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QEvent>
#include <QPixmap>
#include <QPushButton>

namespace {

const char *const kIndicatorSheet =
    "QPushButton{border:none;border-image:url(:/res/Image/Red16_16.png);}"
    "QPushButton:checked{border-image:url(:/res/Image/Green16_16.png);}";

// Background and text of an area.
QString areaSheet(const QString &name, const char *background, const char *text)
{
    // The #name selector limits the background to this one frame. Without it, the right frame, a
    // QFrame nested in the main frame, would take the main frame's sheet too. Labels go
    // transparent so they take the frame's colour.
    return QStringLiteral("QFrame#%1{background-color:%2;border-radius:5px;}"
                          "QLabel{color:%3;background:transparent;}")
        .arg(name, QLatin1String(background), QLatin1String(text));
}

const char *const kDark = "rgb(16,16,16)";
const char *const kOrange = "rgb(239,156,0)";
const char *const kGrey = "rgb(128,128,128)";
const char *const kRightDark = "rgb(64,64,64)";
const char *const kDisabledSub = "rgb(116,116,116)";
const char *const kText = "rgb(235,235,235)";

// Disabled so the operator cannot toggle it; only setChecked from code moves it between the two
// images.
QPushButton *indicator(QWidget *parent, const QString &name)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(name);
    b->setFixedSize(16, 16);
    b->setCheckable(true);
    b->setEnabled(false);
    b->setStyleSheet(QString::fromLatin1(kIndicatorSheet));
    return b;
}

QLabel *label(QWidget *parent, const QString &name, int points)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setFont(Style::font(points, 80));
    return l;
}

} // namespace

InputSrcCell::InputSrcCell(int cellIndex, QWidget *parent) : QWidget(parent), m_cellIndex(cellIndex)
{
    setAcceptDrops(true);
    setFocusPolicy(Qt::ClickFocus);

    m_mainFrame = new QFrame(this);
    m_mainFrame->setObjectName(QStringLiteral("IPSRCMAIN"));
    m_signal = indicator(m_mainFrame, QStringLiteral("INPUTSIGNAL"));
    m_sourceLabel = label(m_mainFrame, QStringLiteral("IPSRCLABEL"), 10);
    m_signalLabel = label(m_mainFrame, QStringLiteral("IPSIGNALLABEL"), 12);
    m_renameLabel = label(m_mainFrame, QStringLiteral("IPSRCRENAMELABEL"), 12);
    m_clear = new QPushButton(tr("Clear"), m_mainFrame);
    m_clear->setObjectName(QStringLiteral("INPUTCLEAR"));
    m_apply = new QPushButton(tr("Apply"), m_mainFrame);
    m_apply->setObjectName(QStringLiteral("INPUTCONFIRM"));
    for (QPushButton *b : {m_clear, m_apply}) {
        b->setMaximumSize(50, 32);
        b->setMinimumHeight(28);
        b->setFont(Style::font(10, 80));
        b->setStyleSheet(QString::fromLatin1(Style::kPageButton));
    }
    m_rightFrame = new QFrame(m_mainFrame);
    m_rightFrame->setObjectName(QStringLiteral("IPSRCRIGHT"));
    m_rightLabel = label(m_rightFrame, QStringLiteral("IPSRCLABELR"), 10);
    auto *rightBox = new QHBoxLayout(m_rightFrame);
    rightBox->setContentsMargins(4, 2, 4, 2);
    rightBox->addWidget(m_rightLabel);
    // Hidden until setShowRight(true) shows a split input.
    m_rightFrame->hide();

    auto *mainBox = new QHBoxLayout(m_mainFrame);
    mainBox->setContentsMargins(2, 2, 2, 2);
    mainBox->addWidget(m_signal);
    mainBox->addWidget(m_sourceLabel, 3);
    mainBox->addWidget(m_signalLabel, 3);
    mainBox->addWidget(m_renameLabel, 3);
    mainBox->addWidget(m_clear);
    mainBox->addWidget(m_apply);
    mainBox->addWidget(m_rightFrame, 2);

    // The stretch factors alone share the width, so the cells of a page line up.
    m_mainFrame->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(m_mainFrame, 10);
    for (int i = 0; i < kSubCells; ++i) {
        auto *frame = new QFrame(this);
        frame->setObjectName(QStringLiteral("SubCellFrame%1").arg(i));
        m_subSignals[i] = indicator(frame, QStringLiteral("SubCellSignalBtn%1").arg(i));
        m_subLabels[i] = label(frame, QStringLiteral("SubCell%1").arg(i), 12);
        m_subLabels[i]->setText(QStringLiteral("NONE"));
        m_subLabels[i]->setAlignment(Qt::AlignCenter);
        auto *box = new QHBoxLayout(frame);
        box->setContentsMargins(4, 2, 4, 2);
        box->addWidget(m_subSignals[i], 1);
        box->addWidget(m_subLabels[i], 2);
        QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // Hidden sub-cells keep their width, so rows with fewer sub-cells still line up in
        // columns; setKeepSubCellRoom can turn this off.
        policy.setRetainSizeWhenHidden(true);
        frame->setSizePolicy(policy);
        m_subFrames[i] = frame;
        row->addWidget(frame, 1);
    }
    setMinimumHeight(44);

    connect(m_clear, &QPushButton::clicked, this, &InputSrcCell::OnClickClearBtn);
    connect(m_apply, &QPushButton::clicked, this, &InputSrcCell::OnClickConfirmBtn);
    // Runs last because both restyle functions dereference every frame created above.
    restyle();
    for (int i = 0; i < kSubCells; ++i)
        restyleSubCell(i);
}

// ---- Texts -------------------------------------------------------------

void InputSrcCell::setSourceLabel(const QString &text)
{
    // Stores the bare text and re-applies the -L/-R suffixes for the current split state, so the
    // order of setSourceLabel and setShowRight does not matter. sourceLabel() returns the text as
    // shown, suffix included.
    m_labelText = text;
    setShowRight(m_splitShown);
}

QString InputSrcCell::sourceLabel() const { return m_sourceLabel->text(); }
void InputSrcCell::setRenameLabel(const QString &text) { m_renameLabel->setText(text); }
QString InputSrcCell::renameLabel() const { return m_renameLabel->text(); }
void InputSrcCell::setSignalText(const QString &text) { m_signalLabel->setText(text); }
QString InputSrcCell::signalText() const { return m_signalLabel->text(); }

void InputSrcCell::setSubCellText(int i, const QString &text)
{
    if (i >= 0 && i < kSubCells)
        m_subLabels[i]->setText(text);
}

QString InputSrcCell::subCellText(int i) const
{
    return (i >= 0 && i < kSubCells) ? m_subLabels[i]->text() : QString();
}

// ---- Sub-cells ---------------------------------------------------------

void InputSrcCell::setSubCellCount(int n)
{
    // Counts outside 0..kSubCells are clamped. A count of 0 hides Clear and Apply, but a non-zero
    // count does not show them again: setTileMode decides that from m_subCount, so set the count
    // first.
    m_subCount = qBound(0, n, int(kSubCells));
    for (int i = 0; i < kSubCells; ++i) {
        m_subFrames[i]->setVisible(i < m_subCount);
    }
    if (m_subCount == 0) {
        m_clear->hide();
        m_apply->hide();
    }
}

void InputSrcCell::setKeepSubCellRoom(bool keep)
{
    for (QFrame *f : m_subFrames) {
        QSizePolicy policy = f->sizePolicy();
        policy.setRetainSizeWhenHidden(keep);
        f->setSizePolicy(policy);
    }
}

void InputSrcCell::setNarrow(bool narrow)
{
    // Narrow rows drop the signal text and let the main frame keep its preferred width instead of
    // sharing by stretch alone.
    m_signalLabel->setVisible(!narrow);
    m_mainFrame->setSizePolicy(narrow ? QSizePolicy::Preferred : QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void InputSrcCell::setSubCellEnabled(int i, bool on)
{
    if (i < 0 || i >= kSubCells)
        return;
    m_subFrames[i]->setEnabled(on);
    restyleSubCell(i);
}

bool InputSrcCell::isSubCellEnabled(int i) const
{
    return i >= 0 && i < kSubCells && m_subFrames[i]->isEnabled();
}

void InputSrcCell::selectSubCell(int i, bool announce)
{
    if (i < 0 || i >= kSubCells)
        return;
    // Only enabled sub-cells lose their selection here, and i is marked even when it is disabled.
    // With announce false nothing is emitted, for selections made from code.
    for (int k = 0; k < kSubCells; ++k) {
        if (m_subFrames[k]->isEnabled()) {
            m_subSelected[k] = false;
            restyleSubCell(k);
        }
    }
    m_subSelected[i] = true;
    restyleSubCell(i);
    if (announce)
        emit SigClickInputSubSrc(m_cellIndex, i);
}

void InputSrcCell::restyleSubCell(int i)
{
    const char *background = kDark;
    const char *text = kText;
    // A disabled sub-cell shows grey even while it is selected.
    if (!m_subFrames[i]->isEnabled()) {
        background = kDisabledSub;
    } else if (m_subSelected[i]) {
        background = kOrange;
        text = kDark;
    }
    m_subFrames[i]->setStyleSheet(areaSheet(m_subFrames[i]->objectName(), background, text));
}

// ---- Modes -------------------------------------------------------------

void InputSrcCell::setShowRight(bool on)
{
    m_splitShown = on;
    m_rightFrame->setVisible(on);
    if (on) {
        m_sourceLabel->setText(m_labelText + QStringLiteral("-L"));
        m_rightLabel->setText(m_labelText + QStringLiteral("-R"));
    } else {
        m_sourceLabel->setText(m_labelText);
    }
}

void InputSrcCell::setTileMode(bool on)
{
    m_tileMode = on;
    m_clear->setVisible(on && m_subCount > 0);
    m_apply->setVisible(on && m_subCount > 0);
    m_signal->setVisible(!on);
    for (QPushButton *b : m_subSignals)
        b->setVisible(!on);
    // Reset before the restyles below so a fresh tile shows grey until Apply.
    m_applied = false;
    // A tile fills its slots one after the other; an input's sub-sources
    // can all be chosen.
    setSubCellEnabled(0, true);
    // In tile mode only slot 0 is enabled.
    for (int i = 1; i < kSubCells; ++i)
        setSubCellEnabled(i, !on);
    // m_present false makes releases in tile mode emit no click; leaving tile mode quietly selects
    // sub-cell 0 again.
    m_present = !on;
    if (!on)
        selectSubCell(0, false);
    restyle();
}

void InputSrcCell::setSelected(bool on, int area)
{
    m_selected = on;
    m_selectedArea = area;
    restyle();
}

void InputSrcCell::restyle()
{
    // An unapplied tile is grey. Area 0 selected colours the main frame orange, area 1 colours the
    // right frame, and any other area keeps the defaults.
    const char *mainBackground = (m_tileMode && !m_applied) ? kGrey : kDark;
    const char *mainText = kText;
    const char *rightBackground = kRightDark;
    const char *rightText = kText;
    if (m_selected && m_selectedArea == 0) {
        mainBackground = kOrange;
        mainText = kDark;
    } else if (m_selected && m_selectedArea == 1) {
        mainBackground = kDark;
        rightBackground = kOrange;
        rightText = kDark;
    }
    m_mainFrame->setStyleSheet(areaSheet(m_mainFrame->objectName(), mainBackground, mainText));
    m_rightFrame->setStyleSheet(areaSheet(m_rightFrame->objectName(), rightBackground, rightText));
}

void InputSrcCell::setSignalOn(bool on) { m_signal->setChecked(on); }
bool InputSrcCell::signalOn() const { return m_signal->isChecked(); }

void InputSrcCell::setSubCellSignalOn(int i, bool on)
{
    if (i >= 0 && i < kSubCells)
        m_subSignals[i]->setChecked(on);
}

bool InputSrcCell::subCellSignalOn(int i) const
{
    return i >= 0 && i < kSubCells && m_subSignals[i]->isChecked();
}

void InputSrcCell::setSubValue(int i, int code)
{
    if (i >= 0 && i < kSubCells)
        m_subValue[i] = code;
}

void InputSrcCell::setApplyEnabled(bool on) { m_apply->setEnabled(on); }
bool InputSrcCell::applyEnabled() const { return m_apply->isEnabled(); }

void InputSrcCell::setApplied(bool on)
{
    m_applied = on;
    restyle();
}

// ---- Apply, Clear and rename -------------------------------------------

void InputSrcCell::OnClickConfirmBtn()
{
    // Set before the signal, so its receiver sees the applied style. It also lets mousePressEvent
    // arm drags from this tile.
    m_applied = true;
    restyle();
    emit SigInputApplyBtn(m_cellIndex);
}

void InputSrcCell::OnClickClearBtn()
{
    // Every slot goes back to NONE and kNoCode, and Apply is disabled until a slot is filled
    // again.
    for (int i = 0; i < kSubCells; ++i) {
        m_subLabels[i]->setText(QStringLiteral("NONE"));
        m_subValue[i] = InputRules::kNoCode;
        m_subSelected[i] = false;
        restyleSubCell(i);
    }
    m_apply->setEnabled(false);
    m_applied = false;
    restyle();
    emit SigInputClearBtn(m_cellIndex);
}

void InputSrcCell::RenameEditFinished()
{
    if (!m_renameEdit || m_renameEdit->isHidden())
        return;  // editingFinished also comes when the hidden edit loses focus
    // Hidden before emitting, so the editingFinished that follows when the edit loses focus
    // returns at the test above.
    m_renameEdit->hide();
    const QString text = m_renameEdit->text();
    m_renameLabel->setText(text);
    m_renameLabel->show();
    emit SigRenameInputSrc(m_cellIndex, text);
}

// ---- Geometry ----------------------------------------------------------

QRect InputSrcCell::mainFrameRect() const { return m_mainFrame->geometry(); }

QRect InputSrcCell::rightFrameRect() const
{
    // An empty rect only when the frame is hidden and the input is not split.
    if (!m_rightFrame->isVisible() && !m_splitShown)
        return QRect();
    // Mapped into this widget because the right frame sits inside the main frame, whose geometry()
    // would be in the wrong coordinates.
    return QRect(m_rightFrame->mapTo(this, QPoint(0, 0)), m_rightFrame->size());
}

QRect InputSrcCell::subCellRect(int i) const
{
    // The sub-frames are direct children, so geometry() is already in this widget's coordinates.
    return (i >= 0 && i < kSubCells) ? m_subFrames[i]->geometry() : QRect();
}

QRect InputSrcCell::renameLabelRect() const
{
    return QRect(m_renameLabel->mapTo(this, QPoint(0, 0)), m_renameLabel->size());
}

QByteArray InputSrcCell::dragRecordAt(const QPoint &pressAt) const
{
    // The record names the right half only for a split input pressed inside its right frame.
    const bool right = m_splitShown && rightFrameRect().contains(pressAt);
    return InputRules::dragRecord(m_cellIndex, m_activeSub, right, m_splitShown, m_activeType);
}

// ---- Pointer -----------------------------------------------------------

void InputSrcCell::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->pos();
    // Sub-cells are tested only outside the main frame; a hit returns at once, so it never arms a
    // drag.
    if (!m_mainFrame->geometry().contains(p)) {
        for (int i = 0; i < kSubCells; ++i) {
            const QFrame *f = m_subFrames[i];
            if (f->geometry().contains(p) && f->isEnabled() && f->isVisible()) {
                selectSubCell(i, true);
                return;
            }
        }
    }
    setFocus(Qt::MouseFocusReason);
    // A drag is armed only when dragging is enabled and the row is not an unapplied tile;
    // otherwise the latch keeps its last value.
    if (m_enabledForDrag && (!m_tileMode || m_applied)) {
        m_dragLatch = false;
        m_pressPos = p;
    }
}

void InputSrcCell::mouseMoveEvent(QMouseEvent *event)
{
    // The latch allows one drag per press and blocks drags when the press armed none.
    if (!(event->buttons() & Qt::LeftButton) || m_dragLatch)
        return;
    if ((event->pos() - m_pressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    // Set before exec, which runs until the drop, so the release that ends the drag emits no
    // click.
    m_dragLatch = true;
    startDrag();
}

void InputSrcCell::startDrag()
{
    // QDrag takes ownership of the mime data, and the drag object is parented to this cell.
    auto *mime = new QMimeData;
    mime->setData(QLatin1String(InputRules::dragFormat()), dragRecordAt(m_pressPos));
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    const QPixmap picture(QStringLiteral(":/res/Image/DrageBmp.bmp"));
    // Without the picture, the drag keeps its default cursor.
    if (!picture.isNull()) {
        drag->setPixmap(picture.scaled(30, 40, Qt::IgnoreAspectRatio));
        drag->setHotSpot(QPoint(15, 30));
    }
    // The canvas takes the drop as a move; a link is what the record means.
    drag->exec(Qt::LinkAction | Qt::MoveAction, Qt::LinkAction);
}

void InputSrcCell::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->pos();
    // A click counts only inside the main frame, with no drag in this press and only outside tile
    // mode.
    if (m_mainFrame->geometry().contains(p) && !m_dragLatch && m_present) {
        QRect right = rightFrameRect();
        // The right area reaches 20 pixels below the right frame; area 1 also needs that frame to
        // be visible.
        right.setBottom(right.bottom() + 20);
        const int area = (m_rightFrame->isVisible() && right.contains(p)) ? 1 : 0;
        emit ClickInputSrcEvent(m_cellIndex, area);
    }
    // Latched, so moves before the next press cannot start a drag.
    m_dragLatch = true;
}

void InputSrcCell::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !renameLabelRect().contains(event->pos()))
        return;
    qDebug("mouseDoubleClickEvent IPSRCRENAMELABEL");
    // The edit is made once, on the first double click, and reused, so editingFinished is
    // connected only once.
    if (!m_renameEdit) {
        m_renameEdit = new QLineEdit(m_mainFrame);
        m_renameEdit->setObjectName(QStringLiteral("IPSRCRENAMEEDIT"));
        m_renameEdit->setFont(Style::font(12, 80));
        m_renameEdit->setStyleSheet(QStringLiteral(
            "background-color:#242424;color:rgb(239,156,0);border-image:url(:/res/Image/HPageOn.png);"));
        connect(m_renameEdit, &QLineEdit::editingFinished, this, &InputSrcCell::RenameEditFinished);
    }
    m_renameLabel->hide();
    m_renameEdit->setText(m_renameLabel->text());
    // The label's geometry is in the main frame's coordinates, the same parent as the edit's.
    m_renameEdit->setGeometry(m_renameLabel->geometry().translated(10, 10));
    m_renameEdit->show();
    m_renameEdit->setFocus();
    m_renameEdit->selectAll();
}

// ---- Drops on tile slots -----------------------------------------------

void InputSrcCell::dragEnterEvent(QDragEnterEvent *event)
{
    // Only drags carrying the input record are accepted, in any mode; dropEvent decides whether
    // the drop lands.
    if (event->mimeData()->hasFormat(QLatin1String(InputRules::dragFormat())))
        event->acceptProposedAction();
    else
        event->ignore();
}

void InputSrcCell::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasFormat(QLatin1String(InputRules::dragFormat())))
        event->acceptProposedAction();
    else
        event->ignore();
}

void InputSrcCell::dragLeaveEvent(QDragLeaveEvent *) {}

// Only the label of the slot under the drop changes here; m_subValue is left to setSubValue.
void InputSrcCell::dropEvent(QDropEvent *event)
{
    const QLatin1String format(InputRules::dragFormat());
    if (!m_tileMode || !event->mimeData()->hasFormat(format)) {
        event->ignore();
        return;
    }
    const QPoint at = event->pos();
    for (int i = 0; i < kSubCells; ++i) {
        if (!m_subFrames[i]->isVisible() || !m_subFrames[i]->geometry().contains(at))
            continue;
        const QString text = InputRules::dropLabel(event->mimeData()->data(format));
        // A short record, or one whose cell is not an input, leaves the slot unchanged.
        if (text.isEmpty()) {
            qDebug("Input drop on tile %d slot %d ignored: no input in the record", m_cellIndex, i);
            event->ignore();
            return;
        }
        m_subLabels[i]->setText(text);
        // A move, the action startDrag allows besides the link it proposes.
        event->setDropAction(Qt::MoveAction);
        event->accept();
        return;
    }
    event->ignore();
}

void InputSrcCell::resizeEvent(QResizeEvent *) {}

void InputSrcCell::changeEvent(QEvent *event)
{
    // Re-reads the translated button texts when the language changes, then passes the event on.
    if (event->type() == QEvent::LanguageChange) {
        m_clear->setText(tr("Clear"));
        m_apply->setText(tr("Apply"));
    }
    QWidget::changeEvent(event);
}
