// Process-wide settings of the video layer (GStreamer underneath): an extra
// plug-in folder beside the application, and the one-time initialisation
// every video instance runs.
#pragma once

#include <QString>
#include <QStringList>

class VideoCommon
{
public:
    // An extra plug-in folder (the application directory + "/plugins");
    // scanned when the first instance is created, if it exists.
    static void setPluginPath(const QString &path);
    static QString pluginPath();
    // The default argument list of an instance: options every media gets
    // unless it sets its own.
    static QStringList args();
    // Initialises the library once; false (logged) when it cannot start or
    // lacks an element the preview needs.
    static bool init();
    // The element names the preview needs, missing here (empty when all are present).
    static QStringList missingElements();

private:
    static QString s_pluginPath;
};
