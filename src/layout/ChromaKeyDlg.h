// The colour key of a layer: minimum and maximum of red, green and blue,
// on/off, and fourteen ready-made threshold sets.
#pragma once

#include "model/MData.h"

#include <QList>
#include <QWidget>

class QPushButton;
class NeoSliderComb;
class TitleBar;

namespace Ui {
class ChromaKeyDlg;
}

class ChromaKeyDlg : public QWidget
{
    Q_OBJECT
public:
    explicit ChromaKeyDlg(QWidget *parent = nullptr);
    ~ChromaKeyDlg() override;

    void setLayer(int layer);
    int currentLayer() const { return m_currentLayer; }
    // Returns null for an index outside 0 to 5.
    NeoSliderComb *slider(int i) const { return m_sliders.value(i); }
    QPushButton *quickSetButton(int i) const { return m_quickSets.value(i); }
    // The button that sets CHROMAONOFF; its checked state follows the record on each refresh.
    QPushButton *onOffButton() const;
    TitleBar *titleBar() const { return m_titleBar; }

signals:
    // Emitted on each refresh and on each click of the on/off button.
    void SigChromakeyOnOff(bool on);
    void DlgClose();

public slots:
    void SetSliderValueChange(float value);
    void on_chromaOnOffButton_clicked(bool on);
    void OnClicked_QuickSetBtn();
    void On_SigUIRefreshLayerChromaKey(int layer);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Null while no processor is selected.
    M_ChromaKeyCfg *record() const;
    void send(M_ChromaKeyCfg *c);
    void refresh();
    void retranslate();

    Ui::ChromaKeyDlg *ui;
    TitleBar *m_titleBar = nullptr;
    QList<NeoSliderComb *> m_sliders;
    QList<QPushButton *> m_quickSets;
    // The layer index given to pageChroma and commandTarget; setLayer changes it and redraws.
    int m_currentLayer = 0;
};
