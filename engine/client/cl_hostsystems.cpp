// The client's steps of the host frame, as CHostSystems names them: the
// frame's first stage, the HUD's input, the commands, prediction, the
// extra mouse sample, the HUD update and the render stages around the
// view.
#include "host/host_systems.h"

#include "client/cl_commands.h"
#include "client/cl_dlights.h"
#include "client/cl_dll.h"
#include "client/cl_localbackdoor.h"
#include "client/cl_pred.h"

void CHostSystems::ClientFrameStageStart() { ClientDLL_FrameStageNotify(FRAME_START); }
void CHostSystems::ClientProcessInput() { ClientDLL_ProcessInput(); }
void CHostSystems::ClientMove(float flExtraSampleTime, bool bFinalTick) {
  CL_BuildAndSendCommands(flExtraSampleTime, bFinalTick);
}
void CHostSystems::ClientPrediction() { CL_UpdatePrediction(); }
void CHostSystems::ClientExtraMouseUpdate(float flFrameTime) { CL_SampleExtraMouse(flFrameTime); }
void CHostSystems::ClientHudUpdate() { ClientDLL_FrameUpdate(); }
void CHostSystems::ClientSetLocalBackdoor() { CL_UpdateLocalNetworkBackdoor(); }

// The screen update: the lights age, and the client library hears that the
// view is about to be rendered and has been (the view itself comes with the
// renderer).
void CHostSystems::ScreenUpdate() {
  CL_FadeLightsForFrame();
  ClientDLL_FrameStageNotify(FRAME_RENDER_START);
  ClientDLL_FrameStageNotify(FRAME_RENDER_END);
}
