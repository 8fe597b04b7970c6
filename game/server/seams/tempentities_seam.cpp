// Stand-ins for the temporary-entity event classes (server sound, triggers
// and temporary entities; effects): each event's singleton, under its name
// and in the library's construction order, so that the list is complete.
// Each goes when its event class lands with its fields.
#include "tempents/basetempentity.h"

namespace {

CBaseTempEntity s_TECastworkHelpers("CastworkHelpers");
CBaseTempEntity s_TEDust("Dust");
CBaseTempEntity s_TEBurrowmawDust("BurrowmawDust");
CBaseTempEntity s_TEMetalSparks("Metal Sparks");
CBaseTempEntity s_TEArmorRicochet("Armor Ricochet");
CBaseTempEntity s_TEBeamEntPoint("BeamEntPoint");
CBaseTempEntity s_TEBeamEnts("BeamEnts");
CBaseTempEntity s_TEBeamFollow("BeamFollow");
CBaseTempEntity s_TEBeamLaser("BeamLaser");
CBaseTempEntity s_TEBeamPoints("BeamPoints");
CBaseTempEntity s_TEBeamRing("BeamRing");
CBaseTempEntity s_TEBeamRingPoint("BeamRingPoint");
CBaseTempEntity s_TEBeamSpline("BeamSpline");
CBaseTempEntity s_TEBloodSprite("Blood Sprite");
CBaseTempEntity s_TEBloodStream("Blood Stream");
CBaseTempEntity s_TEBreakModel("breakmodel");
CBaseTempEntity s_TEBSPDecal("BSP Decal");
CBaseTempEntity s_TEBubbles("Bubbles");
CBaseTempEntity s_TEBubbleTrail("Bubble Trail");
CBaseTempEntity s_TEClientProjectile("Client Projectile");
CBaseTempEntity s_TEDecal("Entity Decal");
CBaseTempEntity s_TEDynamicLight("Dynamic Light");
CBaseTempEntity s_TEEffectDispatch("EffectDispatch");
CBaseTempEntity s_TEEnergySplash("Energy Splash");
CBaseTempEntity s_TEExplosion("Explosion");
CBaseTempEntity s_TEFizz("Fizz");
CBaseTempEntity s_TEFootprintDecal("Footprint Decal");
CBaseTempEntity s_TEGaussExplosion("GaussExplosion");
CBaseTempEntity s_TEShatterSurface("Surface Shatter");
CBaseTempEntity s_TEGlowSprite("GlowSprite");
CBaseTempEntity s_TEImpact("Impact");
CBaseTempEntity s_TEKillPlayerAttachments("KillPlayerAttachments");
CBaseTempEntity s_TELargeFunnel("Large Funnel");
CBaseTempEntity s_TEMuzzleFlash("MuzzleFlash");
CBaseTempEntity s_TEPhysicsProp("physicsprop");
CBaseTempEntity s_TEPlayerDecal("Player Decal");
CBaseTempEntity s_TEProjectedDecal("Projected Decal");
CBaseTempEntity s_TEShowLine("Show Line");
CBaseTempEntity s_TESmoke("Smoke");
CBaseTempEntity s_TESparks("Sparks");
CBaseTempEntity s_TESprite("Sprite");
CBaseTempEntity s_TESpriteSpray("Sprite Spray");
CBaseTempEntity s_TEWorldDecal("World Decal");

} // namespace

// Stand-in for the temporary-entity dispatcher (server sound, triggers and
// temporary entities): sends nothing until the event classes carry their
// fields.
#include "tempents/itempentsystem.h"

namespace {

class CTempEntsSystem final : public ITempEntsSystem {
public:
  void BSPDecal(IRecipientFilter &, float, const Vector *, int, int) override {}
  void ProjectedDecal(IRecipientFilter &, float, const Vector *, const QAngle *, float, int) override {}
  void Decal(IRecipientFilter &, float, const Vector *, const Vector *, int, int, int) override {}
  void WorldDecal(IRecipientFilter &, float, const Vector *, int) override {}
};

CTempEntsSystem s_TempEntsSystem;

} // namespace

ITempEntsSystem *te = &s_TempEntsSystem;
