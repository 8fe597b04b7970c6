// Settings and commands of the model renderer, model loader, overlays, area
// portals, decals, shadow manager and render view. Models, decals, overlays
// and shadows read them; the commands run the not-built handler until those
// exist.
#include "model_cvars.h"
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "console/cmd_notbuilt.h"
#include "render_cvarcallbacks.h"

// Model rendering.
ConVar r_drawmodelstatsoverlay("r_drawmodelstatsoverlay", "0", FCVAR_CHEAT);
ConVar r_drawmodelstatsoverlaydistance("r_drawmodelstatsoverlaydistance", "500", FCVAR_CHEAT);
ConVar r_drawmodelstatsoverlayfilter("r_drawmodelstatsoverlayfilter", "-1", FCVAR_CHEAT);
ConVar r_DrawModelLightOrigin("r_DrawModelLightOrigin", "0", FCVAR_CHEAT);
ConVar r_lod("r_lod", "-1", 0, "Model level of detail (-1 = automatic).", R_LodChanged);
ConVar r_entity("r_entity", "-1", FCVAR_NOCONSOLE | FCVAR_CHEAT);
ConVar r_lightaverage("r_lightaverage", "1", 0, "Activates/deactivate light averaging");
ConVar r_lightinterp("r_lightinterp", "5", FCVAR_CHEAT,
                     "Controls the speed of light interpolation, 0 turns off interpolation");
ConVar r_eyeglintlodpixels("r_eyeglintlodpixels", "20.0", 0,
                           "The number of pixels wide an eyeball has to be before rendering an eyeglint.  Is a "
                           "floating point value.");
ConVar r_rootlod("r_rootlod", "0", FCVAR_BIT23, "Root LOD", true, 0.0f, true, 7.0f, R_RootLodChanged);
ConVar r_decalstaticprops("r_decalstaticprops", "1", 0, "Decal static props test");
ConVar r_debugrandomstaticlighting("r_debugrandomstaticlighting", "0", FCVAR_CHEAT,
                                   "Set to 1 to randomize static lighting for debugging.  Must restart for change "
                                   "to take affect.");
ConVar r_proplightingfromdisk("r_proplightingfromdisk", "1", 0, "0=Off, 1=On, 2=Show Errors");
ConVar r_itemblinkmax("r_itemblinkmax", ".3", FCVAR_CHEAT);
ConVar r_itemblinkrate("r_itemblinkrate", "4.5", FCVAR_CHEAT);
ConVar r_proplightingpooling("r_proplightingpooling", "-1.0", FCVAR_CHEAT,
                             "0 - off, 1 - static prop color meshes are allocated from a single shared vertex "
                             "buffer (on hardware that supports stream offset)");
ConVar r_showenvcubemap("r_showenvcubemap", "0", FCVAR_CHEAT);
ConVar r_eyemove("r_eyemove", "1", FCVAR_ARCHIVE);
ConVar r_eyeshift_x("r_eyeshift_x", "0", FCVAR_ARCHIVE);
ConVar r_eyeshift_y("r_eyeshift_y", "0", FCVAR_ARCHIVE);
ConVar r_eyeshift_z("r_eyeshift_z", "0", FCVAR_ARCHIVE);
ConVar r_eyesize("r_eyesize", "0", FCVAR_ARCHIVE);
ConVar mat_softwareskin("mat_softwareskin", "0", FCVAR_CHEAT);
ConVar r_nohw("r_nohw", "0", FCVAR_CHEAT);
ConVar r_nosw("r_nosw", "0", FCVAR_CHEAT);
ConVar r_teeth("r_teeth", "1");
ConVar r_drawentities("r_drawentities", "1", FCVAR_CHEAT);
ConVar r_flex("r_flex", "1");
ConVar r_eyes("r_eyes", "1");
ConVar r_skin("r_skin", "0", FCVAR_CHEAT);
ConVar r_modelwireframedecal("r_modelwireframedecal", "0", FCVAR_CHEAT);
ConVar r_maxmodeldecal("r_maxmodeldecal", "50");
ConVar r_slowpathwireframe("r_slowpathwireframe", "0", FCVAR_CHEAT);
ConVar r_ambientboost("r_ambientboost", "1", 0, "Set to boost ambient term if it is totally swamped by local lights");
ConVar r_ambientmin("r_ambientmin", "0.3", 0,
                    "Threshold above which ambient cube will not boost (i.e. it's already sufficiently bright");
ConVar r_ambientfraction("r_ambientfraction", "0.2", FCVAR_CHEAT,
                         "Fraction of direct lighting used to boost lighting when model requests");
ConVar r_ambientfactor("r_ambientfactor", "5", 0, "Boost ambient cube by no more than this factor");
ConVar r_lightcachemodel("r_lightcachemodel", "-1", FCVAR_CHEAT);
// The light cache registers a second object of this name.
ConVar r_drawlightcache("r_drawlightcache", "0", FCVAR_CHEAT,
                        "0: off\n1: draw light cache entries\n2: draw rays\n");
ConVar r_drawmodelstatsoverlaymin("r_drawmodelstatsoverlaymin", "0.1", FCVAR_ARCHIVE,
                                  "time in milliseconds that a model must take to render before showing an "
                                  "overlay in r_drawmodelstatsoverlay 2");
ConVar r_drawmodelstatsoverlaymax("r_drawmodelstatsoverlaymax", "1.5", FCVAR_ARCHIVE,
                                  "time in milliseconds beyond which a model overlay is fully red in "
                                  "r_drawmodelstatsoverlay 2");
