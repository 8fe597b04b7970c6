// The display layer's private parts: the records one window-system event
// becomes, and the keyboard and mouse half of the translation.
#pragma once

#include "inputhub/buttoncode.h"
#include "window/window.h"

#include <SDL2/SDL.h>

namespace window {

// The records of one SDL event, waiting to be handed out. One event yields at
// most a release per button plus a few records, so the queue never fills.
class RecordQueue {
public:
  static constexpr int kCapacity = BUTTON_CODE_COUNT + 64;

  void Push(const InputRecord &record) {
    SDL_assert(m_nCount < kCapacity);
    if (m_nCount < kCapacity)
      m_Records[(m_nHead + m_nCount++) % kCapacity] = record;
  }
  bool Pop(InputRecord &record) {
    if (m_nCount == 0)
      return false;
    record = m_Records[m_nHead];
    m_nHead = (m_nHead + 1) % kCapacity;
    --m_nCount;
    return true;
  }
  void Clear() { m_nHead = m_nCount = 0; }

private:
  InputRecord m_Records[kCapacity];
  int m_nHead = 0;
  int m_nCount = 0;
};

// The button code of a key: the letter, digit or punctuation the layout
// prints on it when that is one the engine names, else its position.
// BUTTON_CODE_NONE for keys the engine has no code for.
ButtonCode_t ButtonCodeForKey(SDL_Keycode sym, SDL_Scancode scancode);
ButtonCode_t ButtonCodeForMouseButton(int nButton);

// Keyboard, mouse and text events as records; false when the event is not
// one of them.
bool TranslateInput(const SDL_Event &event, int32_t nTick, RecordQueue &out);
// Releases of every button still down (focus loss).
void ReleaseHeldButtons(int32_t nTick, RecordQueue &out);
void ResetInputState();

} // namespace window
