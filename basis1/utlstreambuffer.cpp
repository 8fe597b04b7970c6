// The file-backed byte buffer: window paging through the overflow hooks,
// delayed opening and the default stdio file operations.
#include "basis1/utlstreambuffer.h"

#include "basis0/dbg.h"

#include <climits>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kWindowSize = 16 * 1024;

void *StdioOpen(const char *pFileName, const char *pMode, int, const char *) {
  return fopen(pFileName, pMode);
}
void StdioClose(void *file) { fclose(static_cast<FILE *>(file)); }
int StdioRead(void *pOutput, int size, void *file) {
  return size > 0 ? int(fread(pOutput, 1, size_t(size), static_cast<FILE *>(file))) : 0;
}
int StdioWrite(const void *pInput, int size, void *file) {
  return size > 0 ? int(fwrite(pInput, 1, size_t(size), static_cast<FILE *>(file))) : 0;
}
void StdioSeek(void *file, int position) { fseek(static_cast<FILE *>(file), position, SEEK_SET); }
unsigned int StdioSize(void *file) {
  FILE *fp = static_cast<FILE *>(file);
  const long here = ftell(fp);
  fseek(fp, 0, SEEK_END);
  const long size = ftell(fp);
  fseek(fp, here, SEEK_SET);
  return size < 0 ? 0 : size > INT_MAX ? unsigned(INT_MAX) : unsigned(size);
}

const StreamBufferFileIO_t s_StdioFileIO = {StdioOpen,  StdioClose, StdioRead,
                                            StdioWrite, StdioSeek,  StdioSize};
const StreamBufferFileIO_t *s_pFileIO = &s_StdioFileIO;

} // namespace

void SetStreamBufferFileIO(const StreamBufferFileIO_t *pIO) { s_pFileIO = pIO ? pIO : &s_StdioFileIO; }

CUtlStreamBuffer::CUtlStreamBuffer() : CUtlBuffer(kWindowSize, kWindowSize, 0), m_pIO(s_pFileIO) { Setup(0); }

CUtlStreamBuffer::CUtlStreamBuffer(const char *pFileName, const char *pPathID, int nFlags, bool bDelayOpen,
                                   int nOpenFileFlags)
    : CUtlBuffer(kWindowSize, kWindowSize, nFlags), m_nOpenFileFlags(nOpenFileFlags), m_pIO(s_pFileIO) {
  if (!Setup(nFlags))
    return;
  if (bDelayOpen) {
    m_FileName.SetValue(pFileName);
    m_Path.SetValue(pPathID ? pPathID : "");
    return;
  }
  OpenNow(pFileName, pPathID);
}

CUtlStreamBuffer::~CUtlStreamBuffer() {
  Close();
  Purge();
}

bool CUtlStreamBuffer::Setup(int nFlags) {
  m_Flags = (unsigned char)nFlags;
  if (nFlags & TEXT_BUFFER) {
    Warning("CUtlStreamBuffer does not support TEXT_BUFFER's use CUtlBuffer\n");
    // No memory and hooks that refuse text buffers: every read and write
    // fails, even after the error bits are cleared.
    Purge();
    SetOverflowFuncs(static_cast<UtlBufferOverflowFunc_t>(&CUtlStreamBuffer::StreamGetOverflow),
                     static_cast<UtlBufferOverflowFunc_t>(&CUtlStreamBuffer::StreamPutOverflow));
    m_Error |= FILE_OPEN_ERROR;
    return false;
  }
  SetOverflowFuncs(static_cast<UtlBufferOverflowFunc_t>(&CUtlStreamBuffer::StreamGetOverflow),
                   static_cast<UtlBufferOverflowFunc_t>(&CUtlStreamBuffer::StreamPutOverflow));
  return true;
}

void *CUtlStreamBuffer::OpenFile(const char *pFileName, const char *pPathID) {
  if (!pFileName || !*pFileName)
    return nullptr;
  // Text buffers never get here, but the mode follows the flags all the
  // same.
  char mode[3] = {IsReadOnly() ? 'r' : 'w', IsText() && !ContainsCRLF() ? 't' : 'b', 0};
  return m_pIO->pfnOpen(pFileName, mode, m_nOpenFileFlags, pPathID && *pPathID ? pPathID : nullptr);
}

void CUtlStreamBuffer::OpenNow(const char *pFileName, const char *pPathID) {
  m_hFileHandle = OpenFile(pFileName, pPathID);
  if (!m_hFileHandle) {
    m_Error |= FILE_OPEN_ERROR;
    return;
  }
  if (IsReadOnly()) {
    const unsigned int size = m_pIO->pfnSize(m_hFileHandle);
    m_nMaxPut = size > unsigned(INT_MAX) ? INT_MAX : int(size);
    ReadBytesFromFile(m_nMaxPut < kWindowSize ? m_nMaxPut : kWindowSize, 0);
  }
}

