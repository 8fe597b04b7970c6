// The client-command exemptions.
#include "cl_exemptions.h"

#include "console/cmd.h"

namespace {

const char *const s_ClientCommandExemptions[] = {
    "cancelselect",    "menuselect",        "playgamesound",   "_cl_classmenuopen", "cl_buy_favorite",
    "voice_modenable", "togglescores",      "spec_next",       "spec_prev",         "spec_mode",
    "spec_menu",       "spec_autodirector", "overview_zoom",   "overview_mode",     "overview_health",
    "overview_names",  "overview_tracks",   "overview_locked", "overview_alpha",    "cc_lookup_crc",
};

} // namespace

void ClientCommandExemptions() {
  for (const char *pName : s_ClientCommandExemptions)
    Cmd_AddClientCommandExemption(pName);
}
