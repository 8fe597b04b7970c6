// In-memory ZIP archives: the writer and the one-entry reader.
#include "basis1/zip_memory.h"

#include "basis1/strtools.h"

#include <zlib.h>

#include <cstring>

namespace {

constexpr uint32_t kLocalHeaderSig = 0x04034b50;
constexpr uint32_t kCentralHeaderSig = 0x02014b50;
constexpr uint32_t kEndOfDirectorySig = 0x06054b50;
constexpr int kLocalHeaderBytes = 30;
constexpr int kCentralHeaderBytes = 46;
constexpr int kEndOfDirectoryBytes = 22;
constexpr uint16_t kMethodStored = 0;
constexpr uint16_t kMethodDeflated = 8;
constexpr uint16_t kVersionNeeded = 20;
constexpr uint16_t kFlagEncrypted = 0x1;

void Put16(std::vector<uint8_t> &out, uint16_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t> &out, uint32_t v) {
  Put16(out, uint16_t(v));
  Put16(out, uint16_t(v >> 16));
}
uint16_t Get16(const uint8_t *p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t Get32(const uint8_t *p) { return uint32_t(Get16(p)) | uint32_t(Get16(p + 2)) << 16; }

bool Deflate(const void *pData, int nBytes, std::vector<uint8_t> &out) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    return false;
  out.resize(deflateBound(&stream, uLong(nBytes)));
  stream.next_in = static_cast<Bytef *>(const_cast<void *>(pData));
  stream.avail_in = uInt(nBytes);
  stream.next_out = out.data();
  stream.avail_out = uInt(out.size());
  const int nResult = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return nResult == Z_STREAM_END;
}

bool Inflate(const uint8_t *pData, uint32_t nBytes, uint32_t nExpected, std::vector<uint8_t> &out) {
  out.resize(nExpected);
  z_stream stream{};
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
    return false;
  stream.next_in = const_cast<Bytef *>(pData);
  stream.avail_in = nBytes;
  // One spare byte shows an entry longer than its directory says.
  uint8_t spare;
  stream.next_out = nExpected ? out.data() : &spare;
  stream.avail_out = nExpected ? nExpected : 1;
  int nResult = inflate(&stream, Z_FINISH);
  if (nResult == Z_BUF_ERROR && stream.avail_out == 0 && nExpected) {
    stream.next_out = &spare;
    stream.avail_out = 1;
    nResult = inflate(&stream, Z_FINISH);
  }
  const bool bExact = nResult == Z_STREAM_END && stream.total_out == nExpected;
  inflateEnd(&stream);
  return bExact;
}

} // namespace

void CZipWriter::AddFileFromMemory(const char *pName, const void *pData, int nBytes) {
  if (nBytes < 0)
    return;
  Entry entry;
  entry.m_Name = pName;
  entry.m_nSize = uint32_t(nBytes);
  entry.m_nCrc = uint32_t(crc32(0, static_cast<const Bytef *>(pData), uInt(nBytes)));
  std::vector<uint8_t> packed;
  const bool bDeflated = nBytes > 0 && Deflate(pData, nBytes, packed) && packed.size() < size_t(nBytes);
  entry.m_nMethod = bDeflated ? kMethodDeflated : kMethodStored;
  const uint8_t *pBody = bDeflated ? packed.data() : static_cast<const uint8_t *>(pData);
  entry.m_nCompressedSize = bDeflated ? uint32_t(packed.size()) : uint32_t(nBytes);
  entry.m_nOffset = uint32_t(m_Data.size());

  Put32(m_Data, kLocalHeaderSig);
  Put16(m_Data, kVersionNeeded);
  Put16(m_Data, 0); // flags
  Put16(m_Data, entry.m_nMethod);
  Put16(m_Data, 0);    // time
  Put16(m_Data, 0x21); // date: 1980-01-01
  Put32(m_Data, entry.m_nCrc);
  Put32(m_Data, entry.m_nCompressedSize);
  Put32(m_Data, entry.m_nSize);
  Put16(m_Data, uint16_t(entry.m_Name.size()));
  Put16(m_Data, 0); // extra
  m_Data.insert(m_Data.end(), entry.m_Name.begin(), entry.m_Name.end());
  m_Data.insert(m_Data.end(), pBody, pBody + entry.m_nCompressedSize);
  m_Entries.push_back(std::move(entry));
}

