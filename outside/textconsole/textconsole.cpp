// The text console's output and input.
#include "textconsole/textconsole.h"

#include "basis0/dbg.h"
#include "os/os_env.h"
#include "os/os_stdio.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

class CProcessStreams final : public ITextConsoleStreams {
public:
  os::StdinStatus Read(char *pBuffer, size_t nSize, size_t *pRead) override {
    return os::ReadStdinNoWait(pBuffer, nSize, pRead);
  }
  bool InputIsTerminal() override { return os::StdinIsTerminal(); }
  void Write(const char *pText, size_t nLength) override { os::WriteStdout(pText, nLength); }
  bool OutputIsTerminal() override { return os::StdoutIsTerminal(); }
  bool OutputTakesColor() override {
    char value[64];
    if (!OutputIsTerminal() || os::GetEnvironmentVariable("NO_COLOR", value, sizeof(value)))
      return false;
    return !os::GetEnvironmentVariable("TERM", value, sizeof(value)) || strcmp(value, "dumb") != 0;
  }
};

// Plain console text: white, or no colour given at all.
bool IsPlain(const Color &clr) {
  return clr.a() == 0 || (clr.r() == 255 && clr.g() == 255 && clr.b() == 255);
}

// What a terminal would act on rather than show.
bool IsControlByte(unsigned char c) { return (c < 0x20 && c != '\n' && c != '\t') || c == 0x7F; }

} // namespace

ITextConsoleStreams *TextConsole_ProcessStreams() {
  static CProcessStreams s_Streams;
  return &s_Streams;
}

CTextConsole::CTextConsole(ITextConsoleStreams *pStreams) : m_pStreams(pStreams) {}

void CTextConsole::ColorPrint(const Color &clr, const char *pMessage) { Write(&clr, pMessage); }
void CTextConsole::Print(const char *pMessage) { Write(nullptr, pMessage); }
void CTextConsole::DPrint(const char *pMessage) { Write(nullptr, pMessage); }

void CTextConsole::Write(const Color *pColor, const char *pMessage) {
  if (!pMessage || !*pMessage)
    return;
  if (!m_pStreams->OutputIsTerminal()) {
    m_pStreams->Write(pMessage, strlen(pMessage));
    return;
  }

  std::string text;
  for (const char *p = pMessage; *p; ++p)
    if (!IsControlByte(static_cast<unsigned char>(*p)))
      text += *p;
  if (pColor && !IsPlain(*pColor) && m_pStreams->OutputTakesColor()) {
    // The colour ends before the line does, so a line end never carries it.
    size_t nBody = text.size();
    while (nBody > 0 && text[nBody - 1] == '\n')
      --nBody;
    if (nBody > 0) {
      char start[32];
      snprintf(start, sizeof(start), "\x1b[38;2;%d;%d;%dm", pColor->r(), pColor->g(), pColor->b());
      text.insert(nBody, "\x1b[0m");
      text.insert(0, start);
    }
  }
  // One write, so that prints of other threads cannot land inside it.
  m_pStreams->Write(text.data(), text.size());
}

CTextConsole::InputState CTextConsole::PollInput(LineFn pfnLine, void *pContext) {
  if (!HandOutLine(pfnLine, pContext) && !m_Reader.IsFinished()) {
    char buffer[kMaxReadPerPoll];
    size_t nRead = 0;
    switch (m_pStreams->Read(buffer, sizeof(buffer), &nRead)) {
    case os::STDIN_DATA:
      m_Reader.Feed(buffer, nRead);
      break;
    case os::STDIN_EMPTY:
      break;
    case os::STDIN_ENDED:
      m_Reader.Finish();
      m_bEndedByUser = m_pStreams->InputIsTerminal();
      break;
    }
    HandOutLine(pfnLine, pContext);
  }
  return GetInputState();
}

CTextConsole::InputState CTextConsole::GetInputState() const {
  if (!m_Reader.IsFinished() || m_Reader.HasLine())
    return INPUT_OPEN;
  return m_bEndedByUser ? INPUT_ENDED_BY_USER : INPUT_ENDED;
}

bool CTextConsole::HandOutLine(LineFn pfnLine, void *pContext) {
  CConsoleLineReader::Line line;
  while (m_Reader.NextLine(line)) {
    switch (line.m_Status) {
    case CConsoleLineReader::LINE_OK:
      if (pfnLine)
        pfnLine(pContext, line.m_Text.c_str());
      return true;
    case CConsoleLineReader::LINE_TOO_LONG:
      Warning("Console input line longer than %d characters ignored.\n", int(kMaxLineLength));
      break;
    case CConsoleLineReader::LINE_ZERO_BYTE:
      Warning("Console input line holding a zero byte ignored.\n");
      break;
    }
  }
  return false;
}
