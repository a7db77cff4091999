#include "transport/SyncTcpClient.h"

#include <QtGlobal>

SyncTcpClient::SyncTcpClient(QObject *parent) : QObject(parent) {}

SyncTcpClient::~SyncTcpClient()
{
    close();
}

bool SyncTcpClient::connect(const QString &ip, uint16_t port)
{
    qDebug("Exception: no TCP transport to %s:%u", qPrintable(ip), unsigned(port));
    return false;
}

void SyncTcpClient::close() {}

bool SyncTcpClient::send(QByteArray data)
{
    Q_UNUSED(data);
    return false;
}
