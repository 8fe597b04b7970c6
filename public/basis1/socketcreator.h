// A small TCP connection manager: one listening socket and a list of
// connected sockets (accepted ones and ones it connected itself), all
// non-blocking. Every arrival and departure is reported to a listener.
// One thread per object: the owner calls RunFrame from its frame.
#pragma once

#include "basis1/netadr.h"
#include "basis1/utlvector.h"
#include "os/os_socket.h"

class ISocketListener {
public:
  // False refuses the connection, which is then closed.
  virtual bool ShouldAccept(SOCKET hSocket, const netadr_t &netAdr) = 0;
  // Called after the connection's record is added; *ppData starts null and
  // what the listener leaves there is kept as the record's data.
  virtual void OnAccepted(SOCKET hSocket, const netadr_t &netAdr, void **ppData) = 0;
  // Called before the socket is closed.
  virtual void OnClosed(SOCKET hSocket, const netadr_t &netAdr, void *pData) = 0;

protected:
  ~ISocketListener() = default;
};

class CSocketCreator {
public:
  explicit CSocketCreator(ISocketListener *pListener = nullptr);
  ~CSocketCreator();
  CSocketCreator(const CSocketCreator &) = delete;
  CSocketCreator &operator=(const CSocketCreator &) = delete;

  // Accepts at most one pending connection per call.
  void RunFrame();

  // Listens on the address (on every interface when bListenOnAllInterfaces,
  // keeping the port) with a backlog of 2; any listening socket is closed
  // first. Failures are warned about and return false.
  bool CreateListenSocket(const netadr_t &netAdr, bool bListenOnAllInterfaces = false);
  void CloseListenSocket();

  // Connects to a server, waiting at most a second. The index of the new
  // connection, or -1. With bCloseOtherConnections every other connection
  // is closed first.
  int ConnectToServer(const netadr_t &netAdr, bool bCloseOtherConnections);

  // Later connections move down one place. Indices at or past the count are
  // ignored.
  void CloseAcceptedSocket(int nIndex);
  void CloseAllAcceptedSockets();

  bool IsListening() const { return m_hListenSocket != INVALID_SOCKET; }
  int GetAcceptedSocketCount() const { return m_hAcceptedSockets.Count(); }
  SOCKET GetAcceptedSocketHandle(int nIndex) const { return m_hAcceptedSockets[nIndex].m_hSocket; }
  const netadr_t &GetAcceptedSocketAddress(int nIndex) const { return m_hAcceptedSockets[nIndex].m_Address; }
  void *GetAcceptedSocketData(int nIndex) const { return m_hAcceptedSockets[nIndex].m_pData; }

private:
  struct AcceptedSocket_t {
    SOCKET m_hSocket;
    netadr_t m_Address;
    void *m_pData;
  };

  void ProcessAccept();
  // No Nagle delay, address reuse, non-blocking; false when the socket
  // cannot be made non-blocking and must not be used.
  bool ConfigureSocket(SOCKET hSocket);
  // Keeps a new connection unless the listener refuses it; its index or -1
  // (the socket is then closed).
  int AddConnection(SOCKET hSocket, const netadr_t &netAdr);

  ISocketListener *m_pListener;
  CUtlVector<AcceptedSocket_t> m_hAcceptedSockets;
  SOCKET m_hListenSocket;
  netadr_t m_ListenAddress;
};

// The Winsock symbolic name of an error number ("WSAEWOULDBLOCK"), or
// "UNKNOWN ERROR".
const char *SocketErrorString(int nError);
// The calling thread's last socket error is would-block.
bool SocketWouldBlock();
