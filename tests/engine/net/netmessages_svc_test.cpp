// Server-to-client messages: every class round-trips through a bit stream,
// reaches its handler operation, and survives truncated and random input.
#include "net/netmessages_catalogue.h"
#include "net/netmessages_svc.h"

#include "basis1/keyvalues.h"
#include "basis1/utlbuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Backing memory for the payload writers of the messages a test builds.
bf_write &PayloadOut(bf_write &out, int nBits, uint32 seed) {
  static std::deque<std::vector<uint8>> s_Store;
  std::vector<uint8> &bytes = s_Store.emplace_back((nBits + 7) / 8 + 4, 0);
  out.StartWriting(bytes.data(), int(bytes.size()));
  for (int i = 0; i < nBits; ++i)
    out.WriteOneBit(((i * 7 + seed) % 5) < 2);
  return out;
}

// The payload a reader received holds exactly the bits PayloadOut wrote.
void ExpectPayload(bf_read in, int nBits, uint32 seed) {
  for (int i = 0; i < nBits; ++i)
    ASSERT_EQ(in.ReadOneBit(), ((i * 7 + seed) % 5) < 2 ? 1 : 0) << "bit " << i;
  EXPECT_FALSE(in.IsOverflowed());
  in.ReadOneBit(); // the reader ends with the payload
  in.ReadOneBit();
  EXPECT_TRUE(in.IsOverflowed() || in.GetNumBitsLeft() < 0);
}

struct RoundTripCase {
  const char *name;
  std::function<INetMessage *()> make;                                // filled for sending
  std::function<INetMessage *()> fresh;                               // empty, for reading
  std::function<void(const INetMessage &, const INetMessage &)> same; // sent, received
  const char *text;                                                   // the receiver's ToString
};

template <class T> const T &As(const INetMessage &m) { return static_cast<const T &>(m); }

template <class T> std::function<INetMessage *()> Fresh() {
  return [] { return new T; };
}

KeyValues *MenuTree() {
  auto *kv = new KeyValues("options");
  kv->SetString("title", "Pick one");
  kv->SetInt("level", 2);
  return kv;
}

