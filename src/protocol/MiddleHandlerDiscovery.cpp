// Discovery on the broadcast channel: the search, the answers and
// announcements of the processors, address assignment and the report step.
//
// DISCOVERY STUB: the answer handling (codes 0x8080, 0x8081, 0x8100) and the
// report step are not written yet; the engine routes those codes here.
#include "protocol/MiddleHandler.h"

#include "transport/CoreBroadcastUdp.h"

bool MiddleHandler::beginSearch(const QString &adapterIp, uint16_t port)
{
    m_machines.clear();
    return m_broadcast->open(adapterIp, port);
}

void MiddleHandler::DispatchDiscovery(const uint8_t *payload, int code, const QString &ip)
{
    // DISCOVERY STUB: answers 0x8080 / announcements 0x8081 / assignment
    // confirmations 0x8100 are ignored for now.
    Q_UNUSED(payload);
    Q_UNUSED(code);
    Q_UNUSED(ip);
}

void MiddleHandler::On_InquireTimer()
{
    // DISCOVERY STUB: the report step (sorting, clash resolution, address
    // assignment, SigMachineIPEvent) goes here.
}
