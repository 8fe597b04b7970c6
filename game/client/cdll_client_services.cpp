// The client library's entity list, prediction, leaf system and alpha
// properties as the engine takes them at start-up. The game's client
// entities are not here yet: the list stays empty and prediction has
// nothing to run.
#include "basis1/interface.h"
#include "icliententitylist.h"
#include "iprediction.h"

namespace {

constexpr int kMaxClientEntities = 2048;

class CClientEntityList final : public IClientEntityList {
public:
  IClientNetworkable *GetClientNetworkable(int entnum) override {
    return entnum >= 0 && entnum < m_nMaxEntities ? m_Cache[entnum].m_pNetworkable : nullptr;
  }
  int GetHighestEntityIndex() override { return -1; }
  void SetMaxEntities(int maxents) override {
    m_nMaxEntities = maxents < 0 ? 0 : (maxents > kMaxClientEntities ? kMaxClientEntities : maxents);
  }
  int GetMaxEntities() override { return m_nMaxEntities; }
  EntityCacheInfo_t *GetClientNetworkableArray() override { return m_Cache; }

private:
  EntityCacheInfo_t m_Cache[kMaxClientEntities];
  int m_nMaxEntities = kMaxClientEntities;
};

class CPrediction final : public IPrediction {
public:
  void Init() override {}
  void Shutdown() override {}
  void PreEntityPacketReceived(int, int, int) override {}
  void PostNetworkDataReceived(int) override {}
  void OnReceivedUncompressedPacket() override {}
  void Update(int, bool, int, int) override {}
};

// Neither is called by the engine yet; they exist so that it finds them.
class IClientLeafSystem {
public:
  virtual ~IClientLeafSystem() = default;
};
class CClientLeafSystem final : public IClientLeafSystem {};
class IClientAlphaPropertyMgr {
public:
  virtual ~IClientAlphaPropertyMgr() = default;
};
class CClientAlphaPropertyMgr final : public IClientAlphaPropertyMgr {};

} // namespace

EXPOSE_SINGLE_INTERFACE(CClientEntityList, IClientEntityList, VCLIENTENTITYLIST_INTERFACE_VERSION);
EXPOSE_SINGLE_INTERFACE(CPrediction, IPrediction, VCLIENT_PREDICTION_INTERFACE_VERSION);
EXPOSE_SINGLE_INTERFACE(CClientLeafSystem, IClientLeafSystem, "ClientLeafSystem002");
EXPOSE_SINGLE_INTERFACE(CClientAlphaPropertyMgr, IClientAlphaPropertyMgr, "ClientAlphaPropertyMgrV001");
