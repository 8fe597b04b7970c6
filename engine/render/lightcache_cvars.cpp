// Settings and commands of the light cache, visibility, think traces, the
// spatial partition and static props. World collision and spatial queries
// read them; the commands run the not-built handler until the light cache
// and static-prop manager exist.
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "console/cmd_notbuilt.h"

// Light cache.
ConVar lightcache_maxmiss("lightcache_maxmiss", "2", FCVAR_CHEAT);
ConVar r_lightcache_numambientsamples("r_lightcache_numambientsamples", "162", FCVAR_CHEAT,
                                      "number of random directions to fire rays when computing ambient lighting",
                                      true, 1.0f, true, 162.0f);
ConVar r_ambientlightingonly("r_ambientlightingonly", "0", FCVAR_CHEAT,
                             "Set this to 1 to light models with only ambient lighting (and no static lighting).");
ConVar r_oldlightselection("r_oldlightselection", "0", FCVAR_CHEAT);
ConVar r_lightcache_radiusfactor("r_lightcache_radiusfactor", "1000", FCVAR_CHEAT,
                                 "Allow lights to influence lightcaches beyond the lights' radii");
ConVar mat_ambient_light_r("mat_ambient_light_r", "0.0");
ConVar mat_ambient_light_g("mat_ambient_light_g", "0.0");
ConVar mat_ambient_light_b("mat_ambient_light_b", "0.0");
ConVar r_worldlights("r_worldlights", "3", 0, "number of world lights to use per vertex");
ConVar r_radiosity("r_radiosity", "4", FCVAR_CHEAT,
                   "0: no radiosity\n1: radiosity with ambient cube (6 samples)\n2: radiosity with 162 samples\n3: "
                   "162 samples for static props, 6 samples for everything else");
ConVar r_worldlightmin("r_worldlightmin", "0.0002");
ConVar r_avglight("r_avglight", "1", FCVAR_CHEAT);
// The light cache's own object of the model renderer's setting.
ConVar r_lightcache_drawlightcache("r_drawlightcache", "0", FCVAR_CHEAT,
                                   "0: off\n1: draw light cache entries\n2: draw rays\n");
ConVar r_minnewsamples("r_minnewsamples", "3");
ConVar r_maxnewsamples("r_maxnewsamples", "6");
ConVar r_maxsampledist("r_maxsampledist", "128");
ConVar r_lightcachecenter("r_lightcachecenter", "1", FCVAR_CHEAT);
ConVar r_lightcache_zbuffercache("r_lightcache_zbuffercache", "0");

// Visibility.
ConVar r_novis("r_novis", "0", FCVAR_CHEAT, "Turn off the PVS.");
ConVar r_lockpvs("r_lockpvs", "0", FCVAR_CHEAT, "Lock the PVS so you can fly around and inspect what is being drawn.");
ConVar r_portal_use_pvs_optimization("r_portal_use_pvs_optimization", "1", 0,
                                     "Enables an optimization that allows portals to be culled when outside of the "
                                     "PVS.");

// Think traces and spatial partition.
ConVar think_trace_limit("think_trace_limit", "0", FCVAR_NOCONSOLE | FCVAR_CHEAT,
                         "Break into the debugger if this many or more traces are performed in a single think "
                         "function. Negative numbers mean that the same think function may be broken into many "
                         "times (once per [x] may traces), positive numbers mean each think will break only "
                         "once.");
ConVar r_partition_level("r_partition_level", "-1", FCVAR_CHEAT,
                         "Displays a particular level of the spatial partition system. Use -1 to disable it.");

// Static props and model loading.
ConVar r_DrawSpecificStaticProp("r_DrawSpecificStaticProp", "-1");
ConVar r_drawstaticprops("r_drawstaticprops", "1", FCVAR_CHEAT, "0=Off, 1=Normal, 2=Wireframe");
ConVar r_colorstaticprops("r_colorstaticprops", "0", FCVAR_CHEAT);
ConVar r_staticpropinfo("r_staticpropinfo", "0");
ConVar r_drawmodeldecals("r_drawmodeldecals", "1");
ConVar disable_static_prop_loading("disable_static_prop_loading", "0", FCVAR_CHEAT,
                                   "If non-zero when a map loads, static props won't be loaded");
ConVar r_shadow_deferred("r_shadow_deferred", "0", FCVAR_CHEAT, "Toggle deferred shadow rendering");
ConVar pipeline_static_props("pipeline_static_props", "1");
ConVar cl_skipslowpath("cl_skipslowpath", "0", FCVAR_CHEAT,
                       "Set to 1 to skip any models that don't go through the model fast path");
ConVar mod_load_preload("mod_load_preload", "1.0", 0, "Indicates how far ahead in seconds to preload animations.");
ConVar mod_load_showstall("mod_load_showstall", "0", 0, "1 - show hitches , 2 - show stalls");

namespace {

ConCommand s_LightcacheInvalidate("r_lightcache_invalidate", Cmd_NotBuilt_f, "Clears the light cache.",
                                  FCVAR_CHEAT);
ConCommand s_PropCrosshair("prop_crosshair", Cmd_NotBuilt_f, "Shows name for prop looking at", FCVAR_CHEAT);

} // namespace
