// Reading RIFF files (the container of wave sounds): the file header, then a
// walk over the chunks of a range, each {4-byte name, 4-byte little-endian
// size, data, one pad byte after odd-sized data}. All bytes come through a
// stream interface the caller supplies (the sound system's file access).
//
// Safe on any bytes: short reads end the walk, chunk sizes of 2^28 or more
// (or with the top bit set) make the chunk unavailable, and no chunk read
// goes past its chunk. A reader and its iterators belong to one thread.
#pragma once

#include "basis0/platform.h"

// The caller's byte stream. Handles are opaque; 0 means none.
class IFileReadBinary {
public:
  virtual intptr_t open(const char *pFileName) = 0;
  // Returns the bytes read (fewer at the end of the file).
  virtual int read(void *pOutput, int size, intptr_t file) = 0;
  virtual void close(intptr_t file) = 0;
  virtual void seek(intptr_t file, int pos) = 0;
  virtual unsigned int tell(intptr_t file) = 0;
  virtual unsigned int size(intptr_t file) = 0;

protected:
  ~IFileReadBinary() = default;
};

// A chunk or form name as the int its four bytes read as.
constexpr int RiffId(char a, char b, char c, char d) {
  return int(uint32(uint8(a)) | uint32(uint8(b)) << 8 | uint32(uint8(c)) << 16 | uint32(uint8(d)) << 24);
}

class CRiffFileReader {
public:
  // Opens the file and reads its 12-byte header. A file that cannot be
  // opened leaves everything 0; one that is not RIFF ("Not a RIFF File"
  // on standard output) is open but has size 0, so it yields no chunks.
  CRiffFileReader(const char *pFileName, IFileReadBinary &io);
  ~CRiffFileReader() { Close(); }
  CRiffFileReader(const CRiffFileReader &) = delete;
  CRiffFileReader &operator=(const CRiffFileReader &) = delete;

  void Close();

  // The form type (the 4 bytes after the RIFF size), e.g. "WAVE".
  int FormType() const { return m_formType; }
  // The bytes after the 12-byte header; 0 when there is nothing to walk.
  int RiffSize() const { return m_riffSize; }
  unsigned int FileSize() const { return m_fileSize; }

  // A little-endian int at the current position; 0 on a short read.
  int ReadInt();
  // Returns the bytes read, 0 when there is no file.
  int ReadData(void *pOutput, int len);
  int PositionGet();
  void PositionSet(int position);

private:
  IFileReadBinary *m_pFileAccess;
  intptr_t m_fileHandle = 0;
  int m_formType = 0;
  int m_riffSize = 0;
  unsigned int m_fileSize = 0;
};

// Walks the chunks of rangeSize bytes from the reader's current position:
// the whole file after its header, or the data of a list chunk.
class CRiffChunkIterator {
public:
  CRiffChunkIterator(CRiffFileReader *pReader, int rangeSize);

  bool ChunkAvailable() const;
  // Moves to the next chunk; false at the end of the range.
  bool ChunkNext();

  int ChunkName() const { return m_chunkName; }
  // -1 when there is no chunk.
  int ChunkSize() const { return m_chunkSize; }
  // The whole chunk data into ChunkSize() bytes; returns the bytes read.
  int ChunkRead(void *pOutput);
  // The first min(size, ChunkSize()) bytes; returns the bytes read.
  int ChunkReadPartial(void *pOutput, int size);
  // The next little-endian int at the stream's position (after the header,
  // the chunk's first 4 bytes; a list chunk's type).
  int ChunkReadInt();

private:
  // Reads the header at position when all 8 bytes lie inside the range.
  bool ChunkSetup(int64 position);

  CRiffFileReader *m_pReader;
  int m_start = 0;
  int m_size = 0;
  int m_chunkName = 0;
  int m_chunkSize = -1;
  int m_chunkPosition = 0;
};
