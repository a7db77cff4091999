// Synchronous TCP client to the Ethernet-output board (upgrade port 8877).
// Data the board sends back is emitted with sigRecvData.
//
// Not connected to a socket yet: connect and send report failure.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdint>

class SyncTcpClient : public QObject
{
    Q_OBJECT
public:
    explicit SyncTcpClient(QObject *parent = nullptr);
    ~SyncTcpClient() override;

    // Closes a previous connection, then connects to (ip, port).
    bool connect(const QString &ip, uint16_t port);
    void close();
    // Writes the whole buffer; false on an error (the client is then not connected).
    virtual bool send(QByteArray data);

signals:
    void sigRecvData(QByteArray data, QString serverIp);
};
