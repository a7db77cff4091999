/*
 * Holds the plug-in folder in a process-wide static and returns a fixed list of library start-up
 * options.
 */
#include "video/VlcCommon.h"

QString VlcCommon::s_pluginPath;

void VlcCommon::setPluginPath(const QString &path)
{
    s_pluginPath = path;
}

QString VlcCommon::pluginPath()
{
    return s_pluginPath;
}

QStringList VlcCommon::args()
{
    return {QStringLiteral("--intf=dummy"), QStringLiteral("--no-media-library"),
            QStringLiteral("--no-stats"), QStringLiteral("--no-osd"),
            QStringLiteral("--no-video-title-show")};
}
