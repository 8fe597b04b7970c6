#include "areaportals/areaportal.h"

#include "gameinterface/engineinterfaces.h"

#include "eiface.h"
#include "mathlib/vplane.h"

namespace {

// How far behind a portal's plane a view still sees through it.
constexpr float VIEWER_PADDING = 80.0f;

CUtlVector<CFuncAreaPortalBase *> &Portals() {
  static CUtlVector<CFuncAreaPortalBase *> s_Portals;
  return s_Portals;
}

} // namespace

const CUtlVector<CFuncAreaPortalBase *> &AreaPortalList() { return Portals(); }

BEGIN_DATADESC(CFuncAreaPortalBase)
DEFINE_KEYFIELD(m_iPortalVersion, FIELD_INTEGER, "PortalVersion"), END_DATADESC()

CFuncAreaPortalBase::CFuncAreaPortalBase() { Portals().AddToTail(this); }

CFuncAreaPortalBase::~CFuncAreaPortalBase() { Portals().FindAndRemove(this); }

bool CFuncAreaPortalBase::UpdateVisibility(const Vector *pOrigins, int nOrigins, float, bool &) {
  if (m_portalNumber == -1)
    return false;
  for (int i = 0; i < nOrigins; ++i) {
    VPlane plane;
    if (!engine || !engine->GetAreaPortalPlane(pOrigins[i], m_portalNumber, &plane))
      return true;
    if (plane.DistTo(pOrigins[i]) > -VIEWER_PADDING)
      return true;
  }
  return false;
}
