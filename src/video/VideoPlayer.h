// A player of one RTSP H.264 stream: receives, decodes and hands every new
// frame to its video widget. States follow Video::State: open() or play()
// goes to Opening, the first frame to Playing, stop() to Stopped. A stream
// that fails before its first frame ends in Error; one that ends or breaks
// after it (end of stream, a connection error, or no frame for the stall
// time) ends in Ended and emits end().
//
// All signals and state changes happen on the thread that owns the player
// (the GUI thread); the library's threads only post to it.
#pragma once

#include "video/VideoMedia.h"

#include <QImage>
#include <QMutex>
#include <QObject>
#include <QPointer>

#include <atomic>

class QTimer;
class VideoWidget;
typedef struct _GstElement GstElement;

class VideoPlayer : public QObject
{
    Q_OBJECT
public:
    explicit VideoPlayer(VideoInstance *instance, QObject *parent = nullptr);
    ~VideoPlayer() override;

    // The GStreamer pipeline every media plays through (its elements are
    // what the package must bring along).
    static const char *pipelineDescription();

    void setVideoWidget(VideoWidget *widget);
    // Plays media from the start (the player does not own it).
    void open(VideoMedia *media);
    // Starts the current media again unless it is already opening or playing.
    void play();
    void stop();

    Video::State state() const { return m_state; }
    VideoMedia *currentMedia() const { return m_media; }
    QString lastError() const { return m_lastError; }
    // Frames shown since the player was made.
    quint64 frameCount() const { return m_frames; }
    QImage lastFrame() const { return m_lastFrame; }
    // No frame for this long while playing ends the stream (default 5000 ms).
    void setStallTimeoutMs(int ms);
    // How long the board's RTSP server may keep an answer (default 10000 ms;
    // the stream library asks more than once before it gives up). Takes
    // effect at the next open or play.
    void setResponseTimeoutMs(int ms) { m_responseTimeoutMs = ms; }

signals:
    void playing();
    void stateChanged();
    void end();
    void error();
    void frameReady(const QImage &frame);

private:
    void start();
    void teardown();
    void setState(Video::State state);
    void onFrame(quint64 generation);
    void onFailure(quint64 generation, const QString &text, bool endOfStream);
    void onStall();

    static int busSync(void *bus, void *message, void *self);
    static int newSample(void *sink, void *self);

    VideoInstance *m_instance;
    QPointer<VideoMedia> m_media;
    QPointer<VideoWidget> m_widget;
    GstElement *m_pipeline = nullptr;
    Video::State m_state = Video::Idle;
    QString m_lastError;
    QTimer *m_stall;
    quint64 m_frames = 0;
    int m_responseTimeoutMs = 10000;
    QImage m_lastFrame;

    // Shared with the library's threads.
    std::atomic<quint64> m_generation{0};  // which pipeline is current
    std::atomic<bool> m_framePending{false};
    QMutex m_frameMutex;
    QImage m_pendingFrame;
};
