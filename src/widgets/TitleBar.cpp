/*
 * Builds a horizontal title strip and ties it to a host widget. The row holds, in order, the title
 * icon, a spacing item, four text labels, three status icons, any buttons added later, and the
 * minimise, maximise and close buttons. Those three buttons call the slots that minimise, maximise
 * or restore, and close the host. Pressing and dragging the bar moves the host window, keeping the
 * cursor's offset from the press. Status pictures are cached by path, so switching back and forth
 * between the same files loads each one only once.
 */
#include "widgets/TitleBar.h"

#include "widgets/Style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const char *const kMaxIcon = ":/res/Image/MAX_Window.png";
const char *const kRestoreIcon = ":/res/Image/Restore_window.png";
const char *const kMinIcon = ":/res/Image/Min_Window.png";
const char *const kCloseIcon = ":/res/Image/+Close.png";
// Point sizes of the four texts by index: text 0 is the largest. The array is sized by kTextCount,
// so changing that count needs matching entries here.
const int kTextPointSizes[TitleBar::kTextCount] = {14, 12, 10, 10};
const int kBarHeight = 32;

// Every button on the bar is 30 x 30 with its picture filling it. NoFocus keeps a click on the bar
// from taking keyboard focus away from the host's widgets.
QPushButton *makeButton(QWidget *parent, const QString &icon, const QString &name)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setFixedSize(30, 30);
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(30, 30));
    button->setFocusPolicy(Qt::NoFocus);
    // Only the button: a tooltip takes the style sheet of its widget.
    button->setStyleSheet(QStringLiteral("QPushButton{background-color:transparent;}"));
    return button;
}
} // namespace

TitleBar::TitleBar(QWidget *host)
    : QWidget(host), m_host(host)
{
    setObjectName(QStringLiteral("TitleBar"));

    // The checked state is the bar's record of whether the host is maximised: showMax and
    // mouseMoveEvent both read it.
    m_maxButton = makeButton(this, QString::fromLatin1(kMaxIcon), QStringLiteral("maxButton"));
    m_maxButton->setCheckable(true);
    m_maxButton->setChecked(false);
    m_minButton = makeButton(this, QString::fromLatin1(kMinIcon), QStringLiteral("minButton"));
    m_closeButton = makeButton(this, QString::fromLatin1(kCloseIcon), QStringLiteral("closeButton"));

    m_icon = new QLabel(this);
    m_icon->setFixedSize(30, 30);
    m_icon->setScaledContents(true);

    for (int i = 0; i < kTextCount; ++i) {
        QLabel *text = new QLabel(this);
        text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        text->setStyleSheet(QStringLiteral("color:rgb(239, 156, 0)"));
        // Heaviest weight Qt 5 takes.
        text->setFont(Style::font(kTextPointSizes[i], 99));
        m_texts[i] = text;
    }
    for (int i = 0; i < kStatusIconCount; ++i) {
        QLabel *icon = new QLabel(this);
        icon->setFixedSize(30, 30);
        icon->setScaledContents(true);
        m_statusIcons[i] = icon;
    }

    // The order of the addWidget calls is the order on screen. addButton depends on the status
    // icons coming just before the window buttons.
    auto *row = new QHBoxLayout(this);
    m_row = row;
    row->addWidget(m_icon);
    row->addSpacing(5);
    for (QLabel *text : m_texts)
        row->addWidget(text);
    for (QLabel *icon : m_statusIcons)
        row->addWidget(icon);
    row->addWidget(m_minButton);
    row->addWidget(m_maxButton);
    row->addWidget(m_closeButton);
    row->setSpacing(5);
    row->setContentsMargins(5, 0, 5, 0);

    // Without automatic fill the palette's Window colour would not be painted, and
    // setBackgroundColor would have no visible effect.
    setAutoFillBackground(true);
    setBackgroundColor(Style::kTitleBackground);
    // Only the height is set to 32; the width follows the host at this moment, and a layout may
    // change it later.
    if (m_host)
        resize(m_host->width(), kBarHeight);
    else
        resize(width(), kBarHeight);

    connect(m_minButton, &QPushButton::clicked, this, &TitleBar::showMin);
    connect(m_maxButton, &QPushButton::clicked, this, &TitleBar::showMax);
    connect(m_closeButton, &QPushButton::clicked, this, &TitleBar::showClose);

    // A host without a layout of its own gets one with the bar on top. Hosts
    // that already have one (a main window, a form) keep the bar at their
    // top-left corner and resize it themselves.
    if (m_host && !m_host->layout()) {
        auto *column = new QVBoxLayout(m_host);
        column->addWidget(this);
        column->addStretch();
        column->setSpacing(0);
        column->setContentsMargins(0, 0, 0, 0);
    }
}

