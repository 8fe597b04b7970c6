// The area portals' common base: every area-portal entity is on one list,
// which the client interface walks each time it sets up a client's
// visibility, asking each portal whether it is open for that client's view.
// The door-driven portal and the fading window are their own classes on top
// of this one. Main thread only.
#pragma once

#include "entity/baseentity.h"

#include "basis1/utlvector.h"

class CFuncAreaPortalBase : public CBaseEntity {
public:
  DECLARE_CLASS(CFuncAreaPortalBase, CBaseEntity);
  DECLARE_DATADESC();

  CFuncAreaPortalBase();
  ~CFuncAreaPortalBase() override;

  // Whether the portal is open for a view from any of the origins. The base
  // answers closed without a portal number; otherwise open when, for some
  // origin, the engine has no plane for it or the origin lies in front of
  // the plane or less than 80 units behind it. A portal that should not
  // count as open in the client's own portal bits clears bIsOpenOnClient.
  virtual bool UpdateVisibility(const Vector *pOrigins, int nOrigins, float fovDistanceAdjustFactor,
                                bool &bIsOpenOnClient);

  int m_portalNumber = -1;
  // 0: the portal always counts as open in the client's portal bits.
  int m_iPortalVersion = 0;
};

// Every area-portal entity alive, oldest first.
const CUtlVector<CFuncAreaPortalBase *> &AreaPortalList();
