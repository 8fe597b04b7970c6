// The entity report: while "cl_entityreport" is set, the packet-entity
// parser records per entity index its last update's bits (with a running
// average and a peak) and its last event (created, left the view, deleted),
// and the report lays out one coloured line per index with a blinking
// highlight after an event and a bar graph of the bits. Drawing the laid-out
// lines is the UI layer's. Main thread only.
#pragma once

#include <string>
#include <vector>

class ClientClass;
class ConVar;

// Records are kept only while set.
extern ConVar cl_entityreport;

enum EntityReportFlags : int {
  ENTITY_REPORT_CREATED = 1,
  ENTITY_REPORT_LEFT_PVS = 2,
  ENTITY_REPORT_DELETED = 4,
};

struct EntityReportRecord {
  int bits = 0;
  float average = 0.0f;
  int peak = 0;
  float peakResetTime = 0.0f;
  int flags = 0;
  float effectEndTime = 0.0f;
  ClientClass *deletedClass = nullptr;
};

void CL_RecordAddEntity(int entnum);
void CL_RecordDeleteEntity(int entnum, ClientClass *pClass);
void CL_RecordLeavePVS(int entnum);
// Its callers check "cl_entityreport".
void CL_RecordEntityBits(int entnum, int bitcount);
void CL_ResetEntityBits();
// Null for an index never recorded.
const EntityReportRecord *CL_GetEntityReportRecord(int entnum);

// The class network name without its leading "C", in lower case, with
// vowels dropped (first ones first) while it is longer than nMaxLength. A
// name exactly at the limit still loses its first vowel.
std::string CL_EntityReportShortenName(int nMaxLength, const char *pNetworkName);
// The highlight's colour change after an event; nothing once it has ended.
void CL_EntityReportApplyEffect(const EntityReportRecord &record, float flNow, int &r, int &g, int &b);

// One line of the report as the panel draws it.
struct EntityReportLine {
  int index;
  std::string text; // "<index> <short class name>"
  int x, y;
  int r, g, b;
  bool hasGraph; // a live (not dormant) entity
  // The graph's box and its three values as fractions of its width.
  int graphLeft, graphTop, graphRight, graphBottom;
  float bitsFraction, averageFraction, peakFraction;
};
// What the report's entities look like to the panel.
struct EntityReportEntity {
  bool exists = false;
  const char *networkName = nullptr; // null: no client class
  bool dormant = false;
};
// Lays out the report on a panel of that size with that font height; the
// entity answers what the client's entity list holds at an index.
std::vector<EntityReportLine> CL_LayoutEntityReport(int nPanelWidth, int nPanelHeight, int nFontHeight,
                                                    float flNow, EntityReportEntity (*pEntityAt)(int));
