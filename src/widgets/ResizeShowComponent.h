// Shows one rectangle of a larger real area to scale and lets the operator
// move it and drag its corners and edges; reports it in real units.
#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>

class QFrame;

class ResizeShowComponent : public QWidget
{
    Q_OBJECT
public:
    explicit ResizeShowComponent(QWidget *parent = nullptr);

    void setRealRange(int left, int top, int right, int bottom);
    void setRealRect(int left, int top, int right, int bottom);
    void setMinRealSize(int w, int h);

    QRect realRect() const { return m_realRect; }
    QRect realRange() const { return m_realRange; }
    // Whether a range of some size is set; without one nothing is drawn and
    // the mouse reports nothing.
    bool hasRange() const { return m_realRange.isValid(); }
    float scaleX() const { return m_scaleX; }
    float scaleY() const { return m_scaleY; }
    QRect frameRect() const;
    int hitRegion() const { return m_hitRegion; }
    // Region 0-8 under a point for the frame geometry f, 9 none.
    static int regionAt(const QPoint &p, const QRect &f);

signals:
    void SigRealSize(QRect rect, bool released);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QRect realFromFrame(const QRect &f);

    QFrame *m_frame = nullptr;
    int m_hitRegion = 9;
    bool m_dragged = false;  // the grabbed frame moved since the press
    QPoint m_lastPoint{0, 0};
    QRect m_realRect;
    QRect m_realRange;
    float m_scaleX = 10.0f;
    float m_scaleY = 10.0f;
    int m_minRealW = 0;
    int m_minRealH = 0;
    float m_minFrameW = 10.0f;
    float m_minFrameH = 10.0f;
};
