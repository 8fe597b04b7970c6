// The host's and the system layer's console variables and commands: every
// row is registered with its default, flags, bounds and help text.
#include "basis1/ccommand.h"
#include "host/host_cvars.h"
#include "engine/module_registrations.h"
#include "saverestore/saverestore_cvars.h"
#include "host/sys_cvars.h"
#include "host/sys_fpsmax.h"

#include <cstring>
#include <string>

namespace {

class HostCatalogue : public ModuleRegistrations {};

const char *const kAllRows[] = {
    "host_showcachemiss",
    "mem_dumpstats",
    "host_ShowIPCCallCount",
    "mprof_server_spike_threshold",
    "mprof_server_thread",
    "host_thread_mode",
    "host_threaded_sound",
    "threadpool_affinity",
    "threadpool_reserve",
    "host_profile",
    "skill",
    "host_timescale",
    "host_limitlocal",
    "host_framerate",
    "host_speeds",
    "developer",
    "deathmatch",
    "coop",
    "r_ForceRestore",
    "host_runframe_input_parcelremainder",
    "mem_periodicdumps",
    "host_sleep",
    "host_print_frame_times",
    "fs_enable_stats",
    "threadpool_cycle_reserve",
    "thread_test_tslist",
    "thread_test_tsqueue",
    "threadpool_run_tests",
    "display_elapsedtime",
    "host_writeconfig",
    "host_writeconfig_ss",
    "recompute_speed",
    "dti_flush",
    "host_runofftime",
    "hostname",
    "host_map",
    "voice_recordtofile",
    "voice_inputfromfile",
    "voice_ptt",
    "_restart",
    "light_crosshair",
    "status",
    "ping",
    "map_edit",
    "restart",
    "reload",
    "disconnect",
    "version",
    "pause",
    "setpause",
    "unpause",
    "kickid",
    "kick",
    "memory",
    "startdemos",
    "demos",
    "stopdemo",
    "nextdemo",
    "demolist",
    "soundfade",
    "killserver",
    "listmodels",
    "incrementvar",
    "multvar",
    "dumpstringtables",
    "stringtabledictionary",
    "quit",
    "exit",
    "+voicerecord",
    "-voicerecord",
    "voicerecord_toggle",
    "crash",
    "flush",
    "flush_locked",
    "cache_print",
    "cache_print_lru",
    "cache_print_summary",
    "ss_connect",
    "ss_disconnect",
    "maps",
    "map",
    "ss_map",
    "map_background",
    "map_commentary",
    "changelevel",
    "changelevel2",
    "save_history_count",
    "sv_autosave",
    "save_async",
    "save_disable",
    "map_wants_save_disable",
    "save_noxsave",
    "save_screenshot",
    "save_spew",
    "save_multiplayer_override",
    "save_console",
    "save_huddelayframes",
    "save_asyncdelay",
    "save",
    "xsave",
    "minisave",
    "_autosave",
    "_autosavedangerous",
    "autosave",
    "autosavedangerous",
    "autosavedangerousissafe",
    "load",
    "xload",
    "save_finish_async",
    "sv_master_legacy_mode",
    "sv_search_key",
    "xlsp_force_dc_name",
    "mm_heartbeat_timeout",
    "mm_heartbeat_seconds",
    "mm_heartbeat_seconds_xlsp",
    "mm_heartbeat_timeout_legacy",
    "pingserver",
    "mem_min_heapsize",
    "mem_max_heapsize",
    "mem_max_heapsize_dedicated",
    "sys_minidumpspewlines",
    "warningcallstacks_enable",
    "warningcallstacks_length",
    "errorcallstacks_enable",
    "errorcallstacks_length",
    "star_memory",
    "editor_toggle",
    "sys_minidumpexpandedspew",
    "fps_max",
    "mat_powersavingsmode",
    "sleep_when_meeting_framerate",
    "sleep_when_meeting_framerate_headroom_ms",
    "fps_max_splitscreen",
    "async_serialize",
    "mx_do_not_throttle_events",
    "reload_jobhub",
    "render_blanks",
};

TEST_F(HostCatalogue, EveryRowIsRegisteredOnce) {
  // Names each file of rows, so that the test links it in.
  const ConVar *const files[] = {&skill, &voice_ptt, &save_spew, &sys_minidumpspewlines, &fps_max};
  for (const ConVar *pVar : files)
    EXPECT_TRUE(pVar->IsRegistered());
  EXPECT_EQ(std::size(kAllRows), 137u);
  for (const char *pName : kAllRows) {
    const ConCommandBase *pBase = g_pCVar->FindCommandBase(pName);
    ASSERT_NE(pBase, nullptr) << pName;
    EXPECT_TRUE(pBase->IsRegistered()) << pName;
  }
}

struct VarRow {
  const char *name;
  const char *def;
  int flags;
  const char *help; // null: none
  bool hasMin;
  float min;
  bool hasMax;
  float max;
};

const VarRow kVars[] = {
    {"skill", "1", FCVAR_ARCHIVE, "Game skill level (1-3).", true, 1, true, 3},
    {"host_timescale", "1.0", FCVAR_REPLICATED | FCVAR_CHEAT, "Prescale the clock by this amount.", false, 0,
     false, 0},
    {"host_thread_mode", "0", FCVAR_NOCONSOLE,
     "Run the host in threaded mode, (0 == off, 1 == if multicore, 2 == force)", false, 0, false, 0},
    {"mem_dumpstats", "0", 0,
     "Dump current and max heap usage info to console at end of frame ( set to 2 for continuous output )\n",
     false, 0, false, 0},
    {"mprof_server_spike_threshold", "999.0", 0, nullptr, false, 0, false, 0},
    {"deathmatch", "0", FCVAR_NOTIFY, "Running a deathmatch server.", false, 0, false, 0},
    {"host_sleep", "0", FCVAR_CHEAT, "Force the host to sleep a certain number of milliseconds each frame.",
     false, 0, false, 0},
    {"hostname", "", FCVAR_BIT19, "Hostname for server.", false, 0, false, 0},
    {"voice_ptt", "-1.0", FCVAR_NOCONSOLE, nullptr, false, 0, false, 0},
    {"save_multiplayer_override", "0", FCVAR_NOCONSOLE | FCVAR_UNLISTED, nullptr, false, 0, false, 0},
    {"save_screenshot", "1", 0, "0 = none, 1 = non-autosave, 2 = always", false, 0, false, 0},
    {"sv_search_key", "", FCVAR_BIT19,
     "When searching for a dedicated server from lobby, restrict search to only dedicated servers having the "
     "same "
     "sv_search_key.",
     false, 0, false, 0},
    {"mm_heartbeat_seconds", "300", 0, nullptr, false, 0, false, 0},
    {"mem_max_heapsize_dedicated", "64", 0,
     "Maximum amount of memory to dedicate to engine hunk and assetcache, for dedicated server (in mb)",
     false, 0, false, 0},
    {"sys_minidumpspewlines", "500", FCVAR_BIT19, "Lines of crash dump console spew to keep.", false, 0,
     false, 0},
    {"errorcallstacks_length", "20", FCVAR_NOCONSOLE, "Length of automatic error callstacks", false, 0, false,
     0},
    {"fps_max", "300", 0, "Frame rate limiter", false, 0, false, 0},
    {"mat_powersavingsmode", "0", FCVAR_ARCHIVE, "Power Savings Mode", false, 0, false, 0},
    {"sleep_when_meeting_framerate_headroom_ms", "2.25", 0,
     "Only sleep if the current frame has at least this much time remaining, otherwise spin.", false, 0,
     false, 0},
};

TEST_F(HostCatalogue, VariablesHaveTheirDefaultsFlagsBoundsAndHelp) {
  for (const VarRow &row : kVars) {
    SCOPED_TRACE(row.name);
    const ConVar *pVar = g_pCVar->FindVar(row.name);
    ASSERT_NE(pVar, nullptr);
    EXPECT_STREQ(pVar->GetDefault(), row.def);
    EXPECT_STREQ(pVar->GetString(), row.def);
    EXPECT_EQ(pVar->GetFlags(), row.flags);
    const char *pHelp = pVar->GetHelpText();
    EXPECT_STREQ(pHelp ? pHelp : "", row.help ? row.help : "");
    EXPECT_EQ(pVar->HasMin(), row.hasMin);
    EXPECT_EQ(pVar->HasMax(), row.hasMax);
    if (row.hasMin) {
      EXPECT_FLOAT_EQ(pVar->GetMinValue(), row.min);
    }
    if (row.hasMax) {
      EXPECT_FLOAT_EQ(pVar->GetMaxValue(), row.max);
    }
  }
}

struct CommandRow {
  const char *name;
  int flags;
  const char *help;
  bool completion;
};

const CommandRow kCommands[] = {
    {"display_elapsedtime", FCVAR_CHEAT, "Displays how much time has elapsed since the game started", false},
    {"stopdemo", FCVAR_DONTRECORD, "Stop playing back a demo.", false},
    {"soundfade", FCVAR_SERVER_CAN_EXECUTE, "Fade client volume.", false},
    {"cache_print", 0, "cache_print [section]\nPrint out contents of cache memory.", false},
    {"ss_connect", FCVAR_NOCONSOLE,
     "If connected with available split screen slots, connects a split screen player to this machine.",
     false},
    {"map", FCVAR_DONTRECORD, "Start playing on specified map.", true},
    {"ss_map", FCVAR_DONTRECORD, "Start playing on specified map with max allowed splitscreen players.",
     true},
    {"map_background", FCVAR_DONTRECORD, "Runs a map as the background to the main menu.", true},
    {"map_commentary", FCVAR_DONTRECORD, "Start playing, with commentary, on a specified map.", true},
    {"changelevel", FCVAR_DONTRECORD, "Change server to the specified map", true},
    {"changelevel2", FCVAR_DONTRECORD, "Transition to the specified map in single player", true},
    {"load", 0, "Load a saved game.", true},
    {"save", FCVAR_DONTRECORD, "Saves current game.", false},
    {"quit", 0, "Exit the engine.", false},
    {"exit", 0, "Exit the engine.", false},
    {"+voicerecord", 0, nullptr, false},
    {"editor_toggle", FCVAR_CHEAT, "Disables the simulation and returns focus to the editor", false},
    {"render_blanks", 0, "render N blank frames", false},
};

TEST_F(HostCatalogue, CommandsHaveTheirFlagsHelpAndCompletion) {
  for (const CommandRow &row : kCommands) {
    SCOPED_TRACE(row.name);
    ConCommand *pCommand = g_pCVar->FindCommand(row.name);
    ASSERT_NE(pCommand, nullptr);
    EXPECT_EQ(pCommand->GetFlags(), row.flags);
    const char *pHelp = pCommand->GetHelpText();
    EXPECT_STREQ(pHelp ? pHelp : "", row.help ? row.help : "");
    EXPECT_EQ(pCommand->CanAutoComplete(), row.completion);
  }
}

TEST_F(HostCatalogue, SkillStaysWithinOneToThree) {
  const struct {
    const char *set;
    int expected;
  } cases[] = {{"0", 1}, {"5", 3}, {"2", 2}, {"-7", 1}};
  for (const auto &c : cases) {
    skill.SetValue(c.set);
    EXPECT_EQ(skill.GetInt(), c.expected) << c.set;
  }
  skill.Revert();
}

TEST_F(HostCatalogue, VoiceRecordCommandsSetPushToTalk) {
  ConCommand *pStart = g_pCVar->FindCommand("+voicerecord");
  ConCommand *pStop = g_pCVar->FindCommand("-voicerecord");
  ConCommand *pToggle = g_pCVar->FindCommand("voicerecord_toggle");
  ASSERT_TRUE(pStart && pStop && pToggle);
  CCommand args;
  pStart->Dispatch(args);
  EXPECT_EQ(voice_ptt.GetFloat(), 0.0f);
  pStop->Dispatch(args);
  EXPECT_GT(voice_ptt.GetFloat(), 0.0f);
  pToggle->Dispatch(args);
  EXPECT_EQ(voice_ptt.GetFloat(), 0.0f);
  pToggle->Dispatch(args);
  EXPECT_GT(voice_ptt.GetFloat(), 0.0f);
  voice_ptt.Revert();
}

} // namespace
