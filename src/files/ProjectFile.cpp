/*
 * Describes every field of MData that a project file carries as one tree of sections and keys,
 * built once over a private model, and uses that tree both to write and to read. Saving walks the
 * tree and writes each present node through XmlStreamFile; opening first reads the whole document
 * into an XmlElement tree, then walks the same description and looks each node up by name among
 * the children of its parent's element. Field pointers in the tree point into the private model
 * and are moved onto the caller's record by their offset. Reading fills a copy of the model that
 * replaces it only at the end; check() classifies a file without touching any model, and overlay()
 * is a write followed by a read in memory.
 */
#include "files/ProjectFile.h"

#include "files/XmlStreamFile.h"
#include "model/MData.h"

#include <QBuffer>
#include <QtDebug>
#include <charconv>
#include <cstddef>
#include <iterator>
#include <vector>

namespace {

// ---- The element tree of a project, laid over one model ---------------------
//
// describe() builds, for one MData, the tree of sections and keys in the
// order they are written, each key pointing at its field. Saving walks it
// and writes; opening walks the same tree and looks every node up by name
// among the children of the element that stands for its parent.

// One numeric field and how wide it is.
struct Number {
    // The width chooses the cast used on field, which points into the layout's model until
    // numberOf() moves it onto a record.
    enum Width { U8, U16, I32 } width = I32;
    void *field = nullptr;
};

// The width comes from the field's type; a field of any other type has no matching overload, so it
// cannot become a key.
Number num(uint8_t &f) { return {Number::U8, &f}; }
Number num(uint16_t &f) { return {Number::U16, &f}; }
Number num(int32_t &f) { return {Number::I32, &f}; }

// The decimal text of a field, as QString::number writes it, into buffer
// (no allocation: a project has about 1500 numbers).
QLatin1String numberText(const Number &n, char (&buffer)[16])
{
    // All three widths fit in long long, so one to_chars call serves them all, e.g. a U16 field
    // holding 65535 gives "65535".
    long long value = 0;
    switch (n.width) {
    case Number::U8:
        value = *static_cast<const uint8_t *>(n.field);
        break;
    case Number::U16:
        value = *static_cast<const uint16_t *>(n.field);
        break;
    case Number::I32:
        value = *static_cast<const int32_t *>(n.field);
        break;
    }
    // 16 characters are enough: the longest text is the int32 minimum, "-2147483648", 11
    // characters. to_chars writes no terminator, so the length is taken from end.ptr.
    const std::to_chars_result end = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QLatin1String(buffer, int(end.ptr - buffer));
}

// Decimal text in the signed 32-bit range, else 0; the field keeps the low
// bits of the value.
void storeNumber(const Number &n, const QString &text)
{
    // toInt in base 10 fails on empty text, non-digits and values outside the int range; all of
    // these store 0, not the earlier value.
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    // Negative values wrap into the bits, e.g. "-1" gives 0xFFFFFFFF, stored as 255 in a U8 field
    // and 65535 in a U16 field; "300" in a U8 field keeps 300 & 0xFF = 44.
    const quint32 bits = ok ? quint32(value) : 0u;
    switch (n.width) {
    case Number::U8:
        *static_cast<uint8_t *>(n.field) = uint8_t(bits & 0xFFu);
        break;
    case Number::U16:
        *static_cast<uint16_t *>(n.field) = uint16_t(bits & 0xFFFFu);
        break;
    case Number::I32:
        *static_cast<int32_t *>(n.field) = ok ? value : 0;
        break;
    }
}

// Which members matter depends on kind: Section uses children, NumberKey uses number, TextKey uses
// text. All pointers point into the layout's model.
struct Node {
    enum Kind { Section, NumberKey, TextKey };
    QString name;
    Kind kind = Section;
    Number number;
    QString *text = nullptr;
    bool readBack = true;                 // false: written for the processor's tools, never read
    const uint8_t *presentIf = nullptr;   // the section exists only while this is not 0
    std::vector<Node> children;
};

// A plain section: no condition, read back, children added by the caller.
Node section(const QString &name)
{
    Node n;
    n.name = name;
    return n;
}

// Field must be one of the types num() accepts.
template <typename Field>
Node key(const QString &name, Field &field)
{
    Node n;
    n.name = name;
    n.kind = Node::NumberKey;
    n.number = num(field);
    return n;
}

Node textKey(const QString &name, QString &text)
{
    Node n;
    n.name = name;
    n.kind = Node::TextKey;
    n.text = &text;
    return n;
}

// readChildren skips such a node, so opening keeps the model's value, while writeChildren still
// writes it.
Node writeOnly(Node n)
{
    n.readBack = false;
    return n;
}

// For example indexed("TASK", 3) gives "TASK3".
QString indexed(const char *name, int index)
{
    return QLatin1String(name) + QString::number(index);
}

// ---- Tables of keys --------------------------------------------------------

struct LayerRecords {
    // The four records of one layer are bundled so that a single key table can reach fields in all
    // of them.
    M_LayerCfg &layer;
    M_LayerZoomCfg &zoom;
    M_ChromaKeyCfg &chroma;
    M_PictureCfg &picture;
};

// field is a captureless lambda converted to a function pointer; it returns the Number of its key
// within the given records.
struct LayerKey {
    const char *name;
    Number (*field)(const LayerRecords &);
};

// The keys of one layer, in file order.
const LayerKey kLayerKeys[] = {
    {"LAYERONOFF", [](const LayerRecords &r) { return num(r.layer.LAYERONOFF); }},
    {"LAYERLOGOONOFF", [](const LayerRecords &r) { return num(r.layer.LAYERLOGOONOFF); }},
    {"LAYERGID", [](const LayerRecords &r) { return num(r.layer.LAYERGID); }},
    {"LAYERAID", [](const LayerRecords &r) { return num(r.layer.LAYERAID); }},
    {"LAYERTILEENABLE", [](const LayerRecords &r) { return num(r.layer.LAYERTILEENABLE); }},
    {"LAYERTID", [](const LayerRecords &r) { return num(r.layer.LAYERTID); }},
    {"LAYERROTATION", [](const LayerRecords &r) { return num(r.layer.LAYERROTATION); }},
    {"LAYERALPHA", [](const LayerRecords &r) { return num(r.layer.LAYERALPHA); }},
    {"LAYERBMAIN", [](const LayerRecords &r) { return num(r.layer.LAYERBMAIN); }},
    {"LAYERHS", [](const LayerRecords &r) { return num(r.layer.LAYERHS); }},
    {"LAYERVS", [](const LayerRecords &r) { return num(r.layer.LAYERVS); }},
    {"LAYERHACT", [](const LayerRecords &r) { return num(r.layer.LAYERHACT); }},
    {"LAYERVACT", [](const LayerRecords &r) { return num(r.layer.LAYERVACT); }},
    {"ZOOMONOFF", [](const LayerRecords &r) { return num(r.zoom.ZOOMONOFF); }},
    {"ZOOMHS", [](const LayerRecords &r) { return num(r.zoom.ZOOMHS); }},
    {"ZOOMVS", [](const LayerRecords &r) { return num(r.zoom.ZOOMVS); }},
    {"ZOOMHACT", [](const LayerRecords &r) { return num(r.zoom.ZOOMHACT); }},
    {"ZOOMVACT", [](const LayerRecords &r) { return num(r.zoom.ZOOMVACT); }},
    {"ZOOMHRANG", [](const LayerRecords &r) { return num(r.zoom.ZOOMHRANG); }},
    {"ZOOMVRANG", [](const LayerRecords &r) { return num(r.zoom.ZOOMVRANG); }},
    {"CHROMAONOFF", [](const LayerRecords &r) { return num(r.chroma.CHROMAONOFF); }},
    {"CHROMAMODE", [](const LayerRecords &r) { return num(r.chroma.CHROMAMODE); }},
    {"CHROMAMINR", [](const LayerRecords &r) { return num(r.chroma.CHROMAMINR); }},
    {"CHROMAMAXR", [](const LayerRecords &r) { return num(r.chroma.CHROMAMAXR); }},
    {"CHROMAMING", [](const LayerRecords &r) { return num(r.chroma.CHROMAMING); }},
    {"CHROMAMAXG", [](const LayerRecords &r) { return num(r.chroma.CHROMAMAXG); }},
    {"CHROMAMINB", [](const LayerRecords &r) { return num(r.chroma.CHROMAMINB); }},
    {"CHROMAMAXB", [](const LayerRecords &r) { return num(r.chroma.CHROMAMAXB); }},
    {"BRIGHTNESS", [](const LayerRecords &r) { return num(r.picture.BRIGHTNESS); }},
    {"CONTRAST", [](const LayerRecords &r) { return num(r.picture.CONTRAST); }},
    {"SATURATION", [](const LayerRecords &r) { return num(r.picture.SATURATION); }},
    {"COLORTEMPMODE", [](const LayerRecords &r) { return num(r.picture.COLORTEMPMODE); }},
    {"COLORTEMPR", [](const LayerRecords &r) { return num(r.picture.COLORTEMPR); }},
    {"COLORTEMPG", [](const LayerRecords &r) { return num(r.picture.COLORTEMPG); }},
    {"COLORTEMPB", [](const LayerRecords &r) { return num(r.picture.COLORTEMPB); }},
};
// Adding or removing a key in the table requires updating this count.
static_assert(std::size(kLayerKeys) == 35, "a layer has 35 keys");

// Appends the keys of one layer, each name followed by suffix.
void addLayerKeys(Node &parent, const LayerRecords &records, const QString &suffix = QString())
{
    // The suffix lets several layers share one section: for layer 2 of a switch group,
    // "LAYERONOFF" becomes "LAYERONOFF2".
    for (const LayerKey &k : kLayerKeys) {
        Node n;
        n.name = QLatin1String(k.name) + suffix;
        n.kind = Node::NumberKey;
        n.number = k.field(records);
        parent.children.push_back(n);
    }
}

template <typename Record>
struct RecordKey {
    const char *name;
    Number (*field)(Record &);
};

// Key names do not always match member names: OUTPUTONOFF is OnOff and OUTPUTID is portID.
const RecordKey<M_OPDisplayCfg> kOutputKeys[] = {
    {"OUTPUTONOFF", [](M_OPDisplayCfg &o) { return num(o.OnOff); }},
    {"OUTPUTID", [](M_OPDisplayCfg &o) { return num(o.portID); }},
    {"OUTPUTMOSAICHS", [](M_OPDisplayCfg &o) { return num(o.OUTPUTMOSAICHS); }},
    {"OUTPUTMOSAICVS", [](M_OPDisplayCfg &o) { return num(o.OUTPUTMOSAICVS); }},
    {"OUTPUTMOSAICHACT", [](M_OPDisplayCfg &o) { return num(o.OUTPUTMOSAICHACT); }},
    {"OUTPUTMOSAICVACT", [](M_OPDisplayCfg &o) { return num(o.OUTPUTMOSAICVACT); }},
    {"OUTPUTHS", [](M_OPDisplayCfg &o) { return num(o.OUTPUTHS); }},
    {"OUTPUTVS", [](M_OPDisplayCfg &o) { return num(o.OUTPUTVS); }},
    {"OUTPUTHACT", [](M_OPDisplayCfg &o) { return num(o.OUTPUTHACT); }},
    {"OUTPUTVACT", [](M_OPDisplayCfg &o) { return num(o.OUTPUTVACT); }},
};

// OUTPUTMODE belongs to M_OutputData itself rather than to M_OPResoCfg, so this table takes the
// whole output record.
const RecordKey<M_OutputData> kResolutionKeys[] = {
    {"RESOID", [](M_OutputData &o) { return num(o.M_OPResoCfg.RESOID); }},
    {"HACT", [](M_OutputData &o) { return num(o.M_OPResoCfg.HACT); }},
    {"VACT", [](M_OutputData &o) { return num(o.M_OPResoCfg.VACT); }},
    {"FPS", [](M_OutputData &o) { return num(o.M_OPResoCfg.FPS); }},
    {"HTOTL", [](M_OutputData &o) { return num(o.M_OPResoCfg.HTOTL); }},
    {"VTOTL", [](M_OutputData &o) { return num(o.M_OPResoCfg.VTOTL); }},
    {"HSYNC", [](M_OutputData &o) { return num(o.M_OPResoCfg.HSYNC); }},
    {"VSYNC", [](M_OutputData &o) { return num(o.M_OPResoCfg.VSYNC); }},
    {"HBP", [](M_OutputData &o) { return num(o.M_OPResoCfg.HBP); }},
    {"VBP", [](M_OutputData &o) { return num(o.M_OPResoCfg.VBP); }},
    {"OUTPUTMODE", [](M_OutputData &o) { return num(o.OUTPUTMODE); }},
};

const RecordKey<M_HdmiSettingCfg> kHdmiKeys[] = {
    {"COLORSPACE", [](M_HdmiSettingCfg &h) { return num(h.COLORSPACE); }},
    {"COLORDEPTH", [](M_HdmiSettingCfg &h) { return num(h.COLORDEPTH); }},
    {"RGBRANGE", [](M_HdmiSettingCfg &h) { return num(h.RGBRANGE); }},
};

const RecordKey<M_TaskCfg> kTaskKeys[] = {
    {"YEAR", [](M_TaskCfg &t) { return num(t.YEAR); }},
    {"MONTH", [](M_TaskCfg &t) { return num(t.MONTH); }},
    {"DAY", [](M_TaskCfg &t) { return num(t.DAY); }},
    {"HOUR", [](M_TaskCfg &t) { return num(t.HOUR); }},
    {"MIN", [](M_TaskCfg &t) { return num(t.MIN); }},
    {"SEC", [](M_TaskCfg &t) { return num(t.SEC); }},
    {"TASKOPTION", [](M_TaskCfg &t) { return num(t.TASKOPTION); }},
    {"TASKPRESETID", [](M_TaskCfg &t) { return num(t.TASKPRESETID); }},
    {"TASKPRIED", [](M_TaskCfg &t) { return num(t.TASKPRIED); }},
};

// The five crop keys of one sub-source, each name followed by the sub-source.
const char *const kCropKeys[] = {"INPTUCROPONOFF", "CROPHS", "CROPVS", "CROPHACT", "CROPVACT"};

// keyIndex follows the order of kCropKeys; any index beyond 3 gives CROPVACT.
Number cropField(M_InputCropCfg &c, int keyIndex, int half, int sub)
{
    switch (keyIndex) {
    case 0:
        return num(c.INPTUCROPONOFF[half][sub]);
    case 1:
        return num(c.CROPHS[half][sub]);
    case 2:
        return num(c.CROPVS[half][sub]);
    case 3:
        return num(c.CROPHACT[half][sub]);
    default:
        return num(c.CROPVACT[half][sub]);
    }
}

template <typename Record>
void addRecordKeys(Node &parent, const RecordKey<Record> *keys, size_t count, Record &record)
{
    for (size_t i = 0; i < count; ++i) {
        Node n;
        n.name = QLatin1String(keys[i].name);
        n.kind = Node::NumberKey;
        n.number = keys[i].field(record);
        parent.children.push_back(n);
    }
}

// Deduces the table's length N so that callers pass only the array.
template <typename Record, size_t N>
void addRecordKeys(Node &parent, const RecordKey<Record> (&keys)[N], Record &record)
{
    addRecordKeys(parent, keys, N, record);
}

// ---- The whole project --------------------------------------------------------

Node describe(MData &m)
{
    // check() and readProject compare against this same root name.
    Node root = section(QStringLiteral("PROJECTDATA"));

    Node all = section(QStringLiteral("ALLCONFG"));
    all.children = {key(QStringLiteral("BRIGHTLEVEL"), m.BRIGHTLEVEL),
                    key(QStringLiteral("SYSTEMWORK"), m.SYSTEMWORK),
                    key(QStringLiteral("GENLOCK"), m.GENLOCK),
                    key(QStringLiteral("GAMMAMODE"), m.GAMMAMODE),
                    key(QStringLiteral("GAMMAVALUE"), m.GAMMAVALUE),
                    key(QStringLiteral("FREEZE"), m.FREEZE)};
    root.children.push_back(all);

    for (int n = 0; n < kInputCount; ++n) {
        M_InputPortCfg &port = m.M_InputPortCfg[n];
        Node s = section(indexed("INPUTPORTCFG", n));
        s.children.push_back(key(QStringLiteral("PORTNUM"), port.PORTNUM));
        // ACTID, CHNLID and INPUTTYPE are write-only: opening a project leaves them as the model
        // had them.
        s.children.push_back(writeOnly(key(QStringLiteral("ACTID"), port.ACTID)));
        s.children.push_back(textKey(QStringLiteral("INPUTRENAME"), port.INPUTRENAME));
        // Keys interleave per sub-source: CHNLID0, INPUTTYPE0, CHNLID1, INPUTTYPE1 and so on.
        for (int i = 0; i < kSubSourceCount; ++i) {
            s.children.push_back(writeOnly(key(indexed("CHNLID", i), port.CHNLID[i])));
            s.children.push_back(writeOnly(key(indexed("INPUTTYPE", i), port.INPUTTYPE[i])));
        }
        root.children.push_back(s);
    }

    for (int n = 0; n < kTileCount; ++n) {
        Node s = section(indexed("INPUTTILECFG", n));
        s.children.push_back(textKey(QStringLiteral("INPUTRENAME"), m.M_InputTileCfg[n].INPUTRENAME));
        root.children.push_back(s);
    }

    // Only inputs that have sub-sources carry crops; the numbers keep the
    // port index, so they can have gaps.
    for (int n = 0; n < kInputCount; ++n) {
        Node s = section(indexed("INPUTCROPCFG", n));
        // When reading, present() tests the PORTNUM already stored into the record from the
        // INPUTPORTCFG section earlier in the same walk, so the file's own PORTNUM decides whether
        // its crops are read.
        s.presentIf = &m.M_InputPortCfg[n].PORTNUM;
        // Nesting is INPUTCROPCFGn / INPUTCROPh / key; every key name ends in its sub-source, e.g.
        // CROPHS1 is sub-source 1 of that half.
        for (int h = 0; h < kHalfCount; ++h) {
            Node half = section(indexed("INPUTCROP", h));
            for (int i = 0; i < kSubSourceCount; ++i) {
                // For each sub-source all five crop keys come in turn before the next sub-source.
                for (int k = 0; k < int(std::size(kCropKeys)); ++k) {
                    Node crop;
                    crop.name = indexed(kCropKeys[k], i);
                    crop.kind = Node::NumberKey;
                    crop.number = cropField(m.M_InputCropCfg[n], k, h, i);
                    half.children.push_back(crop);
                }
            }
            s.children.push_back(half);
        }
        root.children.push_back(s);
    }

    {
        // Mosaic, switch and backup sets follow the same pattern: DURATIONTIME, then one section
        // per layer holding the 35 layer keys.
        M_MosaicLayerCfg &set = m.M_MosaicLayerCfg;
        Node s = section(QStringLiteral("MOSAICLAYERCFG"));
        s.children.push_back(key(QStringLiteral("DURATIONTIME"), set.DURATIONTIME));
        for (int l = 0; l < kMosaicLayers; ++l) {
            Node layer = section(indexed("MOSAICLAYER", l));
            addLayerKeys(layer, {set.M_LayerCfg[l], set.M_LayerZoomCfg[l], set.M_ChromaKeyCfg[l],
                                 set.M_PictureCfg[l]});
            s.children.push_back(layer);
        }
        root.children.push_back(s);
    }
    {
        M_SwitchLayerCfg &set = m.M_SwitchLayerCfg;
        Node s = section(QStringLiteral("SWITCHLAYERCFG"));
        s.children.push_back(key(QStringLiteral("DURATIONTIME"), set.DURATIONTIME));
        for (int g = 0; g < kSwitchGroups; ++g) {
            Node group = section(indexed("SWITCHLAYER", g));
            // A switch group holds kSwitchLayers layers flat in one section, told apart by their
            // suffix, e.g. LAYERALPHA0 and LAYERALPHA1.
            for (int j = 0; j < kSwitchLayers; ++j) {
                addLayerKeys(group,
                             {set.M_LayerCfg[g][j], set.M_LayerZoomCfg[g][j],
                              set.M_ChromaKeyCfg[g][j], set.M_PictureCfg[g][j]},
                             QString::number(j));
            }
            s.children.push_back(group);
        }
        root.children.push_back(s);
    }
    {
        M_BackupLayerCfg &set = m.M_BackupLayerCfg;
        Node s = section(QStringLiteral("BACKUPLAYERCFG"));
        s.children.push_back(key(QStringLiteral("DURATIONTIME"), set.DURATIONTIME));
        for (int l = 0; l < kBackupLayers; ++l) {
            Node layer = section(indexed("BACKUPLAYER", l));
            addLayerKeys(layer, {set.M_LayerCfg[l], set.M_LayerZoomCfg[l], set.M_ChromaKeyCfg[l],
                                 set.M_PictureCfg[l]});
            s.children.push_back(layer);
        }
        root.children.push_back(s);
    }

    {
        M_OutputData &out = m.M_OutputData;
        Node s = section(QStringLiteral("OUTPUTCFG"));
        for (int n = 0; n < kOutputCount; ++n) {
            Node o = section(indexed("OUTPUT", n));
            addRecordKeys(o, kOutputKeys, out.M_OPDisplayCfg[n]);
            s.children.push_back(o);
        }
        Node reso = section(QStringLiteral("RESOCFG"));
        // Resolution and HDMI keys appear once for all outputs, after the per-output sections.
        addRecordKeys(reso, kResolutionKeys, out);
        s.children.push_back(reso);
        Node hdmi = section(QStringLiteral("HDMISETTINGCFG"));
        addRecordKeys(hdmi, kHdmiKeys, out.M_HdmiSettingCfg);
        s.children.push_back(hdmi);
        root.children.push_back(s);
    }

    {
        Node s = section(QStringLiteral("TASKCONFIG"));
        for (int n = 0; n < kTaskCount; ++n) {
            Node t = section(indexed("TASK", n));
            addRecordKeys(t, kTaskKeys, m.M_TaskCfg[n]);
            s.children.push_back(t);
        }
        root.children.push_back(s);
    }

    {
        Node s = section(QStringLiteral("PRESET_NAME"));
        for (int g = 0; g < kPresetModes; ++g) {
            for (int k = 0; k < kPresetSlots; ++k) {
                // Names such as "PRESET_NAME1-3" for mode 1, slot 3.
                s.children.push_back(textKey(
                        QStringLiteral("PRESET_NAME%1-%2").arg(g).arg(k), m.PRESET_NAME[g][k]));
            }
        }
        root.children.push_back(s);
    }
    return root;
}

// The tree is described once, over a model of its own. Walking it for
// another model moves every field pointer by the distance between the two
// records, so saving and opening build no tree of their own.
struct Layout {
    // model is declared before root, so it is constructed first and describe() sees a live object
    // whose field addresses root then records.
    MData model;
    Node root;
    Layout() : root(describe(model)) {}
};

const Layout &layout()
{
    // A function-local static: the tree is built on first use and then shared by every save and
    // open.
    static const Layout instance;
    return instance;
}

// The field of record that sits where field sits in the layout's model.
template <typename T>
T *fieldOf(T *field, const MData &record)
{
    // The field's distance from the layout's model, added to the record's address: a field at byte
    // 40 of the layout model maps to byte 40 of record. Only pointers taken from the layout's tree
    // are valid here.
    const auto *base = reinterpret_cast<const char *>(&layout().model);
    const std::ptrdiff_t offset = reinterpret_cast<const char *>(field) - base;
    // The const is removed so that the same helper serves writing, which only reads, and reading,
    // which stores through the result.
    return reinterpret_cast<T *>(const_cast<char *>(reinterpret_cast<const char *>(&record)) + offset);
}

Number numberOf(const Node &n, const MData &record)
{
    // The copy keeps the width; only the pointer is moved onto record.
    Number number = n.number;
    number.field = fieldOf(number.field, record);
    return number;
}

bool present(const Node &n, const MData &record)
{
    // A node with no condition is always present; a conditional section is present while its byte
    // in record is not 0.
    return !n.presentIf || *fieldOf(n.presentIf, record) != 0;
}

// ---- Writing and reading the tree ----------------------------------------------

void writeChildren(XmlStreamFile &xml, const Node &parent, const MData &record)
{
    for (const Node &n : parent.children) {
        // An absent section is skipped with its whole subtree.
        if (!present(n, record))
            continue;
        switch (n.kind) {
        case Node::Section:
            xml.startElement(n.name);
            writeChildren(xml, n, record);
            xml.endElement();
            break;
        case Node::NumberKey: {
            // numberText returns a view into this buffer, so the buffer must live until
            // writePlainTextElement has appended the text.
            char buffer[16];
            xml.writePlainTextElement(n.name, numberText(numberOf(n, record), buffer));
            break;
        }
        case Node::TextKey:
            // Text goes through writeTextElement, which escapes markup and non-ASCII characters.
            xml.writeTextElement(n.name, *fieldOf(n.text, record));
            break;
        }
    }
}

// Reads the children of parent from element. Nodes are visited in file
// order, so a section's condition (a port's PORTNUM) is read before the
// section it governs.
// Keys and sections not found: how many, and the first few by path.
struct NotFound {
    // Only the first eight paths are kept for the message; count keeps rising past that.
    static constexpr int kShown = 8;
    int count = 0;
    QStringList shown;
};

void readChildren(const Node &parent, const XmlElement &element, const QString &where,
                  NotFound &notFound, MData &record)
{
    for (const Node &n : parent.children) {
        if (!n.readBack || !present(n, record))
            continue;
        // A key whose end tag is missing (the file breaks off inside it)
        // may hold a cut value: treat it as not found.
        const XmlElement *e = element.child(n.name);
        // A section is accepted even without its end tag, so a file that breaks off still yields
        // the complete keys read before the break.
        if (!e || (n.kind != Node::Section && !e->closed)) {
            if (notFound.count++ < NotFound::kShown)
                notFound.shown << where + n.name;
            continue;
        }
        switch (n.kind) {
        case Node::Section:
            // where builds the path shown in the message, e.g. "OUTPUTCFG/OUTPUT0/" before the key
            // name.
            readChildren(n, *e, where + n.name + QLatin1Char('/'), notFound, record);
            break;
        case Node::NumberKey:
            // A key that is present but holds malformed text stores 0 rather than keeping the
            // earlier value.
            storeNumber(numberOf(n, record), e->text);
            break;
        case Node::TextKey:
            *fieldOf(n.text, record) = e->text;
            break;
        }
    }
}

// The document of a model, written through xml (open for writing).
bool writeProject(XmlStreamFile &xml, const MData &model)
{
    const Node &root = layout().root;
    xml.beginDocument(root.name);
    writeChildren(xml, root, model);
    // endDocument closes the writer, which writes the text out and commits the file, so its result
    // is the result of the save.
    return xml.endDocument();
}

// Reads the document open in xml into model (see ProjectFile::open).
void readProject(XmlStreamFile &xml, const QString &name, MData &model)
{
    // The whole document is parsed into memory first, so the device is released before the tree
    // walk.
    const XmlDocument doc = xml.readDocument();
    xml.close();
    if (!doc.wellFormed) {
        qWarning("Project %s is damaged: %s; keys after that point keep their values",
                 qPrintable(name), qPrintable(doc.errorText));
    }
    // An empty root name means no element was found; the walk then finds nothing, and every node
    // is counted as not found.
    if (!doc.root.name.isEmpty() && doc.root.name != QLatin1String("PROJECTDATA")) {
        qWarning("Project %s: unexpected root element %s, reading it anyway", qPrintable(name),
                 qPrintable(doc.root.name));
    }

    // Reading goes into a copy, so model changes in a single assignment after the walk.
    MData record = model;
    NotFound notFound;
    readChildren(layout().root, doc.root, QString(), notFound, record);
    if (notFound.count > 0) {
        QStringList head = notFound.shown;
        if (notFound.count > NotFound::kShown)
            head << QStringLiteral("...");
        // For example "Project a.MPrj: 2 keys or sections not found, kept their values
        // (ALLCONFG/GENLOCK TASKCONFIG/TASK3)".
        qDebug("Project %s: %d keys or sections not found, kept their values (%s)",
               qPrintable(name), notFound.count, qPrintable(head.join(QLatin1Char(' '))));
    }
    model = record;
}

}  // namespace

