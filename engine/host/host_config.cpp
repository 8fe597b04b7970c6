// The user configuration: "cfg/config.cfg" read at start-up (the defaults
// on a first start) and written at shutdown and on request, with the
// archived variables and the key bindings; the few variables restored
// before anything runs; the engine's build number.
#include "host.h"

#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "basis1/pathtools.h"
#include "basis1/strtools.h"
#include "basis1/utlbuffer.h"
#include "console/cmd.h"
#include "common.h"
#include "console/cvar.h"
#include "basis1/interface_connect.h"
#include "filesystem.h"
#include "host_local.h"
#include "host_neighbours.h"
#include "console/keys.h"

#include <algorithm>

namespace {

constexpr int kMaxPath = 260;

bool IsConfigLoaded(int nController) {
  const int nSlot = std::max(nController, 0);
  return nSlot < HOST_CONFIG_SLOTS && g_HostStatus.bConfigLoaded[nSlot];
}

// The essential bindings every configuration must have.
void BindEssentialKeys() {
  constexpr ButtonCode_t kCancelSelect = ButtonCode_t(70);
  constexpr ButtonCode_t kConsole = ButtonCode_t(57);
  constexpr ButtonCode_t kAcceptConnect = ButtonCode_t(94);
  Key_SetBinding(kCancelSelect, "cancelselect");
  if (Key_CodeForBinding("toggleconsole") == BUTTON_CODE_INVALID)
    Key_SetBinding(kConsole, "toggleconsole");
  const char *pAccept = Key_GetBinding(kAcceptConnect);
  if (Key_CodeForBinding("askconnect_accept") == BUTTON_CODE_INVALID && (!pAccept || !*pAccept))
    Key_SetBinding(kAcceptConnect, "askconnect_accept");
}

} // namespace

void Host_ReadConfiguration(int nController) {
  if (g_HostStatus.bDedicated)
    return;
  if (!g_pFullFileSystem)
    Sys_Error("Host_ReadConfiguration:  g_pFileSystem == NULL\n");

  bool bUsedDefaults = false;
  if (g_pFullFileSystem->FileExists("//mod/cfg/config.cfg")) {
    Cbuf_AddText(0, "exec config.cfg mod\n");
  } else {
    Cbuf_AddText(0, "exec config_default.cfg\n");
    bUsedDefaults = true;
  }
  Cbuf_Execute();

  // No bindings at all: read the default-key list afresh for the menus
  // that offer its defaults.
  if (Key_CountBindings() == 0) {
    Key_ResetDefaults();
    Key_DefaultKeyForCommand("");
  }
  BindEssentialKeys();

  const int nSlot = std::max(nController, 0);
  if (nSlot < HOST_CONFIG_SLOTS)
    g_HostStatus.bConfigLoaded[nSlot] = true;

  if (bUsedDefaults) {
    const bool bSaved = g_HostStatus.bConfigWriteAllowed;
    g_HostStatus.bConfigWriteAllowed = true;
    Host_WriteConfiguration(nController, "config.cfg");
    g_HostStatus.bConfigWriteAllowed = bSaved;
  }
}

void Host_WriteConfiguration(int nController, const char *pFileName) {
  if (g_HostStatus.bDedicated || !g_HostStatus.bConfigWriteAllowed || !IsConfigLoaded(nController))
    return;
  if (!pFileName)
    pFileName = "config.cfg";
  if (mapEditMode) {
    ConMsg("skipping %s output when in map edit mode\n", pFileName);
    return;
  }
  if (Key_CountBindings() <= 1) {
    ConMsg("skipping %s output, no keys bound\n", pFileName);
    return;
  }

  char path[kMaxPath];
  Q_snprintf(path, sizeof(path), "cfg/%s", pFileName);
  g_pFullFileSystem->CreateDirHierarchy("cfg", "MOD");
  if (g_pFullFileSystem->FileExists(path, "MOD") && !g_pFullFileSystem->IsFileWritable(path, "MOD")) {
    ConMsg("Config file %s is read-only!!\n", path);
    return;
  }

  CUtlBuffer text(0, 0, CUtlBuffer::TEXT_BUFFER);
  text.PutString("unbindall\n");
  Key_WriteBindings(text, -1);
  Cvar_WriteArchivedVariables(&text, -1, false, nullptr);
  if (text.TellPut() == 0)
    return;
  g_pFullFileSystem->AsyncWrite(path, text.Base(), text.TellPut(), false, "MOD");
  ConMsg("Host_WriteConfiguration: Wrote %s\n", path);
}

void Host_RestoreEarlyVariables() {
  if (!g_pFullFileSystem)
    return;
  int nLength = 0;
  byte *pFile = COM_LoadFile("//mod/cfg/config.cfg", 5, &nLength);
  if (!pFile)
    return;
  const char *pText = reinterpret_cast<const char *>(pFile);
  for (const char *pName : {"sv_unlockedchapters", "snd_legacy_surround", "menushell_xbox", "save_in_memory"}) {
    const char *pFound = Q_stristr(pText, pName);
    if (!pFound)
      continue;
    const char *pNext = COM_Parse(pFound);
    if (!pNext)
      continue;
    COM_Parse(pNext);
    ConVarRef var(pName, true);
    if (var.IsValid())
      var.SetValue(COM_GetToken());
  }
  COM_FreeFile(pFile);
}

namespace {

// The base name of a file (folder and extension dropped) + ".cfg".
void ConfigNameFromArgument(const char *pArgument, char *pName, int nNameSize) {
  char base[96];
  Q_FileBase(pArgument, base, sizeof(base));
  Q_snprintf(pName, nNameSize, "%s.cfg", base);
}

void Host_WriteConfig_f(const CCommand &args) {
  if (args.ArgC() > 2) {
    ConMsg("Usage:  writeconfig <filename.cfg>\n");
    return;
  }
  if (args.ArgC() == 1) {
    Host_WriteConfiguration(-1, "config.cfg");
    return;
  }
  if (!args[1][0])
    return;
  char name[kMaxPath];
  ConfigNameFromArgument(args[1], name, sizeof(name));
  Host_WriteConfiguration(-1, name);
}

void Host_WriteConfigSS_f(const CCommand &args) {
  if (args.ArgC() == 2) {
    Host_WriteConfiguration(atoi(args[1]), "config.cfg");
  } else if (args.ArgC() == 3) {
    char name[kMaxPath];
    ConfigNameFromArgument(args[2], name, sizeof(name));
    Host_WriteConfiguration(atoi(args[1]), name);
  } else {
    ConMsg("Usage:  writeconfig <controller index> <filename.cfg>\n");
  }
}

} // namespace

ConCommand host_writeconfig("host_writeconfig", Host_WriteConfig_f,
                            "Store current settings to config.cfg (or specified .cfg file).");
ConCommand host_writeconfig_ss("host_writeconfig_ss", Host_WriteConfigSS_f,
                               "Store current settings to config.cfg (or specified .cfg file) with first param "
                               "as splitscreen index.");
