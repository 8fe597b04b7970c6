// The binding table's entries, shared by the key code's files.
#pragma once

#include "inputhub/buttoncode.h"

struct KeyInfo_t {
  char *m_pBinding = nullptr; // owned; null when never set
  // Bits 0-2: the handler layer that took the last press (0 none);
  // bit 3: the button is down.
  unsigned char m_nKeyState = 0;
};

constexpr unsigned char KEY_STATE_LAYER_MASK = 0x07;
constexpr unsigned char KEY_STATE_DOWN = 0x08;

KeyInfo_t &Key_Info(ButtonCode_t code);
// A joystick code moved to the joystick of the active split-screen slot.
ButtonCode_t Key_ToActiveJoystick(ButtonCode_t code);
