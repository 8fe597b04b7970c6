// The structure-of-arrays container: layout, strides, fills and copies.
#include "basis1/soacontainer.h"

#include "mstdlib/jobthread.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace {

enum { ATTR_RED = 0, ATTR_POS = 1, ATTR_CONST = 2, ATTR_LATE = 3, ATTR_ID = 4 };

TEST(SOAContainerTest, LayoutPadsRowsToWholeGroups) {
  CSOAContainer soa;
  soa.SetAttributeType(ATTR_RED, ATTRDATATYPE_FLOAT);
  soa.SetAttributeType(ATTR_POS, ATTRDATATYPE_VECTOR);
  soa.SetAttributeType(ATTR_CONST, ATTRDATATYPE_FLOAT, false);
  soa.SetSize(5, 3, 2);

  EXPECT_EQ(soa.NumPaddedCols(), 8);
  EXPECT_EQ(soa.NumGroupsPerRow(), 2);
  struct {
    int attr, element, row, slice;
  } const cases[] = {
      {ATTR_RED, 4, 32, 96}, {ATTR_POS, 12, 96, 288}, {ATTR_CONST, 0, 0, 0}, {ATTR_ID, 0, 0, 0}, // undefined
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.attr);
    EXPECT_EQ(soa.ElementStride(c.attr), c.element);
    EXPECT_EQ(soa.RowStride(c.attr), c.row);
    EXPECT_EQ(soa.SliceStride(c.attr), c.slice);
  }
  EXPECT_TRUE(soa.IsAttributePerElement(ATTR_RED));
  EXPECT_FALSE(soa.IsAttributePerElement(ATTR_CONST));
  EXPECT_EQ(soa.AttributeSize(ATTR_RED), 96u * 2);
  EXPECT_EQ(soa.AttributeSize(ATTR_CONST), 16u);

  // Attributes are 16-byte aligned and each element is where the strides say.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(soa.ElementPointer(ATTR_RED)) % 16, 0u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(soa.ElementPointer(ATTR_POS)) % 16, 0u);
  *soa.ElementPointer<float>(ATTR_RED, 4, 2, 1) = 7.0f;
  EXPECT_EQ(soa.ElementPointer<float>(ATTR_RED)[1 * 24 + 2 * 8 + 4], 7.0f);
}

TEST(SOAContainerTest, FillReachesEveryElementAndEveryLane) {
  // 16 x 16 (256 elements) runs directly, 20 x 20 on the pool in 20 chunks.
  struct {
    int cols, rows, slices;
    bool parallel;
  } const grids[] = {{16, 16, 1, false}, {20, 20, 2, true}, {5, 3, 1, false}, {300, 1, 1, true}};
  for (const auto &g : grids) {
    SCOPED_TRACE(testing::Message() << g.cols << "x" << g.rows << "x" << g.slices);
    CSOAContainer soa;
    soa.SetAttributeType(ATTR_RED, ATTRDATATYPE_FLOAT);
    soa.SetAttributeType(ATTR_POS, ATTRDATATYPE_VECTOR);
    soa.SetAttributeType(ATTR_CONST, ATTRDATATYPE_FLOAT, false);
    soa.SetSize(g.cols, g.rows, g.slices);
    EXPECT_EQ(soa.IsParallel(), g.parallel);

    soa.FillAttr(ATTR_RED, 2.5f);
    soa.FillAttr(ATTR_POS, -1.0f);
    soa.FillAttr(ATTR_CONST, 1.0f);
    for (int s = 0; s < g.slices; ++s)
      for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < soa.NumPaddedCols(); ++c) {
          ASSERT_EQ(*soa.ElementPointer<float>(ATTR_RED, c, r, s), 2.5f);
          const float *pos = soa.ElementPointer<float>(ATTR_POS, c, r, s);
          ASSERT_TRUE(pos[0] == -1.0f && pos[1] == -1.0f && pos[2] == -1.0f);
          ASSERT_EQ(*soa.ElementPointer<float>(ATTR_CONST, c, r, s), 1.0f);
        }
    for (int lane = 0; lane < 4; ++lane)
      EXPECT_EQ(soa.ElementPointer<float>(ATTR_CONST)[lane], 1.0f);
  }
}

TEST(SOAContainerTest, RowChunkPlan) {
  struct {
    int rows, perChunk, count;
  } const cases[] = {{20, 1, 20}, {1, 1, 1}, {64, 2, 32}, {100, 3, 34}, {0, 1, 0}};
  for (const auto &c : cases) {
    SOARowChunks plan = SOAPlanRowChunks(c.rows);
    EXPECT_EQ(plan.rowsPerChunk, c.perChunk) << c.rows;
    EXPECT_EQ(plan.count, c.count) << c.rows;
  }
}

