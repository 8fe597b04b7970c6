// Building the create and update payloads of the container's tables, the
// receiving end of a create, and rebuilding the map's string dictionary
// from the file-name tables.
#include "networkstringtablecontainer.h"

#include "basis0/dbg.h"
#include "basis1/bitbuf.h"
#include "basis1/interface_connect.h"
#include "basis1/strtools.h"
#include "filesystem.h"
#include "host/host.h"
#include "host/mapreslistgenerator.h"
#include "net/net.h"
#include "net/net_cvars.h"
#include "networkstringtable_dictionarymanager.h"

#include <memory>
#include <vector>

namespace {

constexpr int kBaselineScratchBytes = 192000;
constexpr int kUpdateScratchBytes = 96000;

} // namespace

void CNetworkStringTableContainer::WriteBaselines(const char *pchMapName, bf_write &buf,
                                                  StringTableCreateWriter pfnWrite) {
  Assert(pfnWrite);
  if (stringtable_usedictionaries.GetBool() && g_pStringTableDictionary->ShouldRebuildDictionary(pchMapName))
    CreateDictionary(pchMapName);

  auto pScratch = std::make_unique<uint8[]>(kBaselineScratchBytes);
  std::vector<uint8> packed(kBaselineScratchBytes);
  for (CNetworkStringTable *pTable : m_Tables) {
    bf_write scratch("WriteBaselines", pScratch.get(), kBaselineScratchBytes);
    const int nEntries = pTable->WriteUpdate(nullptr, scratch, -1);
    if (nEntries != pTable->GetNumStrings()) {
      Host_Error("Index error writing string table baseline %s\n", pTable->GetTableName());
      return;
    }
    if (scratch.IsOverflowed())
      Warning("Warning:  Overflowed writing uncompressed string table data for %s\n", pTable->GetTableName());

    StringTableCreateData create{};
    create.pTableName = pTable->GetTableName();
    create.nMaxEntries = pTable->GetMaxStrings();
    create.nNumEntries = pTable->GetNumStrings();
    create.bUserDataFixedSize = pTable->IsUserDataFixedSize();
    create.nUserDataSize = pTable->GetUserDataSize();
    create.nUserDataSizeBits = pTable->GetUserDataSizeBits();
    create.bIsFilenames = pTable->IsUsingDictionary();
    create.pData = pScratch.get();
    create.nLengthInBits = scratch.GetNumBitsWritten();

    const unsigned int nBytes = unsigned(scratch.GetNumBytesWritten());
    unsigned int nPacked = unsigned(packed.size());
    if (stringtable_compress.GetBool() &&
        NET_BufferToBufferCompress(reinterpret_cast<char *>(packed.data()), &nPacked,
                                   reinterpret_cast<const char *>(pScratch.get()), nBytes) &&
        nPacked <= nBytes) {
      create.bDataCompressed = true;
      scratch.StartWriting(pScratch.get(), kBaselineScratchBytes);
      scratch.WriteULong(nBytes);
      scratch.WriteULong(nPacked);
      scratch.WriteBytes(packed.data(), int(nPacked));
      create.nLengthInBits = scratch.GetNumBitsWritten();
      if (stringtable_showsizes.GetBool())
        Msg("Stringtable %s compression: %d -> %d bytes\n", pTable->GetTableName(), int(nBytes),
            int(nPacked));
    } else if (stringtable_showsizes.GetBool()) {
      Msg("Stringtable %s written %d bytes\n", pTable->GetTableName(), int(nBytes));
    }

    const int nBytesBefore = buf.GetNumBytesWritten();
    if (!pfnWrite(create, buf) || buf.IsOverflowed()) {
      Host_Error("Overflow error writing string table baseline %s\n", pTable->GetTableName());
      return;
    }
    if (sv_dumpstringtables.GetBool())
      DevMsg("CNetworkStringTableContainer::WriteBaselines wrote %d bytes for table %s [space remaining %d "
             "bytes]\n",
             buf.GetNumBytesWritten() - nBytesBefore, pTable->GetTableName(), buf.GetNumBytesLeft());
  }
}

