// The area portals' base: the portal list and the base visibility test
// against the engine's portal plane.
#include "../util/player_world.h"

#include "areaportals/areaportal.h"

#include "mathlib/vplane.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// An engine whose portal 3 lies in the plane x = 0, facing +x.
class PlaneEngine final : public StubVEngineServer {
public:
  bool GetAreaPortalPlane(const Vector &, int portalKey, VPlane *pPlane) override {
    if (portalKey != 3)
      return false;
    pPlane->m_Normal = Vector(1, 0, 0);
    pPlane->m_Dist = 0.0f;
    return true;
  }
};

struct PortalDeleter {
  void operator()(CFuncAreaPortalBase *pPortal) const { pPortal->NetworkProp()->Release(); }
};
using PortalPtr = std::unique_ptr<CFuncAreaPortalBase, PortalDeleter>;

} // namespace

TEST(AreaPortal, EveryPortalIsListedWhileItLives) {
  const int before = AreaPortalList().Count();
  PortalPtr pFirst(new CFuncAreaPortalBase), pSecond(new CFuncAreaPortalBase);
  ASSERT_EQ(AreaPortalList().Count(), before + 2);
  EXPECT_EQ(AreaPortalList()[before], pFirst.get());
  EXPECT_EQ(AreaPortalList()[before + 1], pSecond.get());
  EXPECT_EQ(pFirst->m_portalNumber, -1);
  EXPECT_EQ(pFirst->m_iPortalVersion, 0);
  EXPECT_TRUE(pFirst->KeyValue("PortalVersion", "1")) << "the map's key";
  EXPECT_EQ(pFirst->m_iPortalVersion, 1);
  pFirst.reset();
  ASSERT_EQ(AreaPortalList().Count(), before + 1);
  EXPECT_EQ(AreaPortalList()[before], pSecond.get());
}

TEST(AreaPortal, TheBaseTestSeesThroughFromInFrontOrLessThanEightyUnitsBehind) {
  PlayerWorld world(1);
  PlaneEngine planes;
  engine = &planes;
  PortalPtr pPortal(new CFuncAreaPortalBase);
  CFuncAreaPortalBase &portal = *pPortal;
  const struct {
    const char *what;
    int number;
    std::vector<Vector> origins;
    bool open;
  } cases[] = {
      {"no portal number", -1, {Vector(10, 0, 0)}, false},
      {"no plane", 4, {Vector(-500, 0, 0)}, true},
      {"in front", 3, {Vector(10, 0, 0)}, true},
      {"79 units behind", 3, {Vector(-79, 0, 0)}, true},
      {"80 units behind", 3, {Vector(-80, 0, 0)}, false},
      {"one of two views in front", 3, {Vector(-200, 0, 0), Vector(1, 0, 0)}, true},
      {"no view", 3, {}, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    portal.m_portalNumber = c.number;
    bool bIsOpenOnClient = true;
    EXPECT_EQ(portal.UpdateVisibility(c.origins.data(), int(c.origins.size()), 1.0f, bIsOpenOnClient), c.open);
    EXPECT_TRUE(bIsOpenOnClient) << "the base never clears the client's bit";
  }
}
