// The row commands of the editor on a module document and a grid of it, without the editor
// window: the selection they act on and leave, the questions they ask, the clipboard, and the
// jumps followed to other modules and back.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <memory>
#include <string>
#include <vector>

#include "editor/CampaignDocument.h"
#include "editor/ModuleDocument.h"
#include "editor/ModuleFiles.h"
#include "editor/ModuleGrid.h"
#include "editor/RowActions.h"
#include "engine/ModuleTable.h"
#include "platform/Cp1251.h"
#include "tests/RecordingServices.h"
#include "tests/TestFolder.h"

namespace {

using Span = ModuleDocument::Span;

const std::string kHero(std::string("Герой"_cp));

// The Line cell names the section and fills its Line key too, so rows written together need
// different numbers. Res is left empty whatever the row holds.
std::string Section(const ModuleTable::Row& row) {
  return "[" + row[ModuleTable::kLine] + "]\r\nLine=" + row[ModuleTable::kLine] +
         "\r\nFace=" + row[ModuleTable::kFace] + "\r\nText=" + row[ModuleTable::kText] +
         "\r\nGo=" + row[ModuleTable::kGo] + "\r\nRes=\r\n";
}

std::string Module(const std::vector<ModuleTable::Row>& rows) {
  std::string bytes;
  for (const ModuleTable::Row& row : rows) bytes += Section(row);
  return bytes;
}

// A page, an answer to line 3, the page of line 3 and an answer back to line 1.
const std::vector<ModuleTable::Row> kStart = {
    {"1", "NPC", "Start", "", ""},
    {"2", kHero, "To three", "3", ""},
    {"3", "NPC", "Three", "", ""},
    {"4", kHero, "Cellar", "*cellar", ""},
};

// Members are built in the order declared and destroyed in reverse, and the order matters: the
// document refers to the table, the row commands to the document, grid, files and actions, and the
// recording services are in place before any of these can ask a question.
class RowActionsOnADocument : public ::testing::Test {
 protected:
  // Both modules are on disk before the first is opened, so the jump of row 4 finds its target.
  // The grid shows the document before the rows are loaded.
  RowActionsOnADocument() {
    start = folder.Write("modules/ru/start.mdl", Module(kStart));
    cellar = folder.Write("modules/ru/cellar.mdl", Module({{"1", "NPC", "Dark", "", ""}}));
    grid.ShowDocument(document);
    files.Open(start);
  }

  // The owner deletes the actions. It is declared before them and before the row commands, so it
  // outlives both.
  QAction* Action() { return new QAction(&owner); }
  // The texts of the rows, top to bottom.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (std::int32_t row = 0; row < table.RowCount(); ++row) {
      texts.push_back(table.Cell(ModuleTable::kText, row));
    }
    return texts;
  }
  // Looks a row up by its text, since its number changes when rows move. A missing row gives words
  // that no Go cell holds, so it cannot pass for a row with an empty jump.
  std::string GoOf(const std::string& text) const {
    for (std::int32_t row = 0; row < table.RowCount(); ++row) {
      if (table.Cell(ModuleTable::kText, row) == text) return table.Cell(ModuleTable::kGo, row);
    }
    return "no such row";
  }
  // A disabled QAction ignores trigger(), so the enabled states are first brought in line with the
  // selection the test has just made.
  void Trigger(QAction* action) {
    rows.UpdateActions();
    action->trigger();
  }

  TestFolder folder;
  GameFolder game = folder.Game();
  RecordingServices services;
  ModuleTable table;
  ModuleDocument document{table};
  CampaignDocument campaign;
  QObject owner;
  QMenu recent;
  ModuleGrid grid;
  ModuleFiles files{document, campaign, game, recent, &owner};
  RowActions::Actions actions{Action(), Action(), Action(), Action(), Action(), Action(),
                              Action(), Action(), Action(), Action(), Action()};
  RowActions rows{document, grid, files, game, actions, &owner};
  std::filesystem::path start;
  std::filesystem::path cellar;
};

