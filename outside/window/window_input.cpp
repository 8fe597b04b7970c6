// Keyboard, mouse and text input as button, analog and character records.
#include "window_local.h"

#include "mstdlib/unicodeconvert.h"

#include <bitset>

namespace window {

namespace {

// Button codes by name, in the order of the engine's key table.
enum : ButtonCode_t {
  CODE_0 = 1,
  CODE_A = 11,
  CODE_KP_INS = 37, // keypad 0; the keypad runs in SDL's order from here
  CODE_KP_END = 38,
  CODE_KP_DOWNARROW = 39,
  CODE_KP_PGDN = 40,
  CODE_KP_LEFTARROW = 41,
  CODE_KP_5 = 42,
  CODE_KP_RIGHTARROW = 43,
  CODE_KP_HOME = 44,
  CODE_KP_UPARROW = 45,
  CODE_KP_PGUP = 46,
  CODE_KP_SLASH = 47,
  CODE_KP_MULTIPLY = 48,
  CODE_KP_MINUS = 49,
  CODE_KP_PLUS = 50,
  CODE_KP_ENTER = 51,
  CODE_KP_DEL = 52,
  CODE_LBRACKET = 53,
  CODE_RBRACKET = 54,
  CODE_SEMICOLON = 55,
  CODE_APOSTROPHE = 56,
  CODE_BACKQUOTE = KEY_BACKQUOTE,
  CODE_COMMA = 58,
  CODE_PERIOD = 59,
  CODE_SLASH = 60,
  CODE_BACKSLASH = 61,
  CODE_MINUS = 62,
  CODE_EQUAL = 63,
  CODE_ENTER = 64,
  CODE_SPACE = 65,
  CODE_BACKSPACE = 66,
  CODE_TAB = 67,
  CODE_CAPSLOCK = 68,
  CODE_NUMLOCK = 69,
  CODE_ESCAPE = KEY_ESCAPE,
  CODE_SCROLLLOCK = 71,
  CODE_INSERT = 72,
  CODE_DELETE = 73,
  CODE_HOME = 74,
  CODE_END = 75,
  CODE_PAGEUP = 76,
  CODE_PAGEDOWN = 77,
  CODE_BREAK = 78,
  CODE_LSHIFT = KEY_LSHIFT,
  CODE_RSHIFT = KEY_RSHIFT,
  CODE_LALT = KEY_LALT,
  CODE_RALT = KEY_RALT,
  CODE_LCONTROL = KEY_LCONTROL,
  CODE_RCONTROL = KEY_RCONTROL,
  CODE_LWIN = 85,
  CODE_RWIN = 86,
  CODE_APP = 87,
  CODE_UP = 88,
  CODE_LEFT = 89,
  CODE_DOWN = 90,
  CODE_RIGHT = 91,
  CODE_F1 = 92,
  CODE_F12 = 103,
  CODE_MOUSE_LEFT = MOUSE_FIRST,
  CODE_MOUSE_RIGHT = MOUSE_FIRST + 1,
  CODE_MOUSE_MIDDLE = MOUSE_FIRST + 2,
  CODE_MOUSE_4 = MOUSE_FIRST + 3,
  CODE_MOUSE_5 = MOUSE_FIRST + 4,
  CODE_MOUSE_WHEEL_UP = MOUSE_FIRST + 5,
  CODE_MOUSE_WHEEL_DOWN = MOUSE_FIRST + 6,
};
static_assert(CODE_MOUSE_WHEEL_DOWN == MOUSE_LAST);

// Punctuation the engine names, as the layout prints it on a key.
ButtonCode_t ButtonCodeForCharacter(SDL_Keycode sym) {
  if (sym >= 'a' && sym <= 'z')
    return CODE_A + (sym - 'a');
  if (sym >= '0' && sym <= '9')
    return CODE_0 + (sym - '0');
  switch (sym) {
  case '[':
    return CODE_LBRACKET;
  case ']':
    return CODE_RBRACKET;
  case ';':
    return CODE_SEMICOLON;
  case '\'':
    return CODE_APOSTROPHE;
  case '`':
    return CODE_BACKQUOTE;
  case ',':
    return CODE_COMMA;
  case '.':
    return CODE_PERIOD;
  case '/':
    return CODE_SLASH;
  case '\\':
    return CODE_BACKSLASH;
  case '-':
    return CODE_MINUS;
  case '=':
    return CODE_EQUAL;
  default:
    return BUTTON_CODE_NONE;
  }
}

struct ScancodeCode {
  SDL_Scancode m_Scancode;
  ButtonCode_t m_Code;
};

// Keys by position: everything that prints nothing, and the printing keys of
// layouts whose characters the engine has no name for (the key under Escape
// stays the console key everywhere).
constexpr ScancodeCode kScancodeCodes[] = {
    {SDL_SCANCODE_KP_0, CODE_KP_INS},
    {SDL_SCANCODE_KP_1, CODE_KP_END},
    {SDL_SCANCODE_KP_2, CODE_KP_DOWNARROW},
    {SDL_SCANCODE_KP_3, CODE_KP_PGDN},
    {SDL_SCANCODE_KP_4, CODE_KP_LEFTARROW},
    {SDL_SCANCODE_KP_5, CODE_KP_5},
    {SDL_SCANCODE_KP_6, CODE_KP_RIGHTARROW},
    {SDL_SCANCODE_KP_7, CODE_KP_HOME},
    {SDL_SCANCODE_KP_8, CODE_KP_UPARROW},
    {SDL_SCANCODE_KP_9, CODE_KP_PGUP},
    {SDL_SCANCODE_KP_DIVIDE, CODE_KP_SLASH},
    {SDL_SCANCODE_KP_MULTIPLY, CODE_KP_MULTIPLY},
    {SDL_SCANCODE_KP_MINUS, CODE_KP_MINUS},
    {SDL_SCANCODE_KP_PLUS, CODE_KP_PLUS},
    {SDL_SCANCODE_KP_ENTER, CODE_KP_ENTER},
    {SDL_SCANCODE_KP_PERIOD, CODE_KP_DEL},
    {SDL_SCANCODE_LEFTBRACKET, CODE_LBRACKET},
    {SDL_SCANCODE_RIGHTBRACKET, CODE_RBRACKET},
    {SDL_SCANCODE_SEMICOLON, CODE_SEMICOLON},
    {SDL_SCANCODE_APOSTROPHE, CODE_APOSTROPHE},
    {SDL_SCANCODE_GRAVE, CODE_BACKQUOTE},
    {SDL_SCANCODE_COMMA, CODE_COMMA},
    {SDL_SCANCODE_PERIOD, CODE_PERIOD},
    {SDL_SCANCODE_SLASH, CODE_SLASH},
    {SDL_SCANCODE_BACKSLASH, CODE_BACKSLASH},
    {SDL_SCANCODE_MINUS, CODE_MINUS},
    {SDL_SCANCODE_EQUALS, CODE_EQUAL},
    {SDL_SCANCODE_RETURN, CODE_ENTER},
    {SDL_SCANCODE_SPACE, CODE_SPACE},
    {SDL_SCANCODE_BACKSPACE, CODE_BACKSPACE},
    {SDL_SCANCODE_TAB, CODE_TAB},
    {SDL_SCANCODE_CAPSLOCK, CODE_CAPSLOCK},
    {SDL_SCANCODE_NUMLOCKCLEAR, CODE_NUMLOCK},
    {SDL_SCANCODE_ESCAPE, CODE_ESCAPE},
    {SDL_SCANCODE_SCROLLLOCK, CODE_SCROLLLOCK},
    {SDL_SCANCODE_INSERT, CODE_INSERT},
    {SDL_SCANCODE_DELETE, CODE_DELETE},
    {SDL_SCANCODE_HOME, CODE_HOME},
    {SDL_SCANCODE_END, CODE_END},
    {SDL_SCANCODE_PAGEUP, CODE_PAGEUP},
    {SDL_SCANCODE_PAGEDOWN, CODE_PAGEDOWN},
    {SDL_SCANCODE_PAUSE, CODE_BREAK},
    {SDL_SCANCODE_LSHIFT, CODE_LSHIFT},
    {SDL_SCANCODE_RSHIFT, CODE_RSHIFT},
    {SDL_SCANCODE_LALT, CODE_LALT},
    {SDL_SCANCODE_RALT, CODE_RALT},
    {SDL_SCANCODE_LCTRL, CODE_LCONTROL},
    {SDL_SCANCODE_RCTRL, CODE_RCONTROL},
    {SDL_SCANCODE_LGUI, CODE_LWIN},
    {SDL_SCANCODE_RGUI, CODE_RWIN},
    {SDL_SCANCODE_APPLICATION, CODE_APP},
    {SDL_SCANCODE_UP, CODE_UP},
    {SDL_SCANCODE_LEFT, CODE_LEFT},
    {SDL_SCANCODE_DOWN, CODE_DOWN},
    {SDL_SCANCODE_RIGHT, CODE_RIGHT},
};

ButtonCode_t ButtonCodeForScancode(SDL_Scancode scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
    return CODE_A + (scancode - SDL_SCANCODE_A);
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
    return CODE_0 + 1 + (scancode - SDL_SCANCODE_1);
  if (scancode == SDL_SCANCODE_0)
    return CODE_0;
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
    return CODE_F1 + (scancode - SDL_SCANCODE_F1);
  for (const ScancodeCode &entry : kScancodeCodes) {
    if (entry.m_Scancode == scancode)
      return entry.m_Code;
  }
  return BUTTON_CODE_NONE;
}

// Buttons this layer reported down and has not reported up.
std::bitset<BUTTON_CODE_COUNT> s_Held;
int32_t s_nWheelTotal = 0;

InputRecord Record(int32_t nType, int32_t nTick, int32_t nData, int32_t nData2 = 0, int32_t nData3 = 0) {
  return {nType, nTick, nData, nData2, nData3};
}

void Press(ButtonCode_t code, int32_t nType, int32_t nTick, RecordQueue &out) {
  s_Held.set(code);
  out.Push(Record(nType, nTick, code));
}

// Releases only what this layer reported down: the window system's own
// releases after a focus loss were already given.
void Release(ButtonCode_t code, int32_t nTick, RecordQueue &out) {
  if (!s_Held.test(code))
    return;
  s_Held.reset(code);
  out.Push(Record(kEventButtonReleased, nTick, code));
}

void TranslateKey(const SDL_KeyboardEvent &key, int32_t nTick, RecordQueue &out) {
  const ButtonCode_t code = ButtonCodeForKey(key.keysym.sym, key.keysym.scancode);
  if (code == BUTTON_CODE_NONE)
    return;
  if (key.type == SDL_KEYUP) {
    Release(code, nTick, out);
    return;
  }
  if (!key.repeat)
    Press(code, kEventButtonPressed, nTick, out);
  out.Push(Record(kEventButtonCodeTyped, nTick, code));
}

void TranslateText(const char *pText, int32_t nTick, RecordQueue &out) {
  // The event's text is at most 32 bytes, so its UTF-16 form is too.
  char16_t units[SDL_TEXTINPUTEVENT_TEXT_SIZE + 1];
  char bounded[SDL_TEXTINPUTEVENT_TEXT_SIZE + 1];
  SDL_strlcpy(bounded, pText, sizeof(bounded));
  if (V_UTF8ToUnicode(bounded, units, sizeof(units)) == 0)
    return; // malformed text types nothing
  for (int i = 0; units[i]; ++i) {
    int32_t nCodePoint = units[i];
    if (nCodePoint >= 0xD800 && nCodePoint < 0xDC00 && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
      nCodePoint = 0x10000 + ((nCodePoint - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    }
    out.Push(Record(kEventCharTyped, nTick, nCodePoint));
  }
}

void TranslateWheel(const SDL_MouseWheelEvent &wheel, int32_t nTick, RecordQueue &out) {
  // A device may report anything; a frame never needs more than a few steps.
  constexpr int32_t kMaxSteps = 8;
  int32_t nSteps = wheel.y < -kMaxSteps ? -kMaxSteps : (wheel.y > kMaxSteps ? kMaxSteps : wheel.y);
  if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
    nSteps = -nSteps;
  if (nSteps == 0)
    return;
  // Each step is a click of its wheel button, as bindings expect.
  const ButtonCode_t code = nSteps > 0 ? CODE_MOUSE_WHEEL_UP : CODE_MOUSE_WHEEL_DOWN;
  for (int i = 0; i < (nSteps > 0 ? nSteps : -nSteps); ++i) {
    Press(code, kEventButtonPressed, nTick, out);
    Release(code, nTick, out);
  }
  // The running total wraps rather than overflows.
  s_nWheelTotal = static_cast<int32_t>(static_cast<uint32_t>(s_nWheelTotal) + static_cast<uint32_t>(nSteps));
  out.Push(Record(kEventAnalog, nTick, kAnalogMouseWheel, s_nWheelTotal, nSteps));
}

} // namespace

ButtonCode_t ButtonCodeForKey(SDL_Keycode sym, SDL_Scancode scancode) {
  const ButtonCode_t code = ButtonCodeForCharacter(sym);
  return code != BUTTON_CODE_NONE ? code : ButtonCodeForScancode(scancode);
}

ButtonCode_t ButtonCodeForMouseButton(int nButton) {
  switch (nButton) {
  case SDL_BUTTON_LEFT:
    return CODE_MOUSE_LEFT;
  case SDL_BUTTON_RIGHT:
    return CODE_MOUSE_RIGHT;
  case SDL_BUTTON_MIDDLE:
    return CODE_MOUSE_MIDDLE;
  case SDL_BUTTON_X1:
    return CODE_MOUSE_4;
  case SDL_BUTTON_X2:
    return CODE_MOUSE_5;
  default:
    return BUTTON_CODE_NONE;
  }
}

bool TranslateInput(const SDL_Event &event, int32_t nTick, RecordQueue &out) {
  switch (event.type) {
  case SDL_KEYDOWN:
  case SDL_KEYUP:
    TranslateKey(event.key, nTick, out);
    return true;
  case SDL_TEXTINPUT:
    TranslateText(event.text.text, nTick, out);
    return true;
  case SDL_MOUSEBUTTONDOWN:
  case SDL_MOUSEBUTTONUP: {
    const ButtonCode_t code = ButtonCodeForMouseButton(event.button.button);
    if (code == BUTTON_CODE_NONE)
      return true;
    if (event.type == SDL_MOUSEBUTTONUP)
      Release(code, nTick, out);
    else
      Press(code, event.button.clicks == 2 ? kEventButtonDoubleClicked : kEventButtonPressed, nTick, out);
    return true;
  }
  case SDL_MOUSEWHEEL:
    TranslateWheel(event.wheel, nTick, out);
    return true;
  case SDL_MOUSEMOTION:
    if (event.motion.xrel)
      out.Push(Record(kEventAnalog, nTick, kAnalogMouseX, event.motion.x, event.motion.xrel));
    if (event.motion.yrel)
      out.Push(Record(kEventAnalog, nTick, kAnalogMouseY, event.motion.y, event.motion.yrel));
    return true;
  default:
    return false;
  }
}

void ReleaseHeldButtons(int32_t nTick, RecordQueue &out) {
  for (ButtonCode_t code = 0; code < BUTTON_CODE_COUNT; ++code)
    Release(code, nTick, out);
}

void ResetInputState() {
  s_Held.reset();
  s_nWheelTotal = 0;
}

} // namespace window
