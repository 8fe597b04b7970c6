// A blocking UDP socket for one-shot exchanges outside the engine's socket
// layer (the game-statistics upload sends a report and waits for one reply).
// Bound to any local address on a port the system picks. One thread at a
// time; the waits block that thread.
#pragma once

#include "basis1/netadr.h"

class CBlockingUDPSocket {
public:
  // Creates and binds the socket; IsValid tells whether that worked (a
  // failed bind leaves it valid: the system binds it at the first send).
  CBlockingUDPSocket();
  virtual ~CBlockingUDPSocket();
  CBlockingUDPSocket(const CBlockingUDPSocket &) = delete;
  CBlockingUDPSocket &operator=(const CBlockingUDPSocket &) = delete;

  bool IsValid() const { return m_Socket >= 0; }
  // The bound port, 0 when unknown.
  int GetLocalPort() const;

  // One datagram; true unless the system reports an error.
  bool SendSocketMessage(const netadr_t &to, const unsigned char *pData, int nLength);
  // Waits until a datagram can be read or the time passes; true when one
  // is waiting, false on time-out or error.
  bool WaitForMessage(float flSeconds);
  // Receives one datagram into pBuffer and puts a zero byte behind it:
  // the bytes received, or 0 on error or when the datagram does not fit in
  // nSize - 1 bytes. pFrom gets the sender (cleared first).
  int ReceiveSocketMessage(netadr_t *pFrom, unsigned char *pBuffer, int nSize);

private:
  int m_Socket = -1;
};
