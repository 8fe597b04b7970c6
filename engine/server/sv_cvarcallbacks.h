// Change callbacks of server variables that the engine's console code owns.
#pragma once

class IConVar;

// "sv_tags": rebuilds the server's tag list, asks for a heartbeat while a
// server runs, then rewrites the value as its comma-separated items without
// surrounding blanks, joined by ",". The rewrite does not re-enter itself.
void SV_TagsChanged(IConVar *pConVar, const char *pOldString, float flOldValue);
// "sv_cheats": on a change to 0 every FCVAR_CHEAT variable returns to its
// default.
void SV_CheatsChanged(IConVar *pConVar, const char *pOldString, float flOldValue);
