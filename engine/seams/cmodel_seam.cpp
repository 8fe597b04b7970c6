// Stands in for the map loader's collision model: no map is loaded.
#include "cmodel/cmodel.h"

const char *CM_EntityString() { return ""; }
int CM_NumClusters() { return 0; }
void CM_ReleaseMap() {}
