// The project file (".MPrj"): an XML image of one processor configuration.
//
// save() writes every carried field of the model under PROJECTDATA in a
// fixed element order. open() loads the whole document, then looks every
// key up by name within its own section, so a key that is missing, out of
// order or moved elsewhere costs only that key. Keys not found keep the
// value the model had before; the model is replaced only once the whole
// file has been read.
#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;
struct MData;

namespace ProjectFile {

// Writes model to path (UTF-8, indented). False when the file could not be
// written; the previous content of path is then left as it was.
bool save(const QString &path, const MData &model);

// Reads path into a copy of model and then replaces model with it. False,
// with model untouched, when the file cannot be read ("Error: Cannot read
// file ..." on stderr). A document that breaks off early still yields the
// keys before the break (a warning is logged).
bool open(const QString &path, MData &model);

// What keeps a file from being opened as a project. The console's Open and
// q7ctl apply refuse such a file whole, so that a cut, empty or foreign file
// never half-replaces a configuration.
enum class Problem {
    None,
    Unreadable,  // cannot be opened for reading (detail: the reason)
    NoDocument,  // empty, or no XML element at all
    NotProject,  // an XML document whose root is not PROJECTDATA
    Damaged,     // the document breaks off or is malformed (detail: where)
};
struct Check {
    Problem problem = Problem::None;
    QString detail;
};
Check check(const QString &path);

// The same document on a device the caller opened, or in memory; the file
// functions above use these. write() returns false when the device is not
// writable or did not take every byte; read() returns false only when the
// device is not readable (name stands for it in messages).
bool write(QIODevice *device, const MData &model);
bool read(QIODevice *device, MData &model, const QString &name);
QByteArray toBytes(const MData &model);
void fromBytes(const QByteArray &bytes, MData &model);

// A project over a configuration: every field the file carries taken from
// project, every other one kept from base. This is what saving project and
// opening the file over base gives, and what sending a project to a
// processor makes of the processor's configuration.
void overlay(const MData &project, MData &base);

}  // namespace ProjectFile
