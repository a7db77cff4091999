/*
 * Turns a configuration into JSON, either flat or nested, and turns nested JSON back into a flat
 * map. object() starts from ModelFields::map and can add display texts for enumerated fields
 * through withNames. For the nested shape, nest() uses parseKey to split each key into named
 * segments with indexes, then grows a tree of Node objects and arrays along that path. flatten()
 * goes the other way, rebuilding keys of the same form from a JSON object. Enumerated fields are
 * recognised only by their last field name, through a single static table of lookup functions.
 */
#include "model/ModelJson.h"

#include "model/ModelFields.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QMap>
#include <QRegularExpression>

#include <cmath>
#include <vector>

namespace ModelJson {

namespace {

// ---- Enumerations -----------------------------------------------------------

struct Named {
    qint64 value;
    const char *text;
};

// A linear scan where the first matching entry wins. A value missing from the table gives a text
// such as "Unknown (5)" rather than an empty string.
template <size_t N>
QString lookUp(const Named (&table)[N], qint64 value)
{
    for (const Named &n : table)
        if (n.value == value)
            return QString::fromLatin1(n.text);
    return QStringLiteral("Unknown (%1)").arg(value);
}

const Named kWorkingModes[] = {{MOSAIC_MODE, "Mosaic Mode"}, {SWITCHER_MODE, "Switcher Mode"}, {BACKUP_MODE, "Backup Mode"}};
const Named kOutputModes[] = {{OUTPUT_DVI, "DVI"}, {OUTPUT_HDMI, "HDMI"}};
const Named kVersions[] = {{0, "HDMI Switcher"}, {1, "DP Switcher"}, {4, "Switcher"}};
const Named kRotations[] = {{ROTATION_NONE, "None"},          {ROTATION_90, "Rotate 90"},
                            {ROTATION_270, "Rotate 270"},     {ROTATION_MIRROR, "Mirror"},
                            {ROTATION_MIRROR_180, "Mirror 180"}, {ROTATION_180, "Rotate 180"},
                            {ROTATION_MIRROR_270, "Mirror 270"}, {ROTATION_MIRROR_90, "Mirror 90"}};
const Named kInputTypes[] = {{INPUT_VGA, "VGA"}, {INPUT_DVI, "DVI"}, {INPUT_HDMI, "HDMI"}, {INPUT_SDI, "SDI"}, {INPUT_DP, "DP"}};
// Both 7 and 8 map to the same text, so the text alone cannot tell them apart.
const Named kGammaModes[] = {{0, "Low Gray"}, {1, "Suppress Red"}, {2, "Enhance Blue"},
                             {3, "Vivid"},    {7, "Disable"},      {8, "Disable"}};
const Named kSyncLocks[] = {{0, "FreeRun"}, {1, "Lock To Layer1"}, {2, "Genlock"}};
const Named kColourSpaces[] = {{0, "RGB 4:4:4"}, {1, "YUV 4:4:4"}};
const Named kRgbRanges[] = {{0, "Full"}, {1, "Limited"}};
const Named kColourDepths[] = {{0, "8 bit"}, {1, "10 bit"}};
const Named kPortKinds[] = {{0, "DVI"}, {1, "HDMI"}};
const Named kColourTemperatures[] = {{0, "4000K"}, {1, "5000K"},  {2, "6500K"},  {3, "7500K"}, {4, "8200K"},
                                     {5, "9300K"}, {6, "10000K"}, {7, "11500K"}, {8, "Custom"}};
const Named kTaskOptions[] = {{0, "Skip"}, {1, "Only Once"}, {2, "Every Day"}, {3, "Every Period"}};
const Named kLogoPhases[] = {{0, "None"}, {2, "Capturing"}, {3, "Kept"}, {5, "Loading"}, {6, "Loaded"}};

using NameFunction = QString (*)(qint64);

// Keys are bare field names with no record or index, so LAYERROTATION in mosaic, switch and backup
// layers alike uses the same table. The function-local static is built once, on the first call.
const QHash<QString, NameFunction> &enumerations()
{
    static const QHash<QString, NameFunction> table{
        {QStringLiteral("SYSTEMWORK"), [](qint64 v) { return lookUp(kWorkingModes, v); }},
        {QStringLiteral("logoMode"), [](qint64 v) { return lookUp(kWorkingModes, v); }},
        {QStringLiteral("OUTPUTMODE"), [](qint64 v) { return lookUp(kOutputModes, v); }},
        {QStringLiteral("VERFLAG"), [](qint64 v) { return lookUp(kVersions, v); }},
        {QStringLiteral("LAYERROTATION"), [](qint64 v) { return lookUp(kRotations, v); }},
        {QStringLiteral("INPUTTYPE"), [](qint64 v) { return lookUp(kInputTypes, v); }},
        {QStringLiteral("GAMMAMODE"), [](qint64 v) { return lookUp(kGammaModes, v); }},
        {QStringLiteral("GENLOCK"), [](qint64 v) { return lookUp(kSyncLocks, v); }},
        {QStringLiteral("COLORSPACE"), [](qint64 v) { return lookUp(kColourSpaces, v); }},
        {QStringLiteral("RGBRANGE"), [](qint64 v) { return lookUp(kRgbRanges, v); }},
        {QStringLiteral("COLORDEPTH"), [](qint64 v) { return lookUp(kColourDepths, v); }},
        {QStringLiteral("HDMIEXT1"), [](qint64 v) { return lookUp(kPortKinds, v); }},
        {QStringLiteral("HDMIEXT2"), [](qint64 v) { return lookUp(kPortKinds, v); }},
        {QStringLiteral("COLORTEMPMODE"), [](qint64 v) { return lookUp(kColourTemperatures, v); }},
        {QStringLiteral("TASKOPTION"), [](qint64 v) { return lookUp(kTaskOptions, v); }},
        {QStringLiteral("logoPhase"), [](qint64 v) { return lookUp(kLogoPhases, v); }},
    };
    return table;
}

// ---- Flat keys --------------------------------------------------------------

struct Segment {
    QString name;
    std::vector<int> indexes;
};

// "M_InputSignal[2].SIGHACT[1][0]" -> {M_InputSignal [2]} {SIGHACT [1][0]};
// false for a key of another form.
bool parseKey(const QString &key, std::vector<Segment> *segments)
{
    // A segment is a name free of dots and brackets, followed by zero or more indexes of one to
    // six digits. A seven-digit index, or an empty part such as the one between two dots, makes
    // the whole key fail to parse.
    static const QRegularExpression segmentForm(QStringLiteral("^([^\\[\\].]+)((?:\\[\\d{1,6}\\])*)$"));
    static const QRegularExpression indexForm(QStringLiteral("\\[(\\d+)\\]"));
    segments->clear();
    for (const QString &part : key.split(QLatin1Char('.'))) {
        const QRegularExpressionMatch m = segmentForm.match(part);
        if (!m.hasMatch())
            return false;
        Segment s;
        s.name = m.captured(1);
        auto it = indexForm.globalMatch(m.captured(2));
        while (it.hasNext())
            s.indexes.push_back(it.next().captured(1).toInt());
        segments->push_back(std::move(s));
    }
    return !segments->empty();
}

// A tree of objects, arrays and values built from the flat keys.
struct Node {
    enum Kind { Unset, Value, Object, Array } kind = Unset;
    QJsonValue value;
    QMap<QString, Node> fields;
    std::vector<Node> items;

