// The slider combination: silent and announced sets, one report per drag,
// typed values with clamping, special text and the value scale.
#include "widgets/NeoSliderComb.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

namespace {

void type(NeoSliderComb &s, const QString &text)
{
    s.edit()->selectAll();
    s.edit()->del();
    QTest::keyClicks(s.edit(), text);
    QTest::keyClick(s.edit(), Qt::Key_Return);
}

void drag(NeoSliderComb &s, const QList<int> &positions)
{
    s.slider()->setSliderDown(true);
    for (int p : positions)
        s.slider()->setSliderPosition(p);
    s.slider()->setSliderDown(false);
}

} // namespace

class TestNeoSlider : public QObject
{
    Q_OBJECT
private slots:
    void silentAndAnnouncedSet();
    void dragReportsOnceAtRelease();
    void typedValueIsClamped();
    void specialTextTyped();
    void valueScale();
    void typingCurrentValueOrJunk();
    void unmovedAnnouncedSetLeavesNoReportBehind();
    void inputEnabled();
    void narrowedRangeReportsNothing();
};

void TestNeoSlider::silentAndAnnouncedSet()
{
    NeoSliderComb s;
    QCOMPARE(s.label()->text(), QString("BrightLevel"));
    s.setRange(0, 17);
    s.setSpecialText("OFF", true);
    QSignalSpy values(&s, &NeoSliderComb::SliderValueChange);
    s.setValue(17, false);
    QCOMPARE(s.edit()->text(), QString("OFF"));
    QCOMPARE(values.count(), 0);

    s.setValue(5, false);
    QCOMPARE(s.edit()->text(), QString("5"));
    s.setValue(17, true);
    QCOMPARE(values.count(), 1);
    QCOMPARE(values.at(0).at(0).toFloat(), 17.0f);
    QCOMPARE(s.edit()->text(), QString("OFF"));

    // A narrower range (a working mode with fewer steps) cuts the value
    // without announcing it: a refresh must not send.
    s.setRange(0, 3);
    QCOMPARE(s.value(), 3.0f);
    QCOMPARE(s.edit()->text(), QString("OFF"));
    QCOMPARE(values.count(), 1);
}

void TestNeoSlider::dragReportsOnceAtRelease()
{
    NeoSliderComb s;
    s.setRange(0, 64);
    s.setValue(10, false);
    QSignalSpy values(&s, &NeoSliderComb::SliderValueChange);
    s.slider()->setSliderDown(true);
    s.slider()->setSliderPosition(20);
    QCOMPARE(s.edit()->text(), QString("20"));
    s.slider()->setSliderPosition(40);
    QCOMPARE(s.edit()->text(), QString("40"));
    QCOMPARE(values.count(), 0);
    s.slider()->setSliderDown(false);
    QCOMPARE(values.count(), 1);
    QCOMPARE(values.at(0).at(0).toFloat(), 40.0f);

    drag(s, {});  // pressed and released without moving: still one report
    QCOMPARE(values.count(), 2);
    QCOMPARE(values.at(1).at(0).toFloat(), 40.0f);
}

void TestNeoSlider::typedValueIsClamped()
{
    NeoSliderComb s;
    s.setRange(0, 255);
    s.setValue(10, false);
    QSignalSpy values(&s, &NeoSliderComb::SliderValueChange);
    type(s, "300");
    QCOMPARE(s.edit()->text(), QString("255"));
    QCOMPARE(s.slider()->value(), 255);
    QCOMPARE(values.count(), 1);
    QCOMPARE(values.at(0).at(0).toFloat(), 255.0f);

    type(s, "12.7");  // reported as typed, the handle goes to 12
    QCOMPARE(values.count(), 2);
    QCOMPARE(values.at(1).at(0).toFloat(), 12.7f);
    QCOMPARE(s.slider()->value(), 12);
}

