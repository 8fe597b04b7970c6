// The game-event manager's diagnostic switches (registered in
// gameevent_cvars.cpp).
#pragma once

#include "basis1/convar.h"

extern ConVar net_showevents;         // 1 client-side events, 2 all, above 2 serialization too
extern ConVar net_showeventlisteners; // each subscription
extern ConVar display_game_events;    // each FireEvent
