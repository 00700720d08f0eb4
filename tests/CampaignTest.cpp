// The whole campaign in the editor: the campaign panel over a script and its modules, its edits
// saved with every other byte of init.txt kept; find and replace in one module and in all.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QCompleter>
#include <QCoreApplication>
#include <QDockWidget>
#include <QSpinBox>
#include <QTreeWidget>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "check/Checker.h"
#include "check/PlayRun.h"
#include "editor/CampaignActions.h"
#include "editor/CampaignDocument.h"
#include "editor/CampaignPanel.h"
#include "editor/FindPanel.h"
#include "editor/MapDocks.h"
#include "editor/ModuleChecks.h"
#include "editor/ModuleDocument.h"
#include "editor/ModuleFiles.h"
#include "editor/ModuleSearch.h"
#include "editor/PlaythroughPanel.h"
#include "editor/StoryMapView.h"
#include "editor/untFind.h"
#include "editor/untLDEFix.h"
#include "editor/untLDEMain.h"
#include "engine/ModuleList.h"
#include "engine/ModuleTable.h"
#include "platform/Cp1251.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/GameFolder.h"
#include "platform/SaveFile.h"
#include "tests/ModalDialog.h"
#include "tests/NoPermissionOverride.h"
#include "tests/RecordingServices.h"
#include "tests/TestFolder.h"
#include "tools/drive/WindowInput.h"
#include "widgets/Application.h"

namespace {

namespace fs = std::filesystem;

// In the code page of the module files, as the Face of the rows that are answers.
const std::string kHero = std::string("Герой"_cp);

// Writes one module section, numbered alike in its heading and its Line. The face and text must
// already be in the module's code page; an empty go still writes its key.
std::string Line(int n, const std::string& face, const std::string& text, const std::string& go) {
  const std::string k = std::to_string(n);
  return "[" + k + "]\r\nLine=" + k + "\r\nFace=" + face + "\r\nText=" + text + "\r\nGo=" + go +
         "\r\nRes=\r\n";
}

// Line ends of three kinds and none at the end, a comment with blanks, a stop line.
const std::string kScript =
    std::string("# Пролог  \r\n*start\r\n$forest|2|guard\n*nowhere\r\n stop"_cp);

TEST(CampaignDocument, KeepsEveryLineItsChangesLeaveAlone) {
  const TestFolder folder;
  const fs::path file = folder.Write("init.txt", kScript);
  CampaignDocument script;
  script.Load(file);
  ASSERT_EQ(script.Lines().size(), 5U);
  EXPECT_EQ(script.Bytes(), kScript);
  // The old last line had no line end, so one is added before the new line, and the file again
  // ends without one.
  script.Append("*spare");
  EXPECT_EQ(script.Bytes(), kScript + "\r\n*spare");
  // Takes out *nowhere together with its own line end. The line before it keeps its bare \n.
  script.Remove(3);
  EXPECT_EQ(script.Bytes(), "# Пролог  \r\n*start\r\n$forest|2|guard\n stop\r\n*spare"_cp);
  // Line ends belong to positions, not to texts: stop moves up and now ends in \n, while
  // $forest|2|guard below it gets the \r\n that stop had.
  script.MoveUp(3);
  EXPECT_EQ(script.Bytes(), "# Пролог  \r\n*start\r\n stop\n$forest|2|guard\r\n*spare"_cp);
  EXPECT_TRUE(script.Modified());
  script.Save();
  EXPECT_EQ(folder.Read("init.txt"), script.Bytes());
  EXPECT_FALSE(script.Modified());
  // Saving does not clear the history, so three undo steps, for the move, the removal and the
  // addition, go back past the save to the first bytes.
  for (int step = 0; step < 3; ++step) script.History().undo();
  EXPECT_EQ(script.Bytes(), kScript);
  // Removing the last line also takes the line end before it; otherwise the file would gain a line
  // end that it did not have.
  script.Remove(4);
  EXPECT_EQ(script.Bytes(), "# Пролог  \r\n*start\r\n$forest|2|guard\n*nowhere"_cp);
}

// A line another program or a second editor adds to the script.
void AppendElsewhere(const fs::path& file) {
  std::ofstream(file, std::ios::binary | std::ios::app) << "\r\n*theirs";
}

// Puts another writer between a save's look at the file and its rename, once.
void RaceOnce(std::function<void(const fs::path&)> writer) {
  save_file::SetBeforeRename([writer = std::move(writer)](const fs::path& file) {
    save_file::SetBeforeRename({});
    writer(file);
  });
}

// Whether the other program writes before the save or in its race, nothing of it is written over
// unless the save is told to.
TEST(CampaignDocument, NeverWritesOverAnotherProgramsLineUnasked) {
  for (const bool race : {false, true}) {
    SCOPED_TRACE(race ? "in the race" : "before the save");
    const TestFolder folder;
    const fs::path file = folder.Write("init.txt", kScript);
    CampaignDocument script;
    script.Load(file);
    script.Append("*mine");
    if (race) {
      RaceOnce(AppendElsewhere);
    } else {
      AppendElsewhere(file);
    }
    EXPECT_TRUE(race || script.ChangedOnDisk());
    EXPECT_THROW(script.Save(), save_file::ChangedElsewhere);
    save_file::SetBeforeRename({});
    EXPECT_EQ(folder.Read("init.txt"), kScript + "\r\n*theirs");
    EXPECT_TRUE(script.Modified());
    script.Save(Overwrite::kAnyway);
    EXPECT_EQ(folder.Read("init.txt"), kScript + "\r\n*mine");
    EXPECT_FALSE(script.ChangedOnDisk()) << "the file written is ours";
  }
}

class CampaignInEditor : public ::testing::Test {
 protected:
  CampaignInEditor() {
    Application()->Title = "Браннох"_cp;
    folder.Write("init.txt", kScript);
    start = folder.Write("modules/ru/start.mdl",
                         "; a comment the editor keeps\r\n[Main]\r\nImage = gate.jpg\r\n" +
                             Line(1, "NPC", std::string("Стражник у ворот."_cp), "") +
                             Line(2, kHero, std::string("Мимо стражника."_cp), "-1"));
    guard =
        folder.Write("modules/ru/guard.mdl", Line(1, "NPC", std::string("СТРАЖНИК спит."_cp), "") +
                                                 Line(2, kHero, std::string("Уйти."_cp), "-1") +
                                                 "[300]\r\nLine=300\r\n");
    folder.Write("modules/ru/spare.mdl", Line(1, "NPC", "Spare", ""));
    window = std::make_unique<TfrmLDEMain>(document);
    window->Files->Open(start);
    window->show();
  }
  ~CampaignInEditor() override { window.reset(); }

