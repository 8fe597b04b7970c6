// A string table that keeps one entry per string, as the engine's does.
#pragma once

#include "networkstringtabledefs.h"

#include <string>
#include <vector>

class NameTable final : public INetworkStringTable {
public:
  explicit NameTable(std::vector<std::string> strings = {}) : m_Strings(std::move(strings)) {}
  const char *GetTableName() const override { return "test"; }
  TABLEID GetTableId() const override { return 0; }
  int GetNumStrings() const override { return int(m_Strings.size()); }
  int GetMaxStrings() const override { return 1024; }
  int GetEntryBits() const override { return 10; }
  void SetTick(int) override {}
  bool ChangedSinceTick(int) const override { return false; }
  int AddString(bool, const char *value, int, const void *) override {
    const int found = FindStringIndex(value);
    if (found != INVALID_STRING_INDEX)
      return found;
    m_Strings.push_back(value);
    return int(m_Strings.size()) - 1;
  }
  const char *GetString(int n) const override { return m_Strings[size_t(n)].c_str(); }
  void SetStringUserData(int, int, const void *) override {}
  const void *GetStringUserData(int, int *) const override { return nullptr; }
  int FindStringIndex(const char *value) override {
    for (size_t i = 0; i < m_Strings.size(); ++i)
      if (m_Strings[i] == value)
        return int(i);
    return INVALID_STRING_INDEX;
  }
  void SetStringChangedCallback(void *, pfnStringChanged) override {}

  std::vector<std::string> m_Strings;
};
