// Console vocabulary of server animation and of the server's build of the
// shared animation library (bone setup, studio model data, choreography);
// the client library declares its own variables of the same names.
#include "basis1/convar.h"

namespace {

ConVar sv_showanimstate("sv_showanimstate", "-1", FCVAR_NOCONSOLE | FCVAR_CHEAT,
                        "Show the (server) animation state for the specified entity (-1 for none).");
ConVar sv_showanimstate_log(
    "sv_showanimstate_log", "0", FCVAR_NOCONSOLE | FCVAR_CHEAT,
    "1 to output sv_showanimstate to Msg(). 2 to store in AnimStateServer.log. 3 for both.");
ConVar sv_showanimstate_activities("sv_showanimstate_activities", "1", FCVAR_NOCONSOLE | FCVAR_CHEAT,
                                   "Show activities in the (server) animation state display.");
ConVar mp_feetyawrate("mp_feetyawrate", "720", FCVAR_NOCONSOLE | FCVAR_REPLICATED,
                      "How many degrees per second that we can turn our feet or upper body.");
ConVar mp_facefronttime("mp_facefronttime", "3", FCVAR_NOCONSOLE | FCVAR_REPLICATED,
                        "After this amount of time of standing in place but aiming to one side, go ahead and "
                        "move feet to face upper body.");
ConVar mp_ik("mp_ik", "1", FCVAR_NOCONSOLE | FCVAR_REPLICATED, "Use IK on in-place turns.");
ConVar ai_sequence_debug("ai_sequence_debug", "0", 0);
ConVar npc_height_adjust("npc_height_adjust", "1", FCVAR_ARCHIVE,
                         "Enable test mode for ik height adjustment");
ConVar sv_pvsskipanimation("sv_pvsskipanimation", "1", FCVAR_ARCHIVE,
                           "Skips SetupBones when npc's are outside the PVS");
ConVar ai_setupbones_debug("ai_setupbones_debug", "0", 0, "Shows that bones that are setup every think");
ConVar scene_showlook("scene_showlook", "0", FCVAR_ARCHIVE,
                      "When playing back, show the directions of look events.");
ConVar scene_showmoveto("scene_showmoveto", "0", FCVAR_ARCHIVE, "When moving, show the end location.");
ConVar scene_showunlock("scene_showunlock", "0", FCVAR_ARCHIVE,
                        "Show when a mcd is playing but normal AI is running.");
ConVar ai_expression_optimization("ai_expression_optimization", "0", 0,
                                  "Disable npc background expressions when you can't see them.");
ConVar ai_expression_frametime("ai_expression_frametime", "0.05", 0,
                               "Maximum frametime to still play background expressions.");
ConVar flex_expression("flex_expression", "-", 0);
ConVar flex_talk("flex_talk", "0", 0);
ConVar mod_load_preload("mod_load_preload", "1.0", 0,
                        "Indicates how far ahead in seconds to preload animations.");
ConVar mod_load_showstall("mod_load_showstall", "0", 0, "1 - show hitches , 2 - show stalls");
ConVar cl_simdbones("cl_simdbones", "0", FCVAR_REPLICATED, "Use SIMD bone setup.");
ConVar cl_use_simd_bones("cl_use_simd_bones", "1", FCVAR_REPLICATED, "1 use SIMD bones 0 use scalar bones.");
ConVar BlendBonesMode("BlendBonesMode", "2", FCVAR_REPLICATED);
ConVar anim_3wayblend("anim_3wayblend", "1", FCVAR_REPLICATED, "Toggle the 3-way animation blending code.");
ConVar choreo_spew_filter("choreo_spew_filter", "", FCVAR_REPLICATED,
                          "Spew choreo. Use a sub-string or * to display all events.");

} // namespace
