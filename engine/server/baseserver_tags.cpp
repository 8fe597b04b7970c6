// The server tags: a comma-separated list in "sv_tags" that the server
// keeps in step with its settings, and the public and private tag strings
// reported to the master servers. A tag starting with '*' is private: it is
// reported only in the full string, without the '*'.
#include "baseserver.h"

#include "baseclient.h"
#include "host/host.h"
#include "host/host_version.h"
#include "server.h"
#include "sv_cvars.h"
#include "sv_gamedll.h"

#include "basis1/convar.h"
#include "basis1/keyvalues.h"
#include "basis1/splitstring.h"
#include "basis1/strtools.h"

#include <algorithm>
#include <string>
#include <vector>

extern ConVar sv_search_key;

namespace {

constexpr size_t kMaxTagsLength = 127; // "sv_tags" never grows beyond this
constexpr int kMaxGroupTagLength = 61;

// "sv_tags" as registered: the engine's variable, or a test's stand-in.
ConVarRef TagsVar() { return ConVarRef("sv_tags"); }

void ShowTags_f(const CCommand &) {
  ConMsg("Tags:\n");
  ConMsg("Public :  %s\n", sv.GetTags(true));
  ConMsg("Private:  %s\n", sv.GetTags(false));
}

ConCommand sv_showtags("sv_showtags", ShowTags_f, "Describe current gametags.");

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Appends the piece and a separator while the result stays within the limit.
void AppendBounded(std::string &out, const char *pPiece, const char *pSeparator) {
  std::string next = out + pPiece + pSeparator;
  if (next.size() <= kMaxTagsLength)
    out = std::move(next);
}

} // namespace

void CBaseServer::AddToTagStrings(const char *pszTag) {
  if (strchr(pszTag, ',')) {
    CSplitString tags(pszTag, ",");
    for (int i = 0; i < tags.Count(); ++i)
      AddToTagStrings(tags[i]);
    return;
  }
  const bool bPrivate = pszTag[0] == '*';
  const char *pName = bPrivate ? pszTag + 1 : pszTag;
  m_AllTags += pName;
  m_AllTags += ",";
  if (!bPrivate) {
    m_PublicTags += pName;
    m_PublicTags += ",";
  }
}

void CBaseServer::RebuildTagStrings() {
  m_PublicTags = "";
  m_AllTags = "";
  char gameTags[1024];
  SV_GameDLLGetMatchmakingTags(gameTags, sizeof(gameTags));
  if (gameTags[0])
    AddToTagStrings(gameTags);
  const int nHumans = CountHumanPlayers();
  if (nHumans < 1)
    AddToTagStrings("empty");
  ConVarRef tags = TagsVar();
  if (tags.IsValid() && tags.GetString()[0])
    AddToTagStrings(tags.GetString());
  if (IsDedicated() && nHumans < 1 && m_nReservationCookie == 0 && GetNumClients() == GetNumFakeClients() &&
      sv_plexogroup_exclusive.GetInt() == 0) {
    char searchKey[256];
    Q_snprintf(searchKey, sizeof(searchKey), "*sv_search_key_%s%d", sv_search_key.GetString(),
               GetHostVersion());
    AddToTagStrings(searchKey);
  }
}

void CBaseServer::AddTag(const char *pszTag, const char *pszValue) {
  ConVarRef var = TagsVar();
  if (!var.IsValid())
    return;
  const int nNameLength = Q_strlen(pszTag);
  {
    CSplitString tags(var.GetString(), ",");
    for (int i = 0; i < tags.Count(); ++i) {
      if (pszValue) {
        if (Q_strnicmp(tags[i], pszTag, nNameLength))
          continue;
        if (!Q_stricmp(tags[i] + nNameLength, pszValue))
          return;
        RemoveTag(pszTag, true);
        break;
      }
      if (!Q_stricmp(tags[i], pszTag))
        return;
    }
  }
  std::string value = std::string(pszTag) + (pszValue ? pszValue : "") + "," + var.GetString();
  if (value.size() > kMaxTagsLength)
    value.resize(kMaxTagsLength);
  var.SetValue(value.c_str());
}

