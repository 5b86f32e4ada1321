// Walking comma-separated lists (both forms) and the configuration file name.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "library/tavix.h"

namespace {

constexpr int kUntouched = -777;

// Every item the integer form yields, walking as callers do; the value handed in is marked
// so that a call that must not touch it shows.
std::vector<int> walk_numbers(std::string list, int limit = 20) {
  std::vector<int> items;
  for (char* rest = list.data(); rest != nullptr && int(items.size()) < limit;) {
    int value = kUntouched;
    rest = TVX_PARSEVALUE(rest, value);
    items.push_back(value);
  }
  return items;
}

std::vector<std::string> walk_texts(std::string list, int limit = 20) {
  std::vector<std::string> items;
  for (char* rest = list.data(); rest != nullptr && int(items.size()) < limit;) {
    char item[32] = "untouched";
    rest = TVX_PARSEVALUE(rest, item);
    items.emplace_back(item);
  }
  return items;
}

TEST(ParseValue, IntegerItems) {
  struct Case {
    std::string list;
    std::vector<int> items;  // the last one is what the call that returned null left
  };
  const std::vector<Case> cases = {
      {"1,2,3", {1, 2, 3}},
      {"12ab,xy, 7,-4,+5", {12, 0, 7, -4, 5}},
      {"1,2,", {1, 2, kUntouched}},  // an empty last item is never delivered
      {"1,,2", {1, 0, 2}},
      {"", {kUntouched}},
      {"99999999999,-99999999999", {INT_MAX, INT_MIN}},
  };
  for (const Case& c : cases) EXPECT_EQ(walk_numbers(c.list), c.items) << c.list;
  int value = kUntouched;
  EXPECT_EQ(TVX_PARSEVALUE(nullptr, value), nullptr);
  EXPECT_EQ(value, kUntouched);
}

TEST(ParseValue, TextItems) {
  struct Case {
    std::string list;
    std::vector<std::string> items;
  };
  const std::vector<Case> cases = {
      {"Mon,Tue,,Sun,", {"Mon", "Tue", "", "Sun", "untouched"}},
      {" a , b", {" a ", " b"}},
      {"x", {"x"}},
  };
  for (const Case& c : cases) EXPECT_EQ(walk_texts(c.list), c.items) << c.list;
}

TEST(ParseValue, TextItemIsCutToTheDestination) {
  struct {
    char unit[4];
    char guard[4];
  } record = {{}, {'g', 'g', 'g', 'g'}};
  char list[] = "abcdefgh,next";
  char* rest = TVX_PARSEVALUE(list, record.unit);
  EXPECT_STREQ(record.unit, "abc");
  EXPECT_EQ(std::string(record.guard, 4), "gggg");
  ASSERT_NE(rest, nullptr);
  EXPECT_STREQ(rest, "next");

  char one[1] = {'z'};
  char other[] = "long,";
  TVX_PARSEVALUE(other, one);
  EXPECT_EQ(one[0], '\0');
}

TEST(ConfigFileName, ReplacesTheLastThreeCharacters) {
  struct Case {
    const char* source;
    const char* expected;
  };
  const Case cases[] = {
      {"/home/u/.config/tavix/tvx_pipe.exe", "/home/u/.config/tavix/tvx_pipe.Cfg"},
      {"abc", "Cfg"},
      {"ab", "ab"},  // too short to hold an extension: copied unchanged
      {"", ""},
  };
  for (const Case& c : cases) {
    std::string destination(std::strlen(c.source) + 1, '#');
    EXPECT_EQ(TVX_CFGFILENAME(destination.data(), c.source), destination.data());
    EXPECT_STREQ(destination.c_str(), c.expected);
  }
  EXPECT_EQ(TVX_CFGFILENAME(nullptr, "tvx_cd.exe"), nullptr);
}

}  // namespace
