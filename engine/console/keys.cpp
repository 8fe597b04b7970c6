// The binding table, lookups on it and the "bind" lines it writes.
#include "keys.h"
#include "keys_local.h"

#include "basis0/dbg.h"
#include "basis1/interface_connect.h"
#include "basis1/strtools.h"
#include "basis1/utlbuffer.h"
#include "ui/enginemgui.h"
#include "inputhub/iinputhub.h"

#include <cstdlib>
#include <cstring>

namespace {

KeyInfo_t s_Keys[BUTTON_CODE_COUNT];

// One binding part matches a command when equal without regard to case,
// each side without a leading "+".
bool CommandMatches(const char *pPart, const char *pCommand) {
  if (*pPart == '+')
    ++pPart;
  if (*pCommand == '+')
    ++pCommand;
  return !Q_stricmp(pPart, pCommand);
}

bool BindingMatches(const char *pBinding, const char *pCommand) {
  if (CommandMatches(pBinding, pCommand))
    return true;
  if (!strchr(pBinding, ';'))
    return false;
  char parts[256];
  Q_strncpy(parts, pBinding, sizeof(parts));
  for (char *pPart = parts; pPart;) {
    char *pNext = strchr(pPart, ';');
    if (pNext)
      *pNext++ = '\0';
    if (CommandMatches(pPart, pCommand))
      return true;
    pPart = pNext;
  }
  return false;
}

bool PassesFilter(ButtonCode_t code, BindingLookupOption_t option) {
  if (option == BINDINGLOOKUP_JOYSTICKONLY)
    return IsJoystickCode(code);
  if (option == BINDINGLOOKUP_KBMOUSEONLY)
    return !IsJoystickCode(code);
  return true;
}

ButtonCode_t FindMatch(const char *pCommand, int &nMatch, int nFirst, BindingLookupOption_t option) {
  for (ButtonCode_t code = 0; code < BUTTON_CODE_LAST; ++code) {
    const char *pBinding = s_Keys[code].m_pBinding;
    if (!pBinding || !*pBinding || !PassesFilter(code, option) || !BindingMatches(pBinding, pCommand))
      continue;
    if (nMatch++ == nFirst)
      return code;
  }
  return BUTTON_CODE_INVALID;
}

} // namespace

KeyInfo_t &Key_Info(ButtonCode_t code) {
  Assert(code >= 0 && code < BUTTON_CODE_LAST);
  return s_Keys[code];
}

const char *Key_NameForCode(ButtonCode_t code) {
  return g_pInputSystem ? g_pInputSystem->ButtonCodeToString(code) : "";
}

ButtonCode_t Key_CodeForName(const char *pName) {
  return g_pInputSystem ? g_pInputSystem->StringToButtonCode(pName) : BUTTON_CODE_INVALID;
}

ButtonCode_t Key_ToActiveJoystick(ButtonCode_t code) {
  if (!IsJoystickCode(code))
    return code;
  int slot = GetActiveSplitScreenSlot();
  slot = slot < 0 ? 0 : (slot >= MAX_JOYSTICKS ? MAX_JOYSTICKS - 1 : slot);
  return ButtonCodeToJoystick(code, slot);
}

void Key_SetBinding(ButtonCode_t code, const char *pBinding) {
  if (code < 0 || code >= BUTTON_CODE_LAST || !pBinding)
    return;
  code = Key_ToActiveJoystick(code);
  KeyInfo_t &key = s_Keys[code];
  if (key.m_pBinding && !strcmp(key.m_pBinding, pBinding))
    return;
  free(key.m_pBinding);
  key.m_pBinding = strdup(pBinding);
  if (IClientKeyInput *pClient = ClientKeyInput())
    pClient->OnKeyBindingChanged(code, Key_NameForCode(code), key.m_pBinding);
}

const char *Key_GetBinding(ButtonCode_t code) {
  return code >= 0 && code < BUTTON_CODE_LAST ? s_Keys[code].m_pBinding : nullptr;
}

ButtonCode_t Key_CodeForBinding(const char *pBinding, int nFirst, BindingLookupOption_t option) {
  if (!pBinding)
    return BUTTON_CODE_INVALID;
  int nMatch = 0;
  ButtonCode_t code = FindMatch(pBinding, nMatch, nFirst, option);
  if (code != BUTTON_CODE_INVALID)
    return code;
  // The toggles count on from the plain command's matches.
  const char *pCommand = *pBinding == '+' ? pBinding + 1 : pBinding;
  if (!Q_stricmp(pCommand, "duck"))
    return FindMatch("toggle_duck", nMatch, nFirst, BINDINGLOOKUP_ALL);
  if (!Q_stricmp(pCommand, "zoom"))
    return FindMatch("toggle_zoom", nMatch, nFirst, BINDINGLOOKUP_ALL);
  return BUTTON_CODE_INVALID;
}

const char *Key_BindingForKey(const char *pBinding, int nFirst, BindingLookupOption_t option) {
  const ButtonCode_t code = Key_CodeForBinding(pBinding, nFirst, option);
  return code == BUTTON_CODE_INVALID ? nullptr : Key_NameForCode(code);
}

int Key_CountBindings() {
  int count = 0;
  for (const KeyInfo_t &key : s_Keys)
    count += key.m_pBinding && *key.m_pBinding;
  return count;
}

void Key_WriteBindings(CUtlBuffer &buf, int nJoystick) {
  // Split screen is not in use, so no joystick above 0 has a "cmd" line to
  // write; the selector form still writes any joystick on request.
  constexpr int kSplitScreenSlotsInUse = 1;
  CUtlBuffer perJoystick[MAX_JOYSTICKS];
  for (auto &b : perJoystick)
    b.SetBufferType(true, false);
  for (ButtonCode_t code = 0; code < BUTTON_CODE_LAST; ++code) {
    const char *pBinding = s_Keys[code].m_pBinding;
    if (!pBinding || !*pBinding)
      continue;
    const int joystick = GetJoystickForCode(code);
    const char *pName = Key_NameForCode(code);
    if (nJoystick == -1) {
      if (joystick == 0)
        buf.Printf("bind \"%s\" \"%s\"\n", pName, pBinding);
      else
        perJoystick[joystick].Printf("cmd%d bind \"%s\" \"%s\"\n", joystick + 1, pName, pBinding);
    } else if (joystick == nJoystick) {
      buf.Printf("bind \"%s\" \"%s\"\n", pName, pBinding);
    }
  }
  if (nJoystick != -1)
    return;
  for (int joystick = 1; joystick < kSplitScreenSlotsInUse && joystick < MAX_JOYSTICKS; ++joystick)
    buf.Put(perJoystick[joystick].Base(), perJoystick[joystick].TellPut());
}

void Key_Shutdown() {
  for (KeyInfo_t &key : s_Keys) {
    free(key.m_pBinding);
    key = KeyInfo_t();
  }
}
