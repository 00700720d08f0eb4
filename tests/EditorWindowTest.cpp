// The editor window on the offscreen platform: its commands over real module files in a fresh
// game folder, with the file dialogs and questions answered by the test.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStatusTipEvent>
#include <fstream>
#include <functional>
#include <iterator>

#include "editor/untLDEMain.h"
#include "editor/untModProperties.h"
#include "engine/ModuleTable.h"
#include "platform/Application.h"
#include "platform/Cp1251.h"
#include "platform/Paths.h"
#include "tests/HelpWindow.h"
#include "tests/NoPermissionOverride.h"
#include "tests/RecordingServices.h"
#include "tests/TestFolder.h"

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

// The user's data folder ($XDG_DATA_HOME) at Folder while it lives.
class DataHome {
 public:
  explicit DataHome(const fs::path& folder) : saved_(qgetenv("XDG_DATA_HOME")) {
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(folder.native()));
  }
  ~DataHome() {
    if (saved_.isNull()) {
      qunsetenv("XDG_DATA_HOME");
    } else {
      qputenv("XDG_DATA_HOME", saved_);
    }
  }
  DataHome(const DataHome&) = delete;
  DataHome& operator=(const DataHome&) = delete;

 private:
  QByteArray saved_;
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
    SharedModuleTable().Clear();
    window = std::make_unique<TfrmLDEMain>();
  }
  ~EditorWindow() override {
    window.reset();
    ModuleFileName.clear();
  }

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
  QString Title() const { return window->windowTitle(); }

  TestFolder folder;
  RecordingServices services;
  std::unique_ptr<TfrmLDEMain> window;
};

TEST_F(EditorWindow, TheTitleNamesTheFileOpen) {
  EXPECT_EQ(Title(), QStringLiteral("Браннох"));
  folder.Write("modules/ru/intro.mdl", Section(1, "1", "Hello"));
  Open("modules/ru/intro.mdl");
  EXPECT_EQ(Title(), QStringLiteral("Браннох - intro.mdl"));
  EXPECT_EQ(services.dialogs.back().initialFolder, "modules");
  EXPECT_EQ(services.dialogs.back().filter, std::string("Модуль Kvel|*.mdl"_cp));
  EXPECT_EQ(services.dialogs.back().title, std::string("Открыть приключение"_cp));
  EXPECT_TRUE(services.messages.empty()) << "the folder may be written to";
  SaveAs("modules/ru/copy.mdl");
  EXPECT_EQ(services.dialogs.back().title, std::string("Сохранить приключение"_cp));
  Trigger(window->actNew);
  EXPECT_EQ(Title(), QStringLiteral("Браннох"));
  EXPECT_TRUE(ModuleFileName.empty());
}

// The command line opens a module through the same steps as the Open command after its dialog.
TEST_F(EditorWindow, AModuleGivenToTheEditorOpensAsTheOpenCommandOpensIt) {
  const fs::path mill =
      folder.Write("modules/ru/mill.mdl", "[Main]\r\nName=Old mill\r\n\r\n" +
                                              Section(1, "1", "one") + Section(2, "2", "two"));
  const std::function<void(TfrmLDEMain&)> ways[] = {
      [&](TfrmLDEMain& editor) { editor.OpenModule(mill); },
      [&](TfrmLDEMain&) { Open("modules/ru/mill.mdl"); },
  };
  for (const auto& open : ways) {
    FillRows(3);
    window->Modified = true;
    ModuleFileName.clear();
    open(*window);
    EXPECT_EQ(Table().RowCount(), 2);
    EXPECT_EQ(Table().Cell(ModuleTable::kText, 1), "two");
    EXPECT_EQ(ModuleFileName, mill);
    EXPECT_FALSE(window->Modified);
    EXPECT_EQ(Title(), QStringLiteral("Браннох - mill.mdl"));
    EXPECT_EQ(window->ModProperties().Edit1->text(), QStringLiteral("Old mill"));
  }
  EXPECT_TRUE(services.messages.empty());
  EXPECT_TRUE(services.errors.empty());
}

