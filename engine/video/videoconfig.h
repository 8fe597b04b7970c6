// The user's video settings files, "cfg\video.txt" (current) and
// "cfg\videodefaults.txt" (defaults), key-values text on the "MOD" search
// path: reading them, copying the defaults over the current file, applying
// the stored console variables and writing the current settings back.
#pragma once

class KeyValues;

// Loads one of the two files into the tree; false without a tree or a file.
bool ReadVideoConfigFile(KeyValues *pConfig, bool bDefaults);
// Sets each readable setting's console variable from the tree (or from
// "cfg\video.txt" when no tree is given).
bool ReadCurrentVideoConfig(KeyValues *pConfig);
// Copies a settings file to another name on "MOD" as key-values text.
bool CopyVideoConfigFile(const char *pFrom, const char *pTo);
// The defaults become the current file; with a tree, it is loaded from it.
bool UpdateVideoConfigFromDefaults(KeyValues *pConfig);
// Writes the current console variables and the given mode to "cfg\video.txt".
bool UpdateCurrentVideoConfig(int nWidth, int nHeight, int nAspectRatioMode, bool bFullscreen,
                              bool bNoWindowBorder);

// The start-up mode: "cfg\video.txt" (after the defaults with -autoconfig)
// and then the command line's video switches over the built-in default.
struct VideoModeRequest_t;
void VideoConfig_StartupMode(VideoModeRequest_t *pRequest);
