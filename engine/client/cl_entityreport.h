// What the entity report panel records of each entity update: additions,
// deletions, departures from the view and the bits an entity took. Until the
// panel exists seams/cl_entityreport_seam.cpp answers: nothing is recorded.
#pragma once

class ClientClass;
class ConVar;

// Records are kept only while set.
extern ConVar cl_entityreport;

void CL_RecordAddEntity(int entnum);
void CL_RecordDeleteEntity(int entnum, ClientClass *pClass);
void CL_RecordLeavePVS(int entnum);
void CL_RecordEntityBits(int entnum, int bitcount);
