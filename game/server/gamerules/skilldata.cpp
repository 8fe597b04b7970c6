#include "gamerules/skilldata.h"

#include "gameinterface/engineinterfaces.h"
#include "gameinterface/gameinterface.h"
#include "strings/gamestringpool.h"
#include "strings/globalstate.h"

#include "basis1/convar.h"
#include "basis1/strtools.h"
#include "eiface.h"
#include "globalvars.h"
#include "icvar.h"

#include <algorithm>

namespace {

int g_nSkillLevel = 1;

} // namespace

int GameRules_GetSkillLevel() { return g_nSkillLevel; }

void GameRules_SetSkillLevel(int nLevel) { g_nSkillLevel = std::clamp(nLevel, 1, 3); }

void GameRules_RefreshSkillData(bool bForce) {
  if (!bForce && GlobalEntity_GetIndex("skill.cfg") != -1)
    return;
  GlobalEntity_Add("skill.cfg", gpGlobals ? STRING(gpGlobals->mapname) : "", GLOBAL_ON);

  const ConVar *pSkill = g_pCVar ? g_pCVar->FindVar("skill") : nullptr;
  GameRules_SetSkillLevel(pSkill ? pSkill->GetInt() : 1);

  if (!engine)
    return;
  char szExec[32];
  Q_snprintf(szExec, sizeof(szExec), "exec skill%d.cfg\n", GameRules_GetSkillLevel());
  engine->ServerCommand(szExec);
  engine->ServerExecute();
}
