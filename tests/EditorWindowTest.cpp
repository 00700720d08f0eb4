// The editor window on the offscreen platform: its commands over real module files in a fresh
// game folder, with the file dialogs and questions answered by the test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDockWidget>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaEnum>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include "editor/CampaignActions.h"
#include "editor/FindPanel.h"
#include "editor/MapDocks.h"
#include "editor/ModuleChecks.h"
#include "editor/ModuleDocument.h"
#include "editor/ModuleFiles.h"
#include "editor/PlaythroughPanel.h"
#include "editor/Problems.h"
#include "editor/Recovery.h"
#include "editor/RowActions.h"
#include "editor/untLDEFix.h"
#include "editor/untLDEMain.h"
#include "editor/untModProperties.h"
#include "engine/ModuleTable.h"
#include "platform/Cp1251.h"
#include "platform/Paths.h"
#include "platform/SaveFile.h"
#include "platform/Timer.h"
#include "shell/untCMain.h"
#include "tests/HelpWindow.h"
#include "tests/NoPermissionOverride.h"
#include "tests/RecordingServices.h"
#include "tests/TestFolder.h"
#include "tests/UserFolder.h"
#include "tools/program/Program.h"
#include "widgets/Application.h"

namespace {

namespace fs = std::filesystem;

// While it lives, Folder is closed for writing to this thread, also when the tests run as root:
// its write permissions are taken away, and so is the capability that lets root write anyway.
class ClosedFolder {
 public:
  explicit ClosedFolder(fs::path folder) : folder_(Closed(std::move(folder))) {}
  ~ClosedFolder() { fs::permissions(folder_, fs::perms::owner_write, fs::perm_options::add); }
  ClosedFolder(const ClosedFolder&) = delete;
  ClosedFolder& operator=(const ClosedFolder&) = delete;

 private:
  static fs::path Closed(fs::path folder) {
    fs::permissions(folder,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    return folder;
  }

  fs::path folder_;
  // After the permissions are taken away, and given back before they are restored.
  NoPermissionOverride asAnyUser_;
};

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Section(int number, const std::string& line, const std::string& text) {
  const std::string n = std::to_string(number);
  return "[" + n + "]\r\nLine=" + line + "\r\nFace=NPC\r\nText=" + text + "\r\nGo=\r\nRes=\r\n";
}

class EditorWindow : public ::testing::Test {
 protected:
  EditorWindow() {
    Application()->Title = "Браннох"_cp;
    window = std::make_unique<TfrmLDEMain>(document);
  }
  ~EditorWindow() override { window.reset(); }

  ModuleTable& Table() const { return window->SG->Table(); }
  void Trigger(QAction* action) const {
    window->UpdateActions();
    action->trigger();
  }
  void Open(const std::string& relative) {
    services.files.push_back(folder.path() / relative);
    Trigger(window->actLoad);
  }
  void SaveAs(const std::string& relative) {
    services.files.push_back(folder.path() / relative);
    Trigger(window->actSaveAs);
  }
  void FillRows(std::int32_t rows) const {
    Table().SetRowCount(rows);
    for (std::int32_t row = 0; row < rows; ++row) {
      Table().SetCell(ModuleTable::kLine, row, std::to_string(row + 1));
      Table().SetCell(ModuleTable::kText, row, "row " + std::to_string(row + 1));
    }
  }
  // As the window's frame shows it, "*" for unsaved changes.
  QString Title() const {
    return window->windowTitle().replace(
        QStringLiteral("[*]"), window->isWindowModified() ? QStringLiteral("*") : QString());
  }
  // A change of the first row's text, as the line editor's "Готово" makes it.
  void Change(const std::string& text) {
    ModuleTable::Row cells = Table().CellsOf(0);
    cells[ModuleTable::kText] = text;
    document.EditRow(0, cells);
  }
  const fs::path& FileName() const { return document.FileName(); }

