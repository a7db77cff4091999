// The picture page's rules with the engine's queue tapped: colour
// temperature presets and custom levels, refreshes that never send, the tabs
// of each working mode, Reset all and the brightness level, and the colour
// management panel's scenes and gamma.
#include "PictureTestUtil.h"

#include "widgets/AppResources.h"
#include "widgets/Language.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using namespace picturetest;
using shelltest::clickStandard;
using shelltest::whenModalBox;

namespace {

const QString kMachineIp = QStringLiteral("127.0.77.12");
constexpr uint16_t kPictureCode = 0x0651;
constexpr uint16_t kSystemCode = 0x0601;

MData &model()
{
    return *GetMiddleHandler()->currentModel();
}

QList<uint16_t> codes(const QList<Sent> &sent)
{
    QList<uint16_t> out;
    for (const Sent &s : sent)
        out << s.code;
    return out;
}

} // namespace

class TestPicturePage : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSR_PicSetDlg> m_page;
    std::unique_ptr<CommandTap> m_tap;

    QTabWidget *tabs() const { return m_page->findChild<QTabWidget *>(QStringLiteral("layerTabs")); }

    // The model a processor in this working mode would report; the page redrawn from it.
    void loadModel(int workMode)
    {
        MData &m = model();
        m = MData();
        m.SYSTEMWORK = workMode;
        for (int layer = 0; layer < kMosaicLayers; ++layer) {
            if (M_PictureCfg *p = pagePictureOf(m, layer))
                *p = {60, 61, 62, 2, 140, 141, 142};
        }
        m_page->refreshAll();
        m_tap->sent();
    }

