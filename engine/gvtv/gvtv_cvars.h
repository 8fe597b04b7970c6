// The broadcast relay's console variables and commands: rates, passwords,
// chat, retries, clients, recording and the relay's name and title. The relay
// server and its client read them. ("tv_enable" lives with the server's,
// "tv_port" with the network layer's variables.)
#pragma once

#include "basis1/convar.h"

extern ConVar tv_maxrate;
extern ConVar tv_relaypassword;
extern ConVar tv_chattimelimit;
extern ConVar tv_chatgroupsize;
extern ConVar tv_autoretry;
extern ConVar tv_timeout;
extern ConVar tv_snapshotrate;
extern ConVar tv_maxclients; // 0..255
extern ConVar tv_autorecord;
extern ConVar tv_name;
extern ConVar tv_password;
extern ConVar tv_overridemaster;
extern ConVar tv_dispatchmode;
extern ConVar tv_transmitall;
extern ConVar tv_debug;
extern ConVar tv_title;
extern ConVar tv_relayvoice;
extern ConVar tv_deltacache;

// Change callbacks of "tv_name" and "tv_title": an active master's broadcast
// player takes the new name; an active relay sends the new title to its
// spectators.
void GVTV_NameChanged(IConVar *pConVar, const char *pOldString, float flOldValue);
void GVTV_TitleChanged(IConVar *pConVar, const char *pOldString, float flOldValue);
