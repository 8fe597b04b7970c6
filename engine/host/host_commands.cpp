// The host's console commands. Each command's behaviour comes with the host
// code that owns it (map and level commands, server administration, memory
// and diagnostics, demo loop); until then it runs the not-built handler, so
// scripts and configs that use it run cleanly.
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "console/cmd_notbuilt.h"
#include "host.h"
#include "host_cvars.h"
#include "host_neighbours.h"
#include "host_demoloop.h"
#include "host_varstep.h"
#include "networktables/dt_instrumentation.h"

ConVar voice_ptt("voice_ptt", "-1.0", FCVAR_NOCONSOLE);

namespace {

// Push-to-talk: 0 while talking, the release time otherwise.
void Host_VoiceRecordStart_f() { voice_ptt.SetValue(0.0f); }
void Host_VoiceRecordStop_f(const CCommand &) { voice_ptt.SetValue(float(Plat_FloatTime())); }
void Host_VoiceToggle_f(const CCommand &) {
  voice_ptt.SetValue(voice_ptt.GetFloat() == 0.0f ? float(Plat_FloatTime()) : 0.0f);
}

void Host_StopDemo_f(const CCommand &) {
  if (CL_IsPlayingDemo())
    Host_Disconnect(true);
}

// Host frame, threading and diagnostics.
ConCommand threadpool_cycle_reserve("threadpool_cycle_reserve", Cmd_NotBuilt_f,
                                    "Cycles threadpool reservation by powers of 2");
ConCommand thread_test_tslist("thread_test_tslist", Cmd_NotBuilt_f);
ConCommand thread_test_tsqueue("thread_test_tsqueue", Cmd_NotBuilt_f);
ConCommand threadpool_run_tests("threadpool_run_tests", Cmd_NotBuilt_f);
ConCommand display_elapsedtime("display_elapsedtime", Cmd_NotBuilt_f,
                               "Displays how much time has elapsed since the game started", FCVAR_CHEAT);
ConCommand recompute_speed("recompute_speed", Cmd_NotBuilt_f,
                           "Recomputes clock speed (for debugging purposes).", FCVAR_CHEAT);
ConCommand
    dti_flush("dti_flush", DTI_WriteClientStats,
              "Write out the datatable instrumentation files (you must run with -dti for this to work).");
ConCommand host_runofftime("host_runofftime", Host_RunOffTime_f,
                           "Run off some time without rendering/updating sounds\n");

// Host commands.
ConCommand light_crosshair("light_crosshair", Cmd_NotBuilt_f, "Show texture color at crosshair", FCVAR_CHEAT);
ConCommand memory("memory", Cmd_NotBuilt_f, "Print memory stats.");
ConCommand startdemos("startdemos", Host_StartDemos_f, "Play demos in demo sequence.");
ConCommand demos("demos", Cmd_NotBuilt_f, "Demo demo file sequence.");
ConCommand stopdemo("stopdemo", Host_StopDemo_f, "Stop playing back a demo.", FCVAR_DONTRECORD);
ConCommand nextdemo("nextdemo", Cmd_NotBuilt_f, "Play next demo in sequence.");
ConCommand demolist("demolist", Host_DemoList_f, "Print demo sequence list.");
ConCommand listmodels("listmodels", Cmd_NotBuilt_f, "List loaded models.");
ConCommand incrementvar("incrementvar", Host_IncrementCVar_f, "Increment specified convar value.", FCVAR_DONTRECORD);
ConCommand multvar("multvar", Host_MultiplyCVar_f, "Multiply specified convar value.", FCVAR_DONTRECORD);
ConCommand startvoicerecord("+voicerecord", Host_VoiceRecordStart_f);
ConCommand endvoicerecord("-voicerecord", Host_VoiceRecordStop_f);
ConCommand voicerecord_toggle("voicerecord_toggle", Host_VoiceToggle_f);
ConCommand crash("crash", Cmd_NotBuilt_f, "Cause the engine to crash (Debug!!)", FCVAR_CHEAT);
ConCommand flush("flush", Cmd_NotBuilt_f, "Flush unlocked cache memory.", FCVAR_CHEAT);
ConCommand flush_locked("flush_locked", Cmd_NotBuilt_f, "Flush unlocked and locked cache memory.",
                        FCVAR_CHEAT);
ConCommand cache_print("cache_print", Cmd_NotBuilt_f,
                       "cache_print [section]\nPrint out contents of cache memory.");
ConCommand cache_print_lru("cache_print_lru", Cmd_NotBuilt_f,
                           "cache_print_lru [section]\nPrint out contents of cache memory.");
ConCommand
    cache_print_summary("cache_print_summary", Cmd_NotBuilt_f,
                        "cache_print_summary [section]\nPrint out a summary contents of cache memory.");

} // namespace
