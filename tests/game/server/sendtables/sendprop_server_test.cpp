// The server's own property builders: handles sent as index and serial of
// a live edict entity, pooled strings as their text, times raw.
#include "sendtables/sendprop_server.h"

#include "entitylist/entitylist.h"
#include "ihandleentity.h"
#include "strings/gamestringpool.h"

#include <gtest/gtest.h>

namespace {

class Thing : public IHandleEntity {
public:
  void SetRefEHandle(const CBaseHandle &handle) override { m_Handle = handle; }
  const CBaseHandle &GetRefEHandle() const override { return m_Handle; }

private:
  CBaseHandle m_Handle;
};

int SentHandle(const CBaseHandle &handle) {
  DVariant out;
  SendProxy_EntityHandle(nullptr, nullptr, &handle, &out, 0, 0);
  return out.m_Int;
}

TEST(SendPropServer, HandlesSendIndexAndSerialOfALiveEdictEntity) {
  Thing edictThing;
  const CBaseHandle handle = gEntList.AddNetworkableEntity(&edictThing, 5);
  EXPECT_EQ(SentHandle(handle), 5 | ((handle.GetSerialNumber() & 0x3FF) << 11));

  // None and a stale handle: the invalid value.
  EXPECT_EQ(SentHandle(CBaseHandle()), 0x1FFFFF);
  gEntList.RemoveEntity(handle);
  EXPECT_EQ(SentHandle(handle), 0x1FFFFF);

  const SendProp prop = SendPropEHandle("m_hOwner", 12, sizeof(CBaseHandle));
  EXPECT_EQ(prop.m_nBits, 21);
  EXPECT_TRUE(prop.m_Flags & SPROP_UNSIGNED);
  EXPECT_EQ(prop.m_ProxyFn, SendProxy_EntityHandle);
}

TEST(SendPropServer, WrappersOverTheGeneralBuilders) {
  const SendProp flag = SendPropBool("m_bOn", 4, sizeof(bool));
  EXPECT_EQ(flag.m_nBits, 1);
  EXPECT_EQ(flag.m_Flags, SPROP_UNSIGNED);
  EXPECT_EQ(flag.m_ProxyFn, SendProxy_UInt8ToInt32);

  const SendProp time = SendPropTime("m_flTime", 8, sizeof(float));
  EXPECT_EQ(time.m_Type, DPT_Float);
  EXPECT_TRUE(time.m_Flags & SPROP_RAWBITS);
  EXPECT_EQ(time.m_nBits, 0);

  const SendProp index = SendPropIntPlusOne("m_iIndex", 0, sizeof(int32), 4);
  EXPECT_EQ(index.m_nBits, 4);
  DVariant out;
  const int32 none = -1;
  index.m_ProxyFn(&index, nullptr, &none, &out, 0, 0);
  EXPECT_EQ(out.m_Int, 0);

  const SendProp name = SendPropStringT("m_iName", 16);
  EXPECT_EQ(name.m_Type, DPT_String);
  const string_t pooled = AllocPooledString("relay_1");
  name.m_ProxyFn(&name, nullptr, &pooled, &out, 0, 0);
  EXPECT_STREQ(out.m_pString, "relay_1");
  name.m_ProxyFn(&name, nullptr, &NULL_STRING, &out, 0, 0);
  EXPECT_STREQ(out.m_pString, "");
}

} // namespace
