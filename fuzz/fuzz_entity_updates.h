// The entity classes, states and update seeds shared by the fuzz targets of
// entity updates (a player's connection and a relay's): two server classes,
// a full update of three entities the deltas refer to, and seeds made with
// the server's encoder.
#pragma once

#include "../tests/fixtures/entity_encode.h"
#include "../tests/fixtures/entity_packet_writer.h"
#include "../tests/fixtures/fixture_dt_props.h"
#include "fuzz_support.h"
#include "networkstringtabledefs.h"
#include "server_class.h"

#include <cstddef>
#include <cstdio>
#include <iterator>
#include <vector>

struct FuzzEntityData {
  int32 m_iValue;
  float m_flCoord;
  float m_vecDir[3];
  char m_szName[32];
  int32 m_iOther;
};

// The server's tables: two classes.

inline SendProp g_SendProps[] = {
    FixtureSendProp(DPT_Int, "value", offsetof(FuzzEntityData, m_iValue), 12, 0, SendProxy_Int32ToInt32),
    FixtureSendProp(DPT_Float, "coord", offsetof(FuzzEntityData, m_flCoord), 0, SPROP_COORDINATE,
                    SendProxy_FloatToFloat),
    FixtureSendProp(DPT_Vector, "dir", offsetof(FuzzEntityData, m_vecDir), 0, SPROP_UNIT_NORMAL,
                    SendProxy_VectorToVector),
    FixtureSendProp(DPT_String, "name", offsetof(FuzzEntityData, m_szName), 0, 0, SendProxy_StringToString),
};
inline SendTable g_SendTable(g_SendProps, int(std::size(g_SendProps)), "DT_FuzzEnt");
inline SendProp g_SendOtherProps[] = {
    FixtureSendProp(DPT_Int, "other", offsetof(FuzzEntityData, m_iOther), 7, SPROP_UNSIGNED,
                    SendProxy_Int32ToInt32),
};
inline SendTable g_SendOtherTable(g_SendOtherProps, 1, "DT_FuzzOther");
inline ServerClass g_ServerOther("CFuzzOther", &g_SendOtherTable);
inline ServerClass g_ServerEnt("CFuzzEnt", &g_SendTable);

// Class indexes in server list order.
inline constexpr int CLASS_OTHER = 0, CLASS_ENT = 1;
inline constexpr int FULL_UPDATE_TICK = 10;

inline EncodedFields Encode(const SendTable *pTable, const FuzzEntityData &data) { return EncodeEntity(pTable, &data); }

inline EncodedFields Delta(const SendTable *pTable, const FuzzEntityData &from, const FuzzEntityData &to) {
  return EntityDelta(pTable, &from, &to);
}

inline FuzzEntityData Data(int value, const char *pName) {
  FuzzEntityData data{};
  data.m_iValue = value;
  data.m_flCoord = float(value) * 0.5f;
  data.m_vecDir[2] = 1.0f;
  snprintf(data.m_szName, sizeof(data.m_szName), "%s", pName);
  data.m_iOther = value & 0x7F;
  return data;
}

// The server's class list in index order, its send tables registered.
inline void RegisterServerClasses() {
  g_ServerOther.m_pNext = &g_ServerEnt;
  g_ServerOther.m_ClassID = CLASS_OTHER;
  g_ServerEnt.m_ClassID = CLASS_ENT;
  SendTable *sendTables[] = {&g_SendOtherTable, &g_SendTable};
  SendTable_Init(sendTables, 2);
}

// Each class's baseline, the all-zero entity, as the "instancebaseline"
// table holds it.
inline void AddClassBaselines(INetworkStringTable *pBaselines) {
  const EncodedFields other = Encode(&g_SendOtherTable, FuzzEntityData{});
  const EncodedFields ent = Encode(&g_SendTable, FuzzEntityData{});
  pBaselines->AddString(true, "0", (other.bits + 7) / 8, other.bytes.data());
  pBaselines->AddString(true, "1", (ent.bits + 7) / 8, ent.bytes.data());
}

// A full update of three entities, the frame deltas refer to.
inline CEntityPacketWriter FullUpdate() {
  CEntityPacketWriter writer(2);
  const EncodedFields a = Delta(&g_SendTable, FuzzEntityData{}, Data(5, "first"));
  writer.EnterPVS(1, CLASS_ENT, 11, a.bytes.data(), a.bits);
  const EncodedFields b = Delta(&g_SendOtherTable, FuzzEntityData{}, Data(9, ""));
  writer.EnterPVS(3, CLASS_OTHER, 13, b.bytes.data(), b.bits);
  const EncodedFields c = Delta(&g_SendTable, FuzzEntityData{}, Data(300, "third"));
  writer.EnterPVS(7, CLASS_ENT, 17, c.bytes.data(), c.bits);
  return writer;
}

// The seeds of both targets: full updates and deltas against the full update.
inline std::vector<FuzzSeed> EntityUpdateSeeds() {
  std::vector<FuzzSeed> seeds;
  auto add = [&seeds](const char *pName, uint8_t flags, const CEntityPacketWriter &writer) {
    FuzzSeed seed{pName, {flags, uint8_t(writer.Headers() & 0xFF), uint8_t(writer.Headers() >> 8)}};
    seed.bytes.insert(seed.bytes.end(), writer.Data(), writer.Data() + writer.Bytes());
    seeds.push_back(seed);
  };

  add("full-update", 0, FullUpdate());
  add("full-update-storing-baselines", 2, FullUpdate());

  CEntityPacketWriter delta(2);
  const EncodedFields changed = Delta(&g_SendTable, Data(5, "first"), Data(6, "renamed"));
  delta.Delta(1, changed.bytes.data(), changed.bits);
  delta.LeavePVS(3, false);
  const EncodedFields entering = Delta(&g_SendOtherTable, FuzzEntityData{}, Data(44, ""));
  delta.EnterPVS(20, CLASS_OTHER, 120, entering.bytes.data(), entering.bits);
  delta.Deletions({7});
  add("delta", 1, delta);

  CEntityPacketWriter fromSet(2);
  const EncodedFields again = Delta(&g_SendTable, FuzzEntityData{}, Data(1, "again"));
  fromSet.EnterPVS(7, CLASS_ENT, 99, again.bytes.data(), again.bits);
  fromSet.LeavePVS(1, true);
  fromSet.Deletions({});
  add("delta-baseline-set-1", 1 | 4, fromSet);
  return seeds;
}
