// Every field of a processor configuration by name, in one flat map:
// "M_MosaicLayerCfg.M_LayerCfg[2].LAYERHS" -> -1920. The names are the
// model's own (records, arrays with their indexes, fields), so a dump of the
// console's model and one of the simulator's compare key by key, and
// ModelJson turns the same map into nested JSON.
#pragma once

#include "model/MData.h"

#include <QVariantMap>

namespace ModelFields {

// Numbers as qint64, texts as QString.
QVariantMap map(const MData &data);

} // namespace ModelFields