// Neither a missing file nor a folder is taken for an empty module that a save would then create.
TEST_F(EditorWindow, AModuleThatCannotBeReadIsAnErrorAndTheTableStays) {
  folder.Write("modules/ru/kept.mdl", Section(1, "1", "kept"));
  Open("modules/ru/kept.mdl");
  fs::create_directory(folder.path() / "folder.mdl");
  for (const char* name : {"missing.mdl", "folder.mdl"}) {
    SCOPED_TRACE(name);
    services.errors.clear();
    Open(name);
    ASSERT_EQ(services.errors.size(), 1u);
    EXPECT_EQ(
        services.errors[0].rfind("Cannot open file \"" + paths::Display(folder.path() / name), 0),
        0u)
        << services.errors[0];
    EXPECT_EQ(ModuleFileName, folder.path() / "modules/ru/kept.mdl");
    EXPECT_EQ(Table().Cell(ModuleTable::kText, 0), "kept");
  }
}

// An installed game folder is read-only: its modules are said to be so when opened and are saved
// as the user's own copies, in the user's folder of the game's language.
TEST_F(EditorWindow, AModuleInAFolderClosedForWritingIsSavedInTheUsersOwnFolder) {
  const std::string original = "[Main]\r\nName=Ruins\r\n" + Section(1, "1", "old");
  folder.Write("settings.ini", "[Language]\r\nDefault=en\r\n");
  const fs::path module = folder.Write("modules/en/ruins.mdl", original);
  const DataHome data(folder.path() / "data");
  const fs::path own = folder.path() / "data/skaz/modules/en";
  const ClosedFolder closed(module.parent_path());

  Open("modules/en/ruins.mdl");
  ASSERT_EQ(services.messages.size(), 1u);
  const std::string closedFolder = std::string("«"_cp) + paths::Display(module.parent_path()) +
                                   std::string("» закрыта для записи"_cp);
  EXPECT_NE(services.messages[0].find(closedFolder), std::string::npos) << services.messages[0];
  EXPECT_NE(services.messages[0].find("«Сохранить как»"_cp), std::string::npos);

  Table().SetCell(ModuleTable::kText, 0, "new");
  window->Modified = true;
  services.files.push_back(own / "ruins.mdl");
  Trigger(window->actSave);
  ASSERT_EQ(services.dialogs.size(), 2u) << "Save asks where to, as Save As does";
  EXPECT_EQ(services.dialogs[1].initialFolder, paths::Display(own));
  EXPECT_EQ(services.dialogs[1].fileName, "ruins.mdl");
  EXPECT_EQ(ModuleFileName, own / "ruins.mdl");
  EXPECT_FALSE(window->Modified);
  EXPECT_NE(ReadFile(own / "ruins.mdl").find("Text=new"), std::string::npos);
  EXPECT_EQ(folder.Read("modules/en/ruins.mdl"), original);
  EXPECT_EQ(services.messages.size(), 1u) << "said once, when opened";

  // The copy is the user's own, saved where it is.
  Table().SetCell(ModuleTable::kText, 0, "newer");
  window->Modified = true;
  Trigger(window->actSave);
  EXPECT_EQ(services.dialogs.size(), 2u);
  EXPECT_NE(ReadFile(own / "ruins.mdl").find("Text=newer"), std::string::npos);
}

TEST_F(EditorWindow, SaveWithoutAFileAsksForOneAndACancelKeepsTheChanges) {
  Trigger(window->actAddLine);
  EXPECT_TRUE(window->Modified);
  Trigger(window->actSave);
  ASSERT_EQ(services.dialogs.size(), 1u) << "Save As asks for the file";
  EXPECT_EQ(services.dialogs[0].fileName, "");
  EXPECT_TRUE(window->Modified);
  EXPECT_TRUE(fs::is_empty(folder.path()));
}