  TestFolder folder;
  RecordingServices services;
  ModuleTable table;
  ModuleDocument document{table};
  std::unique_ptr<TfrmLDEMain> window;
};

TEST_F(EditorWindow, TheTitleNamesTheFileOpen) {
  EXPECT_EQ(Title(), QStringLiteral("Браннох — Редактор приключений"));
  folder.Write("modules/ru/intro.mdl", Section(1, "1", "Hello"));
  Open("modules/ru/intro.mdl");
  EXPECT_EQ(Title(), QStringLiteral("Браннох — Редактор приключений — intro.mdl"));
  EXPECT_EQ(services.dialogs.back().initialFolder, "modules/ru") << "where the game reads";
  EXPECT_EQ(services.dialogs.back().filter, std::string("Модуль Kvel|*.mdl"_cp));
  EXPECT_EQ(services.dialogs.back().title, std::string("Открыть приключение"_cp));
  EXPECT_TRUE(services.messages.empty()) << "the folder may be written to";
  SaveAs("modules/ru/copy.mdl");
  EXPECT_EQ(services.dialogs.back().title, std::string("Сохранить приключение"_cp));
  EXPECT_EQ(services.dialogs.back().initialFolder, "modules/ru");
  EXPECT_TRUE(services.messages.empty()) << "the game reads it";

  // Saved where the game does not look, the module is said so once, after it is written.
  const std::string unseen(
      "Игра читает модули только из modules/ru/: этот модуль она не увидит"_cp);
  SaveAs("modules/river.mdl");
  EXPECT_EQ(services.messages, std::vector<std::string>{unseen});
  EXPECT_EQ(Title(), QStringLiteral("Браннох — Редактор приключений — river.mdl"));
  EXPECT_TRUE(fs::exists(folder.path() / "modules/river.mdl"));
  Change("Hello again");
  Trigger(window->actSave);
  EXPECT_EQ(services.messages.size(), 1u) << "once";
  SaveAs("modules/ru/river.mdl");
  EXPECT_EQ(services.messages.size(), 1u);
  Trigger(window->actNew);
  EXPECT_EQ(Title(), QStringLiteral("Браннох — Редактор приключений"));
  EXPECT_TRUE(FileName().empty());
}

// Qt's mark of unsaved changes follows the history: undone back to the save, it goes.
// The editor on its own makes no game window: its title comes from the game's texts, read in the
// language of the folder's settings.
TEST(EditorOnItsOwn, MakesNoGameWindowAndTakesTheGamesTitleFromItsTexts) {
  TestFolder folder;
  RecordingServices services;
  folder.Write("settings.ini", "[Language]\r\nDefault=en\r\n");
  std::string lines;
  for (int line = 1; line < 10; ++line) lines += "line " + std::to_string(line) + "\r\n";
  folder.Write("strings/en/game.txt", lines + std::string("Тридевятое\r\n"_cp));
  folder.Write("strings/en/objects.txt", "");
  const ProgramWindows windows = CreateProgramWindows(ProgramKind::kEditor);
  EXPECT_EQ(windows.game, nullptr);
  EXPECT_EQ(frmCMain, nullptr);
  EXPECT_EQ(::EditorWindow().windowTitle(), QStringLiteral("Тридевятое — Редактор приключений[*]"));
  EXPECT_TRUE(::EditorWindow().isVisible());
  EXPECT_TRUE(services.messages.empty());
  EXPECT_TRUE(services.errors.empty());
}

TEST_F(EditorWindow, TheTitleMarksUnsavedChanges) {
  folder.Write("prologue.mdl", Section(1, "1", "Hello"));
  Open("prologue.mdl");
  Change("Changed");
  EXPECT_EQ(Title(), QStringLiteral("Браннох — Редактор приключений — prologue.mdl*"));
  Trigger(window->actUndo);
  EXPECT_EQ(Title(), QStringLiteral("Браннох — Редактор приключений — prologue.mdl"));
}

// A box says what it is about in its title, not only the program's name.
TEST_F(EditorWindow, QuestionsAndMessagesCarryTitlesOfTheirOwn) {
  Trigger(window->actAbout);
  folder.Write("gate.mdl",
               Section(1, "1", "Gate") +
                   std::string("[2]\r\nLine=2\r\nFace=Герой\r\nText=Back\r\nGo=1\r\nRes=\r\n"_cp));
  Open("gate.mdl");
  window->Rows->SelectRows({0, 1});
  Trigger(window->actDeleteLines);
  Change("Changed");
  Trigger(window->actNew);
  EXPECT_EQ(services.titles, (std::vector<std::string>{std::string("О программе"_cp),
                                                       std::string("Удалить строки"_cp),
                                                       std::string("Несохранённые изменения"_cp)}));
  EXPECT_TRUE(window->N1->actions().contains(window->actModProperties))
      << "Свойства модуля is in the Приключение menu";
}

// The window's place and size and its docks come back at the next start.
TEST_F(EditorWindow, TheWindowAndItsDocksAreKeptForTheNextStart) {
  window->show();
  window->setGeometry(40, 50, 1000, 640);
  window->Docks->MapDock->hide();
  window->Docks->ProblemsDock->show();
  window->Campaigns->Dock->show();
  window->hide();
  window = std::make_unique<TfrmLDEMain>(document);
  window->show();
  EXPECT_EQ(window->size(), QSize(1000, 640));
  EXPECT_TRUE(window->Docks->MapDock->isHidden());
  EXPECT_FALSE(window->Docks->ProblemsDock->isHidden());
  EXPECT_FALSE(window->actShowMap->isChecked());
  // A dock whose contents are made at its first show comes back with them, in the first frame.
  ASSERT_NE(window->Campaigns->Dock->widget(), nullptr);
  EXPECT_TRUE(window->Campaigns->Dock->widget()->isVisible());
  EXPECT_TRUE(window->actShowCampaign->isChecked());
}

// The docks hidden at start are filled when the author first shows them.
TEST_F(EditorWindow, ADockShownForTheFirstTimeShowsItsContents) {
  window->show();
  const std::pair<QDockWidget*, QAction*> docks[] = {
      {window->Campaigns->Dock, window->actShowCampaign},
      {window->Playthroughs, nullptr},
      {window->Search->Dock, nullptr},
      {window->Docks->ProblemsDock, window->actCheck},
  };
  for (const auto& [dock, action] : docks) {
    SCOPED_TRACE(dock->objectName().toStdString());
    ASSERT_TRUE(dock->isHidden());
    if (action != nullptr) {
      action->trigger();
    } else {
      dock->show();
    }
    ASSERT_NE(dock->widget(), nullptr);
    EXPECT_TRUE(dock->widget()->isVisible());
  }
  EXPECT_EQ(window->Playthroughs->Panel().Summary->text().left(17),
            QStringLiteral("Игры не прогнаны."));
}

// The lists below the table are tabs of one place: the one shown last is in front and as wide as
// the window, not squeezed beside the one shown before it.
TEST_F(EditorWindow, TheListsBelowTheTableShareOnePlaceAsTabs) {
  window->show();
  window->resize(1280, 800);
  window->Search->Dock->show();
  window->Search->Dock->raise();
  Trigger(window->actCheck);
  QApplication::processEvents();
  const QList<QDockWidget*> tabs = window->tabifiedDockWidgets(window->Docks->ProblemsDock);
  EXPECT_TRUE(tabs.contains(window->Search->Dock));
  EXPECT_TRUE(tabs.contains(window->Playthroughs));
  EXPECT_GT(window->Docks->ProblemsDock->width(), window->width() / 2);
  EXPECT_FALSE(window->Docks->ProblemsDock->visibleRegion().isEmpty()) << "in front";
  EXPECT_TRUE(window->Search->Dock->visibleRegion().isEmpty()) << "behind its tab";
}

// Menus and a dock taken off the window are in the window's font, as the menu bar and the docks
// beside the table are.
TEST_F(EditorWindow, MenusAndFloatingDocksAreInTheWindowsFont) {
  window->show();
  window->Docks->MapDock->setFloating(true);
  const QWidget* windows[] = {window->N1, window->PopupMenu1, window->Docks->MapDock};
  for (const QWidget* shown : windows) {
    SCOPED_TRACE(shown->objectName().toStdString());
    EXPECT_TRUE(shown->isWindow());
    EXPECT_EQ(shown->font().family().toStdString(), window->font().family().toStdString());
    EXPECT_EQ(shown->font().pixelSize(), window->font().pixelSize());
  }
}

// The command line opens a module through the same steps as the Open command after its dialog.
TEST_F(EditorWindow, AModuleGivenToTheEditorOpensAsTheOpenCommandOpensIt) {
  const fs::path mill =
      folder.Write("modules/ru/mill.mdl", "[Main]\r\nName=Old mill\r\n\r\n" +
                                              Section(1, "1", "one") + Section(2, "2", "two"));
  const std::function<void(TfrmLDEMain&)> ways[] = {
      [&](TfrmLDEMain& editor) { editor.Files->Open(mill); },
      [&](TfrmLDEMain&) { Open("modules/ru/mill.mdl"); },
  };
  for (const auto& open : ways) {
    document.New();
    FillRows(3);
    Change("changed");
    services.replies = {1};  // Не сохранять, when asked
    open(*window);
    EXPECT_EQ(Table().RowCount(), 2);
    EXPECT_EQ(Table().Cell(ModuleTable::kText, 1), "two");
    EXPECT_EQ(FileName(), mill);
    EXPECT_FALSE(window->Modified());
    EXPECT_EQ(Title(), QStringLiteral("Браннох — Редактор приключений — mill.mdl"));
    EXPECT_EQ(window->ModProperties().Edit1->text(), QStringLiteral("Old mill"));
  }
  EXPECT_TRUE(services.messages.empty());
  EXPECT_TRUE(services.errors.empty());
}

// A folder, a file that cannot be read and a name in a folder that is not there are not taken for
// a module that a save would then create.
TEST_F(EditorWindow, AModuleThatCannotBeReadIsAnErrorAndTheTableStays) {
  folder.Write("modules/ru/kept.mdl", Section(1, "1", "kept"));
  Open("modules/ru/kept.mdl");
  fs::create_directory(folder.path() / "folder.mdl");
  const fs::path unreadable = folder.Write("unreadable.mdl", Section(1, "1", "hidden"));
  fs::permissions(unreadable, fs::perms::none);
  const NoPermissionOverride asAnyUser;
  for (const char* name : {"no-such-folder/missing.mdl", "folder.mdl", "unreadable.mdl"}) {
    SCOPED_TRACE(name);
    services.errors.clear();
    Open(name);
    ASSERT_EQ(services.errors.size(), 1u);
    EXPECT_EQ(
        services.errors[0].rfind(
            std::string("Не удалось открыть файл «"_cp) + paths::Display(folder.path() / name), 0),
        0u)
        << services.errors[0];
    EXPECT_EQ(FileName(), folder.path() / "modules/ru/kept.mdl");
    EXPECT_EQ(Table().Cell(ModuleTable::kText, 0), "kept");
  }
}

// A name of a file not there yet is a new module, as a text editor opens a new file: empty, under
// that name, created by the first save.
TEST_F(EditorWindow, ANameOfNoFileOpensAnEmptyModuleThatSaveCreates) {
  FillRows(2);
  fs::create_directories(folder.path() / "modules/ru");
  Open("modules/ru/fresh.mdl");
  EXPECT_TRUE(services.errors.empty());
  EXPECT_EQ(Table().RowCount(), 1);
  EXPECT_EQ(Table().Cell(ModuleTable::kText, 0), "");
  EXPECT_EQ(FileName(), folder.path() / "modules/ru/fresh.mdl");
  EXPECT_EQ(Title(), QStringLiteral("Браннох — Редактор приключений — fresh.mdl"));
  EXPECT_EQ(window->StatusPanels[1]->text(), QStringLiteral("Новый модуль: fresh.mdl"));
  EXPECT_FALSE(window->Modified());
  EXPECT_FALSE(fs::exists(FileName()));

  Change("first words");
  Trigger(window->actSave);
  EXPECT_EQ(services.dialogs.size(), 1u) << "Save asks for no file: the module has one";
  const std::string written = folder.Read("modules/ru/fresh.mdl");
  EXPECT_TRUE(written.starts_with("[Main]\r\n")) << "the new module has its properties";
  EXPECT_TRUE(written.ends_with("[1]\r\nLine=1\r\nFace=\r\nText=first words\r\nGo=\r\nRes=\r\n"));
  EXPECT_FALSE(window->Modified());
}

// An installed game folder is read-only: its modules are said to be so when opened and are saved
// as the user's own copies, in the user's folder of the game's language.
TEST_F(EditorWindow, AModuleInAFolderClosedForWritingIsSavedInTheUsersOwnFolder) {
  const std::string original = "[Main]\r\nName=Ruins\r\n" + Section(1, "1", "old");
  folder.Write("settings.ini", "[Language]\r\nDefault=en\r\n");
  const fs::path module = folder.Write("modules/en/ruins.mdl", original);
  const UserFolder data("XDG_DATA_HOME", folder.path() / "data");
  const fs::path own = folder.path() / "data/skaz/modules/en";
  const ClosedFolder closed(module.parent_path());

  Open("modules/en/ruins.mdl");
  ASSERT_EQ(services.messages.size(), 1u);
  const std::string closedFolder = std::string("«"_cp) + paths::Display(module.parent_path()) +
                                   std::string("» закрыта для записи"_cp);
  EXPECT_NE(services.messages[0].find(closedFolder), std::string::npos) << services.messages[0];
  EXPECT_NE(services.messages[0].find("«Сохранить как»"_cp), std::string::npos);

  Change("new");
  services.files.push_back(own / "ruins.mdl");
  Trigger(window->actSave);
  ASSERT_EQ(services.dialogs.size(), 2u) << "Save asks where to, as Save As does";
  EXPECT_EQ(services.dialogs[1].initialFolder, paths::Display(own));
  EXPECT_EQ(services.dialogs[1].fileName, "ruins.mdl");
  EXPECT_EQ(FileName(), own / "ruins.mdl");
  EXPECT_FALSE(window->Modified());
  EXPECT_NE(ReadFile(own / "ruins.mdl").find("Text=new"), std::string::npos);
  EXPECT_EQ(ReadFile(own / "ruins.mdl").rfind("[Main]\r\nName=Ruins\r\n", 0), 0u)
      << "the copy keeps the module's Main";
  EXPECT_EQ(folder.Read("modules/en/ruins.mdl"), original);
  ASSERT_EQ(services.messages.size(), 2u) << "said once, when opened";
  EXPECT_EQ(services.messages[1],
            "Игра читает модули только из modules/en/: этот модуль она не увидит"_cp);

  // The copy is the user's own, saved where it is.
  Change("newer");
  Trigger(window->actSave);
  EXPECT_EQ(services.dialogs.size(), 2u);
  EXPECT_NE(ReadFile(own / "ruins.mdl").find("Text=newer"), std::string::npos);
}

TEST_F(EditorWindow, SaveWithoutAFileAsksForOneAndACancelKeepsTheChanges) {
  Trigger(window->actAddLine);
  EXPECT_TRUE(window->Modified());
  Trigger(window->actSave);
  ASSERT_EQ(services.dialogs.size(), 1u) << "Save As asks for the file";
  EXPECT_EQ(services.dialogs[0].fileName, "");
  EXPECT_TRUE(window->Modified());
  EXPECT_TRUE(fs::is_empty(folder.path()));
}

// An author's lines are written whatever the first row holds; only an empty table writes nothing.
TEST_F(EditorWindow, SaveAsWritesEveryTableWithTextInIt) {
  FillRows(2);
  ASSERT_TRUE(Table().Cell(ModuleTable::kFace, 0).empty());
  SaveAs("new.mdl");
  // A module never saved has its Main record written too, as the properties dialog shows it.
  EXPECT_EQ(folder.Read("new.mdl"),
            std::string("[Main]\r\nName=\r\nVersion=1.0\r\nAuthor=\r\nDownload=\r\n"
                        "Category=Приключение\r\nEssence=\r\nA1=10\r\nA2=10\r\nA3=10\r\n"
                        "C1=10\r\nC2=10\r\nC3=10\r\nSkill=1\r\nCDescription=\r\n"
                        "ADescription=\r\nImage=\r\n"_cp) +
                "[1]\r\nLine=1\r\nFace=\r\nText=row 1\r\nGo=\r\nRes=\r\n"
                "[2]\r\nLine=2\r\nFace=\r\nText=row 2\r\nGo=\r\nRes=\r\n");
  EXPECT_FALSE(window->Modified());
  EXPECT_EQ(Title(), QStringLiteral("Браннох — Редактор приключений — new.mdl"));

  Trigger(window->actNew);
  SaveAs("empty.mdl");
  EXPECT_FALSE(fs::exists(folder.path() / "empty.mdl")) << "nothing to write";
  EXPECT_EQ(FileName(), folder.path() / "empty.mdl");
  EXPECT_FALSE(window->Modified());
}

TEST_F(EditorWindow, SavingMergesIntoAnExistingFileAndKeepsEverythingElse) {
  const std::string head =
      "; written by hand\r\n[Main]\r\nName=Old mill\r\nImage=miller.jpg\r\n\r\n";
  const std::string tail = Section(4, "4", "four") + Section(5, "5", "five");
  folder.Write("mill.mdl", head + Section(1, "1", "one") + Section(2, "2", "two") +
                               Section(3, "3", "three") + tail);
  FillRows(3);
  Table().SetCell(ModuleTable::kLine, 1, "");
  SaveAs("mill.mdl");
  EXPECT_TRUE(services.questions.empty()) << "no question before merging";
  EXPECT_EQ(folder.Read("mill.mdl"),
            head + "[1]\r\nLine=1\r\nFace=\r\nText=row 1\r\nGo=\r\nRes=\r\n" +
                "[2]\r\nLine=2\r\nFace=\r\nText=row 2\r\nGo=\r\nRes=\r\n" +
                "[3]\r\nLine=3\r\nFace=\r\nText=row 3\r\nGo=\r\nRes=\r\n" + tail);

  Open("mill.mdl");
  EXPECT_EQ(Table().RowCount(), 5) << "the row without a number was written with its own";
  EXPECT_EQ(Table().Cell(ModuleTable::kLine, 1), "2");
  EXPECT_EQ(Table().Cell(ModuleTable::kText, 1), "row 2");
  EXPECT_EQ(Table().Cell(ModuleTable::kText, 4), "five");
}

TEST_F(EditorWindow, AModuleWithGapsKeepsItsLaterLinesBeyondTheRows) {
  const std::string original = "[Main]\r\nName=Gaps\r\n" + Section(1, "1", "one") +
                               Section(2, "2", "two") + Section(5, "5", "five") +
                               Section(251, "251", "last read") + Section(252, "252", "unread");
  folder.Write("gaps.mdl", original);
  Open("gaps.mdl");
  EXPECT_EQ(Table().RowCount(), 4);
  EXPECT_EQ(window->SG->model()->rowCount(), 4);
  EXPECT_EQ(Table().Cell(ModuleTable::kText, 4), "five");
  EXPECT_EQ(Table().Cell(ModuleTable::kText, 250), "last read");
  EXPECT_EQ(Table().Cell(ModuleTable::kText, 251), "") << "line 252 is beyond the editor";

  document.Change("fewer rows", {}, 3);
  Trigger(window->actSave);
  const std::string saved = folder.Read("gaps.mdl");
  EXPECT_NE(saved.find("[3]\r\nLine=\r\nFace=\r\nText=\r\nGo=\r\nRes=\r\n"), std::string::npos);
  EXPECT_NE(saved.find(Section(5, "5", "five")), std::string::npos) << "line 5 stays as it was";
  EXPECT_NE(saved.find(Section(252, "252", "unread")), std::string::npos);

  Trigger(window->actAddLine);
  Trigger(window->actAddLine);
  EXPECT_EQ(Table().RowCount(), 5);
  EXPECT_EQ(window->SG->model()->index(4, ModuleTable::kText).data().toString(),
            QStringLiteral("five"))
      << "two new rows bring line 5 back into the table";
}

TEST_F(EditorWindow, AFailedWriteKeepsTheOldFileAndTheChanges) {
  folder.Write("kept.mdl", Section(1, "1", "kept"));
  Open("kept.mdl");
  Trigger(window->actAddLine);
  fs::create_directory(folder.path() / "blocked.mdl");
  SaveAs("blocked.mdl");
  ASSERT_EQ(services.errors.size(), 1u);
  EXPECT_EQ(services.errors[0], std::string("Не удалось записать «"_cp) +
                                    paths::Display(folder.path() / "blocked.mdl") +
                                    std::string("»: это папка"_cp));
  EXPECT_TRUE(window->Modified());
  EXPECT_EQ(FileName(), folder.path() / "kept.mdl") << "the file the save did not reach stays";
  EXPECT_EQ(folder.Read("kept.mdl"), Section(1, "1", "kept"));
}

// A module in UTF-8 is recoded only when the author says so; the save then writes the whole file
// in the code page. Opened as it is, it reads as the game would read it.
TEST_F(EditorWindow, AModuleInUtf8IsRecodedWhenTheAuthorSaysSo) {
  const std::string utf8 =
      "[Main]\r\nName=Мельница\r\n[1]\r\nLine=1\r\nFace=Герой\r\nText=Привет\r\nGo=\r\nRes=\r\n";
  const std::string question(
      "Модуль записан в UTF-8, а игра читает Windows-1251. Перекодировать?"_cp);
  folder.Write("mill.mdl", utf8);
  services.replies.push_back(1);
  Open("mill.mdl");
  ASSERT_EQ(services.questions, std::vector<std::string>{question});
  EXPECT_EQ(Table().Cell(ModuleTable::kText, 0), "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82")
      << "Открыть как есть reads the bytes as they are";
  EXPECT_FALSE(window->Modified());

  services.replies.push_back(0);
  Open("mill.mdl");
  EXPECT_EQ(Table().Cell(ModuleTable::kText, 0), "Привет"_cp);
  EXPECT_EQ(Table().Cell(ModuleTable::kFace, 0), "Герой"_cp);
  EXPECT_EQ(window->ModProperties().Edit1->text(), QStringLiteral("Мельница"));
  EXPECT_TRUE(window->Modified()) << "the file still holds UTF-8";
  Trigger(window->actSave);
  EXPECT_TRUE(services.errors.empty());
  EXPECT_EQ(folder.Read("mill.mdl"), cp1251::FromUnicode(QString::fromStdString(utf8)));
  EXPECT_FALSE(window->Modified());

  services.questions.clear();
  Open("mill.mdl");
  EXPECT_TRUE(services.questions.empty()) << "a module in the code page is not asked about";
}

// Windows Notepad's "Unicode": UTF-16 LE after its byte order mark, which the game reads converted
// to the code page. Recoded, a letter the code page lacks keeps the save back as from UTF-8.
TEST_F(EditorWindow, AModuleInUtf16IsReadAsTheGameReadsItAndRecodedWhenAsked) {
  const QString text = QString::fromStdString("[Main]\r\nName=Мельница\r\n" +
                                              Section(1, "1", "Привет") + Section(2, "2", "Ōkami"));
  std::string utf16 = "\xFF\xFE";
  for (const QChar c : text) {
    utf16.push_back(static_cast<char>(c.unicode() & 0xFF));
    utf16.push_back(static_cast<char>(c.unicode() >> 8));
  }
  folder.Write("mill.mdl", utf16);
  services.replies.push_back(1);
  Open("mill.mdl");
  ASSERT_EQ(services.questions,
            std::vector<std::string>{std::string(
                "Модуль записан в UTF-16, а игра читает Windows-1251. Перекодировать?"_cp)});
  EXPECT_EQ(Table().Cell(ModuleTable::kText, 0), "Привет"_cp) << "as the game reads it";
  EXPECT_EQ(Table().Cell(ModuleTable::kText, 1), "?kami");
  EXPECT_FALSE(window->Modified());

  services.replies.push_back(0);
  Open("mill.mdl");
  EXPECT_EQ(Table().Cell(ModuleTable::kText, 0), "Привет"_cp);
  EXPECT_EQ(window->ModProperties().Edit1->text(), QStringLiteral("Мельница"));
  EXPECT_TRUE(window->Modified()) << "the file still holds UTF-16";
  Trigger(window->actSave);
  ASSERT_EQ(services.errors.size(), 1u);
  EXPECT_EQ(folder.Read("mill.mdl"), utf16) << "nothing written";
  ModuleTable::Row cells = Table().CellsOf(1);
  cells[ModuleTable::kText] = "Okami";
  document.EditRow(1, cells);
  Trigger(window->actSave);
  EXPECT_EQ(services.errors.size(), 1u);
  EXPECT_EQ(folder.Read("mill.mdl"),
            cp1251::FromUnicode(text).replace(cp1251::FromUnicode(text).find("?kami"), 5, "Okami"));
}

// Recoded, a letter the code page lacks stays a "?" in the table, and the save names its row and
// writes nothing until the row is changed.
TEST_F(EditorWindow, ALetterTheCodePageLacksBlocksTheSave) {
  const std::string utf8 =
      Section(1, "1", "Ōkami") + Section(2, "2", "Волк") + Section(3, "3", "☺");
  folder.Write("wolf.mdl", utf8);
  services.replies.push_back(0);
  Open("wolf.mdl");
  EXPECT_EQ(Table().Cell(ModuleTable::kText, 0), "?kami");
  Trigger(window->actSave);
  ASSERT_EQ(services.errors.size(), 1u);
  EXPECT_NE(services.errors[0].find("в строках 1, 3 есть буквы, которых нет в Windows-1251"_cp),
            std::string::npos)
      << services.errors[0];
  EXPECT_EQ(folder.Read("wolf.mdl"), utf8) << "nothing written";
  EXPECT_TRUE(window->Modified());
  for (const std::int32_t row : {0, 2}) {
    ModuleTable::Row cells = Table().CellsOf(row);
    cells[ModuleTable::kText] = "Okami";
    document.EditRow(row, cells);
  }
  Trigger(window->actSave);
  EXPECT_EQ(services.errors.size(), 1u);
  EXPECT_EQ(folder.Read("wolf.mdl"),
            Section(1, "1", "Okami") +
                cp1251::FromUnicode(QString::fromStdString(Section(2, "2", "Волк"))) +
                Section(3, "3", "Okami"));
}

// Undo and redo bring back which rows hold letters the code page lacks, and with them the save's
// refusal; the checks that follow a selection read the rows without ever refusing.
TEST_F(EditorWindow, UndoAndRedoKeepTheRowsWithLettersTheCodePageLacks) {
  const std::string utf8 = Section(1, "1", "Знак 中 тут") + Section(2, "2", "Волк");
  folder.Write("sign.mdl", utf8);
  services.replies.push_back(0);
  Open("sign.mdl");
  window->show();
  EXPECT_EQ(document.ForeignRows(), (std::set<std::int32_t>{0}));
  Change(std::string("Знак тут"_cp));
  EXPECT_TRUE(document.ForeignRows().empty());
  Trigger(window->actUndo);
  EXPECT_EQ(Table().Cell(ModuleTable::kText, 0), "Знак ? тут"_cp);
  EXPECT_EQ(document.ForeignRows(), (std::set<std::int32_t>{0})) << "undone, the row is back";
  window->Rows->SelectRows({0, 1});
  window->Docks->Checks->Settle();
  Trigger(window->actSave);
  ASSERT_EQ(services.errors.size(), 1u) << "the save refuses again, and only the save";
  EXPECT_EQ(folder.Read("sign.mdl"), utf8);
  Trigger(window->actRedo);
  EXPECT_TRUE(document.ForeignRows().empty());

  // A move takes the mark along; its undo brings it back where it was.
  Trigger(window->actUndo);
  window->Rows->SelectRows({0, 1});
  Trigger(window->actDn);
  EXPECT_EQ(document.ForeignRows(), (std::set<std::int32_t>{1}));
  Trigger(window->actUndo);
  EXPECT_EQ(document.ForeignRows(), (std::set<std::int32_t>{0}));
  window->Rows->SelectRows({0, 1});
  Trigger(window->actDuplicate);
  EXPECT_EQ(document.ForeignRows(), (std::set<std::int32_t>{0, 1})) << "a copy has the ? too";
  EXPECT_EQ(services.errors.size(), 1u);
}

// «Недавние» lists the modules opened last, for this editor and the next one; one that is gone
// when chosen is said so and leaves the list.
TEST_F(EditorWindow, RecentModulesOpenAgainAndAModuleGoneLeavesTheList) {
  const UserFolder config("XDG_CONFIG_HOME", folder.path() / "config");
  for (const char* name : {"a.mdl", "b.mdl", "c.mdl"}) {
    folder.Write(name, Section(1, "1", name));
    Open(name);
  }
  const auto path = [&](const char* name) {
    return QFile::decodeName((folder.path() / name).c_str());
  };
  EXPECT_EQ(window->Recent(), (QVariantList{path("c.mdl"), path("b.mdl"), path("a.mdl")}));
  window.reset();
  window = std::make_unique<TfrmLDEMain>(document);
  auto* first = window->findChild<QAction*>(QStringLiteral("actRecent3"));
  ASSERT_NE(first, nullptr) << "the next editor has the list too";
  EXPECT_TRUE(first->text().endsWith(path("a.mdl")));
  first->trigger();
  EXPECT_EQ(FileName(), folder.path() / "a.mdl");
  EXPECT_EQ(window->Recent().front(), path("a.mdl"));

  fs::remove(folder.path() / "b.mdl");
  window->findChild<QAction*>(QStringLiteral("actRecent3"))->trigger();
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_NE(services.messages[0].find("убран из недавних"_cp), std::string::npos);
  EXPECT_EQ(window->Recent(), (QVariantList{path("a.mdl"), path("c.mdl")}));
  EXPECT_EQ(FileName(), folder.path() / "a.mdl") << "the module open stays";
}

// Every cell of the rows in use, and the row count.
std::vector<std::string> Cells(const ModuleTable& table) {
  std::vector<std::string> cells{std::to_string(table.RowCount())};
  for (std::int32_t row = 0; row < table.RowCount(); ++row) {
    for (const std::string& cell : table.CellsOf(row)) cells.push_back(cell);
  }
  return cells;
}

// The changes not saved are kept every 30 seconds and when the program is ended from outside; the
// next editor offers them: Восстановить gives them back cell for cell, Удалить throws them away,
// and a save removes them. A file that cannot be read is said so and kept.
TEST_F(EditorWindow, UnsavedChangesAreKeptAndOfferedAtTheNextStart) {
  const UserFolder state("XDG_STATE_HOME", folder.path() / "state");
  const std::string mill =
      "[Main]\r\nName=Mill\r\n" + Section(1, "1", "one") + Section(2, "2", "two");
  folder.Write("mill.mdl", mill);
  Open("mill.mdl");
  window->Files->BeginRecovery();
  auto* timer = window->findChild<Timer*>(QStringLiteral("RecoveryTimer"));
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->interval(), 30000);
  timer->Fire();
  EXPECT_TRUE(recovery::Pending().empty()) << "nothing to keep";
  Change("changed");
  Trigger(window->actAddLine);
  timer->Fire();
  ASSERT_EQ(recovery::Pending().size(), 1u);
  const std::vector<std::string> changed = Cells(Table());

