// A processor configuration as JSON, for scripts and remote control.
//
// Nested (the default): the model's records are objects and its arrays are
// arrays, under the model's own field names, so that
//   jq '.M_MosaicLayerCfg.M_LayerCfg[1].LAYERHS'
// reads layer 1's position and
//   jq '.M_InputPortCfg[] | .INPUTRENAME'
// lists the input names. Two-index fields are arrays of arrays
// ("SIGHACT": [[half 0 by sub-source], [half 1 ...]]).
//
// Flat: one key per field with the record path and indexes in its name
// ("M_MosaicLayerCfg.M_LayerCfg[1].LAYERHS"), as ModelFields::map gives it.
//
// With names, every enumerated field gets a sibling holding its value as
// text: "SYSTEMWORK": 0 beside "SYSTEMWORK_name": "Mosaic Mode", and for an
// array field an array of texts ("INPUTTYPE_name": ["HDMI", "DVI", "VGA"]).
// A value outside the enumeration reads "Unknown (7)".
#pragma once

#include "model/MData.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QVariantMap>

namespace ModelJson {

enum class Shape {
    Nested,
    Flat,
};

struct Options {
    Shape shape = Shape::Nested;
    bool names = false;
};

// Suffix of the text sibling of an enumerated field.
inline const char kNameSuffix[] = "_name";

// The whole configuration as one JSON object.
QJsonObject object(const MData &data, const Options &options = {});
// The same as an indented document.
QByteArray document(const MData &data, const Options &options = {});

// Flat field map (ModelFields::map) to the nested object, and back. Keys
// that are not "NAME[i]...(.NAME[i]...)*" are kept as they are at the top.
QJsonObject nest(const QVariantMap &flat);
QVariantMap flatten(const QJsonObject &nested);

// The field name without record path and indexes ("INPUTTYPE" for
// "M_InputPortCfg[2].INPUTTYPE[1]").
QString fieldName(const QString &flatKey);
// Whether a field (by its field name) holds an enumeration.
bool isEnumeration(const QString &field);
// The text of an enumerated field's value; "Unknown (N)" outside the
// enumeration; an empty text for a field that is no enumeration.
QString valueName(const QString &field, qint64 value);
// The flat map with the text sibling of every enumerated field added
// ("M_InputPortCfg[2].INPUTTYPE_name[1]").
QVariantMap withNames(const QVariantMap &flat);

} // namespace ModelJson
