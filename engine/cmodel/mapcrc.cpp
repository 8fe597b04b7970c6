// CRC_MapFile: the map checksum, read front to back through the file system.
#include "mapcrc.h"

#include "mapcrc_lumporder.h"

#include "basis1/interface_connect.h"
#include "filesystem.h"
#include "formats/bspfile.h"

#include <cstring>
#include <vector>

namespace {

// Lumps are read in pieces of this size.
constexpr int kChunk = 65536;

class OpenFile {
public:
  explicit OpenFile(const char *pPath)
      : m_File(g_pFullFileSystem ? g_pFullFileSystem->Open(pPath, "rb", "GAME") : nullptr) {}
  ~OpenFile() {
    if (m_File)
      g_pFullFileSystem->Close(m_File);
  }
  OpenFile(const OpenFile &) = delete;
  OpenFile &operator=(const OpenFile &) = delete;
  FileHandle_t Get() const { return m_File; }

private:
  FileHandle_t m_File;
};

} // namespace

bool CRC_MapFile(CRC32_t *pCRC, const char *pMapPath) {
  OpenFile file(pMapPath);
  if (!file.Get())
    return false;
  BSPHeader_t header;
  if (g_pFullFileSystem->Read(&header, int(sizeof(header)), file.Get()) != int(sizeof(header)))
    return false;
  if (header.ident != IDBSPHEADER || header.m_nVersion < MINBSPVERSION || header.m_nVersion > BSPVERSION)
    return false;

  const unsigned int nFileSize = g_pFullFileSystem->Size(file.Get());
  int order[HEADER_LUMPS];
  SortLumpsByFileOffset(header, order);
  std::vector<unsigned char> buffer(kChunk);
  for (int lump : order) {
    if (lump == LUMP_ENTITIES)
      continue;
    const lump_t &entry = header.lumps[lump];
    if (entry.filelen <= 0)
      continue;
    if (entry.fileofs < 0 || unsigned(entry.fileofs) > nFileSize ||
        unsigned(entry.filelen) > nFileSize - unsigned(entry.fileofs))
      return false;
    if (!g_pFullFileSystem->Seek(file.Get(), entry.fileofs, FILESYSTEM_SEEK_HEAD))
      return false;
    int nLeft = entry.filelen;
    while (nLeft > 0) {
      const int nPiece = nLeft < kChunk ? nLeft : kChunk;
      if (g_pFullFileSystem->Read(buffer.data(), nPiece, file.Get()) != nPiece)
        return false;
      CRC32_ProcessBuffer(pCRC, buffer.data(), nPiece);
      nLeft -= nPiece;
    }
  }
  return true;
}
