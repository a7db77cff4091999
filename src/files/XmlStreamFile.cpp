#include "files/XmlStreamFile.h"

#include <QFile>
#include <QSaveFile>
#include <QXmlStreamWriter>
#include <QtDebug>
#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_map>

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
    m_writing = false;
    m_tags.clear();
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
        m_writeFile.reset();
    } else if (m_writing) {
        // A caller's device: it stays open; report whether all of it was written.
        if (!flushText()) {
            m_error = m_writeDevice->errorString();
            qWarning("Error: Cannot write %s: %s", qPrintable(m_path), qPrintable(m_error));
            ok = false;
        }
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
    // Ancestors of the element being read, and for each of them the children
    // and text read so far. An element gets its children and text in one
    // piece when it ends, so its vector is allocated once at its final size;
    // the collecting buffers are reused for the next element at that depth.
    // Only the innermost collection grows, so pointers to the open elements
    // (the last child of each collection) stay valid.
    struct Pending {
        std::vector<XmlElement> children;
        std::u16string text;
    };
    std::vector<XmlElement *> open;
    std::vector<Pending> pending;
    pending.reserve(kMaxTreeDepth);  // never reallocated
    const auto enter = [&](XmlElement *e) {
        const size_t k = open.size();
        open.push_back(e);
        if (pending.size() <= k) {
            pending.emplace_back();
        } else {
            pending[k].children.clear();
            pending[k].text.clear();
        }
    };
    // Hands the innermost open element what was collected for it.
    const auto leave = [&]() {
        Pending &p = pending[open.size() - 1];
        XmlElement *e = open.back();
        e->children.reserve(p.children.size());
        e->children.assign(std::make_move_iterator(p.children.begin()),
                           std::make_move_iterator(p.children.end()));
        p.children.clear();
        if (!p.text.empty())
            e->text = QString(reinterpret_cast<const QChar *>(p.text.data()), int(p.text.size()));
        open.pop_back();
    };
    // Element names repeat (every layer has the same keys): each distinct
    // name is made once and shared by the elements that carry it.
    std::unordered_map<std::u16string_view, QString> names;
    const auto nameOf = [&names](const QStringRef &ref) {
        const std::u16string_view key(reinterpret_cast<const char16_t *>(ref.unicode()),
                                      size_t(ref.size()));
        const auto found = names.find(key);
        if (found != names.end())
            return found->second;
        QString name = ref.toString();
        // The key views the stored string, which never moves.
        const std::u16string_view own(reinterpret_cast<const char16_t *>(name.unicode()),
                                      size_t(name.size()));
        names.emplace(own, name);
        return name;
    };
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
                doc.root.name = nameOf(m_reader.name());
                enter(&doc.root);
            } else if (!open.empty()) {
                std::vector<XmlElement> &siblings = pending[open.size() - 1].children;
                siblings.push_back(XmlElement{nameOf(m_reader.name()), QString(), {}, false});
                enter(&siblings.back());
            }
            break;
        case QXmlStreamReader::EndElement:
            if (depth <= kMaxTreeDepth && !open.empty()) {
                open.back()->closed = true;
                leave();
            }
            --depth;
            break;
        case QXmlStreamReader::Characters:
            if (depth >= 1 && depth <= kMaxTreeDepth && !open.empty()) {
                const QStringRef text = m_reader.text();
                pending[open.size() - 1].text.append(
                        reinterpret_cast<const char16_t *>(text.unicode()), size_t(text.size()));
            }
            break;
        default:
            break;
        }
    }
    // A document that broke off: the elements still open keep what they got.
    while (!open.empty())
        leave();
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
    m_text.reserve(kInitialTextCapacity);
    m_writing = true;
    m_autoFormatting = false;
    m_tags.clear();
    m_inStartElement = m_lastWasStartElement = m_wroteSomething = false;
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
    m_text.reserve(kInitialTextCapacity);
    m_writing = true;
    m_autoFormatting = false;
    m_tags.clear();
    m_inStartElement = m_lastWasStartElement = m_wroteSomething = false;
    return true;
}

// The writer steps do nothing while nothing is open for writing.

namespace {

// Text that needs no escaping: printable ASCII without markup characters.
bool isPlain(const QString &text)
{
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u < 0x20 || u > 0x7E || u == '<' || u == '>' || u == '&' || u == '"' || u == '\'')
            return false;
    }
    return true;
}

void appendEscaped(QString &out, const QString &text)
{
    if (isPlain(text)) {
        out += text;
        return;
    }
    // Anything else is escaped exactly as QXmlStreamWriter escapes it.
    QXmlStreamWriter escaper(&out);
    escaper.writeCharacters(text);
}

}  // namespace

// Finishes a pending start tag. Returns whether content was written since
// the previous call (then no indent is due before the next tag).
bool XmlStreamFile::finishStartElement(bool contents)
{
    const bool hadSomethingWritten = m_wroteSomething;
    m_wroteSomething = contents;
    if (!m_inStartElement)
        return hadSomethingWritten;
    m_text += QLatin1Char('>');
    m_inStartElement = false;
    return hadSomethingWritten;
}

void XmlStreamFile::indent(int level)
{
    m_text += QLatin1Char('\n');
    for (int i = 0; i < level; ++i)
        m_text += QLatin1String("    ");
}

void XmlStreamFile::beginDocument(const QString &rootName)
{
    if (!m_writing)
        return;
    m_autoFormatting = true;
    m_text.append(QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    startElement(rootName);
}

bool XmlStreamFile::endDocument()
{
    if (!m_writing)
        return false;
    while (!m_tags.empty())
        endElement();
    m_text += QLatin1Char('\n');
    return close();
}

void XmlStreamFile::startElement(const QString &name)
{
    if (!m_writing)
        return;
    if (!finishStartElement(false) && m_autoFormatting)
        indent(int(m_tags.size()));
    m_text += QLatin1Char('<');
    m_text += name;
    m_tags.push_back(name);
    m_inStartElement = m_lastWasStartElement = true;
}

void XmlStreamFile::endElement()
{
    if (!m_writing || m_tags.empty())
        return;
    const QString name = std::move(m_tags.back());
    m_tags.pop_back();
    if (m_inStartElement) {  // no content: <name/>
        m_text += QLatin1String("/>");
        m_inStartElement = m_lastWasStartElement = false;
        return;
    }
    if (!finishStartElement(false) && !m_lastWasStartElement && m_autoFormatting)
        indent(int(m_tags.size()));
    m_text += QLatin1String("</");
    m_text += name;
    m_text += QLatin1Char('>');
    m_lastWasStartElement = false;
}

void XmlStreamFile::writeTextElement(const QString &name, const QString &text)
{
    if (!m_writing)
        return;
    startElement(name);
    finishStartElement(true);
    appendEscaped(m_text, text);
    endElement();
}

void XmlStreamFile::writePlainTextElement(const QString &name, QLatin1String text)
{
    if (!m_writing)
        return;
    startElement(name);
    finishStartElement(true);
    m_text += text;
    endElement();
}
