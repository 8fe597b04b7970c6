// The test-script manager and its console commands.
#include "testscript.h"

#include "basis0/dbg.h"
#include "basis0/platform.h"
#include "basis1/ccommand.h"
#include "basis1/commandbuffer.h"
#include "basis1/convar.h"
#include "basis1/strtools.h"
#include "console/cmd.h"
#include "console/cmd_local.h"
#include "basis1/interface_connect.h"
#include "filesystem.h"
#include "mstdlib/random.h"

#include <cstdlib>
#include <cstring>

ConVar testscript_debug("testscript_debug", "0", 0, "Debug test scripts.");

namespace {

// One command of a script, as the command buffer holds it.
constexpr int kMaxScriptCommand = 515;

TestScriptKeySink_t s_pKeySink = nullptr;

bool IsFrameEnd(const char *pName) { return !Q_stricmp(pName, "frame_end"); }

// Adds the command to the active slot's buffer and runs it at once, so a
// wait it asks for holds before the next command is read. Inside a running
// batch only the new command runs; otherwise the buffer executes.
void ExecuteScriptCommand(const char *pCommand) {
  const int nSlot = Cmd_ExecutingSlot();
  CCommandBuffer &buffer = Cbuf_GetBuffer(nSlot);
  if (buffer.IsProcessingCommands()) {
    const int nBefore = buffer.GetCommandCount();
    Cbuf_AddText(nSlot, pCommand);
    Cbuf_ExecuteUntil(nSlot, nBefore);
  } else {
    Cbuf_AddText(nSlot, pCommand);
    Cbuf_Execute();
  }
}

} // namespace

CTestScriptMgr::CTestScriptMgr() : m_flWaitEndTime(Plat_FloatTime()) {}

CTestScriptMgr::~CTestScriptMgr() {
  Term();
  m_CheckPointsHit.Purge();
}

void CTestScriptMgr::Term() {
  delete[] m_pScript;
  m_pScript = nullptr;
  m_nScriptSize = 0;
  m_nScriptPos = 0;
  // A wait belongs to the script that asked for it: a new script must not
  // hang on a checkpoint its predecessor awaited.
  m_WaitCheckPoint[0] = '\0';
  for (int i = m_Loops.Head(); i != m_Loops.InvalidIndex(); i = m_Loops.Next(i))
    delete m_Loops[i];
  m_Loops.Purge();
}

bool CTestScriptMgr::StartScript(const char *pFilename) {
  Term();
  char path[MAX_PATH];
  Q_snprintf(path, sizeof(path), "testscripts\\%s", pFilename);
  FileHandle_t file = g_pFullFileSystem ? g_pFullFileSystem->Open(path, "rt") : nullptr;
  if (!file)
    return false;
  const unsigned int nSize = g_pFullFileSystem->Size(file);
  char *pText = new char[nSize + 1];
  const int nRead = g_pFullFileSystem->Read(pText, int(nSize), file);
  g_pFullFileSystem->Close(file);
  m_pScript = pText;
  m_nScriptSize = nRead > 0 ? nRead : 0;
  m_pScript[m_nScriptSize] = '\0';
  m_nScriptPos = 0;
  RunCommands();
  return true;
}

bool CTestScriptMgr::IsTimerWaiting() const { return Plat_FloatTime() < m_flWaitEndTime; }

bool CTestScriptMgr::ReadCommand(char *pOut, int nOutSize) {
  int nLength = 0;
  bool bInComment = false;
  while (m_nScriptPos < m_nScriptSize) {
    const char c = m_pScript[m_nScriptPos++];
    if (c == '\n')
      break;
    if (bInComment)
      continue;
    if (c == ';')
      break;
    if (c == '/' && m_nScriptPos < m_nScriptSize && m_pScript[m_nScriptPos] == '/') {
      bInComment = true; // the comment runs to the end of the line
      continue;
    }
    // Longer commands than the buffer holds are cut.
    if (nLength < nOutSize - 1)
      pOut[nLength++] = c;
  }
  pOut[nLength] = '\0';
  return nLength > 0 || m_nScriptPos < m_nScriptSize;
}

void CTestScriptMgr::RunCommands() {
  // A checkpoint reached by a command of the script itself only clears the
  // wait: the outer loop goes on reading.
  if (m_bRunning)
    return;
  m_bRunning = true;
  while (m_pScript && !IsTimerWaiting() && !IsCheckPointWaiting()) {
    char command[kMaxScriptCommand];
    const bool bMore = ReadCommand(command, sizeof(command));
    if (command[0])
      ExecuteScriptCommand(command);
    else if (!bMore)
      Term();
  }
  m_bRunning = false;
}

