// Collects what a piece of code writes to the standard error stream.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QTemporaryFile>
#include <cstdio>
#include <unistd.h>

template <typename F>
QByteArray captureStderr(F &&code)
{
    QTemporaryFile sink;
    if (!sink.open())
        return QByteArray("<cannot capture stderr>");
    std::fflush(stderr);
    const int saved = ::dup(2);
    ::dup2(sink.handle(), 2);
    code();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    QFile again(sink.fileName());
    again.open(QIODevice::ReadOnly);
    return again.readAll();
}
