// Change callbacks of the game server's console variables. Those that need
// parts of the server not built yet are defined in
// seams/sv_cvarcallbacks_seam.cpp.
#pragma once

class IConVar;

// "sv_tags": rebuilds the game server's tag strings, asks for a heartbeat
// while it runs, then normalises the value (items without leading blanks,
// sorted, joined by ",").
void SV_TagsChanged(IConVar *pConVar, const char *pOldString, float flOldValue);
// "sv_cheats": on a change to 0 every FCVAR_CHEAT variable returns to its
// default.
void SV_CheatsChanged(IConVar *pConVar, const char *pOldString, float flOldValue);
// "sv_password": asks for a heartbeat while the game server is active.
void SV_PasswordChanged(IConVar *pConVar, const char *pOldString, float flOldValue);
// "sv_plexogroup" and "sv_search_key": ask for a heartbeat while a server runs.
void SV_HeartbeatOnChange(IConVar *pConVar, const char *pOldString, float flOldValue);

// "sv_hibernate_when_empty": the server re-evaluates whether to hibernate.
void SV_HibernateWhenEmptyChanged(IConVar *pConVar, const char *pOldString, float flOldValue);
// "tv_enable": on a change to non-zero the server recomputes its player limits.
void SV_TvEnableChanged(IConVar *pConVar, const char *pOldString, float flOldValue);
// "rcon_password": the remote-console server and the client-side listener
// take the new password and close every connection they accepted.
void SV_RconPasswordChanged(IConVar *pConVar, const char *pOldString, float flOldValue);