private slots:
    void initTestCase()
    {
        initAppResources();
        MiddleHandler *engine = GetMiddleHandler();
        MachineEntry e;
        e.IP = kMachineIp;
        engine->machineList() << e;
        engine->selectMachine(kMachineIp);
        m_tap = std::make_unique<CommandTap>();
        m_page = std::make_unique<TSR_PicSetDlg>();
        m_page->show();
    }

    void cleanupTestCase()
    {
        m_page.reset();
        m_tap.reset();
    }

    void init() { loadModel(MOSAIC_MODE); }

    // A preset sends its mode with the record's levels unchanged; the
    // colour sliders show the preset and stay disabled.
    void presetSendsModeWithUnchangedLevels()
    {
        LayerPicSetTabDlg *tab = m_page->tab(1);
        colourList(tab)->setCurrentIndex(5);  // 9300K
        const QList<Sent> sent = m_tap->sent();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].code, kPictureCode);
        // mode, group, layer, kind, levels, 50, 50, colour mode, R, G, B
        QCOMPARE(sent[0].payload.left(13).toHex(' '), QByteArray("00 00 01 01 3c 3d 3e 32 32 05 8c 8d 8e"));
        QCOMPARE(colourLevels(tab), (QList<int>{107, 112, 128}));
        QVERIFY(!colourSlidersEnabled(tab));
        QCOMPARE(pagePictureOf(model(), 1)->COLORTEMPMODE, 5);
    }

    // "Custom" shows the layer's last custom levels, and a colour slider
    // edits the record's level.
    void customRestoresLastLevels()
    {
        LayerPicSetTabDlg *tab = m_page->tab(0);
        M_PictureCfg &p = *pagePictureOf(model(), 0);
        p.COLORTEMPMODE = 8;
        emit GetMiddleHandler()->SigUIRefreshPictureData(0);
        QCOMPARE(colourLevels(tab), (QList<int>{140, 141, 142}));
        QVERIFY(colourSlidersEnabled(tab));

        colourList(tab)->setCurrentIndex(0);  // 4000K
        QCOMPARE(colourLevels(tab), (QList<int>{128, 107, 81}));
        colourList(tab)->setCurrentIndex(8);
        QCOMPARE(colourLevels(tab), (QList<int>{140, 141, 142}));
        QVERIFY(colourSlidersEnabled(tab));
        QCOMPARE(codes(m_tap->sent()), (QList<uint16_t>{kPictureCode, kPictureCode}));

        typeInto(tab->slider(PIC_RED), "150");
        const QList<Sent> sent = m_tap->sent();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].at(9), 8);
        QCOMPARE(sent[0].at(10), 150);
        QCOMPARE(int(p.COLORTEMPR), 150);
        // The moved level is the custom entry from now on.
        colourList(tab)->setCurrentIndex(2);
        colourList(tab)->setCurrentIndex(8);
        QCOMPARE(colourLevels(tab), (QList<int>{150, 141, 142}));
    }

    // A refresh redraws the tab, changes the list's entry and sends
    // nothing; the operator's next choice is sent as usual.
    void refreshSendsNothing_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QList<int>>("levels");
        QTest::newRow("preset") << 3 << 3 << QList<int>{119, 120, 128};
        QTest::newRow("custom") << 8 << 8 << QList<int>{140, 141, 142};
        QTest::newRow("not in the list") << 12 << -1 << QList<int>{140, 141, 142};
    }
    void refreshSendsNothing()
    {
        QFETCH(int, mode);
        QFETCH(int, entry);
        QFETCH(QList<int>, levels);
        LayerPicSetTabDlg *tab = m_page->tab(2);
        M_PictureCfg &p = *pagePictureOf(model(), 2);
        p.COLORTEMPMODE = mode;
        p.CONTRAST = 33;
        emit GetMiddleHandler()->SigUIRefreshPictureData(2);
        QVERIFY(m_tap->sent().isEmpty());
        QCOMPARE(colourList(tab)->currentIndex(), entry);
        QCOMPARE(colourLevels(tab), levels);
        QCOMPARE(tab->slider(PIC_CONTRAST)->slider()->value(), 33);
        QCOMPARE(colourSlidersEnabled(tab), mode == 8);

        colourList(tab)->setCurrentIndex(4);
        const QList<Sent> sent = m_tap->sent();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].at(9), 4);
    }

    // Only the tab of the refreshed layer redraws.
    void refreshOfAnotherLayer()
    {
        pagePictureOf(model(), 3)->BRIGHTNESS = 5;
        emit GetMiddleHandler()->SigUIRefreshPictureData(1);
        QCOMPARE(m_page->tab(3)->slider(PIC_BRIGHTNESS)->slider()->value(), 60);
        emit GetMiddleHandler()->SigUIRefreshPictureData(3);
        QCOMPARE(m_page->tab(3)->slider(PIC_BRIGHTNESS)->slider()->value(), 5);
        QVERIFY(m_tap->sent().isEmpty());
    }

    // Tabs and titles by working mode, and the target of a picture command.
    void tabsOfEachMode_data()
    {
        QTest::addColumn<int>("workMode");
        QTest::addColumn<QString>("enabled");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QByteArray>("target");  // of layer 1
        QTest::newRow("mosaic") << int(MOSAIC_MODE) << "1111"
                                << QStringList{"layer-1", "layer-2", "layer-3", "layer-4"} << QByteArray("00 00 01");
        QTest::newRow("switcher") << int(SWITCHER_MODE) << "1110"
                                  << QStringList{"layer-1", "layer-2", "layer-3", "layer-4"} << QByteArray("02 01 01");
        QTest::newRow("backup") << int(BACKUP_MODE) << "1100"
                                << QStringList{"Backup Layer", "Main Layer", "layer-3", "layer-4"}
                                << QByteArray("04 00 01");
    }
    void tabsOfEachMode()
    {
        QFETCH(int, workMode);
        QFETCH(QString, enabled);
        QFETCH(QStringList, titles);
        QFETCH(QByteArray, target);
        // Titles left from another mode must be replaced.
        for (int i = 0; i < kMosaicLayers; ++i)
            tabs()->setTabText(i, "stale");
        loadModel(workMode);
        MData &m = model();
        m.M_BackupLayerCfg.M_LayerCfg[0].LAYERBMAIN = 1;
        m.M_BackupLayerCfg.M_LayerCfg[1].LAYERBMAIN = 0;
        m_page->refreshAll();
        QString on;
        QStringList shown;
        for (int i = 0; i < kMosaicLayers; ++i) {
            on += tabs()->isTabEnabled(i) ? '1' : '0';
            shown << tabs()->tabText(i);
        }
        QCOMPARE(on, enabled);
        QCOMPARE(shown, titles);
        QCOMPARE(m_page->tab(1)->slider(PIC_SATURATION)->slider()->value(), 62);

        typeInto(m_page->tab(1)->slider(PIC_SATURATION), "70");
        const QList<Sent> sent = m_tap->sent();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].payload.left(3).toHex(' '), target);
        QCOMPARE(sent[0].at(6), 70);
        QCOMPARE(int(pagePictureOf(m, 1)->SATURATION), 70);
    }

    // In the backup mode a layer refresh retitles only that layer's tab.
    void backupTitlesFollowTheMainFlag()
    {
        loadModel(BACKUP_MODE);
        MData &m = model();
        m.M_BackupLayerCfg.M_LayerCfg[0].LAYERBMAIN = 0;
        m.M_BackupLayerCfg.M_LayerCfg[1].LAYERBMAIN = 1;
        emit GetMiddleHandler()->SigUIRefreshLayerData(0);
        QCOMPARE(tabs()->tabText(0), QStringLiteral("Main Layer"));
        emit GetMiddleHandler()->SigUIRefreshLayerData(1);
        QCOMPARE(tabs()->tabText(1), QStringLiteral("Backup Layer"));
        emit GetMiddleHandler()->SigUIRefreshLayerData(3);
        QCOMPARE(tabs()->tabText(3), QStringLiteral("layer-4"));
        QVERIFY(m_tap->sent().isEmpty());
    }

    // A layer's Reset and the colour temperature Reset.
    void layerResets()
    {
        LayerPicSetTabDlg *tab = m_page->tab(3);
        colourList(tab)->setCurrentIndex(6);
        m_tap->sent();
        tab->findChild<QPushButton *>(QStringLiteral("colorTempResetButton"))->click();
        QList<Sent> sent = m_tap->sent();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].payload.mid(4, 9).toHex(' '), QByteArray("3c 3d 3e 32 32 02 8c 8d 8e"));
        QCOMPARE(colourList(tab)->currentIndex(), 2);

        tab->findChild<QPushButton *>(QStringLiteral("Reset_Btn"))->click();
        sent = m_tap->sent();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].payload.mid(2, 11).toHex(' '), QByteArray("03 01 32 32 32 32 32 02 8c 8d 8e"));
        QCOMPARE(tab->slider(PIC_BRIGHTNESS)->slider()->value(), 50);
        QCOMPARE(colourLevels(tab), (QList<int>{128, 128, 128}));
    }

    // Reset all: one picture command per layer of the mode, then the
    // brightness level 17 unless it already was.
    void resetAll_data()
    {
        QTest::addColumn<int>("workMode");
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QList<uint16_t>>("sent");
        const uint16_t pic = kPictureCode, sys = kSystemCode;
        QTest::newRow("mosaic at 17") << int(MOSAIC_MODE) << 17 << true << QList<uint16_t>{pic, pic, pic, pic};
        QTest::newRow("mosaic at 5") << int(MOSAIC_MODE) << 5 << true << QList<uint16_t>{pic, pic, pic, pic, sys};
        QTest::newRow("switcher") << int(SWITCHER_MODE) << 17 << true << QList<uint16_t>{pic, pic, pic};
        QTest::newRow("backup") << int(BACKUP_MODE) << 3 << true << QList<uint16_t>{pic, pic, sys};
        QTest::newRow("cancel") << int(MOSAIC_MODE) << 5 << false << QList<uint16_t>{};
    }
    void resetAll()
    {
        QFETCH(int, workMode);
        QFETCH(int, level);
        QFETCH(bool, confirm);
        QFETCH(QList<uint16_t>, sent);
        model().BRIGHTLEVEL = level;
        loadModel(workMode);
        model().BRIGHTLEVEL = level;
        m_page->refreshAll();
        bool seen = false;
        QString question;
        whenModalBox(
            [&](CustomMsgBox *box) {
                question = box->title() + ": " + box->text();
                clickStandard(box, confirm ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
            },
            &seen);
        m_page->findChild<QPushButton *>(QStringLiteral("resetLayerParamButton"))->click();
        QVERIFY(seen);
        QCOMPARE(question, QStringLiteral("Tips: Reset All Layers Parameters?"));
        const QList<Sent> out = m_tap->sent();
        QCOMPARE(codes(out), sent);
        for (int i = 0; i < out.size(); ++i) {
            if (out[i].code == kPictureCode) {
                QCOMPARE(out[i].at(2), i);  // in layer order
                QCOMPARE(out[i].payload.mid(4, 6).toHex(' '), QByteArray("32 32 32 32 32 02"));
            } else {
                QCOMPARE(out[i].at(2), 17);
            }
        }
        QCOMPARE(model().BRIGHTLEVEL, confirm ? 17 : level);
    }

    // The brightness level: "OFF" at 17, edits sent, refreshes silent.
    void brightnessLevel()
    {
        NeoSliderComb *level = m_page->brightLevelSlider();
        QCOMPARE(level->edit()->text(), QStringLiteral("OFF"));
        // Return confirms the typed value and presses no button of the
        // dialog ("Reset Layer Param" would ask to reset every layer).
        QObject guard;
        bool boxShown = false;
        QTimer::singleShot(0, &guard, [&boxShown]() {
            if (CustomMsgBox *box = shelltest::modalMsgBox()) {
                boxShown = true;
                box->reject();
            }
        });
        typeInto(level, "9");
        QVERIFY(!boxShown);
        QList<Sent> sent = m_tap->sent();
        QCOMPARE(codes(sent), QList<uint16_t>{kSystemCode});
        QCOMPARE(sent[0].payload.left(5).toHex(' '), QByteArray("ff 00 09 08 00"));
        QCOMPARE(model().BRIGHTLEVEL, 9);

        model().BRIGHTLEVEL = 17;
        emit GetMiddleHandler()->SigUIRefreshAllCfg();
        QCOMPARE(level->edit()->text(), QStringLiteral("OFF"));
        QVERIFY(m_tap->sent().isEmpty());
    }

    // Scenes: GAMMAMODE of the table with GAMMAVALUE unchanged; the gamma
    // slider only for "Disable".
    void colourScenes_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("gammaMode");
        QTest::newRow("Disable") << 0 << 8;
        QTest::newRow("Low Gray") << 1 << 0;
        QTest::newRow("Suppress Red") << 2 << 1;
        QTest::newRow("Enhance Blue") << 3 << 2;
        QTest::newRow("Vivid") << 4 << 3;
    }
    void colourScenes()
    {
        QFETCH(int, button);
        QFETCH(int, gammaMode);
        ColorManagementDlg *panel = m_page->colorManagement();
        model().GAMMAMODE = 7;
        model().GAMMAVALUE = 22;
        emit GetMiddleHandler()->SigUIRefreshAllCfg();
        QVERIFY(panel->sceneButton(0)->isChecked());
        QVERIFY(panel->gammaSlider()->slider()->isEnabled());
        QVERIFY(m_tap->sent().isEmpty());

        QTest::mouseClick(panel->sceneButton(button), Qt::LeftButton);
        const QList<Sent> sent = m_tap->sent();
        QCOMPARE(codes(sent), QList<uint16_t>{kSystemCode});
        QCOMPARE(sent[0].at(3), gammaMode);
        QCOMPARE(sent[0].at(4), 22);
        QCOMPARE(model().GAMMAMODE, gammaMode);
        QVERIFY(panel->sceneButton(button)->isChecked());
        QCOMPARE(panel->gammaSlider()->slider()->isEnabled(), button == 0);

        // The answer's refresh checks the same scene and sends nothing.
        emit GetMiddleHandler()->SigUIRefreshAllCfg();
        QVERIFY(panel->sceneButton(button)->isChecked());
        QCOMPARE(panel->gammaSlider()->slider()->isEnabled(), button == 0);
        QVERIFY(m_tap->sent().isEmpty());
    }

    // Gamma in tenths; 0 is "OFF"; a mode the panel does not know leaves
    // its buttons alone but still shows the value.
    void gamma()
    {
        ColorManagementDlg *panel = m_page->colorManagement();
        model().GAMMAMODE = 8;
        emit GetMiddleHandler()->SigUIRefreshAllCfg();
        typeInto(panel->gammaSlider(), "2.3");
        QList<Sent> sent = m_tap->sent();
        QCOMPARE(codes(sent), QList<uint16_t>{kSystemCode});
        QCOMPARE(sent[0].at(4), 23);
        QCOMPARE(int(model().GAMMAVALUE), 23);

        typeInto(panel->gammaSlider(), "0");
        sent = m_tap->sent();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].at(4), 0);
        QCOMPARE(panel->gammaSlider()->edit()->text(), QStringLiteral("OFF"));

        // A scene the console does not know is none of the buttons, and the
        // gamma (which only "none" uses) is not offered.
        model().GAMMAMODE = 5;
        model().GAMMAVALUE = 31;
        emit GetMiddleHandler()->SigUIRefreshAllCfg();
        for (int n = 0; n < ColorManagementDlg::kSceneCount; ++n)
            QVERIFY(!panel->sceneButton(n)->isChecked());
        QVERIFY(!panel->gammaSlider()->slider()->isEnabled());
        QCOMPARE(panel->gammaSlider()->edit()->text(), QStringLiteral("3.1"));
        QVERIFY(m_tap->sent().isEmpty());
    }

    // Without a chosen machine a scene only switches the slider.
    void sceneWithoutMachine()
    {
        MiddleHandler *engine = GetMiddleHandler();
        engine->selectMachine(QString());
        QTest::mouseClick(m_page->colorManagement()->sceneButton(4), Qt::LeftButton);
        QVERIFY(!m_page->colorManagement()->gammaSlider()->slider()->isEnabled());
        QCOMPARE(engine->defaultModel().GAMMAMODE, 8);
        QVERIFY(m_tap->sent().isEmpty());
        engine->selectMachine(kMachineIp);
    }

    // A language change retranslates the texts (also the "off" end the
    // level and gamma edits show), keeps the list's entry and
    // the layer titles, and sends nothing.
    void languageChange()
    {
        LayerPicSetTabDlg *tab = m_page->tab(0);
        colourList(tab)->setCurrentIndex(8);
        model().BRIGHTLEVEL = 17;
        model().GAMMAMODE = 8;
        model().GAMMAVALUE = 0;
        emit GetMiddleHandler()->SigUIRefreshAllCfg();
        NeoSliderComb *gamma = m_page->colorManagement()->gammaSlider();
        m_tap->sent();
        auto *resetAll = m_page->findChild<QPushButton *>(QStringLiteral("resetLayerParamButton"));
        struct Expected {
            int language;
            QString custom, contrast, vivid, resetAll, level, off, gamma;
        };
        const Expected table[] = {
            {1, "自定义", "对比度", "鲜艳", "重置图层参数", "亮度等级", "关闭", "伽马"},
            {2, "自訂", "對比度", "鮮豔", "重置圖層參數", "亮度等級", "關閉", "伽瑪"},
            {0, "Custom", "Contrast", "Vivid", "Reset Layer Param", "BrightLevel", "OFF", "Gamma"},
        };
        for (const Expected &e : table) {
            QVERIFY(Language::apply(e.language));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
            QCOMPARE(colourList(tab)->itemText(8), e.custom);
            QCOMPARE(colourList(tab)->itemText(5), QStringLiteral("9300K"));
            QCOMPARE(colourList(tab)->currentIndex(), 8);
            QCOMPARE(tab->slider(PIC_CONTRAST)->label()->text(), e.contrast);
            QCOMPARE(m_page->colorManagement()->sceneButton(4)->text(), e.vivid);
            QCOMPARE(resetAll->text(), e.resetAll);
            QCOMPARE(m_page->brightLevelSlider()->label()->text(), e.level);
            QCOMPARE(m_page->brightLevelSlider()->edit()->text(), e.off);
            QCOMPARE(gamma->label()->text(), e.gamma);
            QCOMPARE(gamma->edit()->text(), e.off);
            QCOMPARE(tabs()->tabText(0), QStringLiteral("layer-1"));
        }
        QVERIFY(m_tap->sent().isEmpty());
    }
};

QTEST_MAIN(TestPicturePage)
#include "tst_picturepage.moc"
