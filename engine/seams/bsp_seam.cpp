// Stand-ins for the model loader as the map file layer sees it, until the
// loader exists: one empty world brush data record, and no model names.
#include "bsp/bsp_neighbours.h"

#include "cmodel/cmodel.h"

worldbrushdata_t *ModelLoader_WorldBrushData() {
  static worldbrushdata_t s_World;
  return &s_World;
}

const char *ModelLoader_GetName(const model_t *) { return ""; }
