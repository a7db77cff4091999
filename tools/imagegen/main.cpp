// Draws every picture the console compiles in: orange accents on dark grey.
//
//   q7imagegen <res folder>
//
// writes <res>/Image/*.png, <res>/Image/DrageBmp.bmp and <res>/TESSARO.ico.
// The drawings are plain QPainter shapes (no fonts), so a run gives the same
// pictures on every machine.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>

#include <cstdio>
#include <functional>

namespace {

// Palette shared by every drawing: the orange trio gives accents, highlights and gradient ends;
// kText, kGrey and kDisabled colour active, idle and unusable glyphs; kDark fills symbol
// backgrounds.
const QColor kOrange(239, 156, 0);
const QColor kOrangeLight(255, 190, 60);
const QColor kOrangeDark(176, 110, 0);
const QColor kText(235, 235, 235);
const QColor kGrey(150, 150, 150);
const QColor kDisabled(95, 95, 95);
const QColor kDark(36, 36, 36);
const QColor kGreen(60, 200, 80);
const QColor kRed(220, 50, 40);

// Set once in main before any drawing; save() joins every file name to it.
QString g_outDir;
// Counts failed writes. Drawing goes on after a failure so every picture is still attempted, and
// main turns a nonzero count into exit status 1.
int g_failures = 0;

// Premultiplied ARGB filled with transparent, so any pixel a drawing leaves untouched stays
// see-through in the PNG.
QImage canvas(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A failed write is reported and counted, never fatal, so one bad file does not stop the others.
void save(const QImage &image, const QString &name)
{
    const QString path = g_outDir + QLatin1Char('/') + name;
    if (!image.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        ++g_failures;
    }
}

// Every PNG goes the same way: a transparent canvas, an antialiased painter, the caller's strokes,
// then save under g_outDir.
void draw(const QString &name, int w, int h, const std::function<void(QPainter &)> &paint)
{
    QImage image = canvas(w, h);
    {
        // The painter lives in its own block so it is destroyed, ending its painting on the image,
        // before save reads the image.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        paint(p);
    }
    save(image, name);
}

// Round caps and joins give every stroke drawn with this pen rounded ends and corners.
QPen pen(const QColor &c, qreal width)
{
    return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// ---- Page buttons ---------------------------------------------------------
// Wide and tall, uniform from left to right, so a button that shows the
// picture as its background (tiled from the top-left corner) looks the same
// at any width, and the top rows alone already read as a button.
void pageBackground(const QString &name, const QColor &top, const QColor &mid,
                    const QColor &bottom, const QColor &topLine)
{
    // The gradient runs only along y, so every column is identical; at row 38 (0.30 of 128) the
    // colour is exactly mid.
    draw(name, 400, 128, [&](QPainter &p) {
        // Without antialiasing the fills land on whole pixel rows, so the one-row top line stays a
        // sharp single row.
        p.setRenderHint(QPainter::Antialiasing, false);
        QLinearGradient g(0, 0, 0, 128);
        g.setColorAt(0.0, top);
        g.setColorAt(0.30, mid);
        g.setColorAt(1.0, bottom);
        p.fillRect(0, 0, 400, 128, g);
        p.fillRect(0, 0, 400, 1, topLine);
    });
}

// ---- Window buttons -------------------------------------------------------
void windowButtons()
{
    // Each stroke runs from 9 to 21 on a 30-pixel canvas, so every symbol is centred on 15.
    draw("+Close.png", 30, 30, [](QPainter &p) {
        p.setPen(pen(kOrange, 2.5));
        p.drawLine(QPointF(9, 9), QPointF(21, 21));
        p.drawLine(QPointF(21, 9), QPointF(9, 21));
    });
    draw("Min_Window.png", 30, 30, [](QPainter &p) {
        p.setPen(pen(kOrange, 2.5));
        p.drawLine(QPointF(9, 20), QPointF(21, 20));
    });
    draw("MAX_Window.png", 30, 30, [](QPainter &p) {
        p.setPen(pen(kOrange, 2));
        // The extra line one pixel under the top edge doubles the square's top stroke.
        p.drawRect(QRectF(9, 9, 12, 12));
        p.drawLine(QPointF(9, 10), QPointF(21, 10));
    });
    draw("Restore_window.png", 30, 30, [](QPainter &p) {
        p.setPen(pen(kOrange, 2));
        // The back window is only an open corner, so it never crosses the front rectangle drawn
        // next.
        p.drawPolyline(QPolygonF({QPointF(12, 9), QPointF(22, 9), QPointF(22, 18)}));
        p.drawRect(QRectF(8, 12, 11, 10));
    });
    // Undo: a hook turning back to the left; redo is its mirror image.
    auto historyArrow = [](QPainter &p, bool redo) {
        if (redo)
            p.setTransform(QTransform(-1, 0, 0, 1, 30, 0));
        p.setPen(pen(kOrange, 2.5));
        // A straight run, then a cubic that bends down to y = 22 and back left to x = 11; the
        // polyline after it puts the arrowhead on the start point (9,12).
        QPainterPath hook;
        hook.moveTo(9, 12);
        hook.lineTo(17, 12);
        hook.cubicTo(QPointF(24, 12), QPointF(24, 22), QPointF(17, 22));
        hook.lineTo(11, 22);
        p.drawPath(hook);
        p.drawPolyline(QPolygonF({QPointF(13, 8), QPointF(9, 12), QPointF(13, 16)}));
    };
    draw("Undo.png", 30, 30, [&](QPainter &p) { historyArrow(p, false); });
    draw("Redo.png", 30, 30, [&](QPainter &p) { historyArrow(p, true); });
}

// ---- Small symbols --------------------------------------------------------
void symbols()
{
    // One drawing for both signs: the horizontal bar is always drawn, the vertical bar only for
    // plus.
    auto circleSign = [](const QString &name, bool plus) {
        draw(name, 32, 32, [plus](QPainter &p) {
            p.setPen(pen(kOrange, 2));
            p.setBrush(kDark);
            // The disc spans 3..29, centred on 16, the same centre as the 10..22 bars.
            p.drawEllipse(QRectF(3, 3, 26, 26));
            p.setPen(pen(kOrange, 3));
            p.drawLine(QPointF(10, 16), QPointF(22, 16));
            if (plus)
                p.drawLine(QPointF(16, 10), QPointF(16, 22));
        });
    };
    circleSign("ADD.png", true);
    circleSign("Minus.png", false);

    auto lamp = [](const QString &name, const QColor &c) {
        draw(name, 16, 16, [c](QPainter &p) {
            // The gradient centre (6,6) is up and left of the lamp's centre (8,8), so the lit spot
            // sits off-centre. The rim is darker(120) and the outline darker(180), both from the
            // same colour.
            QRadialGradient g(QPointF(6, 6), 9);
            g.setColorAt(0, c.lighter(160));
            g.setColorAt(1, c.darker(120));
            p.setPen(pen(c.darker(180), 1));
            p.setBrush(g);
            p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        });
    };
    lamp("Green16_16.png", kGreen);
    lamp("Red16_16.png", kRed);

    draw("RadioOff.png", 20, 20, [](QPainter &p) {
        p.setPen(pen(kGrey, 2));
        p.setBrush(kDark);
        p.drawEllipse(QRectF(2, 2, 16, 16));
    });
    // Same grey-free ring as RadioOff but in orange, plus an 8-pixel dot centred on (10,10).
    draw("RadioOn.png", 20, 20, [](QPainter &p) {
        p.setPen(pen(kOrange, 2));
        p.setBrush(kDark);
        p.drawEllipse(QRectF(2, 2, 16, 16));
        p.setPen(Qt::NoPen);
        p.setBrush(kOrange);
        p.drawEllipse(QRectF(6, 6, 8, 8));
    });

    auto arrow = [](const QString &name, bool down) {
        draw(name, 16, 10, [down](QPainter &p) {
            p.setPen(Qt::NoPen);
            p.setBrush(kOrange);
            // Both triangles fill the 16x10 canvas; the down one's tip is at y = 9, the up one's
            // at y = 1.
            if (down)
                p.drawPolygon(QPolygonF({QPointF(2, 2), QPointF(14, 2), QPointF(8, 9)}));
            else
                p.drawPolygon(QPolygonF({QPointF(2, 8), QPointF(14, 8), QPointF(8, 1)}));
        });
    };
    arrow("downarrow.png", true);
    arrow("uparrow.png", false);
}

// ---- Toggle switch (70 x 32) ----------------------------------------------
void toggles()
{
    auto toggle = [](const QString &name, bool on) {
        draw(name, 70, 32, [on](QPainter &p) {
            QRectF track(3, 5, 64, 22);
            p.setPen(pen(on ? kOrange : kGrey, 1.5));
            p.setBrush(on ? kOrangeDark : QColor(50, 50, 50));
            // A corner radius of 11 is half the track's height of 22, so both ends are full half
            // circles.
            p.drawRoundedRect(track, 11, 11);
            // The 20-pixel knob sits at 45..65 when on, against the right end of the 3..67 track,
            // and at 5..25 when off.
            const QRectF knob = on ? QRectF(45, 6, 20, 20) : QRectF(5, 6, 20, 20);
            p.setPen(pen(QColor(20, 20, 20), 1));
            p.setBrush(on ? kOrangeLight : QColor(200, 200, 200));
            p.drawEllipse(knob);
            // I on the free side when on, O when off.
            p.setPen(pen(on ? QColor(255, 235, 200) : kGrey, 2));
            p.setBrush(Qt::NoBrush);
            if (on)
                p.drawLine(QPointF(22, 11), QPointF(22, 21));
            else
                p.drawEllipse(QRectF(43, 11, 10, 10));
        });
    };
    toggle("OnOff_off.png", false);
    toggle("OnOff_on.png", true);
}

// ---- Tabs and narrow page pictures ----------------------------------------
void tabs()
{
    draw("EdgeBtnOff.png", 120, 36, [](QPainter &p) {
        QLinearGradient g(0, 0, 0, 36);
        g.setColorAt(0, QColor(88, 88, 88));
        g.setColorAt(1, QColor(58, 58, 58));
        p.setPen(pen(QColor(110, 110, 110), 1));
        p.setBrush(g);
        // The rectangle is inset by half the 1-pixel pen so the whole stroke stays inside the
        // canvas. The On variant insets 0.75 for its 1.5 pen, and PageOn insets 1 for its 2 pen.
        p.drawRoundedRect(QRectF(0.5, 0.5, 119, 35), 4, 4);
    });
    draw("EdgeBtnOn.png", 120, 36, [](QPainter &p) {
        QLinearGradient g(0, 0, 0, 36);
        g.setColorAt(0, QColor(48, 48, 48));
        g.setColorAt(1, QColor(30, 30, 30));
        p.setPen(pen(kOrange, 1.5));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(0.75, 0.75, 118.5, 34.5), 4, 4);
        // Antialiasing is turned off so the 3-row underline at rows 32..34 has hard edges.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillRect(4, 32, 112, 3, kOrange);
    });
    draw("PageOff.png", 200, 48, [](QPainter &p) {
        QLinearGradient g(0, 0, 0, 48);
        g.setColorAt(0, QColor(92, 92, 92));
        g.setColorAt(1, QColor(60, 60, 60));
        p.setPen(pen(QColor(115, 115, 115), 1));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(0.5, 0.5, 199, 47), 5, 5);
    });
    draw("PageOn.png", 200, 48, [](QPainter &p) {
        QLinearGradient g(0, 0, 0, 48);
        g.setColorAt(0, QColor(46, 46, 46));
        g.setColorAt(1, QColor(28, 28, 28));
        p.setPen(pen(kOrange, 2));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(1, 1, 198, 46), 5, 5);
    });
}

