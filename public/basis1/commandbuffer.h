// CCommandBuffer: console text split into single commands, ordered by the
// tick at which each is due, and handed out one at a time, tokenized. The
// texts live in one fixed 8192-character area and the entries in a pooled
// list, so queuing allocates nothing per command. Not locked: the owner
// serialises all use (the engine's command lock).
//
// A batch: BeginProcessingCommands(n ticks), DequeueNextCommand() until it
// answers false (running GetCommand() each time), EndProcessingCommands().
// Text added while a command runs, due now, runs next, before what was
// already queued for the tick.
#pragma once

#include "basis1/ccommand.h"
#include "basis1/utllinkedlist.h"

class CCommandBuffer {
public:
  enum { ARGS_BUFFER_LENGTH = 8192 };

  CCommandBuffer();
  CCommandBuffer(const CCommandBuffer &) = delete;
  CCommandBuffer &operator=(const CCommandBuffer &) = delete;

  // Queues every command of the text, due after nTickDelay ticks. Commands
  // end at ';' outside quotes and at every line break; "//" comments out the
  // rest of a line. False when a command was too long or did not fit (the
  // commands before it stay queued).
  bool AddText(const char *pText, int nTickDelay = 0);

  void BeginProcessingCommands(int nDeltaTicks);
  // Makes the next due command current; false when none is due in the batch.
  bool DequeueNextCommand();
  // Ends the batch: overdue commands left in the buffer are dropped with a
  // warning.
  void EndProcessingCommands();
  bool IsProcessingCommands() const { return m_bIsProcessingCommands; }
  const CCommand &GetCommand() const { return m_CurrentCommand; }

  // Ticks a bare "wait" delays the rest of its line, when waiting is on.
  void SetWaitDelay(int nTickDelay) { m_nWaitDelayTicks = nTickDelay; }
  // "wait" is an ordinary command unless this is switched on; nothing in
  // the engine switches it on.
  void SetWaitEnabled(bool bEnable) { m_bWaitEnabled = bEnable; }

  int GetCurrentTick() const { return m_nCurrentTick; }
  int GetCommandCount() const { return m_Commands.Count(); }

private:
  struct Command_t {
    int m_nTick;
    int m_nFirstArgS;
    int m_nBufferSize;
  };

  bool InsertCommand(const char *pArgS, int nCommandSize, int nTick);
  void Compact();
  // The length of the command starting at pText (comments left out) and,
  // through pNext, where the following one starts.
  static int GetNextCommandLength(const char *pText, int nMaxLen, int *pNext);

  char m_pArgSBuffer[ARGS_BUFFER_LENGTH];
  int m_nArgSBufferSize;
  int m_nLastUsedArgSSize;
  CUtlLinkedList<Command_t, int> m_Commands;
  int m_nCurrentTick;
  int m_nLastTickToProcess;
  int m_nWaitDelayTicks;
  int m_hNextCommand;
  bool m_bIsProcessingCommands;
  bool m_bWaitEnabled;
  CCommand m_CurrentCommand;
};
