// The client's steps of the host frame, as CHostSystems names them: the
// base client's clock as the host reads and sets it, the frame's first
// stage, the HUD's input, the commands, prediction, the extra mouse sample,
// the HUD update and the render stages around the view; string commands
// for the server.
#include "host/host_systems.h"

#include "client/cl_commands.h"
#include "client/cl_dlights.h"
#include "client/cl_dll.h"
#include "client/cl_localbackdoor.h"
#include "client/cl_pluginhelpers.h"
#include "client/cl_pred.h"
#include "client/cl_screenshot.h"
#include "client/client.h"
#include "client/demo.h"

int CHostSystems::ClientTickCount() { return GetBaseLocalClient().m_nClientTick; }
int CHostSystems::ClientMaxClients() { return GetBaseLocalClient().m_nMaxClients; }
float CHostSystems::ClientTickRemainder() { return GetBaseLocalClient().m_flTickFraction; }
void CHostSystems::ClientSetTiming(float flRemainder, float flFrameTime) {
  CClientState &cl = GetBaseLocalClient();
  cl.m_flTickFraction = flRemainder;
  cl.m_flClientFrameTime = flFrameTime;
}
float CHostSystems::ClientTime() { return GetBaseLocalClient().GetTime(); }
float CHostSystems::ClientFrameTime() { return GetBaseLocalClient().GetFrameTime(); }
void CHostSystems::ClientSetInSimulation(bool bInSimulation) {
  GetBaseLocalClient().m_bSimulating = bInSimulation;
}

void CHostSystems::ClientFrameStageStart() { ClientDLL_FrameStageNotify(FRAME_START); }
void CHostSystems::ClientProcessInput() { ClientDLL_ProcessInput(); }
void CHostSystems::ClientMove(float flExtraSampleTime, bool bFinalTick) {
  CL_BuildAndSendCommands(flExtraSampleTime, bFinalTick);
}
void CHostSystems::ClientPrediction() { CL_UpdatePrediction(); }
void CHostSystems::ClientExtraMouseUpdate(float flFrameTime) { CL_SampleExtraMouse(flFrameTime); }
void CHostSystems::ClientHudUpdate() { ClientDLL_FrameUpdate(); }
void CHostSystems::ClientSetLocalBackdoor() { CL_UpdateLocalNetworkBackdoor(); }
void CHostSystems::ClientAddFrameStats(float flDeviation) { CL_DemoAddFrameVariability(flDeviation); }
void CHostSystems::ClientSendStringCmd(const char *pCommand) { GetLocalClient().SendServerCommand(pCommand); }

// Demo playback and recording as the host frame and the command system ask.
// No demo fast-forwards yet: that is the demo UI's.
bool CHostSystems::DemoIsPlayingBack() { return demoplayer && demoplayer->IsPlayingBack(); }
bool CHostSystems::DemoIsPlaybackPaused() { return demoplayer && demoplayer->IsPlaybackPaused(); }
bool CHostSystems::DemoIsPlayingTimeDemo() { return demoplayer && demoplayer->IsPlayingTimeDemo(); }
bool CHostSystems::DemoIsFastForwarding() { return false; }
float CHostSystems::DemoPlaybackTimeScale() { return demoplayer ? demoplayer->GetPlaybackTimeScale() : 1.0f; }
void CHostSystems::DemoRecordCommand(const char *pCommandLine) { demorecorder->RecordCommand(pCommandLine); }

// The screen update: the lights age, the channel hears the interpolation
// amount, the client library hears that the view is about to be rendered
// and has been (the view itself comes with the renderer), the UI's panels
// tick, and the drawn frame is captured for a screenshot or a movie.
void CHostSystems::ScreenUpdate() {
  CL_FadeLightsForFrame();
  CL_UpdateInterpolationAmount();
  ClientDLL_FrameStageNotify(FRAME_RENDER_START);
  ClientDLL_FrameStageNotify(FRAME_RENDER_END);
  CL_PluginUITick();
  CL_TakeScreenshot();
}

void CHostSystems::StopMovieRecording() { CL_FinishMovie(); }
