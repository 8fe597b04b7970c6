// Console commands over the engine's string table containers.
#include "basis1/convar.h"
#include "basis1/pathtools.h"
#include "host/host_cvars.h"
#include "networkstringtablecontainer.h"
#include "server/server.h"

namespace {

void DumpStringTables_f(const CCommand &) {
  networkStringTableContainerServer->Dump();
  if (networkStringTableContainerClient->GetNumTables() > 0)
    networkStringTableContainerClient->Dump();
}

void StringTableDictionary_f(const CCommand &) {
  if (!sv.IsActive() || !host_map.GetString()[0]) {
    ConMsg("stringtabledictionary: only valid when running a map\n");
    return;
  }
  char mapName[MAX_PATH];
  V_StripExtension(host_map.GetString(), mapName, sizeof(mapName));
  networkStringTableContainerServer->CreateDictionary(mapName);
}

ConCommand dumpstringtables("dumpstringtables", DumpStringTables_f, "Print string tables to console.");
ConCommand stringtabledictionary("stringtabledictionary", StringTableDictionary_f,
                                 "Create dictionary for current strings.");

} // namespace
