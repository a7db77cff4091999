/*
 * Lists the differences between two MData records as readable changes. compare flattens both
 * records into ordered (key, value) pairs through ModelFields and pairs them up by position. Each
 * pair that differs is classed by reachOf (whether the field is unread, sent with the whole
 * configuration, or kept), by pageOf (which console page shows it) and by placeOf (a readable
 * record name plus the field's text). Keys are dotted paths with bracketed indexes, such as
 * "M_SwitchLayerCfg.M_LayerCfg[1][2].LAYERHS", which segmentsOf splits into parts. The result is
 * stably sorted by the Page value, so field order holds within each page.
 */
#include "model/ModelDiff.h"

#include "model/ModelFields.h"
#include "model/ModelJson.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <vector>

namespace ModelDiff {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ModelDiff", text);
}

// One part of a flat key: "M_LayerCfg[1]" -> name M_LayerCfg, indexes {1}.
struct Segment {
    QString name;
    std::vector<int> indexes;
    QString text;  // as it stands in the key
};

std::vector<Segment> segmentsOf(const QString &key)
{
    // The form accepts a name free of brackets followed by zero or more [digits] groups. A part
    // that does not fit, such as "a[x]", keeps its whole text as the name and gets no indexes.
    static const QRegularExpression form(QStringLiteral("^([^\\[\\]]+)((?:\\[\\d+\\])*)$"));
    static const QRegularExpression index(QStringLiteral("\\[(\\d+)\\]"));
    std::vector<Segment> out;
    // Example: "M_InputCropCfg[2].CROPHS[1][0]" gives the segments {M_InputCropCfg, [2]} and
    // {CROPHS, [1, 0]}.
    for (const QString &part : key.split(QLatin1Char('.'))) {
        Segment s;
        s.text = part;
        const QRegularExpressionMatch m = form.match(part);
        s.name = m.hasMatch() ? m.captured(1) : part;
        if (m.hasMatch())
            for (auto it = index.globalMatch(m.captured(2)); it.hasNext();)
                s.indexes.push_back(it.next().captured(1).toInt());
        out.push_back(std::move(s));
    }
    return out;
}

// A missing index reads as 0, so a key without indexes names the first record instead of failing.
int at(const std::vector<int> &v, size_t i)
{
    return i < v.size() ? v[i] : 0;
}

// Input records: "Input 3", or with a sub-source (and half) the field's
// indexes name ("Input 3, sub-source 2, right half").
QString inputPlace(int input, const Segment &field, QString *fieldText)
{
    // One index is a sub-source. Two are the half, then the sub-source, so CROPHS[1][0] of input 2
    // gives "Input 3, sub-source 1, right half". With any other count, *fieldText keeps what
    // placeOf set.
    const std::vector<int> &ix = field.indexes;
    if (ix.size() == 1) {
        *fieldText = field.name;
        return tr("Input %1, sub-source %2").arg(input + 1).arg(ix[0] + 1);
    }
    if (ix.size() == 2) {
        *fieldText = field.name;
        // Half 0 gets the same text as a one-index field, since it is the left half or the whole
        // source.
        return (ix[0] == 0 ? tr("Input %1, sub-source %2") : tr("Input %1, sub-source %2, right half"))
            .arg(input + 1)
            .arg(ix[1] + 1);
    }
    return tr("Input %1").arg(input + 1);
}

