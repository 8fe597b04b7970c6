// The test program's own console variables and commands, registered for the
// length of a test. The module list is handed to the service only once per
// process, so its objects are captured before the first test and registered
// again by each test that looks them up by name.
#pragma once

#include "basis1/convar_fixture.h"

#include <vector>

class ModuleRegistrations : public ConVarTest {
protected:
  void SetUp() override;
};

namespace module_registrations_detail {

class CRecorder : public IConCommandBaseAccessor {
public:
  bool RegisterConCommandBase(ConCommandBase *pVar) override {
    m_Objects.push_back(pVar);
    return true;
  }
  std::vector<ConCommandBase *> m_Objects;
};

inline CRecorder &Recorder() {
  static CRecorder s_Recorder;
  return s_Recorder;
}

// Takes the module list before any test can register (and so consume) it.
class CCapture : public ::testing::Environment {
public:
  void SetUp() override {
    ICvar *pSaved = g_pCVar;
    g_pCVar = TestCvarService();
    ConVar_Register(0, &Recorder());
    ConVar_Unregister();
    g_pCVar = pSaved;
  }
};

inline ::testing::Environment *const g_pCapture = ::testing::AddGlobalTestEnvironment(new CCapture);

} // namespace module_registrations_detail

inline void ModuleRegistrations::SetUp() {
  ConVarTest::SetUp();
  for (ConCommandBase *pObject : module_registrations_detail::Recorder().m_Objects)
    g_pCVar->RegisterConCommand(pObject);
}
