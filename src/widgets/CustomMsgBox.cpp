/*
 * A frameless message box built from a dark title strip (icon, title, close button) and a content
 * area (wrapped text in a light frame, standard buttons at the right). It shows itself non-modally
 * as soon as it is constructed; exec() shows it again as a modal box. exec() returns the
 * StandardButton that was clicked, and closing it by the close button or a double-click on the
 * icon rejects it. The box can be dragged by a left press, and its button texts are set again
 * after each language change.
 */
#include "widgets/CustomMsgBox.h"

#include "widgets/Style.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

CustomMsgBox::CustomMsgBox(QWidget *parent, const QString &title, const QString &text,
                           QDialogButtonBox::StandardButtons buttons)
    : QDialog(parent), m_title(title), m_text(text), m_buttons(buttons)
{
    setObjectName(QStringLiteral("CustomMsgBox"));
    // Without a system frame there is no title bar, so closing and dragging are handled by this
    // class.
    setWindowFlags(Qt::FramelessWindowHint | Qt::Dialog);
    setWindowTitle(title);
    // This sheet gives the box its 1 px orange border. The inner areas set border:0 so they do not
    // draw one of their own.
    setStyleSheet(QStringLiteral("border:1px solid rgb(239,156,0/*44,112,177*/);"));

    // Title area: icon, title, close button.
    auto *titleArea = new QWidget(this);
    titleArea->setObjectName(QStringLiteral("titleArea"));
    // With the 1 px layout margins and no spacing, the box comes to 432x200: 430 wide, plus 33 +
    // 165 high.
    titleArea->setFixedSize(430, 33);
    titleArea->setStyleSheet(QStringLiteral(
        "QWidget{ margin: 0px;background-color:rgb(46,46,46);border:0px;}"
        "QPushButton{border:0px;margin:0px;}QLabel{border:0px;margin:0px;}"));
    m_iconLabel = new QLabel(titleArea);
    m_iconLabel->setFixedSize(32, 30);
    m_iconLabel->setScaledContents(true);
    m_iconLabel->setPixmap(QPixmap(QStringLiteral(":/TESSARO.ico")));
    // The filter catches a double-click on the icon, which closes the box.
    m_iconLabel->installEventFilter(this);
    m_titleLabel = new QLabel(title, titleArea);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setFont(Style::font(12, 80));
    m_titleLabel->setStyleSheet(QStringLiteral("color: rgb(239, 156, 0)"));
    m_closeButton = new QPushButton(titleArea);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setIcon(style()->standardPixmap(QStyle::SP_DialogCloseButton));
    m_closeButton->setIconSize(QSize(20, 20));
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    auto *titleRow = new QHBoxLayout(titleArea);
    titleRow->setContentsMargins(8, 0, 16, 0);
    titleRow->setSpacing(7);
    titleRow->addWidget(m_iconLabel);
    titleRow->addWidget(m_titleLabel, 1);
    titleRow->addWidget(m_closeButton);

    // Content area: the text in its light frame, the buttons below at the right.
    auto *contentArea = new QWidget(this);
    contentArea->setObjectName(QStringLiteral("contentArea"));
    contentArea->setFixedSize(430, 165);
    contentArea->setStyleSheet(
        QStringLiteral("QWidget{background:rgb(64,64,64/*213, 239, 252*/);border:0px;}"));
    auto *textFrame = new QWidget(contentArea);
    textFrame->setObjectName(QStringLiteral("textFrame"));
    // A plain QWidget paints its style-sheet background and border only with this attribute set.
    textFrame->setAttribute(Qt::WA_StyledBackground);
    textFrame->setStyleSheet(QStringLiteral(
        "#textFrame{border: 1px solid rgb(44, 112, 177); background : rgb(215,215,215/*255, 255, 255*/);}"));
    m_textLabel = new QLabel(text, textFrame);
    m_textLabel->setObjectName(QStringLiteral("textLabel"));
    m_textLabel->setWordWrap(true);
    m_textLabel->setAlignment(Qt::AlignCenter);
    m_textLabel->setFont(Style::font(14, 80));
    m_textLabel->setStyleSheet(QStringLiteral(
        "border: 0px;font-family:Microsoft YaHei UI;font-size:16px;color:rgb(74,74,74);"
        "background:transparent;"));
    auto *textColumn = new QVBoxLayout(textFrame);
    textColumn->setContentsMargins(48, 30, 48, 10);
    textColumn->addWidget(m_textLabel, 0, Qt::AlignCenter);

    m_buttonBox = new QDialogButtonBox(buttons, contentArea);
    m_buttonBox->setFont(Style::font(12, 80));
    // Each button is text only, 84x30, with the box's font and the shared button sheet.
    for (QAbstractButton *button : m_buttonBox->buttons()) {
        button->setIcon(QIcon());  // text only, whatever the desktop's habit
        button->setFixedSize(84, 30);
        button->setFont(m_buttonBox->font());
        button->setStyleSheet(QString::fromLatin1(Style::kMsgBoxButton));
    }
    auto *buttonRow = new QWidget(contentArea);
    buttonRow->setStyleSheet(QStringLiteral("border:0px"));
    auto *buttonLayout = new QHBoxLayout(buttonRow);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    buttonLayout->addWidget(m_buttonBox, 0, Qt::AlignRight);

    auto *contentColumn = new QVBoxLayout(contentArea);
    contentColumn->setContentsMargins(8, 8, 8, 8);
    contentColumn->addWidget(textFrame, 1);
    contentColumn->addWidget(buttonRow);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    column->addWidget(titleArea);
    column->addWidget(contentArea);

    translateButtons();
    connect(m_buttonBox, &QDialogButtonBox::clicked, this, &CustomMsgBox::onButtonClicked);
    connect(m_closeButton, &QPushButton::clicked, this, &CustomMsgBox::sltOnBtnClose);

    // The box is visible as soon as it is constructed; a caller that wants a modal answer calls
    // exec(), which hides it and shows it again.
    show();
}

