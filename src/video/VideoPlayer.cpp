/*
 * Plays one RTSP stream by building a fresh GStreamer pipeline on each start and destroying it on
 * teardown. The streaming threads never touch player state directly: the appsink callback parks
 * the newest frame under a mutex, and the bus handler turns errors and end-of-stream into queued
 * calls to onFrame and onFailure on the owning thread. Each call carries the generation current
 * when it was posted. teardown bumps the generation, so anything an old pipeline posted is
 * dropped. The stall timer restarts on every shown frame and ends a stream whose pictures stop.
 */
#include "video/VideoPlayer.h"

#include "video/VideoWidget.h"

#include <QTimer>
#include <QUrl>

#include "video/GstLibrary.h"

namespace {

constexpr int kDefaultStallMs = 5000;

// The appsink keeps at most one buffer and drops older ones; with sync=false it does not wait for
// timestamps. The GUI therefore only ever sees the newest decoded frame, and a slow GUI never
// backs up the decoder.
const char *const kPipeline =
    "rtspsrc name=src ! rtph264depay ! h264parse ! avdec_h264 ! videoconvert ! videoscale"
    " ! video/x-raw,format=BGRx,pixel-aspect-ratio=1/1"
    " ! appsink name=sink max-buffers=1 drop=true sync=false";

} // namespace

const char *VideoPlayer::pipelineDescription()
{
    return kPipeline;
}

VideoPlayer::VideoPlayer(VideoInstance *instance, QObject *parent)
    : QObject(parent), m_instance(instance), m_stall(new QTimer(this))
{
    m_stall->setSingleShot(true);
    m_stall->setInterval(kDefaultStallMs);
    connect(m_stall, &QTimer::timeout, this, &VideoPlayer::onStall);
}

VideoPlayer::~VideoPlayer()
{
    teardown();
}

void VideoPlayer::setVideoWidget(VideoWidget *widget)
{
    if (m_widget)
        disconnect(this, &VideoPlayer::frameReady, m_widget, &VideoWidget::setFrame);
    m_widget = widget;
    if (widget)
        connect(this, &VideoPlayer::frameReady, widget, &VideoWidget::setFrame);
}

void VideoPlayer::setStallTimeoutMs(int ms)
{
    m_stall->setInterval(ms);
}

void VideoPlayer::open(VideoMedia *media)
{
    // The old pipeline goes first, so nothing it still posts can reach the new media.
    teardown();
    m_media = media;
    start();
}

void VideoPlayer::play()
{
    // A player that is opening or playing is left alone; any other state, including Error and
    // Ended, rebuilds the pipeline from scratch.
    if (m_state == Video::Opening || m_state == Video::Playing)
        return;
    if (!m_media) {
        qDebug("Video: play without a stream");
        return;
    }
    teardown();
    start();
}

void VideoPlayer::stop()
{
    teardown();
    // Stopped is set even when there was no pipeline, so a media that is stopped before it ever
    // opened still reads Stopped.
    setState(Video::Stopped);
}

