// The host frame: turns a frame's wall-clock time into whole simulation
// ticks, keeps the unused remainder for the next frame, and runs commands,
// input, the local server, networking and the client once per tick, then
// voice, rendering, sound and the client library's update. Main thread; in
// threaded-server mode the server's ticks run as one job the frame waits for.
#pragma once

#include "host_systems.h"

#include "globalvars.h"

#include <cstdint>

class ConVar;

// Host timing, for the whole process.
extern float host_elapsed;             // sum of all frame times handed to the host
extern float host_frametime;           // this frame's simulated time
extern float host_frametime_unlimited; // the same before the upper limit
extern float host_frametime_raw;       // before the time scale, limited
extern float host_remainder;           // simulated time no whole tick used yet
extern int32_t host_totalticks;
extern int32_t host_ticksthisframe;
extern int32_t host_tickindex;
extern int32_t host_framenumber;
extern float host_time;
extern float host_fpsaverage;
extern bool threadedServerMode;

// The timing blocks the host publishes to the server and the client side.
// The client's is the very record the client library was handed
// (g_ClientGlobals), so what the host writes is what the library reads.
extern CGlobalVarsBase g_ServerGlobalVariables;
extern CGlobalVarsBase &g_ClientGlobalVariables;

void Host_RunFrame(float time);
void _Host_RunFrame(float time);
void Host_AdvanceFrameTime(float dt);

// Resets a variable that is out of its range while cheats are off in a game
// for several players.
void Host_CheckCheatVarRange(ConVar *pVar, int nMinimum, int nMaximum);
// With "singlestep", each setting of "next" lets exactly one tick run.
bool Host_SingleStepAllowsTick();
void Host_SetMaterialQueueing(bool bQueued);
bool Host_IsMaterialQueueing();

struct SlotListenerState_t {
  float origin[3];
  float angles[3];
  int32_t flag; // a bool in a 32-bit word
};
constexpr int kHostListenerSlots = 2;
void Host_SetSlotListenerState(const SlotListenerState_t &state);
const SlotListenerState_t *Host_GetSlotListenerState(const SlotListenerState_t *pStates, int nSlot);
bool Host_AnySlotListenerFlag(const SlotListenerState_t *pStates);
const SlotListenerState_t *Host_SlotListenerStates();
int Host_GetMaxClients();
