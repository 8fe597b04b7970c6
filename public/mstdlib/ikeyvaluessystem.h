// The key-values system: the process-wide services behind every KeyValues
// tree in every module. It hands out node memory, interns key names as
// symbols, answers the condition symbols that the application registers, and
// owns the one lock that serialises key-values text loading.
//
// Symbols are 24-bit numbers (0 to 0xFFFFFE); INVALID_KEY_SYMBOL (-1) means
// "absent". A case-insensitive symbol stands for every spelling of a name
// that differs only in ASCII case, and its text is the spelling seen first; a
// case-sensitive symbol stands for one exact spelling. Symbols live as long
// as the process, so their texts may be kept.
//
// Every call is safe from any thread and any module.
#pragma once

#include "mstdlib/mstdlib.h"

using HKeySymbol = int;
#define INVALID_KEY_SYMBOL (-1)

class IKeyValuesSystem {
public:
  // Node memory. Never null: exhaustion ends the process.
  virtual void *AllocKeyValuesMemory(int nSize) = 0;
  virtual void FreeKeyValuesMemory(void *pMem) = 0;

  // The case-insensitive symbol of a name (null reads as ""); created when
  // missing and bCreate is set, otherwise INVALID_KEY_SYMBOL.
  virtual HKeySymbol GetSymbolForString(const char *pName, bool bCreate = true) = 0;
  // The text of a symbol of either kind; "" for an unknown symbol.
  virtual const char *GetStringForSymbol(HKeySymbol symbol) = 0;
  // The case-sensitive symbol of a name, with its case-insensitive symbol
  // through hCaseInsensitiveSymbol; both INVALID_KEY_SYMBOL when missing and
  // bCreate is clear.
  virtual HKeySymbol GetSymbolForStringCaseSensitive(HKeySymbol &hCaseInsensitiveSymbol, const char *pName,
                                                     bool bCreate = true) = 0;

  // Condition symbols the application registers (such as "LOWVIOLENCE"),
  // named without case and with an optional leading '$'. A symbol that was
  // never added, or was removed, is false.
  virtual void AddKeyValuesExpressionSymbol(const char *pName) = 0;
  virtual void RemoveKeyValuesExpressionSymbol(const char *pName) = 0;
  virtual bool GetKeyValuesExpressionSymbol(const char *pName) = 0;

  // The process-wide recursive lock held for a whole text load, includes
  // and base files included.
  virtual void LockLoad() = 0;
  virtual void UnlockLoad() = 0;

protected:
  ~IKeyValuesSystem() = default;
};

// The one key-values system of the process.
MSTDLIB_API IKeyValuesSystem *KeyValuesSystem();
