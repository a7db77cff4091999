// One instance of the video library: the default options its media get.
// Creating it initialises the library once per process.
#pragma once

#include <QObject>
#include <QStringList>

class VideoInstance : public QObject
{
    Q_OBJECT
public:
    explicit VideoInstance(const QStringList &args, QObject *parent = nullptr);
    // False when the library could not start (the players then report Error).
    bool isValid() const { return m_valid; }
    QStringList args() const { return m_args; }

private:
    QStringList m_args;
    bool m_valid;
};
