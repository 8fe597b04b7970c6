// The save operations of an entity's think contexts (m_aThinkFunctions).
// Writing and reading the array and its functions by name come with the
// save system's ISave and IRestore; the array is empty when it has no
// contexts and no map key sets it.
#include "think/thinkfunc.h"

#include "basis1/utlvector.h"
#include "saverestore/saverestore_ops.h"

namespace {

class CThinkContextsSaveDataOps final : public CDefSaveRestoreOps {
public:
  bool IsEmpty(const SaveRestoreFieldInfo_t &fieldInfo) override {
    return static_cast<const CUtlVector<thinkfunc_t> *>(fieldInfo.pField)->Count() == 0;
  }
};

CThinkContextsSaveDataOps s_ThinkContextsSaveDataOps;

} // namespace

ISaveRestoreOps *GetThinkContextsSaveRestoreOps() { return &s_ThinkContextsSaveDataOps; }
