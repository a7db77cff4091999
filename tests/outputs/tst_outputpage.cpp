// The output parameter page and the resolution dialog driven through their
// widgets, with the frames they hand to the engine's queue: the cut of an
// over-large window, the switcher's cell mapping, the arrangement buttons,
// mode switches with their progress and time-out, the resolution lists and
// the custom timing.
#include "OutputTestUtil.h"

#include "widgets/AppResources.h"
#include "widgets/CustomMsgBox.h"
#include "widgets/ProgressWait.h"
#include "outputs/OpParamSet.h"
#include "outputs/OutputResoDlg.h"
#include "protocol/MiddleHandler.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace outputtest;

namespace {

MData &model()
{
    return *GetMiddleHandler()->currentModel();
}

void setWindow(int i, bool on, int x, int y, int w, int h)
{
    M_OPDisplayCfg &o = model().M_OutputData.M_OPDisplayCfg[i];
    o.OnOff = on;
    o.portID = uint8_t(i);
    o.OUTPUTMOSAICHS = x;
    o.OUTPUTMOSAICHACT = y;
    o.OUTPUTVS = uint16_t(w);
    o.OUTPUTVACT = uint16_t(h);
    o.OUTPUTMOSAICVS = w;
    o.OUTPUTMOSAICVACT = h;
}

template <typename T>
T *child(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QString::fromLatin1(name));
    if (!c)
        qFatal("no child %s", name);
    return c;
}

void typeInto(QLineEdit *e, const QString &text)
{
    e->setText(text);
    emit e->editingFinished();
}

QList<int> codes(const QList<SentFrame> &frames)
{
    QList<int> out;
    for (const SentFrame &f : frames)
        out << f.code;
    return out;
}

} // namespace

class TestOutputPage : public QObject
{
    Q_OBJECT

    WireTap *m_tap = nullptr;
    OpParamSet *m_page = nullptr;

    QPushButton *button(const char *name) { return child<QPushButton>(m_page, name); }
    QLineEdit *edit(const char *name) { return child<QLineEdit>(m_page, name); }

private slots:
    void initTestCase()
    {
        initAppResources();
        m_tap = new WireTap;
    }

    void init()
    {
        model() = MData();
        model().M_OutputData.M_OPResoCfg.HACT = 1920;
        model().M_OutputData.M_OPResoCfg.VACT = 1080;
        model().M_OutputData.M_OPResoCfg.RESOID = 10;
        m_page = new OpParamSet;
        m_page->resize(1180, 200);
        m_page->show();
        m_page->On_SigUIRefreshAllCfg();
        m_tap->take();
    }

    void cleanup()
    {
        delete m_page;
        m_page = nullptr;
        m_tap->take();
    }

    // The processor's reports redraw the page and never send: a resolution
    // report keeps the window the operator is editing (a mode switch maps
    // its cell to the new mode's record, or to the first window when the
    // mode has no such cell), and the configuration refresh only shows.
    void reportsKeepTheOperatorsWindow()
    {
        setWindow(2, true, 1920, 0, 1280, 720);
        m_page->On_SigClickOutputCell(2);
        m_page->On_SigUIRefreshOutputReso();
        QCOMPARE(m_page->currentOutput(), 2);
        QCOMPARE(edit("mosaicHposEdit")->text(), QString("1920"));
        m_page->On_SigUIRefreshOutputCfg();
        QVERIFY(m_tap->take().isEmpty());

        model().M_OutputData.OUTPUTMODE = OUTPUT_HDMI;
        m_page->On_SigUIRefreshOutputReso();
        QCOMPARE(m_page->currentOutput(), 4);  // two wide windows: cell 3 is gone
        m_page->On_SigClickOutputCell(1);
        QCOMPARE(m_page->currentOutput(), 5);
        m_page->On_SigUIRefreshOutputReso();
        QCOMPARE(m_page->currentOutput(), 5);
        model().M_OutputData.OUTPUTMODE = OUTPUT_DVI;
        m_page->On_SigUIRefreshOutputReso();
        QCOMPARE(m_page->currentOutput(), 1);
        QVERIFY(m_tap->take().isEmpty());
    }

