// Parsing the key-value text form against RapidJSON parsing the same tree
// written as JSON: about 1 MB of nested blocks of quoted and bare keys, the
// shape of resource and script files. The counter "keys" is keys per pass.
#include "basis1/keyvalues.h"

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <random>
#include <string>

namespace {

struct Texts {
  std::string kv, json;
  int keys = 0;
};

void AddBlock(Texts &t, std::mt19937 &rng, int depth, const std::string &indent) {
  static const char *kNames[] = {"origin", "angles", "model", "targetname", "spawnflags", "rendercolor",
                                 "classname", "health", "speed", "wait", "sounds", "parentname"};
  static const char *kValues[] = {"0 0 64", "models/props/crate01.mdl", "255 255 255", "1", "0.25",
                                  "door_main", "func_door", "trigger_once", "-1", "100"};
  const int n = 4 + int(rng() % 8);
  bool first = true;
  for (int i = 0; i < n; ++i) {
    const std::string name = std::string(kNames[rng() % std::size(kNames)]) + std::to_string(i);
    t.json += first ? "" : ",";
    first = false;
    ++t.keys;
    if (depth < 3 && rng() % 5 == 0) {
      t.kv += indent + "\"" + name + "\"\n" + indent + "{\n";
      t.json += "\"" + name + "\":{";
      AddBlock(t, rng, depth + 1, indent + "\t");
      t.kv += indent + "}\n";
      t.json += "}";
    } else {
      const std::string value = kValues[rng() % std::size(kValues)];
      t.kv += indent + (rng() % 2 ? "\"" + name + "\"" : name) + "\t\t\"" + value + "\"\n";
      t.json += "\"" + name + "\":\"" + value + "\"";
    }
  }
}

const Texts &Sample() {
  static const Texts texts = [] {
    Texts t;
    std::mt19937 rng(9);
    t.kv = "\"root\"\n{\n";
    t.json = "{\"root\":{";
    bool first = true;
    while (t.kv.size() < 1000000) {
      const std::string name = "entity" + std::to_string(t.keys);
      t.json += first ? "" : ",";
      first = false;
      ++t.keys;
      t.kv += "\t\"" + name + "\"\n\t{\n";
      t.json += "\"" + name + "\":{";
      AddBlock(t, rng, 1, "\t\t");
      t.kv += "\t}\n";
      t.json += "}";
    }
    t.kv += "}\n";
    t.json += "}}";
    ++t.keys;
    return t;
  }();
  return texts;
}

void KeyValuesTextProject(benchmark::State &state) {
  const Texts &t = Sample();
  for (auto _ : state) {
    KeyValues *kv = new KeyValues("");
    if (!kv->LoadFromBuffer("bench", t.kv.c_str()))
      state.SkipWithError("parse failed");
    kv->deleteThis();
  }
  state.SetBytesProcessed(state.iterations() * t.kv.size());
  state.SetItemsProcessed(state.iterations() * t.keys);
  state.counters["keys"] = t.keys;
}
BENCHMARK(KeyValuesTextProject)->Name("keyvalues_text/project")->Unit(benchmark::kMillisecond);

void KeyValuesTextReference(benchmark::State &state) {
  const Texts &t = Sample();
  for (auto _ : state) {
    rapidjson::Document doc;
    doc.Parse(t.json.c_str());
    if (doc.HasParseError())
      state.SkipWithError("parse failed");
    benchmark::DoNotOptimize(doc.MemberCount());
  }
  state.SetBytesProcessed(state.iterations() * t.json.size());
  state.SetItemsProcessed(state.iterations() * t.keys);
  state.counters["keys"] = t.keys;
}
BENCHMARK(KeyValuesTextReference)->Name("keyvalues_text/reference")->Unit(benchmark::kMillisecond);

} // namespace
