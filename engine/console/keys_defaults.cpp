// The default-key list "scripts/kb_def.lst": pairs of a key name and a
// command, looked up by command.
#include "keys.h"

#include "basis0/dbg.h"
#include "basis1/characterset.h"
#include "basis1/interface_connect.h"
#include "basis1/strtools.h"
#include "basis1/utlbuffer.h"
#include "basis1/utlstring.h"
#include "basis1/utlvector.h"
#include "filesystem.h"

#include <memory>

namespace {

constexpr const char *kScriptsFolder = "scripts/";

struct DefaultKey_t {
  CUtlString m_Command;
  CUtlString m_KeyName;
};

struct DefaultKeys {
  bool m_bLoaded = false;
  CUtlVector<DefaultKey_t> m_Entries;
} s_Defaults;

bool ReadWholeFile(const char *pName, CUtlBuffer &buf) {
  if (!g_pFullFileSystem)
    return false;
  FileHandle_t file = g_pFullFileSystem->Open(pName, "rb");
  if (!file)
    return false;
  const unsigned int size = g_pFullFileSystem->Size(file);
  bool bOk = size < (1u << 30);
  if (bOk && size) {
    std::unique_ptr<char[]> data(new char[size]);
    bOk = g_pFullFileSystem->Read(data.get(), int(size), file) == int(size);
    if (bOk)
      buf.Put(data.get(), int(size));
  }
  g_pFullFileSystem->Close(file);
  return bOk;
}

// Tokens as the engine's script parser takes them: words, quoted texts and
// the one-character tokens of its break set. False at the end of the text.
bool NextToken(CUtlBuffer &buf, const characterset_t &breaks, char *pToken, int nSize) {
  const int length = buf.ParseToken(&breaks, pToken, nSize);
  return length > 0 && *pToken;
}

void LoadDefaults() {
  s_Defaults.m_bLoaded = true;
  char name[MAX_PATH];
  Q_snprintf(name, sizeof(name), "%skb_def.lst", kScriptsFolder);
  CUtlBuffer buf(0, 0, CUtlBuffer::TEXT_BUFFER);
  if (!ReadWholeFile(name, buf)) {
    ConMsg("Couldn't open kb_def.lst\n");
    return;
  }
  characterset_t breaks;
  CharacterSetBuild(&breaks, "{}()':");
  char keyName[1024];
  char command[1024];
  while (NextToken(buf, breaks, keyName, sizeof(keyName)) &&
         NextToken(buf, breaks, command, sizeof(command))) {
    keyName[255] = '\0';
    DefaultKey_t &entry = s_Defaults.m_Entries[s_Defaults.m_Entries.AddToTail()];
    entry.m_Command = command;
    entry.m_KeyName = keyName;
  }
}

} // namespace

void Key_ResetDefaults() {
  s_Defaults.m_Entries.Purge();
  s_Defaults.m_bLoaded = false;
}

const char *Key_DefaultKeyForCommand(const char *pCommand) {
  if (!pCommand)
    return nullptr;
  if (!s_Defaults.m_bLoaded)
    LoadDefaults();
  for (const DefaultKey_t &entry : s_Defaults.m_Entries) {
    if (!Q_stricmp(entry.m_Command.Get(), pCommand))
      return entry.m_KeyName.Get();
  }
  for (const DefaultKey_t &entry : s_Defaults.m_Entries) {
    if (Q_stristr(entry.m_Command.Get(), pCommand))
      return entry.m_KeyName.Get();
  }
  return nullptr;
}
