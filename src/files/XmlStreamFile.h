// One XML file at a time, read with a forward-only reader or written with
// an indenting writer.
//
// The object owns one reader, one writer and the file either of them works
// on. Opening a file (for reading or writing) first closes the one still
// open. A file opened for writing is written to a temporary file beside it
// and only replaces the old content when it is closed (end of document,
// close(), the next open or destruction), so a failed or interrupted save
// never leaves a half-written project behind.
//
// Besides the forward-only lookups, readDocument() loads the whole document
// into a small element tree, for readers that look keys up by name within
// their section and so do not depend on the order of the keys.
#pragma once

#include <QString>
#include <QXmlStreamReader>
#include <memory>
#include <vector>

class QFile;
class QIODevice;
class QSaveFile;

// One element of a document read by readDocument(): its name, its own
// character data (the text between its tags, children not included) and its
// child elements in document order. Attributes are not kept.
struct XmlElement {
    QString name;
    QString text;
    std::vector<XmlElement> children;
    bool closed = false;  // its end tag was read (false: the document broke off inside it)

    // The first child element called name, or nullptr.
    const XmlElement *child(const QString &name) const;
};

// What readDocument() found.
struct XmlDocument {
    XmlElement root;       // the document element; empty name when there is none
    bool wellFormed = false;  // false: the document ended early (root holds what came before)
    QString errorText;     // the reader's error, with line and column, when not well formed
};

class XmlStreamFile
{
public:
    XmlStreamFile();
    ~XmlStreamFile();
    XmlStreamFile(const XmlStreamFile &) = delete;
    XmlStreamFile &operator=(const XmlStreamFile &) = delete;

    // ---- reading ----------------------------------------------------------

    // Closes the current file and opens path read-only for the reader. On
    // failure prints "Error: Cannot read file <path>: <reason>" on stderr and
    // returns false.
    bool openForReading(const QString &path);
    // Closes the current file and reads from device instead (open for
    // reading, not owned; name stands for it in messages). False when the
    // device is not readable.
    bool openForReading(QIODevice *device, const QString &name);

    // Reads forward to the next start of an element called name; false when
    // the end of the document (or an XML error) is reached first.
    bool findElement(const QString &name);
    // findElement(name), then that element's text into out. out is left
    // unchanged when the element is not found.
    bool findElementText(const QString &name, QString &out);
    // Finds the start of parentName, then the next start of name after it
    // (at any depth) and reads its text.
    bool findChildText(const QString &parentName, const QString &name, QString &out);

    // Reads the rest of the open document into an element tree. Elements
    // nested deeper than kMaxTreeDepth are skipped.
    XmlDocument readDocument();
    static constexpr int kMaxTreeDepth = 16;

    // ---- writing ----------------------------------------------------------

    // Closes the current file and opens path for writing (the old content is
    // replaced when the file is closed). Returns false when the file cannot
    // be opened; the writer then writes nothing.
    bool openForWriting(const QString &path);
    // Closes the current file and writes to device instead (open for
    // writing, not owned). False when the device is not writable.
    bool openForWriting(QIODevice *device, const QString &name);

    // Turns on indenting, writes the XML declaration and opens the root.
    void beginDocument(const QString &rootName);
    // Closes every open element, ends the document and closes the file.
    // Returns true when everything reached the disk.
    bool endDocument();

    void startElement(const QString &name);
    void endElement();
    void writeTextElement(const QString &name, const QString &text);
    // The same for text known to need no escaping (a number, say).
    void writePlainTextElement(const QString &name, QLatin1String text);

    // ---- either -----------------------------------------------------------

    // Closes the open file; a file open for writing is completed on disk.
    // Returns false when a written file could not be completed.
    bool close();

    // The path of the file last opened and the reason of the last failure.
    QString path() const { return m_path; }
    QString errorString() const { return m_error; }

private:
    QXmlStreamReader m_reader;
    // The writer's state. The document is built in m_text with the layout of
    // an indenting QXmlStreamWriter (four spaces a level, a text element on
    // one line, an element without content closed as <name/>); only text
    // that needs escaping goes through a QXmlStreamWriter.
    bool m_writing = false;            // a document is open for writing
    bool m_autoFormatting = false;     // indent (set by beginDocument)
    std::vector<QString> m_tags;       // the open elements, outermost first
    bool m_inStartElement = false;     // the last start tag is not finished yet ('>' to come)
    bool m_lastWasStartElement = false;
    bool m_wroteSomething = false;     // content followed the last finished start tag
    bool finishStartElement(bool contents);
    void indent(int level);
    std::unique_ptr<QFile> m_readFile;
    std::unique_ptr<QSaveFile> m_writeFile;
    QIODevice *m_writeDevice = nullptr;  // where the document goes (the save file or a caller's device)
    QString m_text;                      // the document being written
    static constexpr int kInitialTextCapacity = 40 * 1024;  // a project is about 36k characters
    bool flushText();
    QString m_path;
    QString m_error;
};
