// The GStreamer functions the preview calls, looked up in the libraries
// when the preview first starts. The console is not linked with GStreamer:
// its libraries (and the dozen more they bring) would otherwise be loaded
// and relocated at every start, for a preview most sessions never open.
//
// Every function keeps its library name and signature; callers write
// lib.gst_parse_launch(...) where they would have written
// gst_parse_launch(...). Only the library's types and macros that read
// fields come from its headers; macros that call a function (the checked
// casts GST_BIN(), GST_APP_SINK(), gst_sample_unref()) must not be used.
#pragma once

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video-info.h>

#include <QString>

#define Q7_GST_FUNCTIONS(X)                                                                            \
    X(g_free)                                                                                          \
    X(g_clear_error)                                                                                   \
    X(g_object_set)                                                                                    \
    X(gst_init_check)                                                                                  \
    X(gst_registry_get)                                                                                \
    X(gst_registry_scan_path)                                                                          \
    X(gst_element_factory_find)                                                                        \
    X(gst_object_unref)                                                                                \
    X(gst_mini_object_unref)                                                                           \
    X(gst_parse_launch)                                                                                \
    X(gst_bin_get_by_name)                                                                             \
    X(gst_element_get_bus)                                                                             \
    X(gst_element_set_state)                                                                           \
    X(gst_bus_set_sync_handler)                                                                        \
    X(gst_message_parse_error)                                                                         \
    X(gst_sample_get_buffer)                                                                           \
    X(gst_sample_get_caps)                                                                             \
    X(gst_buffer_map)                                                                                  \
    X(gst_buffer_unmap)                                                                                \
    X(gst_app_sink_set_callbacks)                                                                      \
    X(gst_app_sink_pull_sample)                                                                        \
    X(gst_video_info_from_caps)

struct GstLibrary
{
#define Q7_GST_MEMBER(name) decltype(&::name) name = nullptr;
    Q7_GST_FUNCTIONS(Q7_GST_MEMBER)
#undef Q7_GST_MEMBER

    // The functions, looked up once per process (later calls return the
    // same answer); nullptr when a library or a function is missing, with
    // the reason in *whyNot.
    static const GstLibrary *get(QString *whyNot = nullptr);
    // The same from the given library files (the first that has a function
    // provides it); for tests.
    static bool load(GstLibrary *out, const QStringList &files, QString *whyNot);
};
