/*
 * Checks how the game's texts are expanded, looked up and drawn at random, using small files
 * written into a test folder. The two text tables and the forced random draws are global, so the
 * fixture empties them after a test. Loading and drawing report files they cannot open as
 * messages, which the recording services collect for the tests to read. Lookups fill a string
 * passed by the caller, so a preset value shows whether anything was found.
 */
#include "texts/GameTexts.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "platform/Cp1251.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "tests/ErrorText.h"
#include "tests/RecordingServices.h"
#include "tests/TestFolder.h"

namespace {

std::string Lines(int count, const std::string& last) {
  std::string text;
  for (int n = 1; n < count; ++n) text += "text " + std::to_string(n) + "\r\n";
  return text + last + "\r\n";
}

TEST(ExpandTemplate, KeepsThePartAfterTheFirstBar) {
  struct Case {
    const char* text;
    const char* expanded;
  };
  // Only the first bar in braces divides, so "{b|c|d}" keeps "c|d". Without a closing brace the
  // rest is dropped, and a bar outside braces is plain text. In "{a{b|c}d}" the first closing
  // brace ends the group, which leaves "c" and then the plain "d".
  const Case cases[] = {
      {"a{b|c}d", "acd"}, {"{b}", "b"},         {"{b|c|d}", "c|d"},  {"{b|}", ""},
      {"a{b", "a"},       {"a}b", "ab"},        {"{a{b|c}d}", "cd"}, {"a|b", "a|b"},
      {"", ""},           {"{x|y}{p|q}", "yq"},
  };
  for (const Case& c : cases) EXPECT_EQ(texts::ExpandTemplate(c.text), c.expanded) << c.text;
}

class TextTables : public ::testing::Test {
 protected:
  void TearDown() override {
    texts::GameTexts().clear();
    texts::ObjectTexts().clear();
    randomness::Reset();
  }
  TestFolder folder;
  RecordingServices services;
};

TEST_F(TextTables, GameTextCountsFromOneAndFailsBeyondTheLastLine) {
  folder.Write("strings/ru/game.txt", Lines(37, "Cannot read %s"));
  folder.Write("strings/ru/objects.txt", "");
  texts::LoadTextTables(folder.Game(), "ru");
  EXPECT_TRUE(services.messages.empty());
  EXPECT_EQ(texts::GameText(1), "text 1");
  EXPECT_EQ(texts::GameText(37), "Cannot read %s");
  // The message carries the index counted from zero, one less than the number asked for: 38 gives
  // 37, and 0 gives -1.
  EXPECT_EQ(ErrorOf([] { texts::GameText(38); }), "List index out of bounds (37)");
  EXPECT_EQ(ErrorOf([] { texts::GameText(0); }), "List index out of bounds (-1)");
}

TEST_F(TextTables, MissingFilesAreReportedWithGameText37) {
  folder.Write("strings/en/game.txt", Lines(37, "Missing: %s!"));
  texts::LoadTextTables(folder.Game(), "en");
  const std::string objects = paths::Display(folder.path() / "strings/en/objects.txt");
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0], "Missing: " + objects + "!");
}

TEST_F(TextTables, WithoutGameText37TheBuiltInWordingReportsTheFile) {
  folder.Write("strings/ru/game.txt", Lines(36, "short"));
  texts::LoadTextTables(folder.Game(), "ru");
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(
      services.messages[0],
      "Cannot open file \"" + paths::Display(folder.path() / "strings/ru/objects.txt") + "\"");

  services.messages.clear();
  // Now both files are missing. The table may not lend its wording from the earlier load, so the
  // first message names game.txt in the built-in form.
  std::filesystem::remove(folder.path() / "strings/ru/game.txt");
  texts::LoadTextTables(folder.Game(), "ru");
  ASSERT_EQ(services.messages.size(), 2u);
  EXPECT_EQ(services.messages[0],
            "Cannot open file \"" + paths::Display(folder.path() / "strings/ru/game.txt") + "\"");
}

TEST_F(TextTables, ObjectTextTakesTheFirstExactKey) {
  folder.Write("strings/ru/game.txt", Lines(37, "%s"));
  folder.Write("strings/ru/objects.txt", std::string("gold=Золото\ngold=second\nGold=case\n"_cp) +
                                             "no equals sign\n=empty key\nkey=a=b\n");
  texts::LoadTextTables(folder.Game(), "ru");
  // The preset goes in as the value, so getting it back shows that ObjectText leaves the string
  // alone when no key matches.
  const auto lookup = [](const char* key, const char* preset) {
    std::string value = preset;
    texts::ObjectText(key, value);
    return value;
  };
  EXPECT_EQ(lookup("gold", ""), std::string("Золото"_cp));
  EXPECT_EQ(lookup("Gold", ""), "case");
  // The line is split at its first equals sign, so the value keeps the second one.
  EXPECT_EQ(lookup("key", ""), "a=b");
  EXPECT_EQ(lookup("absent", "kept"), "kept");
  EXPECT_EQ(lookup("", "kept"), "kept") << "an empty key never matches";
  EXPECT_EQ(lookup("no equals sign", "kept"), "kept");
}

TEST_F(TextTables, RandomPhraseDrawsAnExpandedLineOfThePool) {
  folder.Write("strings/ru/game.txt", Lines(37, "Missing %s"));
  folder.Write("strings/ru/objects.txt", "");
  folder.Write("strings/ru/one.txt", "{x|y} and {z}\r\n");
  folder.Write("strings/ru/two.txt", "first\nsecond\n");
  folder.Write("strings/ru/empty.txt", "");
  texts::LoadTextTables(folder.Game(), "ru");

  std::string phrase = "before";
  texts::RandomPhrase(folder.Game(), "ru", "one", phrase);
  EXPECT_EQ(phrase, "y and z");

  std::set<std::string> seen;
  // With two equally likely lines, 200 draws make it practically impossible to miss one of them.
  for (int i = 0; i < 200; ++i) {
    texts::RandomPhrase(folder.Game(), "ru", "two", phrase);
    seen.insert(phrase);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"first", "second"}));

  phrase = "kept";
  texts::RandomPhrase(folder.Game(), "ru", "empty", phrase);
  EXPECT_EQ(phrase, "kept");
  EXPECT_TRUE(services.messages.empty()) << "an empty pool is not missing";

  texts::RandomPhrase(folder.Game(), "ru", "absent", phrase);
  EXPECT_EQ(phrase, "kept");
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0],
            "Missing " + paths::Display(folder.path() / "strings/ru/absent.txt"));
}

TEST_F(TextTables, ForcedDrawsNeverReachThePhrasePick) {
  folder.Write("strings/ru/two.txt", "first\nsecond\n");
  // The forced 7 must still be waiting after the phrase is picked, so the draw from 1 to 20
  // returns it.
  randomness::ForceDraws({7});
  std::string phrase;
  texts::RandomPhrase(folder.Game(), "ru", "two", phrase);
  EXPECT_EQ(randomness::TakeForcedDraw(1, 20), 7);
}

}  // namespace