  // The next start, over a table the game left empty.
  window.reset();
  document.New();
  window = std::make_unique<TfrmLDEMain>(document);
  services.replies.push_back(0);
  window->Files->BeginRecovery();
  ASSERT_EQ(services.questions.size(), 1u);
  EXPECT_EQ(
      services.questions[0].rfind(std::string("Найдены несохранённые изменения модуля "_cp) +
                                      std::string(paths::Display(folder.path() / "mill.mdl")) +
                                      std::string(" от "_cp),
                                  0),
      0u)
      << services.questions[0];
  EXPECT_EQ(Cells(Table()), changed);
  EXPECT_TRUE(window->Modified());
  EXPECT_EQ(FileName(), folder.path() / "mill.mdl");
  EXPECT_EQ(window->ModProperties().Edit1->text(), QStringLiteral("Mill"));
  EXPECT_EQ(folder.Read("mill.mdl"), mill) << "the file is untouched until a save";
  Trigger(window->actSave);
  EXPECT_TRUE(recovery::Pending().empty()) << "saved, nothing is left to recover";

  Change("changed again");
  window->Files->KeepChanges();
  ASSERT_EQ(recovery::Pending().size(), 1u);
  window.reset();
  window = std::make_unique<TfrmLDEMain>(document);
  services.replies.push_back(1);
  window->Files->BeginRecovery();
  EXPECT_TRUE(recovery::Pending().empty()) << "Удалить throws the changes away";

