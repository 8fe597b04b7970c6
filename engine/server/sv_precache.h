// The game server's precache tables as the engine itself uses them: a model,
// sound, generic file or decal must be precached (its name added to one of
// four network string tables) before messages and entity properties refer
// to it by index. The tables and their item arrays are the game server's
// (sv.PrecacheModel and the rest, server/server.h); these add with the flags
// RES_FATALIFMISSING, plus RES_PRELOAD when asked, and look names up.
// Main thread only.
#pragma once

// Index of the name, -1 without a table or when the table is full.
int SV_AddModel(const char *pName, bool bPreload);
int SV_PrecacheSound(const char *pName, bool bPreload);
int SV_AddGeneric(const char *pName, bool bPreload);
int SV_AddDecal(const char *pName, bool bPreload);

// -1 when absent.
int SV_LookupModel(const char *pName);
int SV_LookupDecal(const char *pName);
// 0 when absent or without a table.
int SV_SoundIndex(const char *pName);
int SV_LookupGeneric(const char *pName);
