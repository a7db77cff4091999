/*
 * Records its default media options and whether the one-time library start succeeded.
 */
#include "video/VideoInstance.h"

#include "video/VideoCommon.h"

VideoInstance::VideoInstance(const QStringList &args, QObject *parent)
    : QObject(parent), m_args(args), m_valid(VideoCommon::init())
{
}
