// The engine numbers the shipped server library's classes: loaded by name,
// the library hands over its list already sorted by name without regard to
// letter case, and the ids follow the list in the fewest bits that hold
// them; the engine takes their send tables.
#include "engine/server/game_server_reset.h"

#include "basis0/icommandline.h"
#include "basis1/interface.h"
#include "basis1/strtools.h"
#include "host/sys.h"
#include "iservergamedll.h"
#include "networktables/dt.h"
#include "server/server.h"
#include "server_class.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ServerLibraryClassIds, TheShippedLibrarysClassesGetSortedIdsInEightBits) {
  ResetGameServer();
  CommandLine()->CreateCmdLine("test -netspike");
  CSysModule *pLibrary = Sys_LoadModule((std::string(QUARN_ROOT) + "/marrowfen/bin/server.dll").c_str());
  ASSERT_NE(pLibrary, nullptr);
  CreateInterfaceFn factory = Sys_GetFactory(pLibrary);
  serverGameDLL = static_cast<IServerGameDLL *>(factory(INTERFACEVERSION_SERVERGAMEDLL, nullptr));
  ASSERT_NE(serverGameDLL, nullptr);

  testing::internal::CaptureStdout();
  sv.AssignClassIds();
  const std::string output = testing::internal::GetCapturedStdout();

  EXPECT_EQ(sv.GetNumClasses(), 169);
  EXPECT_EQ(sv.GetClassBits(), 8);
  int nId = 0;
  const ServerClass *pPrevious = nullptr;
  for (const ServerClass *pClass = serverGameDLL->GetAllServerClasses(); pClass; pClass = pClass->m_pNext, ++nId) {
    SCOPED_TRACE(pClass->GetName());
    EXPECT_EQ(pClass->m_ClassID, nId);
    EXPECT_EQ(pClass->m_InstanceBaselineIndex, 0xFFFF);
    if (pPrevious)
      EXPECT_LT(Q_stricmp(pPrevious->GetName(), pClass->GetName()), 0);
    pPrevious = pClass;
  }
  EXPECT_EQ(nId, 169);
  for (const char *pLine : {"0 == 'CAI_BaseNPC'\n", "7 == 'CBaseEntity'\n", "121 == 'CTEBreakModel'\n",
                            "122 == 'CTEBSPDecal'\n", "160 == 'CWorld'\n", "168 == 'SporeTrail'\n"})
    EXPECT_NE(output.find(pLine), std::string::npos) << pLine << output.substr(0, 400);

  // The engine takes every class's table, empty ones included.
  std::vector<SendTable *> tables;
  for (ServerClass *pClass = serverGameDLL->GetAllServerClasses(); pClass; pClass = pClass->m_pNext)
    tables.push_back(pClass->m_pTable);
  EXPECT_TRUE(SendTable_Init(tables.data(), int(tables.size())));
  SendTable_Term();

  serverGameDLL = nullptr;
  ResetGameServer();
  CommandLine()->CreateCmdLine("");
  Sys_UnloadModule(pLibrary);
}

} // namespace
