// The INPUT page against the simulated processor (q7sim) over real UDP in a
// private network: the operator's choices on the page's widgets end up in
// the processor's configuration, and the page follows its answers.
#include "InputTestUtil.h"
#include "PageLab.h"
#include "SimDevice.h"

#include "files/ProjectFile.h"
#include "inputs/EdidDlg.h"
#include "inputs/HDMIRGBColorDlg.h"
#include "inputs/ImageCrop.h"
#include "inputs/InputRules.h"
#include "inputs/InputSrcSetDlg.h"
#include "layout/LayerSettingDlg.h"
#include "layout/PaintCellCtrl.h"
#include "widgets/ResizeShowComponent.h"
#include "layout/TSR_OpSetDlg.h"
#include "protocol/MiddleHandler.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace inputtest;

namespace {
const QString kPcIp = "10.78.0.1";
const QString kSimIp = "10.78.0.10";
const QString kBareIp = "10.78.0.20";
} // namespace

class TestInputsLab : public QObject
{
    Q_OBJECT

    std::unique_ptr<PageLab> m_lab;
    MiddleHandler *m_mh = nullptr;
    std::unique_ptr<InputSrcSetDlg> m_page;

    // With Q7_SHOTS_DIR set, pictures of the page's states go there.
    static void shoot(QWidget *w, const QString &name)
    {
        const QString dir = qEnvironmentVariable("Q7_SHOTS_DIR");
        if (dir.isEmpty())
            return;
        QTest::qWait(100);
        QVERIFY(w->grab().save(dir + "/inputs-" + name + ".png"));
    }

    QVariant simField(const QString &name) const { return m_lab->field(name, kSimIp); }

    // Waits until the processor's configuration holds the value.
    bool simHas(const QString &name, qint64 value, int ms = 5000)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            if (simField(name).toLongLong() == value)
                return true;
            QTest::qWait(20);
        }
        qWarning("%s: simulator has %s, expected %lld", qPrintable(name), qPrintable(simField(name).toString()),
                 value);
        return false;
    }

    bool queueIdle() const { return m_lab->queueIdle(); }

