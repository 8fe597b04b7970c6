// The column packer of the world-model atlas.
#include "rectpacker.h"

#include "basis0/dbg.h"
#include "mathlib/mathlib.h"

bool CRectPacker::Reset(int nUser, int nWidth, int nHeight) {
  Assert(nWidth >= 0 && nWidth <= MAX_COLUMNS);
  if (nWidth < 0)
    nWidth = 0;
  else if (nWidth > MAX_COLUMNS)
    nWidth = MAX_COLUMNS;
  m_nUser = nUser;
  m_nPageWidth = nWidth;
  m_nPageHeight = nHeight;
  for (int i = 0; i < nWidth; ++i)
    m_ColumnHeight[i] = -1;
  m_nAreaUsed = 0;
  m_nHighestTop = -1;
  // One larger than the page, so that no size counts as failed yet.
  m_nMinFailedWidth = nWidth + 1;
  m_nMinFailedHeight = nHeight + 1;
  return true;
}

void CRectPacker::RecordFailure(int w, int h) {
  if (w <= m_nMinFailedWidth && h <= m_nMinFailedHeight) {
    m_nMinFailedWidth = w;
    m_nMinFailedHeight = h;
  }
}

bool CRectPacker::AddRect(int w, int h, int *pX, int *pY) {
  // An empty or negative size places nothing and must not count as failed,
  // or every later rectangle would be refused.
  if (w <= 0 || h <= 0)
    return false;
  if (w >= m_nMinFailedWidth && h >= m_nMinFailedHeight)
    return false;

  // Slide a window of w columns; a window whose maximum equals the last one
  // cannot be lower, and any window still holding the maximum column cannot
  // be lower either, so the scan jumps past it.
  int nBest = m_nPageHeight;
  int nBestStart = -1;
  int nPrevMax = -2;
  int i = 0;
  while (i <= m_nPageWidth - w) {
    if (m_ColumnHeight[i] == nPrevMax) {
      ++i;
      continue;
    }
    int nMax = -2;
    int nMaxColumn = i;
    for (int j = i; j < i + w; ++j) {
      if (m_ColumnHeight[j] >= nMax) {
        nMax = m_ColumnHeight[j];
        nMaxColumn = j;
      }
    }
    if (nMax < nBest) {
      nBest = nMax;
      nBestStart = i;
    }
    nPrevMax = nMax;
    i = nMaxColumn + 1;
  }

  if (nBestStart < 0) {
    RecordFailure(w, h);
    return false;
  }

  *pX = nBestStart;
  *pY = nBest + 1;
  if (nBest + 1 + h >= m_nPageHeight - 1) {
    RecordFailure(w, h);
    return false;
  }
  if (nBest + 1 + h > m_nHighestTop)
    m_nHighestTop = nBest + 1 + h;
  for (int j = nBestStart; j < nBestStart + w; ++j)
    m_ColumnHeight[j] = nBest + h;
  m_nAreaUsed += w * h;
  return true;
}

void CRectPacker::GetMinimumDimensions(int *pWidth, int *pHeight) const {
  *pWidth = static_cast<int>(SmallestPowerOfTwoGreaterOrEqual(static_cast<uint32>(m_nPageWidth)));
  // An empty page's -1 rounds up to 1, as 0 does.
  *pHeight = static_cast<int>(
      SmallestPowerOfTwoGreaterOrEqual(m_nHighestTop < 0 ? 0u : static_cast<uint32>(m_nHighestTop)));
}
