// Stands in for the entity report panel: nothing shows the records, so none are kept.
#include "client/cl_entityreport.h"

void CL_RecordAddEntity(int) {}
void CL_RecordDeleteEntity(int, ClientClass *) {}
void CL_RecordLeavePVS(int) {}
void CL_RecordEntityBits(int, int) {}
