// Console display sinks: every console print of the service goes to each
// installed display. Any thread may print; a display that prints again from
// inside its own print does not deadlock.
#include "cvar_local.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

void CCvar::InstallConsoleDisplayFunc(IConsoleDisplayFunc *pDisplayFunc) {
  std::lock_guard<std::recursive_mutex> lock(m_DisplayLock);
  if (pDisplayFunc &&
      std::find(m_DisplayFuncs.begin(), m_DisplayFuncs.end(), pDisplayFunc) == m_DisplayFuncs.end())
    m_DisplayFuncs.push_back(pDisplayFunc);
}

void CCvar::RemoveConsoleDisplayFunc(IConsoleDisplayFunc *pDisplayFunc) {
  std::lock_guard<std::recursive_mutex> lock(m_DisplayLock);
  auto it = std::find(m_DisplayFuncs.begin(), m_DisplayFuncs.end(), pDisplayFunc);
  if (it != m_DisplayFuncs.end())
    m_DisplayFuncs.erase(it);
}

void CCvar::Print(PrintKind_t kind, const Color &clr, const char *pFormat, va_list args) const {
  char text[4096];
  vsnprintf(text, sizeof(text), pFormat, args);

  std::lock_guard<std::recursive_mutex> lock(m_DisplayLock);
  // A display may remove itself while printing.
  const std::vector<IConsoleDisplayFunc *> displays = m_DisplayFuncs;
  for (IConsoleDisplayFunc *pDisplay : displays) {
    switch (kind) {
    case PRINT_COLOR:
      pDisplay->ColorPrint(clr, text);
      break;
    case PRINT_PLAIN:
      pDisplay->Print(text);
      break;
    case PRINT_DEVELOPER:
      pDisplay->DPrint(text);
      break;
    }
  }
}

void CCvar::ConsoleColorPrintf(const Color &clr, const char *pFormat, ...) const {
  va_list args;
  va_start(args, pFormat);
  Print(PRINT_COLOR, clr, pFormat, args);
  va_end(args);
}

void CCvar::ConsolePrintf(const char *pFormat, ...) const {
  va_list args;
  va_start(args, pFormat);
  Print(PRINT_PLAIN, Color(), pFormat, args);
  va_end(args);
}

void CCvar::ConsoleDPrintf(const char *pFormat, ...) const {
  va_list args;
  va_start(args, pFormat);
  Print(PRINT_DEVELOPER, Color(), pFormat, args);
  va_end(args);
}
