// The real file system module, loaded once from the run tree's bin folder,
// and a scratch folder for a test's files.
#pragma once

#include "basis1/interface.h"
#include "filesystem.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

inline IFileSystem *LoadTestFileSystem() {
  static IFileSystem *s_pFileSystem = []() -> IFileSystem * {
    CSysModule *module = Sys_LoadModule((std::string(QUARN_ROOT) + "/bin/diskfs_stdio.dll").c_str());
    CreateInterfaceFn factory = Sys_GetFactory(module);
    return factory ? static_cast<IFileSystem *>(factory(FILESYSTEM_INTERFACE_VERSION, nullptr)) : nullptr;
  }();
  return s_pFileSystem;
}

class ScratchFolder {
public:
  ScratchFolder() {
    char tmpl[] = "/tmp/quarn_fsXXXXXX";
    m_Path = mkdtemp(tmpl);
  }
  ~ScratchFolder() { std::filesystem::remove_all(m_Path); }
  ScratchFolder(const ScratchFolder &) = delete;
  ScratchFolder &operator=(const ScratchFolder &) = delete;

  const std::filesystem::path &Path() const { return m_Path; }
  std::string operator/(const std::string &relative) const { return (m_Path / relative).string(); }

  void Write(const std::string &relative, const std::string &contents) const {
    const std::filesystem::path file = m_Path / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << contents;
  }
  std::string Read(const std::string &relative) const {
    std::ifstream in(m_Path / relative, std::ios::binary);
    std::stringstream contents;
    contents << in.rdbuf();
    return contents.str();
  }

private:
  std::filesystem::path m_Path;
};
