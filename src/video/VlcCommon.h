// Process-wide settings of the video library: where its plug-ins live and
// the arguments every library instance is created with.
#pragma once

#include <QString>
#include <QStringList>

class VlcCommon
{
public:
    // The plug-in folder handed to libvlc when an instance is created
    // (the application directory + "/plugins").
    static void setPluginPath(const QString &path);
    static QString pluginPath();
    // The default argument list of a library instance.
    static QStringList args();

private:
    static QString s_pluginPath;
};
