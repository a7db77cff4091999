// The title strip of the frameless main window and of the embedded panels:
// icon, four texts, three status icons and the minimise, maximise and close
// buttons. Dragging the bar moves its host window.
#pragma once

#include <QColor>
#include <QHash>
#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;

class TitleBar : public QWidget
{
    Q_OBJECT
public:
    enum { kTextCount = 4, kStatusIconCount = 3 };
    // Kinds for removeButtons().
    enum RemoveKind { RemoveMax = 0, RemoveMin = 1, RemoveClose = 2, RemoveMinMax = 3 };

    explicit TitleBar(QWidget *host);

    void setTitleIcon(const QString &path);
    void setLabelText(int index, const QString &text);
    QString labelText(int index) const;
    // An empty path leaves the icon label without a picture.
    void setStatusIcon(int index, const QString &path);
    QString statusIcon(int index) const;
    QLabel *statusIconLabel(int index) const;
    void removeButtons(int kind);
    void setBackgroundColor(const QColor &colour);
    void setMovable(bool movable) { m_movable = movable; }
    bool isMovable() const { return m_movable; }

    // A button with the look of the window buttons (30 x 30, picture only),
    // placed after the status icons, before the window buttons.
    QPushButton *addButton(const QString &iconPath, const QString &objectName);

    QPushButton *minButton() const { return m_minButton; }
    QPushButton *maxButton() const { return m_maxButton; }
    QPushButton *closeButton() const { return m_closeButton; }

public slots:
    void showMin();
    void showMax();
    void showClose();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPixmap statusPicture(const QString &path);

    QWidget *m_host;
    QHBoxLayout *m_row = nullptr;
    bool m_movable = true;
    bool m_pressed = false;
    bool m_moved = false;
    QPoint m_pressOffset;
    QPushButton *m_maxButton = nullptr;
    QPushButton *m_minButton = nullptr;
    QPushButton *m_closeButton = nullptr;
    QLabel *m_icon = nullptr;
    QLabel *m_texts[kTextCount] = {};
    QLabel *m_statusIcons[kStatusIconCount] = {};
    QString m_statusPaths[kStatusIconCount];
    // Status pictures once loaded: the link icon alternates while answers
    // come in, and loading asks the file's time every time.
    QHash<QString, QPixmap> m_statusPictures;
};
