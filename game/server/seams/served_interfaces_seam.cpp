// Stand-ins for the singletons the library serves by version name whose
// owners are not built yet: the broadcast director and the
// game movement (server interface), the player-info managers, the bot
// manager and the plug-in helpers check (players), the effects interface
// (effect entities). Each is a static object with no operations yet; what
// asks for them today only checks that they are served. Each goes when its
// owner lands.
#include "basis1/interface.h"

namespace {

class IAbsentInterface {
public:
  virtual ~IAbsentInterface() = default;
};

#define SERVED_INTERFACE_STANDIN(className, versionName)                                                         \
  class className final : public IAbsentInterface {};                                                            \
  EXPOSE_SINGLE_INTERFACE(className, IAbsentInterface, versionName)

SERVED_INTERFACE_STANDIN(CEffectsServerStandin, "IEffects001");
SERVED_INTERFACE_STANDIN(CGVTVDirectorStandin, "GVTVDirector001");
SERVED_INTERFACE_STANDIN(CPlayerInfoManagerV1Standin, "PlayerInfoManager001");
SERVED_INTERFACE_STANDIN(CPlayerInfoManagerStandin, "PlayerInfoManager002");
SERVED_INTERFACE_STANDIN(CPluginBotManagerStandin, "BotManager001");
SERVED_INTERFACE_STANDIN(CPluginHelpersCheckStandin, "PluginHelpersCheck001");
SERVED_INTERFACE_STANDIN(CGameMovementStandin, "GameMovement001");

} // namespace