void CNetworkStringTableContainer::WriteUpdateMessage(IClient *client, int tick_ack, bf_write &buf,
                                                      StringTableUpdateWriter pfnWrite) {
  Assert(pfnWrite);
  auto pScratch = std::make_unique<uint8[]>(kUpdateScratchBytes);
  for (CNetworkStringTable *pTable : m_Tables) {
    if (!pTable->ChangedSinceTick(tick_ack))
      continue;
    bf_write payload("WriteUpdateMessage", pScratch.get(), kUpdateScratchBytes);
    StringTableUpdateData update{};
    update.tableId = pTable->GetTableId();
    update.nChangedEntries = pTable->WriteUpdate(client, payload, tick_ack);
    update.pData = pScratch.get();
    update.nLengthInBits = payload.GetNumBitsWritten();
    pfnWrite(update, buf);
  }
}

bool StringTable_ReadCreatePayload(CNetworkStringTable *pTable, bf_read &payload, bool bDataCompressed,
                                   int nNumEntries) {
  if (!pTable)
    return false;
  if (!bDataCompressed)
    return pTable->ParseUpdate(payload, nNumEntries);

  const uint32 nUncompressed = payload.ReadULong();
  const uint32 nCompressed = payload.ReadULong();
  // A sound server never writes more than its baseline scratch, and the
  // compressed bytes must be in this payload.
  if (payload.IsOverflowed() || nUncompressed > uint32(kBaselineScratchBytes) ||
      nCompressed > uint32(payload.GetNumBytesLeft())) {
    Warning("String table %s: bad compressed sizes %u/%u\n", pTable->GetTableName(), nUncompressed,
            nCompressed);
    return false;
  }
  std::vector<uint8> packed(nCompressed);
  payload.ReadBytes(packed.data(), int(nCompressed));
  std::vector<uint8> plain(nUncompressed);
  unsigned int nPlain = nUncompressed;
  if (payload.IsOverflowed() ||
      !NET_BufferToBufferDecompress(reinterpret_cast<char *>(plain.data()), nPlain,
                                    reinterpret_cast<const char *>(packed.data()), nCompressed) ||
      nPlain != nUncompressed) {
    Warning("String table %s: compressed data does not decode\n", pTable->GetTableName());
    return false;
  }
  bf_read data("StringTable_ReadCreatePayload", plain.data(), int(nPlain));
  return pTable->ParseUpdate(data, nNumEntries);
}

void CNetworkStringTableContainer::CreateDictionary(const char *pchMapName) {
  char mapFile[MAX_PATH];
  Q_snprintf(mapFile, sizeof(mapFile), "maps/%s.bsp", pchMapName);
  if (!g_pFullFileSystem || !g_pFullFileSystem->IsFileWritable(mapFile, "GAME")) {
    Warning("#####################################################################################\n");
    Warning("Can't recreate dictionary for %s, file must be writable!!!\n", mapFile);
    Warning("#####################################################################################\n");
    return;
  }
  Msg("Creating dictionary %s\n", pchMapName);

  std::vector<uint8> dictionary;
  for (const CNetworkStringTable *pTable : m_Tables) {
    if (!pTable->IsUsingDictionary())
      continue;
    const INetworkStringDict &items = pTable->Items();
    for (int i = 0; i < items.Count(); ++i) {
      const char *pText = items.String(i);
      if (!pText[0])
        continue;
      dictionary.insert(dictionary.end(), pText, pText + strlen(pText) + 1);
    }
  }
  g_pStringTableDictionary->SetPendingRebuild(pchMapName, dictionary.data(), int(dictionary.size()),
                                              MapReslistGenerator().IsEnabled());
}
