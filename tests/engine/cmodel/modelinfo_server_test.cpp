// Model information for the server library: what a null model and unknown
// names answer, and the fixed server answers for the client's screen fades.
#include "ivmodelinfo.h"

#include "basis1/interface.h"

#include <gtest/gtest.h>

namespace {

IVModelInfo *ModelInfo() {
  return static_cast<IVModelInfo *>(CreateInterfaceInternal("VModelInfoServer002", nullptr));
}

TEST(ModelInfoServer, ANullModelAnswersNothing) {
  IVModelInfo *p = ModelInfo();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetModelType(nullptr), -1);
  EXPECT_STREQ(p->GetModelName(nullptr), "?");
  EXPECT_FALSE(p->ModelHasMaterialProxy(nullptr));
  EXPECT_FALSE(p->IsTranslucent(nullptr));
  EXPECT_FALSE(p->IsTranslucentTwoPass(nullptr));
  EXPECT_FALSE(p->IsModelVertexLit(nullptr));
  EXPECT_FALSE(p->UsesEnvCubemap(nullptr));
  EXPECT_FALSE(p->UsesStaticLighting(nullptr));
  EXPECT_EQ(p->GetModelRadius(nullptr), 0.0f);
  EXPECT_EQ(p->GetCacheHandle(nullptr), 0xFFFF);
  EXPECT_EQ(p->GetModelKeyValues(nullptr), nullptr);
  EXPECT_EQ(p->GetVCollide(static_cast<const model_t *>(nullptr)), nullptr);
  Vector mins(1, 1, 1), maxs(1, 1, 1);
  p->GetModelBounds(nullptr, mins, maxs);
  EXPECT_EQ(mins, vec3_origin);
  EXPECT_EQ(maxs, vec3_origin);
}

TEST(ModelInfoServer, IndexesOutsideThePrecacheTableFindNothing) {
  IVModelInfo *p = ModelInfo();
  for (int index : {-1, 0, 1, 1023, 1024, 5000}) {
    EXPECT_EQ(p->GetModel(index), nullptr) << index;
    EXPECT_EQ(p->GetModelContents(index), 0) << index;
  }
  EXPECT_EQ(p->GetVCollide(1024), nullptr) << "past the precache range";
  EXPECT_EQ(p->GetModelIndex("models/none.mdl"), -1);
  EXPECT_EQ(p->GetModelIndex(nullptr), -1);
}

TEST(ModelInfoServer, TheServerNeverFades) {
  IVModelInfo *p = ModelInfo();
  p->SetLevelScreenFadeRange(10.0f, 20.0f);
  float flMin = 5.0f, flMax = 5.0f;
  p->GetLevelScreenFadeRange(&flMin, &flMax);
  EXPECT_EQ(flMin, 0.0f);
  EXPECT_EQ(flMax, 0.0f);
  EXPECT_EQ(p->ComputeLevelScreenFade(Vector(0, 0, 0), 10.0f, 1.0f), 0);
  EXPECT_EQ(p->ComputeViewScreenFade(Vector(0, 0, 0), 10.0f, 1.0f), 0);
  Vector centre;
  p->GetIlluminationPoint(nullptr, nullptr, Vector(1, 2, 3), QAngle(0, 0, 0), &centre);
  EXPECT_EQ(centre, Vector(1, 2, 3));
}

} // namespace