// The readable place of a field's record; *fieldText gets what names the
// field within it.
QString placeOf(const QString &key, QString *fieldText)
{
    // QString::split yields at least one part, so front() and back() are valid even for an empty
    // key.
    const std::vector<Segment> s = segmentsOf(key);
    const Segment &first = s.front();
    const Segment &last = s.back();
    *fieldText = last.text;
    const QString &root = first.name;

    if (s.size() == 1) {
        // The preset row is compared with the working-mode values, so rows 0, 2 and 4 are named.
        // Row 1 at slot index 4, for example, gives "Preset 5, row 1".
        if (root == QLatin1String("PRESETVALID") || root == QLatin1String("PRESET_NAME")) {
            *fieldText = root;
            const int row = at(first.indexes, 0);
            const int slot = at(first.indexes, 1) + 1;
            switch (row) {
            case MOSAIC_MODE: return tr("Mosaic preset %1").arg(slot);
            case SWITCHER_MODE: return tr("Switcher preset %1").arg(slot);
            case BACKUP_MODE: return tr("Backup preset %1").arg(slot);
            default: return tr("Preset %1, row %2").arg(slot).arg(row);
            }
        }
        return tr("System");
    }
    // With just two segments, the key is a field of the set itself, such as
    // "M_MosaicLayerCfg.DURATIONTIME", so the place names the whole set.
    const Segment &record = s[1];
    if (root == QLatin1String("M_OutputData")) {
        if (record.name == QLatin1String("M_OPDisplayCfg"))
            return tr("Output %1").arg(at(record.indexes, 0) + 1);
        if (record.name == QLatin1String("M_OPResoCfg"))
            return tr("Output resolution");
        if (record.name == QLatin1String("M_HdmiSettingCfg"))
            return tr("HDMI output settings");
        return tr("Outputs");
    }
    if (root == QLatin1String("M_MosaicLayerCfg"))
        return s.size() == 2 ? tr("Mosaic layers") : tr("Mosaic layer %1").arg(at(record.indexes, 0) + 1);
    if (root == QLatin1String("M_SwitchLayerCfg"))
        return s.size() == 2 ? tr("Switcher layers")
                             : tr("Switcher group %1, layer %2")
                                   .arg(at(record.indexes, 0) + 1)
                                   .arg(at(record.indexes, 1) + 1);
    if (root == QLatin1String("M_BackupLayerCfg"))
        return s.size() == 2 ? tr("Backup layers") : tr("Backup layer %1").arg(at(record.indexes, 0) + 1);
    // The input number comes from the root's index, and the sub-source and half come from the
    // field's own indexes.
    if (root == QLatin1String("M_InputPortCfg") || root == QLatin1String("M_InputSignal")
        || root == QLatin1String("M_InputCropCfg") || root == QLatin1String("M_InputEdid"))
        return inputPlace(at(first.indexes, 0), last, fieldText);
    if (root == QLatin1String("M_InputTileCfg"))
        return tr("Tile %1").arg(at(first.indexes, 0) + 1);
    if (root == QLatin1String("M_TaskCfg"))
        return tr("Task %1").arg(at(first.indexes, 0) + 1);
    if (root == QLatin1String("M_LogoCfg"))
        return tr("Logo");
    if (root == QLatin1String("M_VersionInfo")) {
        *fieldText = key.section(QLatin1Char('.'), 1);
        return tr("Versions");
    }
    if (root == QLatin1String("M_ElectricInfo"))
        return tr("Voltages");
    // Fallback: the key without its last segment.
    return key.section(QLatin1Char('.'), 0, -2);
}

bool startsWithAny(const QString &key, std::initializer_list<const char *> prefixes)
{
    for (const char *p : prefixes)
        if (key.startsWith(QLatin1String(p)))
            return true;
    return false;
}

bool isLayerSet(const QString &key)
{
    return startsWithAny(key, {"M_MosaicLayerCfg.", "M_SwitchLayerCfg.", "M_BackupLayerCfg."});
}

} // namespace

Page pageOf(const QString &key)
{
    const QString field = ModelJson::fieldName(key);
    // Picture records inside the layer sets are tested before isLayerSet, so they go to the
    // Picture page and not the Layers page.
    if (key == QLatin1String("BRIGHTLEVEL") || key == QLatin1String("GAMMAMODE")
        || key == QLatin1String("GAMMAVALUE") || key.contains(QLatin1String(".M_PictureCfg[")))
        return Page::Picture;
    if (key.startsWith(QLatin1String("M_OutputData.")))
        return Page::Output;
    if (startsWithAny(key, {"M_InputPortCfg[", "M_InputSignal[", "M_InputCropCfg[", "M_InputTileCfg[",
                            "M_InputEdid["}))
        return Page::Input;
    if (isLayerSet(key) || key == QLatin1String("FREEZE") || key == QLatin1String("AUTOBACKUP"))
        return Page::Layers;
    if (field == QLatin1String("PRESETVALID") || field == QLatin1String("PRESET_NAME"))
        return Page::Presets;
    return Page::Misc;
}