private slots:
    void initTestCase()
    {
        const QString why = PageLab::skipReason();
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        qRegisterMetaType<BYTE *>("BYTE*");
        m_lab = std::make_unique<PageLab>("inputs", kPcIp);
        QVERIFY2(m_lab->up({{"p1", kSimIp}, {"p2", kBareIp}}), qPrintable(m_lab->error()));
        m_mh = m_lab->engine();

        // Mosaic layer 2 is off, so that a dropped input lands there.
        MData config = simDefaultConfig();
        config.M_MosaicLayerCfg.M_LayerCfg[1].LAYERONOFF = 0;
        const QString project = m_lab->tempPath("inputs.MPrj");
        QVERIFY(ProjectFile::save(project, config));
        QVERIFY2(m_lab->startSim("p1", {"--project", project, "--input", "2:1920x1080", "--input",
                                        "5:split,1920x1080"}),
                 qPrintable(m_lab->error()));

        m_page = std::make_unique<InputSrcSetDlg>();
        m_page->setAutoFillBackground(true);
        QPalette dark = m_page->palette();
        dark.setColor(QPalette::Window, QColor(64, 64, 64));
        m_page->setPalette(dark);
        m_page->resize(1180, 720);
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));

        m_lab->selectOnly(kSimIp);
        QVERIFY2(m_lab->inquire(), "no end marker within 5 s");
    }

    void cleanup()
    {
        if (QTest::currentTestFailed() && m_lab)
            m_lab->warnSimLogs();
        if (m_mh)
            QTRY_VERIFY_WITH_TIMEOUT(queueIdle(), 10000);
    }

    void cleanupTestCase()
    {
        m_page.reset();
        m_lab.reset();
    }

    // The page shows what the processor reported.
    void pageShowsTheProcessorsInputs()
    {
        QCOMPARE(m_page->cell(0)->sourceLabel(), QString("Input 1:HDMI "));
        QCOMPARE(m_page->cell(0)->renameLabel(), QString("Input 1"));  // names live in the console
        QCOMPARE(m_page->cell(0)->signalText(), QString("1920 x 1080"));
        QCOMPARE(m_page->cell(2)->signalText(), QString("3840 x 2160"));
        QVERIFY(m_page->cell(2)->splitShown());
        QCOMPARE(m_page->cell(3)->signalText(), QString("1080 i"));
        QCOMPARE(m_page->cell(4)->signalText(), QString("3840 x 1080"));
        QCOMPARE(m_page->cell(5)->subCellCount(), 3);
        QVERIFY(!m_page->cell(5)->subCellSignalOn(2));
        QVERIFY(m_page->cell(6)->applied());  // inputs 1 and 2, both 1920 x 1080 now
        QCOMPARE(m_page->cell(6)->renameLabel(), QString("Tile 1"));
        shoot(m_page.get(), "signals");
    }

    void subSourceChosen()
    {
        InputSrcCell *quad = m_page->cell(5);
        clickSubCell(quad, 1);
        QVERIFY(simHas("M_InputPortCfg[5].ACTID", 1));
        QTRY_COMPARE(quad->signalText(), QString("1280 x 720"));
        clickSubCell(quad, 0);
        QVERIFY(simHas("M_InputPortCfg[5].ACTID", 0));
        QTRY_COMPARE(quad->signalText(), QString("1920 x 1080"));
    }

    void tileBuiltAppliedAndCleared()
    {
        InputSrcCell *tile = m_page->cell(7);
        for (const auto &pick : {QPair<int, int>{0, 0}, QPair<int, int>{1, 4}}) {
            clickSubCell(tile, pick.first);
            m_page->tileSelector(1, pick.second)->click();
        }
        QVERIFY(tile->applyEnabled());
        clickSubCell(tile, 2);
        shoot(m_page.get(), "tile");
        clickSubCell(tile, 2);
        QTest::mouseClick(tile->findChild<QPushButton *>("INPUTCONFIRM"), Qt::LeftButton);
        QVERIFY(simHas("M_InputTileCfg[1].TILENUM", 2));
        QCOMPARE(simField("M_InputTileCfg[1].TILEINPUT[0]").toInt(), 0);
        QCOMPARE(simField("M_InputTileCfg[1].TILEINPUT[1]").toInt(), 4);
        QCOMPARE(simField("M_InputTileCfg[1].TILEHALF[1]").toInt(), 0);
        QCOMPARE(simField("M_InputTileCfg[0].TILENUM").toInt(), 2);  // the other tile is untouched
        QTRY_COMPARE(tile->signalText(), QString("Input:1,5L,"));
        QVERIFY(tile->applied());

        QTest::mouseClick(tile->findChild<QPushButton *>("INPUTCLEAR"), Qt::LeftButton);
        QVERIFY(simHas("M_InputTileCfg[1].TILENUM", 0));
        QTRY_COMPARE(tile->signalText(), QString());
    }

    void cropSet()
    {
        clickMain(m_page->cell(1));
        m_page->findChild<QPushButton *>("sub0CropButton")->click();
        ImageCrop *dlg = m_page->cropDialog();
        QVERIFY(dlg->isVisible());
        auto field = [dlg](const char *name) { return dlg->findChild<QLineEdit *>(name); };
        QTRY_COMPARE(field("cropHrangeEdit")->text(), QString("1920"));
        const struct {
            const char *edit, *slot, *value;
        } edits[] = {{"cropHactEdit", "on_cropHactEdit_editingFinished", "1280"},
                     {"cropVactEdit", "on_cropVactEdit_editingFinished", "720"},
                     {"cropHposEdit", "on_cropHposEdit_editingFinished", "1000"},
                     {"cropVposEdit", "on_cropVposEdit_editingFinished", "300"}};
        for (const auto &e : edits) {
            field(e.edit)->setText(e.value);
            QMetaObject::invokeMethod(dlg, e.slot);
        }
        dlg->findChild<QPushButton *>("CropOnoffBtn")->click();
        const QString at = "M_InputCropCfg[1].%1[0][0]";
        QVERIFY(simHas(at.arg("CROPHACT"), 1280));
        QVERIFY(simHas(at.arg("CROPVACT"), 720));
        QVERIFY(simHas(at.arg("CROPHS"), 640));  // pushed back inside the 1920 frame
        QVERIFY(simHas(at.arg("CROPVS"), 300));
        QVERIFY(simHas(at.arg("INPTUCROPONOFF"), 0));  // the default crop was on
        QTRY_COMPARE(field("cropHposEdit")->text(), QString("640"));

        // Match To Input on a signal that has the frame's size changes nothing.
        dlg->findChild<QPushButton *>("cropMatchButton")->click();
        QVERIFY(simHas(at.arg("CROPHS"), 640));
        shoot(m_page.get(), "crop");

        // The rubber band: a click sends nothing and keeps the crop; a drag
        // sends nothing while it lasts and the crop the fields show at the
        // release.
        QTRY_VERIFY(queueIdle());
        auto *band = dlg->findChild<ResizeShowComponent *>("cropView");
        QVERIFY(band && band->isVisible());
        const QPoint middle = band->frameRect().center();
        const int crops = m_lab->net().countInLog(m_lab->sim(kSimIp), "rx 0x0614");
        click(band, middle);
        QCOMPARE(field("cropHposEdit")->text(), QString("640"));
        QCOMPARE(field("cropHactEdit")->text(), QString("1280"));
        dragHeld(band, middle, {{-10, 0}, {-10, 5}, {-5, 0}});
        QVERIFY(field("cropHposEdit")->text().toInt() < 640);  // the fields follow
        mouse(band, QEvent::MouseButtonRelease, middle + QPoint(-25, 5), Qt::NoButton);
        const int x = field("cropHposEdit")->text().toInt(), y = field("cropVposEdit")->text().toInt();
        QVERIFY(simHas(at.arg("CROPHS"), x));
        QVERIFY(simHas(at.arg("CROPVS"), y));
        // The simulator logs a command before it writes what it did: the
        // release's command is the only one of the click and the drag.
        QCOMPARE(m_lab->net().countInLog(m_lab->sim(kSimIp), "rx 0x0614"), crops + 1);
        dlg->close();
        QVERIFY(!dlg->isVisible());
    }

    void edidSet()
    {
        clickMain(m_page->cell(0));
        m_page->findChild<QPushButton *>("sub0EdidButton")->click();
        EdidDlg *dlg = m_page->edidDialog();
        QVERIFY(dlg->isVisible());
        auto field = [dlg](const char *name) { return dlg->findChild<QLineEdit *>(name); };
        QCOMPARE(field("edidHactEdit")->text(), QString("1920"));
        field("edidHactEdit")->setText("1280");
        QMetaObject::invokeMethod(dlg, "on_edidHactEdit_editingFinished");
        field("edidVactEdit")->setText("720");
        QMetaObject::invokeMethod(dlg, "on_edidVactEdit_editingFinished");
        field("edidFpsEdit")->setText("50");
        QMetaObject::invokeMethod(dlg, "on_edidFpsEdit_editingFinished");
        dlg->findChild<QPushButton *>("edidAcceptButton")->click();
        QVERIFY(simHas("M_InputEdid[0].EDIDHACT[0]", 1280));
        QVERIFY(simHas("M_InputEdid[0].EDIDVACT[0]", 720));
        QVERIFY(simHas("M_InputEdid[0].EDIDFPS[0]", 5000));
        QVERIFY(simHas("M_InputEdid[0].EDIDEXT1[0]", 280));
        QTRY_VERIFY(queueIdle());

        // Reset: the processor goes back to its own timing; the fields show
        // it once the processor reports it, not before.
        dlg->findChild<QPushButton *>("edidResetButton")->click();
        QCOMPARE(field("edidHactEdit")->text(), QString("1280"));
        QVERIFY(simHas("M_InputEdid[0].EDIDHACT[0]", 1920));
        QVERIFY(simHas("M_InputEdid[0].EDIDVACT[0]", 1080));
        QVERIFY(simHas("M_InputEdid[0].EDIDFPS[0]", 6000));
        QTRY_COMPARE(field("edidHactEdit")->text(), QString("1920"));
        QCOMPARE(field("edidFpsEdit")->text(), QString("60"));
        dlg->findChild<QPushButton *>("edidAdvanceButton")->click();  // Advance
        shoot(m_page.get(), "edid");
        dlg->close();
        m_page->findChild<QPushButton *>("rgbRangeButton")->click();
        QVERIFY(m_page->rgbDialog()->isVisible());
        shoot(m_page.get(), "rgb");
        m_page->rgbDialog()->close();
    }

    // The processor reports its inputs again (after a sub-source choice on
    // another input, after a new read) while the crop or EDID dialog of
    // Input 2 is open: the page keeps Input 2 selected and the dialog on it,
    // so the value the operator types then lands on Input 2, not on Input 1.
    void editsLandOnTheInputOfTheOpenDialog()
    {
        const struct {
            const char *button, *edit, *slot, *field;
            bool accept;
        } cases[] = {
            {"sub0CropButton", "cropHactEdit", "on_cropHactEdit_editingFinished", "M_InputCropCfg[%1].CROPHACT[0][0]", false},
            {"sub0EdidButton", "edidHactEdit", "on_edidHactEdit_editingFinished", "M_InputEdid[%1].EDIDHACT[0]", true},
        };
        for (const auto &c : cases) {
            const QString field = QString::fromLatin1(c.field);
            const qint64 input1Before = simField(field.arg(0)).toLongLong();
            QVERIFY(simField(field.arg(1)).toLongLong() != 1000);
            clickMain(m_page->cell(1));
            m_page->findChild<QPushButton *>(c.button)->click();
            QWidget *dlg = c.accept ? static_cast<QWidget *>(m_page->edidDialog())
                                    : static_cast<QWidget *>(m_page->cropDialog());
            QVERIFY(dlg->isVisible());

            QSignalSpy reports(m_mh, &MiddleHandler::SigUIRefreshInputCfg);
            QSignalSpy selected(m_page.get(), &InputSrcSetDlg::ChangeInputSrcEvent);
            clickSubCell(m_page->cell(5), 1);
            QVERIFY(simHas("M_InputPortCfg[5].ACTID", 1));
            QTRY_VERIFY(reports.count() >= 1);
            clickSubCell(m_page->cell(5), 0);
            QVERIFY(simHas("M_InputPortCfg[5].ACTID", 0));
            QSignalSpy end(m_mh, &MiddleHandler::SigUIRefreshRequstCmdEnd);
            m_mh->SendCommand(nullptr, SEND_INQUIREALLCMD);
            QVERIFY2(end.wait(5000), "no end marker within 5 s");
            QVERIFY(reports.count() >= 3);
            QCOMPARE(selected.count(), 0);  // no report acts as the operator's choice

            QCOMPARE(m_page->selectedInput(), 1);
            QVERIFY(m_page->cell(1)->isSelected() && !m_page->cell(0)->isSelected());
            QVERIFY(dlg->isVisible());
            auto *edit = dlg->findChild<QLineEdit *>(c.edit);
            edit->setText("1000");
            QMetaObject::invokeMethod(dlg, c.slot);
            if (c.accept)
                dlg->findChild<QPushButton *>("edidAcceptButton")->click();
            QVERIFY(simHas(field.arg(1), 1000));
            QTRY_VERIFY(queueIdle());
            QCOMPARE(simField(field.arg(0)).toLongLong(), input1Before);
            dlg->close();
        }
    }

    // A processor with nothing plugged in and input 6 missing.
    void pageWithoutSignals()
    {
        QVERIFY2(m_lab->startSim("p2", {"--input", "all:nosignal", "--input", "6:none"}), qPrintable(m_lab->error()));
        m_lab->select(kBareIp);
        QVERIFY2(m_lab->inquire(), "no end marker within 5 s");
        QTRY_COMPARE(m_page->cell(0)->signalText(), QString("NO SIGNAL"));
        QVERIFY(!m_page->cell(0)->signalOn());
        QCOMPARE(m_page->cell(5)->sourceLabel(), QString("None"));
        QCOMPARE(m_page->cell(5)->renameLabel(), QString("None"));
        QVERIFY(!m_page->cell(5)->enabledForDrag());
        QVERIFY(!m_page->cell(6)->applied());  // members without signal make no tile
        shoot(m_page.get(), "nosignal");
        m_mh->selectMachine(kSimIp);
        m_lab->stopSim(kBareIp);
    }

    // A tile begun and not applied ends with a full read, when the operator
    // leaves the page and when another processor is selected: the cells
    // show the processor's tiles again, the layer panel hears that the tile
    // is not usable, and nothing of it reaches any processor.
    void halfBuiltTileEnds()
    {
        InputSrcCell *tile = m_page->cell(7);
        QCOMPARE(simField("M_InputTileCfg[1].TILENUM").toInt(), 0);
        QSignalSpy usable(m_page.get(), &InputSrcSetDlg::SigInputTileEnable);
        auto begin = [&] {
            for (const auto &pick : {QPair<int, int>{0, 0}, QPair<int, int>{1, 1}}) {
                clickSubCell(tile, pick.first);
                m_page->tileSelector(1, pick.second)->click();
            }
            usable.clear();
            return tile->subCellText(1) == "Input 2" && tile->applyEnabled() && m_page->tileBeingEdited(1);
        };
        auto ended = [&] {
            return !m_page->tileBeingEdited(1) && tile->subCellText(0) == "NONE" &&
                   tile->subValue(1) == InputRules::kNoCode && !tile->applyEnabled() &&
                   usable.contains(QList<QVariant>{7, false});
        };

        QVERIFY(begin());
        QSignalSpy end(m_mh, &MiddleHandler::SigUIRefreshRequstCmdEnd);
        m_mh->SendCommand(nullptr, SEND_INQUIREALLCMD);
        QVERIFY2(end.wait(5000), "no end marker within 5 s");
        QVERIFY(ended());

        QVERIFY(begin());
        m_page->hide();
        QVERIFY(ended());
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));

        // Begun on one processor, applied after another was selected.
        QProcess *other = m_lab->startSim("p2");
        QVERIFY2(other, qPrintable(m_lab->error()));
        MachineEntry e;
        e.IP = kBareIp;
        m_mh->machineList() << e;
        QVERIFY(begin());
        m_mh->selectMachine(kBareIp);
        QTest::mouseClick(tile->findChild<QPushButton *>("INPUTCONFIRM"), Qt::LeftButton);
        QVERIFY(ended());
        m_mh->SendCommand(nullptr, SEND_INQUIREALLCMD);  // a command of our own closes the wire
        QVERIFY2(end.wait(5000), "no end marker within 5 s");
        QTRY_VERIFY(queueIdle());
        QCOMPARE(m_lab->net().countInLog(other, "rx 0x0616"), 0);
        m_mh->selectMachine(kSimIp);
        m_lab->stopSim(kBareIp);
        QCOMPARE(simField("M_InputTileCfg[1].TILENUM").toInt(), 0);
    }

    // Which tiles a layer may show comes with a read even when the INPUT
    // page was never opened: the list beside the canvas tells the layer
    // panel, before and after the LAYERS view is first shown (tile 1 is
    // built of two inputs, tile 2 was cleared above).
    void layerPanelHearsOfUsableTiles_data()
    {
        QTest::addColumn<bool>("viewFirst");
        QTest::newRow("read, then the LAYERS view") << false;
        QTest::newRow("LAYERS view, then a read") << true;
    }

    void layerPanelHearsOfUsableTiles()
    {
        QFETCH(bool, viewFirst);
        TSR_OpSetDlg layout;
        if (viewFirst)
            layout.setPageMode(1);
        QVERIFY2(m_lab->inquire(), "no end marker within 5 s");
        layout.setPageMode(1);
        QComboBox *list = layout.layerPanel()->inputList();
        auto *items = qobject_cast<QStandardItemModel *>(list->model());
        QVERIFY(items);
        QMap<int, bool> usable;
        for (int row = 0; row < list->count(); ++row)
            usable[list->itemData(row).toInt() & 0xff] = items->item(row)->flags() & Qt::ItemIsEnabled;
        QCOMPARE(usable.value(InputSrcSetDlg::kCellCount - 2, false), true);
        QCOMPARE(usable.value(InputSrcSetDlg::kCellCount - 1, true), false);
    }

    // An input dragged from the list beside the canvas onto the canvas: the
    // canvas takes it as the source of layer 2.
    void dragOntoALayer()
    {
        TSR_OpSetDlg layout;
        layout.resize(1366, 700);
        layout.show();
        QVERIFY(QTest::qWaitForWindowExposed(&layout));
        layout.refreshAll();
        layout.setPageMode(1);
        InputSrcSetDlg *list = layout.inputPage();
        // The list was made after the read: give it what the answers said.
        list->On_SigUIRefreshInputCfg();
        for (int s = 0; s < kSubSourceCount; ++s)
            list->On_SigUIRefreshInputSignal(2, s);
        InputSrcCell *three = list->cell(2);
        const QRect m = three->mainFrameRect();
        const QByteArray record = three->dragRecordAt(QPoint(m.left() + 5, m.center().y()));
        QCOMPARE(record, InputRules::dragRecord(2, 0, false, true, INPUT_DP));

        PaintCellCtrl *canvas = layout.canvas();
        QSignalSpy changed(canvas, &PaintCellCtrl::SigLayerInputSrcChange);
        QVERIFY(drop(canvas, QPoint(40, 40), record));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0), (QList<QVariant>{1, 2, 0}));

        // The layer panel turns the canvas's change into the layer command.
        QVERIFY(simHas("M_MosaicLayerCfg.M_LayerCfg[1].LAYERGID", 2, 3000));
        QVERIFY(simHas("M_MosaicLayerCfg.M_LayerCfg[1].LAYERONOFF", 1));
    }
};

QTEST_MAIN(TestInputsLab)
#include "tst_inputs_lab.moc"