void VideoPlayer::start()
{
    if (!m_media)
        return;
    // The failures reported below are synchronous calls with this same generation, so onFailure
    // accepts them; only later posts can be outdated.
    const quint64 generation = ++m_generation;
    m_lastError.clear();
    if (!m_instance || !m_instance->isValid()) {
        onFailure(generation, QStringLiteral("the video library is not available"), false);
        return;
    }
    const QUrl url(m_media->url());
    // Only rtsp addresses with a host pass. An http address, or one with an empty host, becomes an
    // immediate Error without building a pipeline.
    if (!url.isValid() || url.scheme() != QLatin1String("rtsp") || url.host().isEmpty()) {
        onFailure(generation, QStringLiteral("not an RTSP address: %1").arg(m_media->url()), false);
        return;
    }
    const GstLibrary &lib = *GstLibrary::get();  // loaded: the instance is valid
    GError *error = nullptr;
    GstElement *pipeline = lib.gst_parse_launch(kPipeline, &error);
    if (!pipeline || error) {
        const QString text = QString::fromUtf8(error ? error->message : "cannot build the pipeline");
        lib.g_clear_error(&error);
        if (pipeline)
            lib.gst_object_unref(pipeline);
        onFailure(generation, text, false);
        return;
    }
    GstElement *src = lib.gst_bin_get_by_name(reinterpret_cast<GstBin *>(pipeline), "src");
    // tcp-timeout is given in microseconds: the default 10000 ms becomes 10000000.
    lib.g_object_set(src, "location", m_media->url().toUtf8().constData(), "tcp-timeout",
                 guint64(m_responseTimeoutMs) * 1000, nullptr);
    bool ok = false;
    // option() returns the last match, so a media's own setting overrides the instance's. For
    // example, ":network-caching=300" sets a latency of 300 ms; negative or non-numeric values are
    // ignored.
    const int caching = m_media->option(QStringLiteral("network-caching")).toInt(&ok);
    if (ok && caching >= 0)
        lib.g_object_set(src, "latency", guint(caching), nullptr);
    const int port = m_media->option(QStringLiteral("rtp-client-port")).toInt(&ok);
    // For example, 5001 or 5000 both give the range 5000-5001. The bound below 65535 keeps even+1
    // within the port range: 65534 gives 65534-65535.
    if (ok && port > 0 && port < 65535) {
        // RTP takes the even port, RTCP the odd one above it.
        const int even = port & ~1;
        lib.g_object_set(src, "port-range", QStringLiteral("%1-%2").arg(even).arg(even + 1).toUtf8().constData(), nullptr);
    }
    // gst_bin_get_by_name returns a new reference, so it is released once the properties are set;
    // the pipeline keeps its own.
    lib.gst_object_unref(src);

    GstElement *sink = lib.gst_bin_get_by_name(reinterpret_cast<GstBin *>(pipeline), "sink");
    GstAppSinkCallbacks callbacks = {};
    // A capture-less lambda converts to the plain function pointer the C callback needs. It runs
    // on a streaming thread, with the player passed as user data.
    callbacks.new_sample = [](GstAppSink *s, gpointer self) -> GstFlowReturn {
        return GstFlowReturn(VideoPlayer::newSample(s, self));
    };
    lib.gst_app_sink_set_callbacks(reinterpret_cast<GstAppSink *>(sink), &callbacks, this, nullptr);
    lib.gst_object_unref(sink);

    GstBus *bus = lib.gst_element_get_bus(pipeline);
    // The sync handler runs on whichever thread posts the message, so it only forwards the
    // message. It returns DROP so that nothing collects on the bus.
    lib.gst_bus_set_sync_handler(
        bus, [](GstBus *b, GstMessage *m, gpointer self) -> GstBusSyncReply {
            return GstBusSyncReply(VideoPlayer::busSync(b, m, self));
        },
        this, nullptr);
    lib.gst_object_unref(bus);

    m_pipeline = pipeline;
    // Opening is set before the state change, so an immediate failure below finds a non-playing
    // player and ends in Error.
    setState(Video::Opening);
    if (lib.gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
        onFailure(generation, QStringLiteral("cannot start %1").arg(m_media->url()), false);
}

void VideoPlayer::teardown()
{
    m_stall->stop();
    ++m_generation;  // whatever the old pipeline still posts is stale
    if (!m_pipeline)
        return;
    const GstLibrary &lib = *GstLibrary::get();  // a pipeline was made with it
    GstElement *pipeline = m_pipeline;
    m_pipeline = nullptr;
    // Stops and joins the library's threads; nothing calls back afterwards.
    lib.gst_element_set_state(pipeline, GST_STATE_NULL);
    // What the pipeline posted while it stopped (a failed TEARDOWN, a last
    // frame) carries the generation it had until now: stale as well.
    ++m_generation;
    GstBus *bus = lib.gst_element_get_bus(pipeline);
    lib.gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
    lib.gst_object_unref(bus);
    lib.gst_object_unref(pipeline);
    // Reset so that the next pipeline's first frame posts a hand-over again.
    m_framePending = false;
}

void VideoPlayer::setState(Video::State state)
{
    // The media's state is written even when it did not change; stateChanged is emitted only on a
    // real change.
    if (m_media)
        m_media->setState(state);
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged();
}

int VideoPlayer::busSync(void *, void *msg, void *self)
{
    const GstLibrary &lib = *GstLibrary::get();
    auto *player = static_cast<VideoPlayer *>(self);
    auto *message = static_cast<GstMessage *>(msg);
    // Read when the message is posted. If teardown runs before the queued call is delivered, the
    // numbers differ and the call is dropped.
    const quint64 generation = player->m_generation;
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_ERROR: {
        GError *error = nullptr;
        gchar *debug = nullptr;
        lib.gst_message_parse_error(message, &error, &debug);
        QString text = QString::fromUtf8(error ? error->message : "error");
        // The library's own words on what went wrong ("Failed to connect.",
        // "Timeout while waiting for server response") end its debug text.
        const QString detail = QString::fromUtf8(debug ? debug : "").section(QLatin1Char('\n'), -1).trimmed();
        // A last debug line that looks like a function trace (it contains "():") is not appended;
        // any other non-empty last line is.
        if (!detail.isEmpty() && !detail.contains(QLatin1String("():")))
            text += QLatin1Char(' ') + detail;
        lib.g_clear_error(&error);
        lib.g_free(debug);
        QMetaObject::invokeMethod(player, [player, generation, text] { player->onFailure(generation, text, false); },
                                  Qt::QueuedConnection);
        break;
    }
    case GST_MESSAGE_EOS:
        QMetaObject::invokeMethod(
            player, [player, generation] { player->onFailure(generation, QStringLiteral("end of stream"), true); },
            Qt::QueuedConnection);
        break;
    default:
        break;
    }
    return GST_BUS_DROP;
}

