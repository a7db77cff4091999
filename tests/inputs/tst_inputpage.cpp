// The input page and its dialogs driven in-process on the console's default
// model (no processor selected): what the cells show for absent, split and
// interlaced inputs, building tiles with the selector rows, Clear, the drag
// record and the drop label, renaming through the layout page, and the
// crop and EDID fields refusing text that is no number.
#include "InputTestUtil.h"

#include "widgets/CustomMsgBox.h"
#include "inputs/EdidDlg.h"
#include "inputs/HDMIRGBColorDlg.h"
#include "inputs/ImageCrop.h"
#include "inputs/InputRules.h"
#include "inputs/InputSrcSetDlg.h"
#include "layout/TSR_OpSetDlg.h"
#include "protocol/MiddleHandler.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace inputtest;

// QtTest runs each private slot as one test, calling init() first, so every test starts from the
// same reset of the model it shares with the page; a test edits that model before calling page(),
// because the page reads the model only when it is refreshed.
class TestInputPage : public QObject
{
    Q_OBJECT

    MData &model() { return *GetMiddleHandler()->currentModel(); }

    // A shown page drawn from the model as after a full read.
    std::unique_ptr<InputSrcSetDlg> page()
    {
        // Each call builds a fresh page, so no cell or dialog state carries over between tests;
        // the caller owns it through the returned pointer.
        auto p = std::make_unique<InputSrcSetDlg>();
        p->resize(1100, 700);
        p->show();
        // The helpers click at positions taken from the cells' rectangles, so the page is shown
        // and exposed before any of them runs; a failed exposure only warns and the test goes on.
        if (!QTest::qWaitForWindowExposed(p.get()))
            qWarning("page not exposed");
        refresh(p.get());
        return p;
    }

    // Replays a full read: input config first, then one signal report for every input and
    // sub-source (kInputCount times kSubSourceCount calls), then the tile config last.
    static void refresh(InputSrcSetDlg *p)
    {
        p->On_SigUIRefreshInputCfg();
        for (int i = 0; i < kInputCount; ++i)
            for (int s = 0; s < kSubSourceCount; ++s)
                p->On_SigUIRefreshInputSignal(i, s);
        p->On_SigUIRefreshInputTile();
    }

    // Picks member `code` for slot `slot` of tile cell `cell` as the operator does.
    static void pickMember(InputSrcSetDlg *p, int cell, int slot, int code)
    {
        // Clicking a tile slot opens that tile's selector row; the row index is the cell index
        // minus kInputCount, so cell 6 uses row 0 and writes M_InputTileCfg[0].
        clickSubCell(p->cell(cell), slot);
        QPushButton *b = p->tileSelector(cell - kInputCount, code);
        QVERIFY(b->isVisible());
        b->click();
        // A pick closes the row again, whether the member was accepted or refused.
        QVERIFY(!b->isVisible());
    }

private slots:
    // Resets every input to one 1920 x 1080 source (three for the sixth), sub-source 1 typed DVI
    // and the rest HDMI, clears both tiles and sets mosaic mode.
    void init() { fillInputs(model(), MOSAIC_MODE); }