void CTestScriptMgr::CheckPoint(const char *pName) {
  if (!m_pScript || IsTimerWaiting())
    return;
  if (testscript_debug.GetBool() && !IsFrameEnd(pName))
    Msg("TESTSCRIPT: CheckPoint -> '%s'.\n", pName);
  // Each name once: "frame_end" comes every frame.
  if (m_CheckPointsHit.Find(pName) == m_CheckPointsHit.InvalidIndex())
    m_CheckPointsHit.Insert(pName, 1);
  if (IsCheckPointWaiting() && Q_stricmp(m_WaitCheckPoint, pName) != 0)
    return;
  m_WaitCheckPoint[0] = '\0';
  RunCommands();
}

void CTestScriptMgr::SetWaitCheckPoint(const char *pName, bool bOnce) {
  if (testscript_debug.GetBool() && !IsFrameEnd(pName))
    Msg("TESTSCRIPT: waiting for checkpoint '%s'%s\n", pName, bOnce ? " (once)." : ".");
  if (bOnce && m_CheckPointsHit.Find(pName) != m_CheckPointsHit.InvalidIndex())
    return;
  Q_strncpy(m_WaitCheckPoint, pName, sizeof(m_WaitCheckPoint));
}

void CTestScriptMgr::SetWaitTime(double flSeconds) { m_flWaitEndTime = Plat_FloatTime() + flSeconds; }

void CTestScriptMgr::RequireInitialized() const {
  if (!m_pScript)
    Error("CTestScriptMgr: not initialized.");
}

CTestScriptMgr::CLoopInfo *CTestScriptMgr::FindLoop(const char *pLoopName) {
  for (int i = m_Loops.Head(); i != m_Loops.InvalidIndex(); i = m_Loops.Next(i))
    if (!Q_stricmp(m_Loops[i]->m_Name, pLoopName))
      return m_Loops[i];
  return nullptr;
}

int CTestScriptMgr::LoopCountOf(const char *pLoopName) const {
  CLoopInfo *pLoop = const_cast<CTestScriptMgr *>(this)->FindLoop(pLoopName);
  return pLoop ? pLoop->m_nCount : -1;
}

CTestScriptMgr::CLoopInfo &CTestScriptMgr::RequireLoop(const char *pLoopName, const char *pWhat) {
  RequireInitialized();
  CLoopInfo *pLoop = FindLoop(pLoopName);
  if (!pLoop)
    Error("CTestScriptMgr::%s( %s ): no loop with this name exists.", pWhat, pLoopName);
  return *pLoop;
}

void CTestScriptMgr::RemoveLoop(CLoopInfo &loop) {
  m_Loops.Remove(loop.m_iListIndex);
  delete &loop;
}

void CTestScriptMgr::StartLoop(const char *pLoopName) {
  RequireInitialized();
  if (FindLoop(pLoopName))
    Error("CTestScriptMgr::StartLoop( %s ): loop already exists.", pLoopName);
  CLoopInfo *pLoop = new CLoopInfo;
  pLoop->m_flStartTime = Plat_FloatTime();
  Q_strncpy(pLoop->m_Name, pLoopName, sizeof(pLoop->m_Name));
  pLoop->m_nStartPos = m_nScriptPos;
  pLoop->m_iListIndex = m_Loops.AddToTail(pLoop);
}

void CTestScriptMgr::LoopCount(const char *pLoopName, int nTimes) {
  CLoopInfo &loop = RequireLoop(pLoopName, "LoopCount");
  ++loop.m_nCount;
  if (loop.m_nCount < nTimes || nTimes == -1)
    m_nScriptPos = loop.m_nStartPos;
  else
    RemoveLoop(loop);
}

void CTestScriptMgr::Loop(const char *pLoopName) {
  CLoopInfo &loop = RequireLoop(pLoopName, "LoopCount");
  ++loop.m_nCount;
  m_nScriptPos = loop.m_nStartPos;
}

void CTestScriptMgr::LoopForNumSeconds(const char *pLoopName, double flSeconds) {
  RequireInitialized();
  CLoopInfo *pLoop = FindLoop(pLoopName);
  if (!pLoop)
    Error("CTestScriptMgr::LoopForNumSeconds( %s ): no loop with this name exists.", pLoopName);
  if (flSeconds > Plat_FloatTime() - pLoop->m_flStartTime)
    m_nScriptPos = pLoop->m_nStartPos;
  else
    RemoveLoop(*pLoop);
}

CTestScriptMgr *GetTestScriptMgr() {
  static CTestScriptMgr s_Mgr;
  return &s_Mgr;
}

void TestScript_SetKeySink(TestScriptKeySink_t pSink) { s_pKeySink = pSink; }

// --- Console commands --------------------------------------------------------

