// The relay's frames: the collect frame, stored frames and the delta cache.
#include "gvtvserver.h"

#include "gvtv_cvars.h"
#include "gvtv_demo.h"

#include "basis0/dbg.h"
#include "server/framesnapshot.h"

#include <algorithm>
#include <cstring>

namespace {

int RoundUp4(int nBytes) { return (nBytes + 3) & ~3; }

void AppendBits(bf_write &to, const bf_write &from) {
  if (from.GetNumBitsWritten() > 0)
    to.WriteBits(from.GetBasePointer(), from.GetNumBitsWritten());
}

} // namespace

void CGVTVFrame::AllocBuffers() {
  for (int i = 0; i < GVTV_BUF_COUNT; ++i) {
    m_Storage[i] = std::make_unique<uint8_t[]>(GVTV_COLLECT_BUFFER_SIZE);
    m_Messages[i].StartWriting(m_Storage[i].get(), GVTV_COLLECT_BUFFER_SIZE);
  }
}

void CGVTVFrame::FreeBuffers() {
  for (int i = 0; i < GVTV_BUF_COUNT; ++i) {
    m_Messages[i].StartWriting(nullptr, 0);
    m_Storage[i].reset();
  }
}

void CGVTVFrame::ResetBuffers() {
  for (bf_write &messages : m_Messages)
    messages.Reset();
}

void CGVTVFrame::CopyGVTVData(const CGVTVFrame &from) {
  const bf_write &reliable = from.m_Messages[GVTV_BUF_RELIABLE];
  if (const int nBits = reliable.GetNumBitsWritten(); nBits > 0) {
    const int nBytes = RoundUp4(reliable.GetNumBytesWritten());
    m_Storage[GVTV_BUF_RELIABLE] = std::make_unique<uint8_t[]>(nBytes);
    memcpy(m_Storage[GVTV_BUF_RELIABLE].get(), reliable.GetBasePointer(), reliable.GetNumBytesWritten());
    m_Messages[GVTV_BUF_RELIABLE].StartWriting(m_Storage[GVTV_BUF_RELIABLE].get(), nBytes, nBits);
  }

  const bool bVoice = tv_relayvoice.GetInt() != 0;
  int nBits = from.m_Messages[GVTV_BUF_UNRELIABLE].GetNumBitsWritten() +
              from.m_Messages[GVTV_BUF_TEMPENTS].GetNumBitsWritten() +
              from.m_Messages[GVTV_BUF_SOUNDS].GetNumBitsWritten();
  if (bVoice)
    nBits += from.m_Messages[GVTV_BUF_VOICE].GetNumBitsWritten();
  if (nBits == 0)
    return;
  const int nBytes = RoundUp4((nBits + 7) / 8);
  m_Storage[GVTV_BUF_UNRELIABLE] = std::make_unique<uint8_t[]>(nBytes);
  bf_write &unreliable = m_Messages[GVTV_BUF_UNRELIABLE];
  unreliable.StartWriting(m_Storage[GVTV_BUF_UNRELIABLE].get(), nBytes);
  AppendBits(unreliable, from.m_Messages[GVTV_BUF_UNRELIABLE]);
  AppendBits(unreliable, from.m_Messages[GVTV_BUF_TEMPENTS]);
  AppendBits(unreliable, from.m_Messages[GVTV_BUF_SOUNDS]);
  if (bVoice)
    AppendBits(unreliable, from.m_Messages[GVTV_BUF_VOICE]);
}

