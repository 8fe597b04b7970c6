// Private to the console-variable files: this module's registration state and
// the number conversions, which ignore the process locale (a "%f" written
// or read under a comma-decimal locale would corrupt saved values).
#pragma once

#include "basis1/convar.h"
#include "color.h"

// One per module: this utility library is linked into each module.
struct ConVarModuleState {
  // The module list, newest first.
  ConCommandBase *m_pHead;
  bool m_bRegistered;
  CVarDLLIdentifier_t m_nDLLIdentifier;
  IConCommandBaseAccessor *m_pAccessor;
  // Warns once about an unresolved ConVarRef while no service is connected.
  bool m_bConVarRefWarn;
};
extern ConVarModuleState g_ConVarModule;

// The largest float, which stands in for an infinite or not-a-number reading.
constexpr float kConVarFloatLimit = 3.4028235e38f;

// Reads the text as the C library's text-to-double conversion does in the
// "C" locale (leading blanks, sign, decimal or 0x hexadecimal, inf and nan;
// 0 when nothing converts), narrowed to float.
float ConVar_ReadFloat(const char *pText);
// Writes the value as printf's "%.*f" does in the "C" locale, cut to fit
// nSize with its terminator. Returns the length written.
int ConVar_WriteFloat(char *pOut, int nSize, float flValue, int nPrecision = 6);
// Truncates toward zero; out-of-range values saturate and not-a-number is 0.
int ConVar_FloatToInt(float flValue);
// Up to four blank-separated integers in C "%i" notation: three or four of
// them, each within 0..255, are a colour (alpha 255 when three).
bool ConVar_ReadColor(const char *pText, Color *pColor);
