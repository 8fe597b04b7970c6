// The audio core's console variables: the engine sound interface, output
// device and mixer core, voice stealing, distance-based DSP mixing, automatic
// room detection, channel cross-fades, ducking, mix painting and mix groups.
// The audio core reads them; "snd_mixahead" and the choreography delay
// switches also the engine-server interface.
#include "basis1/convar.h"

ConVar windows_speaker_config("windows_speaker_config", "-1", FCVAR_ARCHIVE | FCVAR_BIT19);
ConVar snd_mute_losefocus("snd_mute_losefocus", "1", FCVAR_ARCHIVE);
ConVar snd_lockpartial("snd_lockpartial", "1");
ConVar snd_sos_show_client_rcv("snd_sos_show_client_rcv", "0");
ConVar snd_mergemethod("snd_mergemethod", "1", 0,
                       "Sound merge method (0 == sum and clip, 1 == max, 2 == avg).");
ConVar
    snd_report_start_sound("snd_report_start_sound", "0", 0,
                           "If set to 1, report all sounds played with S_StartSound(). The sound may not end "
                           "up being played (if error occurred for example). Use snd_showstart to see the "
                           "sounds that are really played.\n");
ConVar snd_report_stop_sound("snd_report_stop_sound", "0", 0,
                             "If set to 1, report all sounds stopped with S_StopSound().\n");
ConVar snd_report_loop_sound("snd_report_loop_sound", "0", 0,
                             "If set to 1, report all sounds that just looped.\n");
ConVar snd_report_format_sound("snd_report_format_sound", "0", 0, "If set to 1, report all sound formats.\n");
ConVar snd_report_verbose_error("snd_report_verbose_error", "0", 0,
                                "If set to 1, report more error found when playing sounds.\n");
ConVar snd_store_filepaths("snd_store_filepaths", "");
ConVar snd_max_same_sounds("snd_max_same_sounds", "4");
ConVar snd_max_same_weapon_sounds("snd_max_same_weapon_sounds", "3");
ConVar snd_delay_sound_shift("snd_delay_sound_shift", "0.03");
ConVar snd_surround_speakers("snd_surround_speakers", "-1");
ConVar snd_legacy_surround("snd_legacy_surround", "0", FCVAR_ARCHIVE);
ConVar snd_noextraupdate("snd_noextraupdate", "0");
ConVar snd_show("snd_show", "0", 0, "Show sounds info");
ConVar snd_find_channel("snd_find_channel", "", 0, "Scan every channel to find the corresponding sound.");
ConVar snd_visualize("snd_visualize", "0", FCVAR_CHEAT, "Show sounds location in world");
ConVar snd_pitchquality("snd_pitchquality", "1", FCVAR_ARCHIVE);
ConVar volume("volume", "1.0", FCVAR_ARCHIVE | FCVAR_BIT24, "Sound volume", true, 0.0f, true, 1.0f);
ConVar ui_volume_scale("ui_volume_scale", "1.0");
ConVar movie_volume_scale("movie_volume_scale", "1.0");
ConVar snd_musicvolume("snd_musicvolume", "1.0", FCVAR_ARCHIVE | FCVAR_USERINFO | FCVAR_BIT24, "Music volume",
                       true, 0.0f, true, 1.0f);
ConVar snd_mixahead("snd_mixahead", "0.1", FCVAR_ARCHIVE);
ConVar snd_delay_for_choreo_enabled("snd_delay_for_choreo_enabled", "1", 0,
                                    "Enables update of delay for choreo to compensate for IO latency.");
ConVar snd_delay_for_choreo_reset_after_N_milliseconds(
    "snd_delay_for_choreo_reset_after_N_milliseconds", "500", 0,
    "Resets the choreo latency after N milliseconds of VO not playing. Default is 500 ms.");
ConVar snd_mix_async("snd_mix_async", "0");

ConVar voice_steal("voice_steal", "2");
ConVar dsp_dist_min("dsp_dist_min", "0.0", FCVAR_CHEAT | FCVAR_DEMO);
ConVar dsp_dist_max("dsp_dist_max", "1440.0", FCVAR_CHEAT | FCVAR_DEMO);
ConVar dsp_mix_min("dsp_mix_min", "0.2", FCVAR_DEMO);
ConVar dsp_mix_max("dsp_mix_max", "0.8", FCVAR_DEMO);
ConVar dsp_db_min("dsp_db_min", "80", FCVAR_DEMO);
ConVar dsp_db_mixdrop("dsp_db_mixdrop", "0.5", FCVAR_DEMO);
ConVar snd_dvar_dist_min("snd_dvar_dist_min", "240", 0, "Play full 'near' sound at this distance");
ConVar snd_dvar_dist_max("snd_dvar_dist_max", "1320", 0, "Play full 'far' sound at this distance");
ConVar snd_showstart("snd_showstart", "0", FCVAR_CHEAT);
ConVar snd_pre_gain_dist_falloff("snd_pre_gain_dist_falloff", "1", FCVAR_CHEAT);
ConVar snd_obscured_gain_dB("snd_obscured_gain_dB", "-2.70", FCVAR_CHEAT);
ConVar adsp_debug("adsp_debug", "0", FCVAR_ARCHIVE);
ConVar das_process_overhang_spaces("das_process_overhang_spaces", "1");
ConVar adsp_door_height("adsp_door_height", "112");
ConVar adsp_wall_height("adsp_wall_height", "128");
ConVar adsp_low_ceiling("adsp_low_ceiling", "108");
ConVar das_max_z_trace_length("das_max_z_trace_length", "100000", 0,
                              "Maximum height of player and still test for adsp");
