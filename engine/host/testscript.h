// The test-script manager: runs a text file of console commands from the
// folder "testscripts" one command at a time, interleaved with the engine's
// frames. Commands may make the script wait for a number of seconds or for a
// named checkpoint, loop back to named points, roll dice and send keys to the
// main window. Checkpoints ("frame_end", "map_load", ...) resume a waiting
// script. Main thread only.
#pragma once

#include "basis1/utldict.h"
#include "basis1/utllinkedlist.h"

#include <cstdint>

class CTestScriptMgr {
public:
  CTestScriptMgr();
  ~CTestScriptMgr();
  CTestScriptMgr(const CTestScriptMgr &) = delete;
  CTestScriptMgr &operator=(const CTestScriptMgr &) = delete;

  // Closes any running script, opens "testscripts\<name>" and runs commands
  // until the script waits or ends. False when the file cannot be opened.
  bool StartScript(const char *pFilename);
  bool IsInitialized() const { return m_pScript != nullptr; }

  // Reports a checkpoint; a script waiting for it (or for nothing) resumes.
  void CheckPoint(const char *pName);
  // Waits for a checkpoint; with bOnce, a checkpoint already seen does not wait.
  void SetWaitCheckPoint(const char *pName, bool bOnce = false);
  void SetWaitTime(double flSeconds);

  void StartLoop(const char *pLoopName);
  void LoopCount(const char *pLoopName, int nTimes);
  void LoopForNumSeconds(const char *pLoopName, double flSeconds);
  void Loop(const char *pLoopName);

  const char *WaitCheckPoint() const { return m_WaitCheckPoint; }
  int LoopCountOf(const char *pLoopName) const; // -1 when there is no such loop

private:
  struct CLoopInfo {
    int32_t m_nCount = 0;
    double m_flStartTime = 0.0;
    char m_Name[64] = {};
    int32_t m_nStartPos = 0; // just after the loop's Test_StartLoop command
    int m_iListIndex = -1;
  };

  void Term();
  void RunCommands();
  bool IsTimerWaiting() const;
  bool IsCheckPointWaiting() const { return m_WaitCheckPoint[0] != '\0'; }
  // Reads the next command into pOut; false at the end of the script.
  bool ReadCommand(char *pOut, int nOutSize);
  CLoopInfo *FindLoop(const char *pLoopName);
  CLoopInfo &RequireLoop(const char *pLoopName, const char *pWhat);
  void RequireInitialized() const;
  void ErrorLoop(const char *pLoopName);
  void RemoveLoop(CLoopInfo &loop);

  // The script's text, read whole: the file system has no seek, and a loop
  // jumps back by position.
  char *m_pScript = nullptr;
  int32_t m_nScriptSize = 0;
  int32_t m_nScriptPos = 0;
  char m_WaitCheckPoint[32] = {};
  double m_flWaitEndTime;
  bool m_bRunning = false; // inside RunCommands: a nested checkpoint only clears the wait
  CUtlLinkedList<CLoopInfo *, int> m_Loops;
  CUtlDict<int, int> m_CheckPointsHit;
};

CTestScriptMgr *GetTestScriptMgr();

// The main window's key sink for Test_SendKey: posts one key-down and one
// key-up message with the key code. Installed by the main window; without
// one the keys go nowhere.
using TestScriptKeySink_t = void (*)(int nKeyCode, bool bDown);
void TestScript_SetKeySink(TestScriptKeySink_t pSink);
