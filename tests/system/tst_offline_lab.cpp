// Off-line design end to end: the whole console on a private network with a
// q7sim processor that it is not connected to. A project is opened and a new
// one made from it without a processor, edited through the pages' widgets,
// saved and opened again; nothing reaches the processor meanwhile. A search
// lists the processor without reading it. "Send Data To Destination" then
// asks for the processor, reads it and shows exactly the fields that will
// change; Cancel sends nothing, Send makes the processor hold the project.
#include "NetLab.h"
#include "SimDevice.h"
#include "SimFields.h"
#include "SystemTestUtil.h"
#include "../picture/PictureTestUtil.h"

#include "shell/MainWindow.h"
#include "widgets/ProgressWait.h"
#include "widgets/TitleBar.h"
#include "discovery/DestinationDlg.h"
#include "discovery/MachineCell.h"
#include "discovery/MachinePageDlg.h"
#include "files/AppConfig.h"
#include "files/ProjectFile.h"
#include "layout/LayerSettingDlg.h"
#include "layout/TSR_OpSetDlg.h"
#include "model/ModelDiff.h"
#include "model/ModelFields.h"
#include "protocol/CommandCatalogue.h"
#include "picture/TSR_PicSetDlg.h"
#include "system/MiscDlg.h"
#include "system/SendProjectDlg.h"

#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

const QString kPcIp = "10.81.0.1";
const QString kSimIp = "10.81.0.10";

// The commands the simulator received, in order, from its "-v" log: "search"
// for a search, otherwise the frame's code ("0x0600") or "batch".
QStringList commandsOnTheWire(const QString &log)
{
    static const QRegularExpression line(QStringLiteral("(search from )|rx (0x[0-9a-f]{4}|batch)"));
    QStringList out;
    for (auto it = line.globalMatch(log); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out << (m.capturedLength(1) ? QStringLiteral("search") : m.captured(2));
    }
    return out;
}

// The fields the change list shows, by their keys.
QStringList listedKeys(const QTreeWidget *tree)
{
    QStringList out;
    for (int p = 0; p < tree->topLevelItemCount(); ++p)
        for (int r = 0; r < tree->topLevelItem(p)->childCount(); ++r)
            out << tree->topLevelItem(p)->child(r)->data(0, Qt::UserRole).toString();
    return out;
}

