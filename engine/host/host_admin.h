// The server's status and administration commands ("status", "ping",
// "kick", "kickid", "pause", "setpause", "unpause", "version", "soundfade",
// split-screen joins) and what they share: who asked, and where the answer
// goes. Typed on a client, most of them are forwarded to the server, which
// runs them for that client and prints the answer to its console.
#pragma once

class CBaseClient;
class CCommand;
class KeyValues;

// References the command files, which define nothing else the engine calls.

// The client that sent the command running now, or null for the local
// console (or an index that names no client).
CBaseClient *Host_RequestingClient();
// Prints to the local console, or to the requesting client when the command
// came from one (formatted into 1024 characters).
void Host_AdminPrintf(const char *pFormat, ...) __attribute__((format(printf, 1, 2)));
// "Console" for the local console, else the requesting client's name.
const char *Host_CommandIssuerName();

// Sets "hostname", when it keeps text and is empty, to the platform user's
// name (non-dedicated, logged on) or else to the game's description.
void Host_FillDefaultHostname();
// Rebuilds the "LaunchOptions" tree with "Arg0".."ArgN-1" = the arguments.
void Host_StoreLaunchArguments(int nArgC, const char *const *ppArgV);
// The tree of the last launch arguments (null before the first store).
KeyValues *Host_GetLaunchOptions();
