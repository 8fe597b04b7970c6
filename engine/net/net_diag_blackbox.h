// One entry of the engine's black box, the recorder of recent typed
// diagnostic entries that engine subsystems and the game libraries append
// to. An entry keeps when it was made and its own copy of the text, and
// never changes afterwards.
#pragma once

#include "basis0/platform.h"

#include <cstring>
#include <memory>

struct BlackBoxEntry {
  // The clock is read before the text is copied.
  explicit BlackBoxEntry(const char *pText) : m_flTimeStamp(Plat_FloatTime()), m_pText(CopyText(pText)) {}
  BlackBoxEntry(const BlackBoxEntry &) = delete;
  BlackBoxEntry &operator=(const BlackBoxEntry &) = delete;

  double GetTimeStamp() const { return m_flTimeStamp; }
  const char *GetText() const { return m_pText.get(); }

private:
  static std::unique_ptr<char[]> CopyText(const char *pText) {
    const size_t n = pText ? strlen(pText) : 0;
    std::unique_ptr<char[]> copy(new char[n + 1]);
    if (n)
      memcpy(copy.get(), pText, n);
    copy[n] = '\0';
    return copy;
  }

  const double m_flTimeStamp; // seconds of Plat_FloatTime
  const std::unique_ptr<char[]> m_pText;
};
