#include "files/XmlStreamFile.h"

#include <QFile>
#include <QSaveFile>
#include <QtDebug>
#include <cstdio>

const XmlElement *XmlElement::child(const QString &childName) const
{
    for (const XmlElement &c : children) {
        if (c.name == childName)
            return &c;
    }
    return nullptr;
}

XmlStreamFile::XmlStreamFile() = default;

XmlStreamFile::~XmlStreamFile()
{
    close();
}

// The document is written into m_text and encoded once when it is complete:
// a writer on a device would encode every small write separately.
bool XmlStreamFile::flushText()
{
    const QByteArray bytes = m_text.toUtf8();
    m_text.clear();
    return m_writeDevice->write(bytes) == bytes.size();
}

bool XmlStreamFile::close()
{
    bool ok = true;
    if (m_writeFile) {
        if (!flushText()) {
            // Part of the document did not reach the device: keep the old file.
            m_error = m_writeFile->errorString();
            m_writeFile->cancelWriting();
            m_writeFile->commit();
            ok = false;
        } else if (!m_writeFile->commit()) {
            m_error = m_writeFile->errorString();
            ok = false;
        }
        if (!ok)
            qWarning("Error: Cannot write file %s: %s", qPrintable(m_path), qPrintable(m_error));
        m_writer.reset();
        m_writeFile.reset();
    } else if (m_writer) {
        // A caller's device: it stays open; report whether all of it was written.
        if (!flushText()) {
            m_error = m_writeDevice->errorString();
            qWarning("Error: Cannot write %s: %s", qPrintable(m_path), qPrintable(m_error));
            ok = false;
        }
        m_writer.reset();
    }
    m_writeDevice = nullptr;
    if (m_readFile) {
        m_readFile->close();
        m_readFile.reset();
    }
    if (m_reader.device())
        m_reader.clear();
    return ok;
}

// ---- reading ----------------------------------------------------------------

bool XmlStreamFile::openForReading(const QString &path)
{
    close();
    m_path = path;
    m_error.clear();
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly | QIODevice::Text)) {
        m_error = file->errorString();
        const QByteArray line = QStringLiteral("Error: Cannot read file %1: %2\n")
                                        .arg(path, m_error).toLocal8Bit();
        std::fputs(line.constData(), stderr);
        std::fflush(stderr);
        return false;
    }
    m_readFile = std::move(file);
    m_reader.setDevice(m_readFile.get());
    return true;
}

bool XmlStreamFile::openForReading(QIODevice *device, const QString &name)
{
    close();
    m_path = name;
    m_error.clear();
    if (!device || !device->isReadable()) {
        m_error = QStringLiteral("not open for reading");
        qWarning("Error: Cannot read %s: %s", qPrintable(name), qPrintable(m_error));
        return false;
    }
    m_reader.setDevice(device);
    return true;
}

bool XmlStreamFile::findElement(const QString &name)
{
    if (!m_reader.device())
        return false;
    while (!m_reader.atEnd()) {
        if (m_reader.readNext() == QXmlStreamReader::StartElement && m_reader.name() == name)
            return true;
    }
    return false;
}

bool XmlStreamFile::findElementText(const QString &name, QString &out)
{
    if (!findElement(name))
        return false;
    out = m_reader.readElementText(QXmlStreamReader::SkipChildElements);
    return true;
}

bool XmlStreamFile::findChildText(const QString &parentName, const QString &name, QString &out)
{
    if (!findElement(parentName))
        return false;
    return findElementText(name, out);
}

XmlDocument XmlStreamFile::readDocument()
{
    XmlDocument doc;
    if (!m_reader.device()) {
        doc.errorText = QStringLiteral("no file open for reading");
        return doc;
    }
    // Ancestors of the element being read. Only the innermost open element
    // gets new children, so pointers to the open ones stay valid.
    std::vector<XmlElement *> open;
    int depth = 0;  // including elements too deep to keep
    bool haveRoot = false;
    while (!m_reader.atEnd()) {
        switch (m_reader.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            if (depth > kMaxTreeDepth)
                break;
            if (depth == 1) {
                if (haveRoot)  // not reachable: the reader reports a second root as an error
                    break;
                haveRoot = true;
                doc.root.name = m_reader.name().toString();
                open.push_back(&doc.root);
            } else {
                XmlElement *parent = open.back();
                parent->children.push_back(XmlElement{m_reader.name().toString(), QString(), {}, false});
                open.push_back(&parent->children.back());
            }
            break;
        case QXmlStreamReader::EndElement:
            if (depth <= kMaxTreeDepth && !open.empty()) {
                open.back()->closed = true;
                open.pop_back();
            }
            --depth;
            break;
        case QXmlStreamReader::Characters:
            if (depth >= 1 && depth <= kMaxTreeDepth && !open.empty())
                open.back()->text += m_reader.text();
            break;
        default:
            break;
        }
    }
    if (m_reader.hasError()) {
        doc.errorText = QStringLiteral("%1 (line %2, column %3)")
                                .arg(m_reader.errorString())
                                .arg(m_reader.lineNumber())
                                .arg(m_reader.columnNumber());
    } else {
        doc.wellFormed = haveRoot;
        if (!haveRoot)
            doc.errorText = QStringLiteral("no document element");
    }
    return doc;
}

// ---- writing ----------------------------------------------------------------

bool XmlStreamFile::openForWriting(const QString &path)
{
    close();
    m_path = path;
    m_error.clear();
    auto file = std::make_unique<QSaveFile>(path);
    // Where no temporary file can be made beside the target (a writable file
    // in a read-only folder), write the file in place.
    file->setDirectWriteFallback(true);
    if (!file->open(QIODevice::WriteOnly)) {
        m_error = file->errorString();
        qWarning("Error: Cannot write file %s: %s", qPrintable(path), qPrintable(m_error));
        return false;
    }
    m_writeFile = std::move(file);
    m_writeDevice = m_writeFile.get();
    m_text.clear();
    m_writer = std::make_unique<QXmlStreamWriter>(&m_text);
    return true;
}

bool XmlStreamFile::openForWriting(QIODevice *device, const QString &name)
{
    close();
    m_path = name;
    m_error.clear();
    if (!device || !device->isWritable()) {
        m_error = QStringLiteral("not open for writing");
        qWarning("Error: Cannot write %s: %s", qPrintable(name), qPrintable(m_error));
        return false;
    }
    m_writeDevice = device;
    m_text.clear();
    m_writer = std::make_unique<QXmlStreamWriter>(&m_text);
    return true;
}

// The writer steps do nothing while nothing is open for writing.

void XmlStreamFile::beginDocument(const QString &rootName)
{
    if (!m_writer)
        return;
    m_writer->setAutoFormatting(true);
    // A writer on a string leaves the encoding out of the declaration: the
    // document is UTF-8, so it is written here.
    m_text.append(QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    m_writer->writeStartElement(rootName);
}

bool XmlStreamFile::endDocument()
{
    if (!m_writer)
        return false;
    m_writer->writeEndDocument();
    return close();
}

void XmlStreamFile::startElement(const QString &name)
{
    if (!m_writer)
        return;
    m_writer->writeStartElement(name);
}

void XmlStreamFile::endElement()
{
    if (!m_writer)
        return;
    m_writer->writeEndElement();
}

void XmlStreamFile::writeTextElement(const QString &name, const QString &text)
{
    if (!m_writer)
        return;
    m_writer->writeTextElement(name, text);
}
