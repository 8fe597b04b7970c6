// Command execution: aliases, configuration files, execution fences,
// forwarding and hostile command text.
#include "console_fixture.h"

#include "basis0/icommandline.h"
#include "basis1/ccommand.h"
#include "host/common.h"
#include "mstdlib/random.h"

#include <string>
#include <vector>

namespace {

bool Has(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

TEST_F(EngineCommandTest, AliasesRunTheirTextInPlace) {
  EXPECT_EQ(Run("alias greet \"echo hello; echo world\"\ngreet\necho after\n"), "hello \nworld \nafter \n");
  // Names ignore case when run; redefining replaces the text.
  EXPECT_EQ(Run("alias greet \"echo again\"; GREET\n"), "again \n");
  EXPECT_TRUE(Has(Run("alias\n"), "Current alias commands:\ngreet : echo again \n"));
}

TEST_F(EngineCommandTest, AliasNamesAndEmptyTexts) {
  const std::string name31(31, 'n'), name32(32, 'n');
  EXPECT_EQ(Run("alias " + name32 + " \"echo x\"\n"), "Alias name is too long\n");
  EXPECT_EQ(Run("alias " + name31 + " \"echo x\"\n" + name31 + "\n"), "x \n");
  Run("alias nothing\n");
  EXPECT_TRUE(Has(Run("alias\n"), "nothing : \n\n"));
  EXPECT_EQ(Run("nothing\n"), "");
}

TEST_F(EngineCommandTest, SelfRunningAliasesStop) {
  const std::string loop = Run("alias loop loop\nloop\necho done\n");
  EXPECT_TRUE(Has(loop, "Alias recursion limit reached at \"loop\"\n")) << loop;
  EXPECT_TRUE(Has(loop, "done \n"));
  // A fan-out alias fills the buffer instead; still bounded and reported.
  const std::string fan = Run("alias fan \"fan;fan\"\nfan\n");
  EXPECT_TRUE(Has(fan, "limit reached") || Has(fan, "Cbuf_AddText: buffer overflow"));
  // The next batch runs normally again.
  EXPECT_EQ(Run("echo ok\n"), "ok \n");
}

TEST_F(EngineCommandTest, ExecRunsAConfigFileBeforeWhatFollows) {
  WriteGameFile("cfg/first.cfg", "echo one\r\n\r\n\techo two\nalias inner \"echo three\"\ninner\n");
  EXPECT_EQ(Run("exec first; echo four\n"), "one \ntwo \nthree \nfour \n");
  EXPECT_EQ(Run("exec first.cfg MOD\n"), "one \ntwo \nthree \n");
  EXPECT_EQ(Run("execifexists first\n"), "one \ntwo \nthree \n");
}

TEST_F(EngineCommandTest, ExecRefusals) {
  struct Case {
    const char *line, *printed;
  };
  const Case cases[] = {
      {"exec missing", "exec: couldn't exec missing\n"},
      {"exec autoexec.cfg", ""},
      {"exec sub/Game.cfg", ""},
      {"execifexists missing", ""},
      {"exec", "exec <filename> [path id]: execute a script file\n"},
      {"exec my.ini.cfg", "exec //*/cfg/my.ini.cfg: invalid file type.\n"},
      {"exec ../escape", "exec //*/cfg/../escape.cfg: invalid path.\n"},
      {"exec \"c:x\"", "exec //*/cfg/c:x.cfg: invalid path.\n"},
      {"exec ../x T", "exec T:/cfg/../x: invalid path.\n"},
  };
  WriteGameFile("escape.cfg", "echo escaped\n");
  for (const Case &c : cases)
    EXPECT_EQ(Run(std::string(c.line) + "\n"), c.printed) << c.line;

  WriteGameFile("cfg/big.cfg", std::string(1024 * 1024 + 1, ' '));
  EXPECT_EQ(Run("exec big\n"), "exec big: file size larger than 1 MB!\n");
}

TEST_F(EngineCommandTest, ExecReadsThroughItsPathID) {
  ScratchFolder other;
  other.Write("cfg/first.cfg", "echo other\n");
  other.Write("cfg/big.cfg", std::string(1024 * 1024 + 1, ' '));
  g_pFullFileSystem->AddSearchPath(other.Path().c_str(), "OTHER");
  WriteGameFile("cfg/first.cfg", "echo game\n");
  struct Case {
    const char *line, *printed;
  };
  const Case cases[] = {
      {"exec first NOSUCHPATH", "exec: couldn't exec first\n"},
      {"execifexists first NOSUCHPATH", ""},
      {"exec first GAME", "game \n"},
      {"exec first.cfg mod", "game \n"},
      {"exec first OTHER", "other \n"},
      {"exec first", "game \n"}, // every search path, in order
      {"exec first *", "game \n"},
      // The size check reads the same file as the load.
      {"exec big GAME", "exec: couldn't exec big\n"},
      {"exec big OTHER", "exec big: file size larger than 1 MB!\n"},
      // An id that would root the path outside every search path.
      {"exec first \"\"", "exec ///cfg/first.cfg: invalid path.\n"},
      {"exec first /etc", "exec ///etc/cfg/first.cfg: invalid path.\n"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(Run(std::string(c.line) + "\n"), c.printed) << c.line;
}

TEST_F(EngineCommandTest, ConfigFilesThatRunThemselvesStop) {
  WriteGameFile("cfg/self.cfg", "echo in\nexec self\n");
  const std::string out = Run("exec self\necho out\n");
  EXPECT_TRUE(Has(out, "exec: exec nesting too deep, self skipped\n")) << out.substr(0, 200);
  EXPECT_TRUE(Has(out, "out \n"));
}

// A command the server may not run, and one it may.
void Plain_f(const CCommand &) { Msg("plain ran\n"); }
void Allowed_f(const CCommand &) { Msg("allowed ran\n"); }

TEST_F(EngineCommandTest, ServerFenceRefusesCommandsInMultiplayer) {
  ConCommand plain("test_plain", Plain_f);
  ConCommand allowed("test_allowed", Allowed_f, "", FCVAR_SERVER_CAN_EXECUTE);
  g_pCVar->RegisterConCommand(&plain);
  g_pCVar->RegisterConCommand(&allowed);

  auto fenced = [this](const char *text) {
    Cbuf_AddExecutionMarker(0, 'a');
    Cbuf_AddText(0, text);
    Cbuf_AddExecutionMarker(0, 'b');
    return Run("");
  };
  GetBaseLocalClient().m_nMaxClients = 4; // a multiplayer game
  EXPECT_EQ(fenced("test_plain;test_allowed\n"),
            "allowed ran\nFCVAR_SERVER_CAN_EXECUTE prevented server running command: test_plain\n");
  EXPECT_EQ(Cmd_ServerFenceDepth(), 0);
  EXPECT_EQ(Run("test_plain\n"), "plain ran\n");

  GetBaseLocalClient().m_nMaxClients = 1;
  EXPECT_EQ(fenced("test_plain\n"), "plain ran\n");
  g_pCVar->UnregisterConCommand(&plain);
  g_pCVar->UnregisterConCommand(&allowed);
}

TEST_F(EngineCommandTest, ClientFenceRefusesUnlessAllowedOrExempt) {
  ConCommand plain("test_plain", Plain_f);
  ConCommand allowed("test_allowed", Allowed_f, "", FCVAR_CLIENTCMD_CAN_EXECUTE);
  g_pCVar->RegisterConCommand(&plain);
  g_pCVar->RegisterConCommand(&allowed);
  Cbuf_AddExecutionMarker(0, 'c');
  Cbuf_AddText(0, "test_plain;test_allowed\n");
  Cbuf_AddExecutionMarker(0, 'd');
  const std::string out = Run("");
  EXPECT_TRUE(Has(out, "allowed ran\n"));
  EXPECT_TRUE(Has(out, "FCVAR_CLIENTCMD_CAN_EXECUTE prevented running command: test_plain\n"));
  EXPECT_FALSE(Has(out, "plain ran"));
  EXPECT_EQ(Cmd_ClientFenceDepth(), 0);
  g_pCVar->UnregisterConCommand(&plain);
  g_pCVar->UnregisterConCommand(&allowed);
}

TEST_F(EngineCommandTest, TypedMarkersChangeNothing) {
  const int before = Cmd_InvalidMarkerCount();
  Run("\"[$&*,`]\" a 12345\n\"[$&*,`]\" c 1x\n\"[$&*,`]\" a\n");
  EXPECT_EQ(Cmd_InvalidMarkerCount(), before + 2);
  EXPECT_EQ(Cmd_ServerFenceDepth(), 0);
  EXPECT_EQ(Cmd_ClientFenceDepth(), 0);
  // A close that was never opened does not pre-open the next fence.
  Cbuf_AddExecutionMarker(0, 'b');
  Run("");
  EXPECT_EQ(Cmd_ServerFenceDepth(), 0);
}

void ServerSide_f(const CCommand &) { Msg("server side ran\n"); }

TEST_F(EngineCommandTest, ServerCommandsOfASinglePlayerGameGoToTheServer) {
  ConCommand serverSide("test_server", ServerSide_f, "", FCVAR_GAMEDLL);
  g_pCVar->RegisterConCommand(&serverSide);
  m_Systems.bServerLibraryLoaded = true;
  m_Systems.nMaxClients = 1;

  EXPECT_EQ(Run("test_server 1 2\n"), "");
  EXPECT_TRUE(m_Systems.sent.empty());
  GetBaseLocalClient().m_nSignonState = SIGNONSTATE_CONNECTED;
  EXPECT_EQ(Run("test_server 1 2\nno_such_command x\ncmd say hi\n"), "");
  EXPECT_EQ(m_Systems.sent, (std::vector<std::string>{"test_server 1 2", "no_such_command x", "say hi"}));

  m_Systems.nMaxClients = 4;
  EXPECT_EQ(Run("test_server\n"), "server side ran\n");
  g_pCVar->UnregisterConCommand(&serverSide);
}

TEST_F(EngineCommandTest, UnknownCommandsAndRefusedCommands) {
  EXPECT_EQ(Run("no_such_command\n"), "Unknown command \"no_such_command\"\n");
  ConCommand cheat("test_cheatcmd", Plain_f, "", FCVAR_CHEAT);
  ConCommand sponly("test_sponly", Plain_f, "", FCVAR_SPONLY);
  g_pCVar->RegisterConCommand(&cheat);
  g_pCVar->RegisterConCommand(&sponly);
  GetBaseLocalClient().m_nMaxClients = 4; // a multiplayer game
  EXPECT_EQ(Run("test_cheatcmd\ntest_sponly\n"),
            "Can't use cheat command test_cheatcmd in multiplayer, unless the server has sv_cheats set to 1.\n"
            "Can't use command test_sponly in multiplayer.\n");
  Cmd_SetRptActive(true);
  EXPECT_EQ(Run("test_cheatcmd\n"), "plain ran\n");
  Cmd_SetRptActive(false);
  g_pCVar->UnregisterConCommand(&cheat);
  g_pCVar->UnregisterConCommand(&sponly);
}

TEST_F(EngineCommandTest, BindToggleQueuesABind) {
  // A recording "bind" stands in for the key system's own for this test.
  ConCommand *pRealBind = g_pCVar->FindCommand("bind");
  if (pRealBind)
    g_pCVar->UnregisterConCommand(pRealBind);
  ConCommand bind("bind", [](const CCommand &args) { Msg("bind [%s] [%s]\n", args[1], args[2]); });
  if (!g_pCVar->FindCommand("bind"))
    g_pCVar->RegisterConCommand(&bind);
  EXPECT_EQ(Run("BindToggle k sv_x\n"), "bind [k] [incrementvar sv_x 0 1 1]\n");
  EXPECT_EQ(Run("BindToggle k\n"), "BindToggle <key> <cvar>: invalid syntax specified\n");
  g_pCVar->UnregisterConCommand(&bind);
  if (pRealBind)
    g_pCVar->RegisterConCommand(pRealBind);
}

TEST_F(EngineCommandTest, OutsideCommandTextSurvivesAnyBytes) {
  const std::string sample = "alias a \"echo x;b\"; exec \"cfg\" MOD; toggle a 1 2;\"[$&*,`]\" a 7; cvarlist x\n";
  for (int round = 0; round < 200; ++round) {
    std::string text;
    if (round % 2) {
      text = sample.substr(0, size_t(RandomInt(0, int(sample.size()))));
    } else {
      const int n = RandomInt(0, 600);
      for (int i = 0; i < n; ++i)
        text += char(RandomInt(1, 255));
    }
    Run(text);
  }
  EXPECT_EQ(Run("echo alive\n"), "alive \n");
}

} // namespace

namespace {

// Runs "stuffcmds" under a given process command line, then restores it.
std::string StuffedText(EngineCommandTest &, const char *pCommandLine) {
  const std::string saved = CommandLine()->GetCmdLine();
  CommandLine()->CreateCmdLine(pCommandLine);
  Cbuf_Execute();
  CCommand stuff;
  stuff.Tokenize("stuffcmds");
  Cmd_ExecuteCommand(0, stuff, src_command);
  CommandLine()->CreateCmdLine(saved.c_str());
  std::vector<std::string> lines;
  CCommandBuffer &buffer = Cbuf_GetBuffer(0);
  buffer.BeginProcessingCommands(1);
  std::string text;
  while (buffer.DequeueNextCommand())
    text += std::string(buffer.GetCommand().GetCommandString()) + "|";
  buffer.EndProcessingCommands();
  return text;
}

TEST_F(EngineCommandTest, StuffCmdsQueuesPlusCommandsAndFileArguments) {
  struct Case {
    const char *line, *queued;
  };
  const Case cases[] = {
      {"game -novid +map dm1 -w 800 +sv_cheats 1", "map dm1|sv_cheats 1|"},
      {"game +connect +echo", "connect|echo|"},
      {"game C:\\Demos\\MyDemo.DEM", "playdemo mydemo|"},
      {"game maps/Arena.bsp +map other", "map other|"},
      {"game notes.txt save1.sav", "load save1|"},
      {"game", ""},
  };
  for (const Case &c : cases)
    EXPECT_EQ(StuffedText(*this, c.line), c.queued) << c.line;
}

} // namespace
