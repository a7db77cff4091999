// The USB channel to the control keyboard (vendor 0x080A, product 0x96FF):
// 64-byte bulk packets out on endpoint 0x01, reads from 0x81 handed on
// unchanged with sigUsbReadData.
//
// Not connected to a device yet: open reports failure and write sends
// nothing, so the engine runs without a keyboard.
#pragma once

#include <QByteArray>
#include <QObject>

#include <cstdint>

class SyncUSBport : public QObject
{
    Q_OBJECT
public:
    explicit SyncUSBport(QObject *parent = nullptr);
    ~SyncUSBport() override;

    bool open(uint16_t vendorId, uint16_t productId);
    void close();
    // One 64-byte bulk packet: the bytes, zero-padded. False when no device is open.
    bool write(const QByteArray &bytes);

signals:
    void sigUsbReadData(QByteArray packet);
};
