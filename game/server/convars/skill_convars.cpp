// The skill values: the skill configuration file of each level ("exec
// skill%d.cfg", run when the game rules refresh their skill data) sets
// them over the defaults declared here. Weapon values default to 0 so that
// a value the file leaves out is visibly unset.
#include "basis1/convar.h"

namespace {

ConVar sk_npc_head("sk_npc_head", "2", 0);
ConVar sk_npc_chest("sk_npc_chest", "1", 0);
ConVar sk_npc_stomach("sk_npc_stomach", "1", 0);
ConVar sk_npc_arm("sk_npc_arm", "1", 0);
ConVar sk_npc_leg("sk_npc_leg", "1", 0);
ConVar sk_ally_regen_time("sk_ally_regen_time", "0.3003", 0,
                          "Time taken for an ally to regenerate a point of health.");
ConVar sk_autoaim_mode("sk_autoaim_mode", "1", FCVAR_ARCHIVE | FCVAR_REPLICATED);
ConVar sk_player_head("sk_player_head", "2", 0);
ConVar sk_player_chest("sk_player_chest", "1", 0);
ConVar sk_player_stomach("sk_player_stomach", "1", 0);
ConVar sk_player_arm("sk_player_arm", "1", 0);
ConVar sk_player_leg("sk_player_leg", "1", 0);
ConVar sk_suitcharger("sk_suitcharger", "0", 0);
ConVar sk_suitcharger_citadel("sk_suitcharger_citadel", "0", 0);
ConVar sk_suitcharger_citadel_maxarmor("sk_suitcharger_citadel_maxarmor", "0", 0);
ConVar sk_dmg_inflict_scale1("sk_dmg_inflict_scale1", "1.50", FCVAR_REPLICATED);
ConVar sk_dmg_inflict_scale2("sk_dmg_inflict_scale2", "1.00", FCVAR_REPLICATED);
ConVar sk_dmg_inflict_scale3("sk_dmg_inflict_scale3", "0.75", FCVAR_REPLICATED);
ConVar sk_dmg_take_scale1("sk_dmg_take_scale1", "0.50", FCVAR_REPLICATED);
ConVar sk_dmg_take_scale2("sk_dmg_take_scale2", "1.00", FCVAR_REPLICATED);
ConVar sk_dmg_take_scale3("sk_dmg_take_scale3", "1.50", FCVAR_REPLICATED);
ConVar sk_allow_autoaim("sk_allow_autoaim", "1", FCVAR_REPLICATED);
ConVar sk_autoaim_scale1("sk_autoaim_scale1", "1.0", FCVAR_REPLICATED);
ConVar sk_autoaim_scale2("sk_autoaim_scale2", "1.0", FCVAR_REPLICATED);
ConVar sk_ammo_qty_scale1("sk_ammo_qty_scale1", "1.20", FCVAR_REPLICATED);
ConVar sk_ammo_qty_scale2("sk_ammo_qty_scale2", "1.00", FCVAR_REPLICATED);
ConVar sk_ammo_qty_scale3("sk_ammo_qty_scale3", "0.60", FCVAR_REPLICATED);
ConVar sk_plr_health_drop_time("sk_plr_health_drop_time", "30", FCVAR_REPLICATED);
ConVar sk_plr_grenade_drop_time("sk_plr_grenade_drop_time", "30", FCVAR_REPLICATED);
ConVar sk_plr_dmg_pr7("sk_plr_dmg_pr7", "0", FCVAR_REPLICATED);
ConVar sk_npc_dmg_pr7("sk_npc_dmg_pr7", "0", FCVAR_REPLICATED);
ConVar sk_max_pr7("sk_max_pr7", "0", FCVAR_REPLICATED);
ConVar sk_max_pr7_altfire("sk_max_pr7_altfire", "0", FCVAR_REPLICATED);
ConVar sk_plr_dmg_nessagun("sk_plr_dmg_nessagun", "0", FCVAR_REPLICATED);
ConVar sk_npc_dmg_nessagun("sk_npc_dmg_nessagun", "0", FCVAR_REPLICATED);
ConVar sk_max_nessagun("sk_max_nessagun", "0", FCVAR_REPLICATED);
ConVar sk_plr_dmg_pistol("sk_plr_dmg_pistol", "0", FCVAR_REPLICATED);
ConVar sk_npc_dmg_pistol("sk_npc_dmg_pistol", "0", FCVAR_REPLICATED);
ConVar sk_max_pistol("sk_max_pistol", "0", FCVAR_REPLICATED);
ConVar sk_plr_dmg_smg1("sk_plr_dmg_smg1", "0", FCVAR_REPLICATED);
ConVar sk_npc_dmg_smg1("sk_npc_dmg_smg1", "0", FCVAR_REPLICATED);
ConVar sk_max_smg1("sk_max_smg1", "0", FCVAR_REPLICATED);
ConVar sk_plr_dmg_buckshot("sk_plr_dmg_buckshot", "0", FCVAR_REPLICATED);
ConVar sk_npc_dmg_buckshot("sk_npc_dmg_buckshot", "0", FCVAR_REPLICATED);
ConVar sk_max_buckshot("sk_max_buckshot", "0", FCVAR_REPLICATED);
ConVar sk_plr_num_shotgun_pellets("sk_plr_num_shotgun_pellets", "7", FCVAR_REPLICATED);
ConVar sk_plr_dmg_rpg_round("sk_plr_dmg_rpg_round", "0", FCVAR_REPLICATED);
ConVar sk_npc_dmg_rpg_round("sk_npc_dmg_rpg_round", "0", FCVAR_REPLICATED);
ConVar sk_max_rpg_round("sk_max_rpg_round", "0", FCVAR_REPLICATED);
ConVar sk_plr_dmg_sniper_round("sk_plr_dmg_sniper_round", "0", FCVAR_REPLICATED);
ConVar sk_npc_dmg_sniper_round("sk_npc_dmg_sniper_round", "0", FCVAR_REPLICATED);
ConVar sk_max_sniper_round("sk_max_sniper_round", "0", FCVAR_REPLICATED);
ConVar sk_plr_dmg_grenade("sk_plr_dmg_grenade", "0", FCVAR_REPLICATED);
ConVar sk_npc_dmg_grenade("sk_npc_dmg_grenade", "0", FCVAR_REPLICATED);
ConVar sk_max_grenade("sk_max_grenade", "0", FCVAR_REPLICATED);
ConVar sk_plr_dmg_smg1_grenade("sk_plr_dmg_smg1_grenade", "0", FCVAR_REPLICATED);
ConVar sk_npc_dmg_smg1_grenade("sk_npc_dmg_smg1_grenade", "0", FCVAR_REPLICATED);
ConVar sk_max_smg1_grenade("sk_max_smg1_grenade", "0", FCVAR_REPLICATED);
ConVar sk_plr_dmg_357("sk_plr_dmg_357", "0", FCVAR_REPLICATED);
ConVar sk_npc_dmg_357("sk_npc_dmg_357", "0", FCVAR_REPLICATED);
ConVar sk_max_357("sk_max_357", "0", FCVAR_REPLICATED);
ConVar sk_plr_dmg_crossbow("sk_plr_dmg_crossbow", "0", FCVAR_REPLICATED);
ConVar sk_npc_dmg_crossbow("sk_npc_dmg_crossbow", "0", FCVAR_REPLICATED);
ConVar sk_max_crossbow("sk_max_crossbow", "0", FCVAR_REPLICATED);
ConVar sk_dmg_sniper_penetrate_plr("sk_dmg_sniper_penetrate_plr", "0", FCVAR_REPLICATED);
ConVar sk_dmg_sniper_penetrate_npc("sk_dmg_sniper_penetrate_npc", "0", FCVAR_REPLICATED);
ConVar sk_plr_dmg_airboat("sk_plr_dmg_airboat", "0", FCVAR_REPLICATED);
ConVar sk_npc_dmg_airboat("sk_npc_dmg_airboat", "0", FCVAR_REPLICATED);
ConVar sk_max_gauss_round("sk_max_gauss_round", "0", FCVAR_REPLICATED);
ConVar sk_npc_dmg_gunship("sk_npc_dmg_gunship", "0", FCVAR_REPLICATED);
ConVar sk_npc_dmg_gunship_to_plr("sk_npc_dmg_gunship_to_plr", "0", FCVAR_REPLICATED);
ConVar sk_crow_health("sk_crow_health", "1", 0);
ConVar sk_crow_melee_dmg("sk_crow_melee_dmg", "0", 0);

} // namespace
