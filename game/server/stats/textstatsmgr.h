// The text statistics manager: at library shutdown it writes a plain-text
// statistics file ("LOGDIR" search path) from the statistics registered
// with it; after writing, every reset hook runs.
#pragma once

#include "filesystem.h"

class CTextStatsManager;

using TextStatPrintFn = void (*)(CTextStatsManager *pManager, FileHandle_t hFile, void *pUserData);
using TextStatResetFn = void (*)();

class CTextStatsManager {
public:
  // Copies at most 259 characters.
  void SetFileName(const char *pFileName);
  const char *GetFileName() const { return m_szFileName; }

  // Opens the given name, or the stored one, for writing; false when it
  // cannot be opened.
  bool WriteFile(IFileSystem *pFileSystem, const char *pFileName = nullptr);

  // A statistic of this manager prints itself into the open file.
  void AddStat(TextStatPrintFn pfnPrint, void *pUserData);
  void RemoveStat(TextStatPrintFn pfnPrint, void *pUserData);
  static void AddResetHook(TextStatResetFn pfnReset);
  static void RemoveResetHook(TextStatResetFn pfnReset);

private:
  char m_szFileName[260] = {};
};

// The library's manager.
CTextStatsManager &TextStatsManager();

// At library shutdown: writes "stats.txt" unless another name was set.
void WriteStatsReport();