// ---- Progress chunk and slider parts --------------------------------------
void bars()
{
    // A full-canvas fill, light to orange to dark from top to bottom, drawn without antialiasing
    // so the edges are hard.
    draw("Chnl_BK.png", 64, 24, [](QPainter &p) {
        p.setRenderHint(QPainter::Antialiasing, false);
        QLinearGradient g(0, 0, 0, 24);
        g.setColorAt(0, kOrangeLight);
        g.setColorAt(0.5, kOrange);
        g.setColorAt(1, kOrangeDark);
        p.fillRect(0, 0, 64, 24, g);
    });
    // The groove and its filled version below share one size and rounded shape, and differ only in
    // colours.
    draw("slider_channel.png", 200, 12, [](QPainter &p) {
        p.setPen(pen(QColor(100, 100, 100), 1));
        p.setBrush(QColor(26, 26, 26));
        p.drawRoundedRect(QRectF(0.5, 0.5, 199, 11), 5, 5);
    });
    draw("slider_channelBk.png", 200, 12, [](QPainter &p) {
        QLinearGradient g(0, 0, 0, 12);
        g.setColorAt(0, kOrangeLight);
        g.setColorAt(1, kOrangeDark);
        p.setPen(pen(kOrangeDark, 1));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(0.5, 0.5, 199, 11), 5, 5);
    });
    draw("slider_thumb.png", 25, 28, [](QPainter &p) {
        QRadialGradient g(QPointF(10, 10), 14);
        g.setColorAt(0, QColor(250, 250, 250));
        g.setColorAt(1, QColor(170, 170, 170));
        p.setPen(pen(kOrange, 2.5));
        p.setBrush(g);
        // The 21-pixel disc from (2,3.5) is centred on (12.5,14). The gradient centre (10,10) is
        // above and left of that, so the thumb shows an offset highlight.
        p.drawEllipse(QRectF(2, 3.5, 21, 21));
    });
}

