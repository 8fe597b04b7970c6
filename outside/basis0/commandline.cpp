// The process-wide command line. The text is kept as given; the parameter
// list is its tokens with surrounding quotes removed.
#include "basis0/icommandline.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <strings.h>
#include <vector>

namespace {

bool IsParmStart(const std::string &s) { return !s.empty() && (s[0] == '-' || s[0] == '+'); }

// Quotes a token for the command-line text when it holds blanks or is empty.
std::string Quote(const char *arg) {
  std::string s(arg);
  if (!s.empty() && s.find_first_of(" \t") == std::string::npos)
    return s;
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"')
    return s;
  return "\"" + s + "\"";
}

class CCommandLine final : public ICommandLine {
public:
  void CreateCmdLine(const char *commandline) override {
    std::lock_guard lock(m_mutex);
    m_text = commandline ? commandline : "";
    Parse();
  }

  void CreateCmdLine(int argc, char **argv) override {
    std::string text;
    for (int i = 0; i < argc; ++i) {
      if (i)
        text += ' ';
      text += Quote(argv[i]);
    }
    CreateCmdLine(text.c_str());
  }

  const char *GetCmdLine() const override { return m_text.c_str(); }

  const char *CheckParm(const char *psz, const char **ppszValue) const override {
    if (ppszValue)
      *ppszValue = nullptr;
    int i = FindParm(psz);
    if (!i)
      return nullptr;
    if (ppszValue && i + 1 < int(m_parms.size()) && !IsParmStart(m_parms[i + 1]))
      *ppszValue = m_parms[i + 1].c_str();
    return m_parms[i].c_str();
  }

  void RemoveParm(const char *parm) override {
    std::lock_guard lock(m_mutex);
    // Removes every occurrence with the values that follow it.
    for (size_t i = 1; i < m_parms.size();) {
      if (strcasecmp(m_parms[i].c_str(), parm) == 0) {
        size_t end = i + 1;
        while (end < m_parms.size() && !IsParmStart(m_parms[end]))
          ++end;
        m_parms.erase(m_parms.begin() + long(i), m_parms.begin() + long(end));
      } else {
        ++i;
      }
    }
    Rebuild();
  }

  void AppendParm(const char *pszParm, const char *pszValues) override {
    std::lock_guard lock(m_mutex);
    std::string text = m_text;
    if (!text.empty())
      text += ' ';
    text += pszParm;
    if (pszValues && *pszValues) {
      text += ' ';
      text += pszValues;
    }
    m_text = text;
    Parse();
  }

  const char *ParmValue(const char *psz, const char *pDefaultVal) const override {
    const char *value;
    if (!CheckParm(psz, &value) || !value)
      return pDefaultVal;
    return value;
  }
  int ParmValue(const char *psz, int nDefaultVal) const override {
    const char *value = ParmValue(psz, static_cast<const char *>(nullptr));
    return value ? atoi(value) : nDefaultVal;
  }
  float ParmValue(const char *psz, float flDefaultVal) const override {
    const char *value = ParmValue(psz, static_cast<const char *>(nullptr));
    return value ? float(atof(value)) : flDefaultVal;
  }

  int ParmCount() const override { return int(m_parms.size()); }
  int FindParm(const char *psz) const override {
    for (size_t i = 1; i < m_parms.size(); ++i)
      if (strcasecmp(m_parms[i].c_str(), psz) == 0)
        return int(i);
    return 0;
  }
  const char *GetParm(int nIndex) const override {
    if (nIndex < 0 || nIndex >= int(m_parms.size()))
      return "";
    return m_parms[nIndex].c_str();
  }
  void SetParm(int nIndex, const char *pNewParm) override {
    std::lock_guard lock(m_mutex);
    if (nIndex < 0 || nIndex >= int(m_parms.size()))
      return;
    m_parms[nIndex] = pNewParm ? pNewParm : "";
    Rebuild();
  }

private:
  void Parse() {
    m_parms.clear();
    const char *p = m_text.c_str();
    while (*p) {
      while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')
        ++p;
      if (!*p)
        break;
      std::string tok;
      if (*p == '"') {
        ++p;
        while (*p && *p != '"')
          tok += *p++;
        if (*p == '"')
          ++p;
      } else {
        while (*p && *p != ' ' && *p != '\t' && *p != '\n' && *p != '\r')
          tok += *p++;
      }
      m_parms.push_back(tok);
    }
  }
  void Rebuild() {
    std::string text;
    for (size_t i = 0; i < m_parms.size(); ++i) {
      if (i)
        text += ' ';
      text += Quote(m_parms[i].c_str());
    }
    m_text = text;
  }

  std::string m_text;
  std::vector<std::string> m_parms;
  mutable std::recursive_mutex m_mutex;
};

} // namespace

ICommandLine *CommandLine() {
  static CCommandLine s_CommandLine;
  return &s_CommandLine;
}

const char *Plat_GetCommandLine() { return CommandLine()->GetCmdLine(); }
