// Pictures of every page and panel of the console, drawn offscreen, for
// telling whether a change altered the look: run it before and after and
// compare the folders picture by picture (ImageMagick: compare -metric AE).
//
//   q7screens OUT_DIR [PROJECT.MPrj [ONLY]]
//
// ONLY, when given, draws only the pictures whose name contains it (an
// empty PROJECT keeps the default configuration).
//
// Each picture comes from a main window of its own, built as at start-up
// (optionally with a project loaded and announced as a processor's answers
// would be), brought to one state by the buttons
// an operator would press: every navigation page, every panel a page opens
// (open, then closed again by its title bar), the preview window, and the
// same again after a switch to simplified Chinese. The console runs inside
// a network namespace of its own (it searches at start-up), so root is
// needed.
#include "NetLab.h"

#include "widgets/AppResources.h"
#include "shell/MainWindow.h"
#include "widgets/TitleBar.h"
#include "files/ProjectFile.h"
#include "inputs/InputSrcSetDlg.h"
#include "layout/LayerSettingDlg.h"
#include "layout/TSR_OpSetDlg.h"
#include "outputs/OpParamSet.h"
#include "protocol/MiddleHandler.h"
#include "system/MiscDlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// A visible widget of that class under root (the panel just opened).
QWidget *visibleOfClass(QWidget *root, const char *className)
{
    for (QWidget *w : root->findChildren<QWidget *>())
        if (w->isVisible() && qstrcmp(w->metaObject()->className(), className) == 0)
            return w;
    return nullptr;
}

QWidget *topLevelOfClass(const char *className)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qstrcmp(w->metaObject()->className(), className) == 0)
            return w;
    return nullptr;
}

void click(QWidget *root, const char *name)
{
    QAbstractButton *b = root->findChild<QAbstractButton *>(QString::fromLatin1(name));
    if (!b)
        std::fprintf(stderr, "q7screens: no button %s in %s\n", name, root->metaObject()->className());
    else
        b->click();
    settle();
}

