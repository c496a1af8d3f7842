// Every script of the sample tree against the tree itself: each statement names a command the
// game has built, and each file or talk section a statement names is there (a missing one does
// nothing at run time, silently); so is every script that the new game's characters, objects
// and traps name.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/data/inifile.h"
#include "engine/data/pack.h"
#include "engine/data/paths.h"
#include "game/script/commandtable.h"
#include "platform/files.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
  return s;
}

struct Statement {
  std::string command;
  std::vector<std::string> texts;  // the quoted arguments in order
};

// The statements of a script: comments and labels dropped, a line split at its semicolons. Big5
// trail bytes are never ';', '"' or '/', so bytes are compared as they are.
std::vector<Statement> Statements(const std::string& script) {
  std::vector<Statement> out;
  std::istringstream in(script);
  std::string line;
  while (std::getline(in, line)) {
    if (const size_t c = line.find("//"); c != std::string::npos) line.resize(c);
    std::istringstream parts(line);
    std::string part;
    while (std::getline(parts, part, ';')) {
      const size_t start = part.find_first_not_of(" \t\r");
      if (start == std::string::npos || part[start] == '@') continue;
      Statement s;
      size_t i = start;
      while (i < part.size() && std::isalnum(static_cast<unsigned char>(part[i]))) s.command += part[i++];
      for (size_t q = part.find('"', i); q != std::string::npos; q = part.find('"', q + 1)) {
        const size_t end = part.find('"', q + 1);
        if (end == std::string::npos) break;
        s.texts.push_back(part.substr(q + 1, end - q - 1));
        q = end;
      }
      out.push_back(s);
    }
  }
  return out;
}

// The files of the tree, lowercased and with slashes, as the game's case-blind lookup finds them.
std::set<std::string> TreeFiles(const std::string& root) {
  std::set<std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) files.insert(Lower(fs::relative(e.path(), root).generic_string()));
  return files;
}

// A script's name as a character, object or trap names it: in the map's script directory or the
// common one.
bool ScriptExists(const std::set<std::string>& files, const std::string& map, const std::string& name) {
  return files.count(Lower("script/map/" + map + "/" + name)) || files.count(Lower("script/common/" + name));
}

// The values of the keys of an INI text, in order.
std::vector<std::string> Values(const std::string& ini, const std::string& key) {
  std::vector<std::string> out;
  std::istringstream in(ini);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind(key + "=", 0) == 0) out.push_back(line.substr(key.size() + 1));
  }
  return out;
}

class SampleScriptFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_sample = testing_support::SampleTree();
    ASSERT_NE(m_sample, nullptr);
    m_files = TreeFiles(m_sample->path());
  }
  // A packed or plain INI file of the tree as text.
  std::string IniText(const std::string& gamePath) const {
    SetRootPath(m_sample->path() + "\\game");
    gc_PackSet.Reset();
    TIniFile ini;
    const int ok = ini.LoadPacked(gamePath.c_str());
    plat::SetRootDir("");
    return ok ? ini.Text() : std::string();
  }
  bool Has(const std::string& rel) const { return m_files.count(Lower(rel)) != 0; }

  const testing_support::TempDir* m_sample = nullptr;
  std::set<std::string> m_files;
};

