// The process-wide command line. Its arguments are the truth; the text is
// the one it was created from until a change rebuilds it from them.
// Arguments appended or set keep their text exactly (a value appended as
// "\"b\"" keeps its quotes), while arguments parsed from the text lose the
// quoting that grouped them.
#include "basis0/icommandline.h"

#include "os/os_process.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <string>
#include <strings.h>
#include <vector>

namespace {

// A switch is "-name" or "+name"; "-5" or "-.5" is a negative number, which
// can only be a value.
bool IsParmStart(const std::string &s) {
  if (s.empty())
    return false;
  if (s[0] == '+')
    return true;
  if (s[0] != '-')
    return false;
  return s.size() < 2 || !(isdigit(static_cast<unsigned char>(s[1])) || s[1] == '.');
}

// For the text only: an argument already in quotes is shown as it is.
std::string TextOfArgument(const std::string &arg) {
  if (arg.size() >= 2 && arg.front() == '"' && arg.back() == '"' && arg.find('"', 1) == arg.size() - 1)
    return arg;
  return os::QuoteArgument(arg);
}

class CCommandLine final : public ICommandLine {
public:
  void CreateCmdLine(const char *commandline) override {
    std::lock_guard lock(m_mutex);
    m_text = commandline ? commandline : "";
    m_parms = os::SplitCommandLine(m_text.c_str());
  }

  void CreateCmdLine(int argc, char **argv) override {
    std::lock_guard lock(m_mutex);
    m_parms.clear();
    for (int i = 0; i < argc; ++i)
      m_parms.push_back(argv[i] ? argv[i] : "");
    m_text = os::JoinCommandLine(argc, argv);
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
    bool removed = false;
    for (size_t i = 1; i < m_parms.size();) {
      if (strcasecmp(m_parms[i].c_str(), parm) != 0) {
        ++i;
        continue;
      }
      size_t end = i + 1;
      if (end < m_parms.size() && !IsParmStart(m_parms[end]))
        ++end; // its value
      m_parms.erase(m_parms.begin() + ptrdiff_t(i), m_parms.begin() + ptrdiff_t(end));
      removed = true;
    }
    if (removed)
      Rebuild();
  }

  void AppendParm(const char *pszParm, const char *pszValues) override {
    if (!pszParm || !*pszParm)
      return;
    std::lock_guard lock(m_mutex);
    if (m_parms.empty())
      m_parms.emplace_back(); // no program name yet
    m_parms.emplace_back(pszParm);
    if (pszValues && *pszValues)
      m_parms.emplace_back(pszValues);
    Rebuild();
  }

  const char *ParmValue(const char *psz, const char *pDefaultVal) const override {
    const char *value;
    if (!CheckParm(psz, &value) || !value)
      return pDefaultVal;
    return value;
  }
  int ParmValue(const char *psz, int nDefaultVal) const override {
    const char *value = ParmValue(psz, static_cast<const char *>(nullptr));
    if (!value)
      return nDefaultVal;
    // Leading digits count, as atoi reads them, clamped to the int range.
    long long n = strtoll(value, nullptr, 10);
    return n < INT_MIN ? INT_MIN : n > INT_MAX ? INT_MAX : int(n);
  }
  float ParmValue(const char *psz, float flDefaultVal) const override {
    const char *value = ParmValue(psz, static_cast<const char *>(nullptr));
    return value ? strtof(value, nullptr) : flDefaultVal;
  }

  int ParmCount() const override { return int(m_parms.size()); }
  int FindParm(const char *psz) const override {
    if (!psz)
      return 0;
    for (size_t i = 1; i < m_parms.size(); ++i)
      if (strcasecmp(m_parms[i].c_str(), psz) == 0)
        return int(i);
    return 0;
  }
  const char *GetParm(int nIndex) const override {
    if (nIndex < 0 || nIndex >= int(m_parms.size()))
      return "";
    return m_parms[size_t(nIndex)].c_str();
  }
  void SetParm(int nIndex, const char *pNewParm) override {
    std::lock_guard lock(m_mutex);
    if (nIndex < 0 || nIndex >= int(m_parms.size()))
      return;
    m_parms[size_t(nIndex)] = pNewParm ? pNewParm : "";
    Rebuild();
  }

private:
  void Rebuild() {
    std::string text;
    for (size_t i = 0; i < m_parms.size(); ++i) {
      if (i)
        text += ' ';
      text += TextOfArgument(m_parms[i]);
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
