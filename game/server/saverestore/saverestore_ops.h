// Save operations of custom fields (FIELD_CUSTOM entries and outputs of a
// data description): save, restore, is-empty, make-empty and parse (the
// field's map-key value). Each operations object is a static singleton
// shared by every field it serves. Main (server) thread only.
#pragma once

struct typedescription_t;
class ISave;
class IRestore;

struct SaveRestoreFieldInfo_t {
  void *pField;  // the field in the object
  void *pOwner;  // the object
  const typedescription_t *pTypeDesc;
};

class ISaveRestoreOps {
public:
  virtual void Save(const SaveRestoreFieldInfo_t &fieldInfo, ISave *pSave) = 0;
  virtual void Restore(const SaveRestoreFieldInfo_t &fieldInfo, IRestore *pRestore) = 0;
  virtual bool IsEmpty(const SaveRestoreFieldInfo_t &fieldInfo) = 0;
  virtual void MakeEmpty(const SaveRestoreFieldInfo_t &fieldInfo) = 0;
  // Sets the field from a map key's text; false when the text is refused.
  virtual bool Parse(const SaveRestoreFieldInfo_t &fieldInfo, const char *szValue) = 0;

protected:
  ~ISaveRestoreOps() = default;
};

// Saves nothing, is never empty and parses nothing: the base of the
// concrete operations.
class CDefSaveRestoreOps : public ISaveRestoreOps {
public:
  void Save(const SaveRestoreFieldInfo_t &, ISave *) override {}
  void Restore(const SaveRestoreFieldInfo_t &, IRestore *) override {}
  bool IsEmpty(const SaveRestoreFieldInfo_t &) override { return false; }
  void MakeEmpty(const SaveRestoreFieldInfo_t &) override {}
  bool Parse(const SaveRestoreFieldInfo_t &, const char *) override { return false; }

protected:
  ~CDefSaveRestoreOps() = default;
};