struct Panel {
    const char *name;
    int nav;                                   // navigation button that shows its page
    std::function<QWidget *(MainWindow &)> page;
    const char *button;                        // the page's button that opens it
    const char *className;
};

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: q7screens OUT_DIR [PROJECT.MPrj [ONLY]]\n");
        return 2;
    }
    QString why;
    if (!NetLab::isolate({}, &why)) {
        std::fprintf(stderr, "q7screens: %s\n", qPrintable(why));
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initAppResources();
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());
    const QString project = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    const QString only = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    auto wanted = [&only](const QString &name) { return only.isEmpty() || name.contains(only); };

    int written = 0;
    auto shoot = [&](QWidget *w, const QString &name) {
        if (!wanted(name))
            return;
        if (!w) {
            std::fprintf(stderr, "q7screens: nothing to draw for %s\n", qPrintable(name));
            return;
        }
        settle();
        if (w->grab().save(out.filePath(name + QStringLiteral(".png"))))
            ++written;
    };

    // One window per picture, so that every panel is drawn as on its first use.
    auto freshWindow = [&](int language) {
        auto w = std::make_unique<MainWindow>();
        w->statusTimer()->stop();
        if (!project.isEmpty()) {
            // As after a processor's full answer: every part redraws.
            MiddleHandler *engine = GetMiddleHandler();
            ProjectFile::open(project, *engine->currentModel());
            w->UiRefreshAll();
            emit engine->SigUIRefreshAllCfg();
            emit engine->SigUIRefreshInputCfg();
            for (int input = 0; input < kInputCount; ++input)
                for (int sub = 0; sub < kSubSourceCount; ++sub)
                    emit engine->SigUIRefreshInputSignal(input, sub);
            emit engine->SigUIRefreshInputTile();
            emit engine->SigUIRefreshOutputCfg();
            emit engine->SigUIRefreshOutputReso();
            for (int output = 0; output < 6; ++output)
                emit engine->SigUIRefreshOutputWindow(output);
            for (int layer = 0; layer < 4; ++layer) {
                emit engine->SigUIRefreshLayerData(layer);
                emit engine->SigUIRefreshPictureData(layer);
                emit engine->SigUIRefreshLayerZoomData(layer);
                emit engine->SigUIRefreshLayerChromaKey(layer);
            }
            emit engine->SigUIRefreshTaskData();
            emit engine->SigUiRefreshPresetValid();
        }
        // Also English: the window starts in the language remembered last.
        w->On_sigLanguageChange(LANGUAGE_TYPE(language));
        w->show();
        settle();
        return w;
    };

    const Panel panels[] = {
        {"output-resolution", 1, [](MainWindow &w) { return w.layoutPage()->outputPage(); }, "OPRESOBTN",
         "OutputResoDlg"},
        {"layers-zoom", 3, [](MainWindow &w) { return w.layoutPage()->layerPanel(); }, "ZoomSetBtn",
         "LayerZoomDlg"},
        {"layers-chromakey", 3, [](MainWindow &w) { return w.layoutPage()->layerPanel(); }, "ColorKeyerBtn",
         "ChromaKeyDlg"},
        {"layers-group", 3, [](MainWindow &w) { return w.layoutPage()->layerPanel(); }, "LayerGroupBtn",
         "TSR_LayerGroupDlg"},
        {"input-crop", 2, [](MainWindow &w) { return w.inputPage(); }, "sub0CropButton", "ImageCrop"},
        {"input-edid", 2, [](MainWindow &w) { return w.inputPage(); }, "sub0EdidButton", "EdidDlg"},
        {"input-rgb", 2, [](MainWindow &w) { return w.inputPage(); }, "rgbRangeButton", "HDMIRGBColorDlg"},
        {"system-status", 6, [](MainWindow &w) { return w.systemPage(); }, "statusInfoButton", "StatusInfoDlg"},
        {"system-logo", 6, [](MainWindow &w) { return w.systemPage(); }, "logoButton", "LogoSettingDlg"},
        {"system-schedule", 6, [](MainWindow &w) { return w.systemPage(); }, "scheduleButton", "ScheduleTaskDlg"},
    };

    for (int language : {int(LANGUAGE_ENGLISH), int(LANGUAGE_CHINESE)}) {
        const QString prefix = language == LANGUAGE_ENGLISH ? QStringLiteral("en-") : QStringLiteral("zh-");
        if (wanted(prefix + QStringLiteral("start")) || wanted(prefix + QStringLiteral("nav"))) {
            auto w = freshWindow(language);
            shoot(w.get(), prefix + QStringLiteral("start"));
            for (int i = 0; i < w->navigationButtons().size(); ++i) {
                w->navigationButtons().at(i)->click();
                shoot(w.get(), prefix + QStringLiteral("nav%1").arg(i));
            }
        }
        for (const Panel &p : panels) {
            if (!wanted(prefix + QString::fromLatin1(p.name) + QStringLiteral("-open")))
                continue;
            auto w = freshWindow(language);
            w->navigationButtons().at(p.nav)->click();
            QWidget *page = p.page(*w);
            click(page, p.button);
            shoot(w.get(), prefix + QString::fromLatin1(p.name) + QStringLiteral("-open"));
            QWidget *panel = visibleOfClass(page, p.className);
            TitleBar *bar = panel ? panel->findChild<TitleBar *>() : nullptr;
            if (!bar) {
                std::fprintf(stderr, "q7screens: %s did not open\n", p.name);
                continue;
            }
            bar->showClose();
            shoot(w.get(), prefix + QString::fromLatin1(p.name) + QStringLiteral("-closed"));
        }
        if (wanted(prefix + QStringLiteral("video"))) {
            auto w = freshWindow(language);
            w->On_sigVideoShow();
            shoot(topLevelOfClass("TSR_ShowVideoDlg"), prefix + QStringLiteral("video"));
            w->On_sigVideoShow();
        }
    }
    std::printf("q7screens: %d pictures in %s\n", written, qPrintable(out.path()));
    return 0;
}
