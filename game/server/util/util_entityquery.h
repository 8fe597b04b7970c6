// Entities near a box or a sphere, found through the engine's spatial
// partition (the list of every non-static entity). Main thread only.
#pragma once

#include "ispatialpartition.h"

class CBaseEntity;
class Vector;

// Fills the caller's array with the entities the partition reports, those
// whose flags share a bit with the mask (0 takes all); stops when full.
class CFlaggedEntitiesEnum final : public IPartitionEnumerator {
public:
  CFlaggedEntitiesEnum(CBaseEntity **pList, int listMax, int flagMask);
  EnumerationRetval_t EnumerateElement(IHandleEntity *pHandleEntity) override;
  int GetCount() const { return m_count; }
  bool AddToList(CBaseEntity *pEntity);

private:
  CBaseEntity **m_pList;
  int m_listMax;
  int m_flagMask;
  int m_count = 0;
};

// The enumerator's count after the query.
int UTIL_EntitiesInBox(const Vector &mins, const Vector &maxs, CFlaggedEntitiesEnum *pEnum);
int UTIL_EntitiesInSphere(const Vector &center, float radius, CFlaggedEntitiesEnum *pEnum);

// The first 512 entities the partition reports inside a sphere, walked with
// a cursor: GetCurrentEntity, then NextEntity.
class CEntitySphereQuery {
public:
  static constexpr int kMaxEntities = 512;
  CEntitySphereQuery(const Vector &center, float radius, int flagMask = 0);
  CBaseEntity *GetCurrentEntity() const;
  void NextEntity() { ++m_listIndex; }
  int Count() const { return m_listCount; }

private:
  int m_listIndex = 0;
  int m_listCount = 0;
  CBaseEntity *m_pList[kMaxEntities] = {};
};
