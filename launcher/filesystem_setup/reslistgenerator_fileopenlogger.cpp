// The file-open logger: with -makereslists, every file the file system opens
// below the base folder is appended once to the list folder's "all.lst".
#include "reslistgenerator_local.h"

#include "basis0/icommandline.h"
#include "basis1/strtools.h"
#include "filesystem.h"
#include "os/os_cwd.h"

#include <cctype>

namespace {

std::string Normalized(std::string path) {
  for (char &c : path)
    c = c == '/' ? '\\' : char(tolower((unsigned char)c));
  return path;
}

class CFileOpenLogger {
public:
  void Init(IFileSystem *pFileSystem, const char *pchBaseDir) {
    if (!pFileSystem || CommandLine()->FindParm("-edit") || !CommandLine()->FindParm("-makereslists"))
      return;
    m_pFileSystem = pFileSystem;
    m_bActive = true;
    m_sBaseDir = Normalized(pchBaseDir ? pchBaseDir : "");
    while (!m_sBaseDir.empty() && m_sBaseDir.back() == '\\')
      m_sBaseDir.pop_back();

    const char *listDir = CommandLine()->ParmValue("-reslistdir");
    if (listDir && listDir[0]) {
      std::string dir = Normalized(listDir);
      while (!dir.empty() && dir.back() == '\\')
        dir.pop_back();
      if (!dir.empty())
        m_sResListDir = dir;
    }
    m_sFullGamePath = ResList_GameFolder(pchBaseDir, CommandLine()->ParmValue("-game", "gv2"));
    m_pFileSystem->CreateDirHierarchy(ListFolder().c_str(), "GAME");
    m_pFileSystem->AddLoggingFunc(&CFileOpenLogger::LogFileAccess);

    if (!CommandLine()->FindParm("-startmap") && !CommandLine()->FindParm("-startstage")) {
      m_Logged.clear();
      m_pFileSystem->RemoveFile(ListFile("all.lst").c_str(), "GAME");
    }
    char cwd[260] = "";
    os::GetWorkingDirectory(cwd, sizeof(cwd));
    m_sCurrentDirectory = Normalized(cwd);
    if (m_sCurrentDirectory.empty() || m_sCurrentDirectory.back() != '\\')
      m_sCurrentDirectory += '\\';
  }

  void Shutdown() {
    if (!m_bActive)
      return;
    m_bActive = false;
    if (CommandLine()->FindParm("-makereslists"))
      m_pFileSystem->RemoveLoggingFunc(&CFileOpenLogger::LogFileAccess);
    for (const char *list : {"all.lst", "engine.lst"}) {
      ResListSet entries;
      const std::string file = ListFile(list);
      if (ResList_ReadInto(m_pFileSystem, file.c_str(), entries))
        ResList_Write(m_pFileSystem, file.c_str(), entries);
    }
    m_Logged.clear();
  }

  static void LogFileAccess(const char *pFileName, const char *pAccessType);

private:
  std::string ListFolder() const { return m_sFullGamePath + "\\" + m_sResListDir; }
  std::string ListFile(const char *pName) const { return ListFolder() + "\\" + pName; }

  void Log(const char *pFileName) {
    if (!m_bActive || !pFileName || !m_Logged.insert(pFileName).second)
      return;
    // Only files under the base folder are listed, relative to it.
    const std::string name = Normalized(pFileName);
    const size_t at = m_sBaseDir.empty() ? std::string::npos : name.find(m_sBaseDir);
    if (at == std::string::npos)
      return;
    size_t start = at + m_sBaseDir.size();
    if (start < name.size() && name[start] == '\\')
      ++start;
    const std::string line = "\"" + name.substr(start) + "\"\n";
    FileHandle_t file = m_pFileSystem->Open(ListFile("all.lst").c_str(), "at", "GAME");
    if (!file)
      return;
    m_pFileSystem->Write(line.data(), int(line.size()), file);
    m_pFileSystem->Close(file);
  }

  bool m_bActive = false;
  IFileSystem *m_pFileSystem = nullptr;
  ResListSet m_Logged;
  std::string m_sResListDir = "reslists";
  std::string m_sBaseDir, m_sFullGamePath, m_sCurrentDirectory;
};

CFileOpenLogger g_FileOpenLogger;

void CFileOpenLogger::LogFileAccess(const char *pFileName, const char *) { g_FileOpenLogger.Log(pFileName); }

} // namespace

void ResListGenerator_InitFileOpenLogger(IFileSystem *pFileSystem, const char *pchBaseDir) {
  g_FileOpenLogger.Init(pFileSystem, pchBaseDir);
}

void ResListGenerator_ShutdownFileOpenLogger() { g_FileOpenLogger.Shutdown(); }
