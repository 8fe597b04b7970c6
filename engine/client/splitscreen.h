// The split-screen manager: which slots (each a local player with its own
// client state) are in use, and, per thread, which slot is active and
// whether the local player may be resolved. The engine supports one slot,
// so slot 0 (which owns the connection) is the only one; the operations are
// written for any capacity. Slot records change on the main thread only;
// the active slot and the resolvable flag belong to the calling thread.
#pragma once

class CClientState;

constexpr int MAX_SPLITSCREEN_SLOTS = 1;

class CSplitScreen {
public:
  // Slot 0 in use with the base client state; this thread becomes the one
  // whose active slot steers the connection.
  bool Init();
  void Shutdown();

  // A slot for another local player (entity index); a slot in use is left
  // as it is.
  bool AddSplitScreenUser(int nSlot, int nPlayerEntity);
  bool RemoveSplitScreenUser(int nSlot, int nPlayerEntity);

  int GetActiveSplitScreenPlayerSlot() const;
  // Clamped to the usable slots; answers the previous active slot.
  int SetActiveSplitScreenPlayerSlot(int nSlot);
  bool IsValidSplitScreenSlot(int nSlot) const;
  int FirstValidSplitScreenSlot() const { return 0; }
  // -1 after the last slot in use.
  int NextValidSplitScreenSlot(int nPreviousSlot) const;
  int GetUserCount() const { return m_nUserCount; }
  // The slot's player entity index; -1 for a slot not valid.
  int GetSplitScreenPlayer(int nSlot) const;
  bool IsSlotDisconnected(int nSlot) const;
  void SetSlotDisconnected(int nSlot, bool bDisconnected);
  // Answers the previous value.
  bool SetLocalPlayerIsResolvable(const char *pFile, int nLine, bool bResolvable);
  bool IsLocalPlayerResolvable() const;

  // The usable slots: the server library's split-screen players, 1 up to
  // the capacity.
  void SetUsableSlots(int nSlots);
  int UsableSlots() const { return m_nUsableSlots; }

private:
  bool m_bInUse[MAX_SPLITSCREEN_SLOTS] = {};
  int m_nUserCount = 0;
  int m_nUsableSlots = 1;
  bool m_bInitialized = false;
};

CSplitScreen &SplitScreen();

// Makes a slot active (and the local player resolvable) for a scope.
class CSetActiveSplitScreenPlayerGuard {
public:
  CSetActiveSplitScreenPlayerGuard(const char *pFile, int nLine, int nSlot);
  ~CSetActiveSplitScreenPlayerGuard();
  CSetActiveSplitScreenPlayerGuard(const CSetActiveSplitScreenPlayerGuard &) = delete;
  CSetActiveSplitScreenPlayerGuard &operator=(const CSetActiveSplitScreenPlayerGuard &) = delete;

private:
  const char *m_pFile;
  int m_nLine;
  int m_nPreviousSlot;
  bool m_bPreviousResolvable;
};

#define ACTIVE_SPLITSCREEN_PLAYER_GUARD(slot) CSetActiveSplitScreenPlayerGuard splitScreenGuard(__FILE__, __LINE__, slot)
// Each valid split-screen slot from the first, in order.
#define FOR_EACH_VALID_SPLITSCREEN_PLAYER(i)                                                                   \
  for (int i = SplitScreen().FirstValidSplitScreenSlot(); i >= 0; i = SplitScreen().NextValidSplitScreenSlot(i))
