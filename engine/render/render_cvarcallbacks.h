// Change callbacks of the world renderer's, material system's and model
// renderer's settings, and the stand-in switches of the renderer pieces they
// reach. Main thread only.
#pragma once

class IConVar;

void LeafVis_Changed(IConVar *pConVar, const char *pOldString, float flOldValue);
void ClipBrushes_Changed(IConVar *pConVar, const char *pOldString, float flOldValue);
void MatHDRLevel_Changed(IConVar *pConVar, const char *pOldString, float flOldValue);
void R_LodChanged(IConVar *pConVar, const char *pOldString, float flOldValue);
void R_RootLodChanged(IConVar *pConVar, const char *pOldString, float flOldValue);

// Renderer pieces the callbacks reach (seams/render_cvarcallbacks_seam.cpp
// until they are built).
void R_FreeLeafVisCache();      // the two leaf-visualisation records
void R_FreeClipBrushCache();    // the three clip-brush geometry lists
void R_UpdateStudioRenderConfig(); // copies the render settings into the studio renderer

// Told by the material-system glue whether the HDR level may change now, and
// by the model loader whether the last loaded map has HDR lighting; both
// start false.
void R_SetHDRLevelChangeAllowed(bool bAllowed);
void R_SetLastMapHasHDRLighting(bool bHasHDR);
