// The resource-list generator: a rules file lists work items, and each
// launcher pass runs the engine with one item's command line; at the end the
// per-item lists are merged into the final folder.
#include "reslistgenerator_local.h"

#include "basis0/dbg.h"
#include "basis0/icommandline.h"
#include "basis1/interface_connect.h"
#include "basis1/keyvalues.h"
#include "filesystem.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Reads a whole file found under "GAME"; false when it cannot.
bool ReadGameFile(const char *pFileName, std::string &out) {
  FileHandle_t file = g_pFullFileSystem->Open(pFileName, "rb", "GAME");
  if (!file)
    return false;
  out.assign(g_pFullFileSystem->Size(file), '\0');
  out.resize(size_t(g_pFullFileSystem->Read(out.data(), int(out.size()), file)));
  g_pFullFileSystem->Close(file);
  return true;
}

void SetCommandLine(const std::string &commandLine) { CommandLine()->CreateCmdLine(commandLine.c_str()); }

} // namespace

CResListGenerator::CResListGenerator() = default;

void CResListGenerator::Init(const char *pchBaseDir, const char *pchGameDir) {
  if (m_bInitialized)
    return;
  m_bInitialized = true;
  m_sBaseDir = pchBaseDir ? pchBaseDir : "";
  m_sGameDir = pchGameDir ? pchGameDir : "";
  m_sFullGamePath = ResList_GameFolder(pchBaseDir, pchGameDir);

  const char *rules = CommandLine()->ParmValue("-makereslists");
  if (rules && rules[0])
    LoadRules(rules);
}

bool CResListGenerator::ReadMapList(const char *pchMapListFile) {
  std::string text;
  if (!ReadGameFile(pchMapListFile, text))
    return false;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos)
      end = text.size();
    std::string line = text.substr(pos, end - pos);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
      line.pop_back();
    if (line.empty())
      break; // the list ends at the first empty line
    m_MapList.push_back(line);
    pos = end + 1;
  }
  return true;
}

void CResListGenerator::LoadRules(const char *pchRulesFile) {
  if (pchRulesFile[0] == '+' || pchRulesFile[0] == '-') {
    Msg("CResListGenerator: Falling back to legacy reslists system.\n");
    return;
  }
  const std::string rulesPath = m_sFullGamePath + "/" + pchRulesFile;
  std::string text;
  if (!g_pFullFileSystem || !ReadGameFile(rulesPath.c_str(), text))
    Error("Unable to load '%s'\n", rulesPath.c_str());

  KeyValues *rules = new KeyValues("reslists");
  if (!rules->LoadFromBytes(rulesPath.c_str(), text.data(), int(text.size()))) {
    rules->deleteThis();
    Error("Unable to parse keyvalues from '%s'\n", rulesPath.c_str());
  }

  const std::string mapList = m_sFullGamePath + "/" + rules->GetString("maplist", "maplist.txt");
  if (!ReadMapList(mapList.c_str())) {
    rules->deleteThis();
    Error("Unable to maplist file %s\n", mapList.c_str());
  }
  if (m_MapList.empty()) {
    rules->deleteThis();
    Error("Maplist file '%s' empty or missing!!!\n", mapList.c_str());
  }

  const char *onlyMap = CommandLine()->ParmValue("+map");
  if (onlyMap && onlyMap[0]) {
    m_MapList.clear();
    m_MapList.emplace_back(onlyMap);
  }

  m_nCurrentWorkItem = CommandLine()->ParmValue("-startstage", 0);
  const char *startMap = CommandLine()->ParmValue("-startmap");
  m_sInitialStartMap = startMap ? startMap : "";

  for (const char *parm : {"-startstage", "-makereslists", "-reslistdir", "-norebuildaudio", "-startmap"})
    CommandLine()->RemoveParm(parm);
  m_sOriginalCommandLine = CommandLine()->GetCmdLine();
  if (!m_sInitialStartMap.empty())
    CommandLine()->AppendParm("-startmap", m_sInitialStartMap.c_str());

  m_sBaseCommandLine = rules->GetString("basecommandline", "");
  m_sFinalDir = rules->GetString("finaldir", "reslists");
  m_sWorkDir = rules->GetString("workdir", "reslists_work");
  m_bUsingConsoleKit = rules->GetInt("xbox", 0) != 0;

  for (int i = 0;; ++i) {
    char number[16];
    snprintf(number, sizeof(number), "%d", i);
    KeyValues *item = rules->FindKey(number);
    if (!item)
      break;
    WorkItem work{item->GetString("subdir", ""), item->GetString("addcommands", "")};
    if (work.subDir.empty()) {
      rules->deleteThis();
      Error("%s: failed to specify 'subdir' for item %s\n", pchRulesFile, number);
    }
    m_WorkItems.push_back(std::move(work));
  }
  rules->deleteThis();

  m_bActive = !m_WorkItems.empty();
  m_nCurrentWorkItem = std::clamp(m_nCurrentWorkItem, 0, std::max(0, WorkItemCount() - 1));

  if (CommandLine()->FindParm("-collate")) {
    Collate();
    exit(-1);
  }
}