int VideoPlayer::newSample(void *s, void *self)
{
    const GstLibrary &lib = *GstLibrary::get();
    auto *player = static_cast<VideoPlayer *>(self);
    GstSample *sample = lib.gst_app_sink_pull_sample(reinterpret_cast<GstAppSink *>(s));
    // No sample means the sink is shutting down, so the flow return stops the stream.
    if (!sample)
        return GST_FLOW_EOS;
    GstVideoInfo info;
    GstBuffer *buffer = lib.gst_sample_get_buffer(sample);
    GstMapInfo map;
    if (buffer && lib.gst_video_info_from_caps(&info, lib.gst_sample_get_caps(sample))
        && lib.gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        const int stride = GST_VIDEO_INFO_PLANE_STRIDE(&info, 0);
        // Guards against a buffer shorter than the frame. For example, a 1280x720 BGRx frame has a
        // stride of 5120, so at least 3686400 bytes are needed.
        if (map.size >= gsize(stride) * GST_VIDEO_INFO_HEIGHT(&info)) {
            // BGRx in memory is Qt's RGB32 on a little-endian machine.
            const QImage frame = QImage(map.data, GST_VIDEO_INFO_WIDTH(&info), GST_VIDEO_INFO_HEIGHT(&info),
                                        stride, QImage::Format_RGB32).copy();
            QMutexLocker lock(&player->m_frameMutex);
            player->m_pendingFrame = frame;
        }
        lib.gst_buffer_unmap(buffer, &map);
    }
    lib.gst_mini_object_unref(GST_MINI_OBJECT_CAST(sample));
    // One hand-over in flight at a time; a newer frame replaces a waiting one.
    if (!player->m_framePending.exchange(true)) {
        const quint64 generation = player->m_generation;
        QMetaObject::invokeMethod(player, [player, generation] { player->onFrame(generation); },
                                  Qt::QueuedConnection);
    }
    return GST_FLOW_OK;
}

void VideoPlayer::onFrame(quint64 generation)
{
    // A hand-over from a torn-down pipeline is ignored; teardown has already cleared
    // m_framePending.
    if (generation != m_generation)
        return;
    QImage frame;
    {
        QMutexLocker lock(&m_frameMutex);
        frame = m_pendingFrame;
        m_pendingFrame = QImage();
    }
    // Cleared only after the frame is taken, so the next sample posts a fresh hand-over.
    m_framePending = false;
    if (frame.isNull())
        return;
    ++m_frames;
    m_lastFrame = frame;
    m_stall->start();
    // Only the first frame of a start moves the player to Playing and emits playing(); later
    // frames only feed the widget.
    if (m_state != Video::Playing) {
        setState(Video::Playing);
        emit playing();
    }
    emit frameReady(frame);
}

void VideoPlayer::onFailure(quint64 generation, const QString &text, bool endOfStream)
{
    // Failures posted by an earlier pipeline are ignored, so a restart is never undone by its
    // predecessor's late error.
    if (generation != m_generation)
        return;
    const QString url = m_media ? m_media->url() : QString();
    qDebug("Video: %s: %s", qPrintable(url), qPrintable(text));
    m_lastError = text;
    const bool wasPlaying = m_state == Video::Playing;
    teardown();
    // An error before any frame gives Error and error(); the same error after frames, or any end
    // of stream, gives Ended and end().
    if (wasPlaying || endOfStream) {
        setState(Video::Ended);
        emit end();
    } else {
        setState(Video::Error);
        emit error();
    }
}

void VideoPlayer::onStall()
{
    if (m_state != Video::Playing)
        return;
    // Reported as end of stream, so a stalled stream always ends in Ended, never in Error.
    onFailure(m_generation, QStringLiteral("no picture for %1 ms").arg(m_stall->interval()), true);
}
