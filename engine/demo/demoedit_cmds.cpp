// "editdemo": loads a recorded demo into the relay server, which becomes the
// engine's current demo player; completes demo file names.
#include "basis1/ccommand.h"
#include "basis1/pathtools.h"
#include "basis1/strtools.h"
#include "client/demo.h"
#include "console/cmd.h"
#include "console/filecompletion.h"
#include "gvtv/gvtvserver.h"
#include "net/net.h"

namespace {

CFileAutoCompleteList g_EditDemoCompletion("editdemo", nullptr, "dem");

int EditDemoComplete(const char *partial,
                     char commands[COMMAND_COMPLETION_MAXITEMS][COMMAND_COMPLETION_ITEM_LENGTH]) {
  return g_EditDemoCompletion.AutoComplete(partial, commands);
}

void EditDemo_f(const CCommand &args) {
  // A demo file is read from this machine's disk: only its own console may
  // ask for that.
  if (Cmd_Source() != src_command)
    return;
  if (args.ArgC() < 2) {
    ConMsg("editdemo <demoname> : edits a demo\n");
    return;
  }
  // The relay holds the loaded demo; a process without one gets one, as
  // "tv_relay" does.
  if (!g_pRelayServer) {
    g_pRelayServer = new CGVTVServer;
    g_pRelayServer->Init(NET_IsDedicated());
  }
  demoplayer = g_pRelayServer;
  g_pRelayServer->ClientState().m_bSaveMemory = true;

  char name[DEMO_MAX_PATH];
  Q_strncpy(name, args[1], sizeof(name));
  V_DefaultExtension(name, ".dem", sizeof(name));
  g_pRelayServer->StartPlayback(name, false);
}

ConCommand s_EditDemo("editdemo", EditDemo_f, "Edit a recorded demo file (.dem ).", 0, EditDemoComplete);

} // namespace