std::vector<RoundTripCase> RoundTripCases() {
  std::vector<RoundTripCase> cases;
  cases.push_back({"ServerInfo",
                   [] {
                     auto *m = new SVC_ServerInfo;
                     m->m_nProtocol = -3;
                     m->m_nServerCount = -70000;
                     m->m_bIsRelay = true;
                     m->m_bIsDedicated = true;
                     m->m_nClientCRC = 0xFFFFFFFFu;
                     m->m_nStringTableCRC = 0x89ABCDEFu;
                     m->m_nMaxClasses = 65535;
                     m->m_nMapCRC = 0x01020304u;
                     m->m_nPlayerSlot = 7;
                     m->m_nMaxClients = 255;
                     m->m_fTickInterval = 0.015f;
                     m->m_cOS = 'w';
                     strcpy(m->m_szGameDir, "marrowfen");
                     strcpy(m->m_szMapName, "fen_01");
                     strcpy(m->m_szSkyName, "sky_mire");
                     strcpy(m->m_szHostName, "Host \"A\"");
                     return m;
                   },
                   Fresh<SVC_ServerInfo>(),
                   [](const INetMessage &a, const INetMessage &b) {
                     auto &s = As<SVC_ServerInfo>(a), &r = As<SVC_ServerInfo>(b);
                     EXPECT_EQ(r.m_nProtocol, s.m_nProtocol);
                     EXPECT_EQ(r.m_nServerCount, s.m_nServerCount);
                     EXPECT_EQ(r.m_bIsRelay, s.m_bIsRelay);
                     EXPECT_EQ(r.m_bIsDedicated, s.m_bIsDedicated);
                     EXPECT_EQ(r.m_nClientCRC, s.m_nClientCRC);
                     EXPECT_EQ(r.m_nStringTableCRC, s.m_nStringTableCRC);
                     EXPECT_EQ(r.m_nMaxClasses, s.m_nMaxClasses);
                     EXPECT_EQ(r.m_nMapCRC, s.m_nMapCRC);
                     EXPECT_EQ(r.m_nPlayerSlot, s.m_nPlayerSlot);
                     EXPECT_EQ(r.m_nMaxClients, s.m_nMaxClients);
                     EXPECT_EQ(r.m_fTickInterval, s.m_fTickInterval);
                     EXPECT_EQ(r.m_cOS, s.m_cOS);
                     EXPECT_STREQ(r.m_szGameDir, s.m_szGameDir);
                     EXPECT_STREQ(r.m_szMapName, s.m_szMapName);
                     EXPECT_STREQ(r.m_szSkyName, s.m_szSkyName);
                     EXPECT_STREQ(r.m_szHostName, s.m_szHostName);
                   },
                   "svc_ServerInfo: game \"marrowfen\", map \"fen_01\", max 255"});
  cases.push_back({"SendTable",
                   [] {
                     auto *m = new SVC_SendTable;
                     m->m_bNeedsDecoder = true;
                     PayloadOut(m->m_DataOut, 77, 1);
                     return m;
                   },
                   Fresh<SVC_SendTable>(),
                   [](const INetMessage &, const INetMessage &b) {
                     auto &r = As<SVC_SendTable>(b);
                     EXPECT_TRUE(r.m_bNeedsDecoder);
                     EXPECT_EQ(r.m_nLength, 77);
                     ExpectPayload(r.m_DataIn, 77, 1);
                   },
                   "svc_SendTable: needs Decoder yes,bytes 10"});
  cases.push_back({"ClassInfo",
                   [] {
                     auto *m = new SVC_ClassInfo;
                     for (int i = 0; i < 3; ++i) {
                       SVC_ClassInfo::class_t &c = m->m_Classes[m->m_Classes.AddToTail()];
                       c.classID = 2 - i;
                       snprintf(c.classname, sizeof(c.classname), "CClass%d", i);
                       snprintf(c.datatablename, sizeof(c.datatablename), "DT_Class%d", i);
                     }
                     return m;
                   },
                   Fresh<SVC_ClassInfo>(),
                   [](const INetMessage &a, const INetMessage &b) {
                     auto &s = As<SVC_ClassInfo>(a), &r = As<SVC_ClassInfo>(b);
                     EXPECT_FALSE(r.m_bCreateOnClient);
                     EXPECT_EQ(r.m_nNumServerClasses, 3);
                     ASSERT_EQ(r.m_Classes.Count(), 3);
                     for (int i = 0; i < 3; ++i) {
                       EXPECT_EQ(r.m_Classes[i].classID, s.m_Classes[i].classID);
                       EXPECT_STREQ(r.m_Classes[i].classname, s.m_Classes[i].classname);
                       EXPECT_STREQ(r.m_Classes[i].datatablename, s.m_Classes[i].datatablename);
                     }
                   },
                   "svc_ClassInfo: num 3, full update"});
  cases.push_back({"ClassInfoCreateOnClient",
                   [] {
                     auto *m = new SVC_ClassInfo;
                     m->m_bCreateOnClient = true;
                     m->m_nNumServerClasses = 300;
                     return m;
                   },
                   Fresh<SVC_ClassInfo>(),
                   [](const INetMessage &, const INetMessage &b) {
                     auto &r = As<SVC_ClassInfo>(b);
                     EXPECT_TRUE(r.m_bCreateOnClient);
                     EXPECT_EQ(r.m_nNumServerClasses, 300);
                     EXPECT_EQ(r.m_Classes.Count(), 0);
                   },
                   "svc_ClassInfo: num 300, use client classes"});
  cases.push_back(
      {"SetPause",
       [] {
         auto *m = new SVC_SetPause;
         m->m_bPaused = true;
         return m;
       },
       Fresh<SVC_SetPause>(),
       [](const INetMessage &, const INetMessage &b) { EXPECT_TRUE(As<SVC_SetPause>(b).m_bPaused); },
       "svc_SetPause: paused"});
  cases.push_back({"CreateStringTable",
                   [] {
                     auto *m = new SVC_CreateStringTable;
                     m->m_szTableName = "modelprecache";
                     m->m_nMaxEntries = 1024;
                     m->m_nNumEntries = 1024;
                     m->m_bUserDataFixedSize = true;
                     m->m_nUserDataSize = 4095;
                     m->m_nUserDataSizeBits = 15;
                     m->m_bDataCompressed = true;
                     m->m_bIsFilenames = true;
                     PayloadOut(m->m_DataOut, 801, 2);
                     return m;
                   },
                   Fresh<SVC_CreateStringTable>(),
                   [](const INetMessage &, const INetMessage &b) {
                     auto &r = As<SVC_CreateStringTable>(b);
                     EXPECT_STREQ(r.m_szTableName, "modelprecache");
                     EXPECT_EQ(r.m_nMaxEntries, 1024);
                     EXPECT_EQ(r.m_nNumEntries, 1024);
                     EXPECT_TRUE(r.m_bUserDataFixedSize);
                     EXPECT_EQ(r.m_nUserDataSize, 4095);
                     EXPECT_EQ(r.m_nUserDataSizeBits, 15);
                     EXPECT_TRUE(r.m_bDataCompressed);
                     EXPECT_TRUE(r.m_bIsFilenames);
                     EXPECT_EQ(r.m_nLength, 801);
                     ExpectPayload(r.m_DataIn, 801, 2);
                   },
                   "svc_CreateStringTable: table modelprecache, entries 1024, bytes 101 userdatasize 4095 "
                   "userdatabits 15"});
  cases.push_back({"UpdateStringTable",
                   [] {
                     auto *m = new SVC_UpdateStringTable;
                     m->m_nTableID = 31;
                     m->m_nChangedEntries = 65535;
                     PayloadOut(m->m_DataOut, 9, 3);
                     return m;
                   },
                   Fresh<SVC_UpdateStringTable>(),
                   [](const INetMessage &, const INetMessage &b) {
                     auto &r = As<SVC_UpdateStringTable>(b);
                     EXPECT_EQ(r.m_nTableID, 31);
                     EXPECT_EQ(r.m_nChangedEntries, 65535);
                     ExpectPayload(r.m_DataIn, 9, 3);
                   },
                   "svc_UpdateStringTable: table 31, changed 65535, bytes 2"});
  cases.push_back({"VoiceInit",
                   [] {
                     auto *m = new SVC_VoiceInit;
                     m->m_szVoiceCodec = "vaudio_speex";
                     m->m_nQuality = 255;
                     return m;
                   },
                   Fresh<SVC_VoiceInit>(),
                   [](const INetMessage &, const INetMessage &b) {
                     EXPECT_STREQ(As<SVC_VoiceInit>(b).m_szVoiceCodec, "vaudio_speex");
                     EXPECT_EQ(As<SVC_VoiceInit>(b).m_nQuality, 255);
                   },
                   "svc_VoiceInit: codec \"vaudio_speex\", qualitty 255"});
  cases.push_back({"VoiceInitWithoutCodec", Fresh<SVC_VoiceInit>(), Fresh<SVC_VoiceInit>(),
                   [](const INetMessage &, const INetMessage &b) {
                     EXPECT_STREQ(As<SVC_VoiceInit>(b).m_szVoiceCodec, "svc_voiceinit NULL");
                   },
                   "svc_VoiceInit: codec \"svc_voiceinit NULL\", qualitty 0"});
  cases.push_back({"VoiceData",
                   [] {
                     auto *m = new SVC_VoiceData;
                     m->m_nFromClient = 200;
                     m->m_bProximity = true;
                     m->m_bHearing = true;
                     PayloadOut(m->m_DataOut, 1000, 4);
                     return m;
                   },
                   Fresh<SVC_VoiceData>(),
                   [](const INetMessage &, const INetMessage &b) {
                     auto &r = As<SVC_VoiceData>(b);
                     EXPECT_EQ(r.m_nFromClient, 200);
                     EXPECT_TRUE(r.m_bProximity);
                     EXPECT_TRUE(r.m_bHearing);
                     ExpectPayload(r.m_DataIn, 1000, 4);
                   },
                   "svc_VoiceData: client 200, bytes 125"});
  cases.push_back({"Print", [] { return new SVC_Print("hello\nworld"); }, Fresh<SVC_Print>(),
                   [](const INetMessage &, const INetMessage &b) {
                     EXPECT_STREQ(As<SVC_Print>(b).m_szText, "hello\nworld");
                   },
                   "svc_Print: \"hello\nworld\""});
  cases.push_back({"PrintWithoutText", Fresh<SVC_Print>(), Fresh<SVC_Print>(),
                   [](const INetMessage &, const INetMessage &b) {
                     EXPECT_STREQ(As<SVC_Print>(b).m_szText, " svc_print NULL");
                   },
                   "svc_Print: \" svc_print NULL\""});
  cases.push_back({"SoundsReliable",
                   [] {
                     auto *m = new SVC_Sounds;
                     m->m_bReliableSound = true;
                     m->m_nNumSounds = 9; // not sent: a reliable message holds one
                     PayloadOut(m->m_DataOut, 255, 5);
                     return m;
                   },
                   Fresh<SVC_Sounds>(),
                   [](const INetMessage &, const INetMessage &b) {
                     auto &r = As<SVC_Sounds>(b);
                     EXPECT_TRUE(r.m_bReliableSound);
                     EXPECT_EQ(r.m_nNumSounds, 1);
                     ExpectPayload(r.m_DataIn, 255, 5);
                   },
                   "svc_Sounds: number 1, reliable, bytes 32"});
  cases.push_back({"SoundsUnreliable",
                   [] {
                     auto *m = new SVC_Sounds;
                     m->m_nNumSounds = 255;
                     PayloadOut(m->m_DataOut, 300, 6);
                     return m;
                   },
                   Fresh<SVC_Sounds>(),
                   [](const INetMessage &, const INetMessage &b) {
                     auto &r = As<SVC_Sounds>(b);
                     EXPECT_FALSE(r.m_bReliableSound);
                     EXPECT_EQ(r.m_nNumSounds, 255);
                     ExpectPayload(r.m_DataIn, 300, 6);
                   },
                   "svc_Sounds: number 255, bytes 38"});
  cases.push_back(
      {"SetView",
       [] {
         auto *m = new SVC_SetView;
         m->m_nEntityIndex = 2047;
         return m;
       },
       Fresh<SVC_SetView>(),
       [](const INetMessage &, const INetMessage &b) { EXPECT_EQ(As<SVC_SetView>(b).m_nEntityIndex, 2047); },
       "svc_SetView: view entity 2047"});
  cases.push_back({"FixAngle",
                   [] {
                     auto *m = new SVC_FixAngle;
                     m->m_bRelative = true;
                     m->m_Angle.Init(90.0f, 180.0f, 270.0f); // exact in 16-bit angles
                     return m;
                   },
                   Fresh<SVC_FixAngle>(),
                   [](const INetMessage &, const INetMessage &b) {
                     EXPECT_TRUE(As<SVC_FixAngle>(b).m_bRelative);
                     EXPECT_EQ(As<SVC_FixAngle>(b).m_Angle, QAngle(90.0f, 180.0f, 270.0f));
                   },
                   "svc_FixAngle: relative 90.0 180.0 270.0 "});
  cases.push_back({"CrosshairAngle",
                   [] {
                     auto *m = new SVC_CrosshairAngle;
                     m->m_Angle.Init(-45.0f, 0.0f, 0.0f); // arrives as 315
                     return m;
                   },
                   Fresh<SVC_CrosshairAngle>(),
                   [](const INetMessage &, const INetMessage &b) {
                     EXPECT_EQ(As<SVC_CrosshairAngle>(b).m_Angle, QAngle(315.0f, 0.0f, 0.0f));
                   },
                   "svc_CrosshairAngle: (315.0 0.0 0.0)"});
  cases.push_back({"BSPDecalOnEntity",
                   [] {
                     auto *m = new SVC_BSPDecal;
                     m->m_Pos.Init(-128.5f, 64.0f, 1000.25f);
                     m->m_nDecalTextureIndex = 511;
                     m->m_nEntityIndex = 12;
                     m->m_nModelIndex = 2047;
                     m->m_bLowPriority = true;
                     return m;
                   },
                   Fresh<SVC_BSPDecal>(),
                   [](const INetMessage &a, const INetMessage &b) {
                     auto &s = As<SVC_BSPDecal>(a), &r = As<SVC_BSPDecal>(b);
                     EXPECT_EQ(r.m_Pos, s.m_Pos);
                     EXPECT_EQ(r.m_nDecalTextureIndex, 511);
                     EXPECT_EQ(r.m_nEntityIndex, 12);
                     EXPECT_EQ(r.m_nModelIndex, 2047);
                     EXPECT_TRUE(r.m_bLowPriority);
                   },
                   "svc_BSPDecal: tex 511, ent 12, mod 2047 lowpriority 1"});
  cases.push_back({"BSPDecalOnWorld",
                   [] {
                     auto *m = new SVC_BSPDecal;
                     m->m_nDecalTextureIndex = 3;
                     m->m_nModelIndex = 5; // not sent for the world
                     return m;
                   },
                   Fresh<SVC_BSPDecal>(),
                   [](const INetMessage &, const INetMessage &b) {
                     EXPECT_EQ(As<SVC_BSPDecal>(b).m_nEntityIndex, 0);
                     EXPECT_EQ(As<SVC_BSPDecal>(b).m_nModelIndex, 0);
                     EXPECT_EQ(As<SVC_BSPDecal>(b).m_Pos, Vector(0, 0, 0));
                   },
                   "svc_BSPDecal: tex 3, ent 0, mod 0 lowpriority 0"});
  cases.push_back({"SplitScreen",
                   [] {
                     auto *m = new SVC_SplitScreen;
                     m->m_Type = MSG_SPLITSCREEN_REMOVEUSER;
                     m->m_nSlot = 1; // takes no bits: arrives as 0
                     m->m_nPlayerIndex = 3;
                     return m;
                   },
                   Fresh<SVC_SplitScreen>(),
                   [](const INetMessage &, const INetMessage &b) {
                     auto &r = As<SVC_SplitScreen>(b);
                     EXPECT_EQ(r.m_Type, MSG_SPLITSCREEN_REMOVEUSER);
                     EXPECT_EQ(r.m_nSlot, 0);
                     EXPECT_EQ(r.m_nPlayerIndex, 3);
                   },
                   "svc_SplitScreen: removeuser slot 0 [3]"});
  cases.push_back({"UserMessage",
                   [] {
                     auto *m = new SVC_UserMessage;
                     m->m_nMsgType = 254;
                     m->m_szName = "HudText";
                     PayloadOut(m->m_DataOut, 4095, 7);
                     return m;
                   },
                   Fresh<SVC_UserMessage>(),
                   [](const INetMessage &, const INetMessage &b) {
                     EXPECT_EQ(As<SVC_UserMessage>(b).m_nMsgType, 254);
                     ExpectPayload(As<SVC_UserMessage>(b).m_DataIn, 4095, 7);
                   },
                   "svc_UserMessage(): bytes 512"});
  cases.push_back({"EntityMessage",
                   [] {
                     auto *m = new SVC_EntityMessage;
                     m->m_nEntityIndex = 1500;
                     m->m_nClassID = 511;
                     PayloadOut(m->m_DataOut, 2047, 8);
                     return m;
                   },
                   Fresh<SVC_EntityMessage>(),
                   [](const INetMessage &, const INetMessage &b) {
                     auto &r = As<SVC_EntityMessage>(b);
                     EXPECT_EQ(r.m_nEntityIndex, 1500);
                     EXPECT_EQ(r.m_nClassID, 511);
                     ExpectPayload(r.m_DataIn, 2047, 8);
                   },
                   "svc_EntityMessage: entity 1500, class 511, bytes 256"});
  cases.push_back(
      {"GameEvent",
       [] {
         auto *m = new SVC_GameEvent;
         PayloadOut(m->m_DataOut, 1, 9);
         return m;
       },
       Fresh<SVC_GameEvent>(),
       [](const INetMessage &, const INetMessage &b) { ExpectPayload(As<SVC_GameEvent>(b).m_DataIn, 1, 9); },
       "svc_GameEvent: bytes 1"});
  cases.push_back({"PacketEntitiesDelta",
                   [] {
                     auto *m = new SVC_PacketEntities;
                     m->m_nMaxEntries = 2047;
                     m->m_bIsDelta = true;
                     m->m_nDeltaFrom = -2;
                     m->m_nBaseline = 1;
                     m->m_nUpdatedEntries = 2047;
                     m->m_bUpdateBaseline = true;
                     PayloadOut(m->m_DataOut, 5000, 10);
                     return m;
                   },
                   Fresh<SVC_PacketEntities>(),
                   [](const INetMessage &, const INetMessage &b) {
                     auto &r = As<SVC_PacketEntities>(b);
                     EXPECT_EQ(r.m_nMaxEntries, 2047);
                     EXPECT_TRUE(r.m_bIsDelta);
                     EXPECT_EQ(r.m_nDeltaFrom, -2);
                     EXPECT_EQ(r.m_nBaseline, 1);
                     EXPECT_EQ(r.m_nUpdatedEntries, 2047);
                     EXPECT_TRUE(r.m_bUpdateBaseline);
                     ExpectPayload(r.m_DataIn, 5000, 10);
                   },
                   "svc_PacketEntities: delta -2, max 2047, changed 2047, BL update, bytes 625"});
  cases.push_back({"PacketEntitiesFull",
                   [] {
                     auto *m = new SVC_PacketEntities;
                     m->m_nMaxEntries = 10;
                     m->m_nDeltaFrom = 1234; // not sent for a full update
                     m->m_nUpdatedEntries = 4;
                     PayloadOut(m->m_DataOut, 40, 11);
                     return m;
                   },
                   Fresh<SVC_PacketEntities>(),
                   [](const INetMessage &, const INetMessage &b) {
                     auto &r = As<SVC_PacketEntities>(b);
                     EXPECT_FALSE(r.m_bIsDelta);
                     EXPECT_EQ(r.m_nDeltaFrom, -1);
                     EXPECT_EQ(r.m_nBaseline, 0);
                     EXPECT_FALSE(r.m_bUpdateBaseline);
                     ExpectPayload(r.m_DataIn, 40, 11);
                   },
                   "svc_PacketEntities: delta -1, max 10, changed 4, bytes 5"});
  cases.push_back({"TempEntities",
                   [] {
                     auto *m = new SVC_TempEntities;
                     m->m_nNumEntries = 255;
                     PayloadOut(m->m_DataOut, 17, 12);
                     return m;
                   },
                   Fresh<SVC_TempEntities>(),
                   [](const INetMessage &, const INetMessage &b) {
                     EXPECT_EQ(As<SVC_TempEntities>(b).m_nNumEntries, 255);
                     ExpectPayload(As<SVC_TempEntities>(b).m_DataIn, 17, 12);
                   },
                   "svc_TempEntities: number 255, bytes 3"});
  cases.push_back({"Prefetch",
                   [] {
                     auto *m = new SVC_Prefetch;
                     m->m_fType = 3; // not sent: a prefetch is always a sound
                     m->m_nSoundIndex = 8191;
                     return m;
                   },
                   Fresh<SVC_Prefetch>(),
                   [](const INetMessage &, const INetMessage &b) {
                     EXPECT_EQ(As<SVC_Prefetch>(b).m_fType, SVC_Prefetch::SOUND);
                     EXPECT_EQ(As<SVC_Prefetch>(b).m_nSoundIndex, 8191);
                   },
                   "svc_Prefetch: type 0 index 8191"});
  cases.push_back({"Menu",
                   [] {
                     KeyValues *tree = MenuTree();
                     auto *m = new SVC_Menu(-2, tree);
                     tree->deleteThis(); // the message keeps its own copy
                     return m;
                   },
                   [] {
                     auto *m = new SVC_Menu;
                     m->m_MenuKeyValues = new KeyValues("stale"); // replaced by the read
                     return m;
                   },
                   [](const INetMessage &a, const INetMessage &b) {
                     auto &s = As<SVC_Menu>(a), &r = As<SVC_Menu>(b);
                     EXPECT_EQ(r.m_Type, -2);
                     EXPECT_EQ(r.m_iLength, s.m_iLength);
                     ASSERT_NE(r.m_MenuKeyValues, nullptr);
                     EXPECT_STREQ(r.m_MenuKeyValues->GetString("title"), "Pick one");
                     EXPECT_EQ(r.m_MenuKeyValues->GetInt("level"), 2);
                   },
                   nullptr}); // the length depends on the binary form: checked below
  cases.push_back({"GameEventList",
                   [] {
                     auto *m = new SVC_GameEventList;
                     m->m_nNumEvents = 511;
                     PayloadOut(m->m_DataOut, 64, 13);
                     return m;
                   },
                   Fresh<SVC_GameEventList>(),
                   [](const INetMessage &, const INetMessage &b) {
                     EXPECT_EQ(As<SVC_GameEventList>(b).m_nNumEvents, 511);
                     ExpectPayload(As<SVC_GameEventList>(b).m_DataIn, 64, 13);
                   },
                   "svc_GameEventList: number 511, bytes 8"});
  cases.push_back({"GetCvarValue",
                   [] {
                     auto *m = new SVC_GetCvarValue;
                     m->m_iCookie = -42;
                     m->m_szCvarName = "sv_cheats";
                     return m;
                   },
                   Fresh<SVC_GetCvarValue>(),
                   [](const INetMessage &, const INetMessage &b) {
                     EXPECT_EQ(As<SVC_GetCvarValue>(b).m_iCookie, -42);
                     EXPECT_STREQ(As<SVC_GetCvarValue>(b).m_szCvarName, "sv_cheats");
                   },
                   "svc_GetCvarValue: cvar: sv_cheats, cookie: -42"});
  cases.push_back({"PaintmapData",
                   [] {
                     auto *m = new SVC_PaintmapData;
                     PayloadOut(m->m_DataOut, 96, 14);
                     return m;
                   },
                   Fresh<SVC_PaintmapData>(),
                   [](const INetMessage &, const INetMessage &b) {
                     ExpectPayload(As<SVC_PaintmapData>(b).m_DataIn, 96, 14);
                   },
                   "svc_PaintmapData: bytes 12"});
  return cases;
}

