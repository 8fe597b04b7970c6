// List files: one quoted, lower-case, backslashed name per line, merged
// through a case-blind ordered set so that each name is written once.
#include "reslistgenerator_local.h"

#include "basis1/strtools.h"
#include "filesystem.h"

#include <cctype>

bool CaseInsensitiveLess::operator()(const std::string &a, const std::string &b) const {
  return Q_stricmp(a.c_str(), b.c_str()) < 0;
}

std::string ResList_NormalizeEntry(const std::string &token) {
  std::string entry;
  entry.reserve(token.size() + 2);
  if (token.empty() || token[0] != '"')
    entry += '"';
  for (char c : token)
    entry += c == '/' ? '\\' : char(tolower((unsigned char)c));
  if (entry.size() < 2 || entry.back() != '"')
    entry += '"';
  return entry;
}

std::string ResList_GameFolder(const char *pBaseDir, const char *pGame) {
  std::string folder = std::string(pBaseDir ? pBaseDir : "") + "/" + (pGame ? pGame : "");
  for (char &c : folder)
    c = c == '/' ? '\\' : char(tolower((unsigned char)c));
  return folder;
}

bool ResList_ReadInto(IFileSystem *pFileSystem, const char *pFileName, ResListSet &entries) {
  FileHandle_t file = pFileSystem->Open(pFileName, "rb", "GAME");
  if (!file)
    return false;
  std::string text(pFileSystem->Size(file), '\0');
  text.resize(size_t(pFileSystem->Read(text.data(), int(text.size()), file)));
  pFileSystem->Close(file);

  size_t i = 0;
  while (i < text.size()) {
    if (isspace((unsigned char)text[i])) {
      ++i;
      continue;
    }
    size_t end = i;
    if (text[i] == '"') {
      // A quoted name keeps its blanks; an unterminated one runs to the end.
      end = text.find('"', i + 1);
      end = end == std::string::npos ? text.size() : end + 1;
    } else {
      while (end < text.size() && !isspace((unsigned char)text[end]))
        ++end;
    }
    entries.insert(ResList_NormalizeEntry(text.substr(i, end - i)));
    i = end;
  }
  return true;
}

bool ResList_Write(IFileSystem *pFileSystem, const char *pFileName, const ResListSet &entries) {
  FileHandle_t file = pFileSystem->Open(pFileName, "wt", "GAME");
  if (!file)
    return false;
  bool ok = true;
  for (const std::string &entry : entries) {
    const std::string line = entry + "\n";
    ok = pFileSystem->Write(line.data(), int(line.size()), file) == int(line.size()) && ok;
  }
  pFileSystem->Close(file);
  return ok;
}
