// The dedicated-server program's console and loop.
#include "dedicated_console.h"

#include "basis1/strtools.h"

#include <string>

CDedicatedConsole::CDedicatedConsole(ITextConsoleStreams *pStreams) : m_Console(pStreams) {}

bool CDedicatedConsole::Connect(CreateInterfaceFn factory) {
  m_pServerAPI = static_cast<IDedicatedServerAPI *>(factory(VENGINE_GVDS_API_VERSION, nullptr));
  return m_pServerAPI != nullptr;
}

void CDedicatedConsole::Disconnect() { m_pServerAPI = nullptr; }

void *CDedicatedConsole::QueryInterface(const char *pInterfaceName) {
  return !Q_strcmp(pInterfaceName, VENGINE_DEDICATEDEXPORTS_API_VERSION)
             ? static_cast<IDedicatedExports *>(this)
             : nullptr;
}

void CDedicatedConsole::Sys_Printf(const char *pText) { m_Console.Print(pText); }

void CDedicatedConsole::RunLine(void *pContext, const char *pLine) {
  auto *pSelf = static_cast<CDedicatedConsole *>(pContext);
  std::string text(pLine);
  text += '\n';
  pSelf->m_pServerAPI->PostConsoleCommand(text.c_str());
}

void CDedicatedConsole::RunServer() {
  m_bRanServer = true;
  while (m_pServerAPI->RunFrame()) {
  }
}

void CDedicatedConsole::ProcessConsoleInput() {
  // One line a host frame, so that a line's output comes before the next
  // line is taken, and nothing typed after "quit" runs.
  const CTextConsole::InputState state = m_Console.PollInput(RunLine, this);
  // Ctrl+D on a terminal means "quit"; a pipe or file that ends leaves the
  // server running, as a server started from a script must keep going.
  if (state == CTextConsole::INPUT_ENDED_BY_USER && !m_bQuitPosted) {
    m_bQuitPosted = true;
    m_pServerAPI->PostConsoleCommand("quit\n");
  }
}

CDedicatedConsole &DedicatedConsole() {
  static CDedicatedConsole s_Console;
  return s_Console;
}

void *DedicatedConsoleFactory(const char *pName, int *pReturnCode) {
  const bool bMatch = !Q_strcmp(pName, VENGINE_DEDICATEDEXPORTS_API_VERSION);
  if (pReturnCode)
    *pReturnCode = bMatch ? IFACE_OK : IFACE_FAILED;
  return bMatch ? static_cast<IDedicatedExports *>(&DedicatedConsole()) : nullptr;
}
