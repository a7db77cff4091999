/*
 * Helpers the layer dialogs share. selectedModel gives a model only while a processor IP is
 * selected. sendLayerRecord sends through the engine with the target commandTarget fills, and
 * returns false without sending when it refuses.
 */
#include "layout/LayerCommands.h"

#include "model/LayerRules.h"
#include "protocol/MiddleHandler.h"

namespace LayerCommands {

MData *selectedModel()
{
    MiddleHandler *engine = GetMiddleHandler();
    return engine->currentIP().isEmpty() ? nullptr : engine->currentModel();
}

bool sendLayerRecord(const void *record, CommandType type, int layer)
{
    MiddleHandler *engine = GetMiddleHandler();
    uint8_t target[3];
    if (!LayerRules::commandTarget(*engine->currentModel(), layer, target))
        return false;
    engine->SendCommand(record, type, target);
    return true;
}

} // namespace LayerCommands
