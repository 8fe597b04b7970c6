// Queuing console text by due tick and handing it out one command at a time.
#include "basis1/commandbuffer.h"

#include "basis0/dbg.h"
#include "basis1/strtools.h"
#include "basis1/utlbuffer.h"

#include <climits>
#include <cstring>

namespace {

// A tick plus a delay, held inside the int range.
int AddTicks(int nTick, int nDelay) {
  const long long sum = (long long)nTick + nDelay;
  return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : int(sum);
}

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The delay after a "wait": the C integer that follows (blanks, an optional
// sign, digits; 0 when no digits come), or the default when nothing does.
int ReadWaitDelay(const char *pText, int nLen, int nDefault) {
  int i = 0;
  while (i < nLen && IsBlank(pText[i]))
    ++i;
  if (i == nLen)
    return nDefault;
  bool bNegative = false;
  if (pText[i] == '+' || pText[i] == '-')
    bNegative = pText[i++] == '-';
  long long value = 0;
  for (; i < nLen && pText[i] >= '0' && pText[i] <= '9'; ++i) {
    value = value * 10 + (pText[i] - '0');
    if (value > INT_MAX)
      value = INT_MAX;
  }
  return int(bNegative ? -value : value);
}

} // namespace

CCommandBuffer::CCommandBuffer() : m_Commands(32, 32) {
  m_pArgSBuffer[0] = 0;
  m_nArgSBufferSize = ARGS_BUFFER_LENGTH;
  m_nLastUsedArgSSize = 0;
  m_nCurrentTick = 0;
  m_nLastTickToProcess = -1;
  m_nWaitDelayTicks = 1;
  m_hNextCommand = m_Commands.InvalidIndex();
  m_bIsProcessingCommands = false;
  m_bWaitEnabled = false;
}

int CCommandBuffer::GetNextCommandLength(const char *pText, int nMaxLen, int *pNext) {
  bool bInQuotes = false;
  bool bInComment = false;
  int nCommandLength = -1;
  int i = 0;
  for (; i < nMaxLen; ++i) {
    const char c = pText[i];
    // A line break ends the command even inside quotes.
    if (c == '\n')
      break;
    if (bInComment)
      continue;
    if (c == '"') {
      bInQuotes = !bInQuotes;
    } else if (!bInQuotes) {
      if (c == '/' && i + 1 < nMaxLen && pText[i + 1] == '/') {
        bInComment = true;
        nCommandLength = i;
        ++i;
      } else if (c == ';') {
        break;
      }
    }
  }
  *pNext = i + 1;
  return bInComment ? nCommandLength : i;
}

bool CCommandBuffer::AddText(const char *pText, int nTickDelay) {
  if (!pText)
    return true;
  int nTick = AddTicks(m_nCurrentTick, nTickDelay);
  const int nTextLen = Q_strlen(pText);

  for (int nStart = 0; nStart < nTextLen;) {
    const char *pCommand = pText + nStart;
    int nNext = 0;
    const int nCommandLength = GetNextCommandLength(pCommand, nTextLen - nStart, &nNext);
    nStart += nNext;
    if (nCommandLength <= 0)
      continue;

    // The first word decides whether this is a command at all.
    char token[CCommand::COMMAND_MAX_LENGTH];
    const int room = nCommandLength + 1 < int(sizeof(token)) ? nCommandLength + 1 : int(sizeof(token));
    CUtlBuffer parse(pCommand, nCommandLength, CUtlBuffer::TEXT_BUFFER | CUtlBuffer::READ_ONLY);
    if (parse.ParseToken(CCommand::DefaultBreakSet(), token, room) <= 0)
      continue;

    if (m_bWaitEnabled && !Q_stricmp(token, "wait")) {
      const int nRead = parse.TellGet();
      const int nDelay = ReadWaitDelay(pCommand + nRead, nCommandLength - nRead, m_nWaitDelayTicks);
      // Waiting never moves commands back in time.
      nTick = AddTicks(nTick, nDelay > 0 ? nDelay : 0);
      continue;
    }
    if (!InsertCommand(pCommand, nCommandLength, nTick))
      return false;
  }
  return true;
}

// pArgS runs on to the end of the added text; the warning shows all of it.
bool CCommandBuffer::InsertCommand(const char *pArgS, int nCommandSize, int nTick) {
  if (nCommandSize >= CCommand::COMMAND_MAX_LENGTH - 1) {
    Warning("WARNING: Command too long... ignoring!\n%s\n", pArgS);
    return false;
  }
  if (m_nLastUsedArgSSize + nCommandSize + 1 > m_nArgSBufferSize) {
    Compact();
    if (m_nLastUsedArgSSize + nCommandSize + 1 > m_nArgSBufferSize)
      return false;
  }

  Command_t command;
  command.m_nTick = nTick;
  command.m_nFirstArgS = m_nLastUsedArgSSize;
  command.m_nBufferSize = nCommandSize + 1;

  memcpy(&m_pArgSBuffer[m_nLastUsedArgSSize], pArgS, size_t(nCommandSize));
  m_pArgSBuffer[m_nLastUsedArgSSize + nCommandSize] = 0;

  // Where the entry goes: while processing, a command due now runs before
  // the next one to hand out; otherwise after every entry due no later.
  int hBefore = m_Commands.InvalidIndex();
  if (m_bIsProcessingCommands && nTick <= m_nCurrentTick) {
    hBefore = m_hNextCommand;
  } else {
    for (int i = m_Commands.Head(); i != m_Commands.InvalidIndex(); i = m_Commands.Next(i)) {
      if (m_Commands[i].m_nTick > nTick) {
        hBefore = i;
        break;
      }
    }
  }
  if (m_Commands.InsertBefore(hBefore, command) == m_Commands.InvalidIndex())
    return false;
  m_nLastUsedArgSSize += nCommandSize + 1;
  return true;
}

void CCommandBuffer::Compact() {
  // The texts move in list order, which need not be their order in the
  // area, so they go through a copy.
  char tempBuffer[ARGS_BUFFER_LENGTH];
  int nUsed = 0;
  for (int i = m_Commands.Head(); i != m_Commands.InvalidIndex(); i = m_Commands.Next(i)) {
    Command_t &command = m_Commands[i];
    Assert(nUsed + command.m_nBufferSize <= ARGS_BUFFER_LENGTH);
    memcpy(&tempBuffer[nUsed], &m_pArgSBuffer[command.m_nFirstArgS], size_t(command.m_nBufferSize));
    command.m_nFirstArgS = nUsed;
    nUsed += command.m_nBufferSize;
  }
  memcpy(m_pArgSBuffer, tempBuffer, size_t(nUsed));
  m_nLastUsedArgSSize = nUsed;
}

void CCommandBuffer::BeginProcessingCommands(int nDeltaTicks) {
  if (nDeltaTicks == 0)
    return;
  Assert(!m_bIsProcessingCommands);
  m_bIsProcessingCommands = true;
  m_nLastTickToProcess = AddTicks(m_nCurrentTick, nDeltaTicks - 1);
  m_hNextCommand = m_Commands.Head();
}

bool CCommandBuffer::DequeueNextCommand() {
  m_CurrentCommand.Reset();
  if (!m_bIsProcessingCommands)
    return false;
  const int hHead = m_Commands.Head();
  if (hHead == m_Commands.InvalidIndex())
    return false;
  const Command_t &command = m_Commands[hHead];
  if (command.m_nTick > m_nLastTickToProcess)
    return false;

  m_nCurrentTick = command.m_nTick;
  if (command.m_nBufferSize > 1)
    m_CurrentCommand.Tokenize(&m_pArgSBuffer[command.m_nFirstArgS]);

  m_Commands.Remove(hHead);
  m_hNextCommand = m_Commands.Head();
  return true;
}

void CCommandBuffer::EndProcessingCommands() {
  if (!m_bIsProcessingCommands)
    return;
  m_bIsProcessingCommands = false;
  m_nCurrentTick = AddTicks(m_nLastTickToProcess, 1);
  m_hNextCommand = m_Commands.InvalidIndex();

  if (m_Commands.Count() == 0) {
    m_nLastUsedArgSSize = 0;
    return;
  }
  for (int i = m_Commands.Head(); i != m_Commands.InvalidIndex(); i = m_Commands.Head()) {
    const Command_t &command = m_Commands[i];
    if (command.m_nTick >= m_nCurrentTick)
      break;
    Warning("Warning: Skipping command %s\n", &m_pArgSBuffer[command.m_nFirstArgS]);
    m_Commands.Remove(i);
  }
  Compact();
}