ConVar r_staticprop_lod("r_staticprop_lod", "-1");

// Model loader.
ConVar mat_max_worldmesh_vertices("mat_max_worldmesh_vertices", "65536");
ConVar mat_loadtextures("mat_loadtextures", "1", FCVAR_CHEAT);
ConVar mod_touchalldata("mod_touchalldata", "1", 0, "Touch model data during level startup");
ConVar mod_forcetouchdata("mod_forcetouchdata", "1", 0, "Forces all model file data into cache on model load.");
ConVar mat_excludetextures("mat_excludetextures", "0");
ConVar mat_glidnarb("mat_glidnarb", "0");
ConVar r_unloadlightmaps("r_unloadlightmaps", "0");
ConVar r_hunkalloclightmaps("r_hunkalloclightmaps", "1");
ConVar r_keepstyledlightmapsonly("r_keepstyledlightmapsonly", "0");

// Overlays and area portals.
ConVar r_renderoverlayfragment("r_renderoverlayfragment", "1");
ConVar r_overlaywireframe("r_overlaywireframe", "0");
ConVar r_overlayfadeenable("r_overlayfadeenable", "0");
ConVar r_overlayfademin("r_overlayfademin", "1750");
ConVar r_overlayfademax("r_overlayfademax", "2000");
ConVar r_ClipAreaPortals("r_ClipAreaPortals", "1", FCVAR_CHEAT);
ConVar r_DrawPortals("r_DrawPortals", "0", FCVAR_CHEAT);
ConVar r_ClipAreaFrustums("r_ClipAreaFrustums", "1", FCVAR_CHEAT);
ConVar r_snapportal("r_snapportal", "-1");
ConVar r_portalscloseall("r_portalscloseall", "0");
ConVar r_portalsopenall("r_portalsopenall", "0", FCVAR_CHEAT, "Open all portals");
ConVar r_ShowViewerArea("r_ShowViewerArea", "0");

// Decals.
ConVar r_decal_overlap_count("r_decal_overlap_count", "3");
ConVar r_decal_overlap_area("r_decal_overlap_area", "0.4");
ConVar r_decal_cover_count("r_decal_cover_count", "4");
ConVar r_dscale_nearscale("r_dscale_nearscale", "1", FCVAR_CHEAT);
ConVar r_dscale_neardist("r_dscale_neardist", "100", FCVAR_CHEAT);
ConVar r_dscale_farscale("r_dscale_farscale", "4", FCVAR_CHEAT);
ConVar r_dscale_fardist("r_dscale_fardist", "2000", FCVAR_CHEAT);
ConVar r_dscale_basefov("r_dscale_basefov", "90", FCVAR_CHEAT);
ConVar r_spray_lifetime("r_spray_lifetime", "10", 0, "Number of rounds player sprays are visible");
ConVar r_queued_decals("r_queued_decals", "0", 0,
                       "Offloads a bit of decal rendering setup work to the material system queue when enabled.");
ConVar r_drawdecals("r_drawdecals", "1", FCVAR_CHEAT, "Render decals.");
ConVar r_drawbatchdecals("r_drawbatchdecals", "1", 0, "Render decals batched.");

// Shadows and flashlights.
ConVar r_shadows("r_shadows", "1");
ConVar r_shadows_gamecontrol("r_shadows_gamecontrol", "-1", FCVAR_CHEAT);
ConVar r_shadowwireframe("r_shadowwireframe", "0", FCVAR_CHEAT);
ConVar r_shadowids("r_shadowids", "0", FCVAR_CHEAT);
ConVar r_flashlightdrawsweptbbox("r_flashlightdrawsweptbbox", "0");
ConVar r_flashlightnodraw("r_flashlightnodraw", "0");
ConVar r_flashlightupdatedepth("r_flashlightupdatedepth", "1");
ConVar r_flashlightdrawdepth("r_flashlightdrawdepth", "0");
ConVar r_flashlightdrawdepthres("r_flashlightdrawdepthres", "256");
ConVar r_flashlightrenderworld("r_flashlightrenderworld", "1");
// The shadow manager's own object of the world renderer's setting.
ConVar r_shadowmgr_flashlightrendermodels("r_flashlightrendermodels", "1");
ConVar r_flashlightrender("r_flashlightrender", "1");
ConVar r_flashlightculldepth("r_flashlightculldepth", "1");
ConVar r_threaded_shadow_clip("r_threaded_shadow_clip", "0");
ConVar r_flashlight_always_cull_for_single_pass("r_flashlight_always_cull_for_single_pass", "0");
ConVar r_flashlightclip("r_flashlightclip", "0", FCVAR_CHEAT);
ConVar r_flashlightdrawclip("r_flashlightdrawclip", "0", FCVAR_CHEAT);
ConVar r_flashlightscissor("r_flashlightscissor", "0");

// Render view.
ConVar r_brush_queue_mode("r_brush_queue_mode", "0", FCVAR_CHEAT);

namespace {

ConCommand s_FlushLod("r_flushlod", Cmd_NotBuilt_f, "Flush and reload LODs.");
ConCommand s_MemMCollide("mem_mcollide", Cmd_NotBuilt_f, "Dumps the memory used by mcollides");
ConCommand s_ModelList("mx_model_list", Cmd_NotBuilt_f,
                       "Writes the loaded studio models' statistics to a file.");
ConCommand s_PrintDecalInfo("r_printdecalinfo", Cmd_NotBuilt_f, "Prints the numbers of decals.");

} // namespace
