// The rules of a module's lines and of the campaign script, each fed as one table of cases to
// every part that reads it: the player, the checks and the editor read each case alike.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QString>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "check/Checker.h"
#include "check/Layout.h"
#include "editor/CampaignPanel.h"
#include "editor/FitLine.h"
#include "editor/untLDEFix.h"
#include "engine/Game.h"
#include "engine/GameServices.h"
#include "engine/GameView.h"
#include "engine/LineRules.h"
#include "engine/ModuleTable.h"
#include "engine/PageFrames.h"
#include "engine/ScriptLine.h"
#include "items/Inventory.h"
#include "platform/Cp1251.h"
#include "shell/untFField.h"
#include "shell/untFMenu.h"
#include "tests/ModalDialog.h"
#include "tests/SilentView.h"
#include "tests/TestFolder.h"
#include "texts/verdax.h"

namespace {

namespace fs = std::filesystem;
using lines::Jump;

// Every draw is the lower bound, and the ranges drawn from are kept; no phrase is read.
class LowDraws : public GameServices {
 public:
  explicit LowDraws(const GameFolder& folder) : GameServices(folder) {}
  std::int32_t RandomBetween(std::int32_t lo, std::int32_t hi) override {
    ranges.emplace_back(lo, hi);
    return lo;
  }
  void Reseed() override {}
  void RandomPhrase(std::string_view, std::string_view, std::string&) override {}
  void ShowMissingFile(const fs::path&) override {}
  void ShowMessage(const std::string&) override {}
  std::vector<std::pair<std::int32_t, std::int32_t>> ranges;
};

std::string ModuleBytes(const std::string& go, const std::string& res) {
  return "[Main]\r\n[1]\r\nLine=1\r\nFace=NPC\r\nText=Start\r\n"
         "[2]\r\nLine=2\r\nFace=" +
         std::string("Герой"_cp) + "\r\nText=Answer\r\nGo=" + go + "\r\nRes=" + res +
         "\r\n[7]\r\nLine=7\r\nFace=NPC\r\nText=Seventh\r\n";
}

// A campaign of "start", whose line 2 is the answer each case writes, and "after", which the
// script plays next; "next" is a module the answers may name.
class Campaign : public ::testing::Test {
 protected:
  Campaign() {
    folder.Write("init.txt", "*start\r\n*after\r\n");
    for (const char* name : {"next", "after"}) {
      folder.Write(std::string("modules/ru/") + name + ".mdl", ModuleBytes("", ""));
    }
  }

  // What the player gets for choosing the answer of Go and Res: where it leads and the gold.
  struct Played {
    Jump jump;
    std::int32_t gold = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> ranges;
  };
  Played Play(const std::string& go, const std::string& res) const {
    folder.Write("modules/ru/start.mdl", ModuleBytes(go, res));
    ModuleTable table;
    Inventory items;
    items.Catalogue[kGoldItem].ID = kGoldItem;
    items.ResetBackpack();
    SilentView view;
    LowDraws chance(folder.Game());
    Game game(table, items, view, chance);
    game.Language = "ru";
    game.LoadModule("start");
    game.ChooseAnswer(1);
    Played played;
    if (game.Module == "after") {
      played.jump = {Jump::kEnd, 0, {}};
    } else if (game.Module == "next") {
      played.jump = {Jump::kModule, 0, "next"};
    } else if (game.LineOffset != 0) {
      played.jump = {Jump::kLine, game.LineOffset + 1, {}};
    }
    played.gold = items.Backpack[0].ID == kGoldItem ? items.Backpack[0].Count : 0;
    played.ranges = chance.ranges;
    return played;
  }

  // The codes of what the checks find in the answer's Go and Res.
  std::vector<std::string> Findings(const std::string& go, const std::string& res,
                                    const std::string& prefix) const {
    const check::OpenModule open{folder.path() / "modules/ru/start.mdl", ModuleBytes(go, res)};
    std::vector<std::string> codes;
    for (const check::Finding& finding : check::CheckModule(folder.Game(), open)) {
      if (finding.code.starts_with(prefix)) codes.push_back(finding.code);
    }
    return codes;
  }

