// The split-screen slots and each thread's active slot.
#include "client/splitscreen.h"

#include "client/client.h"
#include "client/cl_dll.h"

#include <algorithm>

namespace {

// The calling thread's record: a thread that never set one reads slot 0,
// not resolvable, not the main thread.
struct ThreadSlot {
  int nActiveSlot = 0;
  bool bResolvable = false;
  bool bMainThread = false;
};
thread_local ThreadSlot t_Slot;

} // namespace

CSplitScreen &SplitScreen() {
  static CSplitScreen s_SplitScreen;
  return s_SplitScreen;
}

bool CSplitScreen::Init() {
  m_bInitialized = true;
  t_Slot = ThreadSlot{0, false, true};
  m_nUserCount = 1;
  m_bInUse[0] = true;
  return true;
}

void CSplitScreen::Shutdown() {
  m_bInUse[0] = false;
  m_nUserCount = 0;
  m_bInitialized = false;
}

bool CSplitScreen::AddSplitScreenUser(int nSlot, int nPlayerEntity) {
  if (nSlot < 0 || nSlot >= MAX_SPLITSCREEN_SLOTS || m_bInUse[nSlot])
    return true;
  // Only slot 0 exists, and it is in use from the start; a second slot
  // would get a channel of its own attached to slot 0's.
  CClientState &client = GetLocalClient(nSlot);
  client.Clear();
  m_bInUse[nSlot] = true;
  client.m_nPlayerSlot = nPlayerEntity - 1;
  client.m_nSplitScreenSlot = nSlot;
  SetSlotDisconnected(nSlot, false);
  ++m_nUserCount;
  ClientDLL_SplitScreenChanged();
  return true;
}

bool CSplitScreen::RemoveSplitScreenUser(int nSlot, int nPlayerEntity) {
  for (int i = 1; i < m_nUsableSlots; ++i) {
    CClientState &client = GetLocalClient(i);
    if (!m_bInUse[i] || client.m_nPlayerSlot + 1 != nPlayerEntity)
      continue;
    client.m_nPlayerSlot = -1;
    m_bInUse[i] = false;
    SetSlotDisconnected(nSlot, true);
    --m_nUserCount;
    ClientDLL_SplitScreenChanged();
    return true;
  }
  return true;
}

int CSplitScreen::GetActiveSplitScreenPlayerSlot() const { return t_Slot.nActiveSlot; }

int CSplitScreen::SetActiveSplitScreenPlayerSlot(int nSlot) {
  const int previous = t_Slot.nActiveSlot;
  t_Slot.nActiveSlot = std::clamp(nSlot, 0, m_nUsableSlots - 1);
  // With one slot the connection is always slot 0's own channel, so there
  // is nothing to redirect.
  return previous;
}

bool CSplitScreen::IsValidSplitScreenSlot(int nSlot) const {
  return nSlot >= 0 && nSlot < m_nUsableSlots && m_bInUse[nSlot];
}

int CSplitScreen::NextValidSplitScreenSlot(int nPreviousSlot) const {
  for (int i = nPreviousSlot + 1; i < m_nUsableSlots; ++i)
    if (m_bInUse[i])
      return i;
  return -1;
}

int CSplitScreen::GetSplitScreenPlayer(int nSlot) const {
  return IsValidSplitScreenSlot(nSlot) ? GetLocalClient(nSlot).m_nPlayerSlot + 1 : -1;
}

bool CSplitScreen::IsSlotDisconnected(int nSlot) const {
  return nSlot >= 0 && nSlot < MAX_SPLITSCREEN_SLOTS && GetLocalClient(nSlot).m_nSignonState == SIGNONSTATE_NONE;
}

void CSplitScreen::SetSlotDisconnected(int nSlot, bool bDisconnected) {
  if (nSlot >= 0 && nSlot < MAX_SPLITSCREEN_SLOTS)
    GetLocalClient(nSlot).m_nSignonState = bDisconnected ? SIGNONSTATE_NONE : SIGNONSTATE_FULL;
}

bool CSplitScreen::SetLocalPlayerIsResolvable(const char *, int, bool bResolvable) {
  const bool previous = t_Slot.bResolvable;
  t_Slot.bResolvable = bResolvable;
  return previous;
}

bool CSplitScreen::IsLocalPlayerResolvable() const { return t_Slot.bResolvable; }

void CSplitScreen::SetUsableSlots(int nSlots) { m_nUsableSlots = std::clamp(nSlots, 1, MAX_SPLITSCREEN_SLOTS); }

CSetActiveSplitScreenPlayerGuard::CSetActiveSplitScreenPlayerGuard(const char *pFile, int nLine, int nSlot)
    : m_pFile(pFile), m_nLine(nLine) {
  m_nPreviousSlot = SplitScreen().SetActiveSplitScreenPlayerSlot(nSlot);
  m_bPreviousResolvable = SplitScreen().SetLocalPlayerIsResolvable(pFile, nLine, true);
}

CSetActiveSplitScreenPlayerGuard::~CSetActiveSplitScreenPlayerGuard() {
  SplitScreen().SetActiveSplitScreenPlayerSlot(m_nPreviousSlot);
  SplitScreen().SetLocalPlayerIsResolvable(m_pFile, m_nLine, m_bPreviousResolvable);
}
