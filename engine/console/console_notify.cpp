// The notify area's lines and the numbered debug lines: what they hold and
// how they age. Drawing reads them.
#include "console.h"
#include "console_local.h"

#include "basis0/dbg.h"
#include "basis0/platform.h"
#include "basis1/convar.h"
#include "basis1/strtools.h"
#include "basis1/utlvector.h"
#include "host/host.h"
#include "mstdlib/unicodeconvert.h"

#include <cstdarg>
#include <cstring>

static ConVar con_notifytime("con_notifytime", "8", FCVAR_BIT23,
                             "How long to display recent console text to the upper part "
                             "of the game window");
static ConVar contimes("contimes", "8", FCVAR_BIT23, "Number of console lines to overlay for debugging.");

namespace {

CUtlVector<ConNotifyLine_t> s_NotifyLines;
ConDebugLine_t s_DebugLines[MAX_DBG_NOTIFY];
bool s_bAnyDebugLineSet = false;
const float kDefaultDebugColor[3] = {1.0f, 1.0f, 1.0f};

int Length16(const char16_t *pText) {
  int length = 0;
  while (pText[length])
    ++length;
  return length;
}

// Appends up to the line's room; the rest is cut.
void Append16(char16_t *pLine, const char16_t *pText, int nCount) {
  int length = Length16(pLine);
  for (int i = 0; i < nCount && length < MAX_NOTIFY_TEXT - 1; ++i)
    pLine[length++] = pText[i];
  pLine[length] = 0;
}

ConNotifyLine_t &AddLine() {
  ConNotifyLine_t &line = s_NotifyLines[s_NotifyLines.AddToTail()];
  line = ConNotifyLine_t();
  return line;
}

void Touch(ConNotifyLine_t &line, const Color &clr) {
  line.m_Color = clr;
  line.m_flLifeRemaining = con_notifytime.GetFloat();
}

void SetDebugLine(int idx, float flExpire, const float color[3], bool bFixed, const char *pFormat,
                  va_list args) {
  char text[MAX_NOTIFY_TEXT * 4];
  Q_vsnprintf(text, sizeof(text), pFormat, args);
  ConDebugLine_t &line = s_DebugLines[idx];
  V_UTF8ToUnicode(text, line.m_szText, sizeof(line.m_szText));
  line.m_flExpire = flExpire;
  memcpy(line.m_Color, color, sizeof(line.m_Color));
  line.m_bFixedFont = bFixed;
  s_bAnyDebugLineSet = true;
}

} // namespace

void Con_AddNotifyText(const Color &clr, const char *pText) {
  if (!Host_IsInitialized() || GetDeveloperLevel() == 0 || !pText)
    return;
  if (*pText == 1 || *pText == 2)
    ++pText;
  if (!*pText)
    return;
  char16_t text[2048 / sizeof(char16_t)];
  V_UTF8ToUnicode(pText, text, sizeof(text));
  if (s_NotifyLines.Count() == 0)
    AddLine();
  // Pieces up to and including a newline finish the current line.
  const char16_t *pPiece = text;
  while (*pPiece) {
    const char16_t *pEnd = pPiece;
    while (*pEnd && *pEnd != u'\n')
      ++pEnd;
    const bool bNewline = *pEnd == u'\n';
    const int nCount = int(pEnd - pPiece) + (bNewline ? 1 : 0);
    ConNotifyLine_t *pLine = &s_NotifyLines[s_NotifyLines.Count() - 1];
    Append16(pLine->m_szText, pPiece, nCount);
    Touch(*pLine, clr);
    pPiece += nCount;
    if (bNewline && pLine->m_szText[0] && pLine->m_szText[0] != u'\n')
      AddLine();
  }
  while (s_NotifyLines.Count() > 0 && s_NotifyLines.Count() >= contimes.GetInt())
    s_NotifyLines.Remove(0);
}

void Con_ClearNotify() { s_NotifyLines.RemoveAll(); }
int Con_NotifyLineCount() { return s_NotifyLines.Count(); }
const ConNotifyLine_t &Con_NotifyLine(int i) { return s_NotifyLines[i]; }

bool Con_AgeNotify(float flFrameTime) {
  for (int i = s_NotifyLines.Count() - 1; i >= 0; --i) {
    s_NotifyLines[i].m_flLifeRemaining -= flFrameTime;
    if (s_NotifyLines[i].m_flLifeRemaining <= 0.0f)
      s_NotifyLines.Remove(i);
  }
  return s_NotifyLines.Count() > 0 || s_bAnyDebugLineSet;
}

void Con_NPrintf(int idx, const char *pFormat, ...) {
  if (idx < 0 || idx >= MAX_DBG_NOTIFY)
    return;
  va_list args;
  va_start(args, pFormat);
  SetDebugLine(idx, float(Plat_FloatTime()) + 4.0f, kDefaultDebugColor, false, pFormat, args);
  va_end(args);
}

void Con_NXPrintf(const con_nprint_t *pInfo, const char *pFormat, ...) {
  if (!pInfo || pInfo->index < 0 || pInfo->index >= MAX_DBG_NOTIFY)
    return;
  const float flExpire = pInfo->time_to_live == -1.0f ? -1.0f : float(Plat_FloatTime()) + pInfo->time_to_live;
  va_list args;
  va_start(args, pFormat);
  SetDebugLine(pInfo->index, flExpire, pInfo->color, pInfo->fixed_width_font, pFormat, args);
  va_end(args);
}

const ConDebugLine_t &Con_DebugLine(int idx) {
  Assert(idx >= 0 && idx < MAX_DBG_NOTIFY);
  return s_DebugLines[idx];
}

bool Con_AnyDebugLineSet() { return s_bAnyDebugLineSet; }

int Con_CollectDebugLines(float flNow, int *pSlots, int nMaxSlots) {
  int count = 0;
  for (int i = 0; i < MAX_DBG_NOTIFY && count < nMaxSlots; ++i) {
    ConDebugLine_t &line = s_DebugLines[i];
    if (!line.m_szText[0] || (line.m_flExpire != -1.0f && line.m_flExpire <= flNow))
      continue;
    if (line.m_flExpire == -1.0f)
      line.m_flExpire = flNow - 1.0f;
    pSlots[count++] = i;
  }
  if (count == 0)
    s_bAnyDebugLineSet = false;
  return count;
}
