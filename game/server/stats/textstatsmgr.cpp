// The text statistics manager.
#include "stats/textstatsmgr.h"

#include "gameinterface/engineinterfaces.h"

#include "basis1/strtools.h"
#include "basis1/utlvector.h"

namespace {

struct TextStat {
  CTextStatsManager *pManager;
  TextStatPrintFn pfnPrint;
  void *pUserData;
  bool operator==(const TextStat &other) const {
    return pManager == other.pManager && pfnPrint == other.pfnPrint && pUserData == other.pUserData;
  }
};

// Built on first use, so statistics may register from any static.
CUtlVector<TextStat> &Stats() {
  static CUtlVector<TextStat> s_Stats;
  return s_Stats;
}
CUtlVector<TextStatResetFn> &ResetHooks() {
  static CUtlVector<TextStatResetFn> s_Hooks;
  return s_Hooks;
}

} // namespace

void CTextStatsManager::SetFileName(const char *pFileName) {
  Q_strncpy(m_szFileName, pFileName ? pFileName : "", sizeof(m_szFileName));
}

bool CTextStatsManager::WriteFile(IFileSystem *pFileSystem, const char *pFileName) {
  if (!pFileSystem)
    return false;
  FileHandle_t hFile = pFileSystem->Open(pFileName ? pFileName : m_szFileName, "wt", "LOGDIR");
  if (!hFile)
    return false;
  for (const TextStat &stat : Stats())
    if (stat.pManager == this)
      stat.pfnPrint(this, hFile, stat.pUserData);
  pFileSystem->Close(hFile);
  for (TextStatResetFn pfnReset : ResetHooks())
    pfnReset();
  return true;
}

void CTextStatsManager::AddStat(TextStatPrintFn pfnPrint, void *pUserData) {
  Stats().AddToTail(TextStat{this, pfnPrint, pUserData});
}
void CTextStatsManager::RemoveStat(TextStatPrintFn pfnPrint, void *pUserData) {
  Stats().FindAndRemove(TextStat{this, pfnPrint, pUserData});
}
void CTextStatsManager::AddResetHook(TextStatResetFn pfnReset) { ResetHooks().AddToTail(pfnReset); }
void CTextStatsManager::RemoveResetHook(TextStatResetFn pfnReset) { ResetHooks().FindAndRemove(pfnReset); }

CTextStatsManager &TextStatsManager() {
  static CTextStatsManager s_Manager;
  return s_Manager;
}

void WriteStatsReport() {
  CTextStatsManager &manager = TextStatsManager();
  if (!manager.GetFileName()[0])
    manager.SetFileName("stats.txt");
  manager.WriteFile(filesystem);
}
