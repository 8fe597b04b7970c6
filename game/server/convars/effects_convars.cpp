// Console vocabulary of effect and environment entities: tone mapping,
// wind, fire, sparks, fish, fog volumes, particle tests, screen fades and
// shakes, projected textures.
#include "basis1/convar.h"

namespace {

ConVar mat_hdr_tonemapscale(
    "mat_hdr_tonemapscale", "1.0", FCVAR_CHEAT,
    "The HDR tonemap scale. 1 = Use autoexposure, 0 = eyes fully closed, 16 = eyes wide open.");
ConVar wind_acceleration("wind_acceleration", "300", FCVAR_ARCHIVE);
ConVar wind_deceleration("wind_deceleration", "150", FCVAR_ARCHIVE);
ConVar fx_new_sparks("fx_new_sparks", "1", FCVAR_CHEAT, "Use new style sparks.\n");
ConVar fire_maxabsorb("fire_maxabsorb", "50", 0);
ConVar fire_absorbrate("fire_absorbrate", "3", 0);
ConVar fire_extscale("fire_extscale", "12", 0);
ConVar fire_extabsorb("fire_extabsorb", "5", 0);
ConVar fire_heatscale("fire_heatscale", "1.0", 0);
ConVar fire_incomingheatscale("fire_incomingheatscale", "0.1", 0);
ConVar fire_dmgscale("fire_dmgscale", "0.1", 0);
ConVar fire_dmgbase("fire_dmgbase", "1", 0);
ConVar fire_growthrate("fire_growthrate", "1.0", 0);
ConVar fire_dmginterval("fire_dmginterval", "1.0", 0);
ConVar fish_dormant("fish_dormant", "0", FCVAR_REPLICATED | FCVAR_CHEAT,
                    "Turns off interactive fish behavior. Fish become immobile and unresponsive.");
ConVar fog_volume_debug("fog_volume_debug", "0", 0,
                        "If enabled, prints diagnostic information about the current fog volume");
ConVar debug_materialmodifycontrol("debug_materialmodifycontrol", "0", 0);
ConVar particle_test_file("particle_test_file", "", FCVAR_CHEAT,
                          "Name of the particle system to dynamically spawn");
ConVar particle_test_attach_mode(
    "particle_test_attach_mode", "follow_attachment", FCVAR_CHEAT,
    "Possible Values: 'start_at_attachment', 'follow_attachment', 'start_at_origin', 'follow_origin'");
ConVar particle_test_attach_attachment("particle_test_attach_attachment", "0", FCVAR_CHEAT,
                                       "Attachment index for attachment mode");
ConVar cl_spewscriptintro("cl_spewscriptintro", "0", 0);
ConCommand create_flashlight_command(
    "create_flashlight", [](const CCommand &) {}, nullptr, FCVAR_CHEAT);
ConCommand fadeout_command(
    "fadeout", [](const CCommand &) {},
    "fadeout {time r g b}: Fades the screen to black or to the specified color over the given number of "
    "seconds.",
    FCVAR_CHEAT);
ConCommand fadein_command(
    "fadein", [](const CCommand &) {},
    "fadein {time r g b}: Fades the screen in from black or from the specified color over the given number "
    "of seconds.",
    FCVAR_CHEAT);
ConCommand shake_command(
    "shake", [] {}, "Shake the screen.", FCVAR_CHEAT);
ConCommand particle_test_start_command(
    "particle_test_start", [](const CCommand &) {},
    "Starts the particle system named by particle_test_file on the named entities, or on the one the player "
    "is looking at.",
    FCVAR_CHEAT);
ConCommand particle_test_stop_command(
    "particle_test_stop", [](const CCommand &) {},
    "Stops all particle systems on the selected entities.\n\tArguments:   \t{entity_name} / {class_name} / "
    "no argument picks what player is looking at ",
    FCVAR_CHEAT);

} // namespace
