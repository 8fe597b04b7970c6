// The dev-shots mode's map list and its two commands.
#include "client/cl_devshots.h"
#include "client/cl_screenshot.h"

#include "console/cmd.h"
#include "host/mapreslistgenerator.h"
#include "ui/enginemgui.h"

#include "basis0/dbg.h"
#include "basis0/icommandline.h"
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "basis1/strtools.h"

#include <string>
#include <vector>

namespace {

struct DevShotGenerator {
  bool m_bActive = false;
  bool m_bUsingMapList = false;
  int m_nCurrentMap = 0;
  std::vector<std::string> m_Maps;
};
DevShotGenerator s_DevShots;

void DevShotsScreenshot_f(const CCommand &args) {
  CL_RequestScreenshot(nullptr);
  if (args.ArgC() == 2)
    CL_SetScreenshotSubFolder(args[1]);
}

void DevShotsNextMap_f(const CCommand &) { DevShotGenerator_NextMap(); }

ConCommand devshots_screenshot("devshots_screenshot", DevShotsScreenshot_f,
                               "Used by the -makedevshots system to take a screenshot. For taking your own "
                               "screenshots, use the 'screenshot' command instead.",
                               FCVAR_DONTRECORD);
ConCommand devshots_nextmap("devshots_nextmap", DevShotsNextMap_f,
                            "Used by the devshots system to go to the next map in the devshots maplist.");

} // namespace

void DevShotGenerator_Init() {
  s_DevShots = {};
  if (!CommandLine()->FindParm("-makedevshots"))
    return;
  s_DevShots.m_bUsingMapList = CommandLine()->FindParm("-usedevshotsfile") != 0;
  s_DevShots.m_bActive = true;
}

void DevShotGenerator_Shutdown() {}

void DevShotGenerator_Start() {
  if (!s_DevShots.m_bActive)
    return;
  Msg("-makedevshots usage:\n");
  Msg("  [ -usedevshotsfile filename ] -- get map list from specified file, default is to build for "
      "maps/*.bsp\n");
  Msg("  [ -startmap mapname ] -- restart generation at specified map (after crash, implies resume)\n");
  Msg("  [ -condebug ] -- prepend console.log entries with mapname or engine if not in a map\n");
  Msg("  [ +map mapname ] -- generate devshots for specified map and exit after that map\n");
  const char *pFile = CommandLine()->ParmValue("-usedevshotsfile", "");
  if (!CMapReslistGenerator::BuildMapList(s_DevShots.m_Maps, s_DevShots.m_bUsingMapList, pFile, "devshots",
                                          &s_DevShots.m_nCurrentMap))
    s_DevShots.m_bActive = false;
  DevShotGenerator_NextMap();
}

void DevShotGenerator_NextMap() {
  if (!s_DevShots.m_bActive)
    return;
  if (s_DevShots.m_nCurrentMap >= 0 && s_DevShots.m_nCurrentMap < int(s_DevShots.m_Maps.size())) {
    char command[128];
    Q_snprintf(command, sizeof(command), "map %s\n",
               s_DevShots.m_Maps[size_t(s_DevShots.m_nCurrentMap)].c_str());
    Cbuf_AddText(GetActiveSplitScreenSlot(), command);
    ++s_DevShots.m_nCurrentMap;
    return;
  }
  Cbuf_AddText(GetActiveSplitScreenSlot(), "quit\n");
}