  folder.Write("state/skaz/recovery/broken.recovery", "not a recovery file");
  window.reset();
  window = std::make_unique<TfrmLDEMain>(document);
  services.messages.clear();
  window->Files->BeginRecovery();
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_NE(services.messages[0].find("Он оставлен на месте"_cp), std::string::npos);
  EXPECT_EQ(recovery::Pending().size(), 1u);
}

// Restored changes were made on the file as it was then: another program's change to it since is
// told at once and not written over unasked, by the first save as by any.
TEST_F(EditorWindow, ASaveOfRestoredChangesAsksBeforeItWritesOverALaterChange) {
  const UserFolder state("XDG_STATE_HOME", folder.path() / "state");
  folder.Write("mill.mdl", "[Main]\r\nName=Mill\r\n" + Section(1, "1", "one"));
  Open("mill.mdl");
  window->Files->BeginRecovery();
  Change("mine");
  window->Files->KeepChanges();
  window.reset();
  document.New();
  const std::string theirs = "[Main]\r\nName=Mill\r\n" + Section(1, "1", "theirs");
  folder.Write("mill.mdl", theirs);

  window = std::make_unique<TfrmLDEMain>(document);
  window->show();
  services.replies.insert(services.replies.end(), {0, 1});
  window->Files->BeginRecovery();
  ASSERT_EQ(services.questions.size(), 2u);
  EXPECT_EQ(services.questions[1], "Модуль изменён другой программой. Загрузить заново?"_cp);
  EXPECT_EQ(Cells(Table())[3], "mine") << "Оставить мой";
  services.replies.push_back(1);
  Trigger(window->actSave);
  ASSERT_EQ(services.questions.size(), 3u) << "the save asks, and nothing else";
  EXPECT_EQ(services.questions[2],
            "Файл изменён другой программой после открытия. Перезаписать его?"_cp);
  EXPECT_EQ(folder.Read("mill.mdl"), theirs) << "kept, as the author chose";
  EXPECT_TRUE(window->Modified());
}

// The recovery holds what a save would write: a line deleted before the crash stays deleted, in the
// recovery and in the file the save after it writes, section by section.
TEST_F(EditorWindow, ARecoveryAfterADeleteKeepsTheLineDeleted) {
  const UserFolder state("XDG_STATE_HOME", folder.path() / "state");
  const std::string mill = "[Main]\r\nName=Mill\r\n" + Section(1, "1", "one") +
                           Section(2, "2", "two") + Section(3, "3", "three");
  folder.Write("mill.mdl", mill);
  Open("mill.mdl");
  window->Files->BeginRecovery();
  window->Rows->SelectRows({1, 1});
  Trigger(window->actDeleteLines);
  window->Files->KeepChanges();
  const recovery::Snapshot kept = recovery::Read(recovery::Pending().front());
  EXPECT_EQ(kept.content, document.SavedBytes());
  EXPECT_EQ(kept.content.find("two"), std::string::npos) << kept.content;

  window.reset();
  document.New();
  window = std::make_unique<TfrmLDEMain>(document);
  services.replies.push_back(0);
  window->Files->BeginRecovery();
  EXPECT_EQ(Table().RowCount(), 2);
  Trigger(window->actSave);
  EXPECT_EQ(folder.Read("mill.mdl"),
            "[Main]\r\nName=Mill\r\n" + Section(1, "1", "one") + Section(2, "2", "three"));
  EXPECT_TRUE(services.errors.empty());
}

// A recovery file that cannot be written is said once, not at every tick.
TEST_F(EditorWindow, ARecoveryThatCannotBeWrittenIsSaidOnce) {
  folder.Write("state", "a file where the folder should be");
  const UserFolder state("XDG_STATE_HOME", folder.path() / "state");
  FillRows(1);
  window->Files->BeginRecovery();
  Change("changed");
  EXPECT_THROW(window->Files->KeepChanges(), std::exception);
  EXPECT_NO_THROW(window->Files->KeepChanges());
}

// Giving the changes up, and a clean end, leave no recovery file.
TEST_F(EditorWindow, NotSavingAndACleanEndRemoveTheRecovery) {
  const UserFolder state("XDG_STATE_HOME", folder.path() / "state");
  folder.Write("mill.mdl", Section(1, "1", "one"));
  Open("mill.mdl");
  window->Files->BeginRecovery();
  window->EndsProgram = true;
  window->show();
  Change("changed");
  window->Files->KeepChanges();
  ASSERT_EQ(recovery::Pending().size(), 1u);
  services.replies = {1};  // Не сохранять
  Trigger(window->actQuit);
  EXPECT_TRUE(recovery::Pending().empty());
  EXPECT_EQ(services.endCodes, std::vector<int>{0});
}

// Lines the table cannot hold are said once, and stay in the file.
TEST_F(EditorWindow, LinesBeyondTheTableAreSaidToBeKept) {
  folder.Write("long.mdl", Section(1, "1", "one") + Section(252, "252", "far") +
                               Section(300, "300", "farther"));
  Open("long.mdl");
  const QString note = QStringLiteral(
      "Строки 252–300 не показаны: в модуле не больше 251 строки; в файле они останутся");
  EXPECT_EQ(window->StatusPanels[1]->text(), note);
  ASSERT_EQ(window->Docks->Problems().Findings().size(), 1u);
  EXPECT_EQ(cp1251::ToUnicode(window->Docks->Problems().Findings()[0].text), note);
  EXPECT_FALSE(window->Docks->ProblemsDock->isHidden()) << "the findings dock shows it";
  EXPECT_EQ(Table().RowCount(), 1);

  folder.Write("short.mdl", Section(1, "1", "one"));
  Open("short.mdl");
  EXPECT_TRUE(window->Docks->Problems().Findings().empty());
}

// Enter and Edit act on the row selected, wherever the pointer is; a double click on the row under
// the pointer, which its first click selects. With no row selected they open nothing.
TEST_F(EditorWindow, EnterAndEditActOnTheSelectedRowADoubleClickOnTheRowUnderThePointer) {
  FillRows(3);
  window->resize(830, 480);
  window->show();
  QWidget* cells = window->SG->viewport();
  const auto centre = [&](int row) {
    return window->SG->visualRect(window->SG->model()->index(row, 2)).center();
  };
  const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button) {
    QMouseEvent event(type, at, cells->mapToGlobal(at), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button),
                      Qt::NoModifier);
    QCoreApplication::sendEvent(cells, &event);
  };
  const auto enter = [&] {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(window->SG, &press);
  };
  // The text of the row the line editor opened on, or "none".
  const auto opened = [&](const std::function<void()>& act) {
    std::string text = "none";
    QTimer close;
    close.setSingleShot(true);
    QObject::connect(&close, &QTimer::timeout, [&] {
      if (auto* dialog = qobject_cast<TfrmLDEFix*>(QApplication::activeModalWidget())) {
        text = dialog->Edit1->text().toStdString();
        dialog->reject();
      }
    });
    close.start(0);
    act();
    return text;
  };

  send(QEvent::MouseMove, centre(1), Qt::NoButton);
  EXPECT_EQ(window->MouseRow, 1);
  EXPECT_EQ(window->MouseCol, 2);
  send(QEvent::MouseMove, QPoint(10, cells->height() - 5), Qt::NoButton);
  EXPECT_EQ(window->MouseRow, -1) << "below the last row";
  EXPECT_EQ(window->MouseCol, -1);

  EXPECT_EQ(opened(enter), "none") << "no row selected";
  EXPECT_EQ(opened([&] { Trigger(window->actEdit); }), "none");

  window->SG->selectRow(2);
  send(QEvent::MouseMove, centre(0), Qt::NoButton);
  EXPECT_EQ(opened(enter), "row 3") << "the row selected, not the one under the pointer";
  EXPECT_EQ(opened([&] { Trigger(window->actEdit); }), "row 3");

  EXPECT_EQ(opened([&] {
              send(QEvent::MouseButtonPress, centre(1), Qt::LeftButton);
              send(QEvent::MouseButtonRelease, centre(1), Qt::LeftButton);
              send(QEvent::MouseMove, centre(1), Qt::NoButton);
              send(QEvent::MouseButtonDblClick, centre(1), Qt::LeftButton);
            }),
            "row 2");
  EXPECT_EQ(window->SG->SelectedRow(), 1) << "the first click selected it";
}

