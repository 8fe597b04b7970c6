// The world renderer's, material-system glue's and occlusion system's
// settings and commands, with those of the level build tools, the benchmark
// and the debug overlay. World rendering reads most of them; the commands
// run the not-built handler until their systems exist ("mat_setvideomode"
// lives with the video configuration).
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "console/cmd_notbuilt.h"
#include "render_cvarcallbacks.h"

// Tone mapping, build tools and the benchmark.
ConVar mat_dynamic_tonemapping("mat_dynamic_tonemapping", "1", FCVAR_CHEAT);
ConVar building_cubemaps("building_cubemaps", "0");
ConVar reload_materials("reload_materials", "0");
ConVar r_DrawBeams("r_DrawBeams", "1", FCVAR_CHEAT, "0=Off, 1=Normal, 2=Wireframe");
ConVar mat_force_tonemap_scale("mat_force_tonemap_scale", "0.0", FCVAR_CHEAT);
ConVar r_buildingmapforworld("r_buildingmapforworld", "0");

// World debug visualisation.
ConVar mat_leafvis("mat_leafvis", "0", FCVAR_CHEAT,
                   "Draw wireframe of: [0] nothing, [1] current leaf, [2] entire vis cluster, or [3] entire PVS "
                   "(see mat_leafvis_draw_mask for what does/doesn't get drawn)",
                   LeafVis_Changed);
ConVar mat_leafvis_update_every_frame("mat_leafvis_update_every_frame", "0", 0,
                                      "Updates leafvis debug render every frame (expensive)");
ConVar r_visambient("r_visambient", "0", 0, "Draw leaf ambient lighting samples.  Needs mat_leafvis 1 to work");
ConVar mat_leafvis_draw_mask("mat_leafvis_draw_mask", "3", 0,
                             "A bitfield which affects leaf visibility debug rendering.  -1: show all, bit 0: "
                             "render PVS-visible leafs, bit 1: render PVS- and frustum-visible leafs, bit 2: "
                             "render frustum bounds, bit 3: render leaves out of PVS.");
ConVar mat_leafvis_freeze("mat_leafvis_freeze", "0", 0,
                          "If set to 1, uses the last known leaf visibility data for visualization.  If set to 0, "
                          "updates based on camera movement.");
ConVar r_drawclipbrushes("r_drawclipbrushes", "0", FCVAR_CHEAT,
                         "Draw clip brushes (red=NPC+player, pink=player, purple=NPC)", ClipBrushes_Changed);
ConVar enable_debug_overlays("enable_debug_overlays", "1", FCVAR_GAMEDLL | FCVAR_CHEAT,
                             "Enable rendering of debug overlays");

// Displacements, dynamic lights, lightmaps and crosshair material editing.
ConVar disp_dynamic("disp_dynamic", "0");
ConVar r_drawlights("r_drawlights", "0", FCVAR_CHEAT);
ConVar r_drawlightinfo("r_drawlightinfo", "0", FCVAR_CHEAT);
ConVar r_avglightmap("r_avglightmap", "0", FCVAR_CHEAT | FCVAR_BIT23);
ConVar r_maxdlights("r_maxdlights", "32");
ConVar r_dlightsenable("r_dlightsenable", "1", FCVAR_CHEAT | FCVAR_BIT23);
ConVar mat_defaultlightmap("mat_defaultlightmap", "1", 0,
                           "Default brightness for lightmaps where none have been created in the level.");
ConVar r_visualizetraces("r_visualizetraces", "0", FCVAR_CHEAT);
ConVar r_visualizelighttraces("r_visualizelighttraces", "0", FCVAR_CHEAT);
ConVar r_visualizelighttracesshowfulltrace("r_visualizelighttracesshowfulltrace", "0", FCVAR_CHEAT);
ConVar r_aspectratio("r_aspectratio", "0");
ConVar r_dynamiclighting("r_dynamiclighting", "1", FCVAR_CHEAT);

// World surface rendering.
ConVar r_redownloadallpaintmaps("r_redownloadallpaintmaps", "0", FCVAR_NOCONSOLE);
ConVar r_hidepaintedsurfaces("r_hidepaintedsurfaces", "0", 0,
                             "If enabled, hides all surfaces which have been painted.");
