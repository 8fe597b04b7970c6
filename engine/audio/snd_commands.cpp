// The sound system's console commands: playing and listing sounds, channels
// and DSP, mixers, asynchronous loading and the audio caches, the operator
// stacks and sentences. The audio core and sources handle them; until those
// exist every command runs the not-built handler.
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "console/cmd_notbuilt.h"

namespace {

#define SOUND_COMMAND(name, help, flags) ConCommand s_##name(#name, Cmd_NotBuilt_f, help, flags)

SOUND_COMMAND(snd_restart, "Restart sound system.", 0);

SOUND_COMMAND(play, "Play a sound.", FCVAR_SERVER_CAN_EXECUTE);
SOUND_COMMAND(playflush, "Play a sound, reloading from disk in case of changes.", 0);
SOUND_COMMAND(playvol, "Play a sound at a specified volume.", 0);
SOUND_COMMAND(speak, "Play a constructed sentence.", 0);
SOUND_COMMAND(stopsound, "Stop all sounds.", FCVAR_CHEAT);
SOUND_COMMAND(soundlist, "List all known sounds.", 0);
SOUND_COMMAND(soundinfo, "Describe the current sound device.", 0);

SOUND_COMMAND(snd_dump_filepaths, "Write the sound file paths recorded so far to a file.", 0);
SOUND_COMMAND(snd_dumpclientsounds, "Dump sounds to console", 0);
SOUND_COMMAND(dsp_reload, "Reload the DSP presets, or set DSP processor parameters.", 0);
SOUND_COMMAND(sndplaydelay, "Play a sound after a delay in milliseconds.", 0);
SOUND_COMMAND(snd_print_channel_by_index,
              "Prints the content of a channel from its index. snd_print_channel_by_index <index>.", 0);
SOUND_COMMAND(snd_print_channel_by_guid,
              "Prints the content of a channel from its guid. snd_print_channel_by_guid <guid>.", 0);
SOUND_COMMAND(snd_print_channels, "Prints all the active channel.", 0);
SOUND_COMMAND(snd_set_master_volume,
              "Sets the master volume for a channel. snd_set_master_volume <guid> <mastervolume>.", 0);

SOUND_COMMAND(snd_print_dsp_effect, "Prints the content of a dsp effect.", 0);

SOUND_COMMAND(snd_setmixer, "Set named Mixgroup of current mixer to mix vol, mute, solo.", 0);
SOUND_COMMAND(snd_setmixlayer, "Set named Mixgroup of named mix layer to mix vol, mute, solo.", 0);
SOUND_COMMAND(snd_setmixlayer_amount, "Set named mix layer mix amount.", 0);
SOUND_COMMAND(snd_soundmixer_set_trigger_factor, "Set named mix layer / mix group, trigger amount.", 0);
SOUND_COMMAND(snd_soundmixer_flush, "Reload soundmixers.txt file.", 0);
SOUND_COMMAND(snd_soundmixer_list_mixers, "List all mixers to dev console.", 0);
SOUND_COMMAND(snd_soundmixer_list_mix_groups, "List all mix groups to dev console.", 0);
SOUND_COMMAND(snd_getmixer, "Get data related to mix group matching string", 0);

SOUND_COMMAND(snd_async_flush, "Flush all unlocked async audio data", 0);
SOUND_COMMAND(snd_async_showmem, "Show async memory stats", 0);
SOUND_COMMAND(snd_async_showmem_summary, "Show brief async memory stats", 0);
SOUND_COMMAND(snd_async_showmem_music, "Show async memory stats for just non-streamed music", 0);
SOUND_COMMAND(snd_rebuildaudiocache, "rebuild audio cache for current language\n", 0);
SOUND_COMMAND(snd_writemanifest, "If running a game, outputs the precache manifest for the current level\n",
              0);
SOUND_COMMAND(snd_updateaudiocache,
              "checks _master.cache based on file sizes and rebuilds any change/new entries\n", 0);
SOUND_COMMAND(movie_fixwave, "Fixup corrupted .wav file if engine crashed during startmovie/endmovie, etc.",
              0);

SOUND_COMMAND(snd_sos_flush_operators, "Flush and re-parse the sound operator system", FCVAR_CHEAT);

SOUND_COMMAND(vox_reload, "Reload sentences.txt file", FCVAR_CHEAT);

} // namespace
