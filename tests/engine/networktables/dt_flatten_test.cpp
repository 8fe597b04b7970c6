// Send-table flattening: the flat order, nodes and CRC the client repeats.
#include "dt_test_util.h"

#include <memory>

namespace {

class DtFlattenTest : public ::testing::Test {
protected:
  void TearDown() override { SendTable_Term(); }

  std::vector<std::string> Flatten(SendTable &table) {
    m_Precalc = std::make_unique<CSendTablePrecalc>();
    EXPECT_TRUE(m_Precalc->SetupFlatPropertyArray(&table, true));
    m_Precalc->m_pSendTable = nullptr; // the tests' tables may go first
    return FlatNames(m_Precalc.get());
  }
  std::unique_ptr<CSendTablePrecalc> m_Precalc;
};

TEST_F(DtFlattenTest, PriorityExchangeIsNotOrderPreserving) {
  struct Case {
    std::vector<SendProp> props;
    std::vector<std::string> expected;
  } cases[] = {
      {{DtProp(DPT_Int, "A", 4), DtProp(DPT_Int, "B", 4), DtProp(DPT_Int, "C", 4, 0, 64)}, {"C", "B", "A"}},
      // FREQUENT joins the 64 group only from a higher priority.
      {{DtProp(DPT_Int, "low", 4, 0, 5), DtProp(DPT_Int, "hot", 4, SPROP_FREQUENT, 200),
        DtProp(DPT_Int, "ten", 4, SPROP_FREQUENT, 10)},
       {"low", "ten", "hot"}},
  };
  for (Case &c : cases) {
    SendTable table(c.props.data(), int(c.props.size()), "DT_Order");
    EXPECT_EQ(Flatten(table), c.expected);
  }
}

TEST_F(DtFlattenTest, NestedTablesComeFirstInlineTablesInPlace) {
  SendProp innerProps[] = {DtProp(DPT_Int, "i1", 4), DtProp(DPT_Int, "i2", 4)};
  SendTable inner(innerProps, 2, "DT_Inner");
  SendProp inlineProps[] = {DtProp(DPT_Int, "n1", 4)};
  SendTable inlined(inlineProps, 1, "DT_Inlined");
  SendProp outerProps[] = {DtProp(DPT_Int, "o1", 4), DtProp(DPT_DataTable, "in"),
                           DtProp(DPT_DataTable, "sub"), DtProp(DPT_Int, "o2", 4),
                           DtProp(DPT_Int, "skip", 4, SPROP_EXCLUDE_MARKER)};
  outerProps[1].m_pDataTable = &inlined;
  outerProps[1].m_Flags = SPROP_TABLE_INLINE;
  outerProps[2].m_pDataTable = &inner;
  outerProps[4].m_pExcludeDTName = "dt_inner"; // exclusions ignore case
  outerProps[4].m_pVarName = "I2";
  SendTable outer(outerProps, 5, "DT_Outer");

  EXPECT_EQ(Flatten(outer), (std::vector<std::string>{"i1", "o1", "n1", "o2"}));
  EXPECT_EQ(m_Precalc->GetNumNodes(), 2);
  EXPECT_EQ(m_Precalc->GetPropNode(0), 1);
  EXPECT_EQ(m_Precalc->GetPropNode(1), 0);
  EXPECT_EQ(m_Precalc->GetNumDataTableProxies(), 1);
  const CSendTreeNode *pChild = m_Precalc->GetRootNode()->GetChild(0);
  EXPECT_EQ(pChild->m_iFirstRecursiveProp, 0);
  EXPECT_EQ(pChild->m_nRecursiveProps, 1);
  EXPECT_EQ(m_Precalc->GetRootNode()->m_nRecursiveProps, 4);
  ASSERT_EQ(m_Precalc->m_ProxyPaths[1].m_nSteps, 1);
  EXPECT_EQ(m_Precalc->m_ProxyPathSteps[m_Precalc->m_ProxyPaths[1].m_iFirstStep].m_iProxy, 1);
}

// A chain of tables, each nesting the next: depth + 1 nodes.
struct Chain {
  explicit Chain(int nTables) : props(nTables), tables(nTables) {
    for (int i = nTables - 1; i >= 0; --i) {
      props[i] = DtProp(DPT_DataTable, "next");
      props[i].m_pDataTable = i + 1 < nTables ? &tables[i + 1] : nullptr;
      tables[i] = SendTable(&props[i], i + 1 < nTables ? 1 : 0, "DT_Chain");
    }
  }
  std::vector<SendProp> props;
  std::vector<SendTable> tables;
};

TEST_F(DtFlattenTest, SixtyFourNodesFlattenSixtyFiveAreFatal) {
  Chain ok(64);
  Flatten(ok.tables[0]);
  EXPECT_EQ(m_Precalc->GetNumNodes(), 64);
  Chain tooMany(65);
  EXPECT_DEATH(Flatten(tooMany.tables[0]), "Too many proxies for datatable DT_Chain.");
  // A rebuilt (received) table fails with a warning instead.
  CSendTablePrecalc precalc;
  EXPECT_FALSE(precalc.SetupFlatPropertyArray(&tooMany.tables[0], false));
}

TEST_F(DtFlattenTest, FixtureTablesFlattenToAStableOrderAndCRC) {
  const FixtureGameLibraries &libs = LoadFixtureGameLibraries();
  ASSERT_NE(libs.m_pServer, nullptr);
  std::vector<SendTable *> tables;
  for (ServerClass *pClass = libs.m_pServer->GetAllServerClasses(); pClass; pClass = pClass->m_pNext)
    tables.push_back(pClass->m_pTable);
  ASSERT_EQ(tables.size(), 3u);

  ASSERT_TRUE(SendTable_Init(tables.data(), int(tables.size())));
  EXPECT_EQ(FlatNames(tables[0]->m_pPrecalc),
            (std::vector<std::string>{"m_nFlags", "m_flCell", "m_flMP", "m_flMPLow", "m_flMPInt", "m_flRaw",
                                      "m_vecDir", "m_iHealth", "M_VECORIGIN", "m_flSpeed", "m_flNormal",
                                      "m_szName", "m_iAmmo", "m_llBig", "m_ullUnsigned", "m_vecXY"}));
  EXPECT_EQ(FlatNames(tables[1]->m_pPrecalc),
            (std::vector<std::string>{"m_iArmor", "m_nFlags", "m_flMP", "m_flMPLow", "m_flMPInt", "m_flRaw",
                                      "m_vecDir", "m_iHealth", "M_VECORIGIN", "m_flCell", "m_szName",
                                      "m_iAmmo", "m_llBig", "m_ullUnsigned", "m_vecXY", "m_flNormal"}));
  EXPECT_EQ(SendTable_GetNumFlatProps(tables[2]), 8);
  // The light's inner table is always sent; the base's has a proxy of its own.
  EXPECT_EQ(tables[0]->m_pPrecalc->GetNumDataTableProxies(), 1);
  EXPECT_EQ(tables[2]->m_pPrecalc->GetNumDataTableProxies(), 0);

  const uint32 crc = SendTable_GetCRC();
  EXPECT_EQ(crc, 0x5a889642u) << std::hex << crc; // changes only when the fixture tables do
  EXPECT_DEATH(SendTable_Init(tables.data(), int(tables.size())), "SendTable_Init: called twice.");
  SendTable_Term();
  EXPECT_EQ(SendTable_GetCRC(), 0u);
  EXPECT_EQ(tables[0]->m_pPrecalc, nullptr);
  ASSERT_TRUE(SendTable_Init(tables.data(), int(tables.size())));
  EXPECT_EQ(SendTable_GetCRC(), crc);
}

TEST_F(DtFlattenTest, BrokenTablesAreFatal) {
  SendProp arrayFirst[] = {DtProp(DPT_Array, "arr")};
  SendTable a(arrayFirst, 1, "DT_A");
  EXPECT_DEATH(Flatten(a), "SetupArrayProps_R: array prop 'arr' is at index zero.");
  SendProp badCount[] = {DtProp(DPT_Int, "x", 4)};
  badCount[0].m_nElements = 3;
  SendTable b(badCount, 1, "DT_B");
  EXPECT_DEATH(Flatten(b), "Prop DT_B/x has an invalid element count for a non-array.");
}

} // namespace
