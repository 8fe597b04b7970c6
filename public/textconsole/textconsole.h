// The text console: a console on the process's own standard streams, for a
// game started headless (-textmode) and for a dedicated server. As a display
// of the console-variable service it writes the console's text to standard
// output; it reads the command lines typed or piped on standard input, one
// line at a time, and hands each to its owner, which queues it for the
// command buffer. Reading never waits, so polling it from a frame loop costs
// no frame time.
//
// Output may come from any thread; PollInput is for one thread, the owner's
// frame loop. Standard input has one reader: one text console per process.
//
// On a terminal, text is shown in its console colour (not with NO_COLOR set
// or TERM=dumb) and control bytes other than newline and tab are dropped, so
// text from elsewhere cannot drive the terminal. A pipe or file receives the
// text unchanged.
#pragma once

#include "icvar.h"
#include "os/os_stdio.h"
#include "textconsole/linereader.h"

// The streams a text console reads and writes: the process's standard
// streams unless the owner (a test) gives others.
class ITextConsoleStreams {
public:
  virtual os::StdinStatus Read(char *pBuffer, size_t nSize, size_t *pRead) = 0;
  virtual bool InputIsTerminal() = 0;
  virtual void Write(const char *pText, size_t nLength) = 0;
  virtual bool OutputIsTerminal() = 0;
  virtual bool OutputTakesColor() = 0;

protected:
  ~ITextConsoleStreams() = default;
};

ITextConsoleStreams *TextConsole_ProcessStreams();

class CTextConsole final : public IConsoleDisplayFunc {
public:
  // The longest command line accepted; a longer one is refused with a
  // warning.
  static constexpr size_t kMaxLineLength = 2047;
  // One read takes at most this much.
  static constexpr size_t kMaxReadPerPoll = 2048;

  enum InputState {
    INPUT_OPEN,
    // A pipe or file came to its end and every line is handed out: nothing
    // more will come, and nothing is read again.
    INPUT_ENDED,
    // The user ended the input on a terminal (Ctrl+D): as good as "quit".
    INPUT_ENDED_BY_USER,
  };

  explicit CTextConsole(ITextConsoleStreams *pStreams = TextConsole_ProcessStreams());

  // IConsoleDisplayFunc.
  void ColorPrint(const Color &clr, const char *pMessage) override;
  void Print(const char *pMessage) override;
  void DPrint(const char *pMessage) override;

  // Hands the next command line (without its line end) to pfnLine: one
  // line per call, as a user types them, so that a line's output comes
  // before the next line runs and nothing after "quit" runs. Reads the input
  // (what it holds now, never waiting) only when no line read before is
  // left. Refused lines are reported as warnings through basis0's logging.
  // Once the input has ended and every line is handed out, this reads
  // nothing more and returns the ended state.
  using LineFn = void (*)(void *pContext, const char *pLine);
  InputState PollInput(LineFn pfnLine, void *pContext);
  InputState GetInputState() const;

private:
  void Write(const Color *pColor, const char *pMessage);
  // Hands out the oldest accepted line, reporting refused ones on the way;
  // false when none was left.
  bool HandOutLine(LineFn pfnLine, void *pContext);

  ITextConsoleStreams *m_pStreams;
  CConsoleLineReader m_Reader{kMaxLineLength};
  bool m_bEndedByUser = false;
};