// ---- Rotation buttons (48 x 48) -------------------------------------------
// An "F" shows the picture's orientation: turned by the angle, mirrored for
// the H variants. On = orange on dark with an orange frame, Off = light grey
// on dark, Disable = dim grey.
enum class RotateLook { Off, On, Disabled };

void rotateButton(const QString &name, int angle, bool mirrored, RotateLook look)
{
    draw(name, 48, 48, [=](QPainter &p) {
        // The look picks the frame (orange and 2 wide only for On), the glyph colour and the
        // background shade.
        const QColor frame = look == RotateLook::On ? kOrange : QColor(90, 90, 90);
        const QColor glyph = look == RotateLook::On    ? kOrange
                             : look == RotateLook::Off ? kText
                                                       : kDisabled;
        p.setPen(pen(frame, look == RotateLook::On ? 2 : 1));
        p.setBrush(look == RotateLook::On ? QColor(30, 30, 30) : QColor(48, 48, 48));
        p.drawRoundedRect(QRectF(1.5, 1.5, 45, 45), 6, 6);

        // QTransform applies the last call first to each point: mirror, then rotate, then move to
        // the centre (24,24). At 90 degrees the stem corner (-9,-14) turns to (14,-9), then lands
        // at (38,15).
        QTransform t;
        t.translate(24, 24);
        t.rotate(angle);
        if (mirrored)
            t.scale(-1, 1);
        p.setTransform(t);
        p.setPen(Qt::NoPen);
        p.setBrush(glyph);
        // The F: stem, top bar, middle bar (centred on the origin).
        p.drawRect(QRectF(-9, -14, 5, 28));
        p.drawRect(QRectF(-9, -14, 18, 5));
        p.drawRect(QRectF(-9, -3, 13, 5));
    });
}