// An author's lines are written whatever the first row holds; only an empty table writes nothing.
TEST_F(EditorWindow, SaveAsWritesEveryTableWithTextInIt) {
  FillRows(2);
  ASSERT_TRUE(Table().Cell(ModuleTable::kFace, 0).empty());
  SaveAs("new.mdl");
  EXPECT_EQ(folder.Read("new.mdl"),
            "[1]\r\nLine=1\r\nFace=\r\nText=row 1\r\nGo=\r\nRes=\r\n"
            "[2]\r\nLine=2\r\nFace=\r\nText=row 2\r\nGo=\r\nRes=\r\n");
  EXPECT_FALSE(window->Modified);
  EXPECT_EQ(Title(), QStringLiteral("Браннох - new.mdl"));

  Trigger(window->actNew);
  Trigger(window->actAddLine);
  SaveAs("empty.mdl");
  EXPECT_FALSE(fs::exists(folder.path() / "empty.mdl")) << "nothing to write";
  EXPECT_EQ(ModuleFileName, folder.path() / "empty.mdl");
  EXPECT_FALSE(window->Modified);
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
                "[2]\r\nLine=\r\nFace=\r\nText=row 2\r\nGo=\r\nRes=\r\n" +
                "[3]\r\nLine=3\r\nFace=\r\nText=row 3\r\nGo=\r\nRes=\r\n" + tail);

  Open("mill.mdl");
  EXPECT_EQ(Table().RowCount(), 4) << "the row without a number is not read back";
  EXPECT_EQ(Table().Cell(ModuleTable::kText, 1), "");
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

  Table().SetRowCount(3);
  window->Modified = true;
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
  ModuleFileName = folder.path() / "blocked.mdl";
  Trigger(window->actSave);
  ASSERT_EQ(services.errors.size(), 1u);
  EXPECT_EQ(services.errors[0].rfind("Unable to write to ", 0), 0u) << services.errors[0];
  EXPECT_TRUE(window->Modified);
  EXPECT_EQ(folder.Read("kept.mdl"), Section(1, "1", "kept"));
}

TEST_F(EditorWindow, EditActsOnTheRowLastUnderThePointer) {
  FillRows(2);
  window->resize(830, 480);
  window->show();
  QWidget* cells = window->SG->viewport();
  const auto moveTo = [&](QPoint at) {
    QMouseEvent move(QEvent::MouseMove, at, cells->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(cells, &move);
  };
  moveTo(window->SG->visualRect(window->SG->model()->index(1, 2)).center());
  EXPECT_EQ(window->EditRow, 1);
  EXPECT_EQ(window->MouseCol, 2);

  moveTo(QPoint(10, cells->height() - 5));
  EXPECT_EQ(window->EditRow, -1) << "below the last row";
  EXPECT_EQ(window->MouseCol, -1);
  Application()->Title = "Новое имя"_cp;
  Trigger(window->actEdit);
  EXPECT_EQ(Title(), QStringLiteral("Новое имя")) << "at -1 Edit only renews the title";
}

TEST_F(EditorWindow, QuitHidesTheWindowInTheGameAndAsksInTheEditor) {
  FillRows(1);
  window->Modified = true;
  window->show();
  Trigger(window->actQuit);
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(services.questions.empty());
  EXPECT_EQ(Table().Cell(ModuleTable::kText, 0), "row 1") << "the table keeps its lines";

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
  EXPECT_FALSE(window->Modified);
  EXPECT_TRUE(fs::exists(folder.path() / "saved.mdl"));
  EXPECT_EQ(services.endCodes, std::vector<int>{0});

  window->show();
  window->Modified = true;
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
  ModuleFileName = folder.path() / "x.mdl";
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
  EXPECT_EQ(Title(), QStringLiteral("Браннох - x.mdl"));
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

}  // namespace
