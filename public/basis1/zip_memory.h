// ZIP archives held in memory (the published PKWARE layout, zlib's deflate):
// a writer that packs entries into one block, and a reader that finds one
// entry by name and extracts it. The reader takes archives from outside (a
// remote machine's answer) and checks every offset and size against the
// block; a damaged archive is refused, never read past. No shared state.
#pragma once

#include "basis1/utlbuffer.h"

#include <cstdint>
#include <string>
#include <vector>

class CZipWriter {
public:
  // Entries are deflated; names are stored as given.
  void AddFileFromMemory(const char *pName, const void *pData, int nBytes);
  // The finished archive: the entries, the central directory and its end.
  void TakeMemory(CUtlBuffer &out) const;

private:
  struct Entry {
    std::string m_Name;
    uint32_t m_nCrc;
    uint32_t m_nSize;
    uint32_t m_nCompressedSize;
    uint16_t m_nMethod;
    uint32_t m_nOffset;
  };
  std::vector<Entry> m_Entries;
  std::vector<uint8_t> m_Data; // local headers and entry data
};

enum class ZipResult {
  Ok,
  NotFound, // a sound archive without the entry
  Damaged,  // the layout, a size, the method or the checksum is wrong
  TooLarge, // the entry would pass the caller's limit
};

// Finds the entry whose name matches without regard to case and extracts
// it into out (emptied first). Stored and deflated entries are read.
ZipResult Zip_ExtractEntry(const void *pArchive, int nArchiveBytes, const char *pName,
                           std::vector<uint8_t> &out, uint32_t nMaxBytes = 64u << 20);