  TfrmFind& Find(const std::string& pattern, const std::string& replacement, bool all) {
    window->actFind->trigger();
    TfrmFind& find = window->Search->FindWindow();
    find.Edit1->setText(cp1251::ToUnicode(pattern));
    find.Edit2->setText(cp1251::ToUnicode(replacement));
    find.AllModules->setChecked(all);
    return find;
  }

  TestFolder folder;
  RecordingServices services;
  ModuleTable table;
  ModuleDocument document{table};
  std::unique_ptr<TfrmLDEMain> window;
  fs::path start;
  fs::path guard;
};

TEST_F(CampaignInEditor, ThePanelShowsTheScriptWithItsModules) {
  window->Docks->Checks->Settle();
  const auto& items = window->Campaigns->Panel().Items();
  ASSERT_EQ(items.size(), 5U);
  EXPECT_EQ(items[0].kind, script_line::Line::kComment);
  EXPECT_EQ(items[1].name, "start");
  EXPECT_TRUE(items[1].exists);
  EXPECT_EQ(items[2].kind, script_line::Line::kEncounter);
  EXPECT_EQ(items[2].name, "guard");
  EXPECT_TRUE(items[2].exists);
  EXPECT_EQ(items[3].name, "nowhere");
  EXPECT_FALSE(items[3].exists);
  EXPECT_EQ(items[4].kind, script_line::Line::kStop);
  EXPECT_EQ(window->Campaigns->Panel().Unused(), (std::vector<std::string>{"spare"}));
  EXPECT_EQ(window->Campaigns->Panel().topLevelItem(3)->foreground(0).color(),
            QColor(0xc0, 0x00, 0x00));
  EXPECT_EQ(window->actShowCampaign->shortcut(), QKeySequence(QStringLiteral("Ctrl+K")));
}

// Ctrl+K as the keyboard gives it shows the panel and hides it again from wherever the focus is in
// the window: the table, the map, the panel itself and a field of another dock.
TEST_F(CampaignInEditor, CtrlKReachesThePanelFromEveryPartOfTheWindow) {
  window->Playthroughs->show();
  window->activateWindow();
  QCoreApplication::processEvents();
  QWidget* const focused[] = {window->SG, window->Docks->Map, &window->Campaigns->Panel(),
                              window->Playthroughs->Panel().Count};
  QDockWidget& dock = *window->Campaigns->Dock;
  for (QWidget* widget : focused) {
    dock.setVisible(widget == &window->Campaigns->Panel());
    widget->setFocus();
    QCoreApplication::processEvents();
    for (int press = 1; press <= 2; ++press) {
      const bool before = dock.isVisible();
      ASSERT_TRUE(window_input::Type(Qt::Key_K, QString(), Qt::ControlModifier));
      QCoreApplication::processEvents();
      EXPECT_NE(dock.isVisible(), before) << widget->objectName().toStdString() << ", " << press;
    }
  }
}

// The panel a restart brings back shown lists the script before any module is opened or checked.
TEST_F(CampaignInEditor, ThePanelListsTheScriptBeforeAnyModuleIsOpened) {
  ModuleTable freshTable;
  ModuleDocument freshDocument{freshTable};
  TfrmLDEMain fresh(freshDocument);
  fresh.actShowCampaign->trigger();
  const auto& items = fresh.Campaigns->Panel().Items();
  ASSERT_EQ(items.size(), 5U);
  EXPECT_EQ(items[1].name, "start");
  EXPECT_EQ(items[2].name, "guard");
}

TEST_F(CampaignInEditor, SaveWritesTheChangedScriptWithTheModule) {
  window->actAddToCampaign->trigger();
  EXPECT_EQ(window->Campaigns->Script->Lines().back(), "*start");
  window->actSave->trigger();
  EXPECT_EQ(folder.Read("init.txt"), kScript + "\r\n*start");
  EXPECT_FALSE(window->Campaigns->Script->Modified());
}

// Ending the editor with the script changed and the module not asks about the script: Отмена
// stays, Сохранить writes it, Не сохранять gives it up.
TEST_F(CampaignInEditor, EndingWithTheScriptChangedAsksFirst) {
  window->EndsProgram = true;
  window->actAddToCampaign->trigger();
  ASSERT_FALSE(window->Modified());
  services.replies = {2};  // Отмена
  window->actQuit->trigger();
  ASSERT_EQ(services.questions.size(), 1u);
  EXPECT_EQ(services.questions[0], "Сценарий кампании изменён. Сохранить изменения?"_cp);
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(services.endCodes.empty());

  services.replies = {0};  // Сохранить
  window->actQuit->trigger();
  EXPECT_EQ(folder.Read("init.txt"), kScript + "\r\n*start");
  EXPECT_EQ(services.endCodes, std::vector<int>{0});

  window->show();
  window->actAddToCampaign->trigger();
  services.replies = {1};  // Не сохранять
  window->actQuit->trigger();
  EXPECT_EQ(folder.Read("init.txt"), kScript + "\r\n*start") << "given up";
  EXPECT_EQ(services.endCodes, (std::vector<int>{0, 0}));
}

// One Отменить and one Повторить for both histories: the campaign's while its panel has the
// focus, the module's anywhere else, each taking back only its own steps.
TEST_F(CampaignInEditor, UndoAndRedoFollowTheHistoryTheFocusIsIn) {
  QApplication::setActiveWindow(window.get());
  window->actShowCampaign->trigger();
  document.EditRow(0, {"1", "NPC", "changed", "", ""});
  window->actAddToCampaign->trigger();
  window->Campaigns->Panel().setFocus();
  EXPECT_EQ(window->actUndo->text(), QStringLiteral("Отменить: добавить в кампанию"));
  window->actUndo->trigger();
  EXPECT_EQ(window->Campaigns->Script->Lines().back(), " stop");
  EXPECT_EQ(window->SG->Cells(ModuleTable::kText, 0), "changed") << "the module's step stays";
  EXPECT_EQ(window->actUndo->text(), QStringLiteral("Отменить"));
  EXPECT_FALSE(window->actUndo->isEnabled());
  EXPECT_EQ(window->actRedo->text(), QStringLiteral("Повторить: добавить в кампанию"));

  window->SG->setFocus();
  EXPECT_EQ(window->actUndo->text(), QStringLiteral("Отменить: правка строки 1"));
  window->actUndo->trigger();
  EXPECT_NE(window->SG->Cells(ModuleTable::kText, 0), "changed");
  EXPECT_FALSE(window->Campaigns->Script->History().canUndo());
  EXPECT_TRUE(window->Campaigns->Script->History().canRedo()) << "the campaign's redo is kept";
}

TEST_F(CampaignInEditor, SavingOverAnotherProgramsScriptAsks) {
  window->actAddToCampaign->trigger();
  RaceOnce(AppendElsewhere);
  services.replies = {1};  // Отмена
  window->actSaveCampaign->trigger();
  save_file::SetBeforeRename({});
  EXPECT_EQ(services.questions,
            std::vector<std::string>{std::string(save_file::kOverwriteQuestion)});
  EXPECT_EQ(folder.Read("init.txt"), kScript + "\r\n*theirs");
  EXPECT_TRUE(window->Campaigns->Script->Modified());
}

// The script is followed as the module is: another program's change is offered at once.
TEST_F(CampaignInEditor, AScriptChangedElsewhereIsOfferedAgain) {
  services.replies = {0};  // Загрузить заново
  AppendElsewhere(folder.path() / "init.txt");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (services.questions.empty() && std::chrono::steady_clock::now() < deadline) {
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(services.questions,
            std::vector<std::string>{std::string(
                "Сценарий кампании init.txt изменён другой программой. Загрузить заново?"_cp)});
  EXPECT_EQ(window->Campaigns->Script->Lines().back(), "*theirs");
  EXPECT_FALSE(window->Campaigns->Script->Modified());
}

TEST_F(CampaignInEditor, FindsInTheOpenModuleAndInAll) {
  TfrmFind& find = Find(std::string("стражник"_cp), "", false);
  window->Search->FindAll();
  EXPECT_EQ(window->Search->Places().size(), 2U);
  find.AllModules->setChecked(true);
  window->Search->FindAll();
  ASSERT_EQ(window->Search->Places().size(), 3U);
  EXPECT_EQ(window->Search->Places()[2].module, "guard");
  EXPECT_EQ(window->Search->Places()[2].row, 0);
  EXPECT_EQ(window->Search->Found().model()->rowCount(), 3);
  find.WholeWord->setChecked(true);
  window->Search->FindAll();
  EXPECT_EQ(window->Search->Places().size(), 2U) << "«стражника» is another word";
}

// Ctrl+H with nothing to find takes the keys to the text to find, as Ctrl+F does; with a text to
// find there, to the replacement. The keys are typed as the keyboard gives them.
TEST_F(CampaignInEditor, ReplaceStartsAtTheTextToFindUntilThereIsOne) {
  window->activateWindow();
  QCoreApplication::processEvents();
  const auto typeInto = [this](QAction& command, QChar letter) {
    command.trigger();
    QCoreApplication::processEvents();
    ASSERT_TRUE(
        window_input::Type(static_cast<Qt::Key>(Qt::Key_A + (letter.unicode() - u'a')), letter));
  };
  TfrmFind& find = window->Search->FindWindow();
  typeInto(*window->actReplace, u'w');
  EXPECT_EQ(find.Edit1->text(), QStringLiteral("w"));
  EXPECT_EQ(find.Edit2->text(), QString());
  typeInto(*window->actReplace, u'r');
  EXPECT_EQ(find.Edit1->text(), QStringLiteral("w"));
  EXPECT_EQ(find.Edit2->text(), QStringLiteral("r"));
  typeInto(*window->actFind, u'f');
  EXPECT_EQ(find.Edit1->text(), QStringLiteral("f")) << "Find selects the text to find";
  find.close();
}

TEST_F(CampaignInEditor, ReplaceInTheOpenModuleIsOneStep) {
  Find(std::string("стражник"_cp), std::string("часовой"_cp), false);
  const std::string before = folder.Read("modules/ru/guard.mdl");
  const int steps = document.History().count();
  window->Search->ReplaceAll();
  EXPECT_EQ(document.History().count(), steps + 1);
  EXPECT_EQ(table.Cell(ModuleTable::kText, 0), std::string("Часовой у ворот."_cp));
  EXPECT_EQ(table.Cell(ModuleTable::kText, 1), std::string("Мимо часовойа."_cp));
  EXPECT_TRUE(services.questions.empty());
  EXPECT_EQ(folder.Read("modules/ru/guard.mdl"), before);
  document.History().undo();
  EXPECT_EQ(table.Cell(ModuleTable::kText, 0), std::string("Стражник у ворот."_cp));
}

TEST_F(CampaignInEditor, ReplaceInAllModulesKeepsEveryOtherByte) {
  Find(std::string("стражник"_cp), std::string("часовой"_cp), true);
  const std::string guardBefore = folder.Read("modules/ru/guard.mdl");
  const std::string startBefore = folder.Read("modules/ru/start.mdl");
  services.replies.push_back(1);
  window->Search->ReplaceAll();
  ASSERT_EQ(services.questions.size(), 1U);
  EXPECT_NE(services.questions[0].find("(3)"), std::string::npos) << services.questions[0];
  EXPECT_NE(services.questions[0].find("(2)"), std::string::npos) << services.questions[0];
  EXPECT_EQ(folder.Read("modules/ru/guard.mdl"), guardBefore) << "cancelled";
  services.replies.push_back(0);
  window->Search->ReplaceAll();
  std::string guardAfter = guardBefore;
  guardAfter.replace(guardAfter.find("СТРАЖНИК"_cp), std::string("СТРАЖНИК"_cp).size(),
                     "ЧАСОВОЙ"_cp);
  EXPECT_EQ(folder.Read("modules/ru/guard.mdl"), guardAfter);
  EXPECT_EQ(folder.Read("modules/ru/start.mdl"), startBefore) << "the open module waits for Save";
  EXPECT_EQ(table.Cell(ModuleTable::kText, 0), std::string("Часовой у ворот."_cp));
  window->actSave->trigger();
  std::string startAfter = startBefore;
  startAfter.replace(startAfter.find("Стражник"_cp), std::string("Стражник"_cp).size(),
                     "Часовой"_cp);
  startAfter.replace(startAfter.find("стражника"_cp), std::string("стражник"_cp).size(),
                     "часовой"_cp);
  EXPECT_EQ(folder.Read("modules/ru/start.mdl"), startAfter);
}

// A text of 3,000 bytes keeps every one of them, its tail too, where the game shows only the first
// 2,047: the document, the search and the replace read the values alike, whole.
TEST_F(CampaignInEditor, ALongTextIsReplacedWhole) {
  const std::string tail = std::string("...и конец рассказа про стражника."_cp);
  const std::string text = std::string("Стражник "_cp) + std::string(3000, 'x') + tail;
  const fs::path file = folder.Write("modules/ru/long.mdl", Line(1, "NPC", text, ""));
  ModuleTable opened;
  ModuleDocument reader(opened);
  reader.Open(file);
  const ModuleTable searched = module_search::ReadModule(file);
  EXPECT_EQ(opened.Cell(ModuleTable::kText, 0), text);
  EXPECT_EQ(searched.Cell(ModuleTable::kText, 0), text) << "one reading for both";

  Find(std::string("стражник"_cp), std::string("часовой"_cp), true);
  services.replies.push_back(0);
  window->Search->ReplaceAll();
  std::string replaced = text;
  replaced.replace(0, std::string("Стражник"_cp).size(), "Часовой"_cp);
  replaced.replace(replaced.rfind("стражника"_cp), std::string("стражник"_cp).size(), "часовой"_cp);
  EXPECT_EQ(folder.Read("modules/ru/long.mdl"), Line(1, "NPC", replaced, ""));
  EXPECT_TRUE(services.errors.empty());
}

// A module file as other editors leave it: the replace rewrites only the values it changes, each as
// its line's key and the new value, and copies every other byte; what the editor does not show
// (a second key or section of a name, a line past a gap, lines past 251) stays as it was.
TEST(ModuleSearch, AReplaceInAFileRewritesOnlyTheValuesItChanges) {
  struct Case {
    std::string what;
    std::string before;
    std::string after;  // the same: nothing replaced
    std::size_t left = 0;
  };
  const std::string stranger = std::string("стражник"_cp);
  const std::string strangers = std::string("СТРАЖНИК и Стражник"_cp);
  const std::vector<Case> cases = {
      {"blanks and quotes around a value, LF endings",
       "; note\n[1]\nLine=1\n  Text = \"" + strangers + std::string(" спят"_cp) + "\" \nGo=2\n",
       "; note\n[1]\nLine=1\nText=" + std::string("ЧАСОВОЙ и Часовой спят"_cp) + "\nGo=2\n"},
      {"the first of a key twice in its section",
       "[1]\r\nLine=1\r\nText=" + stranger + "\r\nText=" + stranger + "\r\n",
       "[1]\r\nLine=1\r\nText=" + std::string("часовой"_cp) + "\r\nText=" + stranger + "\r\n"},
      {"a second section of the name is never read",
       "[1]\r\nLine=1\r\nText=a\r\n[1]\r\nText=" + stranger + "\r\n",
       "[1]\r\nLine=1\r\nText=a\r\n[1]\r\nText=" + stranger + "\r\n"},
      {"a line past a gap is not shown, and one past 251 is not the editor's",
       "[1]\r\nLine=1\r\nRes=" + stranger + "\r\n[3]\r\nLine=3\r\nText=" + stranger +
           "\r\n[252]\r\nLine=252\r\nText=" + stranger + "\r\n",
       "[1]\r\nLine=1\r\nRes=" + std::string("часовой"_cp) + "\r\n[3]\r\nLine=3\r\nText=" +
           stranger + "\r\n[252]\r\nLine=252\r\nText=" + stranger + "\r\n"},
      {"CR endings and none at the end", "[1]\rLine=1\rFace=" + stranger + "\rGo=" + stranger,
       "[1]\rLine=1\rFace=" + std::string("часовой"_cp) + "\rGo=" + std::string("часовой"_cp)},
      {"a replacement that holds the word", "[1]\r\nLine=1\r\nText=" + stranger + "\r\n",
       "[1]\r\nLine=1\r\nText=" + std::string("старый стражник"_cp) + "\r\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestFolder folder;
    const fs::path file = folder.Write("modules/ru/mill.mdl", c.before);
    const std::string replacement =
        c.left > 0 ? std::string("старый стражник"_cp) : std::string("часовой"_cp);
    const std::optional<module_search::Replacement> done = module_search::ReplaceInFile(
        GameFolder(folder.path()), file, stranger, replacement, {}, "mill");
    EXPECT_EQ(folder.Read("modules/ru/mill.mdl"), c.after);
    ASSERT_EQ(done.has_value(), c.after != c.before);
    if (!done) continue;
    EXPECT_EQ(done->written.before, c.before);
    EXPECT_EQ(done->written.after, files::IdentityOf(file));
    EXPECT_EQ(done->left.size(), c.left);
  }
}

// The places listed after a replace are those still there; a module a link leads to from outside
// the game folder is neither listed nor written, as the game does not read it.
TEST_F(CampaignInEditor, TheListAfterAReplaceIsWhatIsLeftAndALinkOutIsLeftAlone) {
  const TestFolder outside;
  const fs::path elsewhere =
      outside.Write("elsewhere.mdl", Line(1, "NPC", std::string("Стражник"_cp), ""));
  fs::create_symlink(elsewhere, folder.path() / "modules/ru/linked.mdl");
  fs::current_path(folder.path());
  TfrmFind& find = Find(std::string("стражник"_cp), std::string("часовой"_cp), true);
  window->Search->FindAll();
  for (const module_search::Place& place : window->Search->Places()) {
    EXPECT_NE(place.module, "linked");
  }
  services.replies.push_back(0);
  window->Search->ReplaceAll();
  EXPECT_EQ(outside.Read("elsewhere.mdl"), Line(1, "NPC", std::string("Стражник"_cp), ""));
  EXPECT_TRUE(window->Search->Places().empty());
  EXPECT_EQ(window->Search->Found().model()->rowCount(), 0);
  EXPECT_THROW(module_search::ReplaceInFile(GameFolder(folder.path()),
                                            folder.path() / "modules/ru/linked.mdl", find.Pattern(),
                                            find.Replacement(), find.Options(), "linked"),
               Error);
  EXPECT_EQ(outside.Read("elsewhere.mdl"), Line(1, "NPC", std::string("Стражник"_cp), ""));
}

// A replace after Найти все takes its places, and searches again only a module changed since:
// one that holds the word only now is replaced too. The list after it is what the replacements
// left, their own places of the word included.
TEST_F(CampaignInEditor, AReplaceAfterAFindTakesItsPlacesAndAChangedModuleAnew) {
  Find(std::string("стражник"_cp), std::string("старый стражник"_cp), true);
  window->Search->FindAll();
  ASSERT_EQ(window->Search->Places().size(), 3U);
  folder.Write("modules/ru/spare.mdl", Line(1, "NPC", std::string("Стражник спит."_cp), ""));
  services.replies.push_back(0);
  window->Search->ReplaceAll();
  ASSERT_EQ(services.questions.size(), 1U);
  EXPECT_NE(services.questions[0].find("(4)"), std::string::npos) << services.questions[0];
  EXPECT_NE(services.questions[0].find("(3)"), std::string::npos) << services.questions[0];
  EXPECT_EQ(folder.Read("modules/ru/spare.mdl"),
            Line(1, "NPC", std::string("Старый стражник спит."_cp), ""));
  EXPECT_EQ(window->Search->Places().size(), 4U);
  std::vector<std::string> modules;
  for (const module_search::Place& place : window->Search->Places())
    modules.push_back(place.module);
  EXPECT_EQ(modules, (std::vector<std::string>{"start", "start", "guard", "spare"}));
}

// One step back for every module: each other file's bytes as before, the open module's table too,
// except a file another hand changed since, which is named and left.
TEST_F(CampaignInEditor, AReplaceInAllModulesIsTakenBackWhole) {
  const std::string guardBefore = folder.Read("modules/ru/guard.mdl");
  const std::string spareBefore = folder.Read("modules/ru/spare.mdl");
  Find("Spare", "Extra", true);
  services.replies.push_back(0);
  window->Search->ReplaceAll();
  Find(std::string("стражник"_cp), std::string("часовой"_cp), true);
  window->UpdateActions();
  EXPECT_TRUE(window->actUndoReplaceAll->isEnabled());
  services.replies.push_back(0);
  window->Search->ReplaceAll();
  EXPECT_NE(folder.Read("modules/ru/guard.mdl"), guardBefore);
  EXPECT_EQ(table.Cell(ModuleTable::kText, 0), std::string("Часовой у ворот."_cp));
  window->actUndoReplaceAll->trigger();
  EXPECT_EQ(folder.Read("modules/ru/guard.mdl"), guardBefore);
  EXPECT_EQ(table.Cell(ModuleTable::kText, 0), std::string("Стражник у ворот."_cp));
  EXPECT_NE(folder.Read("modules/ru/spare.mdl"), spareBefore) << "only the last replace";
  window->UpdateActions();
  EXPECT_FALSE(window->actUndoReplaceAll->isEnabled());
  EXPECT_EQ(window->actUndoReplaceAll->text(), QStringLiteral("Отменить замену во всех модулях"));

  services.replies.push_back(0);
  window->Search->ReplaceAll();
  folder.Write("modules/ru/guard.mdl", "[1]\r\nLine=1\r\nText=changed\r\n");
  window->UpdateActions();
  window->actUndoReplaceAll->trigger();
  EXPECT_EQ(folder.Read("modules/ru/guard.mdl"), "[1]\r\nLine=1\r\nText=changed\r\n");
  ASSERT_FALSE(services.messages.empty());
  EXPECT_NE(services.messages.back().find("«guard»"_cp), std::string::npos)
      << services.messages.back();
  EXPECT_TRUE(services.errors.empty());
}

// A module that cannot be written stops the replace, which names what it changed before it;
// those are taken back as any replace is.
TEST_F(CampaignInEditor, AReplaceStoppedHalfWayNamesWhatItChanged) {
  const std::string guardBefore = folder.Read("modules/ru/guard.mdl");
  const fs::path blocked =
      folder.Write("modules/ru/zz.mdl", Line(1, "NPC", std::string("Стражник"_cp), ""));
  fs::permissions(blocked, fs::perms::owner_read);
  const NoPermissionOverride asAnyUser;
  Find(std::string("стражник"_cp), std::string("часовой"_cp), true);
  services.replies.push_back(0);
  try {
    window->Search->ReplaceAll();
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find("«guard»"_cp), std::string::npos) << message;
    EXPECT_NE(message.find("zz.mdl"), std::string::npos) << message;
  }
  EXPECT_EQ(folder.Read("modules/ru/zz.mdl"), Line(1, "NPC", std::string("Стражник"_cp), ""));
  EXPECT_EQ(table.Cell(ModuleTable::kText, 0), std::string("Стражник у ворот."_cp))
      << "the open module waits for a replace that went through";
  window->UpdateActions();
  window->actUndoReplaceAll->trigger();
  EXPECT_EQ(folder.Read("modules/ru/guard.mdl"), guardBefore);
  fs::permissions(blocked, fs::perms::owner_all);
}

// Another program's line added to a module while the replace writes it stays, the replace done
// anew in the file as it now is once the author says so.
TEST_F(CampaignInEditor, ReplaceInAModuleAnotherProgramChangesAsks) {
  Find(std::string("стражник"_cp), std::string("часовой"_cp), true);
  const std::string added = Line(3, "NPC", "added meanwhile", "");
  RaceOnce([&](const fs::path& file) {
    if (file.filename() == "guard.mdl") std::ofstream(file, std::ios::app) << added;
  });
  services.replies = {0, 0};  // Заменить, Перезаписать
  window->Search->ReplaceAll();
  save_file::SetBeforeRename({});
  ASSERT_EQ(services.questions.size(), 2U);
  EXPECT_EQ(services.questions[1], save_file::kOverwriteQuestion);
  const std::string guard = folder.Read("modules/ru/guard.mdl");
  EXPECT_NE(guard.find("ЧАСОВОЙ спит."_cp), std::string::npos) << guard;
  EXPECT_NE(guard.find(added), std::string::npos) << guard;
}

// The checks, the playthroughs, find in all modules and the line editor's completions take their
// modules from one list: sub-folders as the game reads them, an extension in capitals, and
// neither a link out of the game folder nor a module outside the language folder.
TEST(ModuleList, TheCampaignsUsersAgreeOnItsModules) {
  const TestFolder folder;
  const std::string lines = Line(1, "NPC", "Marker", "") + Line(2, kHero, "On", "999");
  folder.Write("modules/ru/top.mdl", lines);
  folder.Write("modules/ru/late/cellar.mdl", lines);
  folder.Write("modules/ru/Upper.MDL", lines);
  folder.Write("modules/ru/notes.txt", lines);
  folder.Write("modules/en/stray.mdl", lines);
  folder.Write("modules/stray.mdl", lines);
  const fs::path away = fs::temp_directory_path() / ("skaz-away-" + std::to_string(getpid()));
  fs::create_directories(away);
  { std::ofstream(away / "away.mdl") << lines; }
  fs::create_symlink(away / "away.mdl", folder.path() / "modules/ru/away.mdl");

  const module_list::Modules listed = module_list::List(folder.Game(), "ru");
  const std::set<std::string> names = {"Upper", "late\\cellar", "top"};
  const std::vector<std::string> listedNames = listed.Names();
  EXPECT_EQ(std::set<std::string>(listedNames.begin(), listedNames.end()), names);
  EXPECT_EQ(listed.outsideLanguage.size(), 2U);
  for (const char* name : {"late/cellar", "LATE\\Cellar", "upper", "top"}) {
    EXPECT_NE(listed.Reached(name), nullptr) << name;
  }
  EXPECT_EQ(listed.Reached("away"), nullptr);
  EXPECT_EQ(listed.Reached("notes"), nullptr);

  std::set<std::string> checked;
  for (const check::Finding& finding : check::CheckCampaign(folder.Game())) {
    if (finding.code == "go-no-line") checked.insert(finding.file);
  }
  EXPECT_EQ(checked, (std::set<std::string>{"modules/ru/Upper.MDL", "modules/ru/late/cellar.mdl",
                                            "modules/ru/top.mdl"}));

  playthroughs::Campaign campaign;
  campaign.folder = folder.Game();
  campaign.language = "ru";
  play_files::Files files(campaign.folder, play_files::NewRun());
  std::set<std::string> played;
  for (const auto& line : playthroughs::ListModuleLines(campaign, files).lines) {
    played.insert(line.module);
  }
  EXPECT_EQ(played, names);

  RecordingServices services;
  ModuleTable table;
  ModuleDocument document{table};
  TfrmLDEMain window(document);
  window.Files->Open(folder.path() / "modules/ru/top.mdl");
  window.show();
  window.actFind->trigger();
  window.Search->FindWindow().Edit1->setText(QStringLiteral("Marker"));
  window.Search->FindWindow().AllModules->setChecked(true);
  window.Search->FindAll();
  std::set<std::string> found;
  for (const module_search::Place& place : window.Search->Places()) found.insert(place.module);
  EXPECT_EQ(found, names);

  std::set<std::string> offered;
  Answered<TfrmLDEFix>(
      [&] { window.EditLine(1); },
      [&](TfrmLDEFix& dialog) {
        const QAbstractItemModel* modules = dialog.Edit3->completer()->model();
        for (int row = 0; row < modules->rowCount(); ++row) {
          offered.insert(cp1251::FromUnicode(modules->index(row, 0).data().toString()));
        }
        dialog.BitBtn4->click();
      });
  EXPECT_EQ(offered, names);
  fs::remove_all(away);
}

}  // namespace
