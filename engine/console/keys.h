// Key bindings: one command text per button code, the chain of handlers a
// button event passes through (the binding is the last), key trapping for
// the options menu, and the "bind" lines of the configuration. Main thread
// only.
#pragma once

#include "inputhub/buttoncode.h"

class CUtlBuffer;

// Which keys a search for a command considers.
enum BindingLookupOption_t {
  BINDINGLOOKUP_ALL = 0,
  BINDINGLOOKUP_JOYSTICKONLY,
  BINDINGLOOKUP_KBMOUSEONLY,
};

// A button event from the main window's input pump (kinds of
// KeyEventKind_t in enginemgui.h).
void Key_Event(int nKind, ButtonCode_t code);

void Key_SetBinding(ButtonCode_t code, const char *pBinding);
// The binding of a code: null when none was ever set or for codes outside
// the table.
const char *Key_GetBinding(ButtonCode_t code);
// The n-th key bound to a command (the "+" of either side ignored), else
// BUTTON_CODE_INVALID; "duck" and "zoom" fall back to their toggles.
ButtonCode_t Key_CodeForBinding(const char *pBinding, int nFirst = 0,
                                BindingLookupOption_t option = BINDINGLOOKUP_ALL);
// The same as a key name, or null.
const char *Key_BindingForKey(const char *pBinding, int nFirst = 0,
                              BindingLookupOption_t option = BINDINGLOOKUP_ALL);
// The number of keys with a non-empty binding.
int Key_CountBindings();
// Appends the "bind" lines: nJoystick -1 for keyboard, mouse and joystick 0
// (then the other joysticks as "cmd<n>" lines), else only that joystick.
void Key_WriteBindings(CUtlBuffer &buf, int nJoystick);
// Host start-up: loads the cheat codes.
void Key_Init();
// Frees every binding text (host shutdown).
void Key_Shutdown();

void Key_StartTrapMode();
// True once a press was trapped; gives its code once.
bool Key_CheckDoneTrapping(ButtonCode_t &code);

// The key name of a code through the input system ("" when unknown).
const char *Key_NameForCode(ButtonCode_t code);
// The code of a key name through the input system, else BUTTON_CODE_INVALID.
ButtonCode_t Key_CodeForName(const char *pName);

// The default-key list ("scripts/kb_def.lst"): the key name a command
// defaults to, or null. Loads the list on first use (and again after
// Key_ResetDefaults).
const char *Key_DefaultKeyForCommand(const char *pCommand);
void Key_ResetDefaults();
