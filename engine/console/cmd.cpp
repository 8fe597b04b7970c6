// Command buffers, their lock, and executing one command with its
// permission rules.
#include "cmd.h"

#include "basis0/dbg.h"
#include "basis1/commandbuffer.h"
#include "basis1/convar.h"
#include "basis1/strtools.h"
#include "basis1/utldict.h"
#include "client/client.h"
#include "cmd_local.h"
#include "cvar.h"
#include "host/common.h"
#include "host/host.h"
#include "host/host_systems.h"

namespace {

CCommandBuffer *Buffers() {
  static CCommandBuffer s_Buffers[CMD_BUFFER_SLOTS];
  return s_Buffers;
}

CUtlDict<bool, int> &Exemptions() {
  static CUtlDict<bool, int> s_Exemptions(true);
  return s_Exemptions;
}

// This engine runs one split-screen slot.
constexpr int kSlotsInUse = 1;

cmd_source_t g_CommandSource = src_command;
int g_nCommandClientIndex = -1;
int g_nActiveSlot = 0;

// An alias that runs itself would expand without end; a batch allows this
// many expansions.
constexpr int kMaxAliasExpansionsPerBatch = 1024;
int g_nAliasExpansions = 0;

bool IsConnected() { return GetBaseLocalClient().IsConnected(); }

// A server-side command typed here is refused, forwarded or handed on.
// False when it must not run here.
bool RouteServerSideCommand(const ConCommandBase *pCommand, cmd_source_t source, const CCommand &command) {
  if (!HostSystems().ServerLibraryLoaded())
    return true;
  const bool bServerSide =
      pCommand->IsBitSet(FCVAR_GAMEDLL) && source == src_command && !Host_IsDedicatedServer();
  if (HostSystems().LocalServerMaxClients() >= 2 || !bServerSide)
    return true;
  if (IsConnected())
    Cmd_ForwardToServer(command);
  return false;
}

bool CheatsAllowedForCommand(const ConCommandBase *pCommand) {
  if (Host_IsSinglePlayerGame() || Cmd_IsRptActive())
    return true;
  const ConVarRef cheats("sv_cheats", true);
  if (cheats.IsValid() && cheats.GetInt() != 0)
    return true;
  // Inside a server fence, a command the server may run is not a cheat.
  return Cmd_ServerFenceDepth() > 0 && pCommand->IsBitSet(FCVAR_SERVER_CAN_EXECUTE);
}

} // namespace

CThreadFastMutex &Cmd_Lock() {
  static CThreadFastMutex s_Lock;
  return s_Lock;
}

CCommandBuffer &Cbuf_GetBuffer(int nSlot) {
  Assert(nSlot >= 0 && nSlot < CMD_BUFFER_SLOTS);
  return Buffers()[nSlot >= 0 && nSlot < CMD_BUFFER_SLOTS ? nSlot : 0];
}

int Cmd_ActiveSlot() { return g_nActiveSlot; }
cmd_source_t Cmd_Source() { return g_CommandSource; }
int Cmd_ClientIndex() { return g_nCommandClientIndex; }

void Cmd_Init() {
  Cbuf_Init();
}

void Cbuf_Init() {
  for (int i = 0; i < CMD_BUFFER_SLOTS; ++i)
    Cbuf_ResetWaitDelay(i);
}

void Cbuf_ResetWaitDelay(int nSlot) {
  CCmdLockGuard lock;
  Cbuf_GetBuffer(nSlot).SetWaitDelay(1);
}

void Cbuf_AddText(int nSlot, const char *pText, int nTickDelay) {
  CCmdLockGuard lock;
  if (!Cbuf_GetBuffer(nSlot).AddText(pText, nTickDelay))
    ConMsg("Cbuf_AddText: buffer overflow\n");
}

void Cbuf_ExecuteUntil(int nSlot, int nCommandsLeft) {
  CCommandBuffer &buffer = Cbuf_GetBuffer(nSlot);
  while (buffer.IsProcessingCommands() && buffer.GetCommandCount() > nCommandsLeft && buffer.DequeueNextCommand()) {
    // A copy: the command may execute more of this buffer.
    const CCommand command = buffer.GetCommand();
    const ConCommandBase *pRan = Cmd_ExecuteCommand(nSlot, command, src_command, -1);
    if (pRan && !pRan->IsBitSet(FCVAR_DONTRECORD))
      HostSystems().DemoRecordCommand(command.GetCommandString());
  }
}

