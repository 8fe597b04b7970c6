// The black box: per type, the last few lines of text with the time each was
// recorded, for bug reports and "blackbox_dump".
#include "ui/blackbox.h"

#include "iblackbox.h"

#include "basis0/platform.h"
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "basis1/interface.h"
#include "basis1/strtools.h"

#include <cstdarg>
#include <memory>
#include <string>
#include <vector>

namespace {

ConVar blackbox("blackbox", "1");

constexpr unsigned int kTypeCount = 3;
constexpr unsigned int kDefaultLimit = 16;
constexpr const char *kTypeNames[kTypeCount] = {"MCD", "WAV", "BOT"};

struct BlackBoxRecord {
  double m_flTime;
  std::string m_Text;
};

class CBlackBox final : public IBlackBox {
public:
  void Record(unsigned int type, const char *pText) override {
    if (!blackbox.GetBool() || type >= kTypeCount)
      return;
    Type &t = m_Types[type];
    t.m_Records.push_back(
        std::make_unique<BlackBoxRecord>(BlackBoxRecord{Plat_FloatTime(), pText ? pText : ""}));
    // One record in, at most one out: a lowered limit is not enforced at once.
    if (t.m_Records.size() > t.m_nLimit)
      t.m_Records.erase(t.m_Records.begin());
  }

  unsigned int SetLimit(unsigned int type, unsigned int count) override {
    if (type < kTypeCount)
      m_Types[type].m_nLimit = count;
    return type;
  }

  const char *Get(unsigned int type, unsigned int index) override {
    if (type >= kTypeCount || index >= m_Types[type].m_Records.size())
      return nullptr;
    const BlackBoxRecord &record = *m_Types[type].m_Records[index];
    const int hours = static_cast<int>(record.m_flTime / 3600.0);
    const int minutes = static_cast<int>(record.m_flTime / 60.0) % 60;
    const float seconds = static_cast<float>(record.m_flTime - (3600.0 * hours + 60.0 * minutes));
    Q_snprintf(m_szLine, sizeof(m_szLine), "[%02d:%02d:%02.3f]: %s", hours, minutes, seconds,
               record.m_Text.c_str());
    return m_szLine;
  }

  int Count(unsigned int type) override {
    return type < kTypeCount ? static_cast<int>(m_Types[type].m_Records.size()) : -1;
  }

  void Flush(unsigned int type) override {
    if (type < kTypeCount)
      std::vector<std::unique_ptr<BlackBoxRecord>>().swap(m_Types[type].m_Records);
  }

  const char *GetTypeName(unsigned int type) override {
    return type < kTypeCount ? kTypeNames[type] : nullptr;
  }
  int GetTypeCount() override { return static_cast<int>(kTypeCount); }

private:
  struct Type {
    std::vector<std::unique_ptr<BlackBoxRecord>> m_Records; // oldest first
    unsigned int m_nLimit = kDefaultLimit;
  };
  Type m_Types[kTypeCount];
  char m_szLine[1040] = {};
};

CBlackBox s_BlackBox;

void BlackBoxRecord_f(const CCommand &args) {
  if (!blackbox.GetBool())
    return;
  if (args.ArgC() < 2) {
    Msg("Insufficient arguments to blackbox_record. Usage: blackbox_record <type> <message>\n");
    return;
  }
  // The message is data, never a format.
  BlackBox_Record(args[1], "%s", args[2]);
}

void BlackBoxDump_f(const CCommand &) {
  for (unsigned int type = 0; type < kTypeCount; ++type) {
    const int nCount = s_BlackBox.Count(type);
    for (int i = 0; i < nCount; ++i)
      Msg("%s[%d]: %s\n", kTypeNames[type], i + 1, s_BlackBox.Get(type, static_cast<unsigned int>(i)));
  }
}

ConCommand s_blackbox_record("blackbox_record", BlackBoxRecord_f, "Record an entry into the blackbox",
                             FCVAR_DONTRECORD);
ConCommand s_blackbox_dump("blackbox_dump", BlackBoxDump_f, "Dump the contents of the blackbox",
                           FCVAR_DONTRECORD);

} // namespace

EXPOSE_SINGLE_INTERFACE_GLOBALVAR(CBlackBox, IBlackBox, BLACKBOX_INTERFACE_VERSION, s_BlackBox);

IBlackBox *BlackBox() { return &s_BlackBox; }

void BlackBox_Record(const char *pTypeName, const char *pFormat, ...) {
  if (!blackbox.GetBool())
    return;
  for (unsigned int type = 0; type < kTypeCount; ++type) {
    if (Q_stricmp(kTypeNames[type], pTypeName))
      continue;
    char text[1024];
    va_list args;
    va_start(args, pFormat);
    Q_vsnprintf(text, sizeof(text), pFormat, args);
    va_end(args);
    s_BlackBox.Record(type, text);
    return;
  }
  Msg("Invalid blackbox type: %s\n", pTypeName);
}