TEST_F(EditorWindow, QuitHidesTheWindowInTheGameAndAsksInTheEditor) {
  FillRows(1);
  Change("changed");
  window->show();
  Trigger(window->actQuit);
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(services.questions.empty());
  EXPECT_EQ(Table().Cell(ModuleTable::kText, 0), "changed") << "the table keeps its lines";

  window->EndsProgram = true;
  window->show();
  services.replies = {2};  // Отмена
  Trigger(window->actQuit);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(services.questions.size(), 1u);

  services.replies = {0};  // Сохранить, but the file dialog is cancelled
  Trigger(window->actQuit);
  EXPECT_TRUE(window->isVisible()) << "the changes are not saved, so the editor stays";
  EXPECT_TRUE(services.endCodes.empty());

  services.replies = {0};
  services.files.push_back(folder.path() / "saved.mdl");
  Trigger(window->actQuit);
  EXPECT_FALSE(window->Modified());
  EXPECT_TRUE(fs::exists(folder.path() / "saved.mdl"));
  EXPECT_EQ(services.endCodes, std::vector<int>{0});

  window->show();
  Change("changed again");
  services.replies = {1};  // Не сохранять
  Trigger(window->actQuit);
  EXPECT_EQ(services.endCodes, (std::vector<int>{0, 0}));
}