  // The line editor opened on the answer's row: what it shows, and the row "Готово" writes.
  struct Edited {
    int jumpKind = -1;
    std::optional<std::string> line, module;
    int result = -1;
    std::string key, main, extra;
    ModuleTable::Row written;
  };
  static Edited Edit(const std::string& go, const std::string& res) {
    const std::string hero("Герой"_cp);
    const ModuleTable::Row row{"2", hero, "Answer", go, res};
    Edited edited;
    TfrmLDEFix dialog;
    const auto shown = [](const QLineEdit* field) -> std::optional<std::string> {
      if (field->isHidden()) return std::nullopt;
      return cp1251::FromUnicode(field->text());
    };
    Answered<TfrmLDEFix>(
        [&] {
          dialog.Edit(
              row, [&](const ModuleTable::Row& written) { edited.written = written; }, 1);
        },
        [&](TfrmLDEFix& open) {
          edited.jumpKind = open.ComboBox1->currentIndex();
          edited.line = shown(open.Edit2);
          edited.module = shown(open.Edit3);
          edited.result = open.RadioGroup2->ItemIndex();
          edited.key = cp1251::FromUnicode(open.LE1->text());
          edited.main = cp1251::FromUnicode(open.LE2->text());
          edited.extra = cp1251::FromUnicode(open.LE3->text());
          open.BitBtn1->click();
        });
    return edited;
  }

