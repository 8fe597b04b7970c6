// The console commands on the binding table.
#include "keys.h"
#include "keys_local.h"

#include "basis0/dbg.h"
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "basis1/strtools.h"
#include "host/cheatcodes.h"
#include "ui/enginemgui.h"

#include <cstring>

namespace {

const Color kGreen(0, 255, 64, 255);
const Color kRed(255, 0, 64, 255);

bool HasBinding(ButtonCode_t code) {
  const char *pBinding = Key_GetBinding(code);
  return pBinding && *pBinding;
}

} // namespace

static void bind_f(const CCommand &args) {
  if (args.ArgC() != 2 && args.ArgC() != 3) {
    ConMsg("bind <key> [command] : attach a command to a key\n");
    return;
  }
  const char *pKeyName = args[1];
  const ButtonCode_t code = Key_CodeForName(pKeyName);
  if (code == BUTTON_CODE_INVALID) {
    ConMsg("\"%s\" isn't a valid key\n", pKeyName);
    return;
  }
  if (args.ArgC() == 2) {
    const char *pBinding = Key_GetBinding(Key_ToActiveJoystick(code));
    if (pBinding)
      ConMsg("\"%s\" = \"%s\"\n", pKeyName, pBinding);
    else
      ConMsg("\"%s\" is not bound\n", pKeyName);
    return;
  }
  Key_SetBinding(code, code == KEY_ESCAPE ? "cancelselect" : args[2]);
}
static ConCommand bind_command("bind", bind_f, "Bind a key.", 0);

static void unbind_f(const CCommand &args) {
  if (args.ArgC() != 2) {
    ConMsg("unbind <key> : remove commands from a key\n");
    return;
  }
  const ButtonCode_t code = Key_CodeForName(args[1]);
  if (code == BUTTON_CODE_INVALID) {
    ConMsg("\"%s\" isn't a valid key\n", args[1]);
    return;
  }
  if (code == KEY_ESCAPE) {
    ConMsg("Can't unbind ESCAPE key\n");
    return;
  }
  Key_SetBinding(code, "");
}
static ConCommand unbind_command("unbind", unbind_f, "Unbind a key.", 0);

static void unbindall_f(const CCommand &) {
  for (ButtonCode_t code = 0; code < BUTTON_CODE_LAST; ++code) {
    if (Key_GetBinding(code) && code != KEY_ESCAPE && code != KEY_BACKQUOTE)
      Key_SetBinding(code, "");
  }
}
static ConCommand unbindall_command("unbindall", unbindall_f, "Unbind all keys.", 0);

static void key_listboundkeys_f(const CCommand &) {
  for (ButtonCode_t code = 0; code < BUTTON_CODE_LAST; ++code) {
    if (!HasBinding(code))
      continue;
    if (IsJoystickCode(code))
      ConMsg("[%d:%d]\"%s\" = \"%s\"\n", code, GetJoystickForCode(code), Key_NameForCode(code),
             Key_GetBinding(code));
    else
      ConMsg("\"%s\" = \"%s\"\n", Key_NameForCode(code), Key_GetBinding(code));
  }
}
static ConCommand key_listboundkeys_command("key_listboundkeys", key_listboundkeys_f,
                                            "List bound keys with bindings.", 0);

static void key_findbinding_f(const CCommand &args) {
  if (args.ArgC() != 2 || !*args[1]) {
    ConMsg("usage:  key_findbinding substring\n");
    return;
  }
  for (ButtonCode_t code = 0; code < BUTTON_CODE_LAST; ++code) {
    if (!HasBinding(code) || !strstr(Key_GetBinding(code), args[1]))
      continue;
    if (IsJoystickCode(code))
      ConMsg("[%d] \"%s\" = \"%s\"\n", GetJoystickForCode(code), Key_NameForCode(code), Key_GetBinding(code));
    else
      ConMsg("\"%s\" = \"%s\"\n", Key_NameForCode(code), Key_GetBinding(code));
  }
}
static ConCommand key_findbinding_command("key_findbinding", key_findbinding_f,
                                          "Find key bound to specified command string.", 0);

static void escape_f(const CCommand &) { EngineMGui()->HideMenuShell(); }
static ConCommand escape_command("escape", escape_f, "Escape key pressed.", FCVAR_CLIENTCMD_CAN_EXECUTE);

namespace {

// Binds a command that has no key to its default key, or to the next free
// keyboard key after it.
void BindToFreeKey(const char *pCommand, const char *pDefaultKey) {
  const ButtonCode_t defaultCode = Key_CodeForName(pDefaultKey);
  if (defaultCode != BUTTON_CODE_INVALID && !HasBinding(defaultCode)) {
    Key_SetBinding(defaultCode, pCommand);
    ConColorMsg(kGreen, "Bound \"%s\" to key %s\n", pCommand, Key_NameForCode(defaultCode));
    return;
  }
  const ButtonCode_t start = IsKeyCode(defaultCode) ? defaultCode : KEY_LAST;
  for (int tried = 0; tried < KEY_LAST; ++tried) {
    const ButtonCode_t code = KEY_FIRST + (start - KEY_FIRST + 1 + tried) % KEY_LAST;
    if (!HasBinding(code)) {
      Key_SetBinding(code, pCommand);
      ConColorMsg(kGreen, "Bound \"%s\" to key %s\n", pCommand, Key_NameForCode(code));
      return;
    }
  }
}

} // namespace

static void forcebind_f(const CCommand &args) {
  if (args.ArgC() < 2)
    return;
  Key_ResetDefaults();
  for (int i = 1; i < args.ArgC(); ++i) {
    const char *pCommand = args[i];
    const ButtonCode_t current = Key_CodeForBinding(pCommand);
    const char *pDefaultKey = Key_DefaultKeyForCommand(pCommand);
    if (!pDefaultKey) {
      if (current != BUTTON_CODE_INVALID && current != KEY_ESCAPE) {
        ConColorMsg(kGreen, "Unbound obsolete command \"%s\"\n", pCommand);
        Key_SetBinding(current, "");
      }
    } else if (current == BUTTON_CODE_INVALID) {
      BindToFreeKey(pCommand, pDefaultKey);
    }
    if (Key_CodeForBinding(pCommand) == BUTTON_CODE_INVALID)
      ConColorMsg(kRed, "Unable to bind \"%s\" to a key\n", pCommand);
  }
}
static ConCommand forcebind_command("forcebind", forcebind_f, "forcebind command opt:suggestedKey", 0);

// Host start-up of the key code: the binding commands come along with it.
void Key_Init() { CheatCodes_Init(); }