struct Written {
  std::vector<uint8> bytes;
  int nBits = 0;
};

Written WriteMessage(INetMessage &msg) {
  Written w;
  w.bytes.assign(16384, 0);
  bf_write out(w.bytes.data(), int(w.bytes.size()));
  EXPECT_TRUE(msg.WriteToBuffer(out)) << msg.GetName();
  w.nBits = out.GetNumBitsWritten();
  w.bytes.resize(out.GetNumBytesWritten()); // exact, so ASan sees any read past it
  return w;
}

TEST(NetMessagesSvc, EveryMessageRoundTrips) {
  std::vector<bool> covered(svc_PaintmapData + 1, false);
  for (const RoundTripCase &c : RoundTripCases()) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<INetMessage> sent(c.make());
    const Written w = WriteMessage(*sent);

    bf_read in(w.bytes.data(), int(w.bytes.size()), w.nBits);
    ASSERT_EQ(int(in.ReadUBitLong(NETMSG_TYPE_BITS)), sent->GetType());
    std::unique_ptr<INetMessage> received(c.fresh());
    ASSERT_TRUE(received->ReadFromBuffer(in));
    EXPECT_EQ(in.GetNumBitsLeft(), 0) << "the reader takes exactly what the writer wrote";
    EXPECT_EQ(received->GetType(), sent->GetType());
    c.same(*sent, *received);
    if (c.text)
      EXPECT_STREQ(received->ToString(), c.text);
    covered[sent->GetType()] = true;
  }
  for (int type = svc_ServerInfo; type <= svc_PaintmapData; ++type)
    EXPECT_TRUE(covered[type] || type == svc_CmdKeyValues) << "no round trip for type " << type;
}

