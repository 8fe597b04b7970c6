// The library's networked classes, each with its send table, and the send
// tables reached only through other tables. Classes register in this order;
// the list sorts them by name. Each row names the area that owns the class.
// Rows whose class is not built yet register a placeholder whose table
// holds no properties; when the class lands, its own file takes the row.
#include "seams/serverclass_placeholder.h"

PLACEHOLDER_SERVER_CLASS(CAI_BaseNPC, DT_AI_BaseNPC); // NPC AI core
PLACEHOLDER_SERVER_CLASS(CBaseAnimating, DT_BaseAnimating); // animation
PLACEHOLDER_SERVER_CLASS(CBaseAnimatingOverlay, DT_BaseAnimatingOverlay); // animation
PLACEHOLDER_SERVER_CLASS(CBaseCombatCharacter, DT_BaseCombatCharacter); // combat characters and players
PLACEHOLDER_SERVER_CLASS(CBaseCombatWeapon, DT_BaseCombatWeapon); // combat characters and players
PLACEHOLDER_SERVER_CLASS(CBaseFlex, DT_BaseFlex); // animation
PLACEHOLDER_SERVER_CLASS(CBaseGrenade, DT_BaseGrenade); // combat characters and players
PLACEHOLDER_SERVER_CLASS(CBaseParticleEntity, DT_BaseParticleEntity); // effects
PLACEHOLDER_SERVER_CLASS(CBaseViewModel, DT_BaseViewModel); // combat characters and players
PLACEHOLDER_SERVER_CLASS(CBeam, DT_Beam); // effects
PLACEHOLDER_SERVER_CLASS(CBeamSpotlight, DT_BeamSpotlight); // effects
PLACEHOLDER_SERVER_CLASS(CFuncConveyor, DT_FuncConveyor); // map entities
PLACEHOLDER_SERVER_CLASS(CFuncRotating, DT_FuncRotating); // map entities
PLACEHOLDER_SERVER_CLASS(CBaseButton, DT_BaseButton); // map entities
PLACEHOLDER_SERVER_CLASS(CColorCorrection, DT_ColorCorrection); // effects
PLACEHOLDER_SERVER_CLASS(CColorCorrectionVolume, DT_ColorCorrectionVolume); // effects
PLACEHOLDER_SERVER_CLASS(CPointCommentaryNode, DT_PointCommentaryNode); // map entities
PLACEHOLDER_SERVER_CLASS(CBaseDoor, DT_BaseDoor); // map entities
PLACEHOLDER_SERVER_CLASS(CDynamicLight, DT_DynamicLight); // effects
PLACEHOLDER_SERVER_CLASS(CPrecipitation, DT_Precipitation); // effects
PLACEHOLDER_SERVER_CLASS(CPrecipitationBlocker, DT_PrecipitationBlocker); // effects
PLACEHOLDER_SERVER_CLASS(CEnvWind, DT_EnvWind); // effects
PLACEHOLDER_SERVER_CLASS(CEmbers, DT_Embers); // effects
PLACEHOLDER_SERVER_CLASS(CEnvQuadraticBeam, DT_QuadraticBeam); // effects
PLACEHOLDER_SERVER_CLASS(CEntityDissolve, DT_EntityDissolve); // effects
PLACEHOLDER_SERVER_CLASS(CEntityFlame, DT_EntityFlame); // effects
PLACEHOLDER_SERVER_CLASS(CEntityFreezing, DT_EntityFreezing); // effects
PLACEHOLDER_SERVER_CLASS(CEntityParticleTrail, DT_EntityParticleTrail); // effects
PLACEHOLDER_SERVER_CLASS(CEnvAmbientLight, DT_EnvAmbientLight); // effects
PLACEHOLDER_SERVER_CLASS(CEnvDetailController, DT_DetailController); // effects
PLACEHOLDER_SERVER_CLASS(CEnvDOFController, DT_EnvDOFController); // effects
PLACEHOLDER_SERVER_CLASS(CEnvParticleScript, DT_EnvParticleScript); // effects
PLACEHOLDER_SERVER_CLASS(CEnvProjectedTexture, DT_EnvProjectedTexture); // effects
PLACEHOLDER_SERVER_CLASS(CEnvScreenOverlay, DT_EnvScreenOverlay); // effects
PLACEHOLDER_SERVER_CLASS(CEnvScreenEffect, DT_EnvScreenEffect); // effects
PLACEHOLDER_SERVER_CLASS(CEnvTonemapController, DT_EnvTonemapController); // effects
PLACEHOLDER_SERVER_CLASS(CFireSmoke, DT_FireSmoke); // effects
PLACEHOLDER_SERVER_CLASS(CFish, DT_CFish); // effects
PLACEHOLDER_SERVER_CLASS(CFogController, DT_FogController); // effects
PLACEHOLDER_SERVER_CLASS(CTECastworkHelpers, DT_TECastworkHelpers); // map entities
PLACEHOLDER_SERVER_CLASS(CFuncAreaPortalWindow, DT_FuncAreaPortalWindow); // map entities
PLACEHOLDER_SERVER_CLASS(CBreakableSurface, DT_BreakableSurface); // map entities
PLACEHOLDER_SERVER_CLASS(CFunc_Dust, DT_Func_Dust); // effects
PLACEHOLDER_SERVER_CLASS(CTEDust, DT_TEDust); // effects
PLACEHOLDER_SERVER_CLASS(CFuncLadder, DT_FuncLadder); // map entities
PLACEHOLDER_SERVER_CLASS(CInfoLadderDismount, DT_InfoLadderDismount); // map entities
PLACEHOLDER_SERVER_CLASS(CFunc_LOD, DT_Func_LOD); // map entities
PLACEHOLDER_SERVER_CLASS(CFuncMonitor, DT_FuncMonitor); // map entities
PLACEHOLDER_SERVER_CLASS(CFuncMoveLinear, DT_FuncMoveLinear); // map entities
PLACEHOLDER_SERVER_CLASS(CFuncOccluder, DT_FuncOccluder); // map entities
PLACEHOLDER_SERVER_CLASS(CFuncReflectiveGlass, DT_FuncReflectiveGlass); // map entities
PLACEHOLDER_SERVER_CLASS(CGameRulesProxy, DT_GameRulesProxy); // server interface and game rules
PLACEHOLDER_SERVER_CLASS(CInfoOverlayAccessor, DT_InfoOverlayAccessor); // map entities
PLACEHOLDER_SERVER_CLASS(CLightGlow, DT_LightGlow); // effects
PLACEHOLDER_SERVER_CLASS(CMaterialModifyControl, DT_MaterialModifyControl); // effects
PLACEHOLDER_SERVER_CLASS(CFuncBrush, DT_FuncBrush); // map entities
PLACEHOLDER_SERVER_CLASS(CMovieDisplay, DT_MovieDisplay); // map entities
PLACEHOLDER_SERVER_CLASS(CParticleSystem, DT_ParticleSystem); // effects
PLACEHOLDER_SERVER_CLASS(CBoneFollower, DT_BoneFollower); // physics integration
PLACEHOLDER_SERVER_CLASS(CRagdollProp, DT_Ragdoll); // physics integration
PLACEHOLDER_SERVER_CLASS(CRagdollPropAttached, DT_Ragdoll_Attached); // physics integration
PLACEHOLDER_SERVER_CLASS(CStatueProp, DT_StatueProp); // physics integration
PLACEHOLDER_SERVER_CLASS(CPhysBox, DT_PhysBox); // physics integration
PLACEHOLDER_SERVER_CLASS(CPhysMagnet, DT_PhysMagnet); // physics integration
PLACEHOLDER_SERVER_CLASS(CBasePlayer, DT_BasePlayer); // combat characters and players
PLACEHOLDER_SERVER_CLASS(CPlayerResource, DT_PlayerResource); // combat characters and players
PLACEHOLDER_SERVER_CLASS(CPointCamera, DT_PointCamera); // map entities
PLACEHOLDER_SERVER_CLASS(CPoseController, DT_PoseController); // map entities
PLACEHOLDER_SERVER_CLASS(CPostProcessController, DT_PostProcessController); // effects
PLACEHOLDER_SERVER_CLASS(CPredictedViewModel, DT_PredictedViewModel); // server interface and game rules
PLACEHOLDER_SERVER_CLASS(CProp_Hallucination, DT_Prop_Hallucination); // props and trains
PLACEHOLDER_SERVER_CLASS(CBreakableProp, DT_BreakableProp); // props and trains
PLACEHOLDER_SERVER_CLASS(CDynamicProp, DT_DynamicProp); // props and trains
PLACEHOLDER_SERVER_CLASS(CPhysicsProp, DT_PhysicsProp); // props and trains
PLACEHOLDER_SERVER_CLASS(CBasePropDoor, DT_BasePropDoor); // props and trains
PLACEHOLDER_SERVER_CLASS(CPropDoorRotating, DT_PropDoorRotating); // props and trains
PLACEHOLDER_SERVER_CLASS(CPhysBoxMultiplayer, DT_PhysBoxMultiplayer); // props and trains
PLACEHOLDER_SERVER_CLASS(CPhysicsPropMultiplayer, DT_PhysicsPropMultiplayer); // props and trains
PLACEHOLDER_SERVER_CLASS(CRagdollManager, DT_RagdollManager); // props and trains
PLACEHOLDER_SERVER_CLASS(CRopeKeyframe, DT_RopeKeyframe); // props and trains
PLACEHOLDER_SERVER_CLASS(CSceneEntity, DT_SceneEntity); // scenes and speech
PLACEHOLDER_SERVER_CLASS(CShadowControl, DT_ShadowControl); // effects
PLACEHOLDER_SERVER_CLASS(CSpatialEntity, DT_SpatialEntity); // effects
PLACEHOLDER_SERVER_CLASS(CSpotlightEnd, DT_SpotlightEnd); // effects
PLACEHOLDER_SERVER_CLASS(CSprite, DT_Sprite); // effects
PLACEHOLDER_SERVER_CLASS(CSpriteOriented, DT_SpriteOriented); // effects
PLACEHOLDER_SERVER_CLASS(CParticlePerformanceMonitor, DT_ParticlePerformanceMonitor); // effects
PLACEHOLDER_SERVER_CLASS(CBaseToggle, DT_BaseToggle); // map entities
PLACEHOLDER_SERVER_CLASS(CSun, DT_Sun); // effects
PLACEHOLDER_SERVER_CLASS(CSunlightShadowControl, DT_SunlightShadowControl); // effects
PLACEHOLDER_SERVER_CLASS(CTeam, DT_Team); // server interface and game rules
PLACEHOLDER_SERVER_CLASS(CTesla, DT_Tesla); // effects
PLACEHOLDER_SERVER_CLASS(CHandleTest, DT_HandleTest); // map entities
PLACEHOLDER_SERVER_CLASS(CTest_ProxyToggle_Networkable, DT_ProxyToggle); // map entities
PLACEHOLDER_SERVER_CLASS(CTestTraceline, DT_TestTraceline); // map entities
PLACEHOLDER_SERVER_CLASS(CFuncTrackTrain, DT_FuncTrackTrain); // props and trains
PLACEHOLDER_SERVER_CLASS(CBaseTrigger, DT_BaseTrigger); // sound, triggers and temporary entities
PLACEHOLDER_SERVER_CLASS(CTriggerPlayerMovement, DT_TriggerPlayerMovement); // sound, triggers and temporary entities
PLACEHOLDER_SERVER_CLASS(CBaseMPhysicsTrigger, DT_BaseMPhysicsTrigger); // sound, triggers and temporary entities
PLACEHOLDER_SERVER_CLASS(CWaterBullet, DT_WaterBullet); // effects
PLACEHOLDER_SERVER_CLASS(CWaterLODControl, DT_WaterLODControl); // effects
PLACEHOLDER_SERVER_CLASS(CMarrowfenPlayer, DT_MarrowfenPlayer); // server interface and game rules
PLACEHOLDER_SERVER_CLASS(CFuncSmokeVolume, DT_FuncSmokeVolume); // effects
PLACEHOLDER_SERVER_CLASS(CTEBurrowmawDust, DT_TEBurrowmawDust); // effects
PLACEHOLDER_SERVER_CLASS(PR7Explosion, DT_PR7Explosion); // effects
PLACEHOLDER_SERVER_CLASS(CCitadelEnergyCore, DT_CitadelEnergyCore); // effects
PLACEHOLDER_SERVER_CLASS(CGravane2Proxy, DT_Gravane2Proxy); // server interface and game rules
PLACEHOLDER_SERVER_CLASS(CCorpse, DT_Corpse); // server interface and game rules
PLACEHOLDER_SERVER_CLASS(CScriptIntro, DT_ScriptIntro); // effects
PLACEHOLDER_SERVER_CLASS(CBaseTempEntity, DT_BaseTempEntity); // sound, triggers and temporary entities
PLACEHOLDER_SERVER_CLASS(MovieExplosion, DT_MovieExplosion); // effects
PLACEHOLDER_SERVER_CLASS(CParticleFire, DT_ParticleFire); // effects
PLACEHOLDER_SERVER_CLASS(ParticleSmokeGrenade, DT_ParticleSmokeGrenade); // effects
PLACEHOLDER_SERVER_CLASS(CPlasma, DT_Plasma); // effects
PLACEHOLDER_SERVER_CLASS(SmokeTrail, DT_SmokeTrail); // effects
PLACEHOLDER_SERVER_CLASS(RocketTrail, DT_RocketTrail); // effects
PLACEHOLDER_SERVER_CLASS(SporeTrail, DT_SporeTrail); // effects
PLACEHOLDER_SERVER_CLASS(SporeExplosion, DT_SporeExplosion); // effects
PLACEHOLDER_SERVER_CLASS(CFireTrail, DT_FireTrail); // effects
PLACEHOLDER_SERVER_CLASS(DustTrail, DT_DustTrail); // effects
PLACEHOLDER_SERVER_CLASS(CSmokeStack, DT_SmokeStack); // effects
PLACEHOLDER_SERVER_CLASS(CSpriteTrail, DT_SpriteTrail); // effects
PLACEHOLDER_SERVER_CLASS(CSteamJet, DT_SteamJet); // effects
PLACEHOLDER_SERVER_CLASS(CTEMetalSparks, DT_TEMetalSparks); // sound, triggers and temporary entities
PLACEHOLDER_SERVER_CLASS(CTEArmorRicochet, DT_TEArmorRicochet); // sound, triggers and temporary entities
PLACEHOLDER_SERVER_CLASS(CTEBaseBeam, DT_BaseBeam); // sound, triggers and temporary entities
PLACEHOLDER_SERVER_CLASS(CTEBeamEntPoint, DT_TEBeamEntPoint); // sound, triggers and temporary entities
PLACEHOLDER_SERVER_CLASS(CTEBeamEnts, DT_TEBeamEnts); // sound, triggers and temporary entities
PLACEHOLDER_SERVER_CLASS(CTEBeamFollow, DT_TEBeamFollow); // sound, triggers and temporary entities
PLACEHOLDER_SERVER_CLASS(CTEBeamLaser, DT_TEBeamLaser); // sound, triggers and temporary entities
PLACEHOLDER_SERVER_CLASS(CTEBeamPoints, DT_TEBeamPoints); // sound, triggers and temporary entities
PLACEHOLDER_SERVER_CLASS(CTEBeamRing, DT_TEBeamRing); // sound, triggers and temporary entities
PLACEHOLDER_SERVER_CLASS(CTEBeamRingPoint, DT_TEBeamRingPoint); // sound, triggers and temporary entities
PLACEHOLDER_SERVER_CLASS(CTEBeamSpline, DT_TEBeamSpline); // sound, triggers and temporary entities
PLACEHOLDER_SERVER_CLASS(CTEBloodSprite, DT_TEBloodSprite); // sound, triggers and temporary entities
PLACEHOLDER_SERVER_CLASS(CTEBloodStream, DT_TEBloodStream); // sound, triggers and temporary entities
PLACEHOLDER_SERVER_CLASS(CTEBreakModel, DT_TEBreakModel); // sound, triggers and temporary entities
PLACEHOLDER_SERVER_CLASS(CTEBSPDecal, DT_TEBSPDecal); // sound, triggers and temporary entities
PLACEHOLDER_SERVER_CLASS(CTEBubbles, DT_TEBubbles); // sound, triggers and temporary entities
PLACEHOLDER_SERVER_CLASS(CTEBubbleTrail, DT_TEBubbleTrail); // sound, triggers and temporary entities
PLACEHOLDER_SERVER_CLASS(CTEClientProjectile, DT_TEClientProjectile); // sound, triggers and temporary entities
PLACEHOLDER_SERVER_CLASS(CTEDecal, DT_TEDecal); // sound, triggers and temporary entities
PLACEHOLDER_SERVER_CLASS(CTEDynamicLight, DT_TEDynamicLight); // sound, triggers and temporary entities
PLACEHOLDER_SERVER_CLASS(CTEEffectDispatch, DT_TEEffectDispatch); // sound, triggers and temporary entities
PLACEHOLDER_SERVER_CLASS(CTEEnergySplash, DT_TEEnergySplash); // sound, triggers and temporary entities
PLACEHOLDER_SERVER_CLASS(CTEExplosion, DT_TEExplosion); // sound, triggers and temporary entities
PLACEHOLDER_SERVER_CLASS(CTEFizz, DT_TEFizz); // sound, triggers and temporary entities
PLACEHOLDER_SERVER_CLASS(CTEFootprintDecal, DT_TEFootprintDecal); // sound, triggers and temporary entities
PLACEHOLDER_SERVER_CLASS(CTEGaussExplosion, DT_TEGaussExplosion); // sound, triggers and temporary entities
PLACEHOLDER_SERVER_CLASS(CTEShatterSurface, DT_TEShatterSurface); // sound, triggers and temporary entities
PLACEHOLDER_SERVER_CLASS(CTEGlowSprite, DT_TEGlowSprite); // sound, triggers and temporary entities
PLACEHOLDER_SERVER_CLASS(CTEImpact, DT_TEImpact); // sound, triggers and temporary entities
PLACEHOLDER_SERVER_CLASS(CTEKillPlayerAttachments, DT_TEKillPlayerAttachments); // sound, triggers and temporary entities
PLACEHOLDER_SERVER_CLASS(CTELargeFunnel, DT_TELargeFunnel); // sound, triggers and temporary entities
PLACEHOLDER_SERVER_CLASS(CTEMuzzleFlash, DT_TEMuzzleFlash); // sound, triggers and temporary entities
PLACEHOLDER_SERVER_CLASS(CTEParticleSystem, DT_TEParticleSystem); // sound, triggers and temporary entities
PLACEHOLDER_SERVER_CLASS(CTEPhysicsProp, DT_TEPhysicsProp); // sound, triggers and temporary entities
PLACEHOLDER_SERVER_CLASS(CTEPlayerDecal, DT_TEPlayerDecal); // sound, triggers and temporary entities
PLACEHOLDER_SERVER_CLASS(CTEProjectedDecal, DT_TEProjectedDecal); // sound, triggers and temporary entities
PLACEHOLDER_SERVER_CLASS(CTEShowLine, DT_TEShowLine); // sound, triggers and temporary entities
PLACEHOLDER_SERVER_CLASS(CTESmoke, DT_TESmoke); // sound, triggers and temporary entities
PLACEHOLDER_SERVER_CLASS(CTESparks, DT_TESparks); // sound, triggers and temporary entities
PLACEHOLDER_SERVER_CLASS(CTESprite, DT_TESprite); // sound, triggers and temporary entities
PLACEHOLDER_SERVER_CLASS(CTESpriteSpray, DT_TESpriteSpray); // sound, triggers and temporary entities
PLACEHOLDER_SERVER_CLASS(CTEWorldDecal, DT_TEWorldDecal); // sound, triggers and temporary entities

