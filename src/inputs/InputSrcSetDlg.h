// The INPUT page: the six inputs and two tiles as cells, with the crop, EDID
// and RGB-range dialogs. The layout page owns a second, compact instance as
// its list of draggable inputs.
#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class EdidDlg;
class HDMIRGBColorDlg;
class ImageCrop;
class InputSrcCell;
class QPushButton;

namespace Ui {
class InputSrcSetDlg;
}

class InputSrcSetDlg : public QWidget
{
    Q_OBJECT
public:
    enum { kCellCount = 8, kTileRows = 2, kSelectorsPerRow = 8 };
    enum SubDialog { CropDialog = 0, EdidDialog = 1, RgbDialog = 2 };

    explicit InputSrcSetDlg(QWidget *parent = nullptr);
    ~InputSrcSetDlg() override;

    // Compact form beside the layout canvas: no sub-cells, no sub-dialog buttons.
    void setCompactMode();
    bool isCompact() const { return !m_autoSelect; }
    // Sets a cell's user-name label only.
    void setCellRenameText(int cell, const QString &name);
    QString cellRenameText(int cell) const;
    // The main window's full refresh: a visible crop dialog shows the
    // selected input's first sub-source again.
    void refreshCropView();
    void showSubDialog(bool back, int kind);
    void updateSubDialogButtons(int input);

    InputSrcCell *cell(int i) const { return m_cells.value(i); }
    QPushButton *tileSelector(int row, int code) const;
    // The sub-dialogs are built when first asked for (most sessions never
    // open them); they then take the selected input as their target.
    ImageCrop *cropDialog();
    EdidDlg *edidDialog();
    HDMIRGBColorDlg *rgbDialog();
    int selectedInput() const { return m_selectedInput; }
    int tileCell() const { return m_tileCell; }
    int tileSlot() const { return m_tileSlot; }

signals:
    void ChangeInputSrcEvent(int input, int area, bool rightHalf, QString typeName);
    void SigRenameInputSrc(int cell, QString name);
    void SigInputTileEnable(int cell, bool usable);
    void SigChangeInputSubSrc(int input, int subSource);

public slots:
    void OnClickCell(int cell, int area);
    void OnClickInputSrc(int input, int area);
    void On_CropSetDlgCLose();
    void On_EdidDlgCLose();
    void On_RGBColorDlgCLose();
    void On_SigUIRefreshInputCfg();
    void On_SigUIRefreshInputTile();
    void On_SigClickInputSubSrc(int cell, int sub);
    void On_SigRenameInputSrc(int cell, QString name);
    void On_SigUIRefreshInputSignal(int input, int sub);
    void On_SigUIRefreshInputCrop(int input, int sub);
    void On_SigUIRefreshInputEdid(int input, int sub);
    void On_SigClearBtn(int cell);
    void On_SigConfirmBtn(int cell);
    void On_SigRenameToInputSrc(int cell, QString name);
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();
    void on_pushButton_3_clicked();
    void on_pushButton_4_clicked();
    void on_pushButton_5_clicked();
    void on_pushButton_6_clicked();
    void on_pushButton_7_clicked();
    void OnClickedTileSelectBtn();

protected:
    void changeEvent(QEvent *event) override;

private:
    QList<QPushButton *> subDialogButtons() const;
    void setInputSelectorsEnabled(int input, bool on);
    void setTileRowVisible(int row, bool on);
    bool tileValid(const int codes[4]) const;
    void openCrop(int sub);
    void openEdid(int sub);

    Ui::InputSrcSetDlg *ui;
    QList<InputSrcCell *> m_cells;
    QPushButton *m_selectors[kTileRows][kSelectorsPerRow] = {};
    ImageCrop *m_crop = nullptr;
    EdidDlg *m_edid = nullptr;
    HDMIRGBColorDlg *m_rgb = nullptr;
    // The sub-dialogs' target: the input and area last clicked.
    int m_dialogInput = 0;
    int m_dialogArea = 0;
    int m_selectedInput = 0;
    int m_tileCell = 6;
    int m_tileSlot = 0;
    bool m_autoSelect = true;
    // A tile whose members the operator is choosing: reports of the
    // processor leave its slots alone until Apply or Clear.
    bool m_tileEditing[2] = {false, false};
};
