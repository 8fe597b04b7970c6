// The client-command exemptions added at client start-up.
#include "client/cl_exemptions.h"
#include "console/cmd.h"

#include <gtest/gtest.h>

namespace {

TEST(ClientCommandExemptions, AddsTheClientLibrarysCommands) {
  EXPECT_FALSE(Cmd_IsClientCommandExempt("spec_next"));
  ClientCommandExemptions();
  for (const char *pName :
       {"cancelselect",    "menuselect",        "playgamesound",   "_cl_classmenuopen", "cl_buy_favorite",
        "voice_modenable", "togglescores",      "spec_next",       "spec_prev",         "spec_mode",
        "spec_menu",       "spec_autodirector", "overview_zoom",   "overview_mode",     "overview_health",
        "overview_names",  "overview_tracks",   "overview_locked", "overview_alpha",    "cc_lookup_crc",
        "SPEC_NEXT"})
    EXPECT_TRUE(Cmd_IsClientCommandExempt(pName)) << pName;
  EXPECT_FALSE(Cmd_IsClientCommandExempt("kill"));
  EXPECT_FALSE(Cmd_IsClientCommandExempt(nullptr));
}

} // namespace
