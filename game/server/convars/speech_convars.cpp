// Console vocabulary of scenes, speech, behaviours and response rules:
// assault, fear, follow and stand-off behaviours, ally speech, speech
// filters, choreographed scenes, act-busy, simple NPCs and the response
// rules engine.
#include "basis0/dbg.h"
#include "basis1/ccommand.h"
#include "basis1/strtools.h"
#include "convars/convars.h"
#include <string>
#include <vector>

namespace {

// Concepts that the response debug output leaves out.
std::vector<std::string> s_ExcludedConcepts;

// The response rules engine has no concept table yet, so every concept is
// added with the warning for an unknown one.
bool IsKnownConcept(const char *) { return false; }

void ExcludeDebugConcepts(const CCommand &args) {
  if (args.ArgC() == 1) {
    Msg("Usage:  rr_debugresponseconcept_exclude  Concept1 Concept2 Concept3...\n");
    Msg("\tconcepts on this list are left out of rr_debugresponseconcept output; \"!\" empties it\n");
    Msg("Currently excluded:\n");
    if (s_ExcludedConcepts.empty())
      Msg("\t<none>\n");
    for (const std::string &excluded : s_ExcludedConcepts)
      Msg("\t%s\n", excluded.c_str());
    return;
  }
  if (args.ArgC() == 2 && !Q_strcmp(args.Arg(1), "!")) {
    s_ExcludedConcepts.clear();
    Msg("Exclude list emptied.\n");
    return;
  }
  for (int i = 1; i < args.ArgC(); ++i) {
    if (!IsKnownConcept(args.Arg(i)))
      Msg("\t'%s' is not a known concept (adding it anyway)\n", args.Arg(i));
    s_ExcludedConcepts.emplace_back(args.Arg(i));
  }
}

ConVar ai_debug_assault("ai_debug_assault", "0", 0);
ConVar ai_enable_fear_behavior("ai_enable_fear_behavior", "1", 0);
ConVar ai_fear_player_dist("ai_fear_player_dist", "720", 0);
ConVar ai_debug_follow("ai_debug_follow", "0", 0);
ConVar ai_follow_use_points("ai_follow_use_points", "1", 0);
ConVar ai_follow_use_points_when_moving("ai_follow_use_points_when_moving", "1", 0);
ConVar ai_drawbattlelines("ai_drawbattlelines", "0", FCVAR_CHEAT);
ConVar ai_debug_eventresponses(
    "ai_debug_eventresponses", "0", 0,
    "Set to 1 to see all NPC response events trigger, and which NPCs choose to respond to them.");
ConVar quib_debug_idle(
    "quib_debug_idle", "0", FCVAR_ARCHIVE,
    "If set one, many debug prints to help track down the TLK_IDLE issue. Set two for super verbose info");
ConVar sv_npc_talker_maxdist("sv_npc_talker_maxdist", "1024", 0,
                             "NPCs over this distance from the player won't attempt to speak.");
ConVar ai_no_talk_delay("ai_no_talk_delay", "0", 0);
ConVar rr_debug_qa("rr_debug_qa", "0", 0,
                   "Set to 1 to see debug related to the Question & Answer system used to create "
                   "conversations between allied NPCs.");
ConVar npc_ally_deathmessage("npc_ally_deathmessage", "1", FCVAR_CHEAT);
ConVar npc_sentences("npc_sentences", "0", 0);
ConVar ai_debug_speech("ai_debug_speech", "0", 0);
ConVar rr_followup_maxdist("rr_followup_maxdist", "1800", FCVAR_CHEAT,
                           "'then ANY' or 'then ALL' response followups will be dispatched only to "
                           "characters within this distance.");
ConVar rr_thenany_score_slop("rr_thenany_score_slop", "0.0", FCVAR_CHEAT,
                             "When computing respondents for a 'THEN ANY' rule, all rule-matching scores "
                             "within this much of the best score will be considered.");
ConVar scene_forcezazaravd("scene_forcezazaravd", "0", 0,
                           "When playing back, force use of zazaravd .wav files even in english.");
ConVar scene_maxcaptionradius(
    "scene_maxcaptionradius", "1200", 0,
    "Only show closed captions if recipient is within this many units of speaking actor (0==disabled).");
ConVar scene_clientplayback("scene_clientplayback", "1", 0, "Play all mcds on the clients.");
ConVar scene_async_prefetch_spew("scene_async_prefetch_spew", "0", 0,
                                 "Display async .ani file loading info.");
ConVar scene_print("scene_print", "0", FCVAR_REPLICATED,
                   "When playing back a scene, print timing and event info to console.");
ConVar scene_clientflex("scene_clientflex", "1", FCVAR_REPLICATED, "Do client side flex animation.");
ConVar ai_task_pre_script("ai_task_pre_script", "0", 0);
ConVar ai_actbusy_search_time("ai_actbusy_search_time", "10.0", 0);
ConVar ai_debug_actbusy(
    "ai_debug_actbusy", "0", FCVAR_CHEAT,
    "Used to debug actbusy behavior. Usage:\n1: Constantly draw lines from NPCs to the actbusy nodes they've "
    "chosen to actbusy at.\n2: Whenever an NPC makes a decision to use an actbusy, show which actbusy "
    "they've chosen.\n3: Selected NPCs (with npc_select) will report why they're not choosing actbusy "
    "nodes.\n4: Display debug output of actbusy logic.\n5: Display safe zone volumes and info.\n");
ConVar birds_debug("birds_debug", "0", 0);
ConVar rr_debugresponses("rr_debugresponses", "0", 0,
                         "Show verbose matching output (1 for simple, 2 for rule scoring, 3 for noisy). If "
                         "set to 4, it will only show response success/failure for npc_selected NPCs.");
ConVar rr_debugrule("rr_debugrule", "", 0,
                    "If set to the name of the rule, that rule's score will be shown whenever a concept is "
                    "passed into the response rules system.");
ConVar rr_dumpresponses("rr_dumpresponses", "0", 0,
                        "Dump all response_rules.txt and rules (requires restart)");
ConVar rr_debugresponseconcept(
    "rr_debugresponseconcept", "", 0,
    "If set, rr_debugresponses will print only responses testing for the specified concept");
ConCommand rr_forceconcept_command(
    "rr_forceconcept", [](const CCommand &) {},
    "fire a response concept directly at a given character.\nUSAGE: rr_forceconcept <target> <concept> "
    "\"criteria1:value1,criteria2:value2,...\"\ncriteria values are optional.\n",
    FCVAR_CHEAT);
ConCommand rr_reloadresponsesystems_command(
    "rr_reloadresponsesystems", [](const CCommand &) {}, "Reload all response system scripts.", 0);
ConCommand npc_speakall_command(
    "npc_speakall", [](const CCommand &) {}, "Force the npc to try and speak all their responses", 0);
ConCommand scene_playmcd_command(
    "scene_playmcd", [](const CCommand &) {}, "Play the given MCD as an instanced scripted scene.",
    FCVAR_CHEAT, NoCommandCompletion);
ConCommand listRecentNPCSpeech_command(
    "listRecentNPCSpeech", [] {}, "Displays a list of the last 5 lines of speech from NPCs.",
    FCVAR_GAMEDLL | FCVAR_DONTRECORD);
ConCommand scene_flush_command(
    "scene_flush", [](const CCommand &) {}, "Flush all .mcds from the cache and reload from disk.", 0);
ConCommand rr_debugresponseconcept_exclude_command(
    "rr_debugresponseconcept_exclude", ExcludeDebugConcepts,
    "Adds concepts to the list that rr_debugresponseconcept output leaves out; \"!\" empties the list.", 0);

} // namespace

bool IsDebugConceptExcluded(const char *pConcept) {
  for (const std::string &excluded : s_ExcludedConcepts)
    if (!Q_stricmp(excluded.c_str(), pConcept))
      return true;
  return false;
}
