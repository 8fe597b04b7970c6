// CDedicatedConsole: what the dedicated-server program serves the engine as
// "VENGINE_DEDICATEDEXPORTS_API_VERSION003". The engine's console text goes
// to a text console on the process's standard streams; the program's loop
// (RunServer, called by the engine once it has started) runs engine frames
// until the engine quits, and each host frame takes one command line typed
// or piped on standard input (ProcessConsoleInput). Main thread, except
// Sys_Printf.
#pragma once

#include "appframework/baseappsystem.h"
#include "idedicatedserverapi.h"
#include "textconsole/textconsole.h"

class CDedicatedConsole final : public CBaseAppSystem<IDedicatedExports> {
public:
  explicit CDedicatedConsole(ITextConsoleStreams *pStreams = TextConsole_ProcessStreams());

  bool Connect(CreateInterfaceFn factory) override;
  void Disconnect() override;
  void *QueryInterface(const char *pInterfaceName) override;

  void Sys_Printf(const char *pText) override;
  void RunServer() override;
  bool IsGuiDedicatedServer() override { return false; }
  void ProcessConsoleInput() override;

  // Whether the engine ever ran the server loop: a start that failed never
  // gets that far.
  bool RanServer() const { return m_bRanServer; }

private:
  static void RunLine(void *pContext, const char *pLine);

  CTextConsole m_Console;
  IDedicatedServerAPI *m_pServerAPI = nullptr;
  bool m_bQuitPosted = false;
  bool m_bRanServer = false;
};

// The program's one console, served through the group's factory.
CDedicatedConsole &DedicatedConsole();
void *DedicatedConsoleFactory(const char *pName, int *pReturnCode);
