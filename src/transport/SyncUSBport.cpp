#include "transport/SyncUSBport.h"

#include <QtGlobal>

SyncUSBport::SyncUSBport(QObject *parent) : QObject(parent) {}

SyncUSBport::~SyncUSBport()
{
    close();
}

bool SyncUSBport::open(uint16_t vendorId, uint16_t productId)
{
    Q_UNUSED(vendorId);
    Q_UNUSED(productId);
    qDebug("find dev error");
    return false;
}

void SyncUSBport::close() {}

bool SyncUSBport::write(const QByteArray &bytes)
{
    Q_UNUSED(bytes);
    return false;
}
