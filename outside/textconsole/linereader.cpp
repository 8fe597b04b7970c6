// Command lines out of a byte stream.
#include "textconsole/linereader.h"

void CConsoleLineReader::Feed(const char *pData, size_t nBytes) {
  if (m_bFinished || !pData)
    return;
  for (size_t i = 0; i < nBytes; ++i) {
    const char c = pData[i];
    if (c == '\n' || c == '\r') {
      EndLine();
    } else if (c == '\0') {
      m_bZeroByte = true;
    } else if (m_Current.size() < m_nMaxLength) {
      m_Current += c;
    } else {
      m_bTooLong = true;
    }
  }
}

void CConsoleLineReader::Finish() {
  if (m_bFinished)
    return;
  EndLine();
  m_bFinished = true;
}

bool CConsoleLineReader::NextLine(Line &line) {
  if (m_Lines.empty())
    return false;
  line = std::move(m_Lines.front());
  m_Lines.pop_front();
  return true;
}

void CConsoleLineReader::EndLine() {
  if (m_bTooLong)
    m_Lines.push_back({LINE_TOO_LONG, {}});
  else if (m_bZeroByte)
    m_Lines.push_back({LINE_ZERO_BYTE, {}});
  else if (!m_Current.empty())
    m_Lines.push_back({LINE_OK, m_Current});
  m_Current.clear();
  m_bTooLong = false;
  m_bZeroByte = false;
}
