#include "protocol/MiddleHandler.h"

#include <QMutex>
#include <QMutexLocker>

#include <algorithm>

namespace {
MiddleHandler *g_instance = nullptr;
QMutex g_instanceMutex;
} // namespace

MiddleHandler *GetMiddleHandler()
{
    if (!g_instance) {
        QMutexLocker lock(&g_instanceMutex);
        if (!g_instance)
            g_instance = new MiddleHandler();
    }
    return g_instance;
}

MiddleHandler::MiddleHandler() = default;
MiddleHandler::~MiddleHandler() = default;

MData *MiddleHandler::currentModel()
{
    for (MachineEntry &entry : m_machines)
        if (entry.selected)
            return &entry.model;
    return &m_defaultModel;
}

QString MiddleHandler::currentIP() const
{
    for (const MachineEntry &entry : m_machines)
        if (entry.selected)
            return entry.IP;
    return QString();
}

MData *MiddleHandler::modelByIP(const QString &ip, bool *isCurrent)
{
    for (MachineEntry &entry : m_machines) {
        if (entry.IP == ip) {
            if (isCurrent)
                *isCurrent = entry.selected;
            return &entry.model;
        }
    }
    if (isCurrent)
        *isCurrent = false;
    return nullptr;
}

void MiddleHandler::selectMachine(const QString &ip)
{
    for (MachineEntry &entry : m_machines)
        entry.selected = (entry.IP == ip);
}

QString MiddleHandler::ethBoardIP() const
{
    const MachineEntry *selected = nullptr;
    for (const MachineEntry &entry : m_machines) {
        if (entry.selected) {
            selected = &entry;
            break;
        }
    }
    if (!selected)
        return QString();
    for (const MachineEntry &entry : m_machines)
        if (entry.isEthBoard && std::equal(entry.MAC, entry.MAC + 6, selected->MAC))
            return entry.IP;
    return QString();
}
