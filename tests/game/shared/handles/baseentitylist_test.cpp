// Entity handles and the list's slots: serials that change on reuse, the
// order in which non-networked slots are handed out and taken back, and
// the last slot.
#include "handles/baseentitylist.h"
#include "ihandleentity.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

class Thing : public IHandleEntity {
public:
  void SetRefEHandle(const CBaseHandle &handle) override { m_Handle = handle; }
  const CBaseHandle &GetRefEHandle() const override { return m_Handle; }

private:
  CBaseHandle m_Handle;
};

TEST(EntityHandles, BitLayout) {
  const CBaseHandle handle(2049, 0x1234);
  EXPECT_EQ(handle.ToInt(), 0x12340801u);
  EXPECT_EQ(handle.GetEntryIndex(), 2049);
  EXPECT_EQ(handle.GetSerialNumber(), 0x1234);
  EXPECT_EQ(CBaseHandle(5, NUM_SERIAL_NUMBERS).GetSerialNumber(), 0) << "serials have 15 bits";

  const CBaseHandle invalid;
  EXPECT_FALSE(invalid.IsValid());
  EXPECT_EQ(invalid.ToInt(), 0xFFFFFFFFu);
  EXPECT_EQ(invalid.GetEntryIndex(), 8191) << "the invalid handle addresses the last slot";
  EXPECT_EQ(invalid.GetSerialNumber(), 0xFFFF) << "which no serial number equals";
}

TEST(EntityList, FreedSlotStopsResolvingWhenReused) {
  CBaseEntityList list;
  Thing a, b;
  const CBaseHandle ha = list.AddNetworkableEntity(&a, 7);
  EXPECT_EQ(a.GetRefEHandle(), ha);
  EXPECT_EQ(list.LookupEntity(ha), &a);

  list.RemoveEntity(ha);
  EXPECT_FALSE(a.GetRefEHandle().IsValid());
  EXPECT_EQ(list.LookupEntity(ha), nullptr);

  const CBaseHandle hb = list.AddNetworkableEntity(&b, 7);
  EXPECT_EQ(hb.GetEntryIndex(), 7);
  EXPECT_EQ(hb.GetSerialNumber(), (ha.GetSerialNumber() + 1) % NUM_SERIAL_NUMBERS);
  EXPECT_EQ(list.LookupEntity(ha), nullptr) << "the old handle must not find the slot's new entity";
  EXPECT_EQ(list.LookupEntity(hb), &b);

  // The stale handle removes nothing: the new occupant stays.
  list.RemoveEntity(ha);
  EXPECT_EQ(list.LookupEntity(hb), &b);
  list.RemoveEntity(hb);
}

TEST(EntityList, ForcedSerialAndWrap) {
  CBaseEntityList list;
  Thing a;
  const CBaseHandle h = list.AddNetworkableEntity(&a, 1, NUM_SERIAL_NUMBERS - 1);
  EXPECT_EQ(h.GetSerialNumber(), NUM_SERIAL_NUMBERS - 1);
  list.RemoveEntity(h);
  EXPECT_EQ(list.SerialNumberForIndex(1), 0) << "the serial wraps through 32,768 values";
}

TEST(EntityList, NonNetworkedSlotsFromFirstToLastThenNone) {
  auto list = std::make_unique<CBaseEntityList>();
  constexpr int kSlots = NUM_ENT_ENTRIES - FIRST_NONNETWORKED_ENT_ENTRY;
  ASSERT_EQ(kSlots, 6143);
  std::vector<Thing> things(kSlots + 1);
  for (int i = 0; i < kSlots; ++i) {
    const CBaseHandle h = list->AddNonNetworkableEntity(&things[i]);
    ASSERT_EQ(h.GetEntryIndex(), FIRST_NONNETWORKED_ENT_ENTRY + i);
  }
  EXPECT_EQ(things[kSlots - 1].GetRefEHandle().GetEntryIndex(), 8191);
  EXPECT_EQ(list->LookupEntity(things[kSlots - 1].GetRefEHandle()), &things[kSlots - 1]);

  // Full: the invalid handle, which must not resolve to slot 8,191's entity.
  EXPECT_FALSE(list->AddNonNetworkableEntity(&things[kSlots]).IsValid());
  EXPECT_EQ(list->LookupEntity(CBaseHandle()), nullptr);
  list->RemoveEntity(CBaseHandle());
  EXPECT_EQ(list->LookupEntityByIndex(8191), &things[kSlots - 1]) << "the invalid handle removes nothing";

  // Freed slots come back oldest freed first.
  for (int slot : {3000, 2049, 8191})
    list->RemoveEntity(list->HandleForIndex(slot));
  Thing x, y, z;
  EXPECT_EQ(list->AddNonNetworkableEntity(&x).GetEntryIndex(), 3000);
  EXPECT_EQ(list->AddNonNetworkableEntity(&y).GetEntryIndex(), 2049);
  EXPECT_EQ(list->AddNonNetworkableEntity(&z).GetEntryIndex(), 8191);
}

TEST(EntityList, IteratesInCreationOrder) {
  CBaseEntityList list;
  Thing a, b, c;
  list.AddNonNetworkableEntity(&a);
  list.AddNetworkableEntity(&b, 0);
  list.AddNetworkableEntity(&c, 5);
  list.RemoveEntity(b.GetRefEHandle());
  list.AddNetworkableEntity(&b, 0);
  std::vector<IHandleEntity *> order;
  for (IHandleEntity *p = list.NextEnt(nullptr); p; p = list.NextEnt(p))
    order.push_back(p);
  EXPECT_EQ(order, (std::vector<IHandleEntity *>{&a, &c, &b}));
}

} // namespace