bool CResListGenerator::SetupCommandLine() {
  if (!m_bActive)
    return true;

  switch (m_nCurrentStage) {
  case STATE_BUILDINGRESLISTS_START:
    m_nCurrentStage = STATE_GENERATINGRESLISTS;
    break;
  case STATE_GENERATINGRESLISTS:
    CommandLine()->RemoveParm("-startmap");
    if (++m_nCurrentWorkItem >= WorkItemCount()) {
      Collate();
      m_nCurrentStage = STATE_GENERATINGCACHES;
    }
    break;
  case STATE_GENERATINGCACHES:
    m_nCurrentStage = STATE_FINISHED;
    break;
  default:
    m_bActive = false;
    break;
  }

  if (m_bActive && m_nCurrentStage == STATE_GENERATINGRESLISTS) {
    const WorkItem &work = m_WorkItems[size_t(m_nCurrentWorkItem)];
    const std::string itemDir = m_sWorkDir + "\\" + work.subDir;
    g_pFullFileSystem->CreateDirHierarchy((m_sFullGamePath + "\\" + itemDir).c_str(), "GAME");
    SetCommandLine(m_sOriginalCommandLine + " " + m_sBaseCommandLine + " " + work.addCommands + " -reslistdir " +
                   itemDir);
    CommandLine()->AppendParm("-norebuildaudio", nullptr);
    if (!m_sInitialStartMap.empty())
      CommandLine()->AppendParm("-startmap", m_sInitialStartMap.c_str());
    if (m_bUsingConsoleKit)
      CommandLine()->AppendParm("-xboxreslist", nullptr);
    Warning("Generating Reslists: Setting command line:\n'%s'\n", CommandLine()->GetCmdLine());
  } else if (m_bActive && m_nCurrentStage == STATE_GENERATINGCACHES && !m_bUsingConsoleKit) {
    SetCommandLine(m_sOriginalCommandLine + " -reslistdir " + m_sFinalDir + " -rebuildaudio");
    CommandLine()->RemoveParm("-norebuildaudio");
    CommandLine()->RemoveParm("-makereslists");
    Warning("Generating Caches: Setting command line:\n'%s'\n", CommandLine()->GetCmdLine());
  } else {
    m_bActive = false;
  }

  if (!m_bActive) {
    CommandLine()->RemoveParm("-makereslists");
    CommandLine()->AppendParm("-autoquit", nullptr);
  }
  return m_bActive;
}

void CResListGenerator::MergeList(const char *pchListName) {
  ResListSet entries;
  for (const WorkItem &work : m_WorkItems) {
    const std::string itemList = m_sFullGamePath + "\\" + m_sWorkDir + "\\" + work.subDir + "\\" + pchListName;
    if (g_pFullFileSystem->FileExists(itemList.c_str(), "GAME"))
      ResList_ReadInto(g_pFullFileSystem, itemList.c_str(), entries);
  }
  const std::string finalList = m_sFullGamePath + "\\" + m_sFinalDir + "\\" + pchListName;
  ResList_Write(g_pFullFileSystem, finalList.c_str(), entries);
}

void CResListGenerator::Collate() {
  g_pFullFileSystem->CreateDirHierarchy((m_sFullGamePath + "\\" + m_sFinalDir).c_str(), "GAME");
  MergeList("all.lst");
  MergeList("engine.lst");
  for (const std::string &map : m_MapList)
    MergeList((map + ".lst").c_str());
}

IResListGenerator *reslistgenerator() {
  static CResListGenerator s_ResListGenerator;
  return &s_ResListGenerator;
}
