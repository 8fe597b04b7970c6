// A button event's way through the handler chain, key trapping, and the
// binding layer that turns presses and releases into commands.
#include "keys.h"
#include "keys_local.h"

#include "basis0/dbg.h"
#include "basis1/convar.h"
#include "basis1/strtools.h"
#include "cmd.h"
#include "ui/enginemgui.h"

#include <cstdio>

static ConVar in_forceuser("in_forceuser", "0", 0, "Force user input to this split screen player.");

namespace {

// The handler layers, as recorded in a key's state.
enum KeyLayer_t {
  LAYER_NONE = 0,
  LAYER_BINDING = 1,
  LAYER_ENGINE_UI = 2,
  LAYER_TOOLS = 3,
  LAYER_CLIENT_INPUT = 4,
  LAYER_CLIENT_HOOK = 5,
};

struct TrapState {
  bool m_bTrapping = false;
  bool m_bDone = false;
  ButtonCode_t m_nCode = BUTTON_CODE_INVALID;
  ButtonCode_t m_nLastCode = BUTTON_CODE_INVALID;
} s_Trap;

bool IsPress(int nKind) { return nKind == KEY_EVENT_PRESSED || nKind == KEY_EVENT_DOUBLECLICKED; }
bool IsStateChange(int nKind) { return nKind <= KEY_EVENT_DOUBLECLICKED; }

// True when trapping swallows the event.
bool FilterTrappedKey(ButtonCode_t code, bool bDown) {
  if (!bDown && code == s_Trap.m_nLastCode) {
    s_Trap.m_nLastCode = BUTTON_CODE_INVALID;
    return true;
  }
  if (bDown && s_Trap.m_bTrapping) {
    s_Trap.m_nCode = s_Trap.m_nLastCode = code;
    s_Trap.m_bTrapping = false;
    s_Trap.m_bDone = true;
    return true;
  }
  return false;
}

bool IsModifierDown() {
  for (ButtonCode_t code = KEY_LSHIFT; code <= KEY_RCONTROL; ++code) {
    if (Key_Info(code).m_nKeyState & KEY_STATE_DOWN)
      return true;
  }
  return false;
}

bool BindingLayer(const KeyEvent_t &event) {
  if (!IsStateChange(event.m_nKind))
    return false;
  const ButtonCode_t code = event.m_nCode;
  const bool bDown = IsPress(event.m_nKind);
  const char *pBinding = Key_Info(code).m_pBinding;
  if (bDown && IsJoystickButtonOrPovCode(code) && !pBinding)
    DevMsg("[joy %d]%s is unbound.\n", GetJoystickForCode(code), Key_NameForCode(code));
  if (!pBinding || !*pBinding)
    return false;
  const int slot = GetActiveSplitScreenSlot();
  char command[1024];
  if (pBinding[0] == '+') {
    if (bDown)
      Q_snprintf(command, sizeof(command), "%s %i\n", pBinding, code);
    else
      Q_snprintf(command, sizeof(command), "-%s %i\n", pBinding + 1, code);
    Cbuf_AddText(slot, command);
    return true;
  }
  if (!bDown)
    return true;
  if (!Q_stricmp(pBinding, "toggleconsole") && IsModifierDown())
    return true;
  Q_snprintf(command, sizeof(command), "%s\n", pBinding);
  Cbuf_AddText(slot, command);
  return true;
}

bool OfferToLayer(int layer, const KeyEvent_t &event) {
  const bool bStateChange = IsStateChange(event.m_nKind);
  switch (layer) {
  case LAYER_TOOLS:
    return bStateChange && ToolFramework()->TrapKey(event.m_nCode, IsPress(event.m_nKind));
  case LAYER_ENGINE_UI:
    return EngineMGui()->Key_Event(event);
  case LAYER_CLIENT_HOOK:
    return ClientKeyInput() && ClientKeyInput()->KeyHook(event);
  case LAYER_CLIENT_INPUT:
    return bStateChange && ClientKeyInput() &&
           ClientKeyInput()->IN_KeyEvent(IsPress(event.m_nKind), event.m_nCode,
                                         Key_Info(event.m_nCode).m_pBinding) == 0;
  case LAYER_BINDING:
    return BindingLayer(event);
  default:
    return false;
  }
}

void DispatchToLayers(const KeyEvent_t &event) {
  KeyInfo_t &key = Key_Info(event.m_nCode);
  // A release goes only to the layer that took the press.
  const int owner = key.m_nKeyState & KEY_STATE_LAYER_MASK;
  if (!IsPress(event.m_nKind) && owner != LAYER_NONE) {
    OfferToLayer(owner, event);
    if (event.m_nKind == KEY_EVENT_RELEASED)
      key.m_nKeyState &= ~KEY_STATE_LAYER_MASK;
    return;
  }
  const bool bEscape = event.m_nCode == KEY_ESCAPE;
  const int order[] = {LAYER_TOOLS,        bEscape ? LAYER_NONE : LAYER_ENGINE_UI, LAYER_CLIENT_HOOK,
                       LAYER_CLIENT_INPUT, bEscape ? LAYER_ENGINE_UI : LAYER_NONE, LAYER_BINDING};
  for (int layer : order) {
    if (layer == LAYER_NONE || !OfferToLayer(layer, event))
      continue;
    if (IsPress(event.m_nKind))
      key.m_nKeyState = (key.m_nKeyState & ~KEY_STATE_LAYER_MASK) | layer;
    return;
  }
}

int SlotForEvent(ButtonCode_t code) {
  if (IsJoystickCode(code))
    return GetJoystickForCode(code);
  const int forced = in_forceuser.GetInt();
  return forced >= 0 && forced < MAX_JOYSTICKS ? forced : 0;
}

} // namespace

void Key_Event(int nKind, ButtonCode_t code) {
  if (code < 0 || code >= BUTTON_CODE_LAST)
    return;
  const int savedSlot = GetActiveSplitScreenSlot();
  SetActiveSplitScreenSlot(SlotForEvent(code));
  const KeyEvent_t event{nKind, code};
  bool bGoOn = true;
  if (IsStateChange(nKind)) {
    KeyInfo_t &key = Key_Info(code);
    const bool bDown = IsPress(nKind);
    if (bool(key.m_nKeyState & KEY_STATE_DOWN) == bDown) {
      bGoOn = false;
    } else {
      key.m_nKeyState = bDown ? (key.m_nKeyState | KEY_STATE_DOWN) : (key.m_nKeyState & ~KEY_STATE_DOWN);
      bGoOn = !FilterTrappedKey(code, bDown);
    }
  }
  IEngineMGui *pUI = EngineMGui();
  if (bGoOn && pUI->IsInitialized()) {
    pUI->UpdateButtonState(event);
    const bool bIgnored = pUI->IsMenuShellVisible() && SCR_IsLoadingPlaqueUp() && code == KEY_ESCAPE;
    if (!bIgnored)
      DispatchToLayers(event);
  }
  SetActiveSplitScreenSlot(savedSlot);
}

void Key_StartTrapMode() {
  if (s_Trap.m_bTrapping)
    return;
  s_Trap.m_bDone = false;
  s_Trap.m_bTrapping = true;
}

bool Key_CheckDoneTrapping(ButtonCode_t &code) {
  if (s_Trap.m_bTrapping || !s_Trap.m_bDone)
    return false;
  code = s_Trap.m_nCode;
  s_Trap.m_nCode = BUTTON_CODE_INVALID;
  s_Trap.m_bDone = false;
  return true;
}
