// Change frame lists and the packed entity records that own them.
#include "networktables/packed_entity.h"
#include "server/changeframelist.h"
#include "server_class.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> ChangedSince(IChangeFrameList *pList, int tick) {
  std::vector<int> out(size_t(pList->GetPropCount()) + 1, -1);
  out.resize(size_t(pList->ListPropsChangedSince(tick, out.data(), int(out.size()))));
  return out;
}

// A change at the acknowledged tick itself is not sent again.
TEST(ChangeFrameList, PropertiesChangedStrictlyAfterATick) {
  IChangeFrameList *pList = CreateChangeFrameList(5, 100);
  const int stamped[] = {1, 3};
  EXPECT_EQ(pList->StampChangeTick(stamped, 2, 120), 2);
  EXPECT_EQ(pList->GetPropCount(), 5);
  EXPECT_EQ(ChangedSince(pList, 99), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(ChangedSince(pList, 100), (std::vector<int>{1, 3}));
  EXPECT_EQ(ChangedSince(pList, 119), (std::vector<int>{1, 3}));
  EXPECT_EQ(ChangedSince(pList, 120), std::vector<int>{});
  pList->DestroyList();
}

TEST(ChangeFrameList, AStampOnACloneLeavesTheOriginal) {
  IChangeFrameList *pList = CreateChangeFrameList(3, 10);
  IChangeFrameList *pClone = pList->CloneList();
  const int prop = 2;
  pClone->StampChangeTick(&prop, 1, 20);
  EXPECT_EQ(ChangedSince(pList, 10), std::vector<int>{});
  EXPECT_EQ(ChangedSince(pClone, 10), std::vector<int>{2});
  pList->DestroyList();
  pClone->DestroyList();
}

TEST(PackedEntity, PaddedDataRecipientsAndTheHandedOnList) {
  PackedEntity entity;
  const unsigned char bytes[5] = {1, 2, 3, 4, 5};
  ASSERT_TRUE(entity.AllocAndCopyPadded(bytes, 5));
  EXPECT_EQ(entity.GetNumBits(), 64) << "padded to whole words";
  EXPECT_EQ(entity.GetData()[4], 5);
  EXPECT_EQ(entity.GetData()[7], 0);
  EXPECT_FALSE(entity.IsCompressed());
  entity.SetCompressed(true);
  EXPECT_TRUE(entity.IsCompressed());
  EXPECT_EQ(entity.GetNumBits(), 64);

  CUtlVector<ProxyRecipients> recipients;
  recipients[recipients.AddToTail()].SetOnly(3);
  entity.SetRecipients(recipients);
  EXPECT_TRUE(entity.CompareRecipients(recipients));
  recipients[0].SetRecipient(4);
  EXPECT_FALSE(entity.CompareRecipients(recipients));
  recipients.RemoveAll();
  EXPECT_FALSE(entity.CompareRecipients(recipients)) << "another count";

  int props[4];
  EXPECT_EQ(entity.GetPropsChangedAfterTick(0, props, 4), -1) << "no list";
  entity.SetChangeFrameList(CreateChangeFrameList(4, 7));
  EXPECT_EQ(entity.GetPropsChangedAfterTick(6, props, 4), 4);
  IChangeFrameList *pList = entity.SnagChangeFrameList();
  ASSERT_NE(pList, nullptr);
  EXPECT_EQ(entity.GetChangeFrameList(), nullptr);
  pList->DestroyList();
}

TEST(PackedEntity, TheCreationTickKeepsTheTableFlag) {
  for (bool tickRelative : {false, true}) {
    SendTable table;
    table.m_Flags = tickRelative ? SENDTABLE_HAS_TICK_RELATIVE : 0;
    ServerClass serverClass("CThing", &table);
    PackedEntity entity;
    entity.SetSnapshotCreationTick(12345);
    entity.SetServerAndClientClass(&serverClass, nullptr);
    EXPECT_EQ(entity.ShouldCheckCreationTick(), tickRelative);
    EXPECT_EQ(entity.GetSnapshotCreationTick(), 12345);
    entity.SetSnapshotCreationTick(0x7FFFFFFF);
    EXPECT_EQ(entity.GetSnapshotCreationTick(), 0x7FFFFFFF);
    EXPECT_EQ(entity.ShouldCheckCreationTick(), tickRelative);
  }
}

} // namespace
