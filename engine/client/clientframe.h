// Client frames: which entities one entity update held, for one server tick,
// and the tick-ordered list that keeps them so that the next delta update
// can find the frame it refers to. The client state keeps one list; the game
// server keeps one per client for the snapshots it sends, and the relay
// copies frames. Frames come from the list's own pool: allocate, fill, then
// add (the list owns it from then on) or, when the update failed, free it
// with FreeUnlistedFrame. One thread at a time, no locking.
#pragma once

#include "basehandle.h"
#include "basis1/bitvec.h"
#include "basis1/mempool.h"

#include <bitset>

class CFrameSnapshot;

using CEntityTransmitBits = CBitVec<MAX_EDICTS>;

class CClientFrame {
public:
  CClientFrame();
  virtual ~CClientFrame();
  CClientFrame(const CClientFrame &) = delete;
  CClientFrame &operator=(const CClientFrame &) = delete;

  // Pooled frames come from their manager's pool; a kind made one by one
  // (the relay's) answers false and the list deletes it instead.
  virtual bool IsPoolAllocated() { return true; }
  // Binds the frame to a server snapshot with a reference of its own, which
  // it drops when it is bound to another or destroyed.
  void SetSnapshot(CFrameSnapshot *pSnapshot);

  int m_nLastEntity = 0; // highest entity index written into the frame
  int m_nTickCount = 0;  // server tick the frame belongs to
  CClientFrame *m_pNextFrame = nullptr;
  CEntityTransmitBits m_TransmitBits; // entities present in the frame
  // Entities the relay always sends; owned, allocated for relay connections.
  CEntityTransmitBits *m_pRelayAlwaysBits = nullptr;
  // The server snapshot the frame was built from, referenced while the
  // frame holds it (SetSnapshot); null on the client.
  CFrameSnapshot *m_pFrameSnapshot = nullptr;
  // On the server: the client's baselines-sent set while this frame may
  // become its new baseline; the delta writer marks every entity it sent
  // against a class baseline. Not owned; null otherwise.
  std::bitset<MAX_EDICTS> *m_pFromBaselineSent = nullptr;
};

class CClientFrameManager {
public:
  CClientFrameManager();
  virtual ~CClientFrameManager();
  CClientFrameManager(const CClientFrameManager &) = delete;
  CClientFrameManager &operator=(const CClientFrameManager &) = delete;

  // An empty frame from the pool; null when the pool cannot grow.
  CClientFrame *AllocateFrame();
  // Appends a frame later than every frame held; answers the new count.
  int AddClientFrame(CClientFrame *pFrame);
  // The frame of exactly that tick. Not exact: the latest frame before it,
  // or the first frame when even that one is later. Null for a negative
  // tick or an empty list.
  CClientFrame *GetClientFrame(int nTick, bool bExact = true);
  // Deletes the frames below nTick; a negative tick deletes all.
  void DeleteClientFrames(int nTick);
  // Deletes the frames at nTick and later.
  void DeleteClientFramesFrom(int nTick);
  void DropOldestFrame();
  // Deletes a frame that never joined the list and answers true; a listed
  // frame is left alone (false).
  bool FreeUnlistedFrame(CClientFrame *pFrame);

  int CountClientFrames() const;
  CClientFrame *GetFirstClientFrame() const { return m_pFirstFrame; }

private:
  void FreeFrame(CClientFrame *pFrame);

  CClientFrame *m_pFirstFrame = nullptr;
  CMemoryPool m_FramePool;
};
