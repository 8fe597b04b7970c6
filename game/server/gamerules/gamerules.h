// The game rules as the client interfaces ask them: whether a client may
// connect, what happens when one leaves or changes its settings, the
// human-player limit, a client's key-value commands and the tagged console
// variables. One rules object rules the running game, installed at level
// start; none is installed until the game's rules exist, and every caller
// answers for "no rules". Main thread only.
#pragma once

struct edict_t;
class CBasePlayer;
class KeyValues;

class CGameRules {
public:
  virtual ~CGameRules() = default;

  // False refuses the client, with the reason in pReject.
  virtual bool ClientConnected(edict_t *pEntity, const char *pszName, const char *pszAddress, char *pReject,
                               int maxRejectLen) = 0;
  virtual void ClientDisconnected(edict_t *pClient) = 0;
  virtual void ClientSettingsChanged(CBasePlayer *pPlayer) = 0;
  virtual int GetMaxHumanPlayers() const = 0;
  virtual void ClientCommandKeyValues(edict_t *pEntity, KeyValues *pKeyValues) = 0;
  virtual void GetTaggedConVarList(KeyValues *pCvarTagList) = 0;
};

// The running game's rules; null when none are installed.
extern CGameRules *g_pGameRules;
inline CGameRules *GameRules() { return g_pGameRules; }

// Set once the match is over: leaving players keep their state.
extern bool g_fGameOver;
