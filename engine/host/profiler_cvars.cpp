// Settings and commands of the MProf profiler: spike dumps, counters,
// reports, budget groups, recording and playback. The commands run the
// not-built handler until the profiler exists.
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "console/cmd_notbuilt.h"

ConVar mprof_dump_spikes("mprof_dump_spikes", "0", 0,
                         "Framerate at which mprof will begin to dump spikes to the console. 0 = disabled, negative "
                         "to reset after dump");
ConVar mprof_dump_spikes_terse("mprof_dump_spikes_terse", "0", 0, "Whether to use most terse output");
ConVar mprof_dump_spikes_hiearchy("mprof_dump_spikes_hiearchy", "0", 0,
                                  "Set to 1 to get a hierarchy report whith mprof_dump_spikes");
ConVar mprof_dump_spikes_node("mprof_dump_spikes_node", "", 0, "Node to start report from when doing a dump spikes");
ConVar mprof_dump_spikes_budget_group("mprof_dump_spikes_budget_group", "", 0,
                                      "Budget gtNode to start report from when doing a dump spikes");
ConVar mprof_dump_oninterval("mprof_dump_oninterval", "0", 0,
                             "Interval (in seconds) at which mprof will batch up data and dump it to the console.");
ConVar mprof_counters("mprof_counters", "0");
ConVar mprof_counters_show_minmax("mprof_counters_show_minmax", "0");
ConVar rpt_mprof_time("rpt_mprof_time", "0.25", FCVAR_UNLISTED | FCVAR_DONTRECORD);

namespace {

ConCommand s_DumpCounters("mprof_dump_counters", Cmd_NotBuilt_f, "Dump mprof counters to the console");
ConCommand s_Spike("spike", Cmd_NotBuilt_f, "generates a fake spike", FCVAR_CHEAT);
ConCommand s_VTuneGroup("mprof_vtune_group", Cmd_NotBuilt_f,
                        "enable vtune for a particular mprof group (\"disable\" to disable)");
ConCommand s_DumpGroupNames("mprof_dump_groupnames", Cmd_NotBuilt_f,
                            "Write the names of all of the mprof groups to the console.");
ConCommand s_CacheMiss("mprof_cachemiss", Cmd_NotBuilt_f, "Toggle MProf cache miss checking");
ConCommand s_CacheMissOn("mprof_cachemiss_on", Cmd_NotBuilt_f, "Turn on MProf cache miss checking");
ConCommand s_CacheMissOff("mprof_cachemiss_off", Cmd_NotBuilt_f, "Turn off MProf cache miss checking");
ConCommand s_MProf("mprof", Cmd_NotBuilt_f, "Toggle MProf profiler");
ConCommand s_MProfOn("mprof_on", Cmd_NotBuilt_f, "Turn on MProf profiler");
ConCommand s_BudgetToggleGroup("budget_toggle_group", Cmd_NotBuilt_f, "Turn a budget group on/off");
ConCommand s_MProfOff("mprof_off", Cmd_NotBuilt_f, "Turn off MProf profiler");
ConCommand s_Reset("mprof_reset", Cmd_NotBuilt_f, "Reset the stats in MProf profiler");
ConCommand s_ResetPeaks("mprof_reset_peaks", Cmd_NotBuilt_f, "Reset just the peak time in MProf profiler");
ConCommand s_Report("mprof_generate_report", Cmd_NotBuilt_f, "Generate a report to the console.");
ConCommand s_ReportBudget("mprof_generate_report_budget", Cmd_NotBuilt_f,
                          "Generate a report to the console based on budget group.");
ConCommand s_ReportHierarchy("mprof_generate_report_hierarchy", Cmd_NotBuilt_f,
                             "Generate a report to the console.");
ConCommand s_ReportHierarchyMinimal("mprof_generate_report_hierarchy_per_frame_and_count_only",
                                    Cmd_NotBuilt_f, "Generate a minimal hiearchical report to the console.");
ConCommand s_ReportAI("mprof_generate_report_AI", Cmd_NotBuilt_f, "Generate a report to the console.");
ConCommand s_ReportAIOnly("mprof_generate_report_AI_only", Cmd_NotBuilt_f,
                          "Generate a report to the console.");
ConCommand s_ReportMapLoad("mprof_generate_report_map_load", Cmd_NotBuilt_f,
                           "Generate a report to the console.");
ConCommand s_RecordStart("mprof_record_start", Cmd_NotBuilt_f,
                         "Start recording mprof data for playback later.");
ConCommand s_RecordStop("mprof_record_stop", Cmd_NotBuilt_f, "Stop recording mprof data");
ConCommand s_ToCsv("mprof_to_csv", Cmd_NotBuilt_f, "Convert a recorded .mprof file to .csv.");
ConCommand s_PlaybackStart("mprof_playback_start", Cmd_NotBuilt_f,
                           "Start playing back a recorded .mprof file.");
ConCommand s_PlaybackStop("mprof_playback_stop", Cmd_NotBuilt_f, "Stop playing back a recorded .mprof file.");
ConCommand s_PlaybackStep("mprof_playback_step", Cmd_NotBuilt_f,
                          "While playing back a .mprof file, step to the next tick.");
ConCommand s_PlaybackStepBack("mprof_playback_stepback", Cmd_NotBuilt_f,
                              "While playing back a .mprof file, step to the previous tick.");
ConCommand s_PlaybackAverage("mprof_playback_average", Cmd_NotBuilt_f, "Average the next N frames.");

} // namespace
