// The INPUT page: the six inputs and two tiles as cells, with the crop, EDID
// and RGB-range dialogs. The layout page owns a second, compact instance as
// its list of draggable inputs.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class CustomMsgBox;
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
    // Draws the whole model (a page built after the processor was read).
    void redrawAll();
    // The main window's full refresh: a visible crop dialog shows the
    // selected input's first sub-source again.
    void refreshCropView();
    void showSubDialog(bool back, int kind);
    void updateSubDialogButtons(int input);
    // Ends a tile the operator began and did not apply: the tile cells show
    // the processor's tiles again (and say so to the layer panel). Leaving
    // the page, a full read and another processor end it.
    void discardTileEdits();
    bool tileBeingEdited(int tile) const { return tile >= 0 && tile < 2 && m_tileEditing[tile]; }

    InputSrcCell *cell(int i) const { return m_cells.value(i); }
    QPushButton *tileSelector(int row, int code) const;
    // The sub-dialogs are built when first asked for (most sessions never
    // open them); they then take the selected input as their target.
    ImageCrop *cropDialog();
    EdidDlg *edidDialog();
    HDMIRGBColorDlg *rgbDialog();
    int selectedInput() const { return m_selectedInput; }
    int selectedArea() const { return m_selectedArea; }
    // The notice of a dialog closed because its input went away, while open.
    CustomMsgBox *notice() const;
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
    void on_sub0CropButton_clicked();
    void on_sub1CropButton_clicked();
    void on_sub2CropButton_clicked();
    void on_sub0EdidButton_clicked();
    void on_sub1EdidButton_clicked();
    void on_sub2EdidButton_clicked();
    void on_rgbRangeButton_clicked();
    void OnClickedTileSelectBtn();

protected:
    void changeEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QList<QPushButton *> subDialogButtons() const;
    // The tiles' own names ("Tile n") in the current language; a name the
    // operator gave stays.
    void retranslateTiles();
    // Shows the input as the selected one and points the sub-dialogs at it;
    // emits nothing, so a refresh may use it.
    void showSelection(int input, int area);
    // The processor reports the input (with at least one sub-source).
    bool inputPresent(int input) const;
    // A refresh closes a dialog whose input went away and says so.
    void closeDialogsOfVanishedInputs();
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
    int m_selectedArea = 0;
    QPointer<CustomMsgBox> m_notice;
    int m_tileCell = 6;
    int m_tileSlot = 0;
    bool m_autoSelect = true;
    // A tile whose members the operator is choosing: reports of the
    // processor leave its slots alone until Apply or Clear, for as long as
    // the processor it was begun on stays the selected one.
    bool m_tileEditing[2] = {false, false};
    QString m_tileEditingMachine;
};