Reach reachOf(const QString &key)
{
    const QString field = ModelJson::fieldName(key);
    // What no answer of a processor carries: the console's own names, the
    // chroma-key mode, the transition time and the main-layer flag of the
    // mosaic set.
    static const QSet<QString> unread{QStringLiteral("INPUTRENAME"), QStringLiteral("PRESET_NAME"),
                                      QStringLiteral("CHROMAMODE"), QStringLiteral("DURATIONTIME")};
    // These fields are matched by name wherever they sit.
    if (unread.contains(field))
        return Reach::Unread;
    // The main-layer flag counts as unread only in the mosaic set and as kept in the switcher and
    // backup sets.
    if (field == QLatin1String("LAYERBMAIN"))
        return key.startsWith(QLatin1String("M_MosaicLayerCfg.")) ? Reach::Unread : Reach::Kept;

    // What the whole-configuration send carries: the system settings, the
    // crops, the output windows and timing, the layers (position, source
    // and state, picture, zoom, chroma key) and the schedule tasks.
    static const QSet<QString> system{QStringLiteral("SYSTEMWORK"), QStringLiteral("BRIGHTLEVEL"),
                                      QStringLiteral("GAMMAMODE"), QStringLiteral("GAMMAVALUE"),
                                      QStringLiteral("GENLOCK")};
    // Matched against the whole key, so only the top-level system fields qualify.
    if (system.contains(key))
        return Reach::Sent;
    if (startsWithAny(key, {"M_InputCropCfg[", "M_OutputData.M_OPDisplayCfg[", "M_OutputData.M_OPResoCfg."})
        || key == QLatin1String("M_OutputData.OUTPUTMODE"))
        return Reach::Sent;
    if (isLayerSet(key) && !key.endsWith(QLatin1String(".DURATIONTIME")))
        return field == QLatin1String("LAYERLOGOW") || field == QLatin1String("LAYERLOGOH") ? Reach::Kept
                                                                                              : Reach::Sent;
    // A task goes with its slot number and a constant flag.
    if (key.startsWith(QLatin1String("M_TaskCfg[")))
        return field == QLatin1String("TASKFLAG") || field == QLatin1String("TASKID") ? Reach::Kept : Reach::Sent;
    // Whatever is neither unread nor carried by the whole-configuration send counts as kept.
    return Reach::Kept;
}

QString pageName(Page page)
{
    switch (page) {
    case Page::Picture: return QStringLiteral("PICTURE");
    case Page::Output: return QStringLiteral("OUTPUT");
    case Page::Input: return QStringLiteral("INPUT");
    case Page::Layers: return QStringLiteral("LAYERS");
    case Page::Presets: return QStringLiteral("SAVE/LOAD");
    case Page::Misc: return QStringLiteral("MISC.");
    }
    return QString();
}

QString valueText(const QString &key, const QVariant &value)
{
    // Strings are quoted so that an empty name shows as "" instead of blank.
    if (value.type() == QVariant::String)
        return QLatin1Char('"') + value.toString() + QLatin1Char('"');
    const QString field = ModelJson::fieldName(key);
    if (ModelJson::isEnumeration(field))
        return ModelJson::valueName(field, value.toLongLong());
    return QString::number(value.toLongLong());
}

QList<Change> compare(const MData &before, const MData &after, Scope scope)
{
    const QList<QPair<QString, QVariant>> a = ModelFields::ordered(before);
    const QList<QPair<QString, QVariant>> b = ModelFields::ordered(after);
    QList<Change> out;
    // Pairs entries by position, which requires both records to flatten to the same key order. The
    // key is taken from the before list.
    for (int i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i].second == b[i].second)
            continue;
        Change c;
        c.key = a[i].first;
        c.reach = reachOf(c.key);
        // In Processor scope, changes to fields that no processor answer carries are left out.
        if (scope == Scope::Processor && c.reach == Reach::Unread)
            continue;
        c.page = pageOf(c.key);
        c.place = placeOf(c.key, &c.field);
        c.before = a[i].second;
        c.after = b[i].second;
        c.beforeText = valueText(c.key, c.before);
        c.afterText = valueText(c.key, c.after);
        out << c;
    }
    // A stable sort keeps the flattened field order inside each page.
    std::stable_sort(out.begin(), out.end(),
                     [](const Change &x, const Change &y) { return int(x.page) < int(y.page); });
    return out;
}

} // namespace ModelDiff
