// What the map file layer calls of the systems around it that are not built
// yet: the model loader's world brush data and model names. Each name is the
// one its owner will give; engine/seams/bsp_seam.cpp answers until then.
// Main thread only.
#pragma once

struct model_t;
struct worldbrushdata_t;

// The world brush data embedded in the model loader, which the lump loaders
// fill while a map is open.
worldbrushdata_t *ModelLoader_WorldBrushData();
// The model's name ("maps/<name>.bsp" for a world model).
const char *ModelLoader_GetName(const model_t *pModel);
