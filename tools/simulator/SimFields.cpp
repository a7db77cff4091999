/*
 * Flattens a configuration into a map from field path to value through ModelFields, writes that
 * map as indented JSON, and reads such JSON back into a map for comparison; the way back never
 * rebuilds an MData.
 */
#include "SimFields.h"

#include "model/ModelFields.h"

#include <QJsonDocument>
#include <QJsonObject>

QVariantMap simFieldMap(const MData &data)
{
    return ModelFields::map(data);
}

QByteArray simFieldJson(const MData &data)
{
    return QJsonDocument(QJsonObject::fromVariantMap(simFieldMap(data))).toJson(QJsonDocument::Indented);
}

QVariantMap simFieldMapFromJson(const QByteArray &json, QString *error)
{
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &pe);
    // Malformed text and a top-level array both give an empty map.
    if (pe.error != QJsonParseError::NoError || !doc.isObject()) {
        if (error)
            *error = pe.errorString();
        return {};
    }
    // JSON numbers come back as doubles; every field fits a double exactly.
    QVariantMap m = doc.object().toVariantMap();
    for (auto it = m.begin(); it != m.end(); ++it)
        if (it.value().type() == QVariant::Double)
            it.value() = qint64(it.value().toDouble());
    return m;
}
