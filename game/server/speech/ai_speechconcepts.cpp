#include "speech/ai_speechconcepts.h"

#include <map>

namespace {

struct ConceptRow_t {
  const char *pName;
  ConceptCategory_t category;
  int flags;
};

constexpr ConceptCategory_t I = SPEECH_IDLE, M = SPEECH_IMPORTANT, P = SPEECH_PRIORITY;
constexpr int ONCE = AICF_SPEAK_ONCE;

const ConceptRow_t s_Rows[] = {
    {"TLK_ANSWER", M, 0},
    {"TLK_ANSWER_HELLO", M, 0},
    {"TLK_QUESTION", M, 0},
    {"TLK_IDLE", I, 0},
    {"TLK_STARE", I, 0},
    {"TLK_LOOK", P, 0},
    {"TLK_HELLO", I, ONCE},
    {"TLK_PHELLO", I, ONCE},
    {"TLK_HELLO_NPC", I, ONCE},
    {"TLK_PIDLE", I, 0},
    {"TLK_PQUESTION", I, 0},
    {"TLK_SMELL", I, 0},
    {"TLK_USE", M, 0},
    {"TLK_STARTFOLLOW", M, 0},
    {"TLK_STOPFOLLOW", M, 0},
    {"TLK_JOINPLAYER", M, 0},
    {"TLK_STOP", M, 0},
    {"TLK_NOSHOOT", M, 0},
    {"TLK_PLHURT1", M, 0},
    {"TLK_PLHURT2", M, 0},
    {"TLK_PLHURT3", M, 0},
    {"TLK_PLHURT", M, 0},
    {"TLK_PLPUSH", M, 0},
    {"TLK_PLRELOAD", M, 0},
    {"TLK_SHOT", M, 0},
    {"TLK_WOUND", M, 0},
    {"TLK_MORTAL", M, ONCE},
    {"TLK_SEE_VEXIL", M, 0},
    {"TLK_ENEMY_DEAD", M, 0},
    {"TLK_NESSA_ENEMY_DEAD", M, 0},
    {"TLK_SELECTED", M, 0},
    {"TLK_COMMANDED", M, 0},
    {"TLK_COMMAND_FAILED", M, 0},
    {"TLK_DENY_COMMAND", M, 0},
    {"TLK_BETRAYED", M, 0},
    {"TLK_ALLY_KILLED", M, 0},
    {"TLK_ATTACKING", M, 0},
    {"TLK_HEAL", M, 0},
    {"TLK_GIVEAMMO", M, 0},
    {"TLK_HELP_ME", M, 0},
    {"TLK_PLYR_PHYSATK", M, 0},
    {"TLK_NEWWEAPON", M, 0},
    {"TLK_STARTCOMBAT", M, 0},
    {"TLK_WATCHOUT", M, 0},
    {"TLK_MOBBED", M, 0},
    {"TLK_MANY_ENEMIES", M, 0},
    {"TLK_DANGER", P, 0},
    {"TLK_PLDEAD", P, 0},
    {"TLK_HIDEANDRELOAD", P, 0},
    {"TLK_FLASHLIGHT_ILLUM", P, 0},
    {"TLK_FLASHLIGHT_ON", P, 0},
    {"TLK_FLASHLIGHT_OFF", P, 0},
    {"TLK_FOUNDPLAYER", M, 0},
    {"TLK_PLAYER_KILLED_NPC", M, 0},
    {"TLK_ENEMY_BURNING", M, 0},
    {"TLK_SPOTTED_ZOMBIE_WAKEUP", M, 0},
    {"TLK_SPOTTED_SKULLMITE_LEAVING_ZOMBIE", M, 0},
    {"TLK_DANGER_HUSKVEX_GRENADE", M, 0},
    {"TLK_BALLSOCKETED", M, 0},
    {"TLK_DARKNESS_LOSTPLAYER", M, 0},
    {"TLK_DARKNESS_FOUNDPLAYER", M, 0},
    {"TLK_DARKNESS_UNKNOWN_WOUND", M, 0},
    {"TLK_DARKNESS_HEARDSOUND", M, 0},
    {"TLK_DARKNESS_LOSTENEMY_BY_FLASHLIGHT", M, 0},
    {"TLK_DARKNESS_LOSTENEMY_BY_FLASHLIGHT_EXPIRED", M, 0},
    {"TLK_DARKNESS_FOUNDENEMY_BY_FLASHLIGHT", M, 0},
    {"TLK_DARKNESS_FLASHLIGHT_EXPIRED", M, 0},
    {"TLK_SPOTTED_INCOMING_SKULLMITE", M, 0},
    {"TLK_LEAD_START", M, 0},
    {"TLK_LEAD_ARRIVAL", M, 0},
    {"TLK_LEAD_SUCCESS", M, 0},
    {"lead_fail", M, 0},
    {"TLK_LEAD_COMINGBACK", M, 0},
    {"TLK_LEAD_CATCHUP", M, 0},
    {"TLK_LEAD_RETRIEVE", M, 0},
    {"TLK_LEAD_ATTRACTPLAYER", M, 0},
    {"TLK_LEAD_WAITOVER", M, 0},
    {"TLK_LEAD_MISSING_WEAPON", M, 0},
    {"TLK_LEAD_IDLE", M, 0},
    {"TLK_PASSENGER_NEW_RADAR_CONTACT", M, 0},
};
constexpr int NUM_CONCEPTS = int(sizeof(s_Rows) / sizeof(s_Rows[0]));
static_assert(NUM_CONCEPTS == 80);

// Interned at load, in table order, and the lookup built over them.
struct ConceptTable_t {
  ConceptInfo_t rows[NUM_CONCEPTS];
  std::map<AIConcept_t, int> byConcept;
  ConceptTable_t() {
    for (int i = 0; i < NUM_CONCEPTS; ++i) {
      rows[i] = {AIConcept_t(s_Rows[i].pName), s_Rows[i].category, s_Rows[i].flags};
      byConcept.emplace(rows[i].m_Concept, i);
    }
  }
};

ConceptTable_t &Table() {
  static ConceptTable_t s_Table;
  return s_Table;
}
// Built while the library loads, as the table's owner expects.
[[maybe_unused]] const ConceptTable_t &s_LoadTimeTable = Table();

} // namespace

namespace AllySpeechConcepts {

int Count() { return NUM_CONCEPTS; }
const ConceptInfo_t &Row(int i) { return Table().rows[i]; }

const ConceptInfo_t *Find(const AIConcept_t &aiConcept) {
  auto it = Table().byConcept.find(aiConcept);
  return it == Table().byConcept.end() ? nullptr : &Table().rows[it->second];
}

ConceptCategory_t Category(const AIConcept_t &aiConcept) {
  const ConceptInfo_t *pRow = Find(aiConcept);
  return pRow ? pRow->category : SPEECH_IDLE;
}

bool AllowedByHistory(const AIConcept_t &aiConcept, bool bInSpeakerHistory) {
  const ConceptInfo_t *pRow = Find(aiConcept);
  return !(pRow && (pRow->flags & AICF_SPEAK_ONCE) && bInSpeakerHistory);
}

} // namespace AllySpeechConcepts
