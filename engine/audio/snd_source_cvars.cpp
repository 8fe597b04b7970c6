// The console variables of the audio sources: DSP, wave sources and
// asynchronous loading, the audio caches, the sound operator stacks, voice
// chat and sentences.
#include "voice.h"
#include "basis1/convar.h"

ConVar snd_dsp_optimization("snd_dsp_optimization", "1", 0,
                            "Turns optimization on for DSP effects if set to 1 (default). 0 to turn the "
                            "optimization off.");
ConVar snd_dsp_spew_changes("snd_dsp_spew_changes", "0", 0,
                            "Spews major changes to the dsp or presets if set to 1. 0 to turn the spew off "
                            "(default).");
ConVar snd_dsp_cancel_old_preset_after_N_milliseconds(
    "snd_dsp_cancel_old_preset_after_N_milliseconds", "1000", 0,
    "Number of milliseconds after an unused previous preset is not considered valid for the start of a "
    "cross-fade.");
ConVar
    snd_spew_dsp_process("snd_spew_dsp_process", "0", 0,
                         "Spews text every time a DSP effect is applied if set to 1. 0 to turn the spew off "
                         "(default).");
ConVar dsp_room("dsp_room", "1", FCVAR_DEMO);
ConVar dsp_water("dsp_water", "14", FCVAR_DEMO);
ConVar dsp_player("dsp_player", "0", FCVAR_DEMO | FCVAR_BIT19 | FCVAR_SERVER_CAN_EXECUTE);
ConVar dsp_facingaway("dsp_facingaway", "0", FCVAR_DEMO);
ConVar dsp_speaker("dsp_speaker", "50", FCVAR_DEMO);
ConVar dsp_spatial("dsp_spatial", "40", FCVAR_DEMO);
ConVar dsp_automatic("dsp_automatic", "0", FCVAR_DEMO);
ConVar room_type("room_type", "0", FCVAR_DEMO);
ConVar dsp_off("dsp_off", "0", FCVAR_CHEAT);
ConVar dsp_slow_cpu("dsp_slow_cpu", "0", FCVAR_ARCHIVE | FCVAR_DEMO);
ConVar snd_profile("snd_profile", "0", FCVAR_DEMO);
ConVar dsp_volume("dsp_volume", "0.8", FCVAR_ARCHIVE | FCVAR_DEMO);
ConVar dsp_vol_5ch("dsp_vol_5ch", "0.5", FCVAR_DEMO);
ConVar dsp_vol_4ch("dsp_vol_4ch", "0.5", FCVAR_DEMO);
ConVar dsp_vol_2ch("dsp_vol_2ch", "1.0", FCVAR_DEMO);
ConVar dsp_enhance_stereo("dsp_enhance_stereo", "0", FCVAR_ARCHIVE);
ConVar adsp_room_min("adsp_room_min", "102");
ConVar adsp_duct_min("adsp_duct_min", "106");
ConVar adsp_hall_min("adsp_hall_min", "110");
ConVar adsp_tunnel_min("adsp_tunnel_min", "114");
ConVar adsp_street_min("adsp_street_min", "118");
ConVar adsp_alley_min("adsp_alley_min", "122");
ConVar adsp_courtyard_min("adsp_courtyard_min", "126");
ConVar adsp_openspace_min("adsp_openspace_min", "130");
ConVar adsp_openwall_min("adsp_openwall_min", "130");
ConVar adsp_openstreet_min("adsp_openstreet_min", "118");
ConVar adsp_opencourtyard_min("adsp_opencourtyard_min", "126");

ConVar snd_voice_echo("snd_voice_echo", "0", FCVAR_NOCONSOLE);
ConVar snd_async_spew_blocking("snd_async_spew_blocking", "0", 0,
                               "Spew message to console any time async sound loading blocks on file i/o.");
ConVar snd_async_fullyasync("snd_async_fullyasync", "1", 0,
                            "All playback is fully async (sound doesn't play until data arrives).");
ConVar snd_async_stream_spew("snd_async_stream_spew", "0", 0,
                             "Spew streaming info ( 0=Off, 1=streams, 2=buffers");
ConVar snd_async_stream_fail("snd_async_stream_fail", "0", 0, "Spew stream pool failures.");
ConVar snd_async_stream_purges("snd_async_stream_purges", "0", 0, "Spew stream pool purges.");
ConVar
    snd_async_stream_static_alloc("snd_async_stream_static_alloc", "0", 0,
                                  "If 1, spews allocations on the static alloc pool. Set to 0 for no spew.");