void CBaseServer::RemoveTag(const char *pszTag, bool bPrefix) {
  ConVarRef var = TagsVar();
  if (!var.IsValid() || !var.GetString()[0])
    return;
  const int nNameLength = Q_strlen(pszTag);
  std::string kept;
  bool bRemoved = false;
  CSplitString tags(var.GetString(), ",");
  for (int i = 0; i < tags.Count(); ++i) {
    const bool bMatch = bPrefix ? !Q_strnicmp(tags[i], pszTag, nNameLength) : !Q_stricmp(tags[i], pszTag);
    if (bMatch)
      bRemoved = true;
    else
      AppendBounded(kept, tags[i], ",");
  }
  if (bRemoved)
    var.SetValue(kept.c_str());
}

// Each tag loses its surrounding blanks (a blank inside a tag stays) and
// empty tags go; the tags are then sorted by byte value.
void CBaseServer::NormaliseTags() {
  static bool s_bNormalising = false;
  ConVarRef var = TagsVar();
  if (s_bNormalising || !var.IsValid())
    return;
  std::vector<std::string> pieces;
  {
    CSplitString tags(var.GetString(), ",");
    for (int i = 0; i < tags.Count(); ++i) {
      const char *pFirst = tags[i];
      const char *pLast = pFirst + strlen(pFirst);
      while (pFirst < pLast && IsBlank(*pFirst))
        ++pFirst;
      while (pLast > pFirst && IsBlank(pLast[-1]))
        --pLast;
      if (pLast > pFirst)
        pieces.emplace_back(pFirst, pLast);
    }
  }
  std::sort(pieces.begin(), pieces.end());
  std::string sorted;
  for (size_t i = 0; i < pieces.size(); ++i)
    AppendBounded(sorted, pieces[i].c_str(), i + 1 < pieces.size() ? "," : "");
  if (sorted != var.GetString()) {
    s_bNormalising = true;
    var.SetValue(sorted.c_str());
    s_bNormalising = false;
  }
}

void CBaseServer::UpdateGameTags() {
  static bool s_bUpdating = false;
  if (IsGVTV() || s_bUpdating)
    return;
  s_bUpdating = true;

  KeyValues *pTags = new KeyValues("GameTags");
  if (SV_GameDLLGetTaggedConVarList(pTags)) {
    for (KeyValues *pKey = pTags->GetFirstSubKey(); pKey; pKey = pKey->GetNextKey()) {
      ConVarRef var(pKey->GetString("convar"));
      if (!var.IsValid())
        continue;
      const char *pTag = pKey->GetString("tag");
      if (strcmp(var.GetString(), var.GetDefault()))
        AddTag(pTag);
      else
        RemoveTag(pTag, false);
    }
  }
  pTags->deleteThis();

  int nMin = 1, nMax = 64, nDefault = 1;
  SV_GameDLLGetPlayerLimits(nMin, nMax, nDefault);
  int nHumans = 0, nMaxPlayers = 0, nBots = 0;
  GetMasterServerPlayerCounts(nHumans, nMaxPlayers, nBots);
  if (nMax < nMaxPlayers)
    AddTag("increased_maxplayers");
  else
    RemoveTag("increased_maxplayers", false);

  if (Host_IsLowViolence())
    AddTag("low_violence");
  else
    RemoveTag("low_violence", false);

  if (!sv_plexogroup.GetString()[0]) {
    RemoveTag("*grp:", true);
  } else {
    char group[kMaxGroupTagLength + 1];
    Q_snprintf(group, sizeof(group), "%si", sv_plexogroup.GetString());
    AddTag("*grp:", group);
  }
  s_bUpdating = false;
}
