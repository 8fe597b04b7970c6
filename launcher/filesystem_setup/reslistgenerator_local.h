// The resource-list generator's classes and the list-file helpers shared by
// the generator and the file-open logger.
#pragma once

#include "launcher/reslistgenerator.h"

#include <set>
#include <string>
#include <vector>

class IFileSystem;

struct CaseInsensitiveLess {
  bool operator()(const std::string &a, const std::string &b) const;
};
using ResListSet = std::set<std::string, CaseInsensitiveLess>;

// A list entry as written: lower-case, backslashes, in double quotes.
std::string ResList_NormalizeEntry(const std::string &token);
// Adds every token of an existing list file (a double-quoted text is one
// token) to the set; false when the file cannot be read.
bool ResList_ReadInto(IFileSystem *pFileSystem, const char *pFileName, ResListSet &entries);
// Writes the set in order, one entry per line ("wt").
bool ResList_Write(IFileSystem *pFileSystem, const char *pFileName, const ResListSet &entries);
// "%s/%s" of the two, backslashes, lower-case.
std::string ResList_GameFolder(const char *pBaseDir, const char *pGame);

class CResListGenerator final : public IResListGenerator {
public:
  CResListGenerator();
  void Init(const char *pchBaseDir, const char *pchGameDir) override;
  void Shutdown() override {}
  bool IsActive() override { return m_bInitialized && m_bActive; }
  bool SetupCommandLine() override;
  bool ShouldContinue() override { return m_bActive && m_nCurrentStage < STATE_FINISHED; }

  // For tests and the collate switch.
  int CurrentWorkItem() const { return m_nCurrentWorkItem; }
  int WorkItemCount() const { return int(m_WorkItems.size()); }
  const std::vector<std::string> &Maps() const { return m_MapList; }
  void Collate();

  enum { STATE_BUILDINGRESLISTS_START = 0, STATE_GENERATINGRESLISTS = 1, STATE_GENERATINGCACHES = 2, STATE_FINISHED = 3 };

private:
  struct WorkItem {
    std::string subDir;
    std::string addCommands;
  };
  void LoadRules(const char *pchRulesFile);
  bool ReadMapList(const char *pchMapListFile);
  void MergeList(const char *pchListName);

  bool m_bInitialized = false;
  bool m_bActive = false;
  bool m_bUsingConsoleKit = false;
  std::string m_sBaseDir, m_sGameDir, m_sFullGamePath;
  std::string m_sFinalDir = "reslists", m_sWorkDir = "reslists_work";
  std::string m_sBaseCommandLine, m_sOriginalCommandLine, m_sInitialStartMap;
  int m_nCurrentWorkItem = 0;
  std::vector<WorkItem> m_WorkItems;
  std::vector<std::string> m_MapList;
  int m_nCurrentStage = STATE_BUILDINGRESLISTS_START;
};
