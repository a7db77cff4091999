/*
 * Keeps the process-wide plug-in folder and starts GStreamer once. init() loads the library,
 * initialises it, scans the folder when one is set and exists, and warns about the preview's
 * pipeline elements it cannot find; every later call returns the first call's result.
 */
#include "video/VideoCommon.h"

#include "video/GstLibrary.h"

#include <QDir>
#include <QtGlobal>

#include <mutex>

QString VideoCommon::s_pluginPath;

void VideoCommon::setPluginPath(const QString &path)
{
    s_pluginPath = path;
}

QString VideoCommon::pluginPath()
{
    return s_pluginPath;
}

QStringList VideoCommon::args()
{
    return {QStringLiteral(":network-caching=300")};
}

bool VideoCommon::init()
{
    // The once-flag and the static result mean a failed start is never retried in this process;
    // later callers simply get false.
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] {
        QString why;
        const GstLibrary *lib = GstLibrary::get(&why);
        if (!lib) {
            qWarning("Video: GStreamer cannot be loaded: %s", qPrintable(why));
            return;
        }
        GError *error = nullptr;
        if (!lib->gst_init_check(nullptr, nullptr, &error)) {
            qWarning("Video: GStreamer cannot start: %s", error ? error->message : "?");
            lib->g_clear_error(&error);
            return;
        }
        if (!s_pluginPath.isEmpty() && QDir(s_pluginPath).exists())
            lib->gst_registry_scan_path(lib->gst_registry_get(), QFile::encodeName(s_pluginPath).constData());
        const QStringList missing = missingElements();
        if (!missing.isEmpty())
            qWarning("Video: missing GStreamer elements: %s", qPrintable(missing.join(QStringLiteral(", "))));
        ok = true;
    });
    return ok;
}

QStringList VideoCommon::missingElements()
{
    const GstLibrary *lib = GstLibrary::get();
    QStringList missing;
    for (const char *name : {"rtspsrc", "rtph264depay", "h264parse", "avdec_h264", "videoconvert", "appsink"}) {
        // Without the library every name counts as missing; a factory that is found comes back as
        // a new reference and is released at once.
        GstElementFactory *factory = lib ? lib->gst_element_factory_find(name) : nullptr;
        if (!factory)
            missing << QString::fromLatin1(name);
        else
            lib->gst_object_unref(factory);
    }
    return missing;
}