ConVar r_drawtranslucentworld("r_drawtranslucentworld", "1", FCVAR_CHEAT);
ConVar mat_forcedynamic("mat_forcedynamic", "0", FCVAR_CHEAT);
ConVar r_drawleaf("r_drawleaf", "-1", FCVAR_CHEAT, "Draw the specified leaf.");
ConVar r_drawworld("r_drawworld", "1", FCVAR_CHEAT, "Render the world.");
ConVar r_drawfuncdetail("r_drawfuncdetail", "1", FCVAR_CHEAT, "Render func_detail");
ConVar fog_enable_water_fog("fog_enable_water_fog", "1", FCVAR_CHEAT);
ConVar r_fastzreject("r_fastzreject", "0", 0,
                     "Activate/deactivates a fast z-setting algorithm to take advantage of hardware with fast z "
                     "reject. Use -1 to default to hardware settings");
ConVar r_fastzrejectdisp("r_fastzrejectdisp", "0", 0,
                         "Activates/deactivates fast z rejection on displacements (360 only). Only active when "
                         "r_fastzreject is on.");
ConVar r_skybox_draw_last("r_skybox_draw_last", "1", 0,
                          "Draws skybox after world brush geometry, rather than before.");
ConVar mat_surfaceid("mat_surfaceid", "0", FCVAR_CHEAT);
ConVar mat_surfacemat("mat_surfacemat", "0", FCVAR_CHEAT);
// The shadow manager registers a second object of this name.
ConVar r_flashlightrendermodels("r_flashlightrendermodels", "1");
ConVar r_frustumcullworld("r_frustumcullworld", "1");
ConVar fast_fogvolume("fast_fogvolume", "0");
ConVar miniprofiler_dump("miniprofiler_dump", "0");
ConVar r_drawskybox("r_drawskybox", "1", FCVAR_CHEAT);
ConVar r_staticlight_streams("r_staticlight_streams", "1");

// Material-system settings.
ConVar mat_shadowstate("mat_shadowstate", "1");
ConVar mat_maxframelatency("mat_maxframelatency", "1");
ConVar mat_debugalttab("mat_debugalttab", "0", FCVAR_CHEAT);
ConVar r_norefresh("r_norefresh", "0");
ConVar r_decals("r_decals", "2048");
ConVar r_lightmap("r_lightmap", "-1", FCVAR_CHEAT | FCVAR_BIT23);
ConVar r_lightstyle("r_lightstyle", "-1", FCVAR_CHEAT | FCVAR_BIT23);
ConVar r_dynamic("r_dynamic", "1", FCVAR_BIT19);
ConVar mat_norendering("mat_norendering", "0", FCVAR_CHEAT);
ConVar mat_wireframe("mat_wireframe", "0", FCVAR_CHEAT);
ConVar mat_luxels("mat_luxels", "0", FCVAR_CHEAT);
ConVar mat_normals("mat_normals", "0", FCVAR_CHEAT);
ConVar mat_bumpbasis("mat_bumpbasis", "0", FCVAR_CHEAT);
ConVar mat_envmapsize("mat_envmapsize", "128");
ConVar mat_envmaptgasize("mat_envmaptgasize", "32.0");
ConVar mat_levelflush("mat_levelflush", "1");
ConVar mat_fastspecular("mat_fastspecular", "1", 0,
                        "Enable/Disable specularity for visual testing.  Will not reload materials and will not "
                        "affect perf.");
ConVar mat_fullbright("mat_fullbright", "0", FCVAR_CHEAT);
ConVar mat_monitorgamma("mat_monitorgamma", "2.2", FCVAR_ARCHIVE | FCVAR_BIT24,
                        "monitor gamma (typically 2.2 for CRT and 1.7 for LCD)", true, 1.6f, true, 2.6f);
ConVar mat_monitorgamma_tv_range_min("mat_monitorgamma_tv_range_min", "16");
ConVar mat_monitorgamma_tv_range_max("mat_monitorgamma_tv_range_max", "235");
ConVar mat_monitorgamma_tv_exp("mat_monitorgamma_tv_exp", "2.5", 0, "TV gamma exponent.", true, 1.0f, true, 4.0f);
ConVar mat_monitorgamma_tv_enabled("mat_monitorgamma_tv_enabled", "0", FCVAR_ARCHIVE | FCVAR_BIT24);
ConVar r_drawbrushmodels("r_drawbrushmodels", "1", FCVAR_CHEAT, "Render brush models. 0=Off, 1=Normal, 2=Wireframe");
ConVar r_shadowrendertotexture("r_shadowrendertotexture", "1");
ConVar r_flashlightdepthtexture("r_flashlightdepthtexture", "1");
ConVar mat_motion_blur_enabled("mat_motion_blur_enabled", "0");
ConVar mat_depthbias_normal("mat_depthbias_normal", "0.0f", FCVAR_CHEAT);
ConVar mat_hdr_level("mat_hdr_level", "2", 0,
                     "Set to 0 for no HDR, 1 for LDR+bloom on HDR maps, and 2 for full HDR on HDR maps.",
                     MatHDRLevel_Changed);

