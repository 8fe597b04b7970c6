// IClient: one player slot's connection as the rest of the engine reaches
// it (the server, the engine-server interface, console commands, voice and
// sound) without knowing its kind: a game server's player or a relay's
// spectator. It is also its channel's handler. Main thread only, except that
// snapshot sending may run one job per connection.
#pragma once

#include "net/netmessages_net.h"

#include "basis0/dbg.h"
#include "basis1/utlvector.h"
#include "inetchannel.h"

#include <cstddef>

class IServer;
class INetMessage;

// Split-screen players one connection may carry, itself included.
constexpr int MAX_SPLITSCREEN_CLIENTS = 1;

// Cross-play platform codes of a connect request; 1 for bots.
constexpr int CROSSPLAY_PLATFORM_FIRST = 1;
constexpr int CROSSPLAY_PLATFORM_LAST = 3;

// The kinds of a network id record.
enum {
  IDTYPE_PLEXO = 1, // a platform identity
  IDTYPE_GVTV = 3,  // a relay proxy
  IDTYPE_REPLAY = 4,
};

// A platform identity in the record: the instance, then the account id in
// two halves (the account's remaining bits, then its lowest bit).
struct TPlexoGlobalUserID {
  uint16 m_unInstance;
  alignas(8) uint32 m_unFirstHalf;
  uint32 m_unSecondHalf;
};

// The network id record: 24 bytes, the kind and then the identity.
struct USERID_t {
  int32 idtype;
  TPlexoGlobalUserID uid;
};
static_assert(sizeof(USERID_t) == 24 && offsetof(USERID_t, uid) == 8);
static_assert(offsetof(TPlexoGlobalUserID, m_unFirstHalf) == 8 && sizeof(TPlexoGlobalUserID) == 16);

// A connect request's user settings: name/value pairs.
using UserSettingList_t = CUtlVector<NET_SetConVar::cvar_t>;

class IClient : public INetChannelHandler {
public:
  ~IClient() override = default;

  // Binds the slot to a new player: name, user id, channel (none for a
  // bot), bot flag, cross-play platform code and the settings that came
  // with the connect request (may be null).
  virtual void Connect(const char *pName, int nUserID, INetChannel *pNetChannel, bool bFakePlayer,
                       int nCrossPlayPlatform, const UserSettingList_t *pSettings) = 0;
  virtual void Inactivate() = 0; // level change: the client signs on again
  virtual void Reconnect() = 0;  // forces the client to sign on again
  // Drops the player; the reason reaches its client.
  virtual void Disconnect(const char *pFormat, ...) FMTFUNC(2, 3) = 0;

  virtual int GetPlayerSlot() const = 0;
  virtual int GetUserID() const = 0;
  virtual const USERID_t GetNetworkID() const = 0;
  virtual const char *GetClientName() const = 0;
  virtual INetChannel *GetNetChannel() const = 0; // null for a bot
  virtual IServer *GetServer() const = 0;
  // The user setting's text; "" when unknown.
  virtual const char *GetUserSetting(const char *pName) const = 0;
  virtual const char *GetNetworkIDString() const = 0;

  virtual void SetRate(int nRate, bool bForce) = 0;
  virtual int GetRate() const = 0;
  virtual void SetUpdateRate(int nUpdateRate, bool bForce) = 0; // clamped to 1..100
  virtual int GetUpdateRate() const = 0;

  virtual void Clear() = 0; // back to the empty slot
  virtual int GetMaxAckTickCount() const = 0;
  // True when the command was consumed.
  virtual bool ExecuteStringCommand(const char *pCommand) = 0;
  // True without a channel; otherwise the channel's answer.
  virtual bool SendNetMsg(INetMessage &msg, bool bForceReliable = false, bool bVoice = false) = 0;
  // Text for the player's console (an unreliable print message).
  virtual void ClientPrintf(const char *pFormat, ...) FMTFUNC(2, 3) = 0;

  virtual bool IsConnected() const = 0; // signed on to connected or later
  virtual bool IsSpawned() const = 0;   // new or later
  virtual bool IsActive() const = 0;    // full
  virtual bool IsFakeClient() const = 0;
  virtual bool IsGVTV() const = 0;
  virtual bool IsHearingClient(int nPlayerSlot) const = 0;
  virtual bool IsProximityHearingClient(int nPlayerSlot) const = 0;
  virtual void SetMaxRoutablePayloadSize(int nBytes) = 0;
  virtual bool IsSplitScreenUser() const = 0;
  virtual bool CheckConnect() = 0;
  virtual bool IsLowViolenceClient() const = 0;
  virtual IClient *GetSplitScreenOwner() const = 0;
  virtual int GetNumPlayers() const = 0;
  // Connected, not a relay proxy, not a bot (a split-screen player counts).
  virtual bool IsHumanPlayer() const = 0;
  virtual int GetCrossPlayPlatform() const = 0;
};