TEST_F(EditorWindow, ActionsAreEnabledByTheirStateAndHintsReachTheStatusBar) {
  window->UpdateActions();
  EXPECT_FALSE(window->actSave->isEnabled());
  EXPECT_FALSE(window->actModProperties->isEnabled());
  Trigger(window->actAddLine);
  window->UpdateActions();
  EXPECT_TRUE(window->actSave->isEnabled());
  SaveAs("x.mdl");
  window->UpdateActions();
  EXPECT_TRUE(window->actModProperties->isEnabled());

  EXPECT_EQ(window->actSaveAs->toolTip(), QStringLiteral("Сохранить как..."));
  EXPECT_EQ(window->actSaveAs->statusTip(),
            QStringLiteral("Сохранить приключение под другим именем"));
  EXPECT_EQ(window->actSave->statusTip(), QStringLiteral("Сохранить приключение"));
  QWidget elsewhere;
  QStatusTipEvent tip(QStringLiteral("подсказка"));
  QCoreApplication::sendEvent(&elsewhere, &tip);
  EXPECT_EQ(window->StatusPanels[1]->text(), QStringLiteral("подсказка"))
      << "a hint of any window reaches the editor's status bar";
  EXPECT_EQ(Title(), QStringLiteral("Браннох — Редактор приключений — x.mdl"));
}

// New and Open with unsaved changes ask first, as closing the editor does: Сохранить saves and
// goes on, Не сохранять goes on, Отмена (or a save that does not happen) leaves all as it was.
TEST_F(EditorWindow, NewAndOpenAskBeforeUnsavedChangesAreLost) {
  folder.Write("mill.mdl", Section(1, "1", "mill"));
  folder.Write("other.mdl", Section(1, "1", "other"));
  struct Case {
    const char* name;
    std::function<void()> act;
    std::size_t reply;
    std::string text;   // of row 0 afterwards
    std::string saved;  // the text mill.mdl holds afterwards
  };
  const auto newModule = [&] { Trigger(window->actNew); };
  const auto openOther = [&] { Open("other.mdl"); };
  const Case cases[] = {
      {"New, Сохранить", newModule, 0, "", "changed"},
      {"New, Не сохранять", newModule, 1, "", "mill"},
      {"New, Отмена", newModule, 2, "changed", "mill"},
      {"Open, Сохранить", openOther, 0, "other", "changed"},
      {"Open, Не сохранять", openOther, 1, "other", "mill"},
      {"Open, Отмена", openOther, 2, "changed", "mill"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    folder.Write("mill.mdl", Section(1, "1", "mill"));
    window->Files->Open(folder.path() / "mill.mdl");
    Change("changed");
    services.questions.clear();
    services.files.clear();
    services.replies = {c.reply};
    c.act();
    ASSERT_EQ(services.questions.size(), 1u);
    EXPECT_EQ(services.questions[0], "Приключение изменено. Сохранить изменения?"_cp);
    EXPECT_EQ(Table().Cell(ModuleTable::kText, 0), c.text);
    EXPECT_NE(folder.Read("mill.mdl").find("Text=" + c.saved + "\r\n"), std::string::npos);
    EXPECT_EQ(window->Modified(), c.reply == 2);
  }

  // A save that does not complete leaves the module open as it was.
  document.New();
  Change("unnamed");
  services.files.clear();
  services.replies = {0};
  Trigger(window->actNew);
  EXPECT_EQ(Table().Cell(ModuleTable::kText, 0), "unnamed") << "the Save As dialog was cancelled";
  EXPECT_TRUE(window->Modified());
}

// Undo and Redo name the step they would take and are enabled only when there is one; undoing to
// the last save clears Modified.
TEST_F(EditorWindow, UndoAndRedoNameTheirStep) {
  EXPECT_EQ(window->actUndo->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
  EXPECT_EQ(window->actRedo->shortcuts(),
            (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Shift+Z")),
                                 QKeySequence(QStringLiteral("Ctrl+Y"))}));
  EXPECT_EQ(window->MainMenu1->actions()[1]->text(), QStringLiteral("Правка"));
  EXPECT_TRUE(window->ToolBar1->actions().contains(window->actUndo));
  const auto state = [&] {
    window->UpdateActions();
    return window->actUndo->text() + (window->actUndo->isEnabled() ? u'+' : u'-') + u'/' +
           window->actRedo->text() + (window->actRedo->isEnabled() ? u'+' : u'-');
  };
  EXPECT_EQ(state(), QStringLiteral("Отменить-/Повторить-"));
  FillRows(8);
  SaveAs("eight.mdl");
  Trigger(window->actAddLine);
  EXPECT_EQ(state(), QStringLiteral("Отменить: новая строка 9+/Повторить-"));
  document.EditRow(3, ModuleTable::Row{"4", "NPC", "four", "", ""});
  EXPECT_EQ(state(), QStringLiteral("Отменить: правка строки 4+/Повторить-"));
  Trigger(window->actUndo);
  EXPECT_EQ(state(), QStringLiteral("Отменить: новая строка 9+/Повторить: правка строки 4+"));
  EXPECT_EQ(Table().Cell(ModuleTable::kText, 3), "row 4");
  Trigger(window->actUndo);
  EXPECT_FALSE(window->Modified()) << "back at the save";
  EXPECT_EQ(Table().RowCount(), 8);
  Trigger(window->actRedo);
  EXPECT_TRUE(window->Modified());
  EXPECT_EQ(Table().RowCount(), 9);
}

// Qt's file dialogs, standard buttons and the text fields' context menus.
TEST(ToolkitTexts, AreRussian) {
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "File &name:"),
            QStringLiteral("&Имя файла:"));
  EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Paste"), QStringLiteral("В&ставить"));
}

// In a window of the editor's own, whatever the desktop has for text files.
TEST_F(EditorWindow, HelpShowsTheGuideWithItsHeadingsAndAboutShowsTheCredit) {
  CloseHelp();
  folder.Write("readme.txt",
               "Памятка\n=======\n\nВступление.\n\nТаблица\n-------\n\nN — номер.\n"
               "-- не подчёркивание\n\nКоманды\n-------\nF1 — справка.\n");
  Trigger(window->actHelp);
  TfrmHelp* help = ShownHelp();
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->Contents(), (QVariantList{QStringLiteral("Памятка"), QStringLiteral("Таблица"),
                                            QStringLiteral("Команды")}));
  EXPECT_TRUE(help->Browser->toPlainText().contains(QStringLiteral("F1 — справка.")));
  help->resize(400, 60);
  help->ContentsList->setCurrentRow(2);
  EXPECT_GT(help->Browser->verticalScrollBar()->value(), 0) << "a heading chosen is scrolled to";

  help->close();
  fs::remove(folder.path() / "readme.txt");
  Trigger(window->actHelp);
  ASSERT_NE(ShownHelp(), nullptr);
  EXPECT_TRUE(ShownHelp()->Browser->toPlainText().startsWith(
      QStringLiteral("Памятка автору не найдена: ")));
  EXPECT_TRUE(ShownHelp()->Contents().isEmpty());
  CloseHelp();

  Trigger(window->actAbout);
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_NE(services.messages[0].find("приключения"_cp), std::string::npos);
}

