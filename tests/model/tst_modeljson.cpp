// The configuration as JSON: the nested shape scripts read with jq, the
// flat shape it comes from, and the text of enumerated fields.
#include "ModelFixture.h"
#include "model/ModelFields.h"
#include "model/ModelJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

namespace {

// A jq-like path walk: ".a.b[1].c" on a nested object.
QJsonValue at(const QJsonObject &root, const QString &path)
{
    QJsonValue v = root;
    static const QRegularExpression step(QStringLiteral("\\.([A-Za-z_0-9]+)|\\[(\\d+)\\]"));
    auto it = step.globalMatch(path);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (!m.captured(1).isEmpty())
            v = v.toObject().value(m.captured(1));
        else
            v = v.toArray().at(m.captured(2).toInt());
    }
    return v;
}

} // namespace

class TestModelJson : public QObject
{
    Q_OBJECT

private slots:
    // Records are objects, indexed records arrays, fields keep their names;
    // numbers, negative numbers and texts come through as they are.
    void nestedShape()
    {
        MData d = fixture::filled(3);
        d.M_MosaicLayerCfg.M_LayerCfg[1].LAYERHS = -1920;
        d.M_SwitchLayerCfg.M_LayerCfg[1][2].LAYERVACT = 1080;
        d.M_InputSignal[4].SIGHACT[1][2] = 3840;
        d.M_InputPortCfg[2].INPUTRENAME = QStringLiteral("Bühne & <Saal>");
        d.PRESET_NAME[4][19] = QStringLiteral("last");
        const QJsonObject o = ModelJson::object(d);

        QCOMPARE(at(o, ".M_MosaicLayerCfg.M_LayerCfg[1].LAYERHS").toInt(), -1920);
        QCOMPARE(at(o, ".M_SwitchLayerCfg.M_LayerCfg[1][2].LAYERVACT").toInt(), 1080);
        QCOMPARE(at(o, ".M_InputSignal[4].SIGHACT[1][2]").toInt(), 3840);
        QCOMPARE(at(o, ".M_InputPortCfg[2].INPUTRENAME").toString(), d.M_InputPortCfg[2].INPUTRENAME);
        QCOMPARE(at(o, ".PRESET_NAME[4][19]").toString(), QStringLiteral("last"));
        QCOMPARE(at(o, ".SYSTEMWORK").toInt(), d.SYSTEMWORK);
        QCOMPARE(at(o, ".M_OutputData.M_OPResoCfg.HACT").toInt(), int(d.M_OutputData.M_OPResoCfg.HACT));
        QCOMPARE(at(o, ".M_OutputData.OUTPUTMODE").toInt(), d.M_OutputData.OUTPUTMODE);

        // Every array has the model's bounds, so a script can iterate it.
        QCOMPARE(at(o, ".M_MosaicLayerCfg.M_LayerCfg").toArray().size(), kMosaicLayers);
        QCOMPARE(at(o, ".M_SwitchLayerCfg.M_LayerCfg").toArray().size(), kSwitchGroups);
        QCOMPARE(at(o, ".M_SwitchLayerCfg.M_LayerCfg[0]").toArray().size(), kSwitchLayers);
        QCOMPARE(at(o, ".M_OutputData.M_OPDisplayCfg").toArray().size(), kOutputCount);
        QCOMPARE(at(o, ".M_InputPortCfg").toArray().size(), kInputCount);
        QCOMPARE(at(o, ".M_InputPortCfg[0].INPUTTYPE").toArray().size(), kSubSourceCount);
        QCOMPARE(at(o, ".M_TaskCfg").toArray().size(), kTaskCount);
        QCOMPARE(at(o, ".PRESETVALID").toArray().size(), kPresetModes);
        // No dotted key is left anywhere at the top.
        for (const QString &key : o.keys())
            QVERIFY2(!key.contains('.') && !key.contains('['), qPrintable(key));
    }

