// Which file names may cross a network channel. A peer may ask for, or send,
// only plain data files: no drive or parent references, and none of the
// kinds that configure or run something on the receiving machine.
#pragma once

// Names a peer requests, and received names before they are written: no ':'
// or "..", an extension, ".layout" or a 4-character extension (dot
// included) outside the refused list.
bool IsValidFileForRequest(const char *pFileName);

// Files this end sends: an extension, ".layout" or a 3- or 4-character
// extension (dot included) outside the refused list.
bool IsValidFileForTransfer(const char *pFileName);

// Whether a received file may replace an existing one. Only generated map
// files of another game may; never in this game.
bool DownloadOverwriteAllowed(const char *pFileName);