// Whichever heading is chosen, the window shows the guide's lines from there as they stand: a run
// of its lines, the heading among them, none left blank.
TEST_F(EditorWindow, HelpShowsTheWholeGuideAtEveryHeading) {
  CloseHelp();
  const std::string guide = ReadFile(fs::path(SKAZ_SOURCE_DIR) / "demo/readme.txt");
  folder.Write("readme.txt", guide);
  const QStringList lines = QString::fromStdString(guide).split(QLatin1Char('\n'));
  Trigger(window->actHelp);
  TfrmHelp* help = ShownHelp();
  ASSERT_NE(help, nullptr);
  help->resize(900, 600);
  const QVariantList headings = help->Contents();
  ASSERT_GT(headings.size(), 5);
  for (int pass = 0; pass < 2; ++pass) {
    for (int index = 0; index < headings.size(); ++index) {
      const QString heading = headings[index].toString();
      help->ContentsList->setCurrentRow(index);
      QCoreApplication::processEvents();
      const QStringList shown = help->Text().split(QLatin1Char('\n'));
      ASSERT_GT(shown.size(), 10) << heading.toStdString();
      const auto at = shown.indexOf(heading);
      ASSERT_GE(at, 0) << heading.toStdString();
      const auto first = lines.indexOf(heading) - at;
      EXPECT_EQ(shown, lines.mid(first, shown.size())) << heading.toStdString();
    }
  }
  CloseHelp();
}

// The theme's picture where the desktop has one, else ours; none is left a blank or a caption.
TEST_F(EditorWindow, EveryToolButtonHasAPicture) {
  for (QAction* action : window->ToolBar1->actions()) {
    if (action->isSeparator() || !action->isVisible()) continue;
    EXPECT_FALSE(action->icon().isNull()) << action->objectName().toStdString();
  }
  EXPECT_EQ(window->actModProperties->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Return));
}

TEST_F(EditorWindow, TheTableFollowsTheHeader) {
  EXPECT_EQ(window->HC->SectionText(2), QStringLiteral("Текст"));
  EXPECT_EQ(window->SG->columnWidth(2), 549);
  window->HC->resizeSection(0, 80);
  EXPECT_EQ(window->HC->sectionSize(0), 50) << "the N section stops at its maximum";
  EXPECT_EQ(window->SG->columnWidth(0), 49);
  window->HC->resizeSection(2, 700);
  EXPECT_EQ(window->SG->columnWidth(2), 699) << "the text section has no maximum";
}

// Beside the map the five columns are wider than the table: it scrolls sideways, its header with
// it.
TEST_F(EditorWindow, ColumnsBeyondTheTableAreScrolledToWithTheHeaderInStep) {
  FillRows(3);
  window->resize(830, 480);
  window->show();
  QCoreApplication::processEvents();
  HeaderControl& header = *window->HC;
  QScrollBar& sideways = *window->SG->horizontalScrollBar();
  EXPECT_EQ(header.sectionSize(2), 550) << "the text keeps its width beside the map";
  ASSERT_GT(header.sectionPosition(4) + header.sectionSize(4), window->SG->viewport()->width());
  EXPECT_FALSE(sideways.isHidden()) << "Результат can be reached";
  window->SG->scrollTo(window->SG->model()->index(0, 4));
  EXPECT_GT(sideways.value(), 0);
  EXPECT_EQ(header.offset(), sideways.value()) << "the header moves with the rows";
  window->SG->scrollTo(window->SG->model()->index(0, 0));
  EXPECT_EQ(sideways.value(), 0);
  EXPECT_EQ(header.offset(), 0);
}

// Another program's writing is seen by the watcher through the event loop.
bool ProcessEventsUntil(const std::function<bool()>& done,
                        std::chrono::milliseconds wait = std::chrono::seconds(10)) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  return done();
}

// Another program's write: other bytes, a later time.
void WriteElsewhere(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(2));
}

// The game shows the first 2047 characters of a text, and the editor once wrote only those back.
TEST_F(EditorWindow, ALongTextIsSavedBackWhole) {
  const std::string text(4000, 'x');
  folder.Write("long.mdl", Section(1, "1", text) + Section(2, "2", "two"));
  Open("long.mdl");
  EXPECT_EQ(Table().Cell(ModuleTable::kText, 0), text);
  ModuleTable::Row cells = Table().CellsOf(1);
  cells[ModuleTable::kText] = "second";
  document.EditRow(1, cells);
  Trigger(window->actSave);
  EXPECT_EQ(folder.Read("long.mdl"), Section(1, "1", text) + Section(2, "2", "second"));
}

// Two editors of one module each saved their own line; the last one's save took the other's away.
// The other program may come before the save, or between the save's look at the file and its
// rename: either way the save asks, and nothing is lost.
TEST_F(EditorWindow, SaveOverAnotherProgramsChangeAsksFirst) {
  for (const bool race : {false, true}) {
    SCOPED_TRACE(race ? "in the race" : "before the save");
    services.questions.clear();
    const fs::path file = folder.Write("shared.mdl", Section(1, "1", "one"));
    Open("shared.mdl");
    Change("mine");
    if (!race) WriteElsewhere(file, Section(1, "1", "theirs"));
    save_file::SetBeforeRename([&](const fs::path&) {
      if (race) WriteElsewhere(file, Section(1, "1", "theirs"));
      save_file::SetBeforeRename({});
    });
    services.replies = {1};  // Отмена
    Trigger(window->actSave);
    save_file::SetBeforeRename({});
    EXPECT_EQ(services.questions,
              std::vector<std::string>{std::string(save_file::kOverwriteQuestion)});
    EXPECT_EQ(folder.Read("shared.mdl"), Section(1, "1", "theirs"));
    EXPECT_TRUE(window->Modified());

    services.replies = {0};  // Перезаписать
    Trigger(window->actSave);
    EXPECT_EQ(services.questions.size(), 2u);
    EXPECT_EQ(folder.Read("shared.mdl"), Section(1, "1", "mine"));
    EXPECT_FALSE(window->Modified());

    // The file is ours again: the next save asks nothing.
    Change("mine again");
    Trigger(window->actSave);
    EXPECT_EQ(services.questions.size(), 2u);
    EXPECT_EQ(folder.Read("shared.mdl"), Section(1, "1", "mine again"));
  }
}

TEST_F(EditorWindow, AChangeOnDiskIsToldAtOnce) {
  const fs::path file = folder.Write("watched.mdl", Section(1, "1", "one"));
  window->show();
  Open("watched.mdl");
  const std::string question("Модуль изменён другой программой. Загрузить заново?"_cp);

  services.replies = {0};  // Загрузить заново
  WriteElsewhere(file, Section(1, "1", "theirs"));
  ASSERT_TRUE(ProcessEventsUntil([&] { return !services.questions.empty(); }));
  EXPECT_EQ(services.questions, std::vector<std::string>{question});
  EXPECT_EQ(Table().Cell(ModuleTable::kText, 0), "theirs");
  EXPECT_FALSE(window->Modified());

  services.replies = {1};  // Оставить мой
  Change("mine");
  WriteElsewhere(file, Section(1, "1", "theirs again"));
  ASSERT_TRUE(ProcessEventsUntil([&] { return services.questions.size() == 2; }));
  EXPECT_EQ(Table().Cell(ModuleTable::kText, 0), "mine");
  EXPECT_TRUE(window->Modified());

  // Our own save is no other program's change.
  services.replies = {0};  // Перезаписать
  Trigger(window->actSave);
  EXPECT_EQ(services.questions.size(), 3u) << "Save asks before writing over their change";
  ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(500));
  EXPECT_EQ(services.questions.size(), 3u);
  EXPECT_EQ(folder.Read("watched.mdl"), Section(1, "1", "mine"));
}

// The user's own copy of a module from a read-only folder once lost its name, author and
// portrait: Save As wrote only the table.
TEST_F(EditorWindow, SaveAsCopiesEverythingTheTableDoesNotHold) {
  const std::string head = "; by hand\r\n[Main]\r\nName=Mill\r\nAuthor=Anna\r\n\r\n";
  const std::string far = Section(300, "300", "far away");
  folder.Write("mill.mdl", head + Section(1, "1", "one") + Section(2, "2", "two") + far);
  Open("mill.mdl");
  SaveAs("copy.mdl");
  EXPECT_EQ(folder.Read("copy.mdl"), folder.Read("mill.mdl")) << "a copy, byte for byte";
  Change("changed");
  SaveAs("second.mdl");
  EXPECT_EQ(folder.Read("second.mdl"),
            head + Section(1, "1", "changed") + Section(2, "2", "two") + far);
  EXPECT_EQ(FileName(), folder.path() / "second.mdl");
}

