#include "video/VideoCommon.h"

#include <QDir>
#include <QtGlobal>

#include <gst/gst.h>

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
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] {
        GError *error = nullptr;
        if (!gst_init_check(nullptr, nullptr, &error)) {
            qWarning("Video: GStreamer cannot start: %s", error ? error->message : "?");
            g_clear_error(&error);
            return;
        }
        if (!s_pluginPath.isEmpty() && QDir(s_pluginPath).exists())
            gst_registry_scan_path(gst_registry_get(), QFile::encodeName(s_pluginPath).constData());
        const QStringList missing = missingElements();
        if (!missing.isEmpty())
            qWarning("Video: missing GStreamer elements: %s", qPrintable(missing.join(QStringLiteral(", "))));
        ok = true;
    });
    return ok;
}

QStringList VideoCommon::missingElements()
{
    QStringList missing;
    for (const char *name : {"rtspsrc", "rtph264depay", "h264parse", "avdec_h264", "videoconvert", "appsink"}) {
        GstElementFactory *factory = gst_element_factory_find(name);
        if (!factory)
            missing << QString::fromLatin1(name);
        else
            gst_object_unref(factory);
    }
    return missing;
}