    void absentSplitAndInterlacedInputs()
    {
        MData &d = model();
        // PORTNUM 0 makes the first input absent; the fifth becomes split through CHNLID 2 with a
        // second 1920 x 1080 half, and the fourth is marked interlaced.
        d.M_InputPortCfg[0].PORTNUM = 0;
        d.M_InputPortCfg[4].CHNLID[0] = 2;
        d.M_InputSignal[4].SIGHACT[1][0] = 1920;
        d.M_InputSignal[4].SIGVACT[1][0] = 1080;
        d.M_InputSignal[3].SIGINTERLACE[0][0] = 1;
        d.M_InputPortCfg[2].INPUTRENAME = "Camera";
        auto p = page();
        // The absent cell must ignore a click, so this count has to stay at zero.
        QSignalSpy clicks(p->cell(0), &InputSrcCell::ClickInputSrcEvent);

        InputSrcCell *absent = p->cell(0);
        QCOMPARE(absent->sourceLabel(), QString("None"));
        QCOMPARE(absent->renameLabel(), QString("None"));
        QCOMPARE(absent->signalText(), QString("NO SIGNAL"));
        QVERIFY(!absent->enabledForDrag());
        QCOMPARE(absent->subCellCount(), 0);
        clickMain(absent);
        QCOMPARE(clicks.count(), 0);
        // An absent input gets no enabled selector in either tile row.
        QVERIFY(!p->tileSelector(0, 0)->isEnabled());
        QVERIFY(!p->tileSelector(1, 0)->isEnabled());

        QCOMPARE(p->cell(2)->renameLabel(), QString("Camera"));
        // Without a stored name the label is "Input " plus the one-based number, here index 1
        // gives "Input 2".
        QCOMPARE(p->cell(1)->renameLabel(), QString("Input 2"));
        QCOMPARE(p->cell(1)->signalText(), QString("1920 x 1080"));
        QVERIFY(p->cell(1)->signalOn());

        InputSrcCell *split = p->cell(4);
        // The two 1920-wide halves add up to 3840 across, while the height stays 1080.
        QCOMPARE(split->signalText(), QString("3840 x 1080"));
        QVERIFY(split->splitShown());
        QVERIFY(!split->rightFrameRect().isEmpty());
        QCOMPARE(split->sourceLabel(), QString("Input 5:HDMI 2.0-L"));

        // An interlaced input shows its height with an "i" rather than the width and height.
        QCOMPARE(p->cell(3)->signalText(), QString("1080 i"));
        QVERIFY(!p->tileSelector(0, 3)->isEnabled());  // an interlaced input cannot join a tile
        QVERIFY(p->tileSelector(0, 4)->isEnabled());
    }

