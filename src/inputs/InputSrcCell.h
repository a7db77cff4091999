// One cell of the input page: an input (its source label, signal, user name
// and sub-source buttons) or a tile (its member list, Apply and Clear, and
// four member slots). A cell is the drag source of an input onto a layer of
// the layout canvas, and a tile's slots take such drops.
#pragma once

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QMimeData;
class QPushButton;

class InputSrcCell : public QWidget
{
    Q_OBJECT
public:
    enum { kSubCells = 4 };

    explicit InputSrcCell(int cellIndex, QWidget *parent = nullptr);

    int cellIndex() const { return m_cellIndex; }

    void setSourceLabel(const QString &text);
    QString sourceLabel() const;
    void setRenameLabel(const QString &text);
    QString renameLabel() const;
    void setSignalText(const QString &text);
    QString signalText() const;
    void setSubCellText(int i, const QString &text);
    QString subCellText(int i) const;
    void setSubCellCount(int n);
    int subCellCount() const { return m_subCount; }
    // Hidden sub-cells keep their room (so that the cells of a page line up)
    // unless a list without sub-cells gives it to the main frame.
    void setKeepSubCellRoom(bool keep);
    // The narrow list beside the canvas: no signal text, labels by content.
    void setNarrow(bool narrow);
    void setSubCellEnabled(int i, bool on);
    bool isSubCellEnabled(int i) const;
    void selectSubCell(int i, bool announce);
    bool isSubSelected(int i) const { return i >= 0 && i < kSubCells && m_subSelected[i]; }
    void setShowRight(bool on);
    bool splitShown() const { return m_splitShown; }
    void setTileMode(bool on);
    bool tileMode() const { return m_tileMode; }
    void setSelected(bool on, int area);
    bool isSelected() const { return m_selected; }
    int selectedArea() const { return m_selectedArea; }
    void setSignalOn(bool on);
    bool signalOn() const;
    void setSubCellSignalOn(int i, bool on);
    bool subCellSignalOn(int i) const;
    void setSubValue(int i, int code);
    int subValue(int i) const { return (i >= 0 && i < kSubCells) ? m_subValue[i] : 255; }
    void setApplyEnabled(bool on);
    bool applyEnabled() const;
    void setApplied(bool on);
    bool applied() const { return m_applied; }
    void setPresent(bool on) { m_present = on; }
    bool present() const { return m_present; }
    void setEnabledForDrag(bool on) { m_enabledForDrag = on; }
    bool enabledForDrag() const { return m_enabledForDrag; }
    void setActiveType(int type) { m_activeType = type; }
    int activeType() const { return m_activeType; }
    void setActiveSub(int sub) { m_activeSub = sub; }
    int activeSub() const { return m_activeSub; }

    // The drag record for a drag that starts at `pressAt` (cell coordinates).
    QByteArray dragRecordAt(const QPoint &pressAt) const;
    // Where the right-half frame lies in cell coordinates (empty when hidden).
    QRect rightFrameRect() const;
    QRect mainFrameRect() const;
    QRect subCellRect(int i) const;
    QRect renameLabelRect() const;
    QLineEdit *renameEdit() const { return m_renameEdit; }

signals:
    void ClickInputSrcEvent(int cell, int area);
    void SigClickInputSubSrc(int cell, int sub);
    void SigRenameInputSrc(int cell, QString name);
    void SigInputClearBtn(int cell);
    void SigInputApplyBtn(int cell);

public slots:
    void OnClickClearBtn();
    void OnClickConfirmBtn();
    void RenameEditFinished();

protected:
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void restyle();
    void restyleSubCell(int i);
    void startDrag();

    int m_cellIndex;
    int m_activeSub = 0;
    int m_activeType = 0;
    int m_subValue[kSubCells] = {255, 255, 255, 255};
    bool m_subSelected[kSubCells] = {};
    int m_subCount = kSubCells;
    bool m_tileMode = false;
    bool m_present = true;
    bool m_splitShown = false;
    bool m_enabledForDrag = true;
    bool m_applied = true;
    bool m_selected = false;
    int m_selectedArea = 0;
    bool m_dragLatch = true;
    QPoint m_pressPos;
    QString m_labelText;

    QFrame *m_mainFrame = nullptr;
    QPushButton *m_signal = nullptr;
    QLabel *m_sourceLabel = nullptr;
    QLabel *m_signalLabel = nullptr;
    QLabel *m_renameLabel = nullptr;
    QPushButton *m_clear = nullptr;
    QPushButton *m_apply = nullptr;
    QFrame *m_rightFrame = nullptr;
    QLabel *m_rightLabel = nullptr;
    QFrame *m_subFrames[kSubCells] = {};
    QPushButton *m_subSignals[kSubCells] = {};
    QLabel *m_subLabels[kSubCells] = {};
    QLineEdit *m_renameEdit = nullptr;
};
