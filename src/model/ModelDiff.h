// What differs between two processor configurations, field by field: the
// list the console shows before it sends an off-line project to a processor,
// and what "q7ctl diff" prints.
//
// Each change names the field as the model does (its flat key, as in
// ModelFields: "M_MosaicLayerCfg.M_LayerCfg[1].LAYERHS"), the page of the
// console that edits it, a readable place ("Mosaic layer 2") and both values,
// with the text of enumerated values where the model has one ("Backup Mode").
// It also tells how far the field reaches: whether sending the whole
// configuration carries it to the processor, or the processor keeps its own
// value, or the console never reads it from a processor at all.
#pragma once

#include "model/MData.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace ModelDiff {

// The console's pages, in the order of its navigation column (the
// destination page edits no field).
enum class Page {
    Picture,
    Output,
    Input,
    Layers,
    Presets,
    Misc,
};

// How far a field of a project reaches.
enum class Reach {
    Sent,    // "Send Data To Destination" (and q7ctl apply) carries it to the processor
    Kept,    // the processor reports it, but sending the configuration leaves its own value
    Unread,  // the processor never reports it: names, and what only the console keeps
};

// What two configurations are compared as.
enum class Scope {
    // Two projects: every field (both sides are the console's own).
    Projects,
    // A processor's configuration (before) and a project over it (after):
    // fields the console never reads from a processor are left out, since
    // their "processor" side is only what the console happened to hold.
    Processor,
};

struct Change {
    QString key;         // flat key of the field
    Page page = Page::Misc;
    QString place;       // readable place of the record ("Output 3"), translated
    QString field;       // the field's name with its indexes within the record ("CROPHS[1][0]")
    QVariant before;     // number (qint64) or text
    QVariant after;
    QString beforeText;  // the value as the console shows it (enumeration text, number or quoted text)
    QString afterText;
    Reach reach = Reach::Sent;
};

// Every field that differs, grouped by page in the navigation order and, within
// a page, in the order of the records and their indexes.
QList<Change> compare(const MData &before, const MData &after, Scope scope);

// How far the field with this flat key reaches.
Reach reachOf(const QString &key);
// The page that edits the field with this flat key.
Page pageOf(const QString &key);
// The page's title as the console's navigation names it ("LAYERS").
QString pageName(Page page);
// A value as the change list shows it: the enumeration's text for an
// enumerated field, the number otherwise, a text in quotes.
QString valueText(const QString &key, const QVariant &value);

} // namespace ModelDiff
