// An entity's script scope and the handle of a script object. The record
// only; running scripts comes with the script code and the script VM.
#pragma once

struct HSCRIPT__;
using HSCRIPT = HSCRIPT__ *;

class CScriptScope {
public:
  bool IsInitialized() const { return m_hScope != nullptr; }
  HSCRIPT GetHandle() const { return m_hScope; }

private:
  HSCRIPT m_hScope = nullptr;
};