    void choosingASubSource()
    {
        MData &d = model();
        // With a width of zero the third connector counts as having no signal, though its sub-cell
        // still shows because PORTNUM is 3.
        d.M_InputSignal[5].SIGHACT[0][2] = 0;  // nothing plugged into the third connector
        auto p = page();
        InputSrcCell *quad = p->cell(5);
        QCOMPARE(quad->subCellCount(), 3);
        QCOMPARE(quad->subCellText(1), QString("DVI"));
        QVERIFY(!quad->subCellSignalOn(2));
        QSignalSpy changed(p.get(), &InputSrcSetDlg::SigChangeInputSubSrc);
        clickSubCell(quad, 2);
        // Clicking a sub-cell writes ACTID straight into the model and emits exactly one (input,
        // sub-source) pair.
        QCOMPARE(int(d.M_InputPortCfg[5].ACTID), 2);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0), (QList<QVariant>{5, 2}));
        QCOMPARE(quad->signalText(), QString("NO SIGNAL"));
        QVERIFY(quad->isSubSelected(2) && !quad->isSubSelected(0));
        clickSubCell(quad, 1);
        QCOMPARE(quad->sourceLabel(), QString("Input 6:DVI "));
        QCOMPARE(quad->signalText(), QString("1920 x 1080"));
    }

    void buildingATile()
    {
        // The third input is 1280 x 720, while the first two keep the default 1920 x 1080.
        fillInputs(model(), MOSAIC_MODE, {QSize(1920, 1080), QSize(1920, 1080), QSize(1280, 720)});
        auto p = page();
        InputSrcCell *tile = p->cell(6);
        // A fresh tile keeps Apply off, and slot 1 stays disabled until slot 0 has a member.
        QVERIFY(!tile->applyEnabled());
        QVERIFY(!tile->isSubCellEnabled(1));

        // One member is not enough for Apply; filling slot 0 enables the next slot.
        pickMember(p.get(), 6, 0, 0);  // a single member: accepted, Apply still off
        QCOMPARE(tile->subCellText(0), QString("Input 1"));
        QVERIFY(!tile->applyEnabled());
        QVERIFY(tile->isSubCellEnabled(1));

        pickMember(p.get(), 6, 1, 1);
        QCOMPARE(tile->subValue(1), 1);
        QVERIFY(tile->applyEnabled());
        // A signal report while the operator is choosing leaves the choice alone.
        p->On_SigUIRefreshInputSignal(0, 0);
        QCOMPARE(tile->subCellText(1), QString("Input 2"));
        QVERIFY(tile->applyEnabled());

        // A source whose size differs from the members already chosen is refused: the slot falls
        // back to NONE and kNoCode, and the two earlier members keep Apply on.
        pickMember(p.get(), 6, 2, 2);  // 1280 x 720 is refused
        QCOMPARE(tile->subCellText(2), QString("NONE"));
        QCOMPARE(tile->subValue(2), InputRules::kNoCode);
        QVERIFY(tile->applyEnabled());

        QSignalSpy usable(p.get(), &InputSrcSetDlg::SigInputTileEnable);
        // Apply writes TILENUM 2 and the zero-based members 0 and 1, emits (6, true), and the tile
        // lists them one-based as "Input:1,2,".
        QTest::mouseClick(tile->findChild<QPushButton *>("INPUTCONFIRM"), Qt::LeftButton);
        const M_InputTileCfg &t = model().M_InputTileCfg[0];
        QCOMPARE(t.TILENUM, 2);
        QCOMPARE(t.TILEINPUT[0], 0);
        QCOMPARE(t.TILEINPUT[1], 1);
        QVERIFY(tile->applied());
        QVERIFY(usable.contains(QList<QVariant>{6, true}));
        QCOMPARE(tile->signalText(), QString("Input:1,2,"));

        usable.clear();
        // Clear zeroes TILENUM, emits (6, false) as its first report, and resets the slots and
        // Apply.
        QTest::mouseClick(tile->findChild<QPushButton *>("INPUTCLEAR"), Qt::LeftButton);
        QCOMPARE(model().M_InputTileCfg[0].TILENUM, 0);
        QCOMPARE(usable.first(), (QList<QVariant>{6, false}));
        QCOMPARE(tile->subCellText(0), QString("NONE"));
        QVERIFY(!tile->applyEnabled());
        QVERIFY(!tile->applied());
    }

    void tileLimitsOfTheWorkingModes()
    {
        // Same picks as in mosaic mode, but the switcher mode caps a tile at two members.
        fillInputs(model(), SWITCHER_MODE);
        auto p = page();
        pickMember(p.get(), 7, 0, 0);
        pickMember(p.get(), 7, 1, 1);
        pickMember(p.get(), 7, 2, 2);  // the switcher takes two members only
        QCOMPARE(p->cell(7)->subValue(2), InputRules::kNoCode);
        QVERIFY(p->cell(7)->applyEnabled());
    }

    void tileReportWithHalves()
    {
        MData &d = model();
        d.M_InputPortCfg[4].CHNLID[0] = 2;
        d.M_InputSignal[4].SIGHACT[1][0] = 1920;
        d.M_InputSignal[4].SIGVACT[1][0] = 1080;
        // A tile loaded from the model: input 1 and both halves of the split fifth input, where
        // TILEHALF[2] = 1 marks the third member as the right half.
        d.M_InputTileCfg[1].TILENUM = 3;
        d.M_InputTileCfg[1].TILEINPUT[0] = 0;
        d.M_InputTileCfg[1].TILEINPUT[1] = 4;
        d.M_InputTileCfg[1].TILEINPUT[2] = 4;
        d.M_InputTileCfg[1].TILEHALF[2] = 1;
        d.M_InputTileCfg[1].INPUTRENAME = "Wall";
        auto p = page();
        InputSrcCell *tile = p->cell(7);
        // The list gives halves an L or R suffix; the right half's slot reads back as code 5 and,
        // with three slots filled, slot 3 is open.
        QCOMPARE(tile->signalText(), QString("Input:1,5L,5R,"));
        QCOMPARE(tile->subCellText(1), QString("Input 5 -L"));
        QCOMPARE(tile->subCellText(2), QString("Input 5 -R"));
        QCOMPARE(tile->subValue(2), 5);
        QVERIFY(tile->isSubCellEnabled(3));
        QVERIFY(tile->applied());
        QCOMPARE(tile->renameLabel(), QString("Wall"));
    }

    void dragRecordAndTileDrop()
    {
        MData &d = model();
        d.M_InputPortCfg[4].CHNLID[0] = 2;
        d.M_InputSignal[4].SIGHACT[1][0] = 1920;
        d.M_InputSignal[4].SIGVACT[1][0] = 1080;
        auto p = page();
        InputSrcCell *five = p->cell(4);
        // The right-half frame yields a record with the half flag set; the main frame, used next,
        // yields the same record with it cleared.
        const QByteArray right = five->dragRecordAt(five->rightFrameRect().center());
        QCOMPARE(right, InputRules::dragRecord(4, 0, true, true, INPUT_HDMI));
        const QRect m = five->mainFrameRect();
        QCOMPARE(five->dragRecordAt(QPoint(m.left() + 5, m.center().y())),
                 InputRules::dragRecord(4, 0, false, true, INPUT_HDMI));

        InputSrcCell *tile = p->cell(7);
        // Dropping on a tile slot only relabels it: its value stays kNoCode, so nothing is picked
        // for Apply.
        QVERIFY(drop(tile, tile->subCellRect(0).center(), right));
        QCOMPARE(tile->subCellText(0), QString("Input 5-R"));
        QCOMPARE(tile->subValue(0), InputRules::kNoCode);  // the drop labels only
        // A record naming index 6, a tile cell rather than an input, is refused, and an input cell
        // refuses any drop.
        QVERIFY(!drop(tile, tile->subCellRect(1).center(), InputRules::dragRecord(6, 0, false, false, 0)));
        QVERIFY(!drop(p->cell(1), p->cell(1)->subCellRect(0).center(), right));  // inputs take no drops
    }

    void releaseAfterADragSelectsNothing()
    {
        auto p = page();
        InputSrcCell *c = p->cell(1);
        QSignalSpy clicks(c, &InputSrcCell::ClickInputSrcEvent);
        const QRect m = c->mainFrameRect();
        const QPoint start(m.left() + 10, m.center().y());
        const QPoint end = start + QPoint(60, 0);
        // Pressing and then moving 60 px starts a drag, which blocks in its own event loop until
        // the button comes up.
        mouse(c, QEvent::MouseButtonPress, start);
        // The drag runs its own loop until the button comes up.
        QTimer::singleShot(50, c, [end] { QTest::mouseRelease(QApplication::activeWindow(), Qt::LeftButton, {}, end); });
        QTimer::singleShot(400, c, [c, end] { mouse(c, QEvent::MouseButtonRelease, end, Qt::NoButton); });
        mouse(c, QEvent::MouseMove, end);
        QTest::qWait(450);
        mouse(c, QEvent::MouseButtonRelease, end, Qt::NoButton);
        // A release that ends a drag must not count as a click.
        QCOMPARE(clicks.count(), 0);
        // An ordinary click still selects.
        click(c, start);
        QCOMPARE(clicks.count(), 1);
        QVERIFY(c->isSelected());
    }

    void renameRoundTripThroughTheLayoutPage()
    {
        auto p = page();
        TSR_OpSetDlg layout;
        // Page mode 1 makes the layout page hold a compact input page, which the next lines check.
        layout.setPageMode(1);
        // The main window's wiring of the two pages.
        connect(p.get(), &InputSrcSetDlg::SigRenameInputSrc, &layout, &TSR_OpSetDlg::On_SigRenameInputSrc);
        connect(&layout, &TSR_OpSetDlg::SigRenameToInputSrc, p.get(), &InputSrcSetDlg::On_SigRenameToInputSrc);
        InputSrcSetDlg *compact = layout.inputPage();
        QVERIFY(compact->isCompact());
        refresh(compact);
        // The compact page shows no sub-cells even for an input that is present.
        QCOMPARE(compact->cell(0)->subCellCount(), 0);

        InputSrcCell *c = p->cell(2);
        // A double-click on the rename label opens a line edit; editingFinished hides it, stores
        // the name in the model and forwards it to the compact page.
        mouse(c, QEvent::MouseButtonDblClick, c->renameLabelRect().center());
        QLineEdit *edit = c->renameEdit();
        QVERIFY(edit && edit->isVisible());
        edit->setText("Stage left");
        emit edit->editingFinished();
        QVERIFY(!edit->isVisible());
        QCOMPARE(c->renameLabel(), QString("Stage left"));
        QCOMPARE(model().M_InputPortCfg[2].INPUTRENAME, QString("Stage left"));
        QCOMPARE(compact->cellRenameText(2), QString("Stage left"));

        // Renamed beside the canvas: the INPUT page follows.
        InputSrcCell *tile = compact->cell(6);
        // The reverse path: renaming tile cell 6 on the compact page updates the main page and
        // M_InputTileCfg[0].
        mouse(tile, QEvent::MouseButtonDblClick, tile->renameLabelRect().center());
        tile->renameEdit()->setText("Big wall");
        emit tile->renameEdit()->editingFinished();
        QCOMPARE(p->cellRenameText(6), QString("Big wall"));
        QCOMPARE(model().M_InputTileCfg[0].INPUTRENAME, QString("Big wall"));

        // An empty name is kept; the next refresh shows the default name.
        mouse(c, QEvent::MouseButtonDblClick, c->renameLabelRect().center());
        // An empty name is stored as an empty string, and only a refresh brings back the default
        // "Input 3".
        c->renameEdit()->clear();
        emit c->renameEdit()->editingFinished();
        QCOMPARE(model().M_InputPortCfg[2].INPUTRENAME, QString());
        p->On_SigUIRefreshInputCfg();
        QCOMPARE(c->renameLabel(), QString("Input 3"));
    }

    void subDialogButtonsFollowTheInput()
    {
        MData &d = model();
        // The sixth input's three connectors become SDI, DP and VGA, so each per-connector button
        // takes that type's name.
        d.M_InputPortCfg[5].INPUTTYPE[0] = INPUT_SDI;
        d.M_InputPortCfg[5].INPUTTYPE[1] = INPUT_DP;
        d.M_InputPortCfg[5].INPUTTYPE[2] = INPUT_VGA;
        auto p = page();
        clickMain(p->cell(5));
        auto button = [&](const char *name) { return p->findChild<QPushButton *>(name); };
        QCOMPARE(button("sub0CropButton")->text(), QString("SDI Image Crop"));
        QCOMPARE(button("sub1EdidButton")->text(), QString("DP EDID"));
        QVERIFY(!button("sub0EdidButton")->isEnabled());  // SDI has no EDID
        QVERIFY(button("sub1EdidButton")->isEnabled());
        QVERIFY(!button("sub2EdidButton")->isEnabled());  // nor VGA
        QVERIFY(button("sub2CropButton")->isEnabled());
        // The RGB range button needs an HDMI connector, and after the switch the second input's
        // single source leaves no third crop button.
        QVERIFY(!button("rgbRangeButton")->isEnabled());  // no HDMI connector
        clickMain(p->cell(1));
        QVERIFY(!button("sub2CropButton")->isEnabled());
        QVERIFY(button("rgbRangeButton")->isEnabled());

        button("sub1EdidButton")->click();
        QVERIFY(p->edidDialog()->isVisible());
        // While a sub-dialog is open the page's sub-source buttons are hidden; closing it shows
        // them again.
        QVERIFY(!button("sub0CropButton")->isVisible());
        p->edidDialog()->close();
        QVERIFY(!p->edidDialog()->isVisible());
        QVERIFY(button("sub0CropButton")->isVisible());
    }

    // A report keeps the operator's input and the open dialog's target; one
    // that no longer has the dialog's input closes the dialog with a notice.
    // Reports never act as the operator's choice.
    void reportsKeepTheSelectionAndTheDialogsTarget()
    {
        auto p = page();
        // Counts only choices the operator makes; refreshes below must leave this count unchanged.
        QSignalSpy chosen(p.get(), &InputSrcSetDlg::ChangeInputSrcEvent);
        clickMain(p->cell(2));
        QCOMPARE(chosen.count(), 1);
        p->findChild<QPushButton *>("sub0CropButton")->click();
        ImageCrop *crop = p->cropDialog();
        QVERIFY(crop->isVisible());
        // A full refresh with the chosen input still present keeps both the selection and the crop
        // dialog's target.
        refresh(p.get());
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(p->selectedInput(), 2);
        QVERIFY(p->cell(2)->isSelected() && !p->cell(0)->isSelected());
        QCOMPARE(crop->input(), 2);
        QVERIFY(crop->isVisible());

        // The operator picks another input: the open dialog follows and shows
        // that input's crop.
        model().M_InputCropCfg[3].CROPHACT[0][0] = 1234;
        // Choosing another input retargets the open dialog, which reloads its fields, so 1234 set
        // for index 3 shows up.
        clickMain(p->cell(3));
        QCOMPARE(chosen.count(), 2);
        QCOMPARE(crop->input(), 3);
        QCOMPARE(crop->findChild<QLineEdit *>("cropHactEdit")->text(), QString("1234"));

        // Input 4 goes away: its dialog closes with a notice and the first
        // input present is shown selected.
        model().M_InputPortCfg[3].PORTNUM = 0;
        model().M_InputPortCfg[0].PORTNUM = 0;
        refresh(p.get());
        QVERIFY(!crop->isVisible());
        QVERIFY(p->findChild<QPushButton *>("sub0CropButton")->isVisible());
        QVERIFY(p->notice());
        QCOMPARE(p->notice()->text(), QString("Input 4 is no longer available. The Image Crop window was closed."));
        p->notice()->close();
        QCOMPARE(p->selectedInput(), 1);
        QVERIFY(p->cell(1)->isSelected());
        QCOMPARE(chosen.count(), 2);

        // The same for the EDID dialog.
        p->findChild<QPushButton *>("sub0EdidButton")->click();
        QVERIFY(p->edidDialog()->isVisible());
        // Removing the second input moves the selection on to index 2, the next input present, and
        // again adds no operator choice.
        model().M_InputPortCfg[1].PORTNUM = 0;
        refresh(p.get());
        QVERIFY(!p->edidDialog()->isVisible());
        QVERIFY(p->notice());
        QCOMPARE(p->notice()->text(), QString("Input 2 is no longer available. The EDID window was closed."));
        p->notice()->close();
        QCOMPARE(p->selectedInput(), 2);
        QCOMPARE(chosen.count(), 2);
    }

    // The sub-dialogs are built when first opened (a refresh before that
    // builds nothing) and then aim at the input and half chosen before.
    void subDialogsBuiltOnFirstUse()
    {
        auto p = page();
        // Chooses half 1 of the split fifth input before any dialog exists; the refresh calls
        // below must not build one.
        p->OnClickInputSrc(4, 1);  // the right half of the split input 5
        p->On_SigUIRefreshInputCrop(4, 0);
        p->On_SigUIRefreshInputEdid(4, 0);
        p->refreshCropView();
        QVERIFY(!p->findChild<ImageCrop *>());
        QVERIFY(!p->findChild<EdidDlg *>());
        QVERIFY(!p->findChild<HDMIRGBColorDlg *>());

        p->findChild<QPushButton *>("sub0CropButton")->click();
        ImageCrop *crop = p->findChild<ImageCrop *>();
        QVERIFY(crop);
        QVERIFY(crop->isVisible());
        QCOMPARE(crop->input(), 4);
        QCOMPARE(crop->area(), 1);
        // The first click builds the crop dialog on the target chosen earlier, and cropDialog()
        // then returns that same one.
        QCOMPARE(p->cropDialog(), crop);
        QVERIFY(!p->findChild<EdidDlg *>());
        crop->close();
        QVERIFY(p->findChild<QPushButton *>("sub0CropButton")->isVisible());

        // Asked for by a caller, the others take the same target.
        QCOMPARE(p->edidDialog()->input(), 4);
        QCOMPARE(p->rgbDialog()->input(), 4);
        QVERIFY(!p->edidDialog()->isVisible());
        // A later choice retargets every dialog already built, and half 0 sets the crop area back
        // to 0.
        p->OnClickInputSrc(2, 0);
        QCOMPARE(crop->input(), 2);
        QCOMPARE(crop->area(), 0);
        QCOMPARE(p->edidDialog()->input(), 2);
    }

    void cropFieldsRefuseTextThatIsNoNumber()
    {
        MData &d = model();
        M_InputCropCfg &crop = d.M_InputCropCfg[1];
        // Input index 1, sub-source 0: start 100, width 1000 and a 1920 x 1080 frame in the two
        // EXT fields.
        crop.CROPHS[0][0] = 100;
        crop.CROPHACT[0][0] = 1000;
        crop.CROPVACT[0][0] = 1080;
        crop.CROPEXT1[0][0] = 1920;
        crop.CROPEXT2[0][0] = 1080;
        auto p = page();
        clickMain(p->cell(1));
        p->findChild<QPushButton *>("sub0CropButton")->click();
        ImageCrop *dlg = p->cropDialog();
        QVERIFY(dlg->isVisible());
        auto *hpos = dlg->findChild<QLineEdit *>("cropHposEdit");
        auto *hact = dlg->findChild<QLineEdit *>("cropHactEdit");
        QCOMPARE(hpos->text(), QString("100"));

        // Empty text is no number, so finishing the edit restores the last width, 1000, in both
        // field and model.
        hact->clear();
        QMetaObject::invokeMethod(dlg, "on_cropHactEdit_editingFinished");
        QCOMPARE(hact->text(), QString("1000"));
        QCOMPARE(int(crop.CROPHACT[0][0]), 1000);

        // Start 1000 plus width 1000 would pass the 1920 edge, so the start is clamped to 1920 -
        // 1000 = 920.
        hpos->setText("1000");
        QMetaObject::invokeMethod(dlg, "on_cropHposEdit_editingFinished");
        QCOMPARE(int(crop.CROPHS[0][0]), 920);
        QCOMPARE(hpos->text(), QString("920"));

        // Match To Input on an input without signal keeps the crop.
        d.M_InputSignal[1] = M_InputSignal();
        dlg->findChild<QPushButton *>("cropMatchButton")->click();
        QCOMPARE(int(crop.CROPEXT1[0][0]), 1920);
        QCOMPARE(int(crop.CROPHS[0][0]), 920);
    }

    void edidFieldsRefuseTextThatIsNoNumber()
    {
        MData &d = model();
        M_InputEdid &e = d.M_InputEdid[0];
        e.EDIDHACT[0] = 1920;
        e.EDIDVACT[0] = 1080;
        e.EDIDFPS[0] = 0;  // a processor that reports no rate
        e.EDIDEXT1[0] = 280;
        e.EDIDEXT2[0] = 45;
        auto p = page();
        clickMain(p->cell(0));
        p->findChild<QPushButton *>("sub0EdidButton")->click();
        EdidDlg *dlg = p->edidDialog();
        QVERIFY(dlg->isVisible());
        auto *hact = dlg->findChild<QLineEdit *>("edidHactEdit");
        auto *fps = dlg->findChild<QLineEdit *>("edidFpsEdit");
        QCOMPARE(fps->text(), QString("0"));

        // With a rate of 0 no clock limit comes into play, so 9000 is cut only to the 3840
        // ceiling.
        hact->setText("9000");  // a zero rate divides nothing: only the ceiling applies
        QMetaObject::invokeMethod(dlg, "on_edidHactEdit_editingFinished");
        QCOMPARE(hact->text(), QString("3840"));

        // Empty rate text falls back to the value held, 0.
        fps->setText("");
        QMetaObject::invokeMethod(dlg, "on_edidFpsEdit_editingFinished");
        QCOMPARE(fps->text(), QString("0"));
        // 200 is more than the clock allows at 3840 x 1080, so the field is lowered to 64.0777.
        fps->setText("200");
        QMetaObject::invokeMethod(dlg, "on_edidFpsEdit_editingFinished");
        QCOMPARE(fps->text(), QString("64.0777"));  // what the clock allows at 3840 x 1080

        // Accept also refuses the text "abc" and restores 3840; the stored rate 6407 matches
        // 64.0777 times 100 with the fraction dropped.
        hact->setText("abc");
        dlg->findChild<QPushButton *>("edidAcceptButton")->click();  // Accept
        QCOMPARE(hact->text(), QString("3840"));
        QCOMPARE(int(e.EDIDHACT[0]), 3840);
        QCOMPARE(int(e.EDIDFPS[0]), 6407);
    }
};

// QTEST_MAIN creates the application and runs the slots, and the moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestInputPage)
#include "tst_inputpage.moc"