TEST(NetMessagesSvc, MenuTextNamesTheTreeAndLength) {
  KeyValues *tree = MenuTree();
  SVC_Menu sent(1, tree);
  tree->deleteThis();
  const Written w = WriteMessage(sent);
  EXPECT_EQ(std::string(sent.ToString()),
            "svc_Menu: 1 \"options\" (len:" + std::to_string(sent.m_iLength) + ")");
  EXPECT_EQ(w.nBits, NETMSG_TYPE_BITS + 32 + sent.m_iLength * 8);

  SVC_Menu empty;
  EXPECT_STREQ(empty.ToString(), "svc_Menu: 0 \"No KeyValues\" (len:0)");
}

// A menu relayed as received keeps its size: a tree without children is 9
// bytes (type, "title" and its 0, the end of its empty child list, the end)
// on every hop.
TEST(NetMessagesSvc, RelayedEmptyMenuKeepsItsSize) {
  KeyValues *tree = new KeyValues("title");
  SVC_Menu hop(0, tree);
  tree->deleteThis();
  for (int i = 0; i < 3; ++i) {
    const Written w = WriteMessage(hop);
    EXPECT_EQ(hop.m_iLength, 9) << "hop " << i;
    bf_read in(w.bytes.data(), int(w.bytes.size()), w.nBits);
    in.ReadUBitLong(NETMSG_TYPE_BITS);
    ASSERT_TRUE(hop.ReadFromBuffer(in));
    ASSERT_NE(hop.m_MenuKeyValues, nullptr);
    EXPECT_STREQ(hop.m_MenuKeyValues->GetName(), "title");
    EXPECT_EQ(hop.m_MenuKeyValues->GetFirstSubKey(), nullptr);
  }
}