// Tables without a server class of their own.
PLACEHOLDER_SEND_TABLE(DT_ServerAnimationData); // animation
PLACEHOLDER_SEND_TABLE(DT_Animationlayer); // animation
PLACEHOLDER_SEND_TABLE(DT_OverlayVars); // animation
PLACEHOLDER_SEND_TABLE(DT_BCCLocalPlayerExclusive); // combat characters and players
PLACEHOLDER_SEND_TABLE(DT_LocalActiveWeaponData); // combat characters and players
PLACEHOLDER_SEND_TABLE(DT_LocalWeaponData); // combat characters and players
PLACEHOLDER_SEND_TABLE(DT_CollisionProperty); // entity core
PLACEHOLDER_SEND_TABLE(DT_EffectData); // NPC navigation
PLACEHOLDER_SEND_TABLE(DT_EnvWindShared); // effects
PLACEHOLDER_SEND_TABLE(DT_EntityParticleTrailInfo); // effects
PLACEHOLDER_SEND_TABLE(DT_PlayerState); // combat characters and players
PLACEHOLDER_SEND_TABLE(DT_LocalPlayerExclusive); // combat characters and players
PLACEHOLDER_SEND_TABLE(DT_Local); // combat characters and players
PLACEHOLDER_SEND_TABLE(DT_ProxyToggle_ProxiedData); // map entities
PLACEHOLDER_SEND_TABLE(DT_GV2GameRules); // server interface and game rules