TEST_F(RowActionsOnADocument, ActOnTheRowsSelectedAndSelectWhatTheyMade) {
  rows.UpdateActions();
  for (QAction* action : {actions.remove, actions.up, actions.down, actions.duplicate, actions.cut,
                          actions.copy, actions.followJump, actions.back}) {
    EXPECT_FALSE(action->isEnabled()) << "nothing selected, nothing to go back to";
  }

  rows.SelectRows({2, 1});
  Trigger(actions.up);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Start", "Three", "To three", "Cellar"}));
  EXPECT_EQ(GoOf("To three"), "2") << "the jump follows its line";
  EXPECT_EQ(rows.SelectedSpan(), (Span{1, 1})) << "the row moved stays selected";
  rows.UpdateActions();
  EXPECT_TRUE(actions.up->isEnabled());
  EXPECT_TRUE(actions.down->isEnabled());

  rows.SelectRows({0, 2});
  Trigger(actions.duplicate);
  EXPECT_EQ(table.RowCount(), 6);
  EXPECT_EQ(rows.SelectedSpan(), (Span{2, 2})) << "the copies, below the rows";
  // The move and the duplication are one undo step each, so two undos bring back the order first
  // loaded.
  EXPECT_EQ(document.History().count(), 2);
  document.History().undo();
  document.History().undo();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Start", "To three", "Three", "Cellar"}));
}

TEST_F(RowActionsOnADocument, ALineAnAnswerLeadsToIsDeletedOrCutOnlyAfterTheQuestion) {
  rows.SelectRows({2, 1});
  // A reply is the index of the button pressed, and each question uses up one.
  services.replies = {1};  // Отмена
  Trigger(actions.remove);
  ASSERT_EQ(services.questions.size(), 1u);
  EXPECT_EQ(services.questions[0], std::string("На строку 3 ведёт ответ 2. Удалить?"_cp));
  EXPECT_EQ(table.RowCount(), 4);

  services.replies = {0};  // Удалить
  Trigger(actions.cut);
  EXPECT_EQ(services.questions.size(), 2u);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Start", "To three", "Cellar"}));
  rows.SelectRows({0, 1});
  Trigger(actions.paste);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Three", "Start", "To three", "Cellar"}));
  // The cut alone would leave this Go empty; the paste of the same rows gives the jump back with
  // the new number.
  EXPECT_EQ(GoOf("To three"), "1") << "cut and pasted back, the line is moved, jumps and all";
  EXPECT_EQ(rows.SelectedSpan(), (Span{0, 1}));
}

TEST_F(RowActionsOnADocument, TextThatIsNotRowsIsRefusedInTheStatusBar) {
  QStringList said;
  QObject::connect(&rows, &RowActions::Said, [&](const QString& status) { said << status; });
  // Six cells, one more than a module row has.
  QGuiApplication::clipboard()->setText(QStringLiteral("1\t2\t3\t4\t5\t6"));
  Trigger(actions.paste);
  EXPECT_EQ(said, QStringList{QStringLiteral(
                      "В буфере обмена не строки модуля: в строке 1 больше пяти ячеек.")});
  // A refused paste touches no row and leaves no step to undo.
  EXPECT_EQ(table.RowCount(), 4);
  EXPECT_EQ(document.History().count(), 0);
}

TEST_F(RowActionsOnADocument, AJumpFollowedOpensItsModuleAndBackTheRowItCameFrom) {
  rows.SelectRows({1, 1});
  rows.UpdateActions();
  EXPECT_FALSE(actions.followJump->isEnabled()) << "a jump to a line stays in the module";
  // The star in *cellar marks a jump to another module, which is what enables the action.
  rows.SelectRows({3, 1});
  Trigger(actions.followJump);
  EXPECT_EQ(document.FileName(), cellar);
  EXPECT_EQ(rows.SelectedSpan(), (Span{0, 1}));

  // With a change unsaved, leaving asks first; Отмена stays.
  document.EditRow(0, {"1", "NPC", "Lit", "", ""});
  services.replies = {2};
  Trigger(actions.back);
  // A cancelled step back is not used up: the next trigger still leads to the start module.
  EXPECT_EQ(document.FileName(), cellar);
  services.replies = {1};  // Не сохранять
  Trigger(actions.back);
  EXPECT_EQ(document.FileName(), start);
  // The selection returns to the row whose jump was followed, not to the top of the module.
  EXPECT_EQ(rows.SelectedSpan(), (Span{3, 1}));
  rows.UpdateActions();
  EXPECT_FALSE(actions.back->isEnabled()) << "as many steps back as were followed";
}

}  // namespace
