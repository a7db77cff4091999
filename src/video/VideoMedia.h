// A stream given to a player: its address and its options (":name=value",
// those of the instance first). Known options: ":network-caching=MS" (jitter
// buffer) and ":rtp-client-port=N" (local RTP/RTCP ports, from the even port
// at or below N).
#pragma once

#include "video/VideoInstance.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace Video {
// A player's states, in the order and with the values the window logs.
enum State { Idle = 0, Opening = 1, Buffering = 2, Playing = 3, Paused = 4, Stopped = 5, Ended = 6, Error = 7 };
}

class VideoMedia : public QObject
{
    Q_OBJECT
public:
    VideoMedia(const QString &url, VideoInstance *instance)
        : QObject(instance), m_url(url), m_options(instance ? instance->args() : QStringList())
    {
    }

    QString url() const { return m_url; }
    void setOption(const QString &option) { m_options << option; }
    QStringList options() const { return m_options; }
    // The value of the last ":name=value" option with this name, or empty.
    QString option(const QString &name) const
    {
        const QString prefix = QLatin1Char(':') + name + QLatin1Char('=');
        for (int i = m_options.size() - 1; i >= 0; --i)
            if (m_options.at(i).startsWith(prefix))
                return m_options.at(i).mid(prefix.size());
        return QString();
    }
    // The state of the player this media was last opened in (Idle before).
    Video::State state() const { return m_state; }
    void setState(Video::State state) { m_state = state; }

private:
    QString m_url;
    QStringList m_options;
    Video::State m_state = Video::Idle;
};
