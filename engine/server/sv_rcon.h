// The remote console server: administration tools reach the server over
// TCP with packets framed as net/rcon_framing.h describes. Each accepted
// connection is a listener of the remote-access service; the server moves
// request bodies to it and its responses back, queues what the socket does
// not take, bans addresses that fail to log in too often and collects the
// console output a request produces. Two objects live for the process: the
// remote console and the remote performance-test server. Main thread only.
#pragma once

#include "sv_remoteaccess.h"

#include "basis1/socketcreator.h"

#include <deque>
#include <string>
#include <vector>

// Where redirected console output goes.
enum redirect_t {
  RD_NONE = 0,
  RD_CLIENT = 1, // the client whose command runs
  RD_PACKET = 2, // a connectionless 'l' packet to the address
  RD_SOCKET = 3, // the remote console connections from the address
};

class CRConServer : public ISocketListener {
public:
  explicit CRConServer(bool bPerfTest = false);
  virtual ~CRConServer();

  // The text's address; a port of 0 becomes 27015.
  bool SetAddress(const char *pAddress);
  bool CreateListenSocket();
  bool ConnectToTool(const netadr_t &adr);
  // Drops every connection, then stores the password.
  void SetPassword(const char *pPassword);
  bool HasPassword() const { return !m_Password.empty(); }
  bool IsPassword(const char *pPassword) const;
  void SetLastRequestID(ra_listener_id listener, int32 id);
  bool CloseListenerConnection(ra_listener_id listener);
  void RunFrame();
  // True when the address is now banned.
  bool RecordFailedLogin(const netadr_t &adr);
  void SendRedirectedOutput(const char *pText, const netadr_t &adr);
  int GetConnectionCount() { return m_Socket.GetAcceptedSocketCount(); }

  // Banned addresses are refused at once: a ban for failed logins would
  // otherwise only cost the guesser a reconnect.
  bool ShouldAccept(SOCKET hSocket, const netadr_t &netAdr) override;
  void OnAccepted(SOCKET hSocket, const netadr_t &netAdr, void **ppData) override;
  void OnClosed(SOCKET hSocket, const netadr_t &netAdr, void *pData) override;

  static constexpr int kMaxFailureRecords = 32;
  static constexpr int kMaxFailureTimes = 20;
  static constexpr int kMaxQueuedBuffers = 100;

private:
  struct Connection_t {
    int32 requestId = 0;
    ra_listener_id listener = -1;
    std::vector<uint8> received;
    std::deque<std::vector<uint8>> sendQueue; // oldest first; the front may be partly sent
    size_t frontSent = 0;
  };
  struct FailedLogin_t {
    int count = 0;
    netadr_t address;
    std::vector<float> times;
  };

  Connection_t *ConnectionAt(int i) { return static_cast<Connection_t *>(m_Socket.GetAcceptedSocketData(i)); }
  int FindConnection(const Connection_t *pConnection);
  // False when the connection was closed.
  bool SendToConnection(int index, const uint8 *pData, int nLength, bool bFromQueue);
  // False when the frame must end (a connection closed under it).
  bool ProcessConnection(int index);

  bool m_bPerfTest;
  CSocketCreator m_Socket;
  std::string m_Password;
  netadr_t m_Address;
  bool m_bSocketsClosed = false;
  std::vector<FailedLogin_t> m_FailedLogins;
};

CRConServer &RCONServer();
CRConServer &RPTServer();

// Console output redirection (the console's print entry feeds it while a
// redirect is active).
void SV_BeginOutputRedirect(redirect_t kind, const netadr_t &adr);
void SV_FlushOutputRedirect();
void SV_EndOutputRedirect();
bool SV_IsOutputRedirected();
void SV_AddRedirectedText(const char *pText);
