// Button codes: one integer per keyboard key, mouse button and joystick
// control, shared by the whole system (configuration files store key names,
// which the input system turns into these codes and back).
#pragma once

using ButtonCode_t = int;

constexpr ButtonCode_t BUTTON_CODE_INVALID = -1;
constexpr ButtonCode_t BUTTON_CODE_NONE = 0;

// Keyboard keys run from 1 to KEY_LAST.
constexpr ButtonCode_t KEY_FIRST = 1;
constexpr ButtonCode_t KEY_BACKQUOTE = 57;
constexpr ButtonCode_t KEY_ESCAPE = 70;
constexpr ButtonCode_t KEY_LSHIFT = 79;
constexpr ButtonCode_t KEY_RSHIFT = 80;
constexpr ButtonCode_t KEY_LALT = 81;
constexpr ButtonCode_t KEY_RALT = 82;
constexpr ButtonCode_t KEY_LCONTROL = 83;
constexpr ButtonCode_t KEY_RCONTROL = 84;
constexpr ButtonCode_t KEY_LAST = 106;

// Mouse buttons and wheel directions.
constexpr ButtonCode_t MOUSE_FIRST = 107;
constexpr ButtonCode_t MOUSE_LAST = 113;

// Joystick controls, for joysticks 0 to MAX_JOYSTICKS - 1 in order within
// each range: buttons, hat directions, axis directions.
constexpr int MAX_JOYSTICKS = 4;
constexpr int JOYSTICK_MAX_BUTTON_COUNT = 32;
constexpr int JOYSTICK_POV_BUTTON_COUNT = 4;
constexpr int JOYSTICK_AXIS_BUTTON_COUNT = 12;
constexpr ButtonCode_t JOYSTICK_FIRST_BUTTON = 114;
constexpr ButtonCode_t JOYSTICK_FIRST_POV_BUTTON = 242;
constexpr ButtonCode_t JOYSTICK_FIRST_AXIS_BUTTON = 258;
constexpr ButtonCode_t JOYSTICK_LAST = 305;

constexpr ButtonCode_t BUTTON_CODE_LAST = 306; // one past the last code
constexpr int BUTTON_CODE_COUNT = BUTTON_CODE_LAST;

inline bool IsKeyCode(ButtonCode_t code) { return code >= KEY_FIRST && code <= KEY_LAST; }
inline bool IsJoystickCode(ButtonCode_t code) {
  return code >= JOYSTICK_FIRST_BUTTON && code <= JOYSTICK_LAST;
}
inline bool IsJoystickButtonOrPovCode(ButtonCode_t code) {
  return code >= JOYSTICK_FIRST_BUTTON && code < JOYSTICK_FIRST_AXIS_BUTTON;
}

// The joystick a joystick code belongs to; 0 for any other code.
inline int GetJoystickForCode(ButtonCode_t code) {
  if (code >= JOYSTICK_FIRST_AXIS_BUTTON && code <= JOYSTICK_LAST)
    return (code - JOYSTICK_FIRST_AXIS_BUTTON) / JOYSTICK_AXIS_BUTTON_COUNT;
  if (code >= JOYSTICK_FIRST_POV_BUTTON && code < JOYSTICK_FIRST_AXIS_BUTTON)
    return (code - JOYSTICK_FIRST_POV_BUTTON) / JOYSTICK_POV_BUTTON_COUNT;
  if (code >= JOYSTICK_FIRST_BUTTON && code < JOYSTICK_FIRST_POV_BUTTON)
    return (code - JOYSTICK_FIRST_BUTTON) / JOYSTICK_MAX_BUTTON_COUNT;
  return 0;
}

// The same control on another joystick (any code that is not a joystick
// code comes back unchanged).
inline ButtonCode_t ButtonCodeToJoystick(ButtonCode_t code, int nJoystick) {
  if (code >= JOYSTICK_FIRST_AXIS_BUTTON && code <= JOYSTICK_LAST)
    return JOYSTICK_FIRST_AXIS_BUTTON + (code - JOYSTICK_FIRST_AXIS_BUTTON) % JOYSTICK_AXIS_BUTTON_COUNT +
           nJoystick * JOYSTICK_AXIS_BUTTON_COUNT;
  if (code >= JOYSTICK_FIRST_POV_BUTTON && code < JOYSTICK_FIRST_AXIS_BUTTON)
    return JOYSTICK_FIRST_POV_BUTTON + (code - JOYSTICK_FIRST_POV_BUTTON) % JOYSTICK_POV_BUTTON_COUNT +
           nJoystick * JOYSTICK_POV_BUTTON_COUNT;
  if (code >= JOYSTICK_FIRST_BUTTON && code < JOYSTICK_FIRST_POV_BUTTON)
    return JOYSTICK_FIRST_BUTTON + (code - JOYSTICK_FIRST_BUTTON) % JOYSTICK_MAX_BUTTON_COUNT +
           nJoystick * JOYSTICK_MAX_BUTTON_COUNT;
  return code;
}