    // A dragged window larger than the output resolution is cut to it, with
    // the "Tips" box; an exact fit goes without one.
    void dragCutToTheResolution()
    {
        QSignalSpy pos(m_page, &OpParamSet::sigOPPosChange);
        m_page->On_SigClickOutputCell(1);
        m_page->On_SigMouseMoveOPCell(QRect(100, 50, 2000, 1200));
        const M_OPDisplayCfg &r = model().M_OutputData.M_OPDisplayCfg[1];
        QCOMPARE(r.OUTPUTMOSAICHS, 100);
        QCOMPARE(r.OUTPUTMOSAICHACT, 50);
        QCOMPARE(int(r.OUTPUTVS), 1920);
        QCOMPARE(int(r.OUTPUTVACT), 1080);
        QCOMPARE(r.OUTPUTMOSAICVS, 1920);
        QCOMPARE(r.OUTPUTMOSAICVACT, 1080);
        QCOMPARE(pos.count(), 1);
        QCOMPARE(pos[0][1].toInt(), 1);
        QVERIFY(m_page->exceedBox());
        QCOMPARE(m_page->exceedBox()->title(), QString("Tips"));
        QCOMPARE(m_page->exceedBox()->text(), QString("Output Window Exceed Output Resolution."));
        m_page->exceedBox()->close();
        QCOMPARE(edit("mosaicHactEdit")->text(), QString("1920"));
        QCOMPARE(edit("windowVactEdit")->text(), QString("1080"));
        const QList<SentFrame> sent = m_tap->take();
        QCOMPARE(codes(sent), QList<int>{0x0632});
        QCOMPARE(int(sent[0].payload[0]), 1);
        QCOMPARE(u16At(sent[0].payload, 6), 1920);
        QCOMPARE(i32At(sent[0].payload, 10), 100);

        QTRY_VERIFY(!m_page->exceedBox());
        m_page->On_SigMouseMoveOPCell(QRect(0, 0, 1920, 1080));
        QCOMPARE(pos.count(), 1);
        QVERIFY(!m_page->exceedBox());
        QCOMPARE(codes(m_tap->take()), QList<int>{0x0632});
    }

    // In the switcher mode canvas cell 1 edits record 5, and the signals
    // name cell 1; an empty Hpos stores 0.
    void switcherCellOneIsRecordFive()
    {
        model().SYSTEMWORK = SWITCHER_MODE;
        setWindow(5, true, 700, 30, 1920, 1080);
        m_page->On_SigUIRefreshAllCfg();
        QSignalSpy pos(m_page, &OpParamSet::sigOPPosChange);
        m_page->On_SigClickOutputCell(1);
        QCOMPARE(m_page->currentOutput(), 5);
        QCOMPARE(edit("mosaicHposEdit")->text(), QString("700"));
        QVERIFY(!button("hdrOffButton")->isEnabled());  // HDR only for cell 0
        typeInto(edit("mosaicHposEdit"), QString());
        QCOMPARE(model().M_OutputData.M_OPDisplayCfg[5].OUTPUTMOSAICHS, 0);
        QCOMPARE(pos.count(), 1);
        QCOMPARE(pos[0][1].toInt(), 1);
        QCOMPARE(pos[0][0].value<void *>(), static_cast<void *>(&model().M_OutputData.M_OPDisplayCfg[5]));
        const QList<SentFrame> sent = m_tap->take();
        QCOMPARE(codes(sent), QList<int>{0x0632});
        QCOMPARE(int(sent[0].payload[0]), 5);
    }

    // The 2 x 2 button with output 2 off: records 1 and 3 move, each sent,
    // and the layer reset is asked for.
    void arrangementButtonSendsTheMovedOutputs()
    {
        setWindow(0, true, 0, 0, 960, 540);
        setWindow(1, true, 0, 0, 960, 540);
        setWindow(2, false, 5, 5, 960, 540);
        setWindow(3, true, 0, 0, 960, 540);
        QSignalSpy pos(m_page, &OpParamSet::sigOPPosChange);
        QSignalSpy layout(m_page, &OpParamSet::SigOuputLayout);
        QTest::mouseClick(button("arrangeGridButton"), Qt::LeftButton);
        const QList<SentFrame> sent = m_tap->take();
        QCOMPARE(codes(sent), (QList<int>{0x0632, 0x0632}));
        QCOMPARE(int(sent[0].payload[0]), 1);
        QCOMPARE(i32At(sent[0].payload, 10), 960);
        QCOMPARE(i32At(sent[0].payload, 14), 0);
        QCOMPARE(int(sent[1].payload[0]), 3);
        QCOMPARE(i32At(sent[1].payload, 10), 960);
        QCOMPARE(i32At(sent[1].payload, 14), 540);
        QCOMPARE(pos.count(), 2);
        QCOMPARE(layout.count(), 1);
        QCOMPARE(model().M_OutputData.M_OPDisplayCfg[2].OUTPUTMOSAICHS, 5);
    }

