// The list of maps the game folder holds, for the "maps" command and the
// map commands' completion. Refreshed from "maps/*.bsp" at most once a
// minute. Main thread only.
#pragma once

#include "basis1/convar.h"

// Entry states: 0 outdated, 1 pending, anything else ready.
enum { MAPLIST_OUTDATED = 0, MAPLIST_PENDING = 1 };

void MapList_Refresh();
// Forgets every entry (the next refresh scans afresh).
void MapList_Clear();
// Suggestions "<prefix><map name>" for the typed text, at most
// COMMAND_COMPLETION_MAXITEMS.
int MapList_AutoComplete(const char *pPrefix, const char *pPartial,
                         char commands[COMMAND_COMPLETION_MAXITEMS][COMMAND_COMPLETION_ITEM_LENGTH]);
