// Folders of the running game for tools inside the engine: a subfolder of
// the first "MOD" folder, and translation of a path between the game tree
// ("GAMEROOT") and the parallel content tree ("CONTENTROOT"). They ask the
// file system (g_pFullFileSystem) for its search paths; results use
// backslashes, as the path tools do.
#pragma once

// The first "MOD" folder without its trailing separator, then "\" and the
// subfolder when one is given; every separator a backslash.
void GetModSubdirectory(const char *pSubDir, char *pOut, int nOutSize);
// A path under a "CONTENTROOT" folder moved to the first "GAMEROOT" folder;
// any other path is copied unchanged.
void ContentPathToGamePath(const char *pPath, char *pOut, int nOutSize);
// A path under a "GAMEROOT" folder moved to the first "CONTENTROOT" folder;
// any other path is copied unchanged.
void GamePathToContentPath(const char *pPath, char *pOut, int nOutSize);
// GetModSubdirectory, then moved to the content tree.
void GetModContentSubdirectory(const char *pSubDir, char *pOut, int nOutSize);