ConVar snd_async_stream_recover_from_exhausted_stream(
    "snd_async_stream_recover_from_exhausted_stream", "1", 0,
    "If 1, recovers when the stream is exhausted when playing PCM sounds (prevents music or ambiance sounds "
    "to "
    "stop if too many sounds are played). Set to 0, to stop the sound otherwise.");
ConVar snd_async_stream_spew_exhausted_buffer("snd_async_stream_spew_exhausted_buffer", "1", 0,
                                              "If 1, spews warnings when the buffer is exhausted "
                                              "(recommended). Set to 0 for no spew (for debugging purpose "
                                              "only).");
ConVar
    snd_async_stream_spew_exhausted_buffer_time("snd_async_stream_spew_exhausted_buffer_time", "1000", 0,
                                                "Number of milliseconds between each exhausted buffer spew.");
ConVar snd_async_stream_spew_delayed_start_time("snd_async_stream_spew_delayed_start_time", "500", 0,
                                                "Spew any asynchronous sound that starts with more than N "
                                                "milliseconds delay. By default spew when there is "
                                                "more than 500 ms delay.");
ConVar snd_async_stream_spew_delayed_start_filter("snd_async_stream_spew_delayed_start_filter", "vo", 0,
                                                  "Filter used to spew sounds that starts late. Use an empty "
                                                  "string \"\" to display all sounds. By default only "
                                                  "the VO are displayed.");
ConVar snd_async_minsize("snd_async_minsize", "262144");
ConVar snd_prefetch_common("snd_prefetch_common", "1", FCVAR_BIT19,
                           "Prefetch common sounds from directories specified in scripts/sound_prefetch.txt");
ConVar force_audio_english("force_audio_english", "0", FCVAR_ARCHIVE | FCVAR_BIT24,
                           "Keeps track of whether we're forcing english in a localized language.");

ConVar snd_sos_show_entry_match_free("snd_sos_show_entry_match_free", "0");
ConVar snd_op_test_convar("snd_op_test_convar", "1.0", FCVAR_CHEAT);
ConVar snd_sos_show_source_info("snd_sos_show_source_info", "0");
ConVar snd_sos_show_operator_init("snd_sos_show_operator_init", "0", FCVAR_CHEAT);
ConVar snd_sos_show_operator_start("snd_sos_show_operator_start", "0", FCVAR_CHEAT);
ConVar snd_sos_show_operator_updates("snd_sos_show_operator_updates", "0", FCVAR_CHEAT);
ConVar snd_sos_show_operator_shutdown("snd_sos_show_operator_shutdown", "0", FCVAR_CHEAT);

ConVar voice_avggain("voice_avggain", "0.5");
ConVar voice_maxgain("voice_maxgain", "10");
ConVar voice_scale("voice_scale", "1", FCVAR_ARCHIVE);
ConVar voice_loopback("voice_loopback", "0", FCVAR_USERINFO);
ConVar voice_fadeouttime("voice_fadeouttime", "0");
ConVar voice_thresold_delay("voice_thresold_delay", "0.5");
ConVar voice_profile("voice_profile", "0");
ConVar voice_showchannels("voice_showchannels", "0");
ConVar voice_showincoming("voice_showincoming", "0");
ConVar voice_enable("voice_enable", "1", FCVAR_ARCHIVE, "Toggle voice transmit and receive.",
                    Voice_EnableChanged);
ConVar voice_threshold("voice_threshold", "2000", FCVAR_ARCHIVE);
ConVar voice_forcemicrecord("voice_forcemicrecord", "1", FCVAR_ARCHIVE);
ConVar voice_writevoices("voice_writevoices", "0", 0,
                         "Saves each speaker's voice data into separate .wav files\n");
ConVar voice_mixer_mute("voice_mixer_mute", "0", FCVAR_ARCHIVE);
ConVar voice_mixer_boost("voice_mixer_boost", "0", FCVAR_ARCHIVE);
ConVar voice_mixer_volume("voice_mixer_volume", "1.0", FCVAR_ARCHIVE);
ConVar voice_overdrive("voice_overdrive", "2");
ConVar voice_overdrivefadetime("voice_overdrivefadetime", "0.4");

// The two misspelt names are the registered ones: configuration files use them.
ConVar snd_vox_globaltimeout("snd_vox_globaltimeout", "300");
ConVar snd_vox_seqtimetout("snd_vox_seqtimetout", "300");
ConVar snd_vox_sectimetout("snd_vox_sectimetout", "300");
ConVar snd_vox_captiontrace("snd_vox_captiontrace", "0", 0,
                            "Shows sentence name for sentences which are set not to show captions.");
