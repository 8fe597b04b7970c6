// The local client state's game-message handlers over any message a server
// can send: the message's reader, then its handler on the base client
// state, which knows three server classes. Whatever arrives, a handler
// either takes the message or refuses it (a damaged entity delta ends the
// connection through a host error); pending entity messages and queued
// sounds stay within their bounds.
//
// Input: a byte choosing the message, then the body after the type number.
#include "fuzz_support.h"

#include "client/cl_events.h"
#include "client/cl_sounds.h"
#include "audio/soundinfo.h"
#include "client/client.h"
#include "host/host_recovery.h"
#include "net/netmessages_svc.h"
#include "networktables/dt_recv_eng.h"

#include "basis1/bitbuf.h"

#include <cstring>
#include <memory>

namespace {

std::unique_ptr<INetMessage> MakeMessage(uint8_t choice) {
  switch (choice % 12) {
  case 0: return std::make_unique<SVC_VoiceInit>();
  case 1: return std::make_unique<SVC_VoiceData>();
  case 2: return std::make_unique<SVC_Sounds>();
  case 3: return std::make_unique<SVC_FixAngle>();
  case 4: return std::make_unique<SVC_CrosshairAngle>();
  case 5: return std::make_unique<SVC_BSPDecal>();
  case 6: return std::make_unique<SVC_GameEvent>();
  case 7: return std::make_unique<SVC_UserMessage>();
  case 8: return std::make_unique<SVC_EntityMessage>();
  case 9: return std::make_unique<SVC_TempEntities>();
  case 10: return std::make_unique<SVC_Prefetch>();
  default: return std::make_unique<SVC_PaintmapData>();
  }
}

char *CopyText(const char *pText) {
  char *pCopy = new char[strlen(pText) + 1];
  strcpy(pCopy, pText);
  return pCopy;
}

bool Dispatch(CClientState &cl, INetMessage *m) {
  switch (m->GetType()) {
#define HANDLE(name)                                                                                         \
  case svc_##name:                                                                                           \
    return cl.Process##name(static_cast<SVC_##name *>(m));
    HANDLE(VoiceInit)
    HANDLE(VoiceData)
    HANDLE(Sounds)
    HANDLE(FixAngle)
    HANDLE(CrosshairAngle)
    HANDLE(BSPDecal)
    HANDLE(GameEvent)
    HANDLE(UserMessage)
    HANDLE(EntityMessage)
    HANDLE(TempEntities)
    HANDLE(Prefetch)
    HANDLE(PaintmapData)
#undef HANDLE
  default:
    return false;
  }
}

// A client signed on to a server of three classes the client library does
// not know (there is none here).
void PrepareClient() {
  CClientState &cl = GetBaseLocalClient();
  if (cl.m_ServerClassInfo.m_pServerClasses)
    return;
  cl.m_ServerClassInfo.Allocate(3);
  for (int i = 0; i < 3; ++i) {
    cl.m_ServerClassInfo.m_pServerClasses[i].m_ClassName = CopyText("CFuzzClass");
    cl.m_ServerClassInfo.m_pServerClasses[i].m_DatatableName = CopyText("DT_FuzzClass");
  }
  cl.m_nServerClasses = 3;
  cl.m_nServerClassBits = 2;
  cl.m_nMaxClients = 4;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1)
    return 0;
  PrepareClient();
  CClientState &cl = GetBaseLocalClient();
  const std::unique_ptr<INetMessage> m = MakeMessage(data[0]);
  const std::vector<uint8_t> body(data + 1, data + size); // exactly the packet, for the sanitizers
  bf_read in(body.data(), int(body.size()));
  if (!m->ReadFromBuffer(in))
    return 0;
  try {
    Dispatch(cl, m.get());
  } catch (const CHostRecoveryUnwind &) {
    // A damaged entity delta: the connection would end here.
  }
  FUZZ_CHECK(cl.CountPendingEntityMessages() <= 1);
  FUZZ_CHECK(CL_QueuedEventCount() <= (1 << 16));
  cl.DropPendingEntityMessages(-1);
  for (int i = 0; i < MAX_EDICTS && cl.CountPendingEntityMessages(); ++i)
    cl.DropPendingEntityMessages(i);
  CL_PlayQueuedSounds();
  FUZZ_CHECK(CL_QueuedSoundCount() == 0);
  CL_FireQueuedEvents(); // not signed on: drops them
  return 0;
}

// --- Seeds: one written message of several kinds.

std::vector<FuzzSeed> FuzzMakeSeeds() {
  std::vector<FuzzSeed> seeds;
  auto add = [&](const char *pName, uint8_t choice, INetMessage &msg) {
    std::vector<uint8_t> bytes(2048);
    bf_write out(bytes.data(), int(bytes.size()));
    if (!msg.WriteToBuffer(out))
      abort();
    bf_read in(bytes.data(), out.GetNumBytesWritten(), out.GetNumBitsWritten());
    in.ReadUBitLong(NETMSG_TYPE_BITS);
    std::vector<uint8_t> rest(bytes.size());
    bf_write body(rest.data(), int(rest.size()));
    body.WriteBitsFromBuffer(&in, out.GetNumBitsWritten() - NETMSG_TYPE_BITS);
    std::vector<uint8_t> seed(1, choice);
    seed.insert(seed.end(), rest.begin(), rest.begin() + body.GetNumBytesWritten());
    seeds.push_back({pName, seed});
  };

  SVC_FixAngle angle;
  angle.m_bRelative = true;
  angle.m_Angle = QAngle(0.0f, 350.0f, 0.0f);
  add("fixangle", 3, angle);

  uint8_t payload[64] = {0x5a, 0xa5, 0x11, 0x22, 0x33, 0x44};
  SVC_UserMessage user;
  user.m_nMsgType = 2;
  user.m_DataOut.StartWriting(payload, 6, 48);
  add("usermessage", 7, user);

  SVC_EntityMessage entity;
  entity.m_nEntityIndex = 5;
  entity.m_nClassID = 1;
  entity.m_DataOut.StartWriting(payload, 6, 48);
  add("entitymessage", 8, entity);

  uint8_t sounds[64] = {};
  bf_write soundOut(sounds, sizeof(sounds));
  SoundInfo_t previous, sound;
  sound.nSoundNum = 3;
  sound.nFlags = 1 << 4;
  sound.fDelay = 0.05f;
  sound.WriteDelta(previous, soundOut, 0.0f);
  SVC_Sounds soundMsg;
  soundMsg.m_bReliableSound = true;
  soundMsg.m_nNumSounds = 1;
  soundMsg.m_DataOut.StartWriting(sounds, sizeof(sounds), soundOut.GetNumBitsWritten());
  add("sounds", 2, soundMsg);

  uint8_t events[16] = {};
  bf_write eventOut(events, sizeof(events));
  eventOut.WriteOneBit(1);
  eventOut.WriteUBitLong(255, 8);
  eventOut.WriteOneBit(1);
  eventOut.WriteUBitLong(2, 2);
  eventOut.WriteUBitLong(0, 8);
  SVC_TempEntities temp;
  temp.m_nNumEntries = 0;
  temp.m_DataOut.StartWriting(events, sizeof(events), eventOut.GetNumBitsWritten());
  add("tempentities", 9, temp);

  SVC_PaintmapData paint;
  paint.m_DataOut.StartWriting(payload, 6, 44);
  add("paintmap", 11, paint);

  SVC_BSPDecal decal;
  decal.m_nEntityIndex = 3;
  decal.m_nModelIndex = 2;
  decal.m_nDecalTextureIndex = 9;
  add("bspdecal", 5, decal);
  return seeds;
}
