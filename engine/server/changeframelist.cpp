// Change frame lists: one tick per flat property.
#include "changeframelist.h"

#include "basis0/dbg.h"
#include "basis1/utlvector.h"

namespace {

class CChangeFrameList final : public IChangeFrameList {
public:
  CChangeFrameList(int nProperties, int tick) {
    m_ChangeTicks.SetCount(nProperties > 0 ? nProperties : 0);
    for (int &changeTick : m_ChangeTicks)
      changeTick = tick;
  }
  CChangeFrameList(const CChangeFrameList &other) = default;

  void DestroyList() override { delete this; }
  int GetPropCount() override { return m_ChangeTicks.Count(); }

  int StampChangeTick(const int *pPropIndices, int nProps, int tick) override {
    for (int i = 0; i < nProps; ++i) {
      const int prop = pPropIndices[i];
      Assert(prop >= 0 && prop < m_ChangeTicks.Count());
      if (prop >= 0 && prop < m_ChangeTicks.Count())
        m_ChangeTicks[prop] = tick;
    }
    return nProps;
  }

  // The caller's array holds a whole list; the capacity is only checked.
  int ListPropsChangedSince(int tick, int *pOut, int nOutMax) override {
    Assert(nOutMax >= m_ChangeTicks.Count());
    (void)nOutMax;
    int nOut = 0;
    for (int i = 0; i < m_ChangeTicks.Count(); ++i) {
      if (m_ChangeTicks[i] > tick)
        pOut[nOut++] = i;
    }
    return nOut;
  }

  IChangeFrameList *CloneList() override { return new CChangeFrameList(*this); }

private:
  ~CChangeFrameList() override = default;

  CUtlVector<int> m_ChangeTicks;
};

} // namespace

IChangeFrameList *CreateChangeFrameList(int nProperties, int tick) { return new CChangeFrameList(nProperties, tick); }
