// String table bytes from a server: entry updates (ParseUpdate) into a
// variable-size file-name table and a fixed-size table with client-side
// entries, a compressed create payload, and the demo save form of all
// tables (ReadStringTables). Whatever arrives, tables never exceed their
// size, every entry has a text, and user data stays within the wire's limits.
//
// Input: a selector byte, an entry-count byte, then the bytes for the reader.
#include "fuzz_support.h"
#include "networktables/networkstringtablecontainer.h"

#include "basis0/dbg.h"
#include "basis1/bitbuf.h"

namespace {

struct Tables {
  CNetworkStringTableContainer container{false};
  CNetworkStringTable *pVariable = nullptr;
  CNetworkStringTable *pFixed = nullptr;

  Tables() {
    container.AllowCreation(true);
    pVariable = static_cast<CNetworkStringTable *>(container.CreateStringTable("models", 64, 0, 0, true));
    pFixed = static_cast<CNetworkStringTable *>(container.CreateStringTable("info", 16, 3, 14));
    container.SetAllowClientSideAddString(pFixed, true);
  }
};

void CheckTable(const CNetworkStringTable *pTable, int maxUserData) {
  FUZZ_CHECK(pTable->GetNumStrings() <= pTable->GetMaxStrings());
  for (int i = 0; i < pTable->GetNumStrings(); ++i) {
    FUZZ_CHECK(pTable->GetString(i) != nullptr);
    int length = -1;
    pTable->GetStringUserData(i, &length);
    FUZZ_CHECK(length >= 0 && length <= maxUserData);
  }
}

// The last create a container wrote, for the seeds.
StringTableCreateData g_LastCreate;
std::vector<uint8_t> g_LastCreateBytes;
bool CaptureCreate(const StringTableCreateData &create, bf_write &) {
  g_LastCreate = create;
  g_LastCreateBytes.assign(create.pData, create.pData + (create.nLengthInBits + 7) / 8);
  return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  FuzzInput input(data, size);
  const uint8_t selector = input.Byte();
  const int entries = input.Byte();
  const std::vector<uint8_t> rest = input.Rest();
  Tables tables;
  bf_read buf(rest.data(), int(rest.size()));
  switch (selector % 4) {
  case 0:
    tables.pVariable->ParseUpdate(buf, entries);
    break;
  case 1:
    tables.pFixed->ParseUpdate(buf, entries % 32);
    break;
  case 2:
    StringTable_ReadCreatePayload(tables.pVariable, buf, true, entries);
    break;
  default:
    tables.container.ReadStringTables(buf);
    break;
  }
  CheckTable(tables.pVariable, MAX_USERDATA_SIZE - 1);
  CheckTable(tables.pFixed, 0xFFFF);
  return 0;
}

std::vector<FuzzSeed> FuzzMakeSeeds() {
  Tables server;
  server.container.SetTick(1);
  for (int i = 0; i < 40; ++i) {
    const uint8_t flag = uint8_t(i);
    server.pVariable->AddString(true, ("models/props/crate_" + std::to_string(i) + ".mdl").c_str(),
                                i % 3 ? 1 : -1, &flag);
  }
  server.pFixed->AddString(true, "player", 3, "\x01\x02\x03");
  server.pFixed->AddString(false, "local", 1, "l");

  std::vector<FuzzSeed> seeds;
  auto add = [&seeds](const char *pName, uint8_t selector, uint8_t entries, const uint8_t *pBytes,
                      int nBytes) {
    FuzzSeed seed{pName, {selector, entries}};
    seed.bytes.insert(seed.bytes.end(), pBytes, pBytes + nBytes);
    seeds.push_back(seed);
  };

  std::vector<uint8_t> bytes(65536);
  bf_write full(bytes.data(), int(bytes.size()));
  const int written = server.pVariable->WriteUpdate(nullptr, full, -1);
  add("full-pass", 0, uint8_t(written), bytes.data(), full.GetNumBytesWritten());

  bf_write fixed(bytes.data(), int(bytes.size()));
  const int fixedWritten = server.pFixed->WriteUpdate(nullptr, fixed, -1);
  add("fixed-pass", 1, uint8_t(fixedWritten), bytes.data(), fixed.GetNumBytesWritten());

  // A table alone in its container, so that its create is the one captured.
  {
    CNetworkStringTableContainer only(true);
    only.AllowCreation(true);
    auto *pTable = static_cast<CNetworkStringTable *>(only.CreateStringTable("models", 64, 0, 0, true));
    for (int i = 0; i < 40; ++i)
      pTable->AddString(true, ("models/props/crate_" + std::to_string(i) + ".mdl").c_str());
    bf_write create(bytes.data(), int(bytes.size()));
    only.WriteBaselines("seed", create, CaptureCreate);
    FUZZ_CHECK(g_LastCreate.bDataCompressed);
    add("compressed-create", 2, 40, g_LastCreateBytes.data(), int(g_LastCreateBytes.size()));
  }

  Tables saved;
  for (int i = 0; i < 10; ++i)
    saved.pVariable->AddString(true, ("sound/s" + std::to_string(i) + ".wav").c_str(), 2, "ab");
  saved.pFixed->AddString(false, "local", 1, "l");
  bf_write save(bytes.data(), int(bytes.size()));
  saved.container.WriteStringTables(save);
  add("saved-tables", 3, 0, bytes.data(), save.GetNumBytesWritten());
  return seeds;
}
