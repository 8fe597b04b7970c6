// The network console: line-based access to the engine console over plain
// TCP. Each line a connection types runs as a console command; console
// output is echoed to every authenticated connection with "\r\n" line
// ends. Configured from the command line only: -netconport <port> listens
// on every interface, -netconpassword <text> makes connections send
// "PASS <text>" first. Main thread only; all sockets are non-blocking.
#pragma once

#include "basis1/netadr.h"
#include "basis1/socketcreator.h"

class CNetConsoleMgr final : public ISocketListener {
public:
  // Reads the command line and starts listening when a port is given.
  CNetConsoleMgr();

  bool IsActive() const { return m_bActive; }
  // Accepts connections and runs the lines that arrived.
  void RunFrame();
  // Every piece of console output.
  void SendConsoleOutput(const char *pText);

  bool ShouldAccept(SOCKET, const netadr_t &) override { return true; }
  void OnAccepted(SOCKET hSocket, const netadr_t &netAdr, void **ppData) override;
  void OnClosed(SOCKET hSocket, const netadr_t &netAdr, void *pData) override;

  static constexpr int kMaxLine = 2048; // 2047 characters are kept

  struct Connection_t {
    SOCKET hSocket = INVALID_SOCKET;
    int nInputLength = 0;
    char szInput[kMaxLine] = {};
    bool bAuthenticated = false;
    bool bInputOnly = false;
  };

private:
  // False when the connection must be closed.
  bool ReadConnection(Connection_t *pConnection);
  void ParseInput(Connection_t *pConnection, const char *pData, int nLength);
  void RunLine(Connection_t *pConnection);

  CSocketCreator m_Socket;
  char m_Password[256] = {};
  netadr_t m_Address;
  bool m_bActive = false;
  bool m_bPasswordSet = false;
  bool m_bSending = false; // a send's own warnings are not echoed again
};

// Creates the manager once; a second call does nothing.
void InitNetConsole();
// The manager, or null before InitNetConsole.
CNetConsoleMgr *NetConsole();
// Destroys it (console shutdown).
void ShutdownNetConsole();
