// Every field of a processor configuration by name, in one flat map:
// "M_MosaicLayerCfg.M_LayerCfg[2].LAYERHS" -> -1920. The names are the
// model's own (records, arrays with their indexes, fields), so a dump of the
// console's model and one of the simulator's compare key by key, and
// ModelJson turns the same map into nested JSON.
#pragma once

#include "model/MData.h"

#include <QList>
#include <QPair>
#include <QVariantMap>

namespace ModelFields {

// Numbers as qint64, texts as QString.
QVariantMap map(const MData &data);
// The same fields in the model's own order: record by record, each record's
// fields as the model declares them, indexes counting up.
QList<QPair<QString, QVariant>> ordered(const MData &data);

} // namespace ModelFields
