// What the layer panel's dialogs (zoom, chroma key, layer groups) share when
// they edit a layer: the model they may write and the one way a layer
// record of the current working mode's set goes to the processor.
#pragma once

#include "model/MData.h"
#include "protocol/CommandCatalogue.h"

namespace LayerCommands {

// The configuration of the selected processor, or nullptr while none is
// selected: the dialogs edit a processor's layers, never the default model.
MData *selectedModel();

// A record of one layer of the working mode's set (layer record, zoom or
// chroma key) with its target (mode, group byte, layer). Nothing is sent,
// and false returned, in a working mode without layers.
bool sendLayerRecord(const void *record, CommandType type, int layer);

} // namespace LayerCommands
