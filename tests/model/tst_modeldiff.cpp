// The change list: which fields differ between two configurations, under
// which page, place and values, and how far each reaches when a project is
// sent. Every field of the model is changed on its own once: the list names
// exactly that field, and calls it "sent" exactly when the bytes of the
// whole-configuration send change with it.
#include "ModelFixture.h"

#include "files/ProjectFile.h"
#include "model/ModelDiff.h"
#include "model/ModelFields.h"
#include "protocol/CommandCatalogue.h"
#include "protocol/Framing.h"

#include <QtTest>

#include <type_traits>

using ModelDiff::Change;
using ModelDiff::Reach;
using ModelDiff::Scope;

namespace {

// What "Send Data To Destination" puts on the wire for a model: the system
// settings, then the four batches (tasks numbered by their slots, as the
// system page numbers them).
QByteArray sendAllBytes(MData m)
{
    for (int k = 0; k < kTaskCount; ++k)
        m.M_TaskCfg[k].TASKID = uint8_t(k);
    QByteArray out;
    uint8_t payload[Framing::kPayloadSize];
    Catalogue::Context ctx;
    ctx.model = &m;
    if (Catalogue::buildCommand(SEND_SYSCFGCMD, &m, nullptr, ctx, payload))
        out.append(reinterpret_cast<const char *>(payload), sizeof payload);
    for (int kind : {BATCH_CROPS, BATCH_OUTPUTS, BATCH_LAYERS, BATCH_TASKS})
        for (const Catalogue::BatchFrame &f : Catalogue::buildBatch(m, kind))
            out.append(reinterpret_cast<const char *>(f.payload), sizeof f.payload);
    return out;
}

QString reachName(Reach r)
{
    return r == Reach::Sent ? QStringLiteral("sent") : r == Reach::Kept ? QStringLiteral("kept")
                                                                         : QStringLiteral("unread");
}

// One change as a line: key, page, place, field, old -> new, reach.
QString line(const Change &c)
{
    return QStringLiteral("%1 | %2 | %3 | %4 | %5 -> %6 | %7")
        .arg(c.key, ModelDiff::pageName(c.page), c.place, c.field, c.beforeText, c.afterText, reachName(c.reach));
}

QStringList lines(const QList<Change> &changes)
{
    QStringList out;
    for (const Change &c : changes)
        out << line(c);
    return out;
}

// A processor's configuration to change things in.
MData base()
{
    MData m;
    m.SYSTEMWORK = MOSAIC_MODE;
    m.BRIGHTLEVEL = 17;
    m.M_MosaicLayerCfg.M_LayerCfg[1].LAYERHS = 0;
    m.M_OutputData.M_HdmiSettingCfg.COLORSPACE = 0;
    for (M_InputPortCfg &port : m.M_InputPortCfg)
        port.PORTNUM = 2;
    m.M_InputPortCfg[0].INPUTRENAME = QStringLiteral("Camera");
    return m;
}

using Edit = std::function<void(MData &)>;

} // namespace

Q_DECLARE_METATYPE(Edit)

