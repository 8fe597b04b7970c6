// The cheat-code table and whole-file checksums.
#include "cheatcodes.h"

#include "basis0/dbg.h"
#include "basis1/interface_connect.h"
#include "basis1/keyvalues.h"
#include "basis1/strtools.h"
#include "basis1/utlvector.h"
#include "filesystem.h"
#include "console/keys.h"

#include <cstring>
#include <memory>

namespace {

constexpr const char *kNoCommand = "echo \"Cheat code has no command!\"";
// The developer warning expects this many code elements per cheat.
constexpr int kExpectedCodeCount = 32;

CUtlVector<CheatCodeData_t> s_CheatCodes;

// Codes beyond the record's room are cut off.
void AddCheat(KeyValues *pCheat) {
  CheatCodeData_t &cheat = s_CheatCodes[s_CheatCodes.AddToTail()];
  memset(&cheat, 0, sizeof(cheat));
  Q_strncpy(cheat.szName, pCheat->GetName(), sizeof(cheat.szName));
  cheat.bDevOnly = pCheat->GetInt("dev", 0) != 0;
  Q_strncpy(cheat.szCommand, pCheat->GetString("command", kNoCommand), sizeof(cheat.szCommand));
  int nCodes = 0;
  for (KeyValues *pKey = pCheat->GetFirstSubKey(); pKey; pKey = pKey->GetNextKey()) {
    if (strcmp(pKey->GetName(), "code") != 0)
      continue;
    ++nCodes;
    if (cheat.iCodeLength < CHEAT_CODE_MAX_LEN)
      cheat.pButtonCodes[cheat.iCodeLength++] = Key_CodeForName(pKey->GetString());
  }
  if (nCodes < kExpectedCodeCount)
    DevWarning("Cheat code \"%s\" has less than %i code elements!", cheat.szName, kExpectedCodeCount);
}

void AddCheats(KeyValues *pRoot) {
  for (KeyValues *pCheat = pRoot->GetFirstSubKey(); pCheat; pCheat = pCheat->GetNextKey())
    AddCheat(pCheat);
}

void LoadFile(const char *pName) {
  KeyValues *pRoot = new KeyValues("cheat_codes");
  if (pRoot->LoadFromFile(g_pFullFileSystem, pName))
    AddCheats(pRoot);
  pRoot->deleteThis();
}

} // namespace

void CheatCodes_Init() {
  if (!g_pFullFileSystem)
    return;
  LoadFile("scripts/cheatcodes.txt");
  LoadFile("scripts/mod_cheatcodes.txt");
}

void CheatCodes_LoadFromBuffer(const char *pResourceName, const char *pText) {
  KeyValues *pRoot = new KeyValues("cheat_codes");
  if (pRoot->LoadFromBuffer(pResourceName, pText))
    AddCheats(pRoot);
  pRoot->deleteThis();
}

void CheatCodes_Shutdown() { s_CheatCodes.RemoveAll(); }
int CheatCodes_Count() { return s_CheatCodes.Count(); }
const CheatCodeData_t &CheatCodes_Get(int i) { return s_CheatCodes[i]; }

bool CRC_File(CRC32_t *crcvalue, const char *pszFileName) {
  CRC32_Init(crcvalue);
  if (!g_pFullFileSystem)
    return false;
  FileHandle_t file = g_pFullFileSystem->Open(pszFileName, "rb");
  if (!file)
    return false;
  constexpr unsigned int kBlockSize = 65536;
  std::unique_ptr<unsigned char[]> block(new unsigned char[kBlockSize]);
  unsigned int remaining = g_pFullFileSystem->Size(file);
  while (remaining > 0) {
    const int nWant = remaining < kBlockSize ? int(remaining) : int(kBlockSize);
    const int nRead = g_pFullFileSystem->Read(block.get(), nWant, file);
    if (nRead != nWant) {
      g_pFullFileSystem->Close(file);
      return false;
    }
    CRC32_ProcessBuffer(crcvalue, block.get(), nRead);
    remaining -= unsigned(nRead);
  }
  g_pFullFileSystem->Close(file);
  return true;
}
