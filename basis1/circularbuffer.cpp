// The byte ring.
#include "basis1/circularbuffer.h"

#include "basis0/dbg.h"

#include <cstring>
#include <new>

CCircularBuffer *AllocateCircularBuffer(int nSize) {
  if (nSize < 1)
    nSize = 1;
  void *pMemory = ::operator new(sizeof(CCircularBuffer) + size_t(nSize));
  CCircularBuffer *pBuffer = new (pMemory) CCircularBuffer;
  pBuffer->m_nAllocated = nSize;
  pBuffer->SetSize(nSize);
  return pBuffer;
}

void FreeCircularBuffer(CCircularBuffer *pBuffer) {
  if (!pBuffer)
    return;
  pBuffer->~CCircularBuffer();
  ::operator delete(pBuffer);
}

void CCircularBuffer::SetSize(int nSize) {
  Assert(nSize >= 1 && nSize <= m_nAllocated);
  m_nSize = nSize < 1 ? 1 : (nSize > m_nAllocated ? m_nAllocated : nSize);
  Flush();
}

void CCircularBuffer::Flush() {
  m_nCount = 0;
  m_nRead = 0;
  m_nWrite = 0;
}

int CCircularBuffer::Peek(void *pOut, int nBytes) const {
  if (!pOut || nBytes <= 0)
    return 0;
  const int nCopy = nBytes < m_nCount ? nBytes : m_nCount;
  const int nFirst = nCopy < m_nSize - m_nRead ? nCopy : m_nSize - m_nRead;
  memcpy(pOut, Data() + m_nRead, size_t(nFirst));
  memcpy(static_cast<unsigned char *>(pOut) + nFirst, Data(), size_t(nCopy - nFirst));
  return nCopy;
}

int CCircularBuffer::Read(void *pOut, int nBytes) {
  const int nRead = Peek(pOut, nBytes);
  m_nRead = (m_nRead + nRead) % m_nSize;
  m_nCount -= nRead;
  if (m_nCount == 0) {
    m_nRead = 0;
    m_nWrite = 0;
  }
  return nRead;
}

int CCircularBuffer::Write(const void *pData, int nBytes) {
  if (!pData || nBytes <= 0)
    return 0;
  const bool bOverflow = nBytes > m_nSize - m_nCount;
  const unsigned char *pIn = static_cast<const unsigned char *>(pData);
  // Only the last capacity bytes can survive; skip the rest, keeping the
  // write position where byte-by-byte writing would leave it.
  int nSkip = nBytes > m_nSize ? nBytes - m_nSize : 0;
  m_nWrite = int((int64_t(m_nWrite) + nSkip) % m_nSize);
  for (int nLeft = nBytes - nSkip; nLeft > 0;) {
    const int nChunk = nLeft < m_nSize - m_nWrite ? nLeft : m_nSize - m_nWrite;
    memcpy(Data() + m_nWrite, pIn + nSkip, size_t(nChunk));
    nSkip += nChunk;
    nLeft -= nChunk;
    m_nWrite = (m_nWrite + nChunk) % m_nSize;
  }
  if (bOverflow) {
    m_nCount = m_nSize;
    m_nRead = m_nWrite;
  } else {
    m_nCount += nBytes;
  }
  return nBytes;
}
