// The module document: its history of steps, its clean point, and the files it opens and saves.
#include "editor/ModuleDocument.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Cp1251.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/SaveFile.h"
#include "tests/TestFolder.h"

namespace {

namespace fs = std::filesystem;

ModuleTable::Row Cells(const std::string& line, const std::string& text) {
  return {line, "NPC", text, "", ""};
}

// The texts of rows 0 to row count - 1, and the row count.
std::vector<std::string> Texts(const ModuleTable& table) {
  std::vector<std::string> texts;
  for (std::int32_t row = 0; row < table.RowCount(); ++row) {
    texts.push_back(table.Cell(ModuleTable::kLine, row) + ":" +
                    table.Cell(ModuleTable::kText, row));
  }
  return texts;
}

class Document : public ::testing::Test {
 protected:
  Document() {
    folder.Write("one.mdl", "[1]\r\nLine=1\r\nFace=NPC\r\nText=one\r\nGo=\r\nRes=\r\n");
    document.Open(folder.path() / "one.mdl");
  }
  QString UndoText() { return document.History().undoText(); }

  TestFolder folder;
  ModuleTable table;
  ModuleDocument document{table};
};

// Each case starts from one.mdl just opened: a line "1:one", not modified, no history.
TEST_F(Document, EveryChangeIsOneStepUndoneAndRedoneWhole) {
  struct Case {
    const char* name;
    std::function<void(ModuleDocument&)> act;
    std::vector<std::string> rows;
    bool modified;
    bool canUndo;
    bool canRedo;
  };
  const auto edit = [](const std::string& text) {
    return [text](ModuleDocument& d) { d.EditRow(0, Cells("1", text)); };
  };
  const auto undo = [](ModuleDocument& d) { d.History().undo(); };
  const auto redo = [](ModuleDocument& d) { d.History().redo(); };
  const Case cases[] = {
      {"the line editor's write-back", edit("two"), {"1:two"}, true, true, false},
      {"a write-back that changes nothing", edit("one"), {"1:one"}, false, false, false},
      {"add line", [](ModuleDocument& d) { d.AddLine(); }, {"1:one", "2:"}, true, true, false},
      {"undo to the clean point",
       [&](ModuleDocument& d) {
         edit("two")(d);
         undo(d);
       },
       {"1:one"},
       false,
       false,
       true},
      {"redo after undo",
       [&](ModuleDocument& d) {
         d.AddLine();
         undo(d);
         redo(d);
       },
       {"1:one", "2:"},
       true,
       true,
       false},
      {"a new step drops the redo",
       [&](ModuleDocument& d) {
         d.AddLine();
         undo(d);
         edit("three")(d);
       },
       {"1:three"},
       true,
       true,
       false},
      {"undo past a save",
       [&](ModuleDocument& d) {
         edit("two")(d);
         d.Save();
         undo(d);
       },
       {"1:one"},
       true,
       false,
       true},
      {"redo back to the save",
       [&](ModuleDocument& d) {
         edit("two")(d);
         d.Save();
         undo(d);
         redo(d);
       },
       {"1:two"},
       false,
       true,
       false},
      {"new starts a new history",
       [&](ModuleDocument& d) {
         edit("two")(d);
         d.New();
       },
       {":"},
       false,
       false,
       false},
      {"open starts a new history",
       [&](ModuleDocument& d) {
         d.AddLine();
         d.Open(folder.path() / "one.mdl");
       },
       {"1:one"},
       false,
       false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    folder.Write("one.mdl", "[1]\r\nLine=1\r\nFace=NPC\r\nText=one\r\nGo=\r\nRes=\r\n");
    document.Open(folder.path() / "one.mdl");
    c.act(document);
    EXPECT_EQ(Texts(table), c.rows);
    EXPECT_EQ(document.Modified(), c.modified);
    EXPECT_EQ(document.History().canUndo(), c.canUndo);
    EXPECT_EQ(document.History().canRedo(), c.canRedo);
  }
}

TEST_F(Document, StepsAreNamedByTheLineTheyChange) {
  document.EditRow(0, Cells("1", "two"));
  EXPECT_EQ(UndoText(), QStringLiteral("правка строки 1"));
  document.AddLine();
  EXPECT_EQ(UndoText(), QStringLiteral("новая строка 2"));
  document.History().undo();
  EXPECT_EQ(document.History().redoText(), QStringLiteral("новая строка 2"));
}

// A module with gaps left line 5 beyond the rows: the new rows bring it back as it was, and only
// an empty row gets its own number.
TEST_F(Document, AddLineNumbersItsRowUnlessALineIsThere) {
  folder.Write("gaps.mdl",
               "[1]\r\nLine=1\r\nText=one\r\n[2]\r\nLine=2\r\nText=two\r\n[5]\r\nLine=5\r\nText="
               "five\r\n");
  document.Open(folder.path() / "gaps.mdl");
  ASSERT_EQ(table.RowCount(), 3);
  document.AddLine();
  document.AddLine();
  EXPECT_EQ(Texts(table), (std::vector<std::string>{"1:one", "2:two", ":", "4:", "5:five"}));
  document.History().undo();
  document.History().undo();
  EXPECT_EQ(table.RowCount(), 3);
  EXPECT_EQ(table.Cell(ModuleTable::kLine, 3), "") << "the number given is taken back";
  EXPECT_EQ(table.Cell(ModuleTable::kText, 4), "five") << "the line beyond the rows stays";
}

// A row with text but no number is written with its own; a row with nothing in it as it is.
TEST_F(Document, SaveNumbersEveryRowWithText) {
  document.Change("rows", {{0, Cells("", "first")}, {1, {}}, {2, Cells("9", "third")}}, 3);
  document.Save();
  EXPECT_EQ(folder.Read("one.mdl"),
            "[1]\r\nLine=1\r\nFace=NPC\r\nText=first\r\nGo=\r\nRes=\r\n"
            "[2]\r\nLine=\r\nFace=\r\nText=\r\nGo=\r\nRes=\r\n"
            "[3]\r\nLine=9\r\nFace=NPC\r\nText=third\r\nGo=\r\nRes=\r\n");
  EXPECT_EQ(table.Cell(ModuleTable::kLine, 0), "") << "the table keeps what the author wrote";
}

// A new module's one blank row is no line yet: the first Add line makes it line 1.
TEST_F(Document, TheFirstLineOfANewModuleIsItsFirstRow) {
  document.New();
  document.AddLine();
  EXPECT_EQ(Texts(table), std::vector<std::string>{"1:"});
  EXPECT_EQ(UndoText(), QStringLiteral("новая строка 1"));
  document.AddLine();
  EXPECT_EQ(Texts(table), (std::vector<std::string>{"1:", "2:"}));
  document.History().undo();
  document.History().undo();
  EXPECT_EQ(Texts(table), std::vector<std::string>{":"});
}

// The blank row of a new module edited in the line editor, which has no field for N, is line 1
// at once, as its save would write it, so that the map and the checks see it; a row left with
// nothing in it stays no line.
TEST_F(Document, ARowEditedIntoALineGetsItsNumber) {
  document.New();
  document.EditRow(0, Cells("", "first"));
  EXPECT_EQ(Texts(table), std::vector<std::string>{"1:first"});
  EXPECT_EQ(UndoText(), QStringLiteral("правка строки 1"));
  document.EditRow(0, Cells("", "first"));
  EXPECT_EQ(UndoText(), QStringLiteral("правка строки 1")) << "the same line is no new step";
  document.History().undo();
  EXPECT_EQ(Texts(table), std::vector<std::string>{":"});
  document.EditRow(0, {"", "", "", "", ""});
  EXPECT_EQ(Texts(table), std::vector<std::string>{":"});
  EXPECT_FALSE(document.History().canUndo()) << "nothing changed";
}

TEST_F(Document, ANameOfNoFileOpensEmptyAndTheFirstSaveCreatesIt) {
  document.Open(folder.path() / "fresh.mdl");
  EXPECT_TRUE(document.NewFile());
  EXPECT_EQ(document.FileName(), folder.path() / "fresh.mdl");
  EXPECT_EQ(Texts(table), std::vector<std::string>{":"});
  document.AddLine();
  document.Save();
  EXPECT_FALSE(document.NewFile());
  const std::string written = folder.Read("fresh.mdl");
  EXPECT_TRUE(written.starts_with("[Main]\r\nName=\r\nVersion=1.0\r\n")) << written;
  EXPECT_TRUE(written.ends_with("[1]\r\nLine=1\r\nFace=\r\nText=\r\nGo=\r\nRes=\r\n")) << written;
}

TEST_F(Document, AFileThatCannotBeReadKeepsEverything) {
  document.EditRow(0, Cells("1", "changed"));
  fs::create_directory(folder.path() / "folder.mdl");
  for (const char* name : {"folder.mdl", "no-such-folder/x.mdl"}) {
    SCOPED_TRACE(name);
    EXPECT_THROW(document.Open(folder.path() / name), std::exception);
    EXPECT_EQ(document.FileName(), folder.path() / "one.mdl");
    EXPECT_EQ(Texts(table), std::vector<std::string>{"1:changed"});
    EXPECT_TRUE(document.History().canUndo());
  }
}

// A module too large to read is said to be so in the editor's language, and nothing changes.
TEST_F(Document, AModuleTooLargeToOpenIsSaidToBeSo) {
  document.EditRow(0, Cells("1", "changed"));
  const fs::path huge = folder.Write("huge.mdl", "");
  fs::resize_file(huge, files::kMaxFileSize + 1);
  try {
    document.Open(huge);
    ADD_FAILURE() << "opened";
  } catch (const Error& error) {
    EXPECT_EQ(error.what(), std::string("Не удалось открыть «"_cp) + paths::Display(huge) +
                                std::string("»: модуль больше 64 МБ"_cp));
  }
  EXPECT_EQ(Texts(table), std::vector<std::string>{"1:changed"});
}

// The Main section is read on Open and held; writing it changes that section of the file only.
TEST_F(Document, PropertiesAreReadOnOpenAndWrittenAtOnce) {
  EXPECT_EQ(document.Properties().Version, "1.0");
  EXPECT_EQ(document.Properties().Category, std::string("Приключение"_cp));
  module_file::Properties properties = document.Properties();
  properties.Name = "Mill";
  document.EditRow(0, Cells("1", "unsaved"));
  document.SetProperties(properties);
  EXPECT_EQ(document.Properties().Name, "Mill");
  EXPECT_TRUE(document.Modified()) << "the lines are not saved with the properties";
  const std::string file = folder.Read("one.mdl");
  EXPECT_NE(file.find("[Main]\r\nName=Mill\r\nVersion=1.0\r\n"), std::string::npos) << file;
  EXPECT_NE(file.find("Text=one"), std::string::npos);
  document.Open(folder.path() / "one.mdl");
  EXPECT_EQ(document.Properties(), properties);
}

// The file as the document last read or wrote it, against what is on disk now.
TEST_F(Document, KnowsWhenAnotherProgramChangedItsFile) {
  EXPECT_FALSE(document.ChangedOnDisk());
  const fs::path file = folder.path() / "one.mdl";
  folder.Write("one.mdl", "[1]\r\nLine=1\r\nFace=NPC\r\nText=two\r\nGo=\r\nRes=\r\n");
  EXPECT_TRUE(document.ChangedOnDisk());

  // Writing the Main section into their file does not make their lines ours: Save must still ask.
  module_file::Properties properties = document.Properties();
  properties.Name = "Mill";
  document.SetProperties(properties);
  EXPECT_TRUE(document.ChangedOnDisk());

  EXPECT_THROW(document.Save(), save_file::ChangedElsewhere);
  EXPECT_EQ(folder.Read("one.mdl").find("Text=one"), std::string::npos) << "nothing written";
  document.Save(Overwrite::kAnyway);
  EXPECT_FALSE(document.ChangedOnDisk());
  document.SetProperties(properties);
  EXPECT_FALSE(document.ChangedOnDisk()) << "our own write";
  fs::remove(file);
  EXPECT_TRUE(document.ChangedOnDisk());
  document.New();
  EXPECT_FALSE(document.ChangedOnDisk()) << "no file, nothing to change";
}

// The properties dialog writes Main back: a long value read cut would have been written cut.
// A NUL, which no saved value can hold, made every write of the properties fail.
TEST_F(Document, ANulInThePropertiesIsDroppedSoThatTheyCanBeWritten) {
  folder.Write("nul.mdl", std::string("[Main]\r\nName=Mi\0ll\r\n[1]\r\nLine=1\r\n", 33));
  document.Open(folder.path() / "nul.mdl");
  EXPECT_TRUE(document.DroppedNulInProperties());
  EXPECT_EQ(document.Properties().Name, "Mill");
  document.SetProperties(document.Properties());
  EXPECT_EQ(folder.Read("nul.mdl").find('\0'), std::string::npos);
  document.Open(folder.path() / "one.mdl");
  EXPECT_FALSE(document.DroppedNulInProperties());
}

TEST_F(Document, MainValuesAreReadWhole) {
  const std::string description(3000, 'd');
  folder.Write("long.mdl", "[Main]\r\nCDescription=" + description + "\r\n");
  document.Open(folder.path() / "long.mdl");
  EXPECT_EQ(document.Properties().CDescription, description);
}

}  // namespace
