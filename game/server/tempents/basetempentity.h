// Temporary entities: one static singleton per event kind, each linked at
// construction at the front of the library's temporary-entity list (newest
// first), which the temporary-entity code walks to find and send events.
// The event kinds themselves come with their owners.
#pragma once

class CBaseTempEntity {
public:
  explicit CBaseTempEntity(const char *pName);
  virtual ~CBaseTempEntity() = default;
  CBaseTempEntity(const CBaseTempEntity &) = delete;
  CBaseTempEntity &operator=(const CBaseTempEntity &) = delete;

  const char *GetName() const { return m_pszName; }
  CBaseTempEntity *GetNext() const { return m_pNext; }
  static CBaseTempEntity *GetList() { return s_pTempEntities; }

private:
  const char *m_pszName;
  CBaseTempEntity *m_pNext;
  // Zero-initialised, so it is valid before the first registration.
  static CBaseTempEntity *s_pTempEntities;
};
