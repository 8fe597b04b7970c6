// Stand-in for the send tables and server classes whose owners are not
// built yet (each class's own area of the library): the table is built with
// no properties and the class joins the library's list under its network
// name, so class IDs and the class list are complete.
#pragma once

#include "sendtables/dt_send_builders.h"
#include "serverclass/serverclasslist.h"

// The type whose fields a placeholder table would describe.
struct CPlaceholderNetworkedClass {};

#define PLACEHOLDER_SEND_TABLE(tableName)                                                                          \
  BEGIN_SEND_TABLE_NOBASE(CPlaceholderNetworkedClass, tableName)                                                   \
  END_SEND_TABLE()                                                                                                 \
  static_assert(true)

#define PLACEHOLDER_SERVER_CLASS(DLLClassName, tableName)                                                          \
  PLACEHOLDER_SEND_TABLE(tableName);                                                                               \
  static CServerClassRecord g_##DLLClassName##_ClassReg(#DLLClassName, &tableName::g_SendTable)
