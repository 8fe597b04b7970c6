// The demo console commands: playing, time demos, pausing, skipping, the
// playback speed and the header listing. Commands that open a file act
// only when typed or run from the local command buffer.
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "basis1/pathtools.h"
#include "basis1/strtools.h"
#include "client/cl_dll.h"
#include "client/cl_timedemo.h"
#include "client/demo.h"
#include "console/cmd.h"
#include "console/cmd_notbuilt.h"
#include "console/filecompletion.h"
#include "host/host_neighbours.h"
#include "ui/enginemgui.h"

#include <cstdlib>

namespace {

// Demo file names for the playback commands.
template <const char *Name>
int CompleteDemoFile(const char *partial,
                     char commands[COMMAND_COMPLETION_MAXITEMS][COMMAND_COMPLETION_ITEM_LENGTH]) {
  static CFileAutoCompleteList s_List(Name, nullptr, "dem");
  return s_List.AutoComplete(partial, commands);
}

constexpr char kPlayDemo[] = "playdemo";
constexpr char kTimeDemo[] = "timedemo";
constexpr char kTimeDemoQuit[] = "timedemoquit";
constexpr char kListDemo[] = "listdemo";
constexpr char kBenchFrame[] = "benchframe";
constexpr char kTimeDemoMProf[] = "timedemo_mprofrecord";

// The name with ".dem" when it has no extension.
void DemoFileName(const char *pName, char *pOut, int nOutSize) {
  Q_strncpy(pOut, pName, nOutSize);
  V_DefaultExtension(pOut, ".dem", nOutSize);
}

bool StartDemo(const char *pName, bool bTimeDemo) {
  demoplayer = CL_GetClientDemoPlayer();
  char name[DEMO_MAX_PATH];
  DemoFileName(pName, name, sizeof(name));
  if (demoplayer->StartPlayback(name, bTimeDemo)) {
    if (g_ClientDLL) {
      char base[DEMO_MAX_PATH];
      V_StripExtension(pName, base, sizeof(base));
      g_ClientDLL->OnDemoPlaybackStart(base);
    }
    return true;
  }
  SCR_EndLoadingPlaque();
  return false;
}

void PlayDemo_f(const CCommand &args) {
  if (Cmd_Source() != src_command)
    return;
  if (args.ArgC() != 2) {
    ConMsg("playdemo <demoname> : plays a demo file\n");
    return;
  }
  StartDemo(args[1], false);
}

void TimeDemo_f(const CCommand &args) {
  if (Cmd_Source() != src_command)
    return;
  if (args.ArgC() < 2 || args.ArgC() > 3) {
    ConMsg(
        "timedemo <demoname> <optional stats.txt> : gets demo speeds, writing perf resutls to the optional "
        "stats.txt\n");
    return;
  }
  CL_SetTimeDemoLabel(args.ArgC() == 3 ? args[2] : "UNKNOWN");
  StartDemo(args[1], true);
}

void TimeDemoQuit_f(const CCommand &args) {
  if (Cmd_Source() != src_command)
    return;
  if (ConVar *pQuit = g_pCVar ? g_pCVar->FindVar("demo_quitafterplayback") : nullptr)
    pQuit->SetValue(1);
  TimeDemo_f(args);
}

void TimeDemoMProf_f(const CCommand &args) {
  if (Cmd_Source() != src_command)
    return;
  if (args.ArgC() != 3) {
    ConMsg(
        "timedemo_mprofrecord <demoname> <mprof stats filename> : gets demo speeds, recording perf data to "
        "a mprof stats file\n");
    return;
  }
  CL_SetTimeDemoLabel("UNKNOWN");
  // No profiler records here: the demo plays as a plain time demo.
  StartDemo(args[1], true);
}

void ListDemo_f(const CCommand &args) {
  if (Cmd_Source() != src_command)
    return;
  char name[DEMO_MAX_PATH];
  DemoFileName(args.ArgC() > 1 ? args[1] : "", name, sizeof(name));
  ConMsg("Demo contents for %s:\n", name);
  CDemoFile file;
  if (!file.Open(name, true)) {
    ConMsg("ERROR: couldn't open.\n");
    return;
  }
  file.ReadDemoHeader();
  // The checks' failures still list the fields they read.
  const demoheader_t &h = file.m_DemoHeader;
  if (Q_strncmp(h.demofilestamp, DEMO_HEADER_ID, sizeof(h.demofilestamp)) != 0) {
    ConMsg("%s is not a valid demo file\n", name);
    return;
  }
  ConMsg("Network protocol: %i\n", h.networkprotocol);
  ConMsg("Demo version    : %i\n", h.demoprotocol);
  ConMsg("Server name     : %.259s\n", h.servername);
  ConMsg("Map name        : %.259s\n", h.mapname);
  ConMsg("Game            : %.259s\n", h.gamedirectory);
  ConMsg("Player name     : %.259s\n", h.clientname);
  ConMsg("Time            : %.1f\n", double(h.playback_time));
  ConMsg("Ticks           : %i\n", h.playback_ticks);
  ConMsg("Frames          : %i\n", h.playback_frames);
  ConMsg("Signon size     : %i\n", h.signonlength);
}

void DemoPause_f(const CCommand &args) {
  if (demoplayer)
    demoplayer->PausePlayback(args.ArgC() == 2 ? float(atof(args[1])) : -1.0f);
}

void DemoResume_f(const CCommand &) {
  if (demoplayer)
    demoplayer->ResumePlayback();
}

void DemoTogglePause_f(const CCommand &) {
  if (!demoplayer || !demoplayer->IsPlayingBack())
    return;
  if (demoplayer->IsPlaybackPaused())
    demoplayer->ResumePlayback();
  else
    demoplayer->PausePlayback(-1.0f);
}

void DemoGotoTick_f(const CCommand &args) {
  if (args.ArgC() < 2) {
    ConMsg("Syntax: demo_gototick <tick> [relative] [pause]\n");
    return;
  }
  const bool bRelative = args.ArgC() > 2 && atoi(args[2]) != 0;
  const bool bPause = args.ArgC() > 3 && atoi(args[3]) != 0;
  if (demoplayer)
    demoplayer->SkipToTick(atoi(args[1]), bRelative, bPause);
}

void DemoTimescale_f(const CCommand &args) {
  float scale = 1.0f;
  if (args.ArgC() == 2) {
    scale = float(atof(args[1]));
    scale = scale < 0.0f ? 0.0f : (scale > 100.0f ? 100.0f : scale);
  }
  if (demoplayer)
    demoplayer->SetPlaybackTimeScale(scale);
}

ConCommand s_PlayDemo(kPlayDemo, PlayDemo_f, "Play a recorded demo file (.dem ).", 0,
                      CompleteDemoFile<kPlayDemo>);
ConCommand s_TimeDemo(kTimeDemo, TimeDemo_f, "Play a demo and report performance info.", 0,
                      CompleteDemoFile<kTimeDemo>);
ConCommand s_TimeDemoQuit(kTimeDemoQuit, TimeDemoQuit_f,
                          "Play a demo, report performance info, and then exit", 0,
                          CompleteDemoFile<kTimeDemoQuit>);
ConCommand s_ListDemo(kListDemo, ListDemo_f, "List demo file contents.", 0, CompleteDemoFile<kListDemo>);
// Taking the frame's screenshot needs the screenshot code.
ConCommand s_BenchFrame(kBenchFrame, Cmd_NotBuilt_f, "Takes a snapshot of a particular frame in a time demo.",
                        0, CompleteDemoFile<kBenchFrame>);
ConCommand
    s_TimeDemoMProf(kTimeDemoMProf, TimeDemoMProf_f,
                    "Play a demo and report performance info.  Also record mprof data for the span of the "
                    "demo",
                    0, CompleteDemoFile<kTimeDemoMProf>);
ConCommand s_VTune("vtune", Cmd_NotBuilt_f, "Controls VTune's sampling.");
ConCommand s_DemoPause("demo_pause", DemoPause_f, "Pauses demo playback.");
ConCommand s_DemoResume("demo_resume", DemoResume_f, "Resumes demo playback.");
ConCommand s_DemoTogglePause("demo_togglepause", DemoTogglePause_f, "Toggles demo playback.");
ConCommand s_DemoGotoTick("demo_gototick", DemoGotoTick_f, "Skips to a tick in demo.");
ConCommand s_DemoTimescale("demo_timescale", DemoTimescale_f, "Sets demo replay speed.");

} // namespace