    // Choosing the mode that is already set sends nothing and waits for
    // nothing; a new mode is sent once and waits for the end marker.
    void outputModeSwitch()
    {
        QTest::mouseClick(button("DVIMODEBTN"), Qt::LeftButton);
        QVERIFY(m_tap->take().isEmpty());
        QVERIFY(!m_page->progressWait()->isWaiting());

        QTest::mouseClick(button("HDMIMODEBTN"), Qt::LeftButton);
        const QList<SentFrame> sent = m_tap->take();
        QCOMPARE(codes(sent), QList<int>{0x0630});
        QCOMPARE(int(sent[0].payload[0]), 0);
        QCOMPARE(int(sent[0].payload[2]), 1);
        QCOMPARE(int(sent[0].payload[3]), 26);
        QVERIFY(m_page->progressWait()->isWaiting());
        QCOMPARE(m_page->progressWait()->dialog()->labelText(), QString("Switch Output Mode"));
        QVERIFY(button("HDMISETTINGBTN")->isEnabled());
        QTRY_VERIFY(m_page->progressWait()->dialog()->isVisible());
        emit GetMiddleHandler()->SigUIRefreshRequstCmdEnd();
        QVERIFY(!m_page->progressWait()->dialog()->isVisible());
        QVERIFY(!m_page->progressWait()->isWaiting());
        QVERIFY(!m_page->progressWait()->timeoutBox());

        QTest::mouseClick(button("HDMIMODEBTN"), Qt::LeftButton);
        QVERIFY(m_tap->take().isEmpty());
    }

    // A working-mode switch answered in time ends silently; one that is not
    // answered ends with the time-out box.
    void workModeSwitchAnsweredOrTimedOut()
    {
        QTest::mouseClick(button("mosaicModeButton"), Qt::LeftButton);  // already mosaic
        QVERIFY(m_tap->take().isEmpty());

        QTest::mouseClick(button("backupModeButton"), Qt::LeftButton);
        QList<SentFrame> sent = m_tap->take();
        QCOMPARE(codes(sent), QList<int>{0x0601});
        QCOMPARE(int(uint8_t(sent[0].payload[0])), 0xFF);
        QCOMPARE(int(sent[0].payload[1]), 4);
        QVERIFY(m_page->progressWait()->isWaiting());
        QTRY_VERIFY(m_page->progressWait()->count() >= 3);
        emit GetMiddleHandler()->SigUIRefreshRequstCmdEnd();
        QVERIFY(!m_page->progressWait()->isWaiting());
        QVERIFY(!m_page->progressWait()->timeoutBox());

        QTest::mouseClick(button("switcherModeButton"), Qt::LeftButton);
        QCOMPARE(codes(m_tap->take()), QList<int>{0x0601});
        QSignalSpy timedOut(m_page->progressWait(), &ProgressWait::timedOut);
        m_page->progressWait()->timer()->setInterval(2);  // the hundred ticks, quickly
        QVERIFY(timedOut.wait(5000));
        QVERIFY(m_page->progressWait()->timeoutBox());
        QCOMPARE(m_page->progressWait()->timeoutBox()->text(), QString("Switch Work Mode Timeout"));
        QCOMPARE(model().SYSTEMWORK, int(SWITCHER_MODE));  // no rollback
        m_page->progressWait()->timeoutBox()->close();
    }

    // The lists of both modes, the identifiers they send, and the refresh
    // that checks the custom button.
    void resolutionLists()
    {
        // Built when first opened: mode switches and refreshes before that
        // build nothing.
        m_page->On_SigUIRefreshOutputReso();
        m_page->hideAuxiliaryPanel();
        QVERIFY(!m_page->findChild<OutputResoDlg *>());
        QTest::mouseClick(button("OPRESOBTN"), Qt::LeftButton);
        OutputResoDlg *dlg = m_page->resolutionDialog();
        QVERIFY(dlg->isVisible());
        QVERIFY(!child<QWidget>(m_page, "controlsHolder")->isVisible());
        auto visible = [dlg] {
            int n = 0;
            for (int i = 0; i < 18; ++i)
                n += dlg->resolutionButton(i)->isVisible() ? 1 : 0;
            return n;
        };
        QCOMPARE(visible(), 18);
        QCOMPARE(dlg->resolutionButton(17)->text(), QString("Custom Reso."));
        QVERIFY(dlg->resolutionButton(10)->isChecked());
        QCOMPARE(dlg->resolutionButton(10)->text(), QString("1920 x 1080 60Hz"));
        QTest::mouseClick(dlg->resolutionButton(12), Qt::LeftButton);
        QList<SentFrame> sent = m_tap->take();
        QCOMPARE(codes(sent), QList<int>{0x0630});
        QCOMPARE(int(sent[0].payload[0]), 0);
        QCOMPARE(int(sent[0].payload[3]), 12);

        dlg->setMode(OUTPUT_HDMI, true);
        QCOMPARE(visible(), 11);
        QCOMPARE(dlg->resolutionButton(10)->text(), QString("Custom Reso."));
        QVERIFY(dlg->resolutionButton(9)->isChecked());
        QCOMPARE(dlg->resolutionButton(9)->text(), QString("1920 x 1080 60Hz"));
        QTest::mouseClick(dlg->resolutionButton(9), Qt::LeftButton);
        sent = m_tap->take();
        QCOMPARE(codes(sent), QList<int>{0x0630});
        QCOMPARE(int(sent[0].payload[3]), 26);

        // RESOID 17 in DVI mode checks button 17, the custom one.
        model().M_OutputData.OUTPUTMODE = OUTPUT_DVI;
        model().M_OutputData.M_OPResoCfg.RESOID = 17;
        emit GetMiddleHandler()->SigUIRefreshOutputReso();
        QVERIFY(dlg->resolutionButton(17)->isChecked());
        QVERIFY(child<QGroupBox>(dlg, "customTimingGroup")->isVisible());
        QTest::mouseClick(dlg->resolutionButton(0), Qt::LeftButton);
        QVERIFY(!child<QGroupBox>(dlg, "customTimingGroup")->isVisible());
        m_tap->take();

        QTest::mouseClick(child<QPushButton>(dlg, "resolutionCloseButton"), Qt::LeftButton);
        QVERIFY(!dlg->isVisible());
        QVERIFY(child<QWidget>(m_page, "controlsHolder")->isVisible());
    }

