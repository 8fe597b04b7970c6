// Stands in for the model loader: none connects, so the engine's pointer to it stays null.
#include "render/imodelloader.h"

IModelLoader *g_pModelLoader = nullptr;