// Occlusion system.
ConVar r_visocclusion("r_visocclusion", "0", FCVAR_CHEAT,
                      "Activate/deactivate wireframe rendering of what the occlusion system is doing.");
ConVar r_occlusion("r_occlusion", "1", 0, "Activate/deactivate the occlusion system.");
ConVar r_occludermincount("r_occludermincount", "0", 0,
                          "At least this many occluders will be used, no matter how big they are.");
ConVar r_occlusionspew("r_occlusionspew", "0", FCVAR_CHEAT,
                       "Activate/deactivates spew about what the occlusion system is doing.");
ConVar r_occluderminarea("r_occluderminarea", "0", 0,
                         "Prevents this occluder from being used if it takes up less than X% of the screen. 0 "
                         "means use whatever the level said to use.");
ConVar r_occludeemaxarea("r_occludeemaxarea", "0", 0,
                         "Prevents occlusion testing for entities that take up more than X% of the screen. 0 "
                         "means use whatever the level said to use.");

namespace {

ConCommand s_Envmap("envmap", Cmd_NotBuilt_f, "Takes cube-map screenshots at the current view.");
ConCommand
    s_Lightprobe("lightprobe", Cmd_NotBuilt_f,
                 "Samples the lighting environment.\nCreates a cubemap and a file indicating the local "
                 "lighting in a subdirectory called 'materials/lightprobes'\n.The lightprobe command "
                 "requires you specify a base file name.\n");
ConCommand s_BuildCubemaps("buildcubemaps", Cmd_NotBuilt_f, "Rebuild cubemaps.");
ConCommand s_BuildModelForWorld("buildmodelforworld", Cmd_NotBuilt_f,
                                "Writes a simplified model of the current map's world.");
ConCommand s_BenchStart("bench_start", Cmd_NotBuilt_f,
                        "Starts gathering of info. Arguments: filename to write results into", FCVAR_CHEAT);
ConCommand s_BenchEnd("bench_end", Cmd_NotBuilt_f, "Ends gathering of info.", FCVAR_CHEAT);
ConCommand s_BenchUpload("bench_upload", Cmd_NotBuilt_f,
                         "Uploads most recent benchmark stats to the Morvane servers.", FCVAR_CHEAT);

ConCommand s_MatEdit("mat_edit", Cmd_NotBuilt_f, "Bring up the material under the crosshair in the editor",
                     FCVAR_CHEAT);
ConCommand s_MatCrosshair("mat_crosshair", Cmd_NotBuilt_f,
                          "Display the name of the material under the crosshair", FCVAR_CHEAT);
ConCommand s_MatCrosshairEdit("mat_crosshair_edit", Cmd_NotBuilt_f,
                              "open the material under the crosshair in the editor defined by "
                              "mat_crosshair_edit_editor",
                              FCVAR_CHEAT);
ConCommand
    s_MatCrosshairExplorer("mat_crosshair_explorer", Cmd_NotBuilt_f,
                           "open the material under the crosshair in explorer and highlight the mmt file",
                           FCVAR_CHEAT);
ConCommand s_MatCrosshairReload("mat_crosshair_reloadmaterial", Cmd_NotBuilt_f,
                                "reload the material under the crosshair", FCVAR_CHEAT);
ConCommand s_MatCrosshairPrint("mat_crosshair_printmaterial", Cmd_NotBuilt_f,
                               "print the material under the crosshair", FCVAR_CHEAT);

ConCommand s_TimeRefresh("timerefresh", Cmd_NotBuilt_f, "Profile the renderer.", FCVAR_CHEAT);
ConCommand s_LineFile("linefile", Cmd_NotBuilt_f, "Parses map leak data from .lin file", FCVAR_CHEAT);
ConCommand s_ClearDecals("r_cleardecals", Cmd_NotBuilt_f, "Usage r_cleardecals <permanent>.",
                         FCVAR_CLIENTCMD_CAN_EXECUTE);

ConCommand s_MatConfigCurrent("mat_configcurrent", Cmd_NotBuilt_f,
                              "show the current video control panel config for the material system");
ConCommand s_MatSaveChanges("mat_savechanges", Cmd_NotBuilt_f,
                            "saves current video configuration to the registry");
ConCommand s_MatDebug("mat_debug", Cmd_NotBuilt_f, "Activates debugging spew for a specific material.",
                      FCVAR_CHEAT);
ConCommand s_MatSuppress("mat_suppress", Cmd_NotBuilt_f, "Supress a material from drawing", FCVAR_CHEAT);
ConCommand s_MatInfo("mat_info", Cmd_NotBuilt_f, "Shows material system info");

} // namespace
