// Change records of single sent fields: an edict's changed offsets are kept
// in the engine's shared block, so the packer re-encodes only the properties
// they cover. The block's serial advances after every packing, which leaves
// every edict's accessor stale and its first change of the next tick takes a
// fresh record.
#include "edict.h"

#include "gameinterface/engineinterfaces.h"

#include "eiface.h"

CSharedEdictChangeInfo *g_pSharedChangeInfo = nullptr;

IChangeInfoAccessor *edict_t::GetChangeAccessor() const { return engine ? engine->GetChangeAccessor(this) : nullptr; }

void edict_t::StateChanged() {
  m_fStateFlags |= FL_EDICT_CHANGED | FL_FULL_EDICT_CHANGED;
  if (IChangeInfoAccessor *pAccessor = GetChangeAccessor())
    pAccessor->SetChangeInfoSerialNumber(0);
}

void edict_t::StateChanged(unsigned short offset) {
  if (m_fStateFlags & FL_FULL_EDICT_CHANGED)
    return;
  m_fStateFlags |= FL_EDICT_CHANGED;

  IChangeInfoAccessor *pAccessor = GetChangeAccessor();
  CSharedEdictChangeInfo *pShared = g_pSharedChangeInfo;
  // Without the engine's block single fields cannot be named.
  if (!pAccessor || !pShared) {
    m_fStateFlags |= FL_FULL_EDICT_CHANGED;
    return;
  }

  if (pAccessor->GetChangeInfoSerialNumber() != pShared->m_iSerialNumber) {
    if (pShared->m_nChangeInfos >= MAX_EDICT_CHANGE_INFOS) {
      pAccessor->SetChangeInfoSerialNumber(0);
      m_fStateFlags |= FL_FULL_EDICT_CHANGED;
      return;
    }
    const unsigned short iInfo = pShared->m_nChangeInfos++;
    CEdictChangeInfo &info = pShared->m_ChangeInfos[iInfo];
    info.m_ChangeOffsets[0] = offset;
    info.m_nChangeOffsets = 1;
    pAccessor->SetChangeInfo(iInfo);
    pAccessor->SetChangeInfoSerialNumber(pShared->m_iSerialNumber);
    return;
  }

  // An index the block never handed out is treated as a full record.
  CEdictChangeInfo *pInfo =
      pAccessor->GetChangeInfo() < MAX_EDICT_CHANGE_INFOS ? &pShared->m_ChangeInfos[pAccessor->GetChangeInfo()] : nullptr;
  if (pInfo) {
    for (unsigned short i = 0; i < pInfo->m_nChangeOffsets && i < MAX_CHANGE_OFFSETS; ++i)
      if (pInfo->m_ChangeOffsets[i] == offset)
        return;
    if (pInfo->m_nChangeOffsets < MAX_CHANGE_OFFSETS) {
      pInfo->m_ChangeOffsets[pInfo->m_nChangeOffsets++] = offset;
      return;
    }
  }
  pAccessor->SetChangeInfoSerialNumber(0);
  m_fStateFlags |= FL_FULL_EDICT_CHANGED;
}
