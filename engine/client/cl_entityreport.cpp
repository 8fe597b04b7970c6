// The entity report's records and layout.
#include "client/cl_entityreport.h"

#include "host/host_frame.h"

#include "basis1/convar.h"
#include "basis1/strtools.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <numbers>

ConVar er_colwidth("er_colwidth", "100");
ConVar er_maxname("er_maxname", "14");
ConVar er_graphwidthfrac("er_graphwidthfrac", "0.2");

namespace {

constexpr int kMaxReportIndex = 2048;
constexpr float kEffectSeconds = 1.5f;
constexpr float kPeakSeconds = 2.0f;
constexpr int kMaxShortName = 64;

std::vector<EntityReportRecord> s_Report;

EntityReportRecord *Record(int entnum) {
  if (entnum < 0 || entnum >= kMaxReportIndex)
    return nullptr;
  if (size_t(entnum) >= s_Report.size())
    s_Report.resize(size_t(entnum) + 1);
  return &s_Report[size_t(entnum)];
}

void RecordEvent(int entnum, int nFlags, ClientClass *pClass) {
  if (!cl_entityreport.GetBool())
    return;
  EntityReportRecord *pRecord = Record(entnum);
  if (!pRecord)
    return;
  pRecord->flags = nFlags;
  pRecord->effectEndTime = host_elapsed + kEffectSeconds;
  if (nFlags == ENTITY_REPORT_DELETED)
    pRecord->deletedClass = pClass;
}

int ShiftChannel(int c, float v) {
  const bool bMirrored = c <= 127;
  if (bMirrored)
    c = 255 - c;
  const int h = c / 2;
  const int q = (c - h) / 2;
  c = int(float(h) + float(q) + float(q) * v);
  if (bMirrored)
    c = 255 - c;
  return std::clamp(c, 0, 255);
}

// A value as a share of the bar: every 8 bits are a byte and 100 bytes fill it.
float BarFraction(int nBits) { return std::clamp(float(nBits / 8) * 0.01f, 0.0f, 1.0f); }

} // namespace

void CL_RecordAddEntity(int entnum) { RecordEvent(entnum, ENTITY_REPORT_CREATED, nullptr); }
void CL_RecordLeavePVS(int entnum) { RecordEvent(entnum, ENTITY_REPORT_LEFT_PVS, nullptr); }
void CL_RecordDeleteEntity(int entnum, ClientClass *pClass) {
  RecordEvent(entnum, ENTITY_REPORT_DELETED, pClass);
}

void CL_RecordEntityBits(int entnum, int bitcount) {
  EntityReportRecord *pRecord = Record(entnum);
  if (!pRecord)
    return;
  pRecord->bits = bitcount;
  // Single precision throughout, as the running average has always been kept.
  constexpr float kKeep = 0.95f;
  pRecord->average = float(bitcount) * (1.0f - kKeep) + pRecord->average * kKeep;
  const float flNow = host_elapsed;
  if (flNow >= pRecord->peakResetTime) {
    pRecord->peak = 0;
    pRecord->peakResetTime = flNow + kPeakSeconds;
  }
  pRecord->peak = std::max(pRecord->peak, bitcount);
}

void CL_ResetEntityBits() { s_Report.clear(); }

const EntityReportRecord *CL_GetEntityReportRecord(int entnum) {
  return entnum >= 0 && size_t(entnum) < s_Report.size() ? &s_Report[size_t(entnum)] : nullptr;
}

std::string CL_EntityReportShortenName(int nMaxLength, const char *pNetworkName) {
  const char *pName = pNetworkName;
  if (*pName == 'C')
    ++pName;
  int nDrop = int(strlen(pName)) - nMaxLength;
  std::string out;
  for (; *pName && int(out.size()) < kMaxShortName; ++pName) {
    const char c = char(tolower(static_cast<unsigned char>(*pName)));
    if (nDrop >= 0 && strchr("aeiou", c)) {
      --nDrop;
      continue;
    }
    out += c;
  }
  return out;
}

void CL_EntityReportApplyEffect(const EntityReportRecord &record, float flNow, int &r, int &g, int &b) {
  if (flNow >= record.effectEndTime)
    return;
  const float t = std::clamp((kEffectSeconds - (record.effectEndTime - flNow)) * (2.0f / 3.0f), 0.0f, 1.0f);
  const float v = std::sin(t * 2.0f * std::numbers::pi_v<float> * 3.0f);
  switch (record.flags) {
  case ENTITY_REPORT_LEFT_PVS:
    r = ShiftChannel(r, v);
    break;
  case ENTITY_REPORT_CREATED:
    g = ShiftChannel(g, v);
    break;
  case ENTITY_REPORT_DELETED:
    r = ShiftChannel(r, v);
    g = ShiftChannel(g, v);
    b = ShiftChannel(b, v);
    break;
  default:
    break;
  }
}

std::vector<EntityReportLine> CL_LayoutEntityReport(int nPanelWidth, int nPanelHeight, int nFontHeight,
                                                    float flNow, EntityReportEntity (*pEntityAt)(int)) {
  std::vector<EntityReportLine> lines;
  if (nFontHeight <= 0)
    return lines;
  const int nColumnWidth = er_colwidth.GetInt();
  const int nMaxName = er_maxname.GetInt();
  const float flGraphFraction = std::clamp(er_graphwidthfrac.GetFloat(), 0.1f, 1.0f);

  int nLast = int(s_Report.size()) - 1;
  for (; nLast >= 0; --nLast) {
    const EntityReportEntity entity = pEntityAt(nLast);
    if ((entity.exists && entity.networkName) || flNow < s_Report[size_t(nLast)].effectEndTime)
      break;
  }

  int nColumn = 0, nRow = 0;
  const int nStart = cl_entityreport.GetInt() >= 2 ? cl_entityreport.GetInt() : 0;
  for (int i = nStart; i <= nLast; ++i) {
    const EntityReportEntity entity = pEntityAt(i);
    if (!entity.exists || !entity.networkName)
      continue;
    {
      const EntityReportRecord &record = s_Report[size_t(i)];
      EntityReportLine line{};
      line.index = i;
      line.x = nColumn + 5;
      line.y = 5 + nRow * nFontHeight;
      if (entity.dormant) {
        line.r = 255, line.g = 150, line.b = 100;
      } else if (record.average >= 5.0f) {
        line.r = 200, line.g = 200, line.b = 250;
      } else {
        line.r = 200, line.g = 255, line.b = 100;
      }
      CL_EntityReportApplyEffect(record, flNow, line.r, line.g, line.b);
      char text[128];
      Q_snprintf(text, sizeof(text), "%i %s", i,
                 CL_EntityReportShortenName(nMaxName, entity.networkName).c_str());
      line.text = text;
      line.hasGraph = !entity.dormant;
      if (line.hasGraph) {
        const int nGraphWidth = std::max(1, int(float(nColumnWidth) * flGraphFraction));
        line.graphRight = nColumn + nColumnWidth + 3;
        line.graphLeft = line.graphRight - nGraphWidth;
        line.graphTop = line.y;
        line.graphBottom = line.y + nFontHeight - 1;
        line.bitsFraction = BarFraction(record.bits);
        line.averageFraction = BarFraction(int(record.average));
        line.peakFraction = BarFraction(record.peak);
      }
      lines.push_back(std::move(line));
    }
    ++nRow;
    if (5 + nRow * nFontHeight > nPanelHeight - nFontHeight) {
      nColumn += nColumnWidth;
      nRow = 0;
      if (nColumn + nColumnWidth + 2 > nPanelWidth)
        break;
    }
  }
  return lines;
}
