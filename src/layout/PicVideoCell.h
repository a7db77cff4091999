// One cell of the layout canvas: an output window or a layer, kept in device
// pixels and shown scaled down by the canvas scale.
#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

class QPushButton;

class PicVideoCell : public QWidget
{
    Q_OBJECT
public:
    // Regions a press can grab, see hitRegionAt().
    enum { RegionNone = 9 };
    // Edge or corner shown by the snap marker.
    enum { MarkerLeft = 0, MarkerTop = 1, MarkerRight = 2, MarkerBottom = 3,
           MarkerTopLeft = 5, MarkerBottomLeft = 6, MarkerTopRight = 7,
           MarkerBottomRight = 8, MarkerNone = 10 };

    explicit PicVideoCell(QWidget *parent = nullptr);

    // Device rectangle -> canvas rectangle (scale reduced to single precision).
    static QRect toCanvas(const QRect &device, double scaleX, double scaleY);
    // Canvas rectangle -> device rectangle (double precision).
    static QRect toDevice(const QRect &canvas, double scaleX, double scaleY);
    // Region under a point in cell coordinates for a cell of w x h (0-8, 9 none).
    static int hitRegionAt(const QPoint &p, int w, int h);

    void setDeviceRect(int left, int top, int right, int bottom);
    void setDeviceRect(const QRect &r) { setDeviceRect(r.left(), r.top(), r.right(), r.bottom()); }
    QRect deviceRect() const { return m_deviceRect; }
    void setPreviousRect(const QRect &r) { m_previousRect = r; }
    QRect previousRect() const { return m_previousRect; }
    void setLimitRect(const QRect &r);
    QRect limitRect() const { return m_limitRect; }
    QRect limitCanvasRect() const { return m_limitCanvasRect; }
    void setScale(double sx, double sy);
    double scaleX() const { return m_scaleX; }
    double scaleY() const { return m_scaleY; }
    // Shows the device rectangle at the current scale.
    void applyCanvasGeometry();

    void setTitle(const QString &t) { m_title = t; update(); }
    QString title() const { return m_title; }
    void setSubtitle(const QString &t) { m_subtitle = t; update(); }
    QString subtitle() const { return m_subtitle; }
    void setSelected(bool on) { m_selected = on; update(); }
    bool isSelected() const { return m_selected; }
    void setIsOutput(bool on) { m_isOutput = on; }
    bool isOutput() const { return m_isOutput; }
    void setResizeLocked(bool on) { m_resizeLocked = on; }
    bool isResizeLocked() const { return m_resizeLocked; }
    void setCloseHidden(bool hide);
    bool isCloseHidden() const { return m_closeHidden; }
    void setOn(bool on) { m_on = on; }
    bool isOn() const { return m_on; }
    void setInputIndex(int i) { m_inputIndex = i; }
    int inputIndex() const { return m_inputIndex; }
    void setAreaIndex(int a) { m_areaIndex = a; }
    int areaIndex() const { return m_areaIndex; }
    void setIndex(int i) { m_index = i; }
    int index() const { return m_index; }

    // Drag state, driven by the canvas.
    void setPressPoint(const QPoint &p) { m_pressPoint = p; }
    QPoint pressPoint() const { return m_pressPoint; }
    void setHitRegion(int r) { m_hitRegion = r; }
    int hitRegion() const { return m_hitRegion; }
    void setSnapMarker(int m) { m_snapMarker = m; }
    int snapMarker() const { return m_snapMarker; }

    QPushButton *closeButton() const { return m_closeButton; }
    // Closes the cell and clears on without announcing it.
    void turnOff();

    // Flat fill colour of an output cell or of a layer cell by index.
    static QColor fillColour(bool isOutput, int index);

public slots:
    // The close button: closes the cell and announces it with SigCellOff.
    void showClose();

signals:
    void SigCellOff(int index, bool isOutput);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPushButton *m_closeButton = nullptr;
    QPoint m_pressPoint{0, 0};
    int m_hitRegion = RegionNone;
    int m_snapMarker = MarkerNone;
    QString m_title;
    QString m_subtitle;
    QRect m_deviceRect;
    QRect m_previousRect;
    QRect m_limitRect;
    QRect m_limitCanvasRect;
    bool m_selected = false;
    bool m_isOutput = false;
    bool m_resizeLocked = false;
    bool m_closeHidden = false;
    bool m_on = false;
    int m_inputIndex = 0;
    int m_areaIndex = 0;
    double m_scaleX = 8.0;
    double m_scaleY = 8.0;
    int m_index = 0;
    QFont m_font;
};