// Header widths that depend on the fields: counts spent only when needed,
// and class ids as wide as the class count needs.
TEST(NetMessagesSvc, FieldDependentWidths) {
  auto classes = [](int n) {
    auto *m = new SVC_ClassInfo;
    for (int i = 0; i < n; ++i) {
      SVC_ClassInfo::class_t &c = m->m_Classes[m->m_Classes.AddToTail()];
      c.classID = i;
      c.classname[0] = c.datatablename[0] = '\0';
    }
    return m;
  };
  auto update = [](int changed) {
    auto *m = new SVC_UpdateStringTable;
    m->m_nChangedEntries = changed;
    return m;
  };
  auto entities = [](bool delta) {
    auto *m = new SVC_PacketEntities;
    m->m_bIsDelta = delta;
    return m;
  };
  auto sounds = [](bool reliable) {
    auto *m = new SVC_Sounds;
    m->m_bReliableSound = reliable;
    return m;
  };
  struct Row {
    const char *name;
    std::function<INetMessage *()> make;
    int bits;
  };
  const Row rows[] = {
      {"one changed entry costs one bit", [&] { return update(1); }, 6 + 5 + 1 + 20},
      {"two changed entries cost 17", [&] { return update(2); }, 6 + 5 + 17 + 20},
      {"one class: 1-bit ids", [&] { return classes(1); }, 6 + 16 + 1 + 1 * (1 + 16)},
      {"256 classes: 9-bit ids", [&] { return classes(256); }, 6 + 16 + 1 + 256 * (9 + 16)},
      {"full update: no delta tick", [&] { return entities(false); }, 6 + 11 + 1 + 1 + 11 + 20 + 1},
      {"delta: a 32-bit tick", [&] { return entities(true); }, 6 + 11 + 1 + 32 + 1 + 11 + 20 + 1},
      {"reliable sound: 8-bit length, no count", [&] { return sounds(true); }, 6 + 1 + 8},
      {"unreliable sounds: count and 16-bit length", [&] { return sounds(false); }, 6 + 1 + 8 + 16},
      {"split-screen slot takes no bits", [] { return new SVC_SplitScreen; }, 6 + 1 + 11},
      {"prefetch: the index alone", [] { return new SVC_Prefetch; }, 6 + 13},
  };
  for (const Row &row : rows) {
    std::unique_ptr<INetMessage> m(row.make());
    EXPECT_EQ(WriteMessage(*m).nBits, row.bits) << row.name;
  }
}

