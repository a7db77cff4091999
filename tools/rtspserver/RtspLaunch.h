// The pipeline of one test stream of q7rtsp: a moving test picture encoded
// as H.264 for RTP. Also read by the package test, which checks that the
// tools package depends on the plug-ins of these elements.
#pragma once

#include <string>

inline std::string rtspLaunch(const std::string &pattern, int width, int height)
{
    return "videotestsrc is-live=true horizontal-speed=3 pattern=" + pattern + " ! video/x-raw,width="
           + std::to_string(width) + ",height=" + std::to_string(height) + ",framerate=15/1"
           + " ! x264enc tune=zerolatency speed-preset=ultrafast key-int-max=15 bitrate=512"
           + " ! rtph264pay name=pay0 pt=96 config-interval=1";
}
