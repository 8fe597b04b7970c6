// Splitting a console command line into arguments.
#include "basis1/ccommand.h"

#include "basis0/dbg.h"
#include "basis1/characterset.h"
#include "basis1/strtools.h"
#include "basis1/utlbuffer.h"

#include <cstring>

const characterset_t *CCommand::DefaultBreakSet() {
  static const characterset_t s_BreakSet = [] {
    characterset_t set;
    CharacterSetBuild(&set, "{}()':");
    return set;
  }();
  return &s_BreakSet;
}

CCommand::CCommand() {
  DefaultBreakSet();
  Reset();
}

CCommand::CCommand(int nArgC, const char **ppArgV) {
  DefaultBreakSet();
  Reset();
  if (nArgC <= 0 || !ppArgV)
    return;

  int argvUsed = 0;
  int lineUsed = 0;
  for (int i = 0; i < nArgC && m_nArgc < COMMAND_MAX_ARGC; ++i) {
    const char *pArg = ppArgV[i] ? ppArgV[i] : "";
    const int len = Q_strlen(pArg);
    const bool bQuote = strchr(pArg, ' ') != nullptr;
    // Room in the line for a separating blank, the quotes and the terminator.
    const int lineNeed = (i > 0 ? 1 : 0) + len + (bQuote ? 2 : 0);
    if (argvUsed + len + 1 > COMMAND_MAX_LENGTH || lineUsed + lineNeed + 1 > COMMAND_MAX_LENGTH)
      break;

    memcpy(&m_pArgvBuffer[argvUsed], pArg, size_t(len) + 1);
    m_ppArgv[m_nArgc++] = &m_pArgvBuffer[argvUsed];
    argvUsed += len + 1;

    if (i > 0)
      m_pArgSBuffer[lineUsed++] = ' ';
    if (bQuote)
      m_pArgSBuffer[lineUsed++] = '"';
    memcpy(&m_pArgSBuffer[lineUsed], pArg, size_t(len));
    lineUsed += len;
    if (bQuote)
      m_pArgSBuffer[lineUsed++] = '"';
    m_pArgSBuffer[lineUsed] = 0;
    if (i == 0)
      m_nArgv0Size = len;
  }
}

CCommand::CCommand(const CCommand &other) { *this = other; }

CCommand &CCommand::operator=(const CCommand &other) {
  if (this == &other)
    return *this;
  m_nArgc = other.m_nArgc;
  m_nArgv0Size = other.m_nArgv0Size;
  memcpy(m_pArgSBuffer, other.m_pArgSBuffer, sizeof(m_pArgSBuffer));
  memcpy(m_pArgvBuffer, other.m_pArgvBuffer, sizeof(m_pArgvBuffer));
  for (int i = 0; i < m_nArgc; ++i)
    m_ppArgv[i] = m_pArgvBuffer + (other.m_ppArgv[i] - other.m_pArgvBuffer);
  return *this;
}

void CCommand::Reset() {
  m_nArgc = 0;
  m_nArgv0Size = 0;
  m_pArgSBuffer[0] = 0;
}

bool CCommand::Tokenize(const char *pCommand, const characterset_t *pBreakSet) {
  Reset();
  if (!pCommand)
    return false;
  if (!pBreakSet)
    pBreakSet = DefaultBreakSet();

  const size_t len = strlen(pCommand);
  if (len >= size_t(COMMAND_MAX_LENGTH - 1)) {
    Warning("CCommand::Tokenize: Encountered command which overflows the tokenizer buffer.. Skipping!\n");
    return false;
  }
  memcpy(m_pArgSBuffer, pCommand, len + 1);

  CUtlBuffer parse(m_pArgSBuffer, int(len), CUtlBuffer::TEXT_BUFFER | CUtlBuffer::READ_ONLY);
  int argvUsed = 0;
  while (parse.IsValid() && m_nArgc < COMMAND_MAX_ARGC) {
    char *pArg = &m_pArgvBuffer[argvUsed];
    const int room = COMMAND_MAX_LENGTH - argvUsed;
    const int startGet = parse.TellGet();
    const int size = parse.ParseToken(pBreakSet, pArg, room);
    if (size < 0)
      break;
    if (size == room) {
      Reset();
      return false;
    }

    if (m_nArgc == 1) {
      // The argument string starts at the second argument, at its opening
      // quote when it has one.
      int pos = parse.TellGet();
      if (pos > 0 && m_pArgSBuffer[pos - 1] == '"')
        --pos;
      pos -= size;
      if (pos - 1 >= startGet && m_pArgSBuffer[pos - 1] == '"')
        --pos;
      Assert(pos > 0);
      m_nArgv0Size = pos;
    }

    m_ppArgv[m_nArgc++] = pArg;
    if (m_nArgc >= COMMAND_MAX_ARGC)
      Warning("CCommand::Tokenize: Encountered command which overflows the argument buffer.. Clamped!\n");
    argvUsed += size + 1;
  }
  return true;
}

const char *CCommand::FindArg(const char *pName) const {
  for (int i = 1; i < m_nArgc; ++i) {
    if (!Q_stricmp(m_ppArgv[i], pName))
      return i + 1 < m_nArgc ? m_ppArgv[i + 1] : "";
  }
  return nullptr;
}