TEST(SOAContainerTest, LateAttributeGetsOwnBlockAndTypeIsKept) {
  CSOAContainer soa;
  soa.SetAttributeType(ATTR_LATE, ATTRDATATYPE_FLOAT);
  soa.SetSize(6, 4);

  testing::internal::CaptureStderr();
  soa.SetAttributeType(ATTR_LATE, ATTRDATATYPE_VECTOR);
  const std::string warning = testing::internal::GetCapturedStderr();
  EXPECT_NE(warning.find("trying to change type of previously-defined attribute 3!"), std::string::npos);
  EXPECT_EQ(soa.GetAttributeType(ATTR_LATE), ATTRDATATYPE_FLOAT);

  // Defined after sizing: zeroed storage of its own, usable at once.
  soa.SetAttributeType(ATTR_ID, ATTRDATATYPE_UINT);
  soa.SetAttributeType(ATTR_CONST, ATTRDATATYPE_VECTOR, false);
  EXPECT_EQ(soa.RowStride(ATTR_ID), 32);
  EXPECT_EQ(*soa.ElementPointer<uint32>(ATTR_ID, 5, 3), 0u);
  soa.FillAttrBits(ATTR_ID, 0xDEADBEEFu);
  EXPECT_EQ(*soa.ElementPointer<uint32>(ATTR_ID, 5, 3), 0xDEADBEEFu);
  soa.FillAttr(ATTR_CONST, 3.0f);
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(soa.ElementPointer<float>(ATTR_CONST)[i], 3.0f);

  soa.Purge();
  EXPECT_EQ(soa.GetAttributeType(ATTR_LATE), ATTRDATATYPE_NONE);
  EXPECT_EQ(soa.NumCols(), 0);
}

TEST(SOAContainerTest, CopyAttrFromCopiesGridsAndConstantGroups) {
  CSOAContainer a, b;
  for (CSOAContainer *soa : {&a, &b}) {
    soa->SetAttributeType(ATTR_RED, ATTRDATATYPE_FLOAT);
    soa->SetAttributeType(ATTR_CONST, ATTRDATATYPE_FLOAT, false);
    soa->SetAttributeType(ATTR_ID, ATTRDATATYPE_FLOAT);
    soa->SetSize(33, 40, 2);
  }
  ASSERT_TRUE(a.IsParallel());
  for (int s = 0; s < 2; ++s)
    for (int r = 0; r < 40; ++r)
      for (int c = 0; c < 33; ++c)
        *a.ElementPointer<float>(ATTR_RED, c, r, s) = float(s * 10000 + r * 100 + c);
  for (int lane = 0; lane < 4; ++lane)
    a.ElementPointer<float>(ATTR_CONST)[lane] = float(lane + 1);

  b.CopyAttrFrom(a, ATTR_RED);
  b.CopyAttrFrom(a, ATTR_CONST);
  b.CopyAttrFrom(a, ATTR_ID, ATTR_RED); // into another attribute of the same shape
  for (int s = 0; s < 2; ++s)
    for (int r = 0; r < 40; ++r)
      for (int c = 0; c < 33; ++c) {
        ASSERT_EQ(*b.ElementPointer<float>(ATTR_RED, c, r, s), float(s * 10000 + r * 100 + c));
        ASSERT_EQ(*b.ElementPointer<float>(ATTR_ID, c, r, s), float(s * 10000 + r * 100 + c));
      }
  for (int lane = 0; lane < 4; ++lane)
    EXPECT_EQ(b.ElementPointer<float>(ATTR_CONST)[lane], float(lane + 1));

  // A source of another shape would be read past its end: nothing is copied.
  CSOAContainer small;
  small.SetAttributeType(ATTR_RED, ATTRDATATYPE_FLOAT);
  small.SetSize(4, 4);
  testing::internal::CaptureStderr();
  b.CopyAttrFrom(small, ATTR_RED);
  b.CopyAttrFrom(a, ATTR_RED, ATTR_CONST);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(*b.ElementPointer<float>(ATTR_RED, 1, 0, 0), 1.0f);
}

TEST(SOAContainerTest, LargeGridsFillAndCopyOnTheSharedPool) {
  ThreadPoolStartParams_t params;
  params.nThreads = 3;
  ASSERT_TRUE(g_pThreadPool->Start(params));
  {
    CSOAContainer a, b;
    for (CSOAContainer *soa : {&a, &b}) {
      soa->SetAttributeType(ATTR_RED, ATTRDATATYPE_FLOAT);
      soa->SetAttributeType(ATTR_POS, ATTRDATATYPE_VECTOR);
      soa->SetSize(70, 96, 3); // 32 chunks of 3 rows
    }
    a.FillAttr(ATTR_POS, 4.0f);
    for (int s = 0; s < 3; ++s)
      for (int r = 0; r < 96; ++r)
        *a.ElementPointer<float>(ATTR_RED, 69, r, s) = float(r + 1000 * s);
    b.CopyAttrFrom(a, ATTR_RED);
    b.CopyAttrFrom(a, ATTR_POS);
    for (int s = 0; s < 3; ++s)
      for (int r = 0; r < 96; ++r) {
        ASSERT_EQ(*b.ElementPointer<float>(ATTR_RED, 69, r, s), float(r + 1000 * s));
        for (int c = 0; c < 72; ++c)
          ASSERT_EQ(b.ElementPointer<float>(ATTR_POS, c, r, s)[2], 4.0f);
      }
  }
  EXPECT_TRUE(g_pThreadPool->Stop());
}

} // namespace
