// CScriptKeyValues: a KeyValues tree as scripts see it. A wrapper made by a
// script (or around a tree handed over by native code) owns its tree and
// frees it with itself; wrappers of nodes found inside a tree do not.
#pragma once

#include "scriptvm/iscriptvm.h"

class KeyValues;

class CScriptKeyValues {
public:
  explicit CScriptKeyValues(KeyValues *pKeyValues) : m_pKeyValues(pKeyValues) {}
  ~CScriptKeyValues();
  CScriptKeyValues(const CScriptKeyValues &) = delete;
  CScriptKeyValues &operator=(const CScriptKeyValues &) = delete;

  HSCRIPT ScriptFindKey(const char *pszName);
  HSCRIPT ScriptGetFirstSubKey();
  HSCRIPT ScriptGetNextKey();
  int ScriptGetKeyValueInt(const char *pszName);
  float ScriptGetKeyValueFloat(const char *pszName);
  const char *ScriptGetKeyValueString(const char *pszName);
  bool ScriptIsKeyValueEmpty(const char *pszName);
  bool ScriptGetKeyValueBool(const char *pszName);
  void ScriptReleaseKeyValues();

  KeyValues *m_pKeyValues;

private:
  // A node found in a tree, wrapped as a new instance that does not own it.
  static HSCRIPT Wrap(KeyValues *pKeyValues);
  bool m_bOwnsTree = true;
};

ScriptClassDesc_t *ScriptKeyValuesDesc();