void Cbuf_Execute() {
  static bool s_bWarned = false;
  if (!ThreadInMainThread() && !s_bWarned) {
    s_bWarned = true;
    Warning("Executing command outside main loop thread\n");
  }
  CCmdLockGuard lock;
  const int nSavedSlot = g_nActiveSlot;
  for (int i = 0; i < CMD_BUFFER_SLOTS; ++i) {
    CCommandBuffer &buffer = Buffers()[i];
    if (buffer.IsProcessingCommands())
      continue;
    g_nActiveSlot = i < kSlotsInUse ? i : 0;
    g_nAliasExpansions = 0;
    buffer.BeginProcessingCommands(1);
    Cbuf_ExecuteUntil(i, 0);
    buffer.EndProcessingCommands();
  }
  g_nActiveSlot = nSavedSlot;
}

const ConCommandBase *Cmd_ExecuteCommand(int nSlot, const CCommand &command, cmd_source_t source, int nClientIndex) {
  if (command.ArgC() == 0)
    return nullptr;
  if (!Q_strcmp(command[0], "[$&*,`]")) {
    Cmd_HandleExecutionMarker(command);
    return nullptr;
  }

  if (const char *pAlias = Cmd_FindAlias(command[0])) {
    if (++g_nAliasExpansions > kMaxAliasExpansionsPerBatch) {
      if (g_nAliasExpansions == kMaxAliasExpansionsPerBatch + 1)
        ConMsg("Alias recursion limit reached at \"%s\"\n", command[0]);
      return nullptr;
    }
    Cbuf_AddText(Cmd_ActiveSlot(), pAlias);
    return nullptr;
  }

  g_CommandSource = source;
  g_nCommandClientIndex = nClientIndex;
  ConCommandBase *pFound = g_pCVar ? g_pCVar->FindCommandBase(command[0]) : nullptr;

  if (!Host_IsSinglePlayerGame() && Cmd_ServerFenceDepth() > 0 && pFound &&
      !pFound->IsBitSet(FCVAR_SERVER_CAN_EXECUTE)) {
    Warning("FCVAR_SERVER_CAN_EXECUTE prevented server running command: %s\n", pFound->GetName());
    return nullptr;
  }

  if (pFound && pFound->IsCommand()) {
    bool bAllowed = true;
    if (Cmd_ClientFenceDepth() > 0 && !pFound->IsBitSet(FCVAR_CLIENTCMD_CAN_EXECUTE) &&
        !Cmd_IsClientCommandExempt(pFound->GetName())) {
      bAllowed = false;
      if (!pFound->IsBitSet(FCVAR_GAMEDLL))
        Warning("FCVAR_CLIENTCMD_CAN_EXECUTE prevented running command: %s\n", pFound->GetName());
    }
    if (bAllowed) {
      if (!RouteServerSideCommand(pFound, source, command))
        return nullptr;
      if (pFound->IsBitSet(FCVAR_CHEAT) && !CheatsAllowedForCommand(pFound)) {
        Msg("Can't use cheat command %s in multiplayer, unless the server has sv_cheats set to 1.\n",
            pFound->GetName());
      } else if (pFound->IsBitSet(FCVAR_SPONLY) && !Host_IsSinglePlayerGame()) {
        Msg("Can't use command %s in multiplayer.\n", pFound->GetName());
      } else if (pFound->IsBitSet(FCVAR_NOCONSOLE)) {
        Msg("Unknown command \"%s\"\n", pFound->GetName());
      } else {
        pFound->AsConCommand()->Dispatch(command);
        return pFound;
      }
      return nullptr;
    }
  }

  if (ConVar *pVar = Cvar_Command(command, nSlot))
    return pVar;
  if (source == src_command && IsConnected())
    Cmd_ForwardToServer(command);
  else
    ConMsg("Unknown command \"%s\"\n", command[0]);
  return nullptr;
}

void Cmd_ForwardToServer(const CCommand &command) {
  if (HostSystems().DemoIsPlayingBack() || command.ArgC() == 0)
    return;
  // With no server to take it the line would vanish unseen: "status" typed
  // before any map showed nothing at all.
  if (!IsConnected()) {
    ConMsg("Can't \"%s\", not connected\n", command[0]);
    return;
  }
  char line[1024];
  line[0] = '\0';
  if (Q_stricmp(command[0], "cmd")) {
    Q_strncat(line, command[0], sizeof(line));
    Q_strncat(line, " ", sizeof(line));
  }
  if (command.ArgC() > 1)
    Q_strncat(line, command.ArgS(), sizeof(line));
  HostSystems().ClientSendStringCmd(line);
}

void Cmd_AddClientCommandExemption(const char *pName) {
  if (pName && !Exemptions().HasElement(pName))
    Exemptions().Insert(pName, true);
}

bool Cmd_IsClientCommandExempt(const char *pName) { return pName && Exemptions().HasElement(pName); }
