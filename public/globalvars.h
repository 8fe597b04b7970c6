// The engine's global variables, shared with the game libraries: the engine
// owns the record and writes its times and counts before it calls into a
// library; the server library reads them and writes the load type and, for
// the length of a frame, the frame time. Main (server) thread only.
#pragma once

#include "string_t.h"

struct edict_t;
class CSaveRestoreData;

class CGlobalVarsBase {
public:
  float realtime = 0;
  int framecount = 0;
  float absoluteframetime = 0;
  // The server's time of the tick being run.
  float curtime = 0;
  // Seconds simulated by this frame.
  float frametime = 0;
  // Client slots; 1 is single player.
  int maxClients = 1;
  int tickcount = 0;
  float interval_per_tick = 1.0f / 60;
  // The timestamp networking base and its randomisation window (ticks).
  int nTimestampNetworkingBase = 100;
  int nTimestampRandomizeWindow = 32;
  float interpolation_amount = 0;
  int simTicksThisFrame = 0;
  int network_protocol = 0;
  CSaveRestoreData *pSaveData = nullptr;
};

enum MapLoadType_t { MapLoad_NewGame = 0, MapLoad_LoadGame, MapLoad_Transition, MapLoad_Background };

class CGlobalVars : public CGlobalVarsBase {
public:
  string_t mapname;
  int mapversion = 0;
  string_t startspot;
  MapLoadType_t eLoadType = MapLoad_NewGame;
  bool bMapLoadFailed = false;
  bool deathmatch = false;
  bool coop = false;
  // Team play; cleared by the game at the start of each frame.
  bool teamplay = false;
  int maxEntities = 0;
  edict_t *pEdicts = nullptr;
};