ConVar voice_minimum_gain("voice_minimum_gain", "0.5");
ConVar snd_sos_exec_when_paused("snd_sos_exec_when_paused", "1");
ConVar snd_defer_trace("snd_defer_trace", "1");
ConVar snd_vol_xfade_time("snd_vol_xfade_time", "0.070", 0, "Channel volume cross-fade time in seconds.");
ConVar snd_vol_xfade_incr_max("snd_vol_xfade_incr_max", "20.0", 0,
                              "Never change volume by more than +/-N units per frame during cross-fade.");
ConVar snd_vol_no_xfade("snd_vol_no_xfade", "5.0", 0,
                        "If current and target volumes are close, don't cross-fade.");
ConVar snd_vol_xfade_speed_multiplier_for_doppler("snd_vol_xfade_speed_multiplier_for_doppler", "0.01", 0,
                                                  "Doppler effect is extremely sensible to volume variation. "
                                                  "To reduce the pops, the cross-fade has to be very "
                                                  "slow.");
ConVar snd_filter("snd_filter", "", FCVAR_CHEAT);
ConVar snd_ducktovolume("snd_ducktovolume", "0.55", FCVAR_ARCHIVE);
ConVar snd_duckerattacktime("snd_duckerattacktime", "0.5", FCVAR_ARCHIVE);
ConVar snd_duckerreleasetime("snd_duckerreleasetime", "2.5", FCVAR_ARCHIVE);
ConVar snd_duckerthreshold("snd_duckerthreshold", "0.15", FCVAR_ARCHIVE);
ConVar snd_ducking_off("snd_ducking_off", "1", FCVAR_ARCHIVE);
ConVar
    snd_spatialize_roundrobin("snd_spatialize_roundrobin", "0", 0,
                              "Lowend optimization: if nonzero, spatialize only a fraction of sound channels "
                              "each frame. 1/2^x of channels will be spatialized per frame.");
ConVar snd_debug_gaincurve("snd_debug_gaincurve", "0", 0, "Visualize sound gain fall off");
ConVar snd_debug_gaincurvevol("snd_debug_gaincurvevol", "1.0", 0, "Visualize sound gain fall off");
ConVar snd_ShowThreadFrameTime("snd_ShowThreadFrameTime", "0");

ConVar
    snd_mix_optimization("snd_mix_optimization", "1", 0,
                         "Turns optimization on for mixing if set to 1 (default). 0 to turn the optimization "
                         "off.");
ConVar snd_mix_soundchar_enabled(
    "snd_mix_soundchar_enabled", "1", 0,
    "Turns sound char on for mixing if set to 1 (default). 0 to turn the sound char "
    "off and use default behavior (spatial instead of doppler, directional, etc...).");
ConVar snd_pause_all("snd_pause_all", "1", FCVAR_CHEAT, "Specifies to pause all sounds and not just voice");
ConVar snd_cull_duplicates(
    "snd_cull_duplicates", "0", 0,
    "If nonzero, aggressively cull duplicate sounds during mixing. The number specifies the "
    "number of duplicates allowed to be played.");
ConVar snd_moviefix("snd_moviefix", "1", 0, "Defer sound recording until next tick when laying off movies.");
ConVar snd_mixer_master_level("snd_mixer_master_level", "1.0");
ConVar snd_mixer_master_dsp("snd_mixer_master_dsp", "1.0");
ConVar snd_showclassname("snd_showclassname", "0");
ConVar snd_list("snd_list", "");
ConVar snd_showmixer("snd_showmixer", "0");
ConVar snd_disable_mixer_solo("snd_disable_mixer_solo", "0");
ConVar snd_soundmixer("snd_soundmixer", "Default_Mix");
ConVar snd_disable_mixer_duck("snd_disable_mixer_duck", "0");
ConVar snd_soundmixer_version("snd_soundmixer_version", "2");
ConVar snd_soundmixer_parse_debug("snd_soundmixer_parse_debug", "0");
