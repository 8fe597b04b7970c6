// Command text from outside (config files, the console, the network): the
// tokenizer and the command buffer. Whatever tokenizes yields at most the
// argument limit, terminated arguments, and tokenizes again from its own
// command string to the same arguments.
#include "basis1/ccommand.h"
#include "basis1/commandbuffer.h"
#include "fuzz_support.h"

#include <string>

namespace {

void CheckTokenize(const std::string &line) {
  CCommand args;
  if (!args.Tokenize(line.c_str()))
    return;
  FUZZ_CHECK(args.ArgC() >= 0 && args.ArgC() <= CCommand::COMMAND_MAX_ARGC);
  for (int i = 0; i < args.ArgC(); ++i)
    FUZZ_CHECK(strlen(args[i]) < CCommand::COMMAND_MAX_LENGTH);
  if (args.ArgC() == 0)
    return;
  CCommand again;
  FUZZ_CHECK(again.Tokenize(args.GetCommandString()));
  FUZZ_CHECK(again.ArgC() == args.ArgC());
  for (int i = 0; i < args.ArgC(); ++i)
    FUZZ_CHECK(strcmp(again[i], args[i]) == 0);
}

void CheckBuffer(const std::string &text, int delay) {
  CCommandBuffer buffer;
  buffer.AddText(text.c_str(), delay);
  // Every queued command comes out within delay + 1 batches.
  for (int batch = 0; batch <= delay + 1; ++batch) {
    buffer.BeginProcessingCommands(1);
    while (buffer.DequeueNextCommand())
      FUZZ_CHECK(buffer.GetCommand().ArgC() <= CCommand::COMMAND_MAX_ARGC);
    buffer.EndProcessingCommands();
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1)
    return 0;
  const std::string text = FuzzText(data + 1, size - 1);
  CheckTokenize(text);
  CheckBuffer(text, data[0] % 4);
  return 0;
}

// --- Seeds: typical console and config lines.

std::vector<FuzzSeed> FuzzMakeSeeds() {
  std::vector<FuzzSeed> seeds;
  const char *const kLines[] = {
      "bind w +forward",        "echo \"a;b\"; echo c",  "alias x \"echo 1\"; x // comment",
      "sv_cheats 1\nmap boxroom", "exec \"autoexec.cfg\"", "say \"unterminated",
      "a:b{c}d(e)f'g'",          ";;;",
  };
  int i = 0;
  for (const char *line : kLines)
    seeds.push_back({"line" + std::to_string(i++), FuzzBytes(std::string(1, char(i % 4)) + line)});
  seeds.push_back({"long", FuzzBytes(std::string("\x00", 1) + std::string(600, 'x'))});
  return seeds;
}