// A binary form of exactly SVC_MENU_MAX_DATA bytes is sent; one more is refused.
TEST(NetMessagesSvc, MenuDataLimit) {
  auto treeOfSize = [](int nBytes) {
    auto *kv = new KeyValues("menu");
    kv->SetString("msg", "");
    CUtlBuffer probe;
    kv->WriteAsBinary(probe);
    kv->SetString("msg", std::string(nBytes - probe.TellPut(), 'x').c_str());
    return kv;
  };
  for (int nBytes : {SVC_MENU_MAX_DATA, SVC_MENU_MAX_DATA + 1}) {
    KeyValues *tree = treeOfSize(nBytes);
    SVC_Menu menu(0, tree);
    tree->deleteThis();
    std::vector<uint8> bytes(8192);
    bf_write out(bytes.data(), int(bytes.size()));
    const bool bSent = menu.WriteToBuffer(out);
    EXPECT_EQ(menu.m_iLength, nBytes);
    EXPECT_EQ(bSent, nBytes <= SVC_MENU_MAX_DATA) << nBytes;
    EXPECT_EQ(out.GetNumBitsWritten(), bSent ? NETMSG_TYPE_BITS + 32 + nBytes * 8 : 0);
  }
  SVC_Menu empty;
  bf_write out;
  EXPECT_FALSE(empty.WriteToBuffer(out));
}

// A print text the receiver's 2048-byte buffer cannot hold is refused at
// both ends: the writer does not send it, the reader fails on it.
TEST(NetMessagesSvc, PrintTextLimit) {
  for (int nChars : {SVC_PRINT_TEXT_SIZE - 1, SVC_PRINT_TEXT_SIZE}) {
    const std::string text(nChars, 'p');
    std::vector<uint8> bytes(4096);
    bf_write out(bytes.data(), int(bytes.size()));
    SVC_Print sent(text.c_str());
    EXPECT_EQ(sent.WriteToBuffer(out), nChars < SVC_PRINT_TEXT_SIZE);

    bf_write raw(bytes.data(), int(bytes.size()));
    raw.WriteString(text.c_str());
    bf_read in(bytes.data(), raw.GetNumBytesWritten());
    SVC_Print received;
    EXPECT_EQ(received.ReadFromBuffer(in), nChars < SVC_PRINT_TEXT_SIZE) << nChars;
  }
}

// Hand-made bodies (after the type) that every reader must refuse.
TEST(NetMessagesSvc, ReadersRefuseOutOfRangeFields) {
  struct Row {
    const char *name;
    std::function<INetMessage *()> make;
    std::function<void(bf_write &)> body;
  };
  const Row rows[] = {
      {"class count 0", Fresh<SVC_ClassInfo>(), [](bf_write &w) { w.WriteShort(0), w.WriteOneBit(1); }},
      {"class count -5", Fresh<SVC_ClassInfo>(), [](bf_write &w) { w.WriteShort(-5), w.WriteOneBit(0); }},
      {"class count larger than the packet", Fresh<SVC_ClassInfo>(),
       [](bf_write &w) { w.WriteShort(32767), w.WriteOneBit(0), w.WriteLong(0); }},
      {"negative send-table length", Fresh<SVC_SendTable>(),
       [](bf_write &w) { w.WriteOneBit(0), w.WriteShort(-1); }},
      {"negative paint-map length", Fresh<SVC_PaintmapData>(), [](bf_write &w) { w.WriteLong(-8); }},
      {"paint-map length past the packet", Fresh<SVC_PaintmapData>(),
       [](bf_write &w) { w.WriteLong(0x7FFFFFFF), w.WriteLong(0); }},
      {"game event length past the packet", Fresh<SVC_GameEvent>(),
       [](bf_write &w) { w.WriteUBitLong(33, 11), w.WriteLong(0); }},
      {"string table with no entries allowed", Fresh<SVC_CreateStringTable>(),
       [](bf_write &w) { w.WriteString("t"), w.WriteWord(0), w.WriteLong(0), w.WriteLong(0); }},
      {"more string-table entries than the maximum", Fresh<SVC_CreateStringTable>(),
       [](bf_write &w) {
         w.WriteString("t"), w.WriteWord(4), w.WriteUBitLong(5, 3), w.WriteUBitLong(0, 20),
             w.WriteUBitLong(0, 3);
       }},
      {"menu data past the packet", Fresh<SVC_Menu>(),
       [](bf_write &w) { w.WriteShort(0), w.WriteWord(100); }},
      {"menu data that is no tree", Fresh<SVC_Menu>(),
       [](bf_write &w) { w.WriteShort(0), w.WriteWord(4), w.WriteLong(-1); }},
  };
  for (const Row &row : rows) {
    std::vector<uint8> bytes(256);
    bf_write out(bytes.data(), int(bytes.size()));
    row.body(out);
    ASSERT_FALSE(out.IsOverflowed()) << row.name;
    bytes.resize(out.GetNumBytesWritten());
    bf_read in(bytes.data(), int(bytes.size()), out.GetNumBitsWritten());
    std::unique_ptr<INetMessage> m(row.make());
    EXPECT_FALSE(m->ReadFromBuffer(in)) << row.name;
    m->ToString();
  }
}