    // Nested and flat carry the same fields: flattening the nested shape
    // gives back the flat map key for key, and the flat shape is that map.
    void flatAndNestedAgree()
    {
        const MData d = fixture::filled(7);
        const QVariantMap flat = ModelFields::map(d);
        QCOMPARE(ModelJson::flatten(ModelJson::nest(flat)), flat);
        const QJsonObject flatShape = ModelJson::object(d, {ModelJson::Shape::Flat, false});
        QCOMPARE(flatShape.size(), flat.size());
        QCOMPARE(flatShape.value("M_MosaicLayerCfg.M_LayerCfg[2].LAYERHS").toInt(),
                 d.M_MosaicLayerCfg.M_LayerCfg[2].LAYERHS);
        const QJsonObject withNames = ModelJson::object(d, {ModelJson::Shape::Nested, true});
        QCOMPARE(ModelJson::flatten(withNames), ModelJson::withNames(flat));
        // Through a document and back.
        const QJsonObject reread = QJsonDocument::fromJson(ModelJson::document(d)).object();
        QCOMPARE(ModelJson::flatten(reread), flat);
    }

    // Enumerated fields get a text sibling; arrays get an array of texts;
    // a value outside the enumeration says what it is.
    void names_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("text");
        QTest::newRow("working mode") << ".SYSTEMWORK_name" << "Switcher Mode";
        QTest::newRow("output mode") << ".M_OutputData.OUTPUTMODE_name" << "HDMI";
        QTest::newRow("input type array") << ".M_InputPortCfg[3].INPUTTYPE_name[1]" << "DP";
        QTest::newRow("rotation") << ".M_MosaicLayerCfg.M_LayerCfg[2].LAYERROTATION_name" << "Mirror 90";
        QTest::newRow("colour temperature") << ".M_BackupLayerCfg.M_PictureCfg[1].COLORTEMPMODE_name" << "Custom";
        QTest::newRow("task option") << ".M_TaskCfg[19].TASKOPTION_name" << "Every Period";
        QTest::newRow("unknown value") << ".M_OutputData.M_HdmiSettingCfg.COLORSPACE_name" << "Unknown (7)";
        QTest::newRow("unknown version") << ".VERFLAG_name" << "Unknown (254)";
    }
    void names()
    {
        QFETCH(QString, path);
        QFETCH(QString, text);
        MData d;
        d.SYSTEMWORK = SWITCHER_MODE;
        d.M_OutputData.OUTPUTMODE = OUTPUT_HDMI;
        d.M_InputPortCfg[3].INPUTTYPE[1] = INPUT_DP;
        d.M_MosaicLayerCfg.M_LayerCfg[2].LAYERROTATION = ROTATION_MIRROR_90;
        d.M_BackupLayerCfg.M_PictureCfg[1].COLORTEMPMODE = 8;
        d.M_TaskCfg[19].TASKOPTION = 3;
        d.M_OutputData.M_HdmiSettingCfg.COLORSPACE = 7;
        d.VERFLAG = 254;
        const QJsonObject o = ModelJson::object(d, {ModelJson::Shape::Nested, true});
        QCOMPARE(at(o, path).toString(), text);
        // The number stays beside its text.
        QVERIFY(at(o, path.left(path.indexOf("_name")) + path.mid(path.indexOf("_name") + 5)).isDouble());
    }

    void noNamesUnlessAsked()
    {
        const QJsonObject plain = ModelJson::object(MData());
        QVERIFY(!plain.contains("SYSTEMWORK_name"));
        const QJsonObject named = ModelJson::object(MData(), {ModelJson::Shape::Nested, true});
        QVERIFY(named.contains("SYSTEMWORK_name"));
        // Numbers that are no enumeration get no text.
        QVERIFY(!named.contains("BRIGHTLEVEL_name"));
        QVERIFY(!at(named, ".M_MosaicLayerCfg.M_LayerCfg[0]").toObject().contains("LAYERHS_name"));
        const QJsonObject flatNamed = ModelJson::object(MData(), {ModelJson::Shape::Flat, true});
        QCOMPARE(flatNamed.value("M_InputPortCfg[0].INPUTTYPE_name[2]").toString(), QStringLiteral("VGA"));
    }

    // Keys of another form are kept, never dropped or split.
    void oddKeysKept()
    {
        const QVariantMap flat{{"a.b[1]", 5}, {"odd key]", 1}, {"x[2][0]", 3}};
        const QJsonObject o = ModelJson::nest(flat);
        QCOMPARE(at(o, ".a.b[1]").toInt(), 5);
        QVERIFY(at(o, ".a.b[0]").isNull());
        QCOMPARE(o.value("odd key]").toInt(), 1);
        QCOMPARE(at(o, ".x[2][0]").toInt(), 3);
    }
};

QTEST_GUILESS_MAIN(TestModelJson)
#include "tst_modeljson.moc"
