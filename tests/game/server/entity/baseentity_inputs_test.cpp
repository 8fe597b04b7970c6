// Inputs: dispatch through the class chain (case ignored, conversion to the
// declared type, field inputs), and the inputs every entity accepts.
#include "../entityio/io_recorder.h"

#include "entity_slots.h"
#include "entityio/entityoutput.h"
#include "entityio/eventqueue.h"
#include "entitylist/entitylist.h"
#include "strings/gamestringpool.h"

#include <gtest/gtest.h>

namespace {

struct Spy : CTestEntity {
  void SpyUse(CBaseEntity *, CBaseEntity *, USE_TYPE useType, float) { s_LastUse = useType; }
  static inline int s_LastUse = -1;
};

using InputTest = IoTest;

struct DispatchCase {
  const char *what;
  const char *input;
  variant_t value;
  bool accepted;
  const char *recorded; // value text the handler saw; null when it did not run
};

TEST_F(InputTest, DispatchConvertsToTheDeclaredType) {
  const DispatchCase cases[] = {
      {"void to a void input", "Open", variant_t(), true, ""},
      {"names match ignoring case", "oPEN", variant_t(), true, ""},
      {"void to an integer input fails", "SetCount", variant_t(), false, nullptr},
      {"text to an integer input converts", "SetCount", Text("42"), true, "42"},
      {"void reaches a string input unchanged", "SetText", variant_t(), true, ""},
      {"an integer never becomes text", "SetText", Int(3), false, nullptr},
      {"an unknown input", "NoSuchInput", variant_t(), false, nullptr},
  };
  for (const DispatchCase &c : cases) {
    CIoRecorder *pEnt = m_Slots.Networked<CIoRecorder>();
    EXPECT_EQ(pEnt->AcceptInput(c.input, nullptr, nullptr, c.value, 0), c.accepted) << c.what;
    if (c.recorded) {
      ASSERT_EQ(pEnt->m_Received.size(), 1u) << c.what;
      EXPECT_EQ(pEnt->m_Received[0].value, c.recorded) << c.what;
    } else {
      EXPECT_TRUE(pEnt->m_Received.empty()) << c.what;
    }
  }
}

TEST_F(InputTest, FieldInputsStoreAndMarkTheEntityChanged) {
  CIoRecorder *pEnt = m_Slots.Networked<CIoRecorder>();
  pEnt->edict()->m_fStateFlags &= ~(FL_EDICT_CHANGED | FL_FULL_EDICT_CHANGED);
  EXPECT_TRUE(pEnt->AcceptInput("Level", nullptr, nullptr, Text("7"), 0));
  EXPECT_EQ(pEnt->m_iLevel, 7);
  EXPECT_TRUE(pEnt->edict()->m_fStateFlags & FL_FULL_EDICT_CHANGED);
  EXPECT_TRUE(pEnt->AcceptInput("fademindist", nullptr, nullptr, Text("128"), 0));
  EXPECT_EQ(pEnt->m_fadeMinDist, 128.0f);

  variant_t value;
  ASSERT_TRUE(pEnt->GetKeyFieldValue("LEVEL", &value));
  EXPECT_EQ(value.FieldType(), FIELD_INTEGER);
  EXPECT_EQ(value.Int(), 7);
  ASSERT_TRUE(pEnt->GetKeyFieldValue("OnRelay", &value));
  EXPECT_EQ(value.FieldType(), FIELD_VOID);
  EXPECT_FALSE(pEnt->GetKeyFieldValue("nothing", &value));
  EXPECT_FALSE(pEnt->GetKeyFieldValue(nullptr, &value));
}

TEST_F(InputTest, AlphaColorAndDrawInputs) {
  CIoRecorder *pEnt = m_Slots.Networked<CIoRecorder>();
  const struct {
    int given;
    int alpha;
  } alphas[] = {{300, 255}, {-5, 0}, {100, 100}};
  for (const auto &a : alphas) {
    pEnt->AcceptInput("Alpha", nullptr, nullptr, Int(a.given), 0);
    EXPECT_EQ(pEnt->m_clrRender.a, a.alpha) << a.given;
  }
  pEnt->AcceptInput("Color", nullptr, nullptr, Text("10 20 30 40"), 0);
  EXPECT_EQ(pEnt->m_clrRender, (color32{10, 20, 30, 100})) << "the colour input keeps alpha";
  pEnt->AcceptInput("DisableDraw", nullptr, nullptr, variant_t(), 0);
  EXPECT_TRUE(pEnt->IsEffectActive(EF_NODRAW));
}

TEST_F(InputTest, KillRemovesAndTellsTheOwner) {
  CIoRecorder *pOwner = m_Slots.Networked<CIoRecorder>();
  CIoRecorder *pEnt = m_Slots.Networked<CIoRecorder>();
  pEnt->SetOwnerEntity(pOwner);
  EXPECT_TRUE(pEnt->AcceptInput("kill", nullptr, nullptr, variant_t(), 0));
  EXPECT_TRUE(pEnt->IsEFlagSet(EFL_KILLME));
  EXPECT_EQ(pEnt->GetOwnerEntity(), nullptr);
  EXPECT_FALSE(pOwner->IsEFlagSet(EFL_KILLME));

  CIoRecorder *pParent = m_Slots.Networked<CIoRecorder>();
  CIoRecorder *pChild = m_Slots.Networked<CIoRecorder>();
  pChild->SetParent(pParent);
  pParent->AcceptInput("KillHierarchy", nullptr, nullptr, variant_t(), 0);
  EXPECT_TRUE(pParent->IsEFlagSet(EFL_KILLME));
  EXPECT_TRUE(pChild->IsEFlagSet(EFL_KILLME));
}

TEST_F(InputTest, AddOutputAndFireUser) {
  CIoRecorder *pDoor = m_Slots.Networked<CIoRecorder>();
  pDoor->SetName(AllocPooledString("door"));
  CIoRecorder *pButton = m_Slots.Networked<CIoRecorder>();
  ASSERT_TRUE(pButton->AcceptInput("AddOutput", nullptr, nullptr, Text("OnUser1 door:Open::2:1"), 0));
  const CEventAction *pAction = pButton->m_OnUser1.GetActionList();
  ASSERT_NE(pAction, nullptr);
  EXPECT_STREQ(STRING(pAction->m_iTarget), "door");
  EXPECT_STREQ(STRING(pAction->m_iTargetInput), "Open");
  EXPECT_EQ(pAction->m_iParameter, NULL_STRING);
  EXPECT_EQ(pAction->m_flDelay, 2.0f);
  EXPECT_EQ(pAction->m_nTimesToFire, 1);
  const int stamp = pAction->m_iIDStamp;

  // No space: refused with a warning.
  pButton->AcceptInput("AddOutput", nullptr, nullptr, Text("OnUser1"), 0);
  EXPECT_EQ(pButton->m_OnUser1.NumberOfElements(), 1);

  CIoRecorder *pActivator = m_Slots.Networked<CIoRecorder>();
  pButton->AcceptInput("FireUser1", pActivator, nullptr, Text("ignored"), 0);
  EXPECT_EQ(pButton->m_OnUser1.NumberOfElements(), 0) << "fired once";
  m_Globals.curtime = 2.0f;
  ServiceEventQueue();
  ASSERT_EQ(pDoor->m_Received.size(), 1u);
  EXPECT_EQ(pDoor->m_Received[0].pActivator, pActivator);
  EXPECT_EQ(pDoor->m_Received[0].pCaller, pButton);
  EXPECT_EQ(pDoor->m_Received[0].outputID, stamp);

  pButton->AcceptInput("AddOutput", nullptr, nullptr, Text("targetname renamed"), 0);
  EXPECT_STREQ(STRING(pButton->GetEntityName()), "renamed");
}

TEST_F(InputTest, ParentingByName) {
  CIoRecorder *pParent = m_Slots.Networked<CIoRecorder>();
  pParent->SetName(AllocPooledString("train"));
  CIoRecorder *pEnt = m_Slots.Networked<CIoRecorder>();
  pEnt->AcceptInput("SetParent", nullptr, nullptr, Text("train"), 0);
  EXPECT_EQ(pEnt->GetMoveParent(), pParent);
  // A name that finds nobody keeps the parent.
  pEnt->AcceptInput("SetParent", nullptr, nullptr, Text("nobody"), 0);
  EXPECT_EQ(pEnt->GetMoveParent(), pParent);
  EXPECT_EQ(pEnt->m_iParentAttachment, 0);
  pEnt->AcceptInput("SetParent", nullptr, nullptr, variant_t(), 0);
  EXPECT_EQ(pEnt->GetMoveParent(), nullptr);
  // "!activator" resolves against the input's activator.
  pEnt->AcceptInput("SetParent", pParent, nullptr, Text("!activator"), 0);
  EXPECT_EQ(pEnt->GetMoveParent(), pParent);
  pEnt->AcceptInput("ClearParent", nullptr, nullptr, variant_t(), 0);
  EXPECT_EQ(pEnt->GetMoveParent(), nullptr);

  pEnt->AcceptInput("SetLocalOrigin", nullptr, nullptr, Text("[1 2 3]"), 0);
  EXPECT_EQ(pEnt->GetLocalOrigin(), Vector(1, 2, 3));
  pEnt->AcceptInput("SetLocalAngles", nullptr, nullptr, Text("0 90 0"), 0);
  EXPECT_EQ(pEnt->GetLocalAngles(), QAngle(0, 90, 0));
}

TEST_F(InputTest, UseFromADirectInputIsUseOff) {
  CTestEntity *pEnt = m_Slots.Networked();
  pEnt->m_pfnUse = static_cast<USEPTR>(&Spy::SpyUse);
  EXPECT_TRUE(pEnt->AcceptInput("Use", nullptr, nullptr, variant_t(), 0));
  EXPECT_EQ(Spy::s_LastUse, USE_OFF);
}

} // namespace
