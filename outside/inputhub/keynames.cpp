// Key names: the text form of button codes in configuration files ("bind"
// lines, the default-key list, cheat codes). Names are ours; every file the
// system writes and reads uses this one table.
#include "keynames.h"

#include "basis1/strtools.h"

#include <cstdio>

namespace {

// Keyboard codes 0..KEY_LAST, then the mouse codes.
const char *const kKeyNames[MOUSE_LAST + 1] = {
    "",
    "0",
    "1",
    "2",
    "3",
    "4",
    "5",
    "6",
    "7",
    "8",
    "9",
    "A",
    "B",
    "C",
    "D",
    "E",
    "F",
    "G",
    "H",
    "I",
    "J",
    "K",
    "L",
    "M",
    "N",
    "O",
    "P",
    "Q",
    "R",
    "S",
    "T",
    "U",
    "V",
    "W",
    "X",
    "Y",
    "Z",
    "KP_INS",
    "KP_END",
    "KP_DOWNARROW",
    "KP_PGDN",
    "KP_LEFTARROW",
    "KP_5",
    "KP_RIGHTARROW",
    "KP_HOME",
    "KP_UPARROW",
    "KP_PGUP",
    "KP_SLASH",
    "KP_MULTIPLY",
    "KP_MINUS",
    "KP_PLUS",
    "KP_ENTER",
    "KP_DEL",
    "[",
    "]",
    "SEMICOLON",
    "'",
    "`",
    ",",
    ".",
    "/",
    "\\",
    "-",
    "=",
    "ENTER",
    "SPACE",
    "BACKSPACE",
    "TAB",
    "CAPSLOCK",
    "NUMLOCK",
    "ESCAPE",
    "SCROLLLOCK",
    "INS",
    "DEL",
    "HOME",
    "END",
    "PGUP",
    "PGDN",
    "PAUSE",
    "SHIFT",
    "RSHIFT",
    "ALT",
    "RALT",
    "CTRL",
    "RCTRL",
    "LWIN",
    "RWIN",
    "APP",
    "UPARROW",
    "LEFTARROW",
    "DOWNARROW",
    "RIGHTARROW",
    "F1",
    "F2",
    "F3",
    "F4",
    "F5",
    "F6",
    "F7",
    "F8",
    "F9",
    "F10",
    "F11",
    "F12",
    "CAPSLOCKTOGGLE",
    "NUMLOCKTOGGLE",
    "SCROLLLOCKTOGGLE",
    "MOUSE1",
    "MOUSE2",
    "MOUSE3",
    "MOUSE4",
    "MOUSE5",
    "MWHEELUP",
    "MWHEELDOWN",
};
static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == MOUSE_LAST + 1);

const char *const kPovNames[JOYSTICK_POV_BUTTON_COUNT] = {"POV_UP", "POV_RIGHT", "POV_DOWN", "POV_LEFT"};
const char *const kAxisNames[JOYSTICK_AXIS_BUTTON_COUNT] = {
    "X AXIS POS", "X AXIS NEG", "Y AXIS POS", "Y AXIS NEG", "Z AXIS POS", "Z AXIS NEG",
    "R AXIS POS", "R AXIS NEG", "U AXIS POS", "U AXIS NEG", "V AXIS POS", "V AXIS NEG",
};

// Joystick 0's controls are named plainly; the others carry "J<n>_".
struct JoystickNames {
  char m_Names[JOYSTICK_LAST + 1 - JOYSTICK_FIRST_BUTTON][24];
  JoystickNames() {
    for (ButtonCode_t code = JOYSTICK_FIRST_BUTTON; code <= JOYSTICK_LAST; ++code) {
      const int joystick = GetJoystickForCode(code);
      const ButtonCode_t base = ButtonCodeToJoystick(code, 0);
      char control[16];
      if (base >= JOYSTICK_FIRST_AXIS_BUTTON)
        Q_strncpy(control, kAxisNames[base - JOYSTICK_FIRST_AXIS_BUTTON], sizeof(control));
      else if (base >= JOYSTICK_FIRST_POV_BUTTON)
        Q_strncpy(control, kPovNames[base - JOYSTICK_FIRST_POV_BUTTON], sizeof(control));
      else
        Q_snprintf(control, sizeof(control), "JOY%d", base - JOYSTICK_FIRST_BUTTON + 1);
      char *pName = m_Names[code - JOYSTICK_FIRST_BUTTON];
      if (joystick == 0)
        Q_strncpy(pName, control, sizeof(m_Names[0]));
      else
        Q_snprintf(pName, sizeof(m_Names[0]), "J%d_%s", joystick + 1, control);
    }
  }
};

const JoystickNames &Joysticks() {
  static const JoystickNames s_Names;
  return s_Names;
}

} // namespace

const char *InputHub_ButtonCodeToString(ButtonCode_t code) {
  if (code >= 0 && code <= MOUSE_LAST)
    return kKeyNames[code];
  if (code >= JOYSTICK_FIRST_BUTTON && code <= JOYSTICK_LAST)
    return Joysticks().m_Names[code - JOYSTICK_FIRST_BUTTON];
  return "";
}

ButtonCode_t InputHub_StringToButtonCode(const char *pName) {
  if (!pName || !*pName)
    return BUTTON_CODE_INVALID;
  for (ButtonCode_t code = KEY_FIRST; code < BUTTON_CODE_LAST; ++code) {
    if (!Q_stricmp(pName, InputHub_ButtonCodeToString(code)))
      return code;
  }
  return BUTTON_CODE_INVALID;
}