void rotations()
{
    // The table gives 4 angles times 3 looks times 2 mirror states, which makes 24 buttons. Each
    // file name is written out in full and is not built from the other fields, so the table alone
    // decides which file gets which drawing.
    struct Entry {
        const char *name;
        int angle;
        bool mirrored;
        RotateLook look;
    };
    const Entry entries[] = {
        {"RotateOff.png", 0, false, RotateLook::Off},
        {"RotateOff90.png", 90, false, RotateLook::Off},
        {"RotateOff180.png", 180, false, RotateLook::Off},
        {"RotateOff270.png", 270, false, RotateLook::Off},
        {"RotateOn.png", 0, false, RotateLook::On},
        {"RotateOn90.png", 90, false, RotateLook::On},
        {"RotateOn180.png", 180, false, RotateLook::On},
        {"RotateOn270.png", 270, false, RotateLook::On},
        {"RotateOnDisable.png", 0, false, RotateLook::Disabled},
        {"RotateOn90Disable.png", 90, false, RotateLook::Disabled},
        {"RotateOn180Disable.png", 180, false, RotateLook::Disabled},
        {"RotateOn270Disable.png", 270, false, RotateLook::Disabled},
        {"Rotate_HOff.png", 0, true, RotateLook::Off},
        {"RotateHOff90.png", 90, true, RotateLook::Off},
        {"RotateHOff180.png", 180, true, RotateLook::Off},
        {"RotateHOff270.png", 270, true, RotateLook::Off},
        {"RotateHOn.png", 0, true, RotateLook::On},
        {"RotateHOn90.png", 90, true, RotateLook::On},
        {"RotateHOn180.png", 180, true, RotateLook::On},
        {"RotateHOn270.png", 270, true, RotateLook::On},
        {"RotateHDisable.png", 0, true, RotateLook::Disabled},
        {"RotateHOn90Disable.png", 90, true, RotateLook::Disabled},
        {"RotateHOn180Disable.png", 180, true, RotateLook::Disabled},
        {"RotateHOn270Disable.png", 270, true, RotateLook::Disabled},
    };
    // fromLatin1 is enough because every name is a plain ASCII literal.
    for (const Entry &e : entries)
        rotateButton(QString::fromLatin1(e.name), e.angle, e.mirrored, e.look);
}