void CZipWriter::TakeMemory(CUtlBuffer &out) const {
  std::vector<uint8_t> directory;
  for (const Entry &entry : m_Entries) {
    Put32(directory, kCentralHeaderSig);
    Put16(directory, kVersionNeeded); // made by
    Put16(directory, kVersionNeeded);
    Put16(directory, 0);
    Put16(directory, entry.m_nMethod);
    Put16(directory, 0);
    Put16(directory, 0x21);
    Put32(directory, entry.m_nCrc);
    Put32(directory, entry.m_nCompressedSize);
    Put32(directory, entry.m_nSize);
    Put16(directory, uint16_t(entry.m_Name.size()));
    Put16(directory, 0); // extra
    Put16(directory, 0); // comment
    Put16(directory, 0); // disk
    Put16(directory, 0); // internal attributes
    Put32(directory, 0); // external attributes
    Put32(directory, entry.m_nOffset);
    directory.insert(directory.end(), entry.m_Name.begin(), entry.m_Name.end());
  }
  const uint32_t nDirectoryBytes = uint32_t(directory.size());
  Put32(directory, kEndOfDirectorySig);
  Put16(directory, 0); // this disk
  Put16(directory, 0); // the directory's disk
  Put16(directory, uint16_t(m_Entries.size()));
  Put16(directory, uint16_t(m_Entries.size()));
  Put32(directory, nDirectoryBytes);
  Put32(directory, uint32_t(m_Data.size()));
  Put16(directory, 0); // comment
  out.Put(m_Data.data(), int(m_Data.size()));
  out.Put(directory.data(), int(directory.size()));
}

ZipResult Zip_ExtractEntry(const void *pArchive, int nArchiveBytes, const char *pName,
                           std::vector<uint8_t> &out, uint32_t nMaxBytes) {
  out.clear();
  const auto *pBase = static_cast<const uint8_t *>(pArchive);
  if (!pBase || nArchiveBytes < kEndOfDirectoryBytes)
    return ZipResult::Damaged;
  const uint64_t nTotal = uint64_t(nArchiveBytes);

  // The end record sits at the end, behind a comment of at most 65535 bytes.
  int64_t nEnd = -1;
  for (int64_t pos = int64_t(nTotal) - kEndOfDirectoryBytes;
       pos >= 0 && nTotal - uint64_t(pos) <= 65535u + 22u; --pos) {
    if (Get32(pBase + pos) == kEndOfDirectorySig &&
        uint64_t(pos) + kEndOfDirectoryBytes + Get16(pBase + pos + 20) == nTotal) {
      nEnd = pos;
      break;
    }
  }
  if (nEnd < 0)
    return ZipResult::Damaged;
  const uint8_t *pEnd = pBase + nEnd;
  const uint32_t nEntries = Get16(pEnd + 10);
  const uint64_t nDirectoryBytes = Get32(pEnd + 12);
  const uint64_t nDirectoryOffset = Get32(pEnd + 16);
  if (nDirectoryOffset + nDirectoryBytes > uint64_t(nEnd))
    return ZipResult::Damaged;

  uint64_t pos = nDirectoryOffset;
  const uint64_t nDirectoryEnd = nDirectoryOffset + nDirectoryBytes;
  for (uint32_t i = 0; i < nEntries; ++i) {
    if (pos + kCentralHeaderBytes > nDirectoryEnd || Get32(pBase + pos) != kCentralHeaderSig)
      return ZipResult::Damaged;
    const uint8_t *pHeader = pBase + pos;
    const uint16_t nFlags = Get16(pHeader + 8);
    const uint16_t nMethod = Get16(pHeader + 10);
    const uint32_t nCrc = Get32(pHeader + 16);
    const uint32_t nCompressed = Get32(pHeader + 20);
    const uint32_t nSize = Get32(pHeader + 24);
    const uint16_t nNameBytes = Get16(pHeader + 28);
    const uint64_t nNext = pos + kCentralHeaderBytes + nNameBytes + Get16(pHeader + 30) + Get16(pHeader + 32);
    const uint64_t nLocal = Get32(pHeader + 42);
    if (nNext > nDirectoryEnd)
      return ZipResult::Damaged;
    const std::string name(reinterpret_cast<const char *>(pHeader + kCentralHeaderBytes), nNameBytes);
    pos = nNext;
    if (Q_stricmp(name.c_str(), pName) != 0 || name.size() != strlen(pName))
      continue;

    if (nFlags & kFlagEncrypted)
      return ZipResult::Damaged;
    if (nSize > nMaxBytes)
      return ZipResult::TooLarge;
    if (nLocal + kLocalHeaderBytes > nDirectoryOffset || Get32(pBase + nLocal) != kLocalHeaderSig)
      return ZipResult::Damaged;
    const uint8_t *pLocal = pBase + nLocal;
    const uint64_t nData = nLocal + kLocalHeaderBytes + Get16(pLocal + 26) + Get16(pLocal + 28);
    if (nData + nCompressed > nDirectoryOffset)
      return ZipResult::Damaged;
    if (nMethod == kMethodStored) {
      if (nCompressed != nSize)
        return ZipResult::Damaged;
      out.assign(pBase + nData, pBase + nData + nSize);
    } else if (nMethod != kMethodDeflated || !Inflate(pBase + nData, nCompressed, nSize, out)) {
      out.clear();
      return ZipResult::Damaged;
    }
    if (uint32_t(crc32(0, out.data(), uInt(out.size()))) != nCrc) {
      out.clear();
      return ZipResult::Damaged;
    }
    return ZipResult::Ok;
  }
  return ZipResult::NotFound;
}