void type(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// With Q7_SHOTS_DIR set, pictures of the states go there.
void shoot(QWidget *w, const QString &name)
{
    const QString dir = qEnvironmentVariable("Q7_SHOTS_DIR");
    if (dir.isEmpty())
        return;
    QTest::qWait(200);
    QVERIFY(w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png")));
}

} // namespace

class TestOfflineLab : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetLab> m_lab;
    QProcess *m_sim = nullptr;
    QString m_dump;

    QVariantMap simState() const
    {
        QFile f(m_dump);
        return f.open(QIODevice::ReadOnly) ? simFieldMapFromJson(f.readAll()) : QVariantMap();
    }
    QStringList wire() const { return commandsOnTheWire(m_lab->logText(m_sim)); }

private slots:
    void initTestCase()
    {
        const QString why = NetLab::skipReason();
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        qRegisterMetaType<BYTE *>("BYTE*");
        NetLab::printLogsOnFailure(&QTest::currentTestFailed);
        m_lab = std::make_unique<NetLab>("offline");
        QVERIFY2(m_lab->up({"lan:pc:" + kPcIp + "/24", "lan:p1:" + kSimIp + "/24"}), qPrintable(m_lab->error()));
        QVERIFY2(m_lab->enter("pc"), qPrintable(m_lab->error()));
        AppConfig::setApplicationDir(m_lab->tempPath(QStringLiteral("app")));
        QDir().mkpath(m_lab->tempPath(QStringLiteral("app")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_lab->tempPath(QStringLiteral("config"))));
    }

    void cleanupTestCase() { m_lab.reset(); }

    void designedOfflineThenSent()
    {
        // The project the operator starts from: the processor's factory
        // configuration, kept as a file.
        MData factory = simDefaultConfig();
        simNormalize(factory);
        // Its brightness level is one the page's slider can show.
        MData start = factory;
        start.BRIGHTLEVEL = 12;
        const QString templatePath = m_lab->tempPath(QStringLiteral("template.MPrj"));
        QVERIFY(ProjectFile::save(templatePath, start));
        const QString showPath = m_lab->tempPath(QStringLiteral("show.MPrj"));

        MainWindow window;
        window.show();
        MiddleHandler *engine = GetMiddleHandler();
        MiscDlg *misc = window.systemPage();
        auto button = [misc](const char *name) { return misc->findChild<QPushButton *>(QLatin1String(name)); };
        QString chosenFile;
        misc->setFileChooser([&chosenFile](QWidget *, const QString &, const QString &, bool) { return chosenFile; });
        // The start-up search finds nobody; the processor starts afterwards.
        QTRY_VERIFY_WITH_TIMEOUT(!window.destinationPage()->isSearching(), 10000);
        QVERIFY(!engine->isOffline());
        m_dump = m_lab->tempPath(QStringLiteral("dump.json"));
        m_sim = m_lab->startSim("p1", {"--bind", kSimIp, "--dump", m_dump, "--heartbeat-ms", "0", "--no-announce"});
        QVERIFY(m_lab->waitForLog(m_sim, "listening on"));

        // Open without a processor, then a new project from it: off line.
        chosenFile = templatePath;
        button("openProjectButton")->click();
        QVERIFY(engine->isOffline());
        QCOMPARE(window.titleBar()->labelText(2), QStringLiteral("Off line: template.MPrj"));
        chosenFile = m_lab->tempPath(QStringLiteral("show"));  // the extension is added
        button("newProjectButton")->click();
        QVERIFY(QFile::exists(showPath));
        QCOMPARE(window.titleBar()->labelText(2), QStringLiteral("Off line: show.MPrj"));
        QCOMPARE(AppConfig::readRememberedProjectPath(), showPath);
        QCOMPARE(engine->currentModel()->BRIGHTLEVEL, start.BRIGHTLEVEL);

        // Edits on four pages, through their widgets.
        const QList<QPushButton *> navigation = window.navigationButtons();
        navigation.at(3)->click();  // LAYERS
        emit window.layoutPage()->SigSelectLayerCell(1);
        LayerSettingDlg *panel = window.layoutPage()->layerPanel();
        QLineEdit *xEdit = panel->findChild<QLineEdit *>(QStringLiteral("layerHposEdit"));
        QCOMPARE(xEdit->text(), QStringLiteral("200"));
        type(xEdit, QStringLiteral("500"));
        navigation.at(0)->click();  // PICTURE
        TSR_PicSetDlg *picture = window.picturePage();
        picturetest::typeInto(picture->brightLevelSlider(), QStringLiteral("9"));
        picture->findChild<QTabWidget *>(QStringLiteral("layerTabs"))->setCurrentWidget(picture->tab(1));
        picturetest::typeInto(picture->tab(1)->slider(PIC_CONTRAST), QStringLiteral("77"));
        navigation.at(6)->click();  // MISC.
        button("genlockButton")->click();  // Genlock
        button("backupModeButton")->click();   // Backup mode
        // No processor reloads: no wait, and the window redraws the mode.
        QVERIFY(!misc->progressWait()->isWaiting());
        QTRY_COMPARE(window.titleBar()->labelText(3), QStringLiteral("Backup Mode: DVI"));
        const MData &edited = *engine->currentModel();
        QCOMPARE(edited.M_MosaicLayerCfg.M_LayerCfg[1].LAYERHS, 500);
        QCOMPARE(edited.BRIGHTLEVEL, 9);
        QCOMPARE(int(edited.M_MosaicLayerCfg.M_PictureCfg[1].CONTRAST), 77);
        QCOMPARE(edited.GENLOCK, 2);
        shoot(&window, QStringLiteral("offline-title"));

        // Saved and opened again.
        chosenFile = showPath;
        button("saveProjectButton")->click();
        engine->currentModel()->BRIGHTLEVEL = 1;
        button("openProjectButton")->click();
        QCOMPARE(engine->currentModel()->BRIGHTLEVEL, 9);
        QCOMPARE(engine->currentModel()->SYSTEMWORK, int(BACKUP_MODE));
        QVERIFY(engine->isOffline());

        // Nothing reached the processor, nor the queue.
        QVERIFY(engine->withheldCommands() >= 5);
        QCOMPARE(engine->sendQueue()->snapshot().shortInUse, 0);
        QCOMPARE(wire(), QStringList());

        // A search lists the processor but does not read it.
        window.destinationPage()->startSearch();
        QTRY_COMPARE_WITH_TIMEOUT(window.destinationPage()->page(0)->cells().size(), 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!window.destinationPage()->isSearching(), 10000);
        QVERIFY(!window.destinationPage()->page(0)->cells().first()->isSelected());
        QVERIFY(engine->isOffline());
        QCOMPARE(wire(), QStringList{"search"});

        // Send: the processor is read, the list shows what will change;
        // Cancel sends nothing.
        SendProjectDlg *dialog = misc->sendProjectDialog();
        const QStringList expected{"BRIGHTLEVEL", "M_MosaicLayerCfg.M_PictureCfg[1].CONTRAST",
                                   "M_MosaicLayerCfg.M_LayerCfg[1].LAYERHS", "SYSTEMWORK", "GENLOCK"};
        for (bool confirm : {false, true}) {
            button("sendToDestinationButton")->click();
            QVERIFY(dialog->isVisible());
            QCOMPARE(dialog->processorList()->count(), 1);
            QVERIFY(dialog->processorList()->item(0)->text().contains(kSimIp));
            dialog->readButton()->click();
            QTRY_VERIFY_WITH_TIMEOUT(dialog->showsChanges(), 8000);
            QCOMPARE(listedKeys(dialog->changeTree()), expected);
            QCOMPARE(dialog->changeTree()->topLevelItemCount(), 3);  // PICTURE, LAYERS, MISC.
            if (!confirm) {
                shoot(dialog, QStringLiteral("change-list"));
                dialog->cancelButton()->click();
                QVERIFY(!dialog->isVisible());
                QVERIFY(engine->isOffline());
                QCOMPARE(wire(), (QStringList{"search", "0x0401", "0x0600"}));
                QCOMPARE(simState().value("BRIGHTLEVEL").toInt(), factory.BRIGHTLEVEL);
            } else {
                dialog->sendButton()->click();
            }
        }

        // Sent: the processor is the chosen one and holds the project.
        QVERIFY(!engine->isOffline());
        QCOMPARE(engine->currentIP(), kSimIp);
        QVERIFY(window.titleBar()->labelText(2).isEmpty());
        QVERIFY(window.destinationPage()->page(0)->cells().first()->isSelected());
        QTRY_VERIFY_WITH_TIMEOUT(!misc->progressWait()->isWaiting(), 10000);
        QVERIFY(engine->sendQueue()->waitIdle(10000));
        // Only what differs went out, in the whole send's order: the
        // system settings (mode, brightness, genlock), then the layer
        // frames that carry layer 2; then the read.
        const QStringList sent = wire().mid(5);
        QVERIFY2(sent.size() > 2 && sent.first() == QStringLiteral("0x0601"), qPrintable(sent.join(' ')));
        const int batches = int(sent.lastIndexOf(QStringLiteral("batch")));
        QVERIFY2(batches >= 1 && sent.mid(1, batches).count(QStringLiteral("batch")) == batches,
                 qPrintable(sent.join(' ')));
        QVERIFY2(batches < int(Catalogue::buildBatch(factory, BATCH_LAYERS).size()), qPrintable(sent.join(' ')));
        QVERIFY2(!sent.mid(batches + 1).contains(QStringLiteral("0x0601")), qPrintable(sent.join(' ')));
        MData project;
        QVERIFY(ProjectFile::open(showPath, project));
        MData expectedOnProcessor = factory;
        ProjectFile::overlay(project, expectedOnProcessor);
        const QVariantMap want = ModelFields::map(expectedOnProcessor);
        QStringList wrong;
        QTRY_VERIFY_WITH_TIMEOUT(simState().value("M_MosaicLayerCfg.M_LayerCfg[1].LAYERHS").toInt() == 500, 5000);
        const QVariantMap sim = simState();
        for (auto it = want.constBegin(); it != want.constEnd(); ++it)
            if (ModelDiff::reachOf(it.key()) == ModelDiff::Reach::Sent && sim.value(it.key()) != it.value())
                wrong << QStringLiteral("%1: processor %2, project %3")
                             .arg(it.key(), sim.value(it.key()).toString(), it.value().toString());
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
        QCOMPARE(sim.value("SYSTEMWORK").toInt(), int(BACKUP_MODE));
        QCOMPARE(sim.value("M_MosaicLayerCfg.M_PictureCfg[1].CONTRAST").toInt(), 77);
        // The console reads the processor again and shows it; the project
        // stays the one the exit save writes.
        QCOMPARE(engine->currentModel()->GENLOCK, 2);
        QCOMPARE(window.projectPath(), showPath);

        // A processor chosen on the COMM. page while another off-line project
        // is worked on: that project is left as saved, the exit save does not
        // write the processor's configuration over it.
        chosenFile = m_lab->tempPath(QStringLiteral("next.MPrj"));
        button("newProjectButton")->click();
        QVERIFY(engine->isOffline());
        QCOMPARE(window.projectPath(), chosenFile);
        button("freeRunButton")->click();  // FreeRun, withheld
        MachinePageDlg *all = window.destinationPage()->page(0);
        bool asked = false;
        shelltest::whenModalBox([](CustomMsgBox *box) { shelltest::clickStandard(box, QDialogButtonBox::Ok); }, &asked);
        all->On_sigClickMachineCell(all->cells().first());
        QVERIFY(asked);
        QVERIFY(!engine->isOffline());
        QVERIFY(window.projectPath().isEmpty());
        QVERIFY(window.titleBar()->labelText(2).isEmpty());
    }

    // A processor that refuses what is sent (it acknowledges the two frames
    // of the read, nothing after): the loss is reported, naming the project
    // left as saved, and the exit save does not write over it.
    void refusedSendLeavesTheProjectAsSaved()
    {
        m_lab->stop(m_sim);
        MiddleHandler *engine = GetMiddleHandler();
        engine->resetState();
        const QString showPath = m_lab->tempPath(QStringLiteral("show.MPrj"));
        QFile file(showPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray saved = file.readAll();
        file.close();

        auto window = std::make_unique<MainWindow>();
        window->show();
        MiscDlg *misc = window->systemPage();
        misc->setFileChooser([showPath](QWidget *, const QString &, const QString &, bool) { return showPath; });
        QTRY_VERIFY_WITH_TIMEOUT(!window->destinationPage()->isSearching(), 10000);
        misc->findChild<QPushButton *>(QStringLiteral("openProjectButton"))->click();
        QVERIFY(engine->isOffline());
        m_sim = m_lab->startSim("p1", {"--bind", kSimIp, "--dump", m_dump, "--heartbeat-ms", "0", "--no-announce",
                                       "--ack-limit", "2"});
        QVERIFY(m_lab->waitForLog(m_sim, "listening on"));
        window->destinationPage()->startSearch();
        QTRY_COMPARE_WITH_TIMEOUT(window->destinationPage()->page(0)->cells().size(), 1, 10000);

        QSignalSpy lost(engine, &MiddleHandler::SigSendQueueLoss);
        misc->findChild<QPushButton *>(QStringLiteral("sendToDestinationButton"))->click();
        SendProjectDlg *dialog = misc->sendProjectDialog();
        dialog->readButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(dialog->showsChanges(), 8000);
        QVERIFY(!listedKeys(dialog->changeTree()).isEmpty());
        dialog->sendButton()->click();
        QVERIFY(lost.wait(15000));
        const CustomMsgBox *notice = shownNotice();
        QVERIFY(notice);
        QVERIFY2(notice->text().contains(QStringLiteral("The project show.MPrj is left as it was saved.")),
                 qPrintable(notice->text()));
        QVERIFY(window->projectPath().isEmpty());
        closeNotices();
        // The exit save: the file is as the operator saved it.
        shelltest::whenModalBox([](CustomMsgBox *box) { shelltest::clickStandard(box, QDialogButtonBox::Ok); });
        window->close();
        window.reset();
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), saved);
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestOfflineLab test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_offline_lab.moc"