  TestFolder folder;
};

// The jump kinds of the line editor, in the order of its list.
enum EditorJump { kNoJump, kLineJump, kModuleJump, kEndJump };

TEST_F(Campaign, GoIsReadAlikeByThePlayerTheChecksAndTheLineEditor) {
  struct Case {
    const char* go;
    Jump game;            // where the player goes
    const char* finding;  // what the checks say of it, or nothing
    int editor;           // the kind the line editor shows
    const char* field;    // in its line or module field
    const char* written;  // the Go "Готово" writes back, untouched
  };
  const Case cases[] = {
      {"7", {Jump::kLine, 7, {}}, nullptr, kLineJump, "7", "7"},
      {"007", {Jump::kLine, 7, {}}, nullptr, kLineJump, "7", "007"},
      {"3", {Jump::kLine, 3, {}}, "go-no-line", kLineJump, "3", "3"},
      {"-1", {Jump::kEnd, 0, {}}, nullptr, kEndJump, nullptr, "-1"},
      {"*next", {Jump::kModule, 0, "next"}, nullptr, kModuleJump, "next", "*next"},
      // The old mark for another module: the player stays, the checks ask for a star, and the
      // editor shows the jump it was meant as and writes it with the star.
      {"#next", {}, "go-hash", kModuleJump, "next", "*next"},
      {"", {}, "go-empty", kNoJump, nullptr, ""},
      {"0", {}, "go-inert", kNoJump, nullptr, "0"},
      {"-5", {}, "go-inert", kNoJump, nullptr, "-5"},
      {"7a", {}, "go-inert", kNoJump, nullptr, "7a"},
      {"seven", {}, "go-inert", kNoJump, nullptr, "seven"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.go);
    EXPECT_EQ(Play(c.go, "").jump, c.game);
    EXPECT_EQ(lines::JumpOf(c.go), c.game);

    const std::vector<std::string> found = Findings(c.go, "", "go-");
    EXPECT_EQ(found, c.finding ? std::vector<std::string>{c.finding} : std::vector<std::string>{});

    const Edited edited = Edit(c.go, "");
    EXPECT_EQ(edited.jumpKind, c.editor);
    const std::optional<std::string> field =
        c.field ? std::optional<std::string>(c.field) : std::nullopt;
    EXPECT_EQ(c.editor == kModuleJump ? edited.module : edited.line, field);
    const std::string& written = edited.written[ModuleTable::kGo];
    EXPECT_EQ(written, c.written);
    // What the editor showed is where the written row leads the player.
    if (c.editor != kNoJump) {
      const Jump shown = c.editor == kEndJump    ? Jump{Jump::kEnd, 0, {}}
                         : c.editor == kLineJump ? Jump{Jump::kLine, std::stoi(c.field), {}}
                                                 : Jump{Jump::kModule, 0, c.field};
      EXPECT_EQ(lines::JumpOf(written), shown);
    } else {
      EXPECT_EQ(lines::JumpOf(written).kind, Jump::kStay);
    }
  }
}

TEST_F(Campaign, ResIsReadAlikeByThePlayerTheChecksAndTheLineEditor) {
  struct Case {
    const char* res;
    std::int32_t gold;    // the lower bound drawn for a range
    bool drawn;           // whether a range is drawn from
    const char* finding;  // what the checks say of it, or nothing
    int editor;           // the result kind the line editor shows
    const char* key;
    const char* main;
    const char* extra;
  };
  constexpr int kGold = 1;
  constexpr int kUnknown = -1;
  const Case cases[] = {
      {"G+5", 5, false, nullptr, kGold, "G+", "5", ""},
      {" G+10 ", 10, false, nullptr, kGold, "G+", "10", ""},
      {"G+2|9", 2, true, nullptr, kGold, "G+", "2", "9"},
      {"G+9|2", 9, true, "res-bounds", kGold, "G+", "9", "2"},
      {"G+5|", 5, false, nullptr, kGold, "G+", "5", ""},
      {"G+", 0, false, "res-number", kGold, "G+", "", ""},
      {"G+0", 0, false, nullptr, kGold, "G+", "0", ""},
      {"G+x", 0, false, "res-number", kGold, "G+", "x", ""},
      {"G+3|y", 3, true, "res-number", kGold, "G+", "3", "y"},
      {"G-5", 0, false, "res-unknown", 2, "G-", "5", ""},
      {"g+10", 0, false, "res-unknown", kUnknown, "g+", "10", ""},
      {"I+5|2|x", 0, false, "res-unknown", 14, "I+", "5", "2|x"},
      {"X", 0, false, "res-unknown", kUnknown, "X", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.res);
    const Played played = Play("", c.res);
    EXPECT_EQ(played.gold, c.gold);
    EXPECT_EQ(played.ranges.empty(), !c.drawn);

    const std::vector<std::string> found = Findings("", c.res, "res-");
    EXPECT_EQ(found, c.finding ? std::vector<std::string>{c.finding} : std::vector<std::string>{});

    const Edited edited = Edit("", c.res);
    EXPECT_EQ(edited.result, c.editor);
    EXPECT_EQ(edited.key, c.key);
    EXPECT_EQ(edited.main, c.main);
    EXPECT_EQ(edited.extra, c.extra);
    // The editor shows the gold kind for exactly what the player pays by, and the row it writes
    // pays the same.
    EXPECT_EQ(edited.result == kGold, lines::ResultOf(c.res).IsGold());
    EXPECT_EQ(std::string(c.finding ? c.finding : "") == "res-unknown", edited.result != kGold);
    EXPECT_EQ(Play("", edited.written[ModuleTable::kRes]).gold, c.gold);
  }
}

// Script lines: the player carries each out, the checks name what it names, and the editor's
// campaign panel lists it by the same kind and module.
TEST_F(Campaign, ScriptLinesAreReadAlikeByThePlayerTheChecksAndTheCampaignPanel) {
  struct Case {
    const char* line;
    script_line::Line::Kind kind;
    const char* module;  // the module line's module, or the one an encounter resumes with
    const char* event;
    std::int32_t count;
    const char* finding;  // the finding on the line besides the missing files, or nothing
  };
  using Kind = script_line::Line::Kind;
  const Case cases[] = {
      {"*next", Kind::kModule, "next", "", 0, nullptr},
      {"*NEXT", Kind::kModule, "NEXT", "", 0, "name-case"},
      {"*gone", Kind::kModule, "gone", "", 0, nullptr},
      {"$forest|3|next", Kind::kEncounter, "next", "forest", 3, nullptr},
      {"$forest|x|next", Kind::kEncounter, "next", "forest", 0, "count-unreadable"},
      // A line short of a bar: the count is the empty field, the module what follows the bar.
      {"$forest|2", Kind::kEncounter, "2", "forest", 0, "count-unreadable"},
      {"# a note", Kind::kComment, "", "", 0, nullptr},
      {" *next", Kind::kStop, "", "", 0, "script-blank-start"},
      {"next", Kind::kStop, "", "", 0, "script-stop"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::vector<std::string> script{c.line, "*after"};
    folder.Write("init.txt", std::string(c.line) + "\r\n*after\r\n");
    folder.Write("modules/ru/start.mdl", ModuleBytes("", ""));
    // The pages an encounter shows; their phrases do not matter here.
    for (const char* page : {"forest", "findgold", "findruby", "chest"}) {
      folder.Write(std::string("strings/") + page + ".shm", "");
    }

    const script_line::Line read = script_line::Read(c.line);
    EXPECT_EQ(read.kind, c.kind);
    EXPECT_EQ(read.module, c.module);
    EXPECT_EQ(read.event, c.event);
    EXPECT_EQ(read.count, c.count);

    ModuleTable table;
    Inventory items;
    SilentView view;
    LowDraws chance(folder.Game());
    Game game(table, items, view, chance);
    game.Language = "ru";
    game.RunScript();
    switch (c.kind) {
      case Kind::kModule:
        EXPECT_EQ(game.Module, c.module);
        break;
      case Kind::kEncounter:
        EXPECT_EQ(game.EncounterName, c.event);
        EXPECT_EQ(game.EncounterRepeats, c.count);
        EXPECT_EQ(game.ResumeModule, c.module);
        EXPECT_EQ(game.ResumeIndex, script_line::ResumeLine(script, c.module));
        break;
      case Kind::kComment:
        EXPECT_EQ(game.Module, "after") << "a comment is passed over";
        break;
      case Kind::kStop:
        EXPECT_EQ(game.Module, "") << "the script stops on its first line";
        break;
    }

    const std::vector<check::Finding> findings = check::CheckCampaign(folder.Game());
    std::vector<std::string> named;
    std::vector<std::string> said;
    for (const check::Finding& finding : findings) {
      if (finding.file != "init.txt" || finding.line != 1) continue;
      if (finding.code == "module-missing") {
        named.push_back(finding.text);
      } else if (finding.code != "page-missing" && finding.code != "picture-missing") {
        said.push_back(finding.code);
      }
    }
    // Only "next" and "after" exist: any other module the line names is missing.
    const bool missing = (c.kind == Kind::kModule || c.kind == Kind::kEncounter) &&
                         !cp1251::SameText(c.module, "next");
    ASSERT_EQ(named.size(), missing ? 1U : 0U);
    if (missing) {
      EXPECT_NE(named[0].find(std::string("/") + c.module + ".mdl"), std::string::npos);
    }
    const bool resumesNowhere =
        c.kind == Kind::kEncounter && script_line::ResumeLine(script, c.module) < 0;
    EXPECT_EQ(std::count(said.begin(), said.end(), "encounter-no-module-line"),
              resumesNowhere ? 1 : 0);
    said.erase(std::remove(said.begin(), said.end(), "encounter-no-module-line"), said.end());
    EXPECT_EQ(said, c.finding ? std::vector<std::string>{c.finding} : std::vector<std::string>{});

    CampaignPanel panel;
    panel.Show(folder.Game(), script, "ru", findings);
    ASSERT_EQ(panel.Items().size(), script.size());
    EXPECT_EQ(panel.Items()[0].kind, c.kind);
    EXPECT_EQ(panel.Items()[0].name, c.module);
  }
}

// The frames: the game's own widgets have the sizes and fonts the checks and the editor's fit line
// measure in, so that a text one character longer than its frame holds is cut in all three.
TEST(FramesAgree, TheGamesFramesAreTheOnesTheChecksMeasure) {
  TfrmFField field;
  TfrmFMenu menu;
  const check::Layout layout;
  struct Case {
    const char* frame;
    QWidget* widget;
    page_frames::Frame size;
  };
  std::vector<Case> cases{{"STD", field.STD, page_frames::kStory}};
  for (QWidget* answer : field.Answers()) cases.push_back({"answer", answer, page_frames::kAnswer});
  for (QWidget* caption :
       {menu.MLStart, menu.MLContinue, menu.MLLoad, menu.MLSave, menu.MLAuthors, menu.MLExit}) {
    cases.push_back({"caption", caption, page_frames::kMenuCaption});
  }
  for (QWidget* line :
       {menu.SLStart, menu.SLContinue, menu.SLLoad, menu.SLSave, menu.SLAuthors, menu.SLExit}) {
    cases.push_back({"explanation", line, page_frames::kMenuExplanation});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.widget->objectName().toStdString());
    EXPECT_EQ(c.widget->size(), QSize(c.size.width, c.size.height));
    EXPECT_EQ(c.widget->font().pixelSize(), c.size.fontHeight);
    EXPECT_EQ(c.widget->font().family(), QString::fromLatin1(page_frames::kFontFamily));
    EXPECT_TRUE(c.widget->font().bold());
  }
  EXPECT_EQ(menu.VersionLabel->x() + page_frames::kVersionWidth, page_frames::kScreenWidth);

  // The longest run of a wide letter that each frame shows whole by its own font, and one more;
  // for the page, of lines.
  const std::string letter("Ш"_cp);
  const auto longestRun = [](QWidget* widget, const std::string& unit, const auto& fits) {
    std::string run = unit;
    while (run.size() < 100000 && fits(widget, run + unit)) run += unit;
    return run;
  };
  const auto fitsWidth = [](QWidget* widget, const std::string& text) {
    return QFontMetrics(widget->font()).horizontalAdvance(cp1251::ToUnicode(text)) <=
           widget->width();
  };
  for (const auto& [name, widget, measured] :
       {std::tuple{"answer", static_cast<QWidget*>(field.P1), &check::Layout::Answer},
        std::tuple{"caption", static_cast<QWidget*>(menu.MLStart), &check::Layout::MenuCaption},
        std::tuple{"explanation", static_cast<QWidget*>(menu.SLStart),
                   &check::Layout::MenuExplanation}}) {
    SCOPED_TRACE(name);
    const std::string run = longestRun(widget, letter, fitsWidth);
    EXPECT_EQ((layout.*measured)(run).pixels, 0);
    EXPECT_GT((layout.*measured)(run + letter).pixels, 0);
  }
  // The answer's fit line measures the caption "1. " and the text.
  const std::string answer = longestRun(
      field.P1, letter,
      [&](QWidget* widget, const std::string& text) { return fitsWidth(widget, "1. " + text); });
  EXPECT_TRUE(fit_line::OfAnswer(layout, 1, answer).fits);
  EXPECT_FALSE(fit_line::OfAnswer(layout, 1, answer + letter).fits);

  // The page: as many lines as the story frame shows whole by its own font, and one more.
  const auto fitsPage = [](QWidget* widget, const std::string& text) {
    const QRect needed = QFontMetrics(widget->font())
                             .boundingRect(QRect(0, 0, widget->width(), 1 << 20), Qt::TextWordWrap,
                                           cp1251::ToUnicode(PipesToLineBreaks(text)));
    return needed.height() <= widget->height();
  };
  const std::string line = letter + "|";
  const std::string page = longestRun(field.STD, line, fitsPage);
  EXPECT_EQ(layout.StoryText(PipesToLineBreaks(page)).pixels, 0);
  EXPECT_TRUE(fit_line::OfPage(layout, page).fits);
  EXPECT_GT(layout.StoryText(PipesToLineBreaks(page + line)).pixels, 0);
  EXPECT_FALSE(fit_line::OfPage(layout, page + line).fits);
}

}  // namespace