namespace {

void Test_StartScript(const CCommand &args) {
  const char *pName = "";
  if (args.ArgC() < 2)
    Warning("Test_StartScript: requires filename of script to start (file must be under testscripts "
            "directory).\n");
  else
    pName = args[1];
  if (!GetTestScriptMgr()->StartScript(pName))
    Warning("Error starting testscript '%s'\n", pName);
}

void Test_Wait(const CCommand &args) {
  if (args.ArgC() < 2)
    Error("Test_Wait: requires seconds parameter.");
  GetTestScriptMgr()->SetWaitTime(atof(args[1]));
}

void Test_RunFrame(const CCommand &) { GetTestScriptMgr()->SetWaitCheckPoint("frame_end"); }

void Test_WaitForCheckPoint(const CCommand &args) {
  if (args.ArgC() < 2)
    Error("Test_WaitForCheckPoint <checkpoint name> [once]: requires checkpoint name.");
  const bool bOnce = args.ArgC() >= 3 && !Q_stricmp(args[2], "once");
  GetTestScriptMgr()->SetWaitCheckPoint(args[1], bOnce);
}

void Test_StartLoop(const CCommand &args) {
  if (args.ArgC() < 2)
    Error("Test_StartLoop: requires a loop name.");
  GetTestScriptMgr()->StartLoop(args[1]);
}

void Test_LoopCount(const CCommand &args) {
  if (args.ArgC() < 3)
    Error("Test_LoopCount: requires a loop name and number of times to loop.");
  GetTestScriptMgr()->LoopCount(args[1], atoi(args[2]));
}

void Test_Loop(const CCommand &args) {
  if (args.ArgC() < 2)
    Error("Test_Loop: requires a loop name.");
  GetTestScriptMgr()->Loop(args[1]);
}

void Test_LoopForNumSeconds(const CCommand &args) {
  if (args.ArgC() < 3)
    Error("Test_LoopLoopForNumSeconds: requires a loop name and number of seconds to loop.");
  GetTestScriptMgr()->LoopForNumSeconds(args[1], atof(args[2]));
}

void Test_RandomChance(const CCommand &args) {
  if (args.ArgC() < 3)
    Error("Test_RandomChance: requires percentage chance parameter (0-100) followed by command to execute.");
  if (RandomFloat(0.0f, 100.0f) >= float(atof(args[1])))
    return;
  char line[1024] = {};
  for (int i = 2; i < args.ArgC(); ++i) {
    Q_strncat(line, args[i], sizeof(line), COPY_ALL_CHARACTERS);
    Q_strncat(line, " ", sizeof(line), COPY_ALL_CHARACTERS);
  }
  CCmdLockGuard lock;
  Cbuf_AddText(Cmd_ActiveSlot(), line);
}

void Test_SendKey(const CCommand &args) {
  if (args.ArgC() < 2)
    Error("Test_SendKey: requires key to send.");
  const char *pKey = args[1];
  const int nKey = (pKey[0] == '\\' && pKey[1] == 'r') ? '\r' : static_cast<unsigned char>(pKey[0]);
  if (s_pKeySink) {
    s_pKeySink(nKey, true);
    s_pKeySink(nKey, false);
  }
}

ConCommand cmd_Test_StartScript("Test_StartScript", Test_StartScript, "Start a test script running..");
ConCommand cmd_Test_Wait("Test_Wait", Test_Wait);
ConCommand cmd_Test_RunFrame("Test_RunFrame", Test_RunFrame);
ConCommand cmd_Test_WaitForCheckPoint("Test_WaitForCheckPoint", Test_WaitForCheckPoint);
ConCommand cmd_Test_StartLoop(
    "Test_StartLoop", Test_StartLoop,
    "Test_StartLoop <loop name> - Denote the start of a loop. Really just defines a named point you can jump to.");
ConCommand cmd_Test_LoopCount(
    "Test_LoopCount", Test_LoopCount,
    "Test_LoopCount <loop name> <count> - loop back to the specified loop start point the specified # of times.");
ConCommand cmd_Test_Loop("Test_Loop", Test_Loop,
                         "Test_Loop <loop name> - loop back to the specified loop start point unconditionally.");
ConCommand cmd_Test_LoopForNumSeconds("Test_LoopForNumSeconds", Test_LoopForNumSeconds,
                                      "Test_LoopForNumSeconds <loop name> <time> - loop back to the specified "
                                      "start point for the specified # of seconds.");
ConCommand cmd_Test_RandomChance("Test_RandomChance", Test_RandomChance,
                                 "Test_RandomChance <percent chance, 0-100> <token1> <token2...> - Roll the dice "
                                 "and maybe run the command following the percentage chance.");
ConCommand cmd_Test_SendKey("Test_SendKey", Test_SendKey);

} // namespace
