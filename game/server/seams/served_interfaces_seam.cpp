// Stand-ins for the singletons the library serves by version name whose
// owners are not built yet: the broadcast director and the
// game movement (server interface), the player-info managers, the bot
// manager and the plug-in helpers check (players), the effects interface
// (effect entities). Each is a static object with no operations yet; what
// asks for them today only checks that they are served. Each goes when its
// owner lands.
#include "basis1/interface.h"
#include "igvtv.h"

#include <climits>

namespace {

class IAbsentInterface {
public:
  virtual ~IAbsentInterface() = default;
};

#define SERVED_INTERFACE_STANDIN(className, versionName)                                                         \
  class className final : public IAbsentInterface {};                                                            \
  EXPOSE_SINGLE_INTERFACE(className, IAbsentInterface, versionName)

SERVED_INTERFACE_STANDIN(CEffectsServerStandin, "IEffects001");
SERVED_INTERFACE_STANDIN(CPlayerInfoManagerV1Standin, "PlayerInfoManager001");
SERVED_INTERFACE_STANDIN(CPlayerInfoManagerStandin, "PlayerInfoManager002");
SERVED_INTERFACE_STANDIN(CPluginBotManagerStandin, "BotManager001");
SERVED_INTERFACE_STANDIN(CPluginHelpersCheckStandin, "PluginHelpersCheck001");
SERVED_INTERFACE_STANDIN(CGameMovementStandin, "GameMovement001");

// The broadcast director's stand-in has the director's shape, since the
// engine's relay calls it: the newest stored tick goes on air with no delay
// and no camera work.
class CGVTVDirectorStandin final : public IGVTVDirector {
public:
  bool IsActive() override { return m_pServer != nullptr; }
  void SetGVTVServer(IGVTVServer *pServer) override { m_pServer = pServer; }
  IGVTVServer *GetGVTVServer() override { return m_pServer; }
  int GetDirectorTick() override { return INT_MAX; }
  int GetPVSEntity() override { return 0; }
  Vector GetPVSOrigin() override { return Vector(0.0f, 0.0f, 0.0f); }
  float GetDelay() override { return 0.0f; }
  // The events a relay passes on to its spectators; "gvtv_status" carries
  // the totals of the relay tree down to every relay.
  const char **GetModEvents() override {
    static const char *s_Events[] = {"gvtv_status",   "gvtv_chat",   "player_connect", "player_disconnect",
                                     "player_team",   "player_info", "server_cvar",    "player_death",
                                     "player_chat",   "round_start", "round_end",      nullptr};
    return s_Events;
  }

private:
  IGVTVServer *m_pServer = nullptr;
};
EXPOSE_SINGLE_INTERFACE(CGVTVDirectorStandin, IGVTVDirector, INTERFACEVERSION_GVTVDIRECTOR);

} // namespace
