// Splits the bytes of a text console's input into command lines, whatever
// size the reads come in. '\n' or '\r' ends a line, so "\r\n" ends one;
// empty lines are skipped. A line longer than the limit, or one holding a
// zero byte, is refused whole rather than cut: a cut command line could do
// something its writer never typed. At the end of input a last line without
// its line end still counts. Memory stays bounded by the limit whatever the
// input: the rest of a refused line is skipped, not stored.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

class CConsoleLineReader {
public:
  enum LineStatus {
    LINE_OK,
    LINE_TOO_LONG,  // more than the limit's characters; the text is empty
    LINE_ZERO_BYTE, // held a zero byte; the text is empty
  };
  struct Line {
    LineStatus m_Status;
    std::string m_Text; // without its line end
  };

  explicit CConsoleLineReader(size_t nMaxLength) : m_nMaxLength(nMaxLength) {}

  // Takes the next bytes of input. Ignored after Finish.
  void Feed(const char *pData, size_t nBytes);
  // The end of input: a line left open is finished.
  void Finish();
  bool IsFinished() const { return m_bFinished; }

  // The oldest finished line; false when none is waiting.
  bool NextLine(Line &line);
  bool HasLine() const { return !m_Lines.empty(); }

  size_t MaxLength() const { return m_nMaxLength; }

private:
  void EndLine();

  size_t m_nMaxLength;
  std::string m_Current;
  bool m_bTooLong = false;
  bool m_bZeroByte = false;
  bool m_bFinished = false;
  std::deque<Line> m_Lines;
};
