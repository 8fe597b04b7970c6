// CCircularBuffer: a fixed-size byte ring. Writing more than is free
// overwrites the oldest bytes. The object is allocated with room for its
// capacity after the header (AllocateCircularBuffer).
#pragma once

class CCircularBuffer {
public:
  CCircularBuffer(const CCircularBuffer &) = delete;
  CCircularBuffer &operator=(const CCircularBuffer &) = delete;

  // Sets the capacity (at most what the object was allocated with) and
  // empties the ring.
  void SetSize(int nSize);
  void Flush();

  int GetSize() const { return m_nSize; }
  int GetReadAvailable() const { return m_nCount; }
  int GetWriteAvailable() const { return m_nSize - m_nCount; }

  // Copies up to nBytes from the oldest on; nothing is consumed.
  int Peek(void *pOut, int nBytes) const;
  // As Peek, then consumes what was copied.
  int Read(void *pOut, int nBytes);
  // Appends the bytes, overwriting the oldest ones when they do not fit.
  int Write(const void *pData, int nBytes);

private:
  friend CCircularBuffer *AllocateCircularBuffer(int nSize);
  friend void FreeCircularBuffer(CCircularBuffer *pBuffer);
  CCircularBuffer() = default;
  ~CCircularBuffer() = default;

  int m_nCount = 0;
  int m_nRead = 0;
  int m_nWrite = 0;
  int m_nSize = 0;
  int m_nAllocated = 0;
  // The bytes follow the header in the same allocation.
  unsigned char *Data() { return reinterpret_cast<unsigned char *>(this + 1); }
  const unsigned char *Data() const { return reinterpret_cast<const unsigned char *>(this + 1); }
};

// A ring with room for nSize bytes (at least 1); free with FreeCircularBuffer.
CCircularBuffer *AllocateCircularBuffer(int nSize);
void FreeCircularBuffer(CCircularBuffer *pBuffer);