// A NUL in a value opened, and every save then failed with an English message naming no line.
TEST_F(EditorWindow, NulCharactersAreDroppedWithOneMessageAndTheSaveSucceeds) {
  std::string bytes;
  for (int n = 1; n <= 7; ++n) {
    bytes += Section(n, std::to_string(n), n == 3 || n == 7 ? std::string("a\0b", 3) : "ok");
  }
  folder.Write("nul.mdl", bytes);
  Open("nul.mdl");
  EXPECT_EQ(services.messages,
            std::vector<std::string>{std::string("В строках 3, 7 был символ NUL; он удалён"_cp)});
  EXPECT_EQ(Table().Cell(ModuleTable::kText, 2), "ab");
  EXPECT_TRUE(window->Modified());
  Trigger(window->actSave);
  EXPECT_TRUE(services.errors.empty());
  EXPECT_EQ(folder.Read("nul.mdl").find('\0'), std::string::npos);
  EXPECT_NE(folder.Read("nul.mdl").find(Section(7, "7", "ab")), std::string::npos);
  EXPECT_FALSE(window->Modified());

  services.messages.clear();
  folder.Write("main.mdl", std::string("[Main]\r\nAuthor=A\0B\r\n", 20) + Section(1, "1", "ok"));
  Open("main.mdl");
  EXPECT_EQ(services.messages,
            std::vector<std::string>{std::string(
                "В свойствах модуля был символ NUL; он удалён, свойства сохранятся без него"_cp)});
}

// A module of mode 0444 in a folder we may write to was replaced without a word.
TEST_F(EditorWindow, AFileWeMayNotWriteIsSavedAsTheUsersOwnCopy) {
  const std::string original = Section(1, "1", "old");
  const fs::path module = folder.Write("locked.mdl", original);
  fs::permissions(module, fs::perms(0444));
  const UserFolder data("XDG_DATA_HOME", folder.path() / "data");
  const NoPermissionOverride asAnyUser;
  Open("locked.mdl");
  EXPECT_EQ(services.messages,
            std::vector<std::string>{std::string(
                "Файл «locked.mdl» закрыт для записи. Изменения этого модуля сохраните в свою "
                "папку командой «Сохранить как»."_cp)});
  Change("new");
  Trigger(window->actSave);
  ASSERT_EQ(services.dialogs.size(), 2u) << "Save asks where to, as Save As does";
  EXPECT_EQ(services.dialogs[1].fileName, "locked.mdl");
  EXPECT_EQ(folder.Read("locked.mdl"), original);
  EXPECT_TRUE(window->Modified()) << "the dialog was cancelled";
}

// A save killed half-way left its temporary file for ever.
TEST_F(EditorWindow, OpenRemovesTheTemporaryFilesOfAKilledSave) {
  folder.Write("mill.mdl", Section(1, "1", "one"));
  const fs::path stale = folder.Write(".mill.mdl.skaz-0123abcd", "half");
  fs::last_write_time(stale, fs::file_time_type::clock::now() - std::chrono::minutes(5));
  const fs::path fresh = folder.Write(".mill.mdl.skaz-89abcdef", "half");
  Open("mill.mdl");
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(fresh)) << "another program's save may still be going on";
}

}  // namespace

// Between two windows of the editor, as between two runs, rows go through the system clipboard.
TEST_F(EditorWindow, RowsGoFromOneModuleToAnotherThroughTheClipboard) {
  folder.Write("modules/ru/from.mdl", Section(1, "1", "one") + Section(2, "2", "two"));
  folder.Write("modules/ru/to.mdl", Section(1, "1", "first"));
  Open("modules/ru/from.mdl");
  window->Rows->SelectRows({0, 2});
  Trigger(window->actCopy);
  ModuleTable otherTable;
  ModuleDocument other(otherTable);
  TfrmLDEMain otherWindow(other);
  services.files.push_back(folder.path() / "modules/ru/to.mdl");
  otherWindow.UpdateActions();
  otherWindow.actLoad->trigger();
  otherWindow.Rows->SelectRows({0, 1});
  otherWindow.UpdateActions();
  otherWindow.actPaste->trigger();
  EXPECT_EQ(otherTable.RowCount(), 3);
  EXPECT_EQ(otherTable.Cell(ModuleTable::kText, 0), "one");
  EXPECT_EQ(otherTable.Cell(ModuleTable::kText, 2), "first");
  EXPECT_EQ(otherTable.Cell(ModuleTable::kLine, 2), "3");
  EXPECT_EQ(otherWindow.SG->SelectedRows(), (std::vector<int>{0, 1}));
  EXPECT_TRUE(other.Modified());
  EXPECT_FALSE(document.Modified());
}

// The clipboard speaks two languages: the editor's own type, exact, which a paste prefers, and
// tab-separated text for a spreadsheet, where a bar of the text is a line break in the cell.
TEST_F(EditorWindow, CopiedRowsGoAsTheEditorsOwnTypeAndAsASpreadsheetsText) {
  folder.Write("mill.mdl", Section(1, "1", std::string("Тропа|C:\\new\tпуть"_cp)));
  Open("mill.mdl");
  window->Rows->SelectRows({0, 1});
  Trigger(window->actCopy);
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->data(QStringLiteral("application/x-skaz-rows")).toStdString(),
            std::string("1\tNPC\t\"Тропа|C:\\new\tпуть\"\t\t\n"_cp));
  EXPECT_EQ(data->text(), QStringLiteral("1\tNPC\t\"Тропа\nC:\\new\tпуть\"\t\t\n"));

  // Another program's text alone is read as a spreadsheet's.
  QGuiApplication::clipboard()->setText(QStringLiteral("7\tГерой\t\"Да\nнет\""));
  window->Rows->SelectRows({0, 1});
  Trigger(window->actPaste);
  EXPECT_EQ(Table().CellsOf(0),
            (ModuleTable::Row{"1", std::string("Герой"_cp), std::string("Да|нет"_cp), "", ""}));
  auto* both = new QMimeData;
  both->setData(QStringLiteral("application/x-skaz-rows"), "5\tNPC\tmine\t\t\n");
  both->setText(QStringLiteral("5\tNPC\ttheirs\t\t\n"));
  QGuiApplication::clipboard()->setMimeData(both);
  window->Rows->SelectRows({0, 1});
  Trigger(window->actPaste);
  EXPECT_EQ(Table().Cell(ModuleTable::kText, 0), "mine");

  QGuiApplication::clipboard()->setText(QStringLiteral("1\t2\t3\t4\t5\t6"));
  Trigger(window->actPaste);
  EXPECT_EQ(window->StatusPanels[1]->text(),
            QStringLiteral("В буфере обмена не строки модуля: в строке 1 больше пяти ячеек."));
  EXPECT_EQ(Table().RowCount(), 3);
}

TEST_F(EditorWindow, A252ndRowIsRefusedWithAMessage) {
  std::string module;
  for (int line = 1; line <= 251; ++line) {
    module += Section(line, std::to_string(line), "row");
  }
  folder.Write("full.mdl", module);
  Open("full.mdl");
  window->Rows->SelectRows({3, 1});
  for (QAction* action : {window->actInsertLine, window->actDuplicate, window->actAddLine}) {
    SCOPED_TRACE(action->objectName().toStdString());
    services.messages.clear();
    Trigger(action);
    EXPECT_EQ(services.messages, std::vector<std::string>{
                                     std::string("В модуле может быть не больше 251 строки."_cp)});
    EXPECT_EQ(Table().RowCount(), 251);
    EXPECT_FALSE(window->Modified());
  }
}

// Ctrl+Insert copies on many desktops, Shift+Insert pastes: the new row above takes neither.
TEST_F(EditorWindow, TheNewRowAboveTakesNoStandardShortcut) {
  const QKeySequence shortcut = window->actInsertLine->shortcut();
  ASSERT_FALSE(shortcut.isEmpty());
  const QMetaEnum keys = QMetaEnum::fromType<QKeySequence::StandardKey>();
  for (int i = 0; i < keys.keyCount(); ++i) {
    const auto key = static_cast<QKeySequence::StandardKey>(keys.value(i));
    EXPECT_FALSE(QKeySequence::keyBindings(key).contains(shortcut)) << keys.key(i);
  }
}

TEST_F(EditorWindow, FollowingAJumpAsksAboutChangesAndBackReturnsToTheRow) {
  folder.Write("modules/ru/fork.mdl", Section(1, "1", "one") + Section(2, "2", "two"));
  folder.Write("modules/ru/cellar.mdl", Section(1, "1", "down"));
  Open("modules/ru/fork.mdl");
  ModuleTable::Row jump = Table().CellsOf(1);
  jump[ModuleTable::kGo] = "*cellar";
  document.EditRow(1, jump);
  window->Rows->SelectRows({1, 1});
  services.replies.push_back(2);
  Trigger(window->actFollowJump);
  EXPECT_EQ(services.questions.size(), 1u);
  EXPECT_EQ(FileName(), folder.path() / "modules/ru/fork.mdl") << "Отмена stays";
  services.replies.push_back(0);
  Trigger(window->actFollowJump);
  EXPECT_EQ(FileName().filename(), "cellar.mdl");
  EXPECT_EQ(Table().Cell(ModuleTable::kText, 0), "down");
  Trigger(window->actBack);
  EXPECT_EQ(FileName().filename(), "fork.mdl");
  EXPECT_EQ(Table().Cell(ModuleTable::kGo, 1), "*cellar") << "saved before it was left";
  EXPECT_EQ(window->SG->SelectedRows(), std::vector<int>{1});
  window->UpdateActions();
  EXPECT_FALSE(window->actBack->isEnabled());
}