// What cannot travel intact is not written at all: a body longer than its
// length field, a count that sets the framing but does not fit its field,
// a body whose own writer overflowed.
TEST(NetMessagesSvc, WritersRefuseWhatCannotTravelIntact) {
  struct Row {
    const char *name;
    std::function<INetMessage *()> make;
  };
  auto payload = [](auto *m, int nBits) {
    PayloadOut(m->m_DataOut, nBits, 0);
    return m;
  };
  const Row rows[] = {
      {"game event of 2048 bits", [&] { return payload(new SVC_GameEvent, 2048); }},
      {"entity message of 2048 bits", [&] { return payload(new SVC_EntityMessage, 2048); }},
      {"user message of 4096 bits", [&] { return payload(new SVC_UserMessage, 4096); }},
      {"send table of 32768 bits", [&] { return payload(new SVC_SendTable, 32768); }},
      {"reliable sound of 256 bits",
       [&] {
         auto *m = payload(new SVC_Sounds, 256);
         m->m_bReliableSound = true;
         return m;
       }},
      {"256 unreliable sounds",
       [&] {
         auto *m = new SVC_Sounds;
         m->m_nNumSounds = 256;
         return m;
       }},
      {"256 temporary entities",
       [&] {
         auto *m = new SVC_TempEntities;
         m->m_nNumEntries = 256;
         return m;
       }},
      {"2048 updated entities",
       [&] {
         auto *m = new SVC_PacketEntities;
         m->m_nUpdatedEntries = 2048;
         return m;
       }},
      {"32768 classes",
       [&] {
         auto *m = new SVC_ClassInfo;
         m->m_bCreateOnClient = true;
         m->m_nNumServerClasses = 32768;
         return m;
       }},
      {"string table without a maximum", [] { return new SVC_CreateStringTable; }},
      {"string-table entries above the maximum",
       [] {
         auto *m = new SVC_CreateStringTable;
         m->m_nMaxEntries = 8;
         m->m_nNumEntries = 9;
         return m;
       }},
      {"string-table user data of 4096 bytes",
       [] {
         auto *m = new SVC_CreateStringTable;
         m->m_nMaxEntries = 8;
         m->m_bUserDataFixedSize = true;
         m->m_nUserDataSize = 4096;
         return m;
       }},
      {"overflowed body",
       [] {
         auto *m = new SVC_VoiceData;
         static uint8 s_Small[4];
         m->m_DataOut.StartWriting(s_Small, sizeof(s_Small));
         m->m_DataOut.WriteLongLong(1);
         return m;
       }},
  };
  for (const Row &row : rows) {
    std::unique_ptr<INetMessage> m(row.make());
    std::vector<uint8> bytes(8192);
    bf_write out(bytes.data(), int(bytes.size()));
    EXPECT_FALSE(m->WriteToBuffer(out)) << row.name;
    EXPECT_EQ(out.GetNumBitsWritten(), 0) << row.name;
  }
}

// Names, groups and default reliability of every class; the catalogue
// holds each type once, in the order a client connection registers them:
// the control messages first.
TEST(NetMessagesSvc, CatalogueTypesNamesGroupsAndReliability) {
  struct Row {
    int type;
    const char *name;
    int group;
    bool reliable;
  };
  const Row rows[] = {
      {net_Tick, "net_Tick", NET_GROUP_GENERIC, false},
      {net_StringCmd, "net_StringCmd", NET_GROUP_STRINGCMD, true},
      {net_SetConVar, "net_SetConVar", NET_GROUP_STRINGCMD, true},
      {net_SignonState, "net_SignonState", NET_GROUP_SIGNON, true},
      {net_SplitScreenUser, "net_SplitScreenUser", NET_GROUP_GENERIC, true},
      {svc_Print, "svc_Print", NET_GROUP_GENERIC, false},
      {svc_ServerInfo, "svc_ServerInfo", NET_GROUP_SIGNON, true},
      {svc_SendTable, "svc_SendTable", NET_GROUP_SIGNON, true},
      {svc_ClassInfo, "svc_ClassInfo", NET_GROUP_SIGNON, true},
      {svc_SetPause, "svc_SetPause", NET_GROUP_GENERIC, true},
      {svc_CreateStringTable, "svc_CreateStringTable", NET_GROUP_SIGNON, true},
      {svc_UpdateStringTable, "svc_UpdateStringTable", NET_GROUP_STRINGTABLE, true},
      {svc_VoiceInit, "svc_VoiceInit", NET_GROUP_SIGNON, true},
      {svc_VoiceData, "svc_VoiceData", NET_GROUP_VOICE, false},
      {svc_Sounds, "svc_Sounds", NET_GROUP_SOUNDS, true},
      {svc_SetView, "svc_SetView", NET_GROUP_GENERIC, true},
      {svc_FixAngle, "svc_FixAngle", NET_GROUP_GENERIC, false},
      {svc_CrosshairAngle, "svc_CrosshairAngle", NET_GROUP_GENERIC, true},
      {svc_BSPDecal, "svc_BSPDecal", NET_GROUP_GENERIC, true},
      {svc_GameEvent, "svc_GameEvent", NET_GROUP_EVENTS, true},
      {svc_UserMessage, "svc_UserMessage", NET_GROUP_USERMESSAGES, false},
      {svc_EntityMessage, "svc_EntityMessage", NET_GROUP_ENTMESSAGES, false},
      {svc_PacketEntities, "svc_PacketEntities", NET_GROUP_ENTITIES, true},
      {svc_TempEntities, "svc_TempEntities", NET_GROUP_TEMPENTS, false},
      {svc_Prefetch, "svc_Prefetch", NET_GROUP_SOUNDS, true},
      {svc_Menu, "svc_Menu", NET_GROUP_GENERIC, true},
      {svc_GameEventList, "svc_GameEventList", NET_GROUP_GENERIC, true},
      {svc_GetCvarValue, "svc_GetCvarValue", NET_GROUP_GENERIC, true},
      {svc_SplitScreen, "svc_SplitScreen", NET_GROUP_GENERIC, true},
      {svc_CmdKeyValues, "svc_CmdKeyValues", NET_GROUP_GENERIC, true},
      {svc_PaintmapData, "svc_PaintmapData", NET_GROUP_PAINTMAP, true},
  };
  CUtlVector<INetMessage *> messages;
  SVC_CreateAllMessages(nullptr, messages);
  ASSERT_EQ(messages.Count(), int(std::size(rows)));
  for (int i = 0; i < messages.Count(); ++i) {
    const INetMessage *m = messages[i];
    EXPECT_EQ(m->GetType(), rows[i].type) << rows[i].name;
    EXPECT_STREQ(m->GetName(), rows[i].name);
    EXPECT_EQ(m->GetGroup(), rows[i].group) << rows[i].name;
    EXPECT_EQ(m->IsReliable(), rows[i].reliable) << rows[i].name;
    EXPECT_EQ(m->GetNetChannel(), nullptr);
    EXPECT_GE(m->GetSize(), int(sizeof(CNetMessage)));
  }
  for (INetMessage *m : messages)
    delete m;
}

