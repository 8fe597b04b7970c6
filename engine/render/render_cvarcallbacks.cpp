// Change callbacks of the rendering settings: HDR level switches reload the
// running map through a save, level-of-detail settings obey the cheat range.
#include "render_cvarcallbacks.h"

#include "basis1/convar.h"
#include "basis1/interface_connect.h"
#include "basis1/strtools.h"
#include "console/cmd.h"
#include "filesystem.h"
#include "host/host_frame.h"
#include "host/host_state.h"
#include "imodelloader.h"
#include "server/server.h"

namespace {
bool s_bHDRLevelChangeAllowed = false;
bool s_bLastMapHasHDRLighting = false;
} // namespace

void R_SetHDRLevelChangeAllowed(bool bAllowed) { s_bHDRLevelChangeAllowed = bAllowed; }

void R_SetLastMapHasHDRLighting(bool bHasHDR) { s_bLastMapHasHDRLighting = bHasHDR; }

void LeafVis_Changed(IConVar *, const char *, float) { R_FreeLeafVisCache(); }

void ClipBrushes_Changed(IConVar *, const char *, float) { R_FreeClipBrushCache(); }

void MatHDRLevel_Changed(IConVar *, const char *, float) {
  if (!s_bHDRLevelChangeAllowed || !s_bLastMapHasHDRLighting)
    return;
  // Only a map this process runs can be saved and loaded again.
  if (!sv.IsActive() || HostState_IsTransitioningToLoad())
    return;
  if (g_pFullFileSystem) {
    g_pFullFileSystem->RemoveFile("SAVE\\modeswitchsave.sav", "MOD");
    g_pFullFileSystem->RemoveFile("SAVE\\modeswitchsave.tga", "MOD");
  }
  Cbuf_AddText(0, "save modeswitchsave;wait;load modeswitchsave\n");
}

void R_LodChanged(IConVar *pConVar, const char *, float) {
  Host_CheckCheatVarRange(static_cast<ConVar *>(pConVar), -1, 2);
}

void R_RootLodChanged(IConVar *pConVar, const char *pOldString, float) {
  ConVar *pVar = static_cast<ConVar *>(pConVar);
  const int value = pVar->GetInt();
  Host_CheckCheatVarRange(pVar, 0, 2);
  // A refused value was set back to a bound; that change ran this callback.
  if (pVar->GetInt() != value)
    return;
  R_UpdateStudioRenderConfig();
  if (g_pModelLoader && Q_strcmp(pOldString, pVar->GetString()) != 0)
    g_pModelLoader->Studio_ReloadModels(false);
}
