/*
 * Loads the GStreamer libraries at run time and fills a GstLibrary with every function named in
 * Q7_GST_FUNCTIONS. load() tries each file, then resolves each name through the loaded libraries
 * in file order, and succeeds only when all names are found. get() runs load() once on the default
 * files and afterwards hands out the same table, or nullptr.
 */
#include "video/GstLibrary.h"

#include <QLibrary>
#include <QStringList>

#include <memory>
#include <mutex>
#include <vector>

namespace {

// The libraries by their names on Linux (QLibrary adds "lib" and ".so.0");
// the application, video and base libraries bring GStreamer's core, GObject
// and GLib along.
QStringList defaultFiles()
{
    // Order matters: a name is taken from the first loaded library in this list that exports it.
    return {QStringLiteral("gstapp-1.0"), QStringLiteral("gstvideo-1.0"), QStringLiteral("gstreamer-1.0"),
            QStringLiteral("gobject-2.0"), QStringLiteral("glib-2.0")};
}

} // namespace

bool GstLibrary::load(GstLibrary *out, const QStringList &files, QString *whyNot)
{
    // A loaded library stays loaded for the rest of the process: QLibrary
    // does not unload it when it is destroyed.
    std::vector<std::unique_ptr<QLibrary>> libraries;
    QStringList problems;
    for (const QString &file : files) {
        auto library = std::make_unique<QLibrary>(file, 0);
        // A file that fails to load is skipped and its error kept; the remaining files are still
        // tried.
        if (library->load())
            libraries.push_back(std::move(library));
        else
            problems << library->errorString();
    }
    // This fails only if no file loaded at all. When some did load, their errors reach *whyNot
    // only if a function is also missing.
    if (libraries.empty()) {
        if (whyNot)
            *whyNot = problems.isEmpty() ? QStringLiteral("no library given") : problems.join(QStringLiteral("; "));
        return false;
    }
    auto find = [&libraries](const char *name) -> QFunctionPointer {
        for (const auto &library : libraries)
            if (QFunctionPointer f = library->resolve(name))
                return f;
        return nullptr;
    };
    GstLibrary found;
    QStringList missing;
// Each expansion casts the resolved pointer to the member's own type and records the name when
// nothing was found. Every missing function is listed, not just the first.
#define Q7_GST_RESOLVE(name)                                                                           \
    found.name = reinterpret_cast<decltype(found.name)>(find(#name));                                  \
    if (!found.name)                                                                                   \
        missing << QStringLiteral(#name);
    Q7_GST_FUNCTIONS(Q7_GST_RESOLVE)
#undef Q7_GST_RESOLVE
    if (!missing.isEmpty()) {
        if (whyNot) {
            *whyNot = QStringLiteral("missing %1").arg(missing.join(QStringLiteral(", ")));
            if (!problems.isEmpty())
                *whyNot += QStringLiteral(" (") + problems.join(QStringLiteral("; ")) + QLatin1Char(')');
        }
        return false;
    }
    *out = found;
    return true;
}

const GstLibrary *GstLibrary::get(QString *whyNot)
{
    static std::once_flag once;
    static GstLibrary library;
    static bool ok = false;
    static QString reason;
    // call_once makes concurrent first calls wait for one load. A failure is remembered and never
    // retried, and its reason is handed to each later caller.
    std::call_once(once, [] { ok = load(&library, defaultFiles(), &reason); });
    if (!ok && whyNot)
        *whyNot = reason;
    return ok ? &library : nullptr;
}