TEST_F(SampleScriptFilesTest, EveryStatementIsABuiltCommandAndEveryNamedFileIsThere) {
  // Where a command's quoted argument (by its index) is found; "talk" is a section of the map's
  // Talk.txt (for a common script, of any map's).
  struct Named {
    const char* command;
    size_t index;
    const char* dir;
  };
  const Named named[] = {
      {"Talk", 0, "talk"},           {"SetSelectMessage", 0, "talk"},  {"BuyGoods", 0, "ini/Buy"},
      {"SellGoods", 0, "ini/Buy"},   {"BuyHorse", 0, "ini/HorseBuySell"}, {"BuySoldier", 0, "ini/SoldierBuySell"},
      {"PlayMusic", 0, "music"},     {"PlaySound", 0, "sound"},         {"PlayMovie", 0, "Movies"},
      {"LoadMap", 0, "Map"},         {"LoadNpc", 0, "ini/GameInit"},    {"LoadObj", 0, "ini/GameInit"},
      {"RunScript", 0, "script"},    {"SetNpcScript", 1, "script"},     {"SetNpcDeathScript", 1, "script"},
      {"SetObjScript", 1, "script"},  {"DuelLoadAttackFile", 0, "ini/GameInit"},
  };
  std::vector<std::string> maps;
  for (const auto& e : fs::directory_iterator(m_sample->path() + "/script/map")) maps.push_back(e.path().filename().string());
  int scripts = 0;
  for (const auto& e : fs::recursive_directory_iterator(m_sample->path() + "/script")) {
    if (!e.is_regular_file() || Lower(e.path().filename().string()) == "talk.txt") continue;
    const std::string rel = fs::relative(e.path(), m_sample->path()).generic_string();
    SCOPED_TRACE(rel);
    ++scripts;
    const std::string parent = e.path().parent_path().filename().string();
    const bool common = Lower(parent) == "common";
    for (const Statement& s : Statements(testing_support::ReadHostFile(e.path().string()))) {
      const TScriptHandler handler = FindScriptCommand(s.command.c_str());
      EXPECT_NE(handler, ScriptCommand_Default) << s.command;
      for (const Named& n : named) {
        if (s.command != n.command || n.index >= s.texts.size() || s.texts[n.index].empty()) continue;
        const std::string& name = s.texts[n.index];
        if (std::string(n.dir) == "talk") {
          bool found = false;
          for (const std::string& map : maps)
            if (common || map == parent)
              found |= IniText("\\script\\map\\" + map + "\\Talk.txt").find("[" + name + "]") != std::string::npos;
          EXPECT_TRUE(found) << s.command << ": no section " << name;
        } else if (std::string(n.dir) == "script") {
          bool found = false;
          for (const std::string& map : maps)
            if (common || map == parent) found |= ScriptExists(m_files, map, name);
          EXPECT_TRUE(found) << s.command << ": " << name;
        } else {
          EXPECT_TRUE(Has(std::string(n.dir) + "/" + name)) << s.command << ": " << name;
        }
      }
    }
  }
  EXPECT_GT(scripts, 0);
}

TEST_F(SampleScriptFilesTest, TheNewGamesCharactersObjectsAndTrapsNameScriptsThatExist) {
  int named = 0;
  for (const auto& e : fs::directory_iterator(m_sample->path() + "/ini/GameInit")) {
    const std::string file = e.path().filename().string(), ext = Lower(e.path().extension().string());
    if (ext != ".npc" && ext != ".obj") continue;
    SCOPED_TRACE(file);
    const std::string text = IniText("\\ini\\GameInit\\" + file);
    ASSERT_FALSE(text.empty());
    // The map the file belongs to: its [Head] Map, else the file's base name.
    std::string map = e.path().stem().string();
    if (const auto m = Values(text, "Map"); !m.empty()) map = fs::path(m.front()).stem().string();
    for (const char* key : {"ScriptFile", "DeathScript", "DuelFile"})
      for (const std::string& name : Values(text, key)) {
        if (name.empty()) continue;
        ++named;
        EXPECT_TRUE(ScriptExists(m_files, map, name)) << key << "=" << name;
      }
  }
  EXPECT_GT(named, 0);
  // Traps.ini: one section per map, trap numbers as keys.
  std::istringstream traps(IniText("\\ini\\GameInit\\Traps.ini"));
  std::string line, map;
  named = 0;
  while (std::getline(traps, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > 2 && line.front() == '[') map = line.substr(1, line.size() - 2);
    const size_t eq = line.find('=');
    if (eq == std::string::npos || map.empty()) continue;
    ++named;
    EXPECT_TRUE(ScriptExists(m_files, map, line.substr(eq + 1))) << map << ": " << line;
  }
  EXPECT_GT(named, 0);
}

}  // namespace
