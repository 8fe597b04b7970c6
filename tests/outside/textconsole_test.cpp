// The text console: its line reader, its output to a terminal or a pipe, its
// input polling, and the standard-input reads underneath.
#include "os/os_stdio.h"
#include "textconsole/linereader.h"
#include "textconsole/textconsole.h"

#include <algorithm>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using Line = std::pair<CConsoleLineReader::LineStatus, std::string>;
constexpr auto OK = CConsoleLineReader::LINE_OK;
constexpr auto TOO_LONG = CConsoleLineReader::LINE_TOO_LONG;
constexpr auto ZERO = CConsoleLineReader::LINE_ZERO_BYTE;

std::vector<Line> Drain(CConsoleLineReader &reader) {
  std::vector<Line> lines;
  CConsoleLineReader::Line line;
  while (reader.NextLine(line))
    lines.emplace_back(line.m_Status, line.m_Text);
  return lines;
}

std::vector<Line> Read(const std::vector<std::string> &chunks, bool bFinish, size_t nMax = 8) {
  CConsoleLineReader reader(nMax);
  for (const std::string &chunk : chunks)
    reader.Feed(chunk.data(), chunk.size());
  if (bFinish)
    reader.Finish();
  return Drain(reader);
}

TEST(ConsoleLineReaderTest, SplitsReadsOfAnySizeIntoLines) {
  using namespace std::string_literals;
  struct Case {
    const char *name;
    std::vector<std::string> chunks;
    bool bFinish;
    std::vector<Line> expected;
  };
  const Case cases[] = {
      {"partial lines", {"ec", "ho h", "i\nsta", "tus", "\n"}, false, {{OK, "echo hi"}, {OK, "status"}}},
      {"several lines in one read", {"a\nbb\nccc\n"}, false, {{OK, "a"}, {OK, "bb"}, {OK, "ccc"}}},
      {"a line not yet ended waits", {"a\nquit"}, false, {{OK, "a"}}},
      {"CR LF, lone CR", {"a\r\nb\rc\r", "\n"}, false, {{OK, "a"}, {OK, "b"}, {OK, "c"}}},
      {"empty lines are skipped", {"\n\n\r\n x\n", "\n"}, false, {{OK, " x"}}},
      {"the limit itself fits", {"12345678\n"}, false, {{OK, "12345678"}}},
      {"overlong line refused whole", {"123456789\nok\n"}, false, {{TOO_LONG, ""}, {OK, "ok"}}},
      {"overlong over several reads", {"12345", "67890", "abc\nok\n"}, false, {{TOO_LONG, ""}, {OK, "ok"}}},
      {"zero byte refused", {"ab\0c\nok\n"s}, false, {{ZERO, ""}, {OK, "ok"}}},
      {"end of input ends the last line", {"a\nquit"}, true, {{OK, "a"}, {OK, "quit"}}},
      {"end of input on an overlong line", {"123456789"}, true, {{TOO_LONG, ""}}},
      {"end of input with nothing open", {"a\n"}, true, {{OK, "a"}}},
      {"end of input at once", {}, true, {}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(Read(c.chunks, c.bFinish), c.expected) << c.name;
}

TEST(ConsoleLineReaderTest, NothingIsTakenAfterTheEnd) {
  CConsoleLineReader reader(8);
  reader.Feed("a", 1);
  reader.Finish();
  reader.Feed("b\n", 2);
  reader.Finish();
  EXPECT_TRUE(reader.IsFinished());
  EXPECT_EQ(Drain(reader), (std::vector<Line>{{OK, "a"}}));
}

TEST(ConsoleLineReaderTest, AnyBytesInAnyPiecesGiveTheSameLines) {
  std::mt19937 random(20);
  for (int round = 0; round < 200; ++round) {
    std::string input(size_t(random() % 300), '\0');
    for (char &c : input) // mostly printable, with line ends, zeros and high bytes
      c = "ab \n\r\0\xff"[random() % 7];
    const std::vector<Line> whole = Read({input}, true, 16);

    CConsoleLineReader reader(16);
    for (size_t at = 0; at < input.size();) {
      const size_t n = std::min(input.size() - at, size_t(random() % 20));
      reader.Feed(input.data() + at, n);
      at += n;
    }
    reader.Finish();
    const std::vector<Line> pieces = Drain(reader);
    ASSERT_EQ(pieces, whole) << round;
    for (const Line &line : whole)
      ASSERT_LE(line.second.size(), 16u);
  }
}

// Streams a test controls: input served from a list of reads, output kept.
class FakeStreams final : public ITextConsoleStreams {
public:
  struct ReadResult {
    os::StdinStatus m_Status;
    std::string m_Bytes;
  };
  os::StdinStatus Read(char *pBuffer, size_t nSize, size_t *pRead) override {
    ++m_nReads;
    m_nLargestAsk = std::max(m_nLargestAsk, nSize);
    *pRead = 0;
    if (m_Reads.empty())
      return os::STDIN_EMPTY;
    // A read larger than asked for leaves its rest for the next one.
    ReadResult &r = m_Reads.front();
    *pRead = r.m_Bytes.copy(pBuffer, nSize);
    r.m_Bytes.erase(0, *pRead);
    const os::StdinStatus status = r.m_Status;
    if (r.m_Bytes.empty())
      m_Reads.erase(m_Reads.begin());
    return status;
  }
  bool InputIsTerminal() override { return m_bInputTerminal; }
  void Write(const char *pText, size_t nLength) override { m_Output.append(pText, nLength); }
  bool OutputIsTerminal() override { return m_bOutputTerminal; }
  bool OutputTakesColor() override { return m_bColor; }

  std::vector<ReadResult> m_Reads;
  int m_nReads = 0;
  size_t m_nLargestAsk = 0;
  bool m_bInputTerminal = false;
  bool m_bOutputTerminal = false;
  bool m_bColor = false;
  std::string m_Output;
};

TEST(TextConsoleTest, OutputIsUnchangedOnAPipeAndSafeOnATerminal) {
  const Color warning(255, 90, 90, 255), white(255, 255, 255, 255);
  const char *pHostile = "name\x1b]0;owned\x07 \x01here\r\n";
  struct Case {
    const char *name;
    bool bTerminal, bColor;
    const char *colored, *plain, *hostile;
  };
  const Case cases[] = {
      {"pipe", false, true, "careful\n", "hi \n", pHostile},
      {"terminal without colour", true, false, "careful\n", "hi \n", "name]0;owned here\n"},
      {"terminal", true, true, "\x1b[38;2;255;90;90mcareful\x1b[0m\n", "hi \n", "name]0;owned here\n"},
  };
  for (const Case &c : cases) {
    FakeStreams streams;
    streams.m_bOutputTerminal = c.bTerminal;
    streams.m_bColor = c.bColor;
    CTextConsole console(&streams);
    console.ColorPrint(warning, "careful\n");
    EXPECT_EQ(streams.m_Output, c.colored) << c.name;
    streams.m_Output.clear();
    console.ColorPrint(white, "hi \n");
    EXPECT_EQ(streams.m_Output, c.plain) << c.name;
    streams.m_Output.clear();
    console.Print(pHostile);
    EXPECT_EQ(streams.m_Output, c.hostile) << c.name;
  }
}

struct Collected {
  std::vector<std::string> m_Lines;
  static void Add(void *pContext, const char *pLine) {
    static_cast<Collected *>(pContext)->m_Lines.push_back(pLine);
  }
};

TEST(TextConsoleTest, OneLinePerPollAsTheyCompleteAndAnEndedPipeIsNotReadAgain) {
  FakeStreams streams;
  streams.m_Reads = {{os::STDIN_DATA, "echo h"},        {os::STDIN_DATA, "i\nsta"}, {os::STDIN_EMPTY, ""},
                     {os::STDIN_DATA, "tus\n\na\nb\n"}, {os::STDIN_DATA, "qu"},     {os::STDIN_ENDED, ""}};
  CTextConsole console(&streams);
  Collected got;
  std::vector<size_t> counts;
  std::vector<CTextConsole::InputState> states;
  for (int i = 0; i < 9; ++i) {
    states.push_back(console.PollInput(Collected::Add, &got));
    counts.push_back(got.m_Lines.size());
  }
  EXPECT_EQ(got.m_Lines, (std::vector<std::string>{"echo hi", "status", "a", "b", "qu"}));
  // Lines already read are handed out before anything more is read.
  EXPECT_EQ(counts, (std::vector<size_t>{0, 1, 1, 2, 3, 4, 4, 5, 5}));
  EXPECT_EQ(states.back(), CTextConsole::INPUT_ENDED);
  EXPECT_EQ(std::count(states.begin(), states.end(), CTextConsole::INPUT_ENDED), 2);
  EXPECT_EQ(streams.m_nReads, 6);

  // No spinning on a closed pipe: nothing more is read.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(console.PollInput(Collected::Add, &got), CTextConsole::INPUT_ENDED);
  EXPECT_EQ(streams.m_nReads, 6);
  EXPECT_LE(streams.m_nLargestAsk, CTextConsole::kMaxReadPerPoll);
}

TEST(TextConsoleTest, EndOfATerminalsInputIsTheUsersAndRefusedLinesAreSkipped) {
  FakeStreams streams;
  streams.m_bInputTerminal = true;
  const std::string overlong(CTextConsole::kMaxLineLength + 1, 'x');
  streams.m_Reads = {{os::STDIN_DATA, overlong + "\necho ok\n"},
                     {os::STDIN_DATA, std::string("a\0b\n", 4)},
                     {os::STDIN_ENDED, ""}};
  CTextConsole console(&streams);
  Collected got;
  CTextConsole::InputState state = CTextConsole::INPUT_OPEN;
  for (int i = 0; i < 10 && state == CTextConsole::INPUT_OPEN; ++i)
    state = console.PollInput(Collected::Add, &got);
  EXPECT_EQ(state, CTextConsole::INPUT_ENDED_BY_USER);
  EXPECT_EQ(got.m_Lines, (std::vector<std::string>{"echo ok"}));
}

// Standard input swapped for a test's descriptor, and back.
class StdinSwap {
public:
  explicit StdinSwap(int fd) : m_nSaved(dup(STDIN_FILENO)) { dup2(fd, STDIN_FILENO); }
  ~StdinSwap() {
    dup2(m_nSaved, STDIN_FILENO);
    close(m_nSaved);
  }

private:
  int m_nSaved;
};

TEST(OsStdinTest, ReadsNeverWaitAndTellTheEndOfInput) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  char buffer[16];
  size_t nRead = 99;
  {
    StdinSwap swap(fds[0]);
    EXPECT_EQ(os::ReadStdinNoWait(buffer, sizeof(buffer), &nRead), os::STDIN_EMPTY);
    EXPECT_EQ(nRead, 0u);
    ASSERT_EQ(write(fds[1], "quit\n", 5), 5);
    EXPECT_EQ(os::ReadStdinNoWait(buffer, sizeof(buffer), &nRead), os::STDIN_DATA);
    EXPECT_EQ(std::string(buffer, nRead), "quit\n");
    close(fds[1]);
    EXPECT_EQ(os::ReadStdinNoWait(buffer, sizeof(buffer), &nRead), os::STDIN_ENDED);
    EXPECT_FALSE(os::StdinIsTerminal());
  }
  close(fds[0]);

  const int null = open("/dev/null", O_RDONLY);
  ASSERT_GE(null, 0);
  {
    StdinSwap swap(null);
    EXPECT_EQ(os::ReadStdinNoWait(buffer, sizeof(buffer), &nRead), os::STDIN_ENDED);
  }
  close(null);
}

} // namespace