    // Calling this on a node of another kind discards that node's contents and turns it into an
    // empty object, so a path that passes through an earlier value replaces it.
    Node &field(const QString &name)
    {
        if (kind != Object) {
            *this = Node();
            kind = Object;
        }
        return fields[name];
    }
    // Skipped indexes are filled with Unset nodes, which toJson writes as null: setting only index
    // 2 yields [null, null, value].
    Node &item(int index)
    {
        if (kind != Array) {
            *this = Node();
            kind = Array;
        }
        if (items.size() <= size_t(index))
            items.resize(size_t(index) + 1);
        return items[size_t(index)];
    }
    // Object members come from a QMap, so they are emitted in key order.
    QJsonValue toJson() const
    {
        switch (kind) {
        case Value:
            return value;
        case Object: {
            QJsonObject o;
            for (auto it = fields.constBegin(); it != fields.constEnd(); ++it)
                o.insert(it.key(), it.value().toJson());
            return o;
        }
        case Array: {
            QJsonArray a;
            for (const Node &n : items)
                a.append(n.toJson());
            return a;
        }
        case Unset:
            break;
        }
        return QJsonValue(QJsonValue::Null);
    }
};

// Object members are joined to the path with a dot and array items with "[i]", with no leading dot
// at the top level. Null values, and empty objects or arrays, produce no key.
void flattenInto(const QString &path, const QJsonValue &value, QVariantMap *out)
{
    if (value.isObject()) {
        const QJsonObject o = value.toObject();
        for (auto it = o.constBegin(); it != o.constEnd(); ++it)
            flattenInto(path.isEmpty() ? it.key() : path + QLatin1Char('.') + it.key(), it.value(), out);
    } else if (value.isArray()) {
        const QJsonArray a = value.toArray();
        for (int i = 0; i < a.size(); ++i)
            flattenInto(path + QStringLiteral("[%1]").arg(i), a.at(i), out);
    } else if (value.isDouble()) {
        const double d = value.toDouble();
        // Every field is an integer that a double holds exactly.
        if (std::floor(d) == d && std::fabs(d) < 9007199254740992.0)
            out->insert(path, qint64(d));
        else
            out->insert(path, d);
    } else if (value.isString()) {
        out->insert(path, value.toString());
    } else if (value.isBool()) {
        out->insert(path, value.toBool());
    }
}

} // namespace

// Keeps the last dot segment without its indexes: "M_InputSignal[2].SIGHACT[1][0]" gives
// "SIGHACT".
QString fieldName(const QString &flatKey)
{
    const QString last = flatKey.section(QLatin1Char('.'), -1);
    const int bracket = last.indexOf(QLatin1Char('['));
    return bracket < 0 ? last : last.left(bracket);
}

bool isEnumeration(const QString &field)
{
    return enumerations().contains(field);
}

// Returns an empty QString for a field that is not enumerated.
QString valueName(const QString &field, qint64 value)
{
    const NameFunction f = enumerations().value(field, nullptr);
    return f ? f(value) : QString();
}

// The original numbers are kept, and each enumerated numeric field gains a second key holding its
// text. Values that are already strings are skipped.
QVariantMap withNames(const QVariantMap &flat)
{
    QVariantMap out = flat;
    for (auto it = flat.constBegin(); it != flat.constEnd(); ++it) {
        const QString field = fieldName(it.key());
        if (!isEnumeration(field) || it.value().type() == QVariant::String)
            continue;
        // The suffix goes after the field name, before its indexes, so that
        // the texts of an array field nest into an array of their own.
        const int at = it.key().lastIndexOf(field) + field.size();
        QString key = it.key();
        key.insert(at, QLatin1String(kNameSuffix));
        out.insert(key, valueName(field, it.value().toLongLong()));
    }
    return out;
}

// Keys are visited in map order, so a key like "a" is placed before "a.b", and the later, deeper
// key turns "a" into an object. A key that fails parseKey becomes a top-level member named by the
// whole key.
QJsonObject nest(const QVariantMap &flat)
{
    Node root;
    root.kind = Node::Object;
    std::vector<Segment> segments;
    for (auto it = flat.constBegin(); it != flat.constEnd(); ++it) {
        Node *node = &root;
        if (!parseKey(it.key(), &segments)) {
            node = &root.field(it.key());
        } else {
            for (const Segment &s : segments) {
                node = &node->field(s.name);
                for (int index : s.indexes)
                    node = &node->item(index);
            }
        }
        *node = Node();
        node->kind = Node::Value;
        // QJsonValue stores numbers as doubles, which is why flattenInto turns whole numbers back
        // into qint64.
        node->value = QJsonValue::fromVariant(it.value());
    }
    return root.toJson().toObject();
}

QVariantMap flatten(const QJsonObject &nested)
{
    QVariantMap out;
    flattenInto(QString(), nested, &out);
    return out;
}

QJsonObject object(const MData &data, const Options &options)
{
    QVariantMap flat = ModelFields::map(data);
    if (options.names)
        flat = withNames(flat);
    // The flat shape skips the tree entirely and returns the map as one object keyed by flat keys.
    if (options.shape == Shape::Flat)
        return QJsonObject::fromVariantMap(flat);
    return nest(flat);
}

QByteArray document(const MData &data, const Options &options)
{
    // The result is indented, multi-line JSON text.
    return QJsonDocument(object(data, options)).toJson(QJsonDocument::Indented);
}

} // namespace ModelJson
