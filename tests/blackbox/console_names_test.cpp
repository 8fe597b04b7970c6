// Every console variable and command that the modules' sources declare is in
// the running game: "cvarlist" lists each one the console may see, and
// "help" finds each one that is hidden from the listing. The declared names
// come from an independent scanner of the sources (console_names.py), so a
// registration that the shipped module lost at link time shows up here.
#include "shipped_game.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A file the build generates for the black-box tests (tests/blackbox in the
// build folder).
std::filesystem::path BlackboxBuildFile(const char *pName) {
  // The run tree is <build>/game.
  return std::filesystem::path(QUARN_ROOT).parent_path() / "tests" / "blackbox" / pName;
}

struct DeclaredName {
  std::string m_Name;
  std::string m_Kind;       // var | cmd
  std::string m_Visibility; // listed | hidden | unlinked
  std::string m_Where;      // file:line of each declaration
};

// Declared in the sources but rightly absent from the running game, each
// with its reason. Keep it short: a name goes here only when no start of
// the shipped game registers it (a dedicated-server-only declaration, say).
const std::map<std::string, std::string> kNotInTheGame = {};

std::vector<DeclaredName> ReadDeclaredNames() {
  std::vector<DeclaredName> names;
  std::ifstream in(BlackboxBuildFile("console_names.txt"));
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    DeclaredName name;
    if (std::getline(fields, name.m_Name, '\t') && std::getline(fields, name.m_Kind, '\t') &&
        std::getline(fields, name.m_Visibility, '\t') && std::getline(fields, name.m_Where))
      names.push_back(name);
  }
  return names;
}

// A "cvarlist" listing: each line between its head and its count, by name
// (the first column) with its flags (the third).
std::map<std::string, std::string> ListedNames(const std::vector<std::string> &lines, int &nCount) {
  std::map<std::string, std::string> names;
  nCount = -1;
  bool bInList = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!bInList) {
      bInList = lines[i] == "cvar list" && i + 1 < lines.size() && lines[++i] == "--------------";
      continue;
    }
    if (lines[i] == "--------------") {
      if (i + 1 < lines.size() && sscanf(lines[i + 1].c_str(), "%d total convars/concommands", &nCount) != 1)
        nCount = -1;
      break;
    }
    const size_t nameEnd = lines[i].find(" : ");
    std::string name = lines[i].substr(0, nameEnd);
    name.erase(name.find_last_not_of(' ') + 1);
    const size_t flagsStart = nameEnd == std::string::npos ? nameEnd : lines[i].find(" : ", nameEnd + 3);
    names[name] = flagsStart == std::string::npos ? "" : lines[i].substr(flagsStart + 3);
  }
  return names;
}

// What "help" described: the quoted name that opens each description line.
std::set<std::string> DescribedNames(const std::vector<std::string> &lines) {
  std::set<std::string> names;
  for (const std::string &line : lines) {
    if (line.size() > 2 && line[0] == '"') {
      const size_t end = line.find('"', 1);
      if (end != std::string::npos)
        names.insert(line.substr(1, end - 1));
    }
  }
  return names;
}

std::string Describe(const std::vector<const DeclaredName *> &names) {
  std::string text;
  for (const DeclaredName *name : names)
    text += "  " + name->m_Name + " (" + name->m_Kind + ", " + name->m_Where + ")\n";
  return text;
}

class BlackboxConsoleNames : public ShippedGameTest {};

TEST_F(BlackboxConsoleNames, EveryDeclaredNameIsInTheRunningGame) {
  const std::vector<DeclaredName> declared = ReadDeclaredNames();
  // The scanner found each form of declaration: a plain object, a base
  // initialiser, a command made by a macro and one named by a constant.
  std::set<std::string> declaredNames;
  for (const DeclaredName &name : declared)
    declaredNames.insert(name.m_Name);
  for (const char *pExpected : {"cvarlist", "rate", "snd_restart", "playdemo"})
    ASSERT_TRUE(declaredNames.count(pExpected))
        << pExpected << " not in " << BlackboxBuildFile("console_names.txt");

  std::vector<std::string> cfg = {"cvarlist"};
  for (const DeclaredName &name : declared)
    if (name.m_Visibility == "hidden")
      cfg.push_back("help " + name.m_Name);
  const GameRun run = Run(cfg);
  ASSERT_EQ(run.m_nExitCode, 0) << run;
  const std::vector<std::string> lines = run.ConsoleLines();
  int nCount = -1;
  const std::map<std::string, std::string> listed = ListedNames(lines, nCount);
  ASSERT_EQ(nCount, int(listed.size())) << "the listing's count does not match its lines\n" << run;
  const std::set<std::string> described = DescribedNames(lines);

  std::vector<const DeclaredName *> missing, hiddenButListed;
  for (const DeclaredName &name : declared) {
    if (kNotInTheGame.count(name.m_Name) || name.m_Visibility == "unlinked")
      continue;
    const bool bListed = listed.count(name.m_Name) != 0;
    if (name.m_Visibility == "listed" && !bListed)
      missing.push_back(&name);
    if (name.m_Visibility == "hidden" && !described.count(name.m_Name))
      missing.push_back(&name);
    if (name.m_Visibility == "hidden" && bListed)
      hiddenButListed.push_back(&name);
  }
  EXPECT_TRUE(missing.empty()) << missing.size() << " of " << declared.size()
                               << " declared console names are missing from the running game (lost when the "
                                  "module was linked, or never registered):\n"
                               << Describe(missing);
  for (const auto &[name, reason] : kNotInTheGame) {
    EXPECT_TRUE(declaredNames.count(name)) << name << " is excluded but no longer declared";
    EXPECT_FALSE(listed.count(name) || described.count(name))
        << name << " is excluded (" << reason << ") but the game has it";
  }
  EXPECT_TRUE(hiddenButListed.empty()) << "hidden from the console, yet listed by cvarlist:\n"
                                       << Describe(hiddenButListed);

  // The other way round: the game lists nothing that no source declares, so
  // the scanner misses no form of declaration. Made at run time, and so
  // rightly undeclared: the per-slot copy of a split-screen variable (its
  // name and the slot number) and each module's empty variable, which
  // unresolved references point at, named "".
  std::vector<std::string> undeclared;
  for (const auto &[name, flags] : listed) {
    const bool bSlotCopy = flags.find("\"ss_added\"") != std::string::npos && !name.empty() &&
                           isdigit(static_cast<unsigned char>(name.back())) &&
                           declaredNames.count(name.substr(0, name.size() - 1));
    if (!declaredNames.count(name) && !bSlotCopy && !name.empty())
      undeclared.push_back(name);
  }
  EXPECT_TRUE(undeclared.empty()) << "listed by the game but not found in the sources: "
                                  << ::testing::PrintToString(undeclared);
}

} // namespace
