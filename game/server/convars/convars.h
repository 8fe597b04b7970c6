// The state that the console vocabulary's own handlers and change callbacks
// keep for the systems that will read it: commentary mode, the response
// debug exclusions and the navigation mesh editor's selection colours.
// Main (server) thread only.
#pragma once

#include "basis1/convar.h"
#include "color.h"

// Whether commentary mode is on ("commentary" switches it when its truth
// value changes).
bool IsInCommentaryMode();

// Whether "rr_debugresponseconcept_exclude" has put the concept on the list
// that the response debug output leaves out (case ignored).
bool IsDebugConceptExcluded(const char *pConcept);

// The selected set's background and border colours while editing the
// navigation mesh ("nav_selected_set_color", "nav_selected_set_border_color").
const Color &NavSelectedSetColor();
const Color &NavSelectedSetBorderColor();

// The completion of commands whose owners are not built yet: no suggestions.
int NoCommandCompletion(const char *pPartial,
                        char commands[COMMAND_COMPLETION_MAXITEMS][COMMAND_COMPLETION_ITEM_LENGTH]);