// ---- Zoom buttons (48 x 48) -----------------------------------------------
void zoomButton(const QString &name, bool in, bool hover)
{
    draw(name, 48, 48, [=](QPainter &p) {
        // Hover lights the glyph to kOrangeLight, gives the ring an orange stroke and uses a
        // warmer, more opaque background. The lens centre is (21,20) with radius 10, the handle
        // goes down-right from (29,28), and a vertical bar is added only for zoom in.
        const QColor c = hover ? kOrangeLight : kOrange;
        p.setPen(pen(hover ? kOrange : QColor(90, 90, 90), 1.5));
        p.setBrush(hover ? QColor(60, 48, 24, 220) : QColor(36, 36, 36, 200));
        p.drawEllipse(QRectF(1.5, 1.5, 45, 45));
        p.setPen(pen(c, 3));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(11, 10, 20, 20));
        p.setPen(pen(c, 5));
        p.drawLine(QPointF(29, 28), QPointF(37, 36));
        p.setPen(pen(c, 2.5));
        p.drawLine(QPointF(16, 20), QPointF(26, 20));
        if (in)
            p.drawLine(QPointF(21, 15), QPointF(21, 25));
    });
}

// ---- Status icons (30 x 30) -----------------------------------------------
void keyboard(QPainter &p, const QColor &c)
{
    // An outline 24 by 15, two rows of five keys at a 4-pixel pitch, and a space bar under them;
    // the colour argument tells the ok icon from the error one.
    p.setPen(pen(c, 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(3, 8, 24, 15), 2.5, 2.5);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 5; ++col)
            p.drawRect(QRectF(6 + col * 4, 11 + row * 4, 2.5, 2.5));
    p.drawRect(QRectF(9, 19, 12, 2));
}

