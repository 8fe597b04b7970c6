// An entity's script scope and the handle of a script object. The record;
// running scripts in it is the script VM's (vscript_server.h).
#pragma once

#include "scriptvm/iscriptvm.h"

class CScriptScope {
public:
  bool IsInitialized() const { return m_hScope != nullptr; }
  HSCRIPT GetHandle() const { return m_hScope; }
  // Takes a scope the VM already holds (a restored one).
  void Attach(HSCRIPT hScope) { m_hScope = hScope; }

private:
  HSCRIPT m_hScope = nullptr;
};
