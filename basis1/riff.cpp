// RIFF file reader and chunk walk. Every count the stream returns is
// clamped to what was asked, so a faulty stream cannot make a read claim
// bytes it did not deliver.
#include "basis1/riff.h"

#include <cstdio>

namespace {

constexpr int kRiffHeaderSize = 12;
constexpr int kChunkHeaderSize = 8;
// Chunks of this size or more are taken for garbage, not data.
constexpr int kMaxChunkSize = 1 << 28;

int ReadLittleInt(const unsigned char *p) {
  return int(uint32(p[0]) | uint32(p[1]) << 8 | uint32(p[2]) << 16 | uint32(p[3]) << 24);
}

} // namespace

CRiffFileReader::CRiffFileReader(const char *pFileName, IFileReadBinary &io) : m_pFileAccess(&io) {
  m_fileHandle = io.open(pFileName);
  if (!m_fileHandle)
    return;

  unsigned char header[kRiffHeaderSize];
  const int got = ReadData(header, 4);
  if (got < 4 || ReadLittleInt(header) != RiffId('R', 'I', 'F', 'F')) {
    printf("Not a RIFF File [%s]\n", pFileName ? pFileName : "");
    return;
  }
  // The header's own size field is not trusted: the walk is bounded by the
  // file's real size.
  if (ReadData(header + 4, 8) < 8)
    return;
  m_formType = ReadLittleInt(header + 8);
  m_fileSize = io.size(m_fileHandle);
  if (m_fileSize > unsigned(kRiffHeaderSize))
    m_riffSize = m_fileSize - kRiffHeaderSize > 0x7FFFFFFFu ? 0x7FFFFFFF : int(m_fileSize - kRiffHeaderSize);
}

void CRiffFileReader::Close() {
  if (m_fileHandle) {
    m_pFileAccess->close(m_fileHandle);
    m_fileHandle = 0;
  }
}

int CRiffFileReader::ReadData(void *pOutput, int len) {
  if (!m_fileHandle || len <= 0)
    return 0;
  const int got = m_pFileAccess->read(pOutput, len, m_fileHandle);
  return got < 0 ? 0 : got > len ? len : got;
}

int CRiffFileReader::ReadInt() {
  unsigned char bytes[4];
  return ReadData(bytes, 4) == 4 ? ReadLittleInt(bytes) : 0;
}

int CRiffFileReader::PositionGet() {
  if (!m_fileHandle)
    return 0;
  const unsigned int pos = m_pFileAccess->tell(m_fileHandle);
  return pos > 0x7FFFFFFFu ? 0x7FFFFFFF : int(pos);
}

void CRiffFileReader::PositionSet(int position) {
  if (m_fileHandle)
    m_pFileAccess->seek(m_fileHandle, position);
}

// --- Chunk walk ------------------------------------------------------------

CRiffChunkIterator::CRiffChunkIterator(CRiffFileReader *pReader, int rangeSize) : m_pReader(pReader) {
  if (!pReader || pReader->RiffSize() == 0 || rangeSize <= 0)
    return;
  m_start = pReader->PositionGet();
  m_size = rangeSize;
  ChunkSetup(m_start);
}

bool CRiffChunkIterator::ChunkAvailable() const { return m_chunkSize >= 0 && m_chunkSize < kMaxChunkSize; }

bool CRiffChunkIterator::ChunkSetup(int64 position) {
  m_chunkSize = -1;
  // A header cut by the end of the range belongs to nothing.
  if (position + kChunkHeaderSize > int64(m_start) + m_size)
    return false;
  m_pReader->PositionSet(int(position));
  unsigned char header[kChunkHeaderSize];
  if (m_pReader->ReadData(header, kChunkHeaderSize) < kChunkHeaderSize)
    return false;
  m_chunkPosition = int(position);
  m_chunkName = ReadLittleInt(header);
  m_chunkSize = ReadLittleInt(header + 4);
  return ChunkAvailable();
}

bool CRiffChunkIterator::ChunkNext() {
  if (!ChunkAvailable())
    return false;
  // Odd-sized data is followed by one pad byte.
  const int64 next = int64(m_chunkPosition) + kChunkHeaderSize + m_chunkSize + (m_chunkSize & 1);
  return ChunkSetup(next);
}

int CRiffChunkIterator::ChunkReadPartial(void *pOutput, int size) {
  if (!ChunkAvailable() || !pOutput || size <= 0)
    return 0;
  if (size > m_chunkSize)
    size = m_chunkSize;
  m_pReader->PositionSet(m_chunkPosition + kChunkHeaderSize);
  return m_pReader->ReadData(pOutput, size);
}

int CRiffChunkIterator::ChunkRead(void *pOutput) { return ChunkReadPartial(pOutput, m_chunkSize); }

int CRiffChunkIterator::ChunkReadInt() { return ChunkAvailable() ? m_pReader->ReadInt() : 0; }
