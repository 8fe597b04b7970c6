#include "player/player.h"

#include "gameinterface/engineinterfaces.h"

#include "basis1/strtools.h"
#include "eiface.h"

#include <cstring>

void CBasePlayer::SetPlayerName(const char *pName) {
  Q_strncpy(m_szNetname, pName ? pName : "", sizeof(m_szNetname));
}

void CBasePlayer::SetSplitScreenPlayer(CBasePlayer *pOwner) {
  m_bSplitScreenPlayer = pOwner != nullptr;
  m_hSplitOwner = pOwner;
  if (pOwner)
    pOwner->m_hSplitScreenPlayers.AddToTail(CHandle<CBasePlayer>(this));
}

void CBasePlayer::ViewPunch(const QAngle &angleOffset) {
  m_vecPunchAngle.x += angleOffset.x;
  m_vecPunchAngle.y += angleOffset.y;
  m_vecPunchAngle.z += angleOffset.z;
}

bool CBasePlayer::CheckMessageSentOnce(const char *pMessageName) {
  // Names guarded once per player, by bit; none yet.
  static constexpr const char *kOnceOnly[] = {nullptr};
  for (unsigned i = 0; i < sizeof(kOnceOnly) / sizeof(kOnceOnly[0]); ++i) {
    if (!kOnceOnly[i] || Q_stricmp(kOnceOnly[i], pMessageName) != 0)
      continue;
    const bool bSent = (m_nMessagesSentOnce >> i) & 1u;
    m_nMessagesSentOnce |= 1u << i;
    return bSent;
  }
  return false;
}

void CBasePlayer::UpdateAreaBits(const unsigned char (&portalBits)[MAX_AREA_PORTAL_STATE_BYTES]) {
  memcpy(m_chAreaPortalBits, portalBits, sizeof(m_chAreaPortalBits));
}

void CBasePlayer::SetupVisibility(CBaseEntity *pViewEntity, unsigned char *, int) {
  if (!pViewEntity && engine)
    engine->AddOriginToPVS(EyePosition());
}

void CBasePlayer::ProcessUsercmds(CUserCmd *cmds, int numcmds, int totalcmds, int dropped_packets,
                                  bool paused) {
  m_LatestBatch.commands.CopyArray(cmds, totalcmds);
  m_LatestBatch.newCount = numcmds;
  m_LatestBatch.totalCount = totalcmds;
  m_LatestBatch.droppedPackets = dropped_packets;
  m_LatestBatch.paused = paused;
  if (totalcmds > 0)
    m_LastCmd = cmds[0];
  m_bGamePaused = paused;
}