void cross(QPainter &p, const QPointF &centre, qreal r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    p.drawEllipse(centre, r, r);
    p.setPen(pen(Qt::white, 1.8));
    // The arm half-length is 0.45 of the radius: with r = 6, d = 2.7, so each line runs 2.7 pixels
    // either way from the centre.
    const qreal d = r * 0.45;
    p.drawLine(centre + QPointF(-d, -d), centre + QPointF(d, d));
    p.drawLine(centre + QPointF(d, -d), centre + QPointF(-d, d));
}

// Two arrows, up (send) at the left and down (receive) at the right; the one
// that is active is lit.
void traffic(QPainter &p, bool txLit, bool rxLit)
{
    // Send lights orange and receive lights green; an arrow that is not lit is grey. Each
    // arrowhead is two strokes from one point just past the shaft's end.
    const QColor txColour = txLit ? kOrange : QColor(110, 110, 110);
    const QColor rxColour = rxLit ? kGreen : QColor(110, 110, 110);
    p.setPen(pen(txColour, 3));
    p.drawLine(QPointF(10, 25), QPointF(10, 7));
    p.drawLine(QPointF(10, 6), QPointF(5, 12));
    p.drawLine(QPointF(10, 6), QPointF(15, 12));
    p.setPen(pen(rxColour, 3));
    p.drawLine(QPointF(20, 5), QPointF(20, 23));
    p.drawLine(QPointF(20, 24), QPointF(15, 18));
    p.drawLine(QPointF(20, 24), QPointF(25, 18));
}

void statusIcons()
{
    draw("keyboardok.png", 30, 30, [](QPainter &p) { keyboard(p, kOrange); });
    draw("keyboardErr.png", 30, 30, [](QPainter &p) {
        keyboard(p, kGrey);
        // The cross goes over the grey keyboard's lower right corner, so the error icon reads as
        // the ok icon struck out.
        cross(p, QPointF(23, 22), 6);
    });
    draw("netstatus-tx.png", 30, 30, [](QPainter &p) { traffic(p, true, false); });
    draw("netstatus-rx.png", 30, 30, [](QPainter &p) { traffic(p, false, true); });
    draw("network-error.png", 30, 30, [](QPainter &p) {
        // A plug-less network: three linked boxes, struck through.
        p.setPen(pen(kGrey, 1.8));
        p.setBrush(Qt::NoBrush);
        // The three boxes hang from one tee of lines: down from the top box to y = 14, across from
        // 7 to 23, then down to each lower box.
        p.drawRect(QRectF(11, 3, 8, 6));
        p.drawRect(QRectF(3, 19, 8, 6));
        p.drawRect(QRectF(19, 19, 8, 6));
        p.drawLine(QPointF(15, 9), QPointF(15, 14));
        p.drawLine(QPointF(7, 14), QPointF(23, 14));
        p.drawLine(QPointF(7, 14), QPointF(7, 19));
        p.drawLine(QPointF(23, 14), QPointF(23, 19));
        cross(p, QPointF(22, 9), 7);
    });
    draw("tongbu.png", 30, 30, [](QPainter &p) {
        // Sync lock: two arrows chasing round a circle.
        p.setPen(pen(kGreen, 2.6));
        p.setBrush(Qt::NoBrush);
        const QRectF ring(6, 6, 18, 18);
        // drawArc takes angles in sixteenths of a degree. Two 130-degree arcs starting at 30 and
        // 210 leave two 50-degree gaps on opposite sides, near where the two arrowheads are drawn.
        p.drawArc(ring, 30 * 16, 130 * 16);
        p.drawArc(ring, 210 * 16, 130 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        p.drawPolygon(QPolygonF({QPointF(8.5, 8), QPointF(4, 15), QPointF(12, 14)}));
        p.drawPolygon(QPolygonF({QPointF(21.5, 22), QPointF(26, 15), QPointF(18, 16)}));
        p.setBrush(kOrange);
        p.drawEllipse(QPointF(15, 15), 3, 3);
    });
}

// ---- Drag picture (BMP, no transparency) -----------------------------------
void dragPicture()
{
    // BMP keeps no alpha, so the image is RGB32 and filled first with the same shade as kDark
    // instead of being left transparent.
    QImage image(30, 40, QImage::Format_RGB32);
    image.fill(QColor(36, 36, 36));
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(pen(kOrange, 2));
        p.setBrush(QColor(64, 64, 64));
        p.drawRect(QRectF(2, 2, 26, 20));
        p.setPen(Qt::NoPen);
        p.setBrush(kOrange);
        // The pointer triangle hangs below the box with its tip at (15,38), near the bottom of the
        // 40-pixel height.
        p.drawPolygon(QPolygonF({QPointF(15, 38), QPointF(7, 27), QPointF(23, 27)}));
    }
    save(image, QStringLiteral("DrageBmp.bmp"));
}

