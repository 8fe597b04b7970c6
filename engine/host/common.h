// Engine-wide helpers: the script tokenizer and line reader, formatted text
// in rotating buffers, whole-file loading through the file system
// (g_pFullFileSystem), the game folder, and the command system's switches.
// Main thread only: the token buffer, the va ring and the caller load
// buffer are unguarded process-wide state; use or copy a result before the
// next call of the same function (for va, within eight calls).
#pragma once

#include "basis0/dbg.h"
#include "basis0/platform.h"

using FileHandle_t = void *;

// Builds the break set of COM_Parse.
void COM_Init();

// The last token or line taken by COM_Parse / COM_TakeLine.
const char *COM_GetToken();
// Takes the next token into the token buffer: a quoted text, one break
// character ("{}()':") or a word; "//" comments are skipped. Returns the
// position after it, or null at the end (empty token).
const char *COM_Parse(const char *pData);
// COM_Parse, then copies the token into pDest, truncated to nDestSize.
const char *COM_ParseToBuffer(const char *pData, char *pDest, int nDestSize);
// Takes the next non-empty line (at most 1023 characters; control
// characters other than tab and bytes of 128 or more end it). Returns the
// position of the line after it, or null.
const char *COM_TakeLine(const char *pData);
// True when something other than white space comes before the next newline.
bool COM_LineHasMoreText(const char *pData);

// Formatted text in the next of eight 512-byte buffers.
char *va(const char *pFormat, ...) FMTFUNC(1, 2);
// "mm:ss" below an hour, "hh:mm:ss" (hours padded with a blank) from then.
const char *COM_FormatSeconds(int nSeconds);
// A heap copy the caller frees with delete[].
char *COM_StringCopy(const char *pText);
// Not null, not empty, and without "\\\\", ":" or "..".
bool COM_IsValidPath(const char *pPath);

// Size of the opened file, or -1 (handle null) when it cannot be opened.
int COM_OpenFile(const char *pName, FileHandle_t *pFile);
int COM_SizeOfFile(const char *pName);
// Mode 5: the whole file, zero-terminated, from the process allocator; free
// it with COM_FreeFile. Null when the file cannot be opened. Mode 4 reuses
// the last COM_LoadFileToBuffer buffer when it fits. Other modes are fatal.
byte *COM_LoadFile(const char *pName, int nMode, int *pLength);
void COM_FreeFile(byte *pBuffer);
// The whole file, zero-terminated, in pBuffer when size + 1 fits, else in a
// new heap block the caller frees with COM_FreeFile. Null when the file
// cannot be opened.
byte *COM_LoadFileToBuffer(const char *pName, byte *pBuffer, int nBufferSize, int *pLength);

// The game folder's name: -game, else -defaultgamedir, else "gv2"; only
// the part after the last folder separator.
const char *COM_GetModDirectory();
// True when a client of this game may join a server of the given folder.
bool COM_CheckGameDirectory(const char *pGameDir);
// Sets the game directory the check compares (its last folder is the name).
void COM_SetGameDir(const char *pGameDir);
void COM_GetGameDir(char *pDest, int nDestSize);

// The engine's file-system start: the search paths of the game folder (the
// current one when null) under pBaseDir, the whitelist tracking the game
// type asks for, the game directory and base folder, the engine UI's
// folders and the log folder. False when the search paths cannot be set up.
bool COM_InitFilesystem(const char *pFullModPath, const char *pBaseDir);
// The installation's base folder as COM_InitFilesystem took it: lower
// case, backslashes.
const char *COM_GetBaseDir();
// Points the "LOGDIR" path id at the game directory, or with a server name
// and -uselogdir at the first free "logs/<server>/NNNN" folder below it.
void COM_PrepareLogFolder(const char *pServerName);

// The remote-performance-test flag: cheat checks allow changes while set.
void Cmd_SetRptActive(bool bActive);
bool Cmd_IsRptActive();
// The local platform identity: the signed-in user's, else the game server's,
// else 0.
uint64 GetLocalPlexoID();

// Why the client's last connection ended, for the user interface: formats
// the reason (at most 255 characters are kept), marks it pending and, with
// bPrint, prints it on its own line. The next connect attempt clears it.
void COM_ExplainDisconnection(bool bPrint, const char *pFormat, ...) FMTFUNC(2, 3);
bool COM_HasPendingDisconnection();
const char *COM_GetDisconnectionReason();
void COM_ClearPendingDisconnection();
