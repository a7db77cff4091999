// The resize-show component: scale, frame placement, minimum size, moves
// that meet the border, and the report at the release.
#include "LayoutTestUtil.h"

#include "widgets/ResizeShowComponent.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace layouttest;

namespace {

// 300 x 169 standing for 1920 x 1080, frame at (480, 270)-(1439, 809).
std::unique_ptr<ResizeShowComponent> component(int minW = 256, int minH = 256)
{
    auto w = std::make_unique<ResizeShowComponent>();
    w->setFixedSize(300, 169);
    w->show();
    QTest::qWait(0);
    w->setRealRange(0, 0, 1919, 1079);
    w->setRealRect(480, 270, 1439, 809);
    w->setMinRealSize(minW, minH);
    return w;
}

void moveHeld(QWidget *w, const QPoint &p) { sendMouse(w, QEvent::MouseMove, p, Qt::LeftButton); }

} // namespace

class TestResizeShow : public QObject
{
    Q_OBJECT
private slots:
    void scaleAndFrame();
    void rightEdgeStopsAtMinimum();
    void topRightCornerKeepsBothMinimums();
    void moveMeetsBorder();
    void clickReportsNothing();
    void pressOutsideGrabsNothing();
    void regions();
    void resizeCoversComponent();
};

void TestResizeShow::scaleAndFrame()
{
    auto w = component();
    QCOMPARE(w->scaleX(), 6.4f);
    QVERIFY(qAbs(w->scaleY() - 6.3905f) < 0.001f);
    QCOMPARE(w->frameRect(), QRect(75, 42, 150, 84));
}

void TestResizeShow::rightEdgeStopsAtMinimum()
{
    auto w = component();
    QSignalSpy sizes(w.get(), &ResizeShowComponent::SigRealSize);
    press(w.get(), {221, 80});
    QCOMPARE(w->hitRegion(), 6);
    moveHeld(w.get(), {100, 80});
    QCOMPARE(w->frameRect(), QRect(75, 42, 40, 84));
    QCOMPARE(sizes.count(), 1);
    const QRect r = sizes.at(0).at(0).toRect();
    QCOMPARE(r.width(), 256);
    QCOMPARE(sizes.at(0).at(1).toBool(), false);
    moveHeld(w.get(), {50, 80});  // further left: no smaller
    QCOMPARE(w->frameRect().width(), 40);
    release(w.get(), {50, 80});
    QCOMPARE(sizes.count(), 3);
    QCOMPARE(sizes.at(2).at(1).toBool(), true);
    QVERIFY(sizes.at(2).at(0).toRect().width() >= 256);
    QCOMPARE(w->hitRegion(), 9);
}

void TestResizeShow::topRightCornerKeepsBothMinimums()
{
    auto w = component();
    QSignalSpy sizes(w.get(), &ResizeShowComponent::SigRealSize);
    press(w.get(), {221, 44});
    QCOMPARE(w->hitRegion(), 2);
    moveHeld(w.get(), {100, 200});
    QCOMPARE(w->frameRect(), QRect(75, 86, 40, 40));
    const QRect r = sizes.at(0).at(0).toRect();
    QCOMPARE(r.size(), QSize(256, 256));
}

void TestResizeShow::moveMeetsBorder()
{
    auto w = component();
    w->setRealRect(32, 270, 991, 809);  // frame left at 5
    QCOMPARE(w->frameRect(), QRect(5, 42, 150, 84));
    press(w.get(), {50, 80});
    QCOMPARE(w->hitRegion(), 8);
    moveHeld(w.get(), {40, 80});
    QCOMPARE(w->frameRect(), QRect(QPoint(0, 42), QPoint(154, 125)));  // right edge stays

    // At the right and bottom border the leading edge stops and the frame grows.
    moveHeld(w.get(), {240, 160});
    const QRect f = w->frameRect();
    QCOMPARE(f.right(), 299);
    QCOMPARE(f.left(), 0);
    QCOMPARE(f.bottom(), 168);
    QCOMPARE(f.top(), 42);
}

// A click on the frame is no edit: nothing is reported, so the owner does
// not send the rectangle recomputed at the component's scale (which would
// be (480, 268) 960 x 537 here, a few units off the one set).
void TestResizeShow::clickReportsNothing()
{
    auto w = component();
    QSignalSpy sizes(w.get(), &ResizeShowComponent::SigRealSize);
    QTest::mouseClick(w.get(), Qt::LeftButton, {}, {150, 80});
    QCOMPARE(sizes.count(), 0);
    QCOMPARE(w->realRect(), QRect(480, 270, 960, 540));
    QCOMPARE(w->hitRegion(), 9);

    // The next drag reports as usual, once at its end.
    press(w.get(), {150, 80});
    moveHeld(w.get(), {160, 80});
    release(w.get(), {160, 80});
    QCOMPARE(sizes.count(), 2);
    QCOMPARE(sizes.at(1).at(1).toBool(), true);
}

void TestResizeShow::pressOutsideGrabsNothing()
{
    auto w = component();
    QSignalSpy sizes(w.get(), &ResizeShowComponent::SigRealSize);
    press(w.get(), {10, 10});
    QCOMPARE(w->hitRegion(), 9);
    moveHeld(w.get(), {30, 30});
    QCOMPARE(w->frameRect(), QRect(75, 42, 150, 84));
    release(w.get(), {30, 30});
    QCOMPARE(sizes.count(), 0);
}

void TestResizeShow::regions()
{
    const QRect f(QPoint(10, 10), QPoint(109, 59));
    const struct { QPoint p; int region; } cases[] = {
        {{10, 10}, 0}, {{14, 14}, 0}, {{10, 54}, 1}, {{104, 10}, 2}, {{108, 58}, 3},
        {{12, 30}, 4}, {{50, 12}, 5}, {{106, 30}, 6}, {{50, 56}, 7},  {{50, 30}, 8},
        {{109, 30}, 9}, {{50, 59}, 9}, {{9, 30}, 9},
    };
    for (const auto &c : cases)
        QVERIFY2(ResizeShowComponent::regionAt(c.p, f) == c.region,
                 qPrintable(QString("(%1,%2)").arg(c.p.x()).arg(c.p.y())));
}

void TestResizeShow::resizeCoversComponent()
{
    auto w = component();
    w->setFixedSize(200, 100);
    QTest::qWait(0);
    QCOMPARE(w->frameRect(), QRect(0, 0, 200, 100));
    QCOMPARE(w->scaleX(), 6.4f);  // the owner sets range and rectangle again
}

QTEST_MAIN(TestResizeShow)
#include "tst_resizeshow.moc"
