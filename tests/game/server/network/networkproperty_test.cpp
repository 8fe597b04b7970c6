// The entity's network property: who may see it by areas and clusters, the
// network parent, and the timed event that turns a deferred change into a
// change of the whole slot.
#include "network/networkproperty.h"

#include "checktransmitinfo.h"
#include "entity/baseentity.h"
#include "entitylist/entitylist.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>

namespace {

struct EntityDeleter {
  void operator()(CBaseEntity *pEntity) const { pEntity->NetworkProp()->Release(); }
};
using EntityPtr = std::unique_ptr<CBaseEntity, EntityDeleter>;

void SetClusters(PVSInfo_t &info, int area1, int area2, std::initializer_list<int> clusters) {
  info.m_nAreaNum = area1;
  info.m_nAreaNum2 = area2;
  info.m_nClusterCount = int(clusters.size());
  info.m_pClusters = info.m_pClustersInline;
  int i = 0;
  for (int cluster : clusters)
    info.m_pClustersInline[i++] = static_cast<unsigned short>(cluster);
}

TEST(NetworkProperty, AClientSeesTheEntityThroughOneOfItsAreasAndClusters) {
  EntityPtr pEntity(new CBaseEntity);
  CServerNetworkProperty *pNetwork = pEntity->NetworkProp();
  const struct {
    const char *pWhat;
    int area1, area2;
    std::initializer_list<int> clusters; // empty: too many to list, the head node decides
    std::initializer_list<int> clientAreas;
    std::initializer_list<int> visibleClusters;
    bool visible;      // to the client
    bool inClusters;   // by the clusters alone
  } cases[] = {
      {"same area, visible cluster", 3, 0, {9}, {3}, {9}, true, true},
      {"same area, hidden cluster", 3, 0, {9}, {3}, {8, 10}, false, false},
      {"another area, not connected", 3, 0, {9}, {5}, {9}, false, true},
      {"the second of two areas", 3, 4, {9}, {4}, {9}, true, true},
      {"no areas networked", 3, 0, {9}, {}, {9}, false, true},
      {"last of several clusters", 2, 0, {1, 17, 30}, {2}, {30}, true, true},
      {"cluster past the client's PVS", 2, 0, {40}, {2}, {}, false, false},
      {"head node, no engine to ask", 2, 0, {}, {2}, {}, false, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.pWhat);
    SetClusters(*pNetwork->GetPVSInfo(), c.area1, c.area2, c.clusters);
    if (c.clusters.size() == 0)
      pNetwork->GetPVSInfo()->m_nClusterCount = -1;
    auto pInfo = std::make_unique<CCheckTransmitInfo>();
    for (int area : c.clientAreas)
      pInfo->m_Areas[pInfo->m_AreasNetworked++] = area;
    for (int cluster : c.visibleClusters)
      pInfo->m_PVS[cluster >> 3] |= static_cast<unsigned char>(1 << (cluster & 7));
    pInfo->m_nPVSSize = 4;
    EXPECT_EQ(pNetwork->IsInPVS(pInfo.get()), c.visible);
    EXPECT_EQ(pNetwork->IsInPVS(nullptr, pInfo->m_PVS, pInfo->m_nPVSSize), c.inClusters);
  }
}

TEST(NetworkProperty, TheNetworkParentIsFoundThroughItsHandle) {
  EntityPtr pParent(new CBaseEntity), pChild(new CBaseEntity);
  edict_t slot;
  pParent->NetworkProp()->AttachEdict(&slot);
  const CBaseHandle handle = gEntList.AddNetworkableEntity(pParent.get(), 9);
  pChild->NetworkProp()->SetNetworkParent(handle);
  EXPECT_EQ(pChild->NetworkProp()->GetNetworkParent(), pParent->NetworkProp());
  pParent.reset();
  EXPECT_EQ(pChild->NetworkProp()->GetNetworkParent(), nullptr) << "a stale handle resolves to nothing";
  EXPECT_TRUE(slot.IsFree());
  EXPECT_STREQ(pChild->NetworkProp()->GetClassName(), "");
}

TEST(NetworkProperty, ADeferredChangeMarksTheWholeSlotWhenTheTimedEventFires) {
  EntityPtr pEntity(new CBaseEntity);
  CServerNetworkProperty *pNetwork = pEntity->NetworkProp();
  edict_t slot;
  pNetwork->AttachEdict(&slot);
  EXPECT_EQ(slot.m_fStateFlags, FL_EDICT_FULL);
  EXPECT_EQ(slot.m_pNetworkable, pNetwork);

  pNetwork->SetDeferStateChanges(true);
  pNetwork->NetworkStateChanged(12);
  EXPECT_EQ(slot.m_fStateFlags, FL_EDICT_FULL) << "deferred";
  EXPECT_TRUE(pNetwork->HasPendingStateChange());

  pNetwork->TimerEvent().RegisterAt(1.0f, 0.5f);
  NetworkPropertyEventQueue().FireEvents(0.9f);
  EXPECT_TRUE(pNetwork->HasPendingStateChange());
  NetworkPropertyEventQueue().FireEvents(1.0f);
  EXPECT_FALSE(pNetwork->HasPendingStateChange());
  EXPECT_EQ(slot.m_fStateFlags, FL_EDICT_FULL | FL_EDICT_CHANGED | FL_FULL_EDICT_CHANGED);

  // Nothing pending: the event changes nothing.
  slot.m_fStateFlags = FL_EDICT_FULL;
  NetworkPropertyEventQueue().FireEvents(1.5f);
  EXPECT_EQ(slot.m_fStateFlags, FL_EDICT_FULL);
  EXPECT_TRUE(pNetwork->TimerEvent().IsRegistered());
  pEntity.reset();
  EXPECT_EQ(NetworkPropertyEventQueue().Count(), 0) << "the destroyed entity's event left the queue";
}

} // namespace
