// The INPUT page: the six inputs and two tiles as cells, with the crop, EDID
// and RGB-range dialogs. The layout page owns a second, compact instance as
// its list of draggable inputs.
#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;

namespace Ui {
class InputSrcSetDlg;
}

class InputSrcSetDlg : public QWidget
{
    Q_OBJECT
public:
    enum { kCellCount = 8 };

    explicit InputSrcSetDlg(QWidget *parent = nullptr);
    ~InputSrcSetDlg() override;

    // Compact form beside the layout canvas: no sub-dialog buttons.
    void setCompactMode();
    bool isCompact() const { return m_compact; }
    // Sets a cell's user-name label only.
    void setCellRenameText(int cell, const QString &name);
    QString cellRenameText(int cell) const;
    // Refreshes the crop dialog while it is shown (full redraw of the window).
    void refreshCropView();

signals:
    void ChangeInputSrcEvent(int input, int area, bool rightHalf, QString typeName);
    void SigRenameInputSrc(int cell, QString name);
    void SigInputTileEnable(int cell, bool usable);
    void SigChangeInputSubSrc(int input, int subSource);

public slots:
    void OnClickCell(int cell, int area);
    void On_SigRenameInputSrc(int cell, QString name);
    void On_SigRenameToInputSrc(int cell, QString name);
    void On_SigUIRefreshInputCfg();

protected:
    void changeEvent(QEvent *event) override;

private:
    QString cellCaption(int cell) const;

    Ui::InputSrcSetDlg *ui;
    QList<QLabel *> m_cells;
    QString m_names[kCellCount];
    int m_selectedCell = -1;
    bool m_compact = false;
};
