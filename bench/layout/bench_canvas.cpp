// Prints the median time of one drag step of a layer (move, snap against
// seven siblings, repaint) and of a full repaint of the canvas in a
// 1366 x 768 window with eight cells, against the 16.7 ms frame budget.
// Runs offscreen unless QT_QPA_PLATFORM says otherwise; never fails.
#include "layout/PaintCellCtrl.h"
#include "layout/PicVideoCell.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QScrollArea>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void sendMove(QWidget *w, const QPoint &p, QEvent::Type type = QEvent::MouseMove)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent ev(type, QPointF(p), QPointF(w->mapToGlobal(p)), button, Qt::LeftButton,
                   Qt::NoModifier);
    QApplication::sendEvent(w, &ev);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QScrollArea window;
    window.resize(1366, 768);
    auto *canvas = new PaintCellCtrl;
    canvas->setFixedSize(10000, 10000);
    window.setWidget(canvas);
    canvas->setScale(4.0, 4.0);

    // Four outputs in a 2 x 2 grid, four layers spread over them.
    for (int i = 0; i < 4; ++i) {
        const int x = 1920 * (i % 2), y = 1080 * (i / 2);
        canvas->setOutputCell(x, y, x + 1919, y + 1079, i, true);
    }
    for (int i = 0; i < 4; ++i) {
        const int x = 300 + 900 * i, y = 200 + 400 * i;
        canvas->setLayerCell(x, y, x + 1279, y + 719, i, true, i, 0, false, 2, false);
    }
    canvas->enterLayerView();
    window.show();
    app.processEvents();

    const int rounds = 400;
    PicVideoCell *cell = canvas->layerCell(0);

    // Drag steps: the pointer goes back and forth so the layer meets its
    // neighbours' edges on the way; each step includes the repaint.
    std::vector<double> steps;
    QPoint local(cell->width() / 2, cell->height() / 2);
    sendMove(cell, local, QEvent::MouseButtonPress);
    QElapsedTimer t;
    for (int i = 0; i < rounds; ++i) {
        const int dx = ((i / 50) % 2 == 0) ? 3 : -3;
        t.start();
        sendMove(cell, local + QPoint(dx, 1 - (i % 3)));
        window.repaint();
        steps.push_back(t.nsecsElapsed() / 1e6);
    }
    sendMove(cell, local, QEvent::MouseButtonRelease);

    std::vector<double> full;
    for (int i = 0; i < rounds / 4; ++i) {
        t.start();
        canvas->update();
        for (PicVideoCell *c : canvas->layerCells())
            c->update();
        window.repaint();
        full.push_back(t.nsecsElapsed() / 1e6);
    }

    const double budget = 1000.0 / 60.0;
    const double step = median(steps), paint = median(full);
    std::printf("layout canvas, 1366 x 768, 4 outputs + 4 layers, platform %s\n",
                qPrintable(QGuiApplication::platformName()));
    std::printf("drag step (move, snap against 7 siblings, repaint): median %.3f ms "
                "(%.1f%% of the %.1f ms frame)\n", step, 100.0 * step / budget, budget);
    std::printf("full canvas repaint:                                median %.3f ms "
                "(%.1f%% of the %.1f ms frame)\n", paint, 100.0 * paint / budget, budget);
    return 0;
}
