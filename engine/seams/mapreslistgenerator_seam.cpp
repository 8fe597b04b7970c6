// Stands in for the map resource-list writer: nothing to write, so nothing can fail.
#include "host/mapreslistgenerator.h"

void CMapReslistGenerator::RunFrame() {}
void CMapReslistGenerator::OnLevelShutdown() {}
void MapReslistGenerator_Start() {}
void CMapReslistGenerator::OnResourcePrecached(const char *) {}
void CMapReslistGenerator::OnPlayerSpawn() {}
