// Snapshots of a tiny game for the packing and delta-writing tests: two
// server classes (ids 0 and 1, so 2 class bits); class 1's table sends one
// unsigned 8-bit integer "m_nValue". Entities live in the test; snapshots and
// packed entities come from the engine's snapshot manager, and the class
// baselines from the game server's "instancebaseline" table.
#pragma once

#include "engine/networktables/dt_test_util.h"
#include "engine/server/game_server_reset.h"

#include "client/clientframe.h"
#include "networktables/dt.h"
#include "networktables/dt_delta.h"
#include "networktables/dt_encode.h"
#include "networktables/networkstringtablecontainer.h"
#include "networktables/packed_entity.h"
#include "server/changeframelist.h"
#include "server/framesnapshot.h"
#include "server/server.h"

#include "networkstringtabledefs.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

struct WireValueEntity {
  int32 m_nValue = 0;
};

inline SendProp WireValueProp() {
  SendProp prop = DtProp(DPT_Int, "m_nValue", 8, SPROP_UNSIGNED);
  prop.m_Offset = int(offsetof(WireValueEntity, m_nValue));
  prop.m_ProxyFn = SendProxy_Int32ToInt32;
  return prop;
}

class SnapshotTest : public testing::Test {
protected:
  void SetUp() override {
    ResetGameServer();
    m_OtherProps[0] = WireValueProp();
    m_ValueProps[0] = WireValueProp();
    m_OtherTable.Construct(m_OtherProps, 1, "DT_WireOther");
    m_ValueTable.Construct(m_ValueProps, 1, "DT_WireValue");
    SendTable *tables[] = {&m_OtherTable, &m_ValueTable};
    ASSERT_TRUE(SendTable_Init(tables, 2));
    m_OtherClass.m_ClassID = 0;
    m_ValueClass.m_ClassID = 1;
    sv.m_nServerClasses = 2;
    sv.m_nServerClassBits = 2;

    networkStringTableContainerServer->AllowCreation(true);
    INetworkStringTable *pBaselines =
        networkStringTableContainerServer->CreateStringTable("instancebaseline", 64);
    networkStringTableContainerServer->AllowCreation(false);
    ASSERT_NE(pBaselines, nullptr);
    sv.m_pInstanceBaselineTable = pBaselines;
    for (ServerClass *pClass : {&m_OtherClass, &m_ValueClass}) {
      const EncodedValueState state = Encode(pClass, WireValueEntity{});
      pClass->m_InstanceBaselineIndex = pBaselines->AddString(true, std::to_string(pClass->m_ClassID).c_str(),
                                                              state.Bytes(), state.data.data());
    }
  }

  void TearDown() override {
    for (CFrameSnapshot *pSnapshot : m_Snapshots)
      framesnapshotmanager.DropReference(pSnapshot);
    m_Snapshots.clear();
    framesnapshotmanager.LevelChanged();
    networkStringTableContainerServer->RemoveAllTables();
    SendTable_Term();
    ResetGameServer();
  }

  struct EncodedValueState {
    std::vector<unsigned char> data = std::vector<unsigned char>(256);
    int bits = 0;
    int Bytes() const { return (bits + 7) / 8; }
  };
  static EncodedValueState Encode(ServerClass *pClass, const WireValueEntity &entity) {
    EncodedValueState state;
    bf_write buf(state.data.data(), int(state.data.size()));
    CUtlVector<ProxyRecipients> recipients;
    EXPECT_TRUE(SendTable_Encode(pClass->m_pTable, &entity, &buf, 0, &recipients, false));
    state.bits = buf.GetNumBitsWritten();
    return state;
  }

  // A snapshot of nSlots slots at tick; the test owns one reference.
  CFrameSnapshot *NewSnapshot(int tick, int nSlots) {
    CFrameSnapshot *pSnapshot = framesnapshotmanager.NewEmptySnapshot(tick, nSlots);
    m_Snapshots.push_back(pSnapshot);
    return pSnapshot;
  }
  void Occupy(CFrameSnapshot *pSnapshot, int index, int serial, ServerClass *pClass = nullptr) {
    pSnapshot->m_pSlots[index].m_pSlotClass = pClass ? pClass : &m_ValueClass;
    pSnapshot->m_pSlots[index].m_iSerial = serial;
  }
  // Packs an entity into a slot as the packer does for a new state: the
  // change frame list continues the previous packet's when there is one.
  PackedEntity *Pack(CFrameSnapshot *pSnapshot, int index, const WireValueEntity &entity) {
    ServerClass *pClass = pSnapshot->m_pSlots[index].m_pSlotClass;
    const EncodedValueState state = Encode(pClass, entity);
    PackedEntity *pPrev =
        framesnapshotmanager.FindPreviousPacket(index, pSnapshot->m_pSlots[index].m_iSerial);
    IChangeFrameList *pList = nullptr;
    if (pPrev) {
      int changed[MAX_DATATABLE_PROPS];
      const int nChanged =
          SendTable_CalcDelta(pClass->m_pTable, pPrev->GetData(), pPrev->GetNumBits(), state.data.data(),
                              state.bits, changed, MAX_DATATABLE_PROPS, index);
      pList = pPrev->SnagChangeFrameList();
      pList->StampChangeTick(changed, nChanged, pSnapshot->m_iTick);
    } else {
      pList = CreateChangeFrameList(SendTable_GetNumFlatProps(pClass->m_pTable), pSnapshot->m_iTick);
    }
    PackedEntity *pPacked = framesnapshotmanager.NewPackedEntity(pSnapshot, index);
    pPacked->SetChangeFrameList(pList);
    pPacked->SetServerAndClientClass(pClass, nullptr);
    pPacked->AllocAndCopyPadded(state.data.data(), state.Bytes());
    return pPacked;
  }
  bool Reuse(CFrameSnapshot *pSnapshot, int index) {
    return framesnapshotmanager.ReusePreviousPacket(pSnapshot, index, pSnapshot->m_pSlots[index].m_iSerial);
  }

  SendProp m_OtherProps[1];
  SendProp m_ValueProps[1];
  SendTable m_OtherTable;
  SendTable m_ValueTable;
  ServerClass m_OtherClass{"CWireOther", &m_OtherTable};
  ServerClass m_ValueClass{"CWireValue", &m_ValueTable};
  std::vector<CFrameSnapshot *> m_Snapshots;
};
