// Every field of a processor configuration by name, for dumps and for
// field-by-field comparisons ("M_MosaicLayerCfg.M_LayerCfg[2].LAYERHS").
#pragma once

#include "model/MData.h"

#include <QString>
#include <QVariantMap>

// Numbers as qint64, texts as QString.
QVariantMap simFieldMap(const MData &data);
// The map as an indented JSON document, and back.
QByteArray simFieldJson(const MData &data);
QVariantMap simFieldMapFromJson(const QByteArray &json, QString *error = nullptr);
