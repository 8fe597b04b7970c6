// Command-system internals shared by its source files.
#pragma once

#include "basis0/threadtools.h"

class CCommandBuffer;

// The recursive command lock around every buffer access.
CThreadFastMutex &Cmd_Lock();
class CCmdLockGuard {
public:
  CCmdLockGuard() { Cmd_Lock().Lock(); }
  ~CCmdLockGuard() { Cmd_Lock().Unlock(); }
  CCmdLockGuard(const CCmdLockGuard &) = delete;
  CCmdLockGuard &operator=(const CCmdLockGuard &) = delete;
};

// The alias text for a name (ignoring case), or null.
const char *Cmd_FindAlias(const char *pName);

// The slot of the buffer that queued text of a running command goes to.
int Cmd_ActiveSlot();
// The slot whose buffer is executing now (the active one first), so that
// text run "at once" joins the running batch; the active slot when none is.
int Cmd_ExecutingSlot();

// Executes commands of a processing buffer at once until it holds only
// nCommandsLeft commands (those queued before the new text).
void Cbuf_ExecuteUntil(int nSlot, int nCommandsLeft);

class CCommand;
// Handles a marker command: the token, a letter and a code.
void Cmd_HandleExecutionMarker(const CCommand &command);

// Link anchors: the files that only define console commands, kept in the
// engine by Cmd_Init's reference.
