// Stand-in main loop: frames until the engine asks to quit (the stand-in
// engine asks at its first frame).
#include "boot_standin.h"
#include "sys_engineapi.h"

bool CEngineAPI::MainLoop() {
  while (eng->GetQuitting() == IEngine::QUIT_NOTQUITTING)
    eng->Frame();
  return eng->GetQuitting() != IEngine::QUIT_TODESKTOP;
}
