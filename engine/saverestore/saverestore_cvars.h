// The save/restore console variables, read by save/restore.
#pragma once

#include "basis1/convar.h"

extern ConVar save_history_count;
extern ConVar sv_autosave;
extern ConVar save_async;
extern ConVar save_disable;
extern ConVar map_wants_save_disable;
extern ConVar save_noxsave;
extern ConVar save_screenshot;
extern ConVar save_spew;
extern ConVar save_multiplayer_override;
extern ConVar save_console;
extern ConVar save_huddelayframes;
extern ConVar save_asyncdelay;
