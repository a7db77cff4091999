// The layout canvas: the processor's output space with one cell per output
// window and one per layer. It turns mouse gestures and input drops into
// signals; it never talks to the processor itself.
#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

class QLabel;

class CanvasNudge;
class PicVideoCell;

// The input drag record ("INFO") as the canvas reads it.
struct InputDragInfo {
    int input = 0;   // 0-5 inputs, 6-7 tiles
    int area = 0;    // 0 left or whole, otherwise right half
    bool split = false;
    int type = 0;    // signal type 0-4
};

class PaintCellCtrl : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kSnapTolerance = 5;  // canvas pixels
    static constexpr int kDragRecordSize = 20;
    static const char *const kDragFormat;     // "INFO"

    explicit PaintCellCtrl(QWidget *parent = nullptr);

    // Name of a signal type 0-4, empty for any other value.
    static QString typeName(int type);
    // Label of layer `index` showing an input (0-5), a tile (6-7) or a
    // source the processor reported outside both (unknownSource).
    static QString layerLabel(int index, int input, int area, bool split, const QString &type);
    // The input code of a source number the processor reported that names
    // no input or tile: labelled "Unknown (n)", selecting no input cell.
    static int unknownSource(int reported) { return -1 - reported; }
    // Reads an "INFO" record; false when it is too short or names no input.
    static bool parseDragRecord(const QByteArray &data, InputDragInfo *info);

    void setScale(double sx, double sy);
    double scaleX() const { return m_scaleX; }
    double scaleY() const { return m_scaleY; }

    void setOutputCell(int left, int top, int right, int bottom, int index, bool on);
    void setLayerCell(int left, int top, int right, int bottom, int index, bool on, int input,
                      int area, bool split, int type, bool announce);
    void setOutputRect(int index, const QRect &r);
    void setLayerRect(int index, const QRect &r);
    void setLayerLimitRect(int index, const QRect &r);
    void setLayerResizeLocked(int index, bool locked);
    void setLayerSubtitle(int index, const QString &text);
    void setCloseButtonHidden(int index, bool hide, bool outputList);
    void setMaxLayers(int n) { m_maxLayers = n; }
    int maxLayers() const { return m_maxLayers; }
    void enterLayerView();
    void enterOutputView();
    bool isLayerView() const { return m_layerView; }
    void hideLayerCells();
    void showLayerCells();
    void reannounceSelection();

    // A note for every cell the view shows that lies (partly) beyond the
    // canvas's left or top edge, where its own label cannot be seen: the
    // text and where the canvas draws it, at the edge nearest the cell.
    struct OffCanvasNote {
        QString text;
        QPoint at;
    };
    QList<OffCanvasNote> offCanvasNotes() const;
    // The labels that show those notes (some may be hidden).
    const QList<QLabel *> &offCanvasNoteLabels() const { return m_noteLabels; }

    // The cell the arrow keys move: the selected layer in the layer view,
    // the selected output window otherwise (nullptr when none is shown).
    PicVideoCell *selectedCell() const;
    // Where the arrow keys put a cell: moved by (dx, dy) device pixels, or
    // with resize its width and height changed by them, kept inside the
    // limits a drag keeps to.
    QRect nudgedRect(const PicVideoCell *cell, int dx, int dy, bool resize) const;
    QRect nudgedRect(const PicVideoCell *cell, const QRect &from, int dx, int dy, bool resize) const;
    // The arrow keys' sender (made at the first key).
    CanvasNudge *nudge();

    const QList<PicVideoCell *> &layerCells() const { return m_layerCells; }
    const QList<PicVideoCell *> &outputCells() const { return m_outputCells; }
    PicVideoCell *layerCell(int index) const;
    PicVideoCell *outputCell(int index) const;
    int layersOn() const;

public slots:
    void OnChangeCellInput(int input, int area, bool split, QString type);
    void On_ChangeInputSrcEvent(int layer, int input, int area, bool split, QString type,
                                bool announce);
    void On_ChangeInputSrcEvent(int layer, int input, int area, bool split, QString type);
    void On_SigSelectOpCell(int index);
    void On_SigSelectLayerCell(int index);
    void On_SigCellOff(int index, bool isOutput);

signals:
    void SigMouseMoveLayerCell(QRect rect);
    void SigMouseMoveOPCell(QRect rect);
    void SigClickLayerCell(int index);
    void ClickCellEvent(int input, int area);
    void SigClickOutputCell(int index);
    void SigOutputCellOnOff(int index, bool on);
    void SigLayerCellOnOff(int index, bool on);
    void SigLayerInputSrcChange(int layer, int input, int area);

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // "Output" and the output's number, in the current language.
    static QString outputTitle(int number);
    PicVideoCell *createCell(bool isOutput, int index);
    void pressCell(PicVideoCell *cell, const QPoint &pos);
    void moveCell(PicVideoCell *cell, const QPoint &pos);
    void releaseCell(PicVideoCell *cell);
    void fitLayer(PicVideoCell *cell);
    void changeInput(PicVideoCell *cell, int input, int area, bool split, const QString &type);
    void scheduleOffCanvasNotes();
    void showOffCanvasNotes();

    QList<PicVideoCell *> m_layerCells;
    QList<PicVideoCell *> m_outputCells;
    bool m_dragMoved = false;
    bool m_layerView = false;
    double m_scaleX = 8.0;
    double m_scaleY = 8.0;
    int m_maxLayers = 4;
    QList<QLabel *> m_noteLabels;
    bool m_notesPending = false;
    CanvasNudge *m_nudge = nullptr;
    // The cell the current key burst moves and where its last key put it.
    QPointer<PicVideoCell> m_nudgeCell;
    QRect m_nudgeAim;
};
