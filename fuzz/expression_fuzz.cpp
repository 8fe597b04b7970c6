// Calculator expressions from outside (numeric command-line values and
// console text). The first byte chooses whether unknown names become
// variables and which variables are defined; the rest is the text. An
// evaluation ends with a result or false (deep nesting included) and is
// repeatable; EvaluateExpression agrees with it; and a finite result,
// printed with enough digits, evaluates to itself.
#include "fuzz_support.h"
#include "mathlib/expressioncalculator.h"

#include <cmath>
#include <string>

namespace {

struct Outcome {
  bool ok;
  float value;
  bool operator==(const Outcome &o) const {
    return ok == o.ok && (!ok || value == o.value || (std::isnan(value) && std::isnan(o.value)));
  }
};

Outcome Evaluate(const std::string &text, uint8_t choice) {
  CExpressionEvaluator evaluator(text.c_str());
  if (choice & 2) {
    evaluator.SetVariable("x", 2.5f);
    evaluator.SetVariable("Width", 640.0f);
    evaluator.SetVariable("width", -1.0f); // the same name: an update
  }
  if (choice & 4)
    evaluator.SetVariable("e", 7.0f); // a name that is also part of a number
  Outcome out{false, 0.0f};
  out.ok = evaluator.Evaluate(out.value, choice & 1);
  return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  FuzzInput in(data, size);
  const uint8_t choice = in.Byte();
  const std::vector<uint8_t> rest = in.Rest();
  const std::string text = FuzzText(rest.data(), rest.size());

  const Outcome first = Evaluate(text, choice);
  FUZZ_CHECK(Evaluate(text, choice) == first);

  // The plain form: no variables, none introduced.
  const Outcome plain = Evaluate(text, 0);
  const float fallback = -12345.0f;
  const float viaHelper = EvaluateExpression(text.c_str(), fallback);
  FUZZ_CHECK((Outcome{true, viaHelper} == Outcome{true, plain.ok ? plain.value : fallback}));

  if (first.ok && std::isfinite(first.value)) {
    char printed[32];
    snprintf(printed, sizeof(printed), "%.9g", double(first.value));
    const Outcome reread = Evaluate(printed, 0);
    FUZZ_CHECK(reread.ok && reread.value == first.value);
  }
  return 0;
}

// --- Seeds: a choice byte and an expression.

std::vector<FuzzSeed> FuzzMakeSeeds() {
  const struct {
    const char *name;
    uint8_t choice;
    const char *text;
  } kSeeds[] = {
      {"arithmetic", 0, "2*(8+1) - 8-4-2 / 3 % 2"},
      {"compare", 0, "(1 < 2) && (3 >= 3) || !(4 == 5) && 6 != 7"},
      {"conditional", 0, "1 > 2 ? 10 : -10"},
      {"functions", 0, "max(sin(0.5), cos(1)) + clamp(5, 0, 3) + lerp(0.5, 2, 4) + rescale(5, 0, 10, 0, 1)"},
      {"numbers", 0, " -1.5e3 + .25 + 7. + 1E-2"},
      {"variables", 2, "x * Width + width"},
      {"new_variables", 1, "speed * 2 + e"},
      {"number_e", 4, "2e + e2 + 1e5"},
      {"nested", 0, "((((((((1+2)*3)-4)/5)+6)*7)-8)/9)"},
      {"unfinished", 0, "3 + (4 *"},
  };
  std::vector<FuzzSeed> seeds;
  for (const auto &s : kSeeds) {
    std::vector<uint8_t> bytes{s.choice};
    const std::vector<uint8_t> text = FuzzBytes(s.text);
    bytes.insert(bytes.end(), text.begin(), text.end());
    seeds.push_back({s.name, bytes});
  }
  return seeds;
}