    // Custom timing: a refused text comes back, the corrections run, and
    // Set sends the timing with the option byte of Advance.
    void customTiming()
    {
        model().M_OutputData.OUTPUTMODE = OUTPUT_HDMI;
        M_OPResoCfg &r = model().M_OutputData.M_OPResoCfg;
        r.RESOID = 27;
        r.HACT = 1920;
        r.VACT = 1080;
        r.FPS = 6000;
        r.HTOTL = 2200;
        r.HSYNC = 44;
        r.HBP = 148;
        r.VTOTL = 1125;
        r.VSYNC = 5;
        r.VBP = 36;
        m_page->On_SigUIRefreshAllCfg();
        QTest::mouseClick(button("OPRESOBTN"), Qt::LeftButton);
        OutputResoDlg *dlg = m_page->resolutionDialog();
        QVERIFY(dlg->resolutionButton(10)->isChecked());
        QVERIFY(child<QGroupBox>(dlg, "customTimingGroup")->isVisible());
        auto *hact = child<QLineEdit>(dlg, "timingHactEdit");
        auto *fps = child<QLineEdit>(dlg, "timingFpsEdit");
        QCOMPARE(hact->text(), QString("1920"));
        QCOMPARE(fps->text(), QString("60"));

        typeInto(hact, QString());
        QCOMPARE(hact->text(), QString("1920"));
        typeInto(fps, QStringLiteral("fast"));
        QCOMPARE(fps->text(), QString("60"));
        typeInto(fps, QStringLiteral("0"));  // the clock minimum: 120e6 div 2357824 = 50
        QCOMPARE(fps->text(), QString("50"));
        typeInto(fps, QStringLiteral("59.94"));
        QCOMPARE(fps->text(), QString("59.94"));

        QTest::mouseClick(child<QPushButton>(dlg, "timingAdvanceButton"), Qt::LeftButton);
        QVERIFY(child<QGroupBox>(dlg, "AdvGBox")->isVisible());
        typeInto(child<QLineEdit>(dlg, "timingHbpEdit"), QStringLiteral("180"));
        QCOMPARE(child<QLineEdit>(dlg, "timingHbpEdit")->text(), QString("144"));
        typeInto(child<QLineEdit>(dlg, "timingVbpEdit"), QStringLiteral("30"));
        QCOMPARE(child<QLineEdit>(dlg, "timingVbpEdit")->text(), QString("19"));

        m_tap->take();
        QTest::mouseClick(child<QPushButton>(dlg, "timingSetButton"), Qt::LeftButton);
        const QList<SentFrame> sent = m_tap->take();
        QCOMPARE(codes(sent), QList<int>{0x0630});
        const QByteArray &p = sent[0].payload;
        QCOMPARE(int(p[0]), 2);
        QCOMPARE(int(p[2]), 1);
        QCOMPARE(int(p[3]), 27);
        QCOMPARE(u16At(p, 4), 1920);
        QCOMPARE(u16At(p, 8), 5994);
        QCOMPARE(u16At(p, 14), 144);
        QCOMPARE(u16At(p, 20), 19);

        QTest::mouseClick(child<QPushButton>(dlg, "timingAdvanceButton"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(dlg, "timingSetButton"), Qt::LeftButton);
        QCOMPARE(int(m_tap->take().value(0).payload[0]), 1);
    }
};

QTEST_MAIN(TestOutputPage)
#include "tst_outputpage.moc"