// ---- Application icon -------------------------------------------------------
QImage applicationIcon(int size)
{
    QImage image = canvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The icon is designed in 64-unit coordinates and scaled by size/64, so with size 64 the scale
    // is 1 and other sizes keep the same layout.
    p.scale(size / 64.0, size / 64.0);
    QLinearGradient g(0, 0, 0, 64);
    g.setColorAt(0, QColor(58, 58, 58));
    g.setColorAt(1, QColor(24, 24, 24));
    p.setPen(pen(kOrange, 3));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);
    // A bold T over an LED-wall grid.
    p.setPen(Qt::NoPen);
    // An alpha of 70 keeps the grid faint, so the opaque T drawn after it stands out.
    p.setBrush(QColor(239, 156, 0, 70));
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            p.drawRect(QRectF(10 + col * 11.5, 36 + row * 6.5, 9, 4.5));
    p.setBrush(kOrange);
    p.drawRect(QRectF(12, 10, 40, 9));
    p.drawRect(QRectF(27.5, 10, 9, 44));
    return image;
}

} // namespace

int main(int argc, char *argv[])
{
    // If QT_QPA_PLATFORM is unset it becomes offscreen, so the tool runs without a display; a
    // value the caller set is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    // The platform is chosen when this object is built, which is why the variable is set on the
    // line before.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: q7imagegen <res folder>\n");
        return 2;
    }
    const QString res = QString::fromLocal8Bit(argv[1]);
    g_outDir = res + QStringLiteral("/Image");
    // mkpath makes any missing parents and also succeeds when the folder already exists.
    if (!QDir().mkpath(g_outDir)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(g_outDir));
        return 1;
    }

    // The three page backgrounds share one drawing and differ only in their four colours.
    pageBackground("HPageOff.png", QColor(104, 104, 104), QColor(78, 78, 78), QColor(70, 70, 70),
                   QColor(128, 128, 128));
    pageBackground("HPageOn.png", QColor(44, 44, 44), QColor(32, 32, 32), QColor(28, 28, 28),
                   QColor(239, 156, 0));
    pageBackground("HPageOff_Disable.png", QColor(66, 66, 66), QColor(56, 56, 56),
                   QColor(52, 52, 52), QColor(76, 76, 76));
    windowButtons();
    symbols();
    toggles();
    tabs();
    bars();
    rotations();
    zoomButton("ZoomIn.png", true, false);
    zoomButton("ZoomInHove.png", true, true);
    zoomButton("ZoomOut.png", false, false);
    zoomButton("ZoomOutHove.png", false, true);
    statusIcons();
    dragPicture();

    // The icon goes to the res folder itself, not to Image, as one 64-pixel image written through
    // Qt's ICO format support.
    const QString icon = res + QStringLiteral("/TESSARO.ico");
    if (!applicationIcon(64).save(icon, "ICO")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(icon));
        ++g_failures;
    }
    // Any failed write makes the exit status 1, even though every other file has still been
    // written.
    return g_failures == 0 ? 0 : 1;
}
