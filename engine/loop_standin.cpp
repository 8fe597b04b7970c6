// Stand-ins for the system layer, host start-up, networking, sound and voice
// functions the engine frame calls, until those land: nothing loads, nothing
// is sent, no sound plays.
#include "loop_external.h"

CreateInterfaceFn g_AppSystemFactory = nullptr;
bool Sys_Init(CreateInterfaceFn, const char *, void *, bool) { return true; }
void Sys_Shutdown() {}

bool Host_NewGame(const char *, bool, bool, bool, const char *, const char *) { return false; }
void Host_Changelevel(bool, const char *, const char *) {}
void Host_StopLocalServer() {}
bool SV_InitGameDLL() { return false; }
bool SV_IsGameDLLLoaded() { return false; }
void SV_Frame(bool) {}

void NET_RunFrame(double) {}
void NET_SendQueuedPackets() {}
void NET_SetTime(double) {}
void NET_InitQueuedPacketSender() {}
bool NET_IsDedicated() { return false; }
bool NET_IsMultiplayer() { return false; }
void NET_SetMultiplayer(bool) {}

void S_Update(const void *) {}
bool Voice_Idle(float) { return false; }
bool Voice_IsRecording() { return false; }

namespace {
float s_flIntervalPerTick = 1.0f / 60.0f;
} // namespace
float Host_GetIntervalPerTick() { return s_flIntervalPerTick; }
void Host_SetIntervalPerTick(float flInterval) { s_flIntervalPerTick = flInterval; }
