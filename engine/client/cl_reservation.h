// Lobby reservations: the operation a caller of ReserveServer holds while
// the server is asked to keep itself for a lobby, and the block of the
// reservation request (see cl_reservation.cpp for its layout and cipher).
#pragma once

#include "basis1/netadr.h"

#include <cstdint>

class bf_write;
class CBaseClientState;
class KeyValues;

// An operation that finishes later; its owner polls or is called back.
class IMatchAsyncOperation {
public:
  enum State_t { AOS_RUNNING = 0, AOS_ABORTING = 1, AOS_ABORTED = 2, AOS_FAILED = 3, AOS_SUCCEEDED = 4 };

  virtual bool IsFinished() = 0;
  virtual State_t GetState() = 0;
  // The result: for a reservation that succeeded, the server's address as
  // text (valid while the operation lives); 0 otherwise.
  virtual uint64_t GetResult() = 0;
  virtual void Abort() = 0;
  // Frees the operation; the client state forgets it first.
  virtual void Release() = 0;

protected:
  virtual ~IMatchAsyncOperation() = default;
};

class CAsyncOperation_ReserveServer final : public IMatchAsyncOperation {
public:
  explicit CAsyncOperation_ReserveServer(CBaseClientState *pOwner) : m_pOwner(pOwner) {}

  bool IsFinished() override { return m_eState > AOS_ABORTING; }
  State_t GetState() override { return m_eState; }
  uint64_t GetResult() override;
  void Abort() override {}
  void Release() override;

  void Finish(bool bSuccess, const netadr_t &adr);
  // The client state is going away; Release no longer reaches it.
  void DetachOwner() { m_pOwner = nullptr; }

private:
  ~CAsyncOperation_ReserveServer() override = default;

  State_t m_eState = AOS_RUNNING;
  netadr_t m_Address;
  char m_szAddress[64] = {};
  CBaseClientState *m_pOwner;
};

// Appends the reservation request's length and enciphered block: the
// marker, the cookie, the settings' binary key-values form and zero padding
// to a multiple of 8. False, with nothing appended, when the settings'
// binary form is longer than CL_MAX_RESERVE_SETTINGS.
bool CL_WriteReservationBlock(bf_write &buf, int nChallenge, uint64_t uiCookie, KeyValues *pSettings);