// Records which handler operation a message reached.
class CRecordingHandler : public IServerMessageHandler {
public:
  std::vector<std::string> m_Calls;
  bool m_bAnswer = true;

#define RECORD(op, type)                                                                                     \
  bool op(type *) override {                                                                                 \
    m_Calls.push_back(#op);                                                                                  \
    return m_bAnswer;                                                                                        \
  }
  RECORD(ProcessTick, NET_Tick)
  RECORD(ProcessStringCmd, NET_StringCmd)
  RECORD(ProcessSetConVar, NET_SetConVar)
  RECORD(ProcessSignonState, NET_SignonState)
  RECORD(ProcessSplitScreenUser, NET_SplitScreenUser)
  RECORD(ProcessPrint, SVC_Print)
  RECORD(ProcessServerInfo, SVC_ServerInfo)
  RECORD(ProcessSendTable, SVC_SendTable)
  RECORD(ProcessClassInfo, SVC_ClassInfo)
  RECORD(ProcessSetPause, SVC_SetPause)
  RECORD(ProcessCreateStringTable, SVC_CreateStringTable)
  RECORD(ProcessUpdateStringTable, SVC_UpdateStringTable)
  RECORD(ProcessVoiceInit, SVC_VoiceInit)
  RECORD(ProcessVoiceData, SVC_VoiceData)
  RECORD(ProcessSounds, SVC_Sounds)
  RECORD(ProcessSetView, SVC_SetView)
  RECORD(ProcessFixAngle, SVC_FixAngle)
  RECORD(ProcessCrosshairAngle, SVC_CrosshairAngle)
  RECORD(ProcessBSPDecal, SVC_BSPDecal)
  RECORD(ProcessGameEvent, SVC_GameEvent)
  RECORD(ProcessUserMessage, SVC_UserMessage)
  RECORD(ProcessEntityMessage, SVC_EntityMessage)
  RECORD(ProcessPacketEntities, SVC_PacketEntities)
  RECORD(ProcessTempEntities, SVC_TempEntities)
  RECORD(ProcessPrefetch, SVC_Prefetch)
  RECORD(ProcessMenu, SVC_Menu)
  RECORD(ProcessGameEventList, SVC_GameEventList)
  RECORD(ProcessGetCvarValue, SVC_GetCvarValue)
  RECORD(ProcessSplitScreen, SVC_SplitScreen)
  RECORD(ProcessCmdKeyValues, SVC_CmdKeyValues)
  RECORD(ProcessPaintmapData, SVC_PaintmapData)
#undef RECORD
};

TEST(NetMessagesSvc, ProcessCallsTheOperationOfTheSameName) {
  for (bool answer : {true, false}) {
    CRecordingHandler handler;
    handler.m_bAnswer = answer;
    CUtlVector<INetMessage *> messages;
    SVC_CreateAllMessages(&handler, messages);
    for (INetMessage *m : messages) {
      handler.m_Calls.clear();
      EXPECT_EQ(m->Process(), answer) << m->GetName();
      ASSERT_EQ(handler.m_Calls.size(), 1u) << m->GetName();
      // "svc_Print" -> "ProcessPrint"
      EXPECT_EQ(handler.m_Calls[0], std::string("Process") + (m->GetName() + 4));
      delete m;
    }
  }
}

// Every proper prefix of a written message is refused, and no reader reads
// past the packet (the buffers are exactly the written size).
TEST(NetMessagesSvc, TruncatedMessagesAreRefused) {
  for (const RoundTripCase &c : RoundTripCases()) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<INetMessage> sent(c.make());
    const Written w = WriteMessage(*sent);
    std::unique_ptr<INetMessage> received(c.fresh());
    // Every cut inside a field, and the byte boundaries throughout.
    for (int nBits = NETMSG_TYPE_BITS; nBits < w.nBits; nBits += (w.nBits - nBits > 96 ? 8 : 1)) {
      std::vector<uint8> bytes(w.bytes.begin(), w.bytes.begin() + (nBits + 7) / 8);
      bf_read in(bytes.data(), int(bytes.size()), nBits);
      in.ReadUBitLong(NETMSG_TYPE_BITS);
      EXPECT_FALSE(received->ReadFromBuffer(in)) << "cut at bit " << nBits;
      received->ToString();
    }
  }
}

bf_read *PayloadOf(INetMessage *m) {
  switch (m->GetType()) {
  case svc_SendTable:
    return &static_cast<SVC_SendTable *>(m)->m_DataIn;
  case svc_CreateStringTable:
    return &static_cast<SVC_CreateStringTable *>(m)->m_DataIn;
  case svc_UpdateStringTable:
    return &static_cast<SVC_UpdateStringTable *>(m)->m_DataIn;
  case svc_VoiceData:
    return &static_cast<SVC_VoiceData *>(m)->m_DataIn;
  case svc_Sounds:
    return &static_cast<SVC_Sounds *>(m)->m_DataIn;
  case svc_UserMessage:
    return &static_cast<SVC_UserMessage *>(m)->m_DataIn;
  case svc_EntityMessage:
    return &static_cast<SVC_EntityMessage *>(m)->m_DataIn;
  case svc_GameEvent:
    return &static_cast<SVC_GameEvent *>(m)->m_DataIn;
  case svc_PacketEntities:
    return &static_cast<SVC_PacketEntities *>(m)->m_DataIn;
  case svc_TempEntities:
    return &static_cast<SVC_TempEntities *>(m)->m_DataIn;
  case svc_GameEventList:
    return &static_cast<SVC_GameEventList *>(m)->m_DataIn;
  case svc_PaintmapData:
    return &static_cast<SVC_PaintmapData *>(m)->m_DataIn;
  default:
    return nullptr;
  }
}

// Random bytes into every reader: no crash, no read outside the packet, and
// a payload reader that came back stays within its bits.
TEST(NetMessagesSvc, RandomBytesNeverBreakAReader) {
  CUtlVector<INetMessage *> messages;
  SVC_CreateAllMessages(nullptr, messages);
  std::mt19937 rng(20261217);
  for (int round = 0; round < 400; ++round) {
    std::vector<uint8> bytes(rng() % 80);
    for (uint8 &b : bytes)
      b = uint8(rng());
    const int nBits = bytes.empty() ? 0 : int(bytes.size() * 8 - rng() % 8);
    for (INetMessage *m : messages) {
      if (m->GetType() < svc_ServerInfo)
        continue; // the control messages have their own tests
      bf_read in(bytes.data(), int(bytes.size()), nBits);
      if (m->ReadFromBuffer(in)) {
        EXPECT_GE(in.GetNumBitsLeft(), 0) << m->GetName();
        if (bf_read *pPayload = PayloadOf(m)) {
          bf_read payload = *pPayload;
          while (!payload.IsOverflowed())
            payload.ReadUBitLong(32);
        }
      }
      m->ToString();
    }
  }
  for (INetMessage *m : messages)
    delete m;
}

} // namespace