namespace ProjectFile {

bool save(const QString &path, const MData &model)
{
    // On an early return, XmlStreamFile's destructor closes whatever was opened.
    XmlStreamFile xml;
    if (!xml.openForWriting(path))
        return false;
    return writeProject(xml, model);
}

bool open(const QString &path, MData &model)
{
    XmlStreamFile xml;
    if (!xml.openForReading(path))
        return false;
    readProject(xml, path, model);
    // Returns true even for a damaged or foreign document; check() is what reports those.
    return true;
}

Check check(const QString &path)
{
    Check result;
    XmlStreamFile xml;
    if (!xml.openForReading(path)) {
        result.problem = Problem::Unreadable;
        result.detail = xml.errorString();
        return result;
    }
    const XmlDocument doc = xml.readDocument();
    xml.close();
    // The order of tests decides the reported problem: a document that is both foreign and
    // malformed is reported as NotProject, not as Damaged.
    if (doc.root.name.isEmpty()) {
        result.problem = Problem::NoDocument;
    } else if (doc.root.name != QLatin1String("PROJECTDATA")) {
        result.problem = Problem::NotProject;
        result.detail = doc.root.name;
    } else if (!doc.wellFormed) {
        result.problem = Problem::Damaged;
        result.detail = doc.errorText;
    }
    return result;
}

bool write(QIODevice *device, const MData &model)
{
    XmlStreamFile xml;
    // The name stands in for a path in the writer's error messages.
    if (!xml.openForWriting(device, QStringLiteral("project data")))
        return false;
    return writeProject(xml, model);
}

bool read(QIODevice *device, MData &model, const QString &name)
{
    XmlStreamFile xml;
    if (!xml.openForReading(device, name))
        return false;
    readProject(xml, name, model);
    return true;
}

QByteArray toBytes(const MData &model)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // write()'s result is not checked; bytes holds whatever reached the buffer.
    write(&buffer, model);
    return bytes;
}

void fromBytes(const QByteArray &bytes, MData &model)
{
    QBuffer buffer;
    // The data is set before opening, so the reader starts at its first byte.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    read(&buffer, model, QStringLiteral("project data"));
}

void overlay(const MData &project, MData &base)
{
    // Fields the file does not carry keep base's values: write-only keys, and crop sections of
    // ports whose PORTNUM in project is 0, since the PORTNUM just read decides whether those
    // sections are read.
    fromBytes(toBytes(project), base);
}

}  // namespace ProjectFile