int CustomMsgBox::exec()
{
    // The box showed itself non-modally; show it again as a modal one.
    if (isVisible())
        hide();
    return QDialog::exec();
}

void CustomMsgBox::onButtonClicked(QAbstractButton *button)
{
    // The result is the StandardButton value, not Accepted or Rejected, so callers compare exec()
    // with QDialogButtonBox::Ok and the like.
    done(int(m_buttonBox->standardButton(button)));
}

void CustomMsgBox::sltOnBtnClose()
{
    // Closing a visible dialog rejects it, so exec() then returns 0.
    close();
}

void CustomMsgBox::translateButtons()
{
    // Both Ok and Yes are labelled "Ok".
    for (auto which : {QDialogButtonBox::Ok, QDialogButtonBox::Yes}) {
        if (QPushButton *button = m_buttonBox->button(which))
            button->setText(tr("Ok"));
    }
    if (QPushButton *button = m_buttonBox->button(QDialogButtonBox::Cancel))
        button->setText(tr("Cancel"));
}

void CustomMsgBox::changeEvent(QEvent *event)
{
    // The button box resets its standard texts when the event reaches it,
    // which is after this handler: translate once it is through.
    if (event->type() == QEvent::LanguageChange)
        QMetaObject::invokeMethod(this, &CustomMsgBox::translateButtons, Qt::QueuedConnection);
    QDialog::changeEvent(event);
}

void CustomMsgBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        // The offset is measured in global coordinates. For example, a press at (500,300) on a box
        // at (400,250) gives (100,50); moving the pointer to (600,320) then places the box at
        // (500,270).
        m_pressOffset = event->globalPos() - pos();
        event->accept();
        return;
    }
    QDialog::mousePressEvent(event);
}

void CustomMsgBox::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressed && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPos() - m_pressOffset);
        event->accept();
        return;
    }
    QDialog::mouseMoveEvent(event);
}

void CustomMsgBox::mouseReleaseEvent(QMouseEvent *event)
{
    // Any release ends the drag, so a later move without a fresh press does not move the box.
    m_pressed = false;
    QDialog::mouseReleaseEvent(event);
}

bool CustomMsgBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_iconLabel && event->type() == QEvent::MouseButtonDblClick) {
        close();
        // The double-click is consumed, so the label never sees it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
