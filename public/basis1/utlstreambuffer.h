// CUtlStreamBuffer: a binary CUtlBuffer backed by a file. It keeps a 16 KB
// window of the file in memory (more when one read or write needs more) and
// moves the window through the file on demand, through its own get and put
// overflow hooks, so large files are read or written like any buffer.
//
// A read-only buffer reads the file; any other writes it (the file is
// created or emptied on opening). Opening may be delayed until the first
// window is written or the buffer is closed. Text buffers are refused: the
// buffer then fails every read and write.
//
// Files are reached through StreamBufferFileIO_t, a small set of file
// operations; the default one is the C library's stdio and takes names as
// they are. One thread uses a buffer at a time.
#pragma once

#include "basis1/utlbuffer.h"
#include "basis1/utlstring.h"

// The file operations of stream buffers. Handles are opaque; null is none.
struct StreamBufferFileIO_t {
  // pMode is a C library mode ("rb", "wb"); open flags and path id are
  // passed through for a file system that uses them. Null on failure.
  void *(*pfnOpen)(const char *pFileName, const char *pMode, int nOpenFlags, const char *pPathID);
  void (*pfnClose)(void *file);
  // Bytes read or written; fewer at the end of the file or on an error.
  int (*pfnRead)(void *pOutput, int size, void *file);
  int (*pfnWrite)(const void *pInput, int size, void *file);
  // Moves to a position from the start of the file.
  void (*pfnSeek)(void *file, int position);
  unsigned int (*pfnSize)(void *file);
};

// Installs the file operations every stream buffer opened afterwards uses;
// null restores the C library's. The set must outlive those buffers.
void SetStreamBufferFileIO(const StreamBufferFileIO_t *pIO);

class CUtlStreamBuffer : public CUtlBuffer {
public:
  // Beyond the buffer's own error bits: the file could not be opened (or a
  // text buffer was asked for).
  static constexpr int FILE_OPEN_ERROR = 0x4;

  // No file; Open one later.
  CUtlStreamBuffer();
  // Opens the file now, or with bDelayOpen when first needed. pPathID may
  // be null. A failed open sets FILE_OPEN_ERROR.
  CUtlStreamBuffer(const char *pFileName, const char *pPathID, int nFlags = 0, bool bDelayOpen = false,
                   int nOpenFileFlags = 0);
  // Closes (writing what is pending), then frees the memory.
  ~CUtlStreamBuffer() override;

  // Closes any file first; then opens this one now with fresh positions.
  void Open(const char *pFileName, const char *pPathID, int nFlags, int nOpenFileFlags = 0);
  // Writes what is pending (opening a delayed file for it), closes the
  // file and empties the buffer, errors included.
  void Close();
  // A file is open or a delayed open is pending.
  bool IsOpen() const { return m_hFileHandle || !m_FileName.IsEmpty(); }

private:
  // Refuses text buffers; installs the hooks otherwise. False when refused.
  bool Setup(int nFlags);
  // Opens with the stored or given name; a read-only buffer then learns the
  // file's size and reads its first window.
  void OpenNow(const char *pFileName, const char *pPathID);
  void *OpenFile(const char *pFileName, const char *pPathID);
  // Writes [offset, put) to the file (opening a delayed file first); false
  // when not every byte was written.
  bool WritePending();
  // Reads up to nBytesToRead bytes into memory from nMemoryOffset on;
  // returns the count read.
  int ReadBytesFromFile(int nBytesToRead, int nMemoryOffset);
  bool StreamPutOverflow(int nSize);
  bool StreamGetOverflow(int nSize);

  void *m_hFileHandle = nullptr;
  // For a delayed open: the name and path id ("" for none).
  CUtlString m_FileName;
  CUtlString m_Path;
  int m_nOpenFileFlags = 0;
  const StreamBufferFileIO_t *m_pIO;
};
