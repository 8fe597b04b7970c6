// Command lines a second instance hands to the running engine: the launcher
// started with -hijack sends its command line to the main window's class, and
// the window runs it as console input.
#include "game_window.h"

#include "basis0/dbg.h"
#include "console/cmd.h"
#include "ui/enginemgui.h"

#include <cstring>
#include <string>

namespace {

// The bytes come from another process: the text ends at the first zero byte
// or at the end of the message, whichever is first.
bool RunForwardedCommand(void *, const void *pData, uint32_t nSize) {
  std::string line;
  if (nSize) {
    const char *pText = static_cast<const char *>(pData);
    const void *pZero = memchr(pText, 0, nSize);
    line.assign(pText, pZero ? static_cast<const char *>(pZero) - pText : nSize);
  }
  line += '\n';
  Cbuf_AddText(GetActiveSplitScreenSlot(), line.c_str());
  return true;
}

} // namespace

void CGame::ListenForForwardedCommands(const char *pWindowClass) {
  // A second engine (one that did not hold the single-instance lock) finds
  // the name taken and simply receives nothing.
  if (!m_ForwardedCommands.Listen(pWindowClass))
    DevMsg("Another instance receives forwarded command lines.\n");
}

void CGame::ServeForwardedCommands(int nWaitMs) {
  // A few per frame, so that a flood of senders cannot stall the frame.
  constexpr int kMaxPerFrame = 4;
  for (int i = 0; i < kMaxPerFrame; ++i) {
    if (!m_ForwardedCommands.ServePending(RunForwardedCommand, nullptr, i == 0 ? nWaitMs : 0))
      return;
  }
}