QPushButton *TitleBar::addButton(const QString &iconPath, const QString &objectName)
{
    QPushButton *button = makeButton(this, iconPath, objectName);
    // After the status icons and the buttons added before, ahead of the
    // window buttons.
    int at = m_row->indexOf(m_statusIcons[kStatusIconCount - 1]) + 1;
    while (at < m_row->count()) {
        auto *w = qobject_cast<QPushButton *>(m_row->itemAt(at)->widget());
        if (!w || w == m_minButton || w == m_maxButton || w == m_closeButton)
            break;
        ++at;
    }
    m_row->insertWidget(at, button);
    return button;
}

void TitleBar::setTitleIcon(const QString &path)
{
    // A path that does not load gives a null pixmap, and the label then shows nothing.
    m_icon->setPixmap(QPixmap(path));
}

void TitleBar::setLabelText(int index, const QString &text)
{
    // Indexes outside 0 to kTextCount - 1 are ignored, and labelText returns an empty string for
    // them.
    if (index >= 0 && index < kTextCount)
        m_texts[index]->setText(text);
}

QString TitleBar::labelText(int index) const
{
    return (index >= 0 && index < kTextCount) ? m_texts[index]->text() : QString();
}

void TitleBar::setStatusIcon(int index, const QString &path)
{
    if (index < 0 || index >= kStatusIconCount)
        return;
    // The same picture again: nothing to load or repaint.
    if (path == m_statusPaths[index])
        return;
    // The path is stored even when it is empty, so a later call with the same path is skipped by
    // the check above.
    m_statusPaths[index] = path;
    if (path.isEmpty())
        m_statusIcons[index]->clear();
    else
        m_statusIcons[index]->setPixmap(statusPicture(path));
}

QPixmap TitleBar::statusPicture(const QString &path)
{
    // Each distinct path is loaded once and then kept for the life of the bar; insert returns the
    // iterator to the new entry, so both branches end on the stored pixmap.
    auto it = m_statusPictures.constFind(path);
    if (it == m_statusPictures.constEnd())
        it = m_statusPictures.insert(path, QPixmap(path));
    return *it;
}

QString TitleBar::statusIcon(int index) const
{
    return (index >= 0 && index < kStatusIconCount) ? m_statusPaths[index] : QString();
}

QLabel *TitleBar::statusIconLabel(int index) const
{
    return (index >= 0 && index < kStatusIconCount) ? m_statusIcons[index] : nullptr;
}

void TitleBar::removeButtons(int kind)
{
    // Deleting a widget takes it out of its layout. Setting the pointer to nullptr makes the
    // accessors return nullptr, and makes showMax and mouseMoveEvent skip the missing maximise
    // button.
    auto drop = [](QPushButton *&button) {
        delete button;
        button = nullptr;
    };
    switch (kind) {
    case RemoveMax:
        drop(m_maxButton);
        break;
    case RemoveMin:
        drop(m_minButton);
        break;
    case RemoveClose:
        drop(m_closeButton);
        break;
    case RemoveMinMax:
        drop(m_minButton);
        drop(m_maxButton);
        break;
    // Values other than the four RemoveKind values remove nothing.
    default:
        break;
    }
}

void TitleBar::setBackgroundColor(const QColor &colour)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colour);
    setPalette(pal);
}

void TitleBar::showMin()
{
    if (m_host)
        m_host->showMinimized();
}

void TitleBar::showMax()
{
    // The clicked signal arrives after the check toggled, so isChecked() is already the new state:
    // checked means maximise and show the restore picture.
    if (!m_host || !m_maxButton)
        return;
    if (m_maxButton->isChecked()) {
        m_maxButton->setIcon(QIcon(QString::fromLatin1(kRestoreIcon)));
        m_host->showMaximized();
    } else {
        m_maxButton->setIcon(QIcon(QString::fromLatin1(kMaxIcon)));
        m_host->showNormal();
    }
}

void TitleBar::showClose()
{
    if (m_host)
        m_host->close();
}

void TitleBar::mousePressEvent(QMouseEvent *event)
{
    if (m_movable && m_host && event->button() == Qt::LeftButton) {
        m_pressed = true;
        // The offset is the cursor's global position minus the host's position. For example, with
        // the host at (100, 50) and a press at (300, 60), the offset is (200, 10). A move to (350,
        // 80) then puts the host at (150, 70).
        m_pressOffset = event->globalPos() - m_host->pos();
    }
    QWidget::mousePressEvent(event);
}

void TitleBar::mouseMoveEvent(QMouseEvent *event)
{
    if (m_movable && m_pressed && m_host) {
        // Dragging a maximised window first brings it back to normal size.
        if (m_maxButton && m_maxButton->isChecked()) {
            m_maxButton->setIcon(QIcon(QString::fromLatin1(kMaxIcon)));
            m_host->showNormal();
            m_maxButton->setChecked(false);
        }
        m_host->move(event->globalPos() - m_pressOffset);
        m_moved = true;
    }
    QWidget::mouseMoveEvent(event);
}

void TitleBar::mouseReleaseEvent(QMouseEvent *event)
{
    // Any button's release ends the drag, not just the left one.
    m_pressed = false;
    QWidget::mouseReleaseEvent(event);
}
