// The time-demo timer.
#include "sv_timedemo.h"

#include "host/engine.h"

#include "basis1/strtools.h"

CTimeDemoTimer g_TimeDemoTimer;

void CTimeDemoTimer::SetProfileName(const char *pName) {
  Q_strncpy(m_szProfileName, pName ? pName : "", sizeof(m_szProfileName));
}

void CTimeDemoTimer::Start() {
  m_bRunning = true;
  m_nCounter = 0;
  if (m_szProfileName[0]) {
    char fileName[280];
    Q_snprintf(fileName, sizeof(fileName), "%s.mprof", m_szProfileName);
    Profiler_StartRecording(fileName);
  }
  m_flStartTime = Engine_Time();
}

void CTimeDemoTimer::Stop() {
  m_flStopTime = Engine_Time();
  m_bRunning = false;
  if (m_szProfileName[0]) {
    Profiler_StopRecording();
    m_szProfileName[0] = '\0';
  }
}
