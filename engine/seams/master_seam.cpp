// Stands in for the master-server object: no masters are known, queries go unanswered.
#include "server/master.h"

namespace {

class CMasterAbsent final : public IMaster {
public:
  void CheckHeartbeat(CBaseServer *) override {}
  void ShutdownMasterServer(CBaseServer *) override {}
  void ProcessConnectionlessPacket(recvpacket_t *, CBaseServer *, CBaseServer *) override {}
};

CMasterAbsent s_Master;

} // namespace

IMaster *g_pMaster = &s_Master;

void SetMaster(IMaster *pMaster) { g_pMaster = pMaster ? pMaster : &s_Master; }
