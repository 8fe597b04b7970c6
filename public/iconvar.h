// The console-variable flags that every module shares, and IConVar, the view
// of a variable that other modules and the console-variable service hold.
// Header only: the service (mstdlib) includes it without linking the utility
// library.
#pragma once

#include "color.h"

// One 32-bit flag word per variable or command.
#define FCVAR_NONE 0
// Not put on the module list, so module registration never registers it.
#define FCVAR_UNLINKED (1 << 0)
// Invisible to the console: not run, printed or set from it, never listed.
#define FCVAR_NOCONSOLE (1 << 1)
// Set on every object of the server library at its registration.
#define FCVAR_GAMEDLL (1 << 2)
// Set on every object of the client library at its registration.
#define FCVAR_CLIENTDLL (1 << 3)
// Left out of the listings and "toggle", but usable by name.
#define FCVAR_UNLISTED (1 << 4)
// The value is never shown to others.
#define FCVAR_PROTECTED (1 << 5)
// May not be set or used in a multiplayer game.
#define FCVAR_SPONLY (1 << 6)
// Written to "config.cfg".
#define FCVAR_ARCHIVE (1 << 7)
// Changes are announced to clients; part of the server's published rules.
#define FCVAR_NOTIFY (1 << 8)
// Changes are sent to the connected server as user information.
#define FCVAR_USERINFO (1 << 9)
// A typed value keeps only printable characters.
#define FCVAR_PRINTABLEONLY (1 << 10)
#define FCVAR_UNLOGGED (1 << 11)
// No text value is stored; the text form reads "FCVAR_NEVER_AS_STRING".
#define FCVAR_NEVER_AS_STRING (1 << 12)
// The server's value is mirrored to clients, which may not change it.
#define FCVAR_REPLICATED (1 << 13)
// Usable only when cheats are allowed.
#define FCVAR_CHEAT (1 << 14)
// One copy of the variable per split-screen slot.
#define FCVAR_SS (1 << 15)
// Written into a demo as a console command when recording starts.
#define FCVAR_DEMO (1 << 16)
// An executed command with this flag is not recorded into a demo.
#define FCVAR_DONTRECORD (1 << 17)
// Marks a per-slot copy of an FCVAR_SS variable.
#define FCVAR_SS_ADDED (1 << 18)
#define FCVAR_BIT19 (1 << 19)
#define FCVAR_BIT20 (1 << 20)
#define FCVAR_BIT21 (1 << 21)
// May not be set while connected to a server.
#define FCVAR_NOTCONNECTED (1 << 22)
#define FCVAR_BIT23 (1 << 23)
#define FCVAR_BIT24 (1 << 24)
#define FCVAR_BIT25 (1 << 25)
// A command the server may run on the client.
#define FCVAR_SERVER_CAN_EXECUTE (1 << 28)
// The client refuses a server's query for this variable's value.
#define FCVAR_NOQUERY (1 << 29)
// A command the client library may run when its commands are restricted.
#define FCVAR_CLIENTCMD_CAN_EXECUTE (1 << 30)

// Variables with any of these bits may be set from any thread: a set made
// where the service does not allow applying is queued in the service.
#define FCVAR_DEFERRED_SET_MASK (FCVAR_BIT20 | FCVAR_BIT21 | FCVAR_BIT23)

// The module identifier the service hands out at registration.
using CVarDLLIdentifier_t = int;

class IConVar;
// A change callback: the variable, its previous text and previous float.
using FnChangeCallback_t = void (*)(IConVar *var, const char *pOldValue, float flOldValue);

// Every setter forwards to the variable that holds the state (the parent).
class IConVar {
public:
  virtual void SetValue(Color value) = 0;
  virtual void SetValue(int nValue) = 0;
  virtual void SetValue(float flValue) = 0;
  virtual void SetValue(const char *pValue) = 0;
  virtual const char *GetName() const = 0;
  // The name without a split-screen slot suffix.
  virtual const char *GetBaseName() const = 0;
  virtual bool IsFlagSet(int nFlags) const = 0;
  // 0 for an ordinary variable; a per-slot copy answers its slot.
  virtual int GetSplitScreenSlot() const = 0;

protected:
  ~IConVar() = default;
};