void TestNeoSlider::specialTextTyped()
{
    NeoSliderComb s;
    s.setRange(0, 17);
    s.setSpecialText("OFF", true);
    s.setValue(3, false);
    QSignalSpy values(&s, &NeoSliderComb::SliderValueChange);
    type(s, "OFF");
    QCOMPARE(s.slider()->value(), 17);
    QCOMPARE(values.count(), 1);
    QCOMPARE(values.at(0).at(0).toFloat(), 17.0f);
    QCOMPARE(s.edit()->text(), QString("OFF"));

    // Special text at the minimum.
    NeoSliderComb d;
    d.setRange(0, 3);
    d.setSpecialText("CUT", false);
    d.setValue(2, false);
    d.setValue(0, false);
    QCOMPARE(d.edit()->text(), QString("CUT"));
}

void TestNeoSlider::valueScale()
{
    NeoSliderComb s;
    s.valueScale = 10;
    s.setRange(0, 50);
    s.setValue(10, false);
    QCOMPARE(s.edit()->text(), QString("1"));
    QSignalSpy values(&s, &NeoSliderComb::SliderValueChange);
    type(s, "2.5");
    QCOMPARE(s.slider()->value(), 25);
    QCOMPARE(values.count(), 1);
    QCOMPARE(values.at(0).at(0).toFloat(), 2.5f);
    type(s, "25");
    QCOMPARE(s.edit()->text(), QString("5"));
    QCOMPARE(values.count(), 2);
    QCOMPARE(values.at(1).at(0).toFloat(), 5.0f);
    QCOMPARE(s.slider()->value(), 50);
}

void TestNeoSlider::typingCurrentValueOrJunk()
{
    NeoSliderComb s;
    s.setRange(0, 100);
    s.setValue(42, false);
    QSignalSpy values(&s, &NeoSliderComb::SliderValueChange);
    type(s, "42");
    QCOMPARE(values.count(), 0);
    type(s, "abc");  // not a number: nothing changes, the value is shown again
    QCOMPARE(values.count(), 0);
    QCOMPARE(s.slider()->value(), 42);
    QCOMPARE(s.edit()->text(), QString("42"));
}

void TestNeoSlider::unmovedAnnouncedSetLeavesNoReportBehind()
{
    NeoSliderComb s;
    s.setRange(0, 64);
    s.setValue(30, false);
    QSignalSpy values(&s, &NeoSliderComb::SliderValueChange);
    s.setValue(30, true);  // the slider does not move: nothing to report
    QCOMPARE(values.count(), 0);
    s.slider()->setSliderDown(true);
    s.slider()->setSliderPosition(35);
    QCOMPARE(values.count(), 0);  // no report in the middle of a drag
    s.slider()->setSliderDown(false);
    QCOMPARE(values.count(), 1);
}

void TestNeoSlider::inputEnabled()
{
    NeoSliderComb s;
    s.setInputEnabled(false);
    QVERIFY(!s.slider()->isEnabled());
    QVERIFY(!s.edit()->isEnabled());
    QVERIFY(s.label()->isEnabled());
    s.setCaption("Alpha");
    QCOMPARE(s.label()->text(), QString("Alpha"));
}

// A range that cuts the value off moves the slider without a report: the
// layer panel narrows the transition time when the working mode changes,
// and that must not send a transition time of its own.
void TestNeoSlider::narrowedRangeReportsNothing()
{
    NeoSliderComb s;
    s.setRange(0, 3);
    s.setValue(3, false);
    QSignalSpy values(&s, &NeoSliderComb::SliderValueChange);
    s.setRange(0, 2);
    QCOMPARE(s.value(), 2.0f);
    QCOMPARE(s.edit()->text(), QString("2"));
    QCOMPARE(values.count(), 0);
    type(s, "1");  // the operator's edits still report
    QCOMPARE(values.count(), 1);
}

QTEST_MAIN(TestNeoSlider)
#include "tst_neoslider.moc"
