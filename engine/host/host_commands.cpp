// The host's console commands. Each command's behaviour comes with the host
// code that owns it (map and level commands, server administration, memory
// and diagnostics, demo loop); until then its handler accepts the command
// and does nothing, so scripts and configs that use it run cleanly.
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "networktables/dt_instrumentation.h"
#include "host_cvars.h"
#include "host_demoloop.h"
#include "host_varstep.h"

ConVar voice_ptt("voice_ptt", "-1.0", FCVAR_NOCONSOLE);

namespace {

// Stand-in handlers for commands whose effect is not built yet.
void Pending(const CCommand &) {}
void PendingNoArgs() {}
// Push-to-talk: 0 while talking, the release time otherwise.
void Host_VoiceRecordStart_f() { voice_ptt.SetValue(0.0f); }
void Host_VoiceRecordStop_f(const CCommand &) { voice_ptt.SetValue(float(Plat_FloatTime())); }
void Host_VoiceToggle_f(const CCommand &) {
  voice_ptt.SetValue(voice_ptt.GetFloat() == 0.0f ? float(Plat_FloatTime()) : 0.0f);
}

// Host frame, threading and diagnostics.
ConCommand threadpool_cycle_reserve("threadpool_cycle_reserve", Pending,
                                    "Cycles threadpool reservation by powers of 2");
ConCommand thread_test_tslist("thread_test_tslist", Pending);
ConCommand thread_test_tsqueue("thread_test_tsqueue", Pending);
ConCommand threadpool_run_tests("threadpool_run_tests", Pending);
ConCommand display_elapsedtime("display_elapsedtime", Pending,
                               "Displays how much time has elapsed since the game started", FCVAR_CHEAT);
ConCommand recompute_speed("recompute_speed", PendingNoArgs,
                           "Recomputes clock speed (for debugging purposes).", FCVAR_CHEAT);
ConCommand
    dti_flush("dti_flush", DTI_WriteClientStats,
              "Write out the datatable instrumentation files (you must run with -dti for this to work).");
ConCommand host_runofftime("host_runofftime", Host_RunOffTime_f,
                           "Run off some time without rendering/updating sounds\n");

// Host commands.
ConCommand light_crosshair("light_crosshair", PendingNoArgs, "Show texture color at crosshair", FCVAR_CHEAT);
ConCommand memory("memory", Pending, "Print memory stats.");
ConCommand startdemos("startdemos", Host_StartDemos_f, "Play demos in demo sequence.");
ConCommand demos("demos", Pending, "Demo demo file sequence.");
ConCommand stopdemo("stopdemo", Pending, "Stop playing back a demo.", FCVAR_DONTRECORD);
ConCommand nextdemo("nextdemo", Pending, "Play next demo in sequence.");
ConCommand demolist("demolist", Host_DemoList_f, "Print demo sequence list.");
ConCommand listmodels("listmodels", Pending, "List loaded models.");
ConCommand incrementvar("incrementvar", Host_IncrementCVar_f, "Increment specified convar value.", FCVAR_DONTRECORD);
ConCommand multvar("multvar", Host_MultiplyCVar_f, "Multiply specified convar value.", FCVAR_DONTRECORD);
ConCommand startvoicerecord("+voicerecord", Host_VoiceRecordStart_f);
ConCommand endvoicerecord("-voicerecord", Host_VoiceRecordStop_f);
ConCommand voicerecord_toggle("voicerecord_toggle", Host_VoiceToggle_f);
ConCommand crash("crash", Pending, "Cause the engine to crash (Debug!!)", FCVAR_CHEAT);
ConCommand flush("flush", Pending, "Flush unlocked cache memory.", FCVAR_CHEAT);
ConCommand flush_locked("flush_locked", Pending, "Flush unlocked and locked cache memory.", FCVAR_CHEAT);
ConCommand cache_print("cache_print", Pending, "cache_print [section]\nPrint out contents of cache memory.");
ConCommand cache_print_lru("cache_print_lru", Pending,
                           "cache_print_lru [section]\nPrint out contents of cache memory.");
ConCommand
    cache_print_summary("cache_print_summary", Pending,
                        "cache_print_summary [section]\nPrint out a summary contents of cache memory.");

} // namespace
