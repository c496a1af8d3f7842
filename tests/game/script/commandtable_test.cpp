// The command table: every command of the language once, sorted by the one comparison, each
// found by its name, and what a name outside it gets.
#include "game/script/commandtable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

TEST(CommandTableTest, HoldsTheLanguagesCommandsOnceEachInOrder) {
  const auto table = ScriptCommandTable();
  EXPECT_EQ(table.size(), 196u);
  std::set<std::string> names;
  for (size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(table[i].name);
    EXPECT_TRUE(names.insert(table[i].name).second);
    EXPECT_LT(std::string(table[i].name).size(), 32u);
    ASSERT_NE(table[i].handler, nullptr);
    // The first entry has no predecessor to compare with. Strictly below zero also rejects two
    // equal neighbours.
    if (i) {
      EXPECT_LT(CompareCommandNames(table[i - 1].name, table[i].name), 0);
    }
    EXPECT_EQ(FindScriptCommand(table[i].name), table[i].handler);
    // The lookup answers an unknown name with this handler, so an entry holding it could not be
    // told from a missing one.
    EXPECT_NE(table[i].handler, ScriptCommand_Default);
  }
}

TEST(CommandTableTest, NamesOutsideTheTableGetTheDefault) {
  // Near misses of a real name: "assign" differs in case only, "Assig" is cut short and "AssignX"
  // runs on, so a match must be whole and exact.
  for (const char* name : {"", "Bogus", "assign", "Assig", "AssignX", "ZZZ", "0"}) {
    EXPECT_EQ(FindScriptCommand(name), ScriptCommand_Default) << name;
  }
  EXPECT_NE(FindScriptCommand("Assign"), ScriptCommand_Default);
}

TEST(CommandTableTest, TheExchangeSortOrdersByBytes) {
  // By bytes 'B' (0x42) comes before 'a' (0x61), and "A" before the longer "Ab".
  TScriptCommand t[] = {{"b", nullptr}, {"B", nullptr}, {"a", nullptr}, {"Ab", nullptr}, {"A", nullptr}};
  SortCommandTable(t, 5);
  std::vector<std::string> order;
  for (const TScriptCommand& c : t) order.emplace_back(c.name);
  EXPECT_EQ(order, (std::vector<std::string>{"A", "Ab", "B", "a", "b"}));
}

}  // namespace