class TestModelDiff : public QObject
{
    Q_OBJECT

private slots:
    // A table of edits: the list names exactly the fields edited, on the
    // page that edits them, with readable places and enumeration texts,
    // grouped by page in the navigation order.
    void namesExactlyTheFieldsThatDiffer_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("nothing") << Edit([](MData &) {}) << QStringList{};
        QTest::newRow("a layer moved") << Edit([](MData &m) { m.M_MosaicLayerCfg.M_LayerCfg[1].LAYERHS = -480; })
                                       << QStringList{"M_MosaicLayerCfg.M_LayerCfg[1].LAYERHS | LAYERS | Mosaic layer 2 | "
                                                      "LAYERHS | 0 -> -480 | sent"};
        QTest::newRow("working mode") << Edit([](MData &m) { m.SYSTEMWORK = BACKUP_MODE; })
                                      << QStringList{"SYSTEMWORK | MISC. | System | SYSTEMWORK | Mosaic Mode -> Backup Mode | sent"};
        QTest::newRow("crop of a right half")
            << Edit([](MData &m) { m.M_InputCropCfg[2].CROPHS[1][0] = 640; })
            << QStringList{"M_InputCropCfg[2].CROPHS[1][0] | INPUT | Input 3, sub-source 1, right half | CROPHS | 0 -> 640 | sent"};
        QTest::newRow("switcher picture")
            << Edit([](MData &m) { m.M_SwitchLayerCfg.M_PictureCfg[1][2].CONTRAST = 70; })
            << QStringList{"M_SwitchLayerCfg.M_PictureCfg[1][2].CONTRAST | PICTURE | Switcher group 2, layer 3 | "
                           "CONTRAST | 0 -> 70 | sent"};
        QTest::newRow("HDMI colour space, kept by the processor")
            << Edit([](MData &m) { m.M_OutputData.M_HdmiSettingCfg.COLORSPACE = 1; })
            << QStringList{"M_OutputData.M_HdmiSettingCfg.COLORSPACE | OUTPUT | HDMI output settings | COLORSPACE | "
                           "RGB 4:4:4 -> YUV 4:4:4 | kept"};
        QTest::newRow("task option")
            << Edit([](MData &m) { m.M_TaskCfg[11].TASKOPTION = 3; })
            << QStringList{"M_TaskCfg[11].TASKOPTION | MISC. | Task 12 | TASKOPTION | Skip -> Every Period | sent"};
        QTest::newRow("names") << Edit([](MData &m) {
            m.M_InputPortCfg[0].INPUTRENAME = QStringLiteral("Stage");
            m.PRESET_NAME[0][3] = QStringLiteral("Opening");
        }) << QStringList{"M_InputPortCfg[0].INPUTRENAME | INPUT | Input 1 | INPUTRENAME | \"Camera\" -> \"Stage\" | unread",
                          "PRESET_NAME[0][3] | SAVE/LOAD | Mosaic preset 4 | PRESET_NAME | \"\" -> \"Opening\" | unread"};
        QTest::newRow("several pages, in navigation order")
            << Edit([](MData &m) {
                   m.GENLOCK = 2;
                   m.M_BackupLayerCfg.M_LayerZoomCfg[1].ZOOMONOFF = 1;
                   m.M_OutputData.M_OPDisplayCfg[3].OUTPUTMOSAICHS = -3840;
                   m.BRIGHTLEVEL = 9;
               })
            << QStringList{"BRIGHTLEVEL | PICTURE | System | BRIGHTLEVEL | 17 -> 9 | sent",
                           "M_OutputData.M_OPDisplayCfg[3].OUTPUTMOSAICHS | OUTPUT | Output 4 | OUTPUTMOSAICHS | 0 -> -3840 | sent",
                           "M_BackupLayerCfg.M_LayerZoomCfg[1].ZOOMONOFF | LAYERS | Backup layer 2 | ZOOMONOFF | 0 -> 1 | sent",
                           "GENLOCK | MISC. | System | GENLOCK | FreeRun -> Genlock | sent"};
    }
    void namesExactlyTheFieldsThatDiffer()
    {
        QFETCH(Edit, edit);
        QFETCH(QStringList, expected);
        const MData before = base();
        MData after = before;
        edit(after);
        QCOMPARE(lines(ModelDiff::compare(before, after, Scope::Projects)), expected);
    }

    // Every field changed on its own: exactly one change with a page and a
    // place, and "sent" exactly when the send's bytes change with it.
    void everyFieldOnItsOwn()
    {
        const MData before = fixture::filled(7);
        const QByteArray sentBefore = sendAllBytes(before);
        int fields = 0;
        int sent = 0;
        QSet<QString> keys;
        for (int target = 0;; ++target) {
            MData after = before;
            int index = 0;
            QString path;
            fixture::walk(after, after, [&](const QString &p, auto &field, auto &) {
                using T = std::decay_t<decltype(field)>;
                if (index++ != target)
                    return;
                path = p;
                if constexpr (std::is_same_v<T, QString>)
                    field += QStringLiteral("x");
                else
                    field = T(field + 1);
            });
            if (path.isEmpty())
                break;
            ++fields;
            const QList<Change> changes = ModelDiff::compare(before, after, Scope::Projects);
            QVERIFY2(changes.size() == 1, qPrintable(path + ": " + lines(changes).join("; ")));
            const Change &c = changes.first();
            QVERIFY2(!c.place.isEmpty() && !c.field.isEmpty() && c.beforeText != c.afterText, qPrintable(line(c)));
            QVERIFY2(!keys.contains(c.key), qPrintable(c.key));
            keys.insert(c.key);
            const bool bytesChanged = sendAllBytes(after) != sentBefore;
            QVERIFY2(bytesChanged == (c.reach == Reach::Sent),
                     qPrintable(QStringLiteral("%1: reach %2, the send's bytes %3")
                                    .arg(c.key, reachName(c.reach), bytesChanged ? "change" : "stay")));
            sent += c.reach == Reach::Sent;
        }
        qInfo("%d fields, %d of them sent", fields, sent);
        // Every field of the model was reached (the walker's and the
        // fixture's lists agree).
        QCOMPARE(fields, int(ModelFields::map(before).size()));
    }

    // A processor against a project over it: only what the file carries can
    // differ, and what no processor reports is left out.
    void processorAgainstAProject()
    {
        MData processor = base();
        processor.M_MosaicLayerCfg.M_ChromaKeyCfg[0].CHROMAMODE = 1;
        processor.M_InputEdid[1].EDIDHACT[0] = 1920;  // the file has no EDID
        MData project = processor;
        project.M_MosaicLayerCfg.M_LayerCfg[3].LAYERVACT = 700;
        project.M_MosaicLayerCfg.M_ChromaKeyCfg[0].CHROMAMODE = 2;
        project.M_MosaicLayerCfg.DURATIONTIME = 9;
        project.M_InputPortCfg[0].INPUTRENAME = QStringLiteral("Stage");
        project.M_InputEdid[1].EDIDHACT[0] = 1280;
        project.FREEZE = 1;

        MData after = processor;
        ProjectFile::overlay(project, after);
        QCOMPARE(after.M_InputEdid[1].EDIDHACT[0], uint16_t(1920));
        QCOMPARE(lines(ModelDiff::compare(processor, after, Scope::Processor)),
                 (QStringList{"FREEZE | LAYERS | System | FREEZE | 0 -> 1 | kept",
                              "M_MosaicLayerCfg.M_LayerCfg[3].LAYERVACT | LAYERS | Mosaic layer 4 | LAYERVACT | 0 -> 700 | sent"}));
        // Two projects are compared on everything the files hold.
        QCOMPARE(ModelDiff::compare(processor, after, Scope::Projects).size(), 5);
    }
};

QTEST_GUILESS_MAIN(TestModelDiff)
#include "tst_modeldiff.moc"
