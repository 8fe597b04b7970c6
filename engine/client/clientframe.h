// Client frames (snapshots of what one client saw at a tick) and the list
// that keeps them. A stand-in holding only what the relay server's frame
// cache needs: the real frame types replace this header and
// seams/clientframe_seam.cpp.
#pragma once

class CClientFrame {
public:
  explicit CClientFrame(int nTickCount) : tick_count(nTickCount) {}

  int tick_count;
  CClientFrame *m_pNext = nullptr;
};

// Frames in ascending tick order, owned by the list.
class CClientFrameManager {
public:
  CClientFrameManager() = default;
  virtual ~CClientFrameManager();
  CClientFrameManager(const CClientFrameManager &) = delete;
  CClientFrameManager &operator=(const CClientFrameManager &) = delete;

  // Takes the frame, which must be newer than every frame held.
  void AddClientFrame(CClientFrame *pFrame);
  // The frame of exactly that tick, or with bExact false the newest frame at
  // or before it; null when there is none or the tick is negative.
  CClientFrame *GetClientFrame(int nTick, bool bExact = true);
  void DeleteClientFrames();

private:
  CClientFrame *m_pFrames = nullptr;
  CClientFrame *m_pLastFrame = nullptr;
};