void CUtlStreamBuffer::Open(const char *pFileName, const char *pPathID, int nFlags, int nOpenFileFlags) {
  if (IsOpen())
    Close();
  m_nOpenFileFlags = nOpenFileFlags;
  m_pIO = s_pFileIO;
  m_Get = m_Put = m_nMaxPut = m_nOffset = 0;
  m_Error = 0;
  if (Size() < kWindowSize)
    m_Memory.EnsureCapacity(kWindowSize);
  if (Setup(nFlags))
    OpenNow(pFileName, pPathID);
}

void CUtlStreamBuffer::Close() {
  if (!IsReadOnly() && m_Put > m_nOffset && !(m_Error & FILE_OPEN_ERROR))
    WritePending();
  if (m_hFileHandle) {
    m_pIO->pfnClose(m_hFileHandle);
    m_hFileHandle = nullptr;
  }
  m_FileName.Clear();
  m_Path.Clear();
  // The data went with the file: what remains is an empty buffer, so a
  // second Close (the destructor's) writes nothing again.
  m_nOffset = 0;
  Clear();
}

bool CUtlStreamBuffer::WritePending() {
  if (!m_hFileHandle) {
    if (m_FileName.IsEmpty())
      return false;
    m_hFileHandle = OpenFile(m_FileName.Get(), m_Path.Get());
    m_FileName.Clear();
    m_Path.Clear();
    if (!m_hFileHandle) {
      m_Error |= FILE_OPEN_ERROR;
      return false;
    }
  }
  const int pending = m_Put - m_nOffset;
  Assert(pending >= 0 && pending <= Size());
  const int written = pending > 0 ? m_pIO->pfnWrite(Base(), pending, m_hFileHandle) : 0;
  m_nOffset = m_Put;
  return written == pending;
}

// The hooks refuse after an error of their own direction or a failed open;
// a stray write to a reading buffer does not stop its reads.
bool CUtlStreamBuffer::StreamPutOverflow(int nSize) {
  if ((m_Error & (PUT_OVERFLOW | FILE_OPEN_ERROR)) || IsReadOnly() || IsText())
    return false;
  if (nSize > 0) {
    // Room for the need and a little more (a terminator among it).
    const int64 needed = int64(nSize) + 3;
    if (needed > INT_MAX)
      return false;
    if (needed > Size())
      m_Memory.Grow(int(needed - Size()));
    if (needed > Size())
      return false;
  }
  // A put seek passes ~position.
  const bool bSeek = nSize < 0;
  if ((m_Put > m_nOffset || bSeek) && !WritePending())
    return false;
  if (bSeek) {
    m_nOffset = -nSize - 1;
    m_pIO->pfnSeek(m_hFileHandle, m_nOffset);
  }
  return true;
}

int CUtlStreamBuffer::ReadBytesFromFile(int nBytesToRead, int nMemoryOffset) {
  Assert(nBytesToRead >= 0 && nMemoryOffset >= 0 && nMemoryOffset + nBytesToRead <= Size());
  if (!m_hFileHandle) {
    if (m_FileName.IsEmpty()) {
      Warning("File has not been opened!\n");
      return 0;
    }
    m_hFileHandle = OpenFile(m_FileName.Get(), m_Path.Get());
    if (!m_hFileHandle) {
      // Not a reason to end the process: the buffer fails like any buffer
      // whose file cannot be opened.
      Warning("Unable to read file %s!\n", m_FileName.Get());
      m_Error |= FILE_OPEN_ERROR;
      return 0;
    }
    m_FileName.Clear();
    m_Path.Clear();
    m_pIO->pfnSeek(m_hFileHandle, m_nOffset);
  }
  if (nBytesToRead <= 0)
    return 0;
  int read =
      m_pIO->pfnRead(static_cast<unsigned char *>(Base()) + nMemoryOffset, nBytesToRead, m_hFileHandle);
  read = read < 0 ? 0 : read > nBytesToRead ? nBytesToRead : read;
  if (read < nBytesToRead) {
    // The end of the file: the data ends here, whatever the size said.
    m_nMaxPut = m_nOffset + nMemoryOffset + read;
    if (nMemoryOffset + read < Size())
      static_cast<unsigned char *>(Base())[nMemoryOffset + read] = 0;
  }
  return read;
}

bool CUtlStreamBuffer::StreamGetOverflow(int nSize) {
  if ((m_Error & (GET_OVERFLOW | FILE_OPEN_ERROR)) || !IsReadOnly() || IsText())
    return false;
  const int windowEnd = m_nOffset + Size();
  int kept = 0;
  if (nSize < 0 || m_Get < m_nOffset || m_Get >= windowEnd) {
    // Start a new window at get (a delayed file is positioned as it opens).
    if (m_hFileHandle)
      m_pIO->pfnSeek(m_hFileHandle, m_Get);
  } else {
    kept = windowEnd - m_Get;
    memmove(Base(), MemoryAt(m_Get), size_t(kept));
  }
  if (nSize > Size()) {
    m_Memory.Grow(nSize - Size());
    if (nSize > Size())
      return false;
  }
  m_nOffset = m_Get;
  const int read = ReadBytesFromFile(Size() - kept, kept);
  if (nSize <= 0)
    return !(m_Error & FILE_OPEN_ERROR); // a seek needs no bytes, even at the end of the file
  return read > 0 && kept + read >= nSize;
}
