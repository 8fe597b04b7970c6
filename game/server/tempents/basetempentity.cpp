// The temporary-entity list.
#include "tempents/basetempentity.h"

CBaseTempEntity *CBaseTempEntity::s_pTempEntities = nullptr;

CBaseTempEntity::CBaseTempEntity(const char *pName) : m_pszName(pName), m_pNext(s_pTempEntities) {
  s_pTempEntities = this;
}
