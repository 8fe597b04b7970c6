// CCommand: one console command line split into an argument vector. Every
// command handler of every module receives one. A fixed-size value object:
// no allocation, safe on any input (over-long lines are refused, arguments
// beyond 64 dropped).
#pragma once

#include "basis0/platform.h"

struct characterset_t;

class CCommand {
public:
  enum { COMMAND_MAX_ARGC = 64, COMMAND_MAX_LENGTH = 512 };

  CCommand();
  // From ready arguments: the line becomes them joined by blanks, each
  // argument that holds a blank in double quotes. Arguments past the limits
  // are dropped.
  CCommand(int nArgC, const char **ppArgV);
  // Copies point into their own buffers.
  CCommand(const CCommand &other);
  CCommand &operator=(const CCommand &other);

  // Splits the line at white space and at the break characters (null: the
  // default set); a double-quoted text is one argument, "//" starts a
  // comment. False, with the object empty, for a null line, a line of 511
  // characters or more, or arguments that overflow the argument area.
  bool Tokenize(const char *pCommand, const characterset_t *pBreakSet = nullptr);
  void Reset();

  int ArgC() const { return m_nArgc; }
  const char **ArgV() const { return m_nArgc ? const_cast<const char **>(m_ppArgv) : nullptr; }
  // The line from the second argument on (its opening quote included), or
  // the empty text.
  const char *ArgS() const { return m_nArgv0Size ? &m_pArgSBuffer[m_nArgv0Size] : ""; }
  // The whole line, or the empty text when there are no arguments.
  const char *GetCommandString() const { return m_nArgc ? m_pArgSBuffer : ""; }
  // Argument i, or the empty text outside 0..ArgC()-1.
  const char *Arg(int nIndex) const { return nIndex >= 0 && nIndex < m_nArgc ? m_ppArgv[nIndex] : ""; }
  const char *operator[](int nIndex) const { return Arg(nIndex); }

  // The argument after the first one (from index 1 on) equal to pName, any
  // ASCII case; the empty text when that one is last; null when none is.
  const char *FindArg(const char *pName) const;

  // The shared default break set: the characters "{}()':".
  static const characterset_t *DefaultBreakSet();

private:
  int m_nArgc;
  // Offset in m_pArgSBuffer where the second argument starts; 0 when none.
  int m_nArgv0Size;
  char m_pArgSBuffer[COMMAND_MAX_LENGTH];
  char m_pArgvBuffer[COMMAND_MAX_LENGTH];
  const char *m_ppArgv[COMMAND_MAX_ARGC];
};