void CGVTVServer::AddNewFrame(CClientFrame *pClientFrame) {
  if (!pClientFrame)
    return;
  m_nLastTick = pClientFrame->m_nTickCount;

  m_CollectFrame.SetSnapshot(pClientFrame->m_pFrameSnapshot);
  m_CollectFrame.m_nTickCount = pClientFrame->m_nTickCount;
  m_CollectFrame.m_nLastEntity = pClientFrame->m_nLastEntity;
  m_CollectFrame.m_TransmitBits = pClientFrame->m_TransmitBits;

  if (m_nFirstTick < 0) {
    m_nFirstTick = m_nTickCount = pClientFrame->m_nTickCount;
    if (IsMasterProxy()) {
      ConMsg("QuarnTV broadcast active.\n");
    } else {
      m_State = ss_active;
      ReconnectClients();
      ConMsg("QuarnTV relay active.\n");
    }
  }

  auto *pFrame = new CGVTVFrame;
  pFrame->m_nTickCount = pClientFrame->m_nTickCount;
  pFrame->m_nLastEntity = pClientFrame->m_nLastEntity;
  pFrame->m_TransmitBits = pClientFrame->m_TransmitBits;
  pFrame->SetSnapshot(pClientFrame->m_pFrameSnapshot);
  pFrame->CopyGVTVData(m_CollectFrame);
  AddClientFrame(pFrame);

  if (IsMasterProxy() && m_pDemoRecorder->IsRecording())
    m_pDemoRecorder->RecordFrame(&m_CollectFrame);

  m_CollectFrame.ResetBuffers();
  m_CollectFrame.SetSnapshot(nullptr);
}

void CDeltaEntityCache::SetTick(int nTick, int nMaxEntities) {
  if (nTick == m_nTick)
    return;
  Flush();
  m_nCacheSize = tv_deltacache.GetInt() * 1024;
  if (m_nCacheSize > 0) {
    m_nMaxEntities = std::min(nMaxEntities, kMaxEntities);
    m_nTick = nTick;
  }
}

void CDeltaEntityCache::Flush() {
  for (int i = 0; i < m_nMaxEntities; ++i) {
    free(m_Cache[i]);
    m_Cache[i] = nullptr;
  }
  m_nMaxEntities = 0;
  m_nCacheSize = 0;
}

int CDeltaEntityCache::FindDeltaBits(int nEntityIndex, int nDeltaTick, const uint8_t *&pBits) const {
  pBits = nullptr;
  if (nEntityIndex < 0 || nEntityIndex >= m_nMaxEntities)
    return -1;
  for (Entry_t *pEntry = m_Cache[nEntityIndex]; pEntry; pEntry = pEntry->pNext) {
    if (pEntry->nDeltaTick == nDeltaTick) {
      pBits = pEntry->Data();
      return pEntry->nBits;
    }
  }
  return -1;
}

void CDeltaEntityCache::AddDeltaBits(int nEntityIndex, int nDeltaTick, int nBits, bf_read *pReader) {
  if (nEntityIndex < 0 || nEntityIndex >= m_nMaxEntities || m_nCacheSize <= 0 || nBits < 0)
    return;
  const int nNeeded = int(sizeof(Entry_t)) + EntryDataBytes(nBits);
  Entry_t *pEntry;
  if (!m_Cache[nEntityIndex]) {
    if (nNeeded > m_nCacheSize)
      return;
    m_Cache[nEntityIndex] = static_cast<Entry_t *>(calloc(1, size_t(m_nCacheSize)));
    if (!m_Cache[nEntityIndex])
      return;
    pEntry = m_Cache[nEntityIndex];
  } else {
    Entry_t *pLast = m_Cache[nEntityIndex];
    while (pLast->pNext)
      pLast = pLast->pNext;
    uint8_t *pBlock = reinterpret_cast<uint8_t *>(m_Cache[nEntityIndex]);
    uint8_t *pAfter = pLast->Data() + EntryDataBytes(pLast->nBits);
    if (pAfter + nNeeded > pBlock + m_nCacheSize)
      return;
    pEntry = reinterpret_cast<Entry_t *>(pAfter);
    pLast->pNext = pEntry;
  }
  pEntry->pNext = nullptr;
  pEntry->nDeltaTick = nDeltaTick;
  pEntry->nBits = nBits;
  if (nBits > 0 && pReader) {
    bf_write out(pEntry->Data(), EntryDataBytes(nBits));
    out.WriteBitsFromBuffer(pReader, nBits);
  }
}
