// Console vocabulary of server sound and triggers: the sound emitter,
// looping-sound envelopes, soundscapes, the AI sound list and triggers.
#include "basis1/convar.h"

namespace {

ConVar displaysoundlist("displaysoundlist", "0", 0);
ConVar sv_soundemitter_version("sv_soundemitter_version", "2",
                               FCVAR_NOCONSOLE | FCVAR_REPLICATED | FCVAR_CHEAT,
                               "specfies what version of soundemitter system to use\n");
ConVar
    snd_prevent_ss_duplicates("snd_prevent_ss_duplicates", "0",
                              FCVAR_NOCONSOLE | FCVAR_REPLICATED | FCVAR_CHEAT,
                              "switch to en/disable the prevention of splitscreen audio file duplicates\n");
ConVar snd_sos_show_server_xmit("snd_sos_show_server_xmit", "0", FCVAR_CHEAT);
ConVar
    sv_soundemitter_trace("sv_soundemitter_trace", "-1", FCVAR_REPLICATED,
                          "Show all EmitSound calls including their symbolic name and the actual wave file "
                          "they resolved to. (-1 = for nobody, 0 = for everybody, n = for one entity)\n");
ConVar cc_showmissing("cc_showmissing", "0", FCVAR_REPLICATED, "Show missing closecaption entries.");
ConVar cc_norepeat("cc_norepeat", "5", 0,
                   "In multiplayer games, don't repeat captions more often than this many seconds.");
ConVar soundpatch_captionlength("soundpatch_captionlength", "2.0", FCVAR_REPLICATED,
                                "How long looping soundpatch captions should display for.");
ConVar soundscape_debug("soundscape_debug", "0", FCVAR_CHEAT,
                        "When on, draws lines to all env_soundscape entities. Green lines show the active "
                        "soundscape, red lines show soundscapes that aren't in range, and white lines show "
                        "soundscapes that are in range, but not the active soundscape.");
ConVar g_debug_transitions(
    "g_debug_transitions", "0", 0,
    "Set to 1 and restart the map to be warned if the map has no trigger_transition volumes. Set to 2 to see "
    "a dump of all entities & associated results during a transition.");
ConVar showtriggers("showtriggers", "0", FCVAR_CHEAT, "Shows trigger brushes");
ConCommand sv_soundemitter_flush_command(
    "sv_soundemitter_flush", [](const CCommand &) {}, "Flushes the sounds.txt system (server only)", 0);
ConCommand sv_soundemitter_filecheck_command(
    "sv_soundemitter_filecheck", [](const CCommand &) {},
    "Report missing wave files for sounds and game_sounds files.", 0);
ConCommand sv_findsoundname_command(
    "sv_findsoundname", [](const CCommand &) {}, "Find sound names which reference the specified wave files.",
    0);
ConCommand sv_soundemitter_spew_command(
    "sv_soundemitter_spew", [](const CCommand &) {}, "Print details about a sound.", 0);
ConCommand report_soundpatch_command(
    "report_soundpatch", [](const CCommand &) {}, "reports sound patch count", 0);
ConCommand soundscape_flush_command(
    "soundscape_flush", [](const CCommand &) {}, "Flushes the server & client side soundscapes", 0);
ConCommand sv_soundscape_printdebuginfo_command(
    "sv_soundscape_printdebuginfo", [](const CCommand &) {}, "print soundscapes", FCVAR_CHEAT);
ConCommand showtriggers_toggle_command(
    "showtriggers_toggle", [](const CCommand &) {}, "Toggle show triggers", FCVAR_CHEAT);

} // namespace
