// Send-property builders: the records they fill, the standard proxies, and
// the bit counts they refuse.
#include "sendtables/dt_send_builders.h"

#include "basis1/utlvector.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>

namespace {

TEST(SendPropBuilders, IntegerTypeBitsAndProxyFollowTheMemberSize) {
  struct Case {
    int size, bits, flags;
    SendValueProxy given;
    SendPropType type;
    int expectedBits;
    SendValueProxy expectedProxy;
  } cases[] = {
      {1, 0, SPROP_UNSIGNED, nullptr, DPT_Int, 8, SendProxy_UInt8ToInt32},
      {1, 0, 0, nullptr, DPT_Int, 8, SendProxy_Int8ToInt32},
      {2, 0, 0, nullptr, DPT_Int, 16, SendProxy_Int16ToInt32},
      {2, 12, SPROP_UNSIGNED, SendProxy_Int16ToInt32, DPT_Int, 12, SendProxy_UInt16ToInt32},
      {4, -1, SPROP_UNSIGNED, nullptr, DPT_Int, 32, SendProxy_Int32ToInt32}, // no unsigned twin
      {8, 0, 0, nullptr, DPT_Int64, 64, SendProxy_Int64ToInt64},
      {3, 5, 0, nullptr, DPT_Int, 5, SendProxy_Int8ToInt32}, // an odd size takes the 8-bit proxy
  };
  for (const Case &c : cases) {
    const SendProp prop = SendPropInt("m_x", 24, c.size, c.bits, c.flags, c.given, 90);
    EXPECT_EQ(prop.m_Type, c.type) << c.size;
    EXPECT_EQ(prop.m_nBits, c.expectedBits) << c.size;
    EXPECT_EQ(prop.m_ProxyFn, c.expectedProxy) << c.size;
    EXPECT_EQ(prop.GetOffset(), 24);
    EXPECT_EQ(prop.m_priority, 90);
  }
}

TEST(SendPropBuilders, FloatRangesAndMultipliers) {
  const SendProp plain = SendPropFloat("f", 0, 4, 10, 0, 0.0f, SENDPROP_HIGH_DEFAULT);
  EXPECT_EQ(plain.m_fHighValue, 1024.0f);
  EXPECT_EQ(plain.m_nBits, 10);
  EXPECT_EQ(plain.m_fHighLowMul, AssignRangeMultiplier(10, 1024.0));

  EXPECT_EQ(SendPropFloat("f", 0, 4, 10, SPROP_OPEN_HIGH, 0.0f, SENDPROP_HIGH_DEFAULT).m_fHighValue, 1023.0f);
  EXPECT_EQ(SendPropFloat("f", 0, 4, 10, SPROP_OPEN_LOW, 0.0f, SENDPROP_HIGH_DEFAULT).m_fLowValue, 1.0f);

  for (int bits : {0, -1, 32}) {
    const SendProp raw = SendPropFloat("f", 0, 4, bits, 0, 5.0f, 9.0f);
    EXPECT_TRUE(raw.m_Flags & SPROP_RAWBITS) << bits;
    EXPECT_EQ(raw.m_nBits, 0) << bits;
    EXPECT_EQ(raw.m_fLowValue, 0.0f);
    EXPECT_EQ(raw.m_fHighValue, 0.0f);
    EXPECT_EQ(raw.m_fHighLowMul, 0.0f);
  }
  // An encoding that ignores the count keeps no count.
  EXPECT_EQ(SendPropFloat("f", 0, 4, 12, SPROP_COORDINATE_MP, 0.0f, 10.0f).m_nBits, 0);
  EXPECT_EQ(std::bit_cast<uint32>(SENDPROP_HIGH_DEFAULT), 0xC7EC9090u);
}

TEST(SendPropBuilders, RangeMultiplierStepsDownUntilTheRangeFits) {
  EXPECT_EQ(AssignRangeMultiplier(8, 0.0), 255.0f);
  EXPECT_EQ(AssignRangeMultiplier(8, 0.0005), 255.0f);
  EXPECT_EQ(AssignRangeMultiplier(8, 255.0), 1.0f);
  // 32 bits: the first guess overshoots 0xFFFFFFFE in float and is stepped down.
  const float m = AssignRangeMultiplier(32, 1.0);
  EXPECT_GT(m, 0.0f);
  EXPECT_LE(double(m), 4294967294.0);
}

TEST(SendPropBuilders, VectorsAndAngles) {
  const SendProp raw = SendPropVector("v", 0, 12, 32, 0, 0.0f, 1.0f);
  EXPECT_EQ(raw.m_Type, DPT_Vector);
  EXPECT_TRUE(raw.m_Flags & SPROP_RAWBITS);
  EXPECT_EQ(raw.m_nBits, 0);
  const SendProp bounded = SendPropVector("v", 0, 12, 8, 0, -1.0f, 1.0f);
  EXPECT_EQ(bounded.m_nBits, 8);
  EXPECT_EQ(bounded.m_fHighLowMul, AssignRangeMultiplier(8, 2.0));

  const SendProp angle = SendPropAngle("a", 0, 4, 13);
  EXPECT_EQ(angle.m_Type, DPT_Float);
  EXPECT_EQ(angle.m_fHighValue, 360.0f - 0.0439453125f);
  EXPECT_NEAR(angle.m_fHighValue, 359.956055f, 1e-4f);
  EXPECT_TRUE(angle.m_Flags & SPROP_OPEN_HIGH);
  const SendProp roundUp = SendPropQAngles("q", 0, 12, 13, SPROP_OPEN_LOW);
  EXPECT_EQ(roundUp.m_Type, DPT_Vector);
  EXPECT_EQ(roundUp.m_fLowValue, 0.0439453125f);
  EXPECT_EQ(roundUp.m_fHighValue, 360.0f);
  // The count stays with an encoding that ignores it.
  EXPECT_EQ(SendPropAngle("a", 0, 4, 10, SPROP_COORDINATE).m_nBits, 10);
}

TEST(SendPropBuilders, DataTableFlagsFollowTheProxyAndOffset) {
  SendTable table;
  struct Case {
    int offset;
    SendTableProxy proxy;
    int flags;
  } cases[] = {
      {0, SendProxy_DataTableToDataTable, SPROP_TABLE_INLINE},
      {12, SendProxy_DataTableToDataTable, SPROP_TABLE_ALWAYS_SENT},
      {0, SendProxy_DataTablePtrToDataTable, SPROP_TABLE_ALWAYS_SENT},
      {0, SendProxy_LengthTable, 0},
  };
  for (const Case &c : cases) {
    const SendProp prop = SendPropDataTable("sub", c.offset, &table, c.proxy);
    EXPECT_EQ(prop.m_Type, DPT_DataTable);
    EXPECT_EQ(prop.m_Flags, c.flags) << c.offset;
    EXPECT_EQ(prop.m_pDataTable, &table);
  }
}

TEST(SendPropBuilders, ArraysExclusionsAndStrings) {
  const SendProp array = SendPropArray(4, 2, "m_list");
  EXPECT_EQ(array.m_Type, DPT_Array);
  EXPECT_EQ(array.m_nElements, 4);
  EXPECT_EQ(array.m_ElementStride, 2);
  EXPECT_EQ(array.m_ProxyFn, SendProxy_Empty);

  const SendProp exclude = SendPropExclude("DT_Base", "m_x");
  EXPECT_EQ(exclude.m_Flags, SPROP_EXCLUDE_MARKER);
  EXPECT_STREQ(exclude.m_pExcludeDTName, "DT_Base");
  EXPECT_STREQ(exclude.m_pVarName, "m_x");

  const SendProp text = SendPropString("m_name", 8, 64);
  EXPECT_EQ(text.m_Type, DPT_String);
  EXPECT_EQ(text.m_nBits, 0);
  EXPECT_EQ(text.m_ProxyFn, SendProxy_StringToString);
}

TEST(SendPropBuilders, FixedArrayIsATableOfNamedElementCopies) {
  const SendProp prop = SendPropArray3("m_slots", 40, 4, 12, SendPropInt("m_slots", 0, 4, 6, SPROP_UNSIGNED));
  ASSERT_NE(prop.m_pDataTable, nullptr);
  EXPECT_EQ(prop.m_Flags, SPROP_TABLE_ALWAYS_SENT);
  EXPECT_STREQ(prop.m_pDataTable->GetName(), "m_slots");
  ASSERT_EQ(prop.m_pDataTable->GetNumProps(), 12);
  const SendProp *pLast = prop.m_pDataTable->GetProp(11);
  EXPECT_STREQ(pLast->m_pVarName, "011");
  EXPECT_EQ(pLast->GetOffset(), 44);
  EXPECT_STREQ(pLast->m_pParentArrayPropName, "m_slots");
  EXPECT_EQ(pLast->m_nBits, 6);
  ASSERT_NE(prop.m_pArrayProp, nullptr);
  EXPECT_EQ(prop.m_pArrayProp->m_nBits, 6);

  EXPECT_STREQ(SendPropElementName(999), "999");
  EXPECT_STREQ(SendPropElementName(1023), "1023");
}

TEST(SendPropBuilders, GrowableVectorHasALengthTableAndOneElementEach) {
  struct Holder {
    int m_iFirst;
    CUtlVector<int> m_List;
  };
  const SendProp prop =
      SendPropUtlVector("m_List", offsetof(Holder, m_List), sizeof(int), UtlVectorSendAccessFor<CUtlVector<int>>(),
                        16, SendPropInt("m_List", 0, 4, 7));
  const SendTable *pTable = prop.m_pDataTable;
  ASSERT_NE(pTable, nullptr);
  EXPECT_STREQ(pTable->GetName(), "_ST_m_List_16");
  ASSERT_EQ(pTable->GetNumProps(), 17);
  const SendProp *pLength = pTable->GetProp(0);
  EXPECT_STREQ(pLength->m_pVarName, "lengthproxy");
  EXPECT_EQ(pLength->m_DataTableProxyFn, SendProxy_LengthTable);
  ASSERT_NE(pLength->m_pDataTable, nullptr);
  EXPECT_STREQ(pLength->m_pDataTable->GetName(), "_LPT_m_List_16");
  EXPECT_STREQ(pLength->m_pDataTable->GetProp(0)->m_pVarName, "lengthprop16");
  EXPECT_EQ(pLength->m_pDataTable->GetProp(0)->m_nBits, 5);
  EXPECT_STREQ(pTable->GetProp(16)->m_pVarName, "015");
  EXPECT_EQ(pTable->GetProp(16)->m_ElementStride, 15);

  // The proxies read the vector through the record: count capped at the
  // maximum, elements past the count sent as zero.
  Holder holder;
  holder.m_iFirst = 0;
  for (int i = 0; i < 20; ++i)
    holder.m_List.AddToTail(100 + i);
  DVariant value;
  pLength->m_pDataTable->GetProp(0)->m_ProxyFn(pLength->m_pDataTable->GetProp(0), &holder, &holder, &value, 0, 1);
  EXPECT_EQ(value.m_Int, 16);
  pTable->GetProp(3)->m_ProxyFn(pTable->GetProp(3), &holder, &holder, &value, 0, 1);
  EXPECT_EQ(value.m_Int, 102);
  holder.m_List.RemoveMultiple(1, 19);
  value.m_Int = -1;
  pTable->GetProp(3)->m_ProxyFn(pTable->GetProp(3), &holder, &holder, &value, 0, 1);
  EXPECT_EQ(value.m_Int, 0);
}

TEST(SendPropBuilders, AnglesFoldIntoOneTurnAtSixteenBits) {
  struct Case {
    float angle, folded;
  } cases[] = {
      {0.0f, 0.0f},      {90.0f, 90.0f},       {360.0f, 0.0f},
      {-90.0f, 270.0f},  {725.0f, 5.0f},       {1e30f, 0.0f},
      {NAN, 0.0f},       {INFINITY, 0.0f},     {0.001f, 0.0f}, // under one step
  };
  for (const Case &c : cases) {
    DVariant out;
    SendProxy_AngleToFloat(nullptr, nullptr, &c.angle, &out, 0, 0);
    EXPECT_NEAR(out.m_Float, c.folded, 0.006f) << c.angle;
    EXPECT_GE(out.m_Float, 0.0f);
    EXPECT_LT(out.m_Float, 360.0f);
  }
  const float angles[3] = {-90.0f, 450.0f, 10.0f};
  DVariant out;
  SendProxy_QAngles(nullptr, nullptr, angles, &out, 0, 0);
  EXPECT_NEAR(out.m_Vector[0], 270.0f, 0.006f);
  EXPECT_NEAR(out.m_Vector[1], 90.0f, 0.006f);
  EXPECT_NEAR(out.m_Vector[2], 10.0f, 0.006f);
}

void *KeepPointer(const SendProp *, const void *, const void *pData, ProxyRecipients *, int) {
  return const_cast<void *>(pData);
}
CNonModifiedPointerProxy g_KeepPointerNode(KeepPointer);

TEST(SendPropBuilders, StandardProxiesInTheirOrder) {
  const StandardSendProxies *pProxies = GetStandardSendProxies();
  const SendValueProxy expected[] = {
      SendProxy_Int8ToInt32,  SendProxy_Int16ToInt32,  SendProxy_Int32ToInt32, SendProxy_Int64ToInt64,
      SendProxy_UInt8ToInt32, SendProxy_UInt16ToInt32, SendProxy_Int32ToInt32, SendProxy_Int64ToInt64,
      SendProxy_FloatToFloat, SendProxy_VectorToVector,
  };
  const SendValueProxy got[] = {
      pProxies->m_Int8ToInt32,  pProxies->m_Int16ToInt32,  pProxies->m_Int32ToInt32, pProxies->m_Int64ToInt64,
      pProxies->m_UInt8ToInt32, pProxies->m_UInt16ToInt32, pProxies->m_UInt32ToInt32, pProxies->m_UInt64ToInt64,
      pProxies->m_FloatToFloat, pProxies->m_VectorToVector,
  };
  for (size_t i = 0; i < std::size(expected); ++i)
    EXPECT_EQ(got[i], expected[i]) << i;
  EXPECT_EQ(pProxies->m_DataTableToDataTable, SendProxy_DataTableToDataTable);

  // The list the table points at holds every node the library constructed.
  bool bFound = false;
  for (CNonModifiedPointerProxy *p = *pProxies->m_ppNonModifiedPointerProxies; p; p = p->m_pNext)
    bFound |= p == &g_KeepPointerNode && p->m_Fn == KeepPointer;
  EXPECT_TRUE(bFound);
}

using SendPropBuildersDeathTest = ::testing::Test;

TEST_F(SendPropBuildersDeathTest, BitCountsTheEngineCannotEncodeAreRefused) {
  EXPECT_DEATH(SendPropInt("m_wide", 0, 4, 33), "SendPropInt\\( m_wide \\): 33 bits do not fit");
  EXPECT_DEATH(SendPropInt("m_short64", 0, 8, 20), "SendPropInt\\( m_short64 \\): 20 bits");
  EXPECT_DEATH(SendPropInt("m_nosize", 0), "SendPropInt\\( m_nosize \\): -8 bits");
  EXPECT_DEATH(SendPropFloat("m_f", 0, 4, 40, 0, 0.0f, 1.0f), "SendPropFloat\\( m_f \\): 40 bits");
  EXPECT_DEATH(SendPropVector("m_v", 0, 12, 33, 0, 0.0f, 1.0f), "SendPropVector\\( m_v \\): 33 bits");
  EXPECT_DEATH(SendPropAngle("m_a", 0, 4, -3), "SendPropAngle\\( m_a \\): -3 bits");
  EXPECT_DEATH(SendPropArray3("m_big", 0, 4, 1025, SendPropInt("m_big", 0, 4)), "1025 elements");
  // At the limits they are kept.
  EXPECT_EQ(SendPropInt("m_ok", 0, 4, 32).m_nBits, 32);
  EXPECT_EQ(SendPropInt("m_ok64", 0, 8, 33).m_nBits, 33);
  EXPECT_EQ(SendPropInt("m_ok64u", 0, 8, 32, SPROP_UNSIGNED).m_nBits, 32);
}

TEST_F(SendPropBuildersDeathTest, FloatOnAPlainNetworkVectorIsFatal) {
  EXPECT_DEATH(SendPropFloat("m_vec.x", 8 | SENDPROP_NETWORKVECTOR, 4, 10, 0, 0.0f, 1.0f),
               "SendPropFloat\\( m_vec.x \\) is referencing a CNetworkVector");
  const SendProp xyz = SendPropFloat("m_vec.x", 8 | SENDPROP_NETWORKVECTOR | SENDPROP_NETWORKVECTORXYZ, 4, 10, 0,
                                     0.0f, 1.0f);
  EXPECT_EQ(xyz.GetOffset(), 8);
}

} // namespace
