// The editor's line editor, opened on a row of the editor window's table as a double click opens
// it. The dialog is modal: each test answers it from inside its event loop.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextLayout>
#include <QValidator>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/Spelling.h"
#include "editor/ModuleDocument.h"
#include "editor/SpellingMarks.h"
#include "editor/untLDEFix.h"
#include "editor/untLDEMain.h"
#include "editor/untWide.h"
#include "engine/ModuleTable.h"
#include "platform/Cp1251.h"
#include "tests/HelpWindow.h"
#include "tests/ModalDialog.h"
#include "tests/RecordingServices.h"
#include "tests/TestFolder.h"
#include "tools/drive/WindowInput.h"

namespace {

// The five cells of a table row. They are views and copy nothing, so the text behind them has to
// live until Fill has stored it in the table.
struct Row {
  std::string_view line, face, text, go, res;
};

// Copies the whole row, so that a later comparison catches a change in any column. The order is
// that of Row: line, face, text, go, res.
std::vector<std::string> Cells(const ModuleTable& table, std::int32_t row) {
  std::vector<std::string> cells;
  for (int c = 0; c < ModuleTable::kColumns; ++c) cells.push_back(table.Cell(c, row));
  return cells;
}

// Keeps a hidden field apart from a shown but empty one. It asks isHidden, which looks at the
// field itself, while isVisible would also depend on the windows around it.
std::optional<QString> Shown(const QLineEdit* edit) {
  if (edit->isHidden()) return std::nullopt;
  return edit->text();
}

// Delivers the key straight to the widget and returns when it has been handled, so the widget
// needs no focus. Only the press is sent, no release.
void Press(QWidget* widget, Qt::Key key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &press);
}

const QString kRussianText = QStringLiteral("Кто там?|Тишина.");

// Holds an editor window over a table of three rows. The order of the members matters: the folder
// and services are ready before the window is made, and the table before the document that refers
// to it.
class LineEditor : public ::testing::Test {
 protected:
  LineEditor() {
    window = std::make_unique<TfrmLDEMain>(document);
    window->resize(830, 480);
    window->show();
    // Three empty rows, so that tests can fill rows 0 to 2 in any order and leave others blank.
    Table().SetRowCount(3);
  }
  // Destroys the window, and with it the dialog it owns, while the document, table and services it
  // uses are still alive.
  ~LineEditor() override { window.reset(); }
  // An error reported during a test fails it, even when the test itself does not look at the
  // errors.
  void TearDown() override { EXPECT_TRUE(services.errors.empty()); }

  ModuleTable& Table() const { return window->SG->Table(); }
  // Null until EditLine has first opened on a row. After that the dialog remains a child of the
  // window between openings, so tests can reach it while it is closed.
  TfrmLDEFix* Dialog() const { return window->findChild<TfrmLDEFix*>(); }

  // Writes to the table itself. This does not mark the document as modified, so a test can tell
  // the dialog's changes from its own preparation.
  void Fill(std::int32_t row, const Row& cells) const {
    Table().SetCell(ModuleTable::kLine, row, std::string(cells.line));
    Table().SetCell(ModuleTable::kFace, row, std::string(cells.face));
    Table().SetCell(ModuleTable::kText, row, std::string(cells.text));
    Table().SetCell(ModuleTable::kGo, row, std::string(cells.go));
    Table().SetCell(ModuleTable::kRes, row, std::string(cells.res));
  }
  // EditLine returns only when the modal dialog has closed, so the answer is run from inside the
  // dialog's event loop. Checks placed after Edit therefore see the row as the closed dialog left
  // it. Some answers check the fields and do not close the dialog themselves.
  void Edit(std::int32_t row, const std::function<void(TfrmLDEFix&)>& answer) const {
    Answered<TfrmLDEFix>([this, row] { window->EditLine(row); }, answer);
  }

  // The editor's game folder, which the window takes when it is made.
  TestFolder folder;
  RecordingServices services;
  ModuleTable table;
  ModuleDocument document{table};
  std::unique_ptr<TfrmLDEMain> window;
};

TEST_F(LineEditor, IsAFixedDialogLaidOutAsDesigned) {
  // Made without an editor window or a row, so what is checked here is the state the dialog is
  // constructed in.
  TfrmLDEFix dialog;
  dialog.show();
  EXPECT_EQ(dialog.objectName(), QStringLiteral("frmLDEFix"));
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Редактор строки"));
  const Qt::WindowFlags flags = dialog.windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  for (const Qt::WindowType hint : {Qt::WindowContextHelpButtonHint, Qt::WindowMinimizeButtonHint,
                                    Qt::WindowMaximizeButtonHint}) {
    EXPECT_FALSE(flags.testFlag(hint)) << hint;
  }
  EXPECT_EQ(dialog.size(), QSize(635, 436)) << "619 x 420 inside margins of 8";
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
  EXPECT_EQ(dialog.Client->geometry(), QRect(8, 8, 619, 420));
  EXPECT_EQ(dialog.Edit1->font().family(), QStringLiteral("Tahoma"));
  EXPECT_EQ(dialog.Edit1->font().pixelSize(), 11);

  // An empty hint is checked too: such a control must have no tool tip of its own at this point.
  struct Control {
    QWidget* widget;
    QRect geometry;
    QString hint;
  };
  const Control controls[] = {
      {dialog.RadioGroup1, {0, 0, 81, 65}, QStringLiteral("Кто говорит?")},
      {dialog.GroupBox1, {88, 0, 529, 65}, QStringLiteral("Содержание диалога")},
      {dialog.Edit1, {16, 24, 465, 21}, {}},
      {dialog.BitBtn2, {488, 24, 27, 21}, {}},
      {dialog.RadioGroup2, {0, 72, 465, 281}, QStringLiteral("Результат диалога")},
      {dialog.GroupBox2, {472, 72, 145, 281}, QStringLiteral("Настройки диалога")},
      {dialog.LE1, {8, 32, 129, 21}, {}},
      {dialog.LE2, {8, 200, 129, 21}, {}},
      {dialog.LE3, {8, 248, 129, 21}, {}},
      {dialog.Panel1, {0, 352, 619, 68}, {}},
      {dialog.ComboBox1, {96, 12, 185, 21}, QStringLiteral("Выбрать значение строки перехода")},
      {dialog.Edit2, {288, 12, 49, 21}, {}},
      {dialog.Edit3, {288, 12, 329, 21}, {}},
      {dialog.BitBtn3, {0, 43, 99, 25}, QStringLiteral("Справка")},
      {dialog.BitBtn1, {416, 43, 99, 25}, QStringLiteral("Применить изменения")},
      {dialog.BitBtn4, {520, 43, 99, 25}, QStringLiteral("Отменить изменения")},
  };
  for (const Control& control : controls) {
    EXPECT_EQ(control.widget->geometry(), control.geometry)
        << control.widget->objectName().toStdString();
    EXPECT_EQ(control.widget->toolTip(), control.hint)
        << control.widget->objectName().toStdString();
  }
  EXPECT_EQ(dialog.Label3->pos(), QPoint(8, 16));
  EXPECT_EQ(dialog.Label4->pos(), QPoint(8, 184));
  EXPECT_EQ(dialog.Label5->pos(), QPoint(8, 232));
  EXPECT_EQ(dialog.Label2->pos(), QPoint(0, 16));
  EXPECT_EQ(dialog.Label2->text(), QStringLiteral("Строка перехода"));
  EXPECT_EQ(dialog.GroupBox2->title(), QStringLiteral("Настройки"));

  // Both fields start at (288, 12) and would overlap, so at most one may be shown. The first jump
  // kind, which leads nowhere, shows neither.
  EXPECT_TRUE(dialog.Edit2->isHidden());
  EXPECT_TRUE(dialog.Edit3->isHidden());
  EXPECT_EQ(dialog.RadioGroup1->Items(),
            QStringList({QStringLiteral("Герой"), QStringLiteral("NPC")}));
  EXPECT_EQ(dialog.RadioGroup1->ItemIndex(), 0);
  EXPECT_EQ(dialog.RadioGroup1->property("ItemIndex"), QVariant(0)) << "a script reads it";
  EXPECT_EQ(dialog.RadioGroup2->ItemIndex(), 0);
  EXPECT_EQ(dialog.RadioGroup2->Columns(), 3);
  EXPECT_FALSE(dialog.ComboBox1->isEditable());
  QStringList jumps;
  for (int i = 0; i < dialog.ComboBox1->count(); ++i) jumps << dialog.ComboBox1->itemText(i);
  EXPECT_EQ(jumps, QStringList({QStringLiteral("Пустая"), QStringLiteral("Переход на строку"),
                                QStringLiteral("Переход на приключение"),
                                QStringLiteral("Завершить приключение")}));
  // The three columns are filled from the top, seven kinds in each.
  EXPECT_EQ(dialog.RadioGroup2->Button(6)->x(), dialog.RadioGroup2->Button(0)->x());
  // 21 kinds in three columns make seven to a column: button 6 is the last of the first column and
  // button 7 the top of the second.
  EXPECT_GT(dialog.RadioGroup2->Button(7)->x(), dialog.RadioGroup2->Button(6)->x());
  EXPECT_EQ(dialog.RadioGroup2->Button(7)->y(), dialog.RadioGroup2->Button(0)->y());

  // A help window left open from before would satisfy the check below without the button doing
  // anything.
  CloseHelp();
  dialog.BitBtn3->click();
  EXPECT_NE(ShownHelp(), nullptr) << "Справка opens the author's guide";
  CloseHelp();
}

// Each kind, picked by the user, puts its key into the key field.
TEST_F(LineEditor, EachResultKindGivesItsKey) {
  // The position in this list is the index of the radio button, so the order has to match the
  // dialog's. Other tests rely on it too, such as 1 for "G+", 3 for "XP" and 14 for "I+".
  const std::pair<const char*, std::string_view> kinds[] = {
      {"Ничего не делать", ""},
      {"Добавить золото", "G+"},
      {"Забрать золото", "G-"},
      {"Добавить опыт", "XP"},
      {"Добавить скиллпоинт", "SP"},
      {"Добавить известность", "PP"},
      {"Улучшить умение", "SK"},
      {"Состояние квеста", "QQ"},
      {"Повысить репутацию", "R+"},
      {"Понизить репутацию", "R-"},
      {"Улучшить отношение", "V+"},
      {"Ухудшить отношение", "V-"},
      {"Выучить умение", "TS"},
      {"Выучить заклинание", "TM"},
      {"Дать предмет", "I+"},
      {"Взять предмет", "I-"},
      {"Опознать", "II"},
      {"Ремонтировать", "RI"},
      {"Торговать", "TI"},
      {"Лечить", "HP"},
      {"Начать бой", "BB"},
  };
  TfrmLDEFix dialog;
  dialog.show();
  ASSERT_EQ(dialog.RadioGroup2->Count(), static_cast<int>(std::size(kinds)));
  dialog.LE2->setText(QStringLiteral("10"));
  // Goes from the last kind to the first because a new dialog already has kind 0 selected. Clicked
  // first, it would change nothing; clicked last, it has to clear the "G+" left by kind 1.
  for (int item = static_cast<int>(std::size(kinds)) - 1; item >= 0; --item) {
    const auto& [caption, code] = kinds[item];
    QRadioButton* button = dialog.RadioGroup2->Button(item);
    EXPECT_EQ(button->text(), QString::fromUtf8(caption));
    button->click();
    EXPECT_EQ(dialog.RadioGroup2->ItemIndex(), item);
    EXPECT_EQ(dialog.LE1->text(), QString::fromLatin1(code)) << caption;
  }
  EXPECT_EQ(dialog.LE2->text(), QStringLiteral("10")) << "the parameters stay";
}

TEST_F(LineEditor, ShowsTheRowUnderThePointer) {
  // One row and what the dialog must show for it. Speaker, jump and result are indexes of the
  // choices, and a result of -1 means that no kind is selected. Line and adventure tell a hidden
  // field from an empty one.
  struct Case {
    Row row;
    int speaker;
    int jump;
    std::optional<QString> line, adventure;  // the jump's fields, none when hidden
    int result;
    QString key, main, extra;
  };
  const auto none = std::nullopt;
  const auto q = [](const char* text) { return QString::fromUtf8(text); };
  // A result is its two-letter key, then the main value up to the first bar, then the rest as the
  // extra value: "I+5|2|x" gives "I+", "5" and "2|x". Case counts, so "герой" is not the hero and
  // "g+" selects no kind, though its parts are still shown. A module jump may begin with "#" or
  // "*".
  const Case cases[] = {
      {{"3", "Герой"_cp, "Кто там?|Тишина."_cp, "12", "G+10|20"},
       0,
       1,
       q("12"),
       none,
       1,
       q("G+"),
       q("10"),
       q("20")},
      // The jump and the result as the game reads them: "-2" leads nowhere, blanks around a
      // code are no part of it.
      {{"3", "герой"_cp, "", "-2", "I+5|2|x"}, 1, 0, none, none, 14, q("I+"), q("5"), q("2|x")},
      {{"3", "", "", "-1", "G+"}, 1, 3, none, none, 1, q("G+"), q(""), q("")},
      {{"3", "NPC", "", "", "g+10"}, 1, 0, none, none, -1, q("g+"), q("10"), q("")},
      {{"3", "Герой"_cp, "", "#forest", " G+5"},
       0,
       2,
       none,
       q("forest"),
       1,
       q("G+"),
       q("5"),
       q("")},
      {{"3", "Герой"_cp, "", "*лес"_cp, "X"}, 0, 2, none, q("лес"), -1, q("X"), q(""), q("")},
      // Fields the row does not set start empty, whatever was there before.
      {{"3", "Герой"_cp, "", "5", ""}, 0, 1, q("5"), none, 0, q(""), q(""), q("")},
  };
  // Opens the dialog once so that it exists, which lets the loop put old values into its fields
  // before each case.
  Edit(0, [](TfrmLDEFix&) {});
  ASSERT_NE(Dialog(), nullptr);
  for (const Case& c : cases) {
    Fill(2, c.row);
    const std::vector<std::string> before = Cells(Table(), 2);
    // Leftovers planted in the closed dialog. Any of them still there after opening would show
    // that a field was not set for the new row.
    Dialog()->LE1->setText(QStringLiteral("old key"));
    Dialog()->LE2->setText(QStringLiteral("old main"));
    Dialog()->LE3->setText(QStringLiteral("old extra"));
    const std::string what =
        std::string(c.row.face) + " " + std::string(c.row.go) + " " + std::string(c.row.res);
    Edit(2, [&](TfrmLDEFix& dialog) {
      EXPECT_EQ(dialog.RadioGroup1->ItemIndex(), c.speaker) << what;
      EXPECT_EQ(dialog.Edit1->text(), cp1251::ToUnicode(c.row.text)) << what;
      EXPECT_EQ(dialog.ComboBox1->currentIndex(), c.jump) << what;
      EXPECT_EQ(Shown(dialog.Edit2), c.line) << what;
      EXPECT_EQ(Shown(dialog.Edit3), c.adventure) << what;
      EXPECT_EQ(dialog.RadioGroup2->ItemIndex(), c.result) << what;
      EXPECT_EQ(dialog.LE1->text(), c.key) << what;
      EXPECT_EQ(dialog.LE2->text(), c.main) << what;
      EXPECT_EQ(dialog.LE3->text(), c.extra) << what;
    });
    // Opening a row and leaving it without "Готово" must neither tidy up its text nor mark the
    // document as changed.
    EXPECT_EQ(Cells(Table(), 2), before) << what;
    EXPECT_FALSE(window->Modified()) << what;
  }
}

// A row with every kind of jump and result, then a row with none: nothing of the first reaches
// the second, not even once the author picks a kind whose field the first row filled.
TEST_F(LineEditor, ARowWithoutAJumpOrAResultStartsWithEmptyFields) {
  // Between them these rows fill the line field, the module field, the key and both parameters,
  // and also set kinds with no field and keys with no button.
  const Row filled[] = {
      {"1", "Герой"_cp, "", "7", "G+9"},
      {"1", "Герой"_cp, "", "*лес"_cp, "G+2|5"},
      {"1", "Герой"_cp, "", "#forest", "I+5|2|x"},
      {"1", "NPC", "", "-1", "g+10"},
      {"1", "NPC", "", "", "X"},
  };
  for (const Row& first : filled) {
    const std::string what = std::string(first.go) + " " + std::string(first.res);
    Fill(0, first);
    Fill(1, {"2", "Герой"_cp, "", "", ""});
    // The first row is accepted rather than cancelled, so its values have gone the whole way
    // through the dialog before the empty row is opened.
    Edit(0, [](TfrmLDEFix& dialog) { dialog.BitBtn1->click(); });
    Edit(1, [&](TfrmLDEFix& dialog) {
      for (const QLineEdit* field :
           {dialog.Edit2, dialog.Edit3, dialog.LE1, dialog.LE2, dialog.LE3}) {
        EXPECT_EQ(field->text(), QString()) << what << ": " << field->objectName().toStdString();
      }
      dialog.ComboBox1->setCurrentIndex(1);
      // Setting the index from code does not emit activated, which Qt keeps for a choice made by
      // the user, so the test emits it to have the dialog react as to a real choice.
      dialog.ComboBox1->activated(1);
      dialog.RadioGroup2->Button(1)->click();
      dialog.BitBtn1->click();
    });
    // A line jump with no number is written as no jump at all, and a kind with no parameters as
    // its bare key.
    EXPECT_EQ(Table().Cell(ModuleTable::kGo, 1), "") << what;
    EXPECT_EQ(Table().Cell(ModuleTable::kRes, 1), "G+") << what;
  }
}

// Enter in a field of one line is "Готово", as in any dialog with a default button.
TEST_F(LineEditor, EnterInAOneLineFieldIsDone) {
  Fill(0, {"1", "Герой"_cp, "Привет"_cp, "3", "G+1"});
  // Each field gets a "0" added in its own opening of the dialog, and Enter has to save it. The
  // changes add up in the row: "Привет0", "30" and, from "G+1", "G+10".
  for (const char* field : {"Edit1", "Edit2", "LE2"}) {
    Edit(0, [&](TfrmLDEFix& dialog) {
      auto* edit = dialog.findChild<QLineEdit*>(QString::fromLatin1(field));
      edit->setFocus();
      edit->setText(edit->text() + QStringLiteral("0"));
      Press(edit, Qt::Key_Return);
      EXPECT_FALSE(dialog.isVisible()) << field << ": closed by Enter";
    });
  }
  EXPECT_EQ(Cells(Table(), 0), (std::vector<std::string>{"1", std::string("Герой"_cp),
                                                         std::string("Привет0"_cp), "30", "G+10"}));
}

// Every tip of the dialog, the pointer anywhere on its control, stands clear of the two buttons.
TEST_F(LineEditor, NoToolTipCoversDoneOrCancel) {
  // The jump to a module that is not in the folder matters here: it shows the module field and
  // gives it a tool tip, the note that there is no such module yet.
  Fill(0, {"1", "Герой"_cp, "", "*мельница"_cp, ""});
  Edit(0, [](TfrmLDEFix& dialog) {
    // Button positions are turned into screen coordinates, since the tip is compared by its own
    // position on the screen.
    const QRect done(dialog.BitBtn1->mapToGlobal(QPoint()), dialog.BitBtn1->size());
    const QRect cancel(dialog.BitBtn4->mapToGlobal(QPoint()), dialog.BitBtn4->size());
    const auto* tip = dialog.findChild<QLabel*>(QStringLiteral("TipAbove"));
    ASSERT_NE(tip, nullptr);
    for (QWidget* control :
         {static_cast<QWidget*>(dialog.Edit3), static_cast<QWidget*>(dialog.ComboBox1),
          static_cast<QWidget*>(dialog.RadioGroup2)}) {
      const QString name = control->objectName();
      // Two opposite corners, two pixels inside the control, stand for the extremes of where the
      // pointer can be.
      for (const QPoint at : {QPoint(2, 2), QPoint(control->width() - 2, control->height() - 2)}) {
        // The tool tip event is sent directly, so the test waits for no hover delay and does not
        // move the pointer.
        QHelpEvent help(QEvent::ToolTip, at, control->mapToGlobal(at));
        QCoreApplication::sendEvent(control, &help);
        ASSERT_TRUE(tip->isVisible()) << name.toStdString();
        EXPECT_EQ(tip->text(), control->toolTip());
        const QRect shown(tip->pos(), tip->size());
        EXPECT_FALSE(shown.intersects(done)) << name.toStdString();
        EXPECT_FALSE(shown.intersects(cancel)) << name.toStdString();
      }
    }
    // The result group was the last control asked, so its tip is the one still showing.
    EXPECT_EQ(tip->text(), QStringLiteral("Результат диалога"));
    dialog.BitBtn4->click();
  });
}

TEST_F(LineEditor, OpensModallyOverTheEditorOnlyOnARow) {
  window->EditLine(-1);
  EXPECT_EQ(Dialog(), nullptr) << "no dialog over no row";

  Fill(1, {"2", "Герой"_cp, "", "", ""});
  // Allows two pixels of difference, across and down together, because centres of windows with
  // even and odd sizes cannot always coincide.
  const auto centred = [this](const TfrmLDEFix& dialog) {
    EXPECT_LE((dialog.geometry().center() - window->geometry().center()).manhattanLength(), 2);
  };
  Edit(1, [&](TfrmLDEFix& dialog) {
    EXPECT_EQ(dialog.parentWidget(), window.get());
    EXPECT_TRUE(dialog.isModal());
    centred(dialog);
  });
  // Remembered to check that the second opening uses the same dialog and merely moves it to the
  // editor's new place.
  TfrmLDEFix* first = Dialog();
  // Opened again, over the editor where it is now, at the same place on it.
  window->move(window->pos() + QPoint(40, 30));
  Edit(1, [&](TfrmLDEFix& dialog) {
    EXPECT_EQ(&dialog, first) << "made once";
    centred(dialog);
  });
}

// "Готово" without a change writes the row back as the game reads it.
TEST_F(LineEditor, DoneWritesTheFieldsBackIntoTheRow) {
  // The row as filled, and the three cells that may come back in another form. The line number and
  // the text must return as they were.
  struct Case {
    Row row;
    std::string_view face, go, res;
  };
  // Rewritten forms: any speaker but the exact "Герой" becomes "NPC", and a module jump marked "#"
  // gets "*". A key the dialog has no button for, such as "g+", is kept as it was.
  const Case cases[] = {
      {{"77", "Герой"_cp, "Кто там?|Тишина."_cp, "12", "G+10"}, "Герой"_cp, "12", "G+10"},
      {{"77", "герой"_cp, "", "", "G+10|20"}, "NPC", "", "G+10|20"},
      {{"77", "NPC", "", "-1", ""}, "NPC", "-1", ""},
      {{"77", "Герой"_cp, "", "#forest", "g+10"}, "Герой"_cp, "*forest", "g+10"},
      {{"77", "", "", "*лес"_cp, "I+5|2|x"}, "NPC", "*лес"_cp, "I+5|2|x"},
  };
  for (const Case& c : cases) {
    Fill(1, c.row);
    // An earlier case may have changed the document, so it is marked clean again for Modified to
    // speak of this case alone.
    document.History().setClean();
    const std::vector<std::string> before = Cells(Table(), 1);
    Edit(1, [](TfrmLDEFix& dialog) { dialog.BitBtn1->click(); });
    const std::vector<std::string> expected = {"77", std::string(c.face), std::string(c.row.text),
                                               std::string(c.go), std::string(c.res)};
    EXPECT_EQ(Cells(Table(), 1), expected) << c.row.go << " " << c.row.res;
    EXPECT_EQ(window->Modified(), expected != before) << "a change only when the row changed";
    // Reads the cell through the grid's model as well, since a write that reached only the table
    // could leave the old text on the screen.
    EXPECT_EQ(window->SG->model()->index(1, ModuleTable::kGo).data().toString(),
              cp1251::ToUnicode(c.go))
        << "the grid shows the row as written";
  }
}

TEST_F(LineEditor, TheUsersChoicesAreWrittenBack) {
  Fill(0, {"1", "Герой"_cp, "Привет"_cp, "", "G+10|20"});
  Edit(0, [](TfrmLDEFix& dialog) {
    dialog.RadioGroup1->Button(1)->click();
    dialog.Edit1->setText(QStringLiteral("Прощай"));
    // Each arrow key moves the closed list by one kind: Down from none to a line jump, twice more
    // to the end of the adventure, then Up to the module jump.
    Press(dialog.ComboBox1, Qt::Key_Down);
    EXPECT_FALSE(dialog.Edit2->isHidden()) << "a line jump";
    EXPECT_TRUE(dialog.Edit3->isHidden());
    Press(dialog.ComboBox1, Qt::Key_Down);
    Press(dialog.ComboBox1, Qt::Key_Down);
    EXPECT_TRUE(dialog.Edit2->isHidden()) << "the end of the adventure";
    EXPECT_TRUE(dialog.Edit3->isHidden());
    Press(dialog.ComboBox1, Qt::Key_Up);
    EXPECT_TRUE(dialog.Edit2->isHidden()) << "a jump to an adventure";
    EXPECT_FALSE(dialog.Edit3->isHidden());
    dialog.Edit3->setText(QStringLiteral("мельница"));
    dialog.RadioGroup2->Button(3)->click();
    EXPECT_EQ(dialog.LE1->text(), QStringLiteral("XP"));
    dialog.LE2->setText(QStringLiteral("50"));
    // The row began with the extra value 20. Cleared, it must also take its bar with it, so the
    // cell reads "XP50".
    dialog.LE3->clear();
    dialog.BitBtn1->click();
  });
  EXPECT_EQ(Cells(Table(), 0), (std::vector<std::string>{"1", "NPC", std::string("Прощай"_cp),
                                                         std::string("*мельница"_cp), "XP50"}));
  EXPECT_TRUE(window->Modified());
  EXPECT_EQ(window->SG->model()->index(0, ModuleTable::kText).data().toString(),
            QStringLiteral("Прощай"));
}

TEST_F(LineEditor, TheJumpFieldsOfferTheLinesAndTheModulesThereAre) {
  // Two modules, one of them in a subfolder, and a file with another extension that must not be
  // offered.
  folder.Write("modules/ru/forest.mdl", "");
  folder.Write("modules/ru/caves/deep.mdl", "");
  folder.Write("modules/ru/notes.txt", "");
  Fill(0, {"1", "NPC", "Работы в городе нет, стража гонит.|Иди в лес."_cp, "", ""});
  Fill(2, {"3", "Герой"_cp, "Да"_cp, "1", ""});
  Edit(2, [](TfrmLDEFix& dialog) {
    const QAbstractItemModel* lines = dialog.Edit2->completer()->model();
    ASSERT_EQ(lines->rowCount(), 2) << "the row without a number is no line";
    // The entry is the number, a dash and the beginning of the speech. The speech is cut after a
    // whole word, and the part behind the bar is not shown.
    EXPECT_EQ(lines->index(0, 0).data().toString(),
              QStringLiteral("1 — Работы в городе нет, стража…"));
    EXPECT_EQ(lines->index(1, 0).data().toString(), QStringLiteral("3 — Да"));
    // The popup shows the whole entry, but completion works on another role that holds only the
    // number. Otherwise choosing a line would put its speech into the jump field.
    EXPECT_EQ(lines->index(1, 0).data(dialog.Edit2->completer()->completionRole()).toString(),
              QStringLiteral("3"))
        << "a completion fills in the number alone";
    dialog.BitBtn4->click();
  });
  Fill(1, {"2", "NPC", "— Входи."_cp, "", ""});
  Edit(2, [](TfrmLDEFix& dialog) {
    EXPECT_EQ(dialog.Edit2->completer()->model()->index(1, 0).data().toString(),
              QStringLiteral("2 — Входи."))
        << "a speech's own dash is not doubled";
    // The validator takes its text and cursor position by reference, so both have to be variables.
    // Letters and a minus sign are refused outright rather than treated as unfinished input.
    QString typed = QStringLiteral("7x");
    int at = 2;
    EXPECT_EQ(dialog.Edit2->validator()->validate(typed, at), QValidator::Invalid);
    typed = QStringLiteral("-1");
    EXPECT_EQ(dialog.Edit2->validator()->validate(typed, at), QValidator::Invalid)
        << "the end of the adventure is a kind of its own";

    const QAbstractItemModel* modules = dialog.Edit3->completer()->model();
    QStringList names;
    for (int row = 0; row < modules->rowCount(); ++row) {
      names << modules->index(row, 0).data().toString();
    }
    // Names are relative to the language's module folder, without the extension and with a
    // backslash between folders, whatever separator the system uses.
    EXPECT_EQ(names, QStringList({QStringLiteral("caves\\deep"), QStringLiteral("forest")}));
    // Differs from forest.mdl only in case and still counts as present, so no note appears. A name
    // with no file gets the note as its tool tip.
    dialog.Edit3->setText(QStringLiteral("Forest"));
    EXPECT_EQ(dialog.Edit3->toolTip(), QString());
    dialog.Edit3->setText(QStringLiteral("мельница"));
    EXPECT_EQ(dialog.Edit3->toolTip(), QStringLiteral("Модуля «мельница» пока нет"));
    dialog.BitBtn4->click();
  });
}

// Clicks the jump kind Index in the list of jump kinds, as a person does, each step shown before
// the next.
void ChooseJumpKind(TfrmLDEFix& dialog, int index) {
  const auto click = [](QWidget* widget, QPoint at) {
    // The aim comes with a reason when the point cannot be clicked, so an empty refusal means that
    // nothing prevents the click.
    const window_input::Aim aim = window_input::AimAt(widget, at);
    EXPECT_EQ(aim.refusal.toStdString(), "") << widget->objectName().toStdString();
    window_input::Click(aim);
  };
  // The dialog has to be the active window for the fields to take the focus. Events are processed
  // after each step, since showing, hiding and focus changes depend on them.
  dialog.activateWindow();
  QCoreApplication::processEvents();
  click(dialog.ComboBox1, dialog.ComboBox1->rect().center());
  QCoreApplication::processEvents();
  QAbstractItemView* kinds = dialog.ComboBox1->view();
  ASSERT_TRUE(kinds->isVisible()) << "the list of jump kinds";
  // The list is a separate popup, so the entry's place is worked out in the popup's own viewport
  // and not in the combo box.
  click(kinds->viewport(), kinds->visualRect(kinds->model()->index(index, 0)).center());
  QCoreApplication::processEvents();
  ASSERT_FALSE(kinds->isVisible());
  ASSERT_EQ(dialog.ComboBox1->currentIndex(), index);
}

// A line jump chosen with the mouse from the list of jump kinds gives the line field the keys, its
// list of lines closed, over nothing of the dialog; typing opens the list, and so does Down, in
// the dialog's font.
TEST_F(LineEditor, TheListOfLinesOpensOnlyWhenTheAuthorOpensIt) {
  Fill(0, {"1", "NPC", "Работы в городе нет."_cp, "", ""});
  Fill(1, {"2", "Герой"_cp, "Уйти"_cp, "-1", ""});
  Fill(2, {"3", "NPC", "Стража."_cp, "", ""});
  Edit(0, [](TfrmLDEFix& dialog) {
    ChooseJumpKind(dialog, 1);

    QAbstractItemView* lines = dialog.Edit2->completer()->popup();
    EXPECT_FALSE(lines->isVisible()) << "not opened by itself";
    EXPECT_TRUE(dialog.Edit2->hasFocus());
    // The buttons must be clickable at their centres, which they would not be if the list of lines
    // lay over them.
    for (QWidget* button : std::initializer_list<QWidget*>{dialog.BitBtn1, dialog.BitBtn4}) {
      EXPECT_EQ(window_input::AimAt(button, button->rect().center()).refusal.toStdString(), "")
          << button->objectName().toStdString();
    }

    window_input::Type(Qt::Key_1, QStringLiteral("1"));
    EXPECT_TRUE(lines->isVisible()) << "typing a number lists the lines it begins";
    EXPECT_EQ(lines->font(), dialog.font());
    window_input::Type(Qt::Key_Escape, QString());
    EXPECT_FALSE(lines->isVisible());
    EXPECT_TRUE(dialog.isVisible()) << "Esc closed the list only";
    // Empties the field first, so that Down has no typed digits to filter by and offers all three
    // lines.
    window_input::Type(Qt::Key_Backspace, QString());
    window_input::Type(Qt::Key_Down, QString());
    EXPECT_TRUE(lines->isVisible()) << "Down lists every line";
    EXPECT_EQ(dialog.Edit2->completer()->completionCount(), 3);
    window_input::Type(Qt::Key_Escape, QString());
  });
}

// A jump to a module chosen with the mouse gives the module field the keys as the line jump gives
// the line field them: the name typed goes there, not into the list of jump kinds.
TEST_F(LineEditor, TheModuleFieldTakesTheKeysOfAModuleJumpChosen) {
  Fill(0, {"1", "Герой"_cp, "Уйти"_cp, "", ""});
  Edit(0, [](TfrmLDEFix& dialog) {
    ChooseJumpKind(dialog, 2);
    EXPECT_TRUE(dialog.Edit3->hasFocus());
    // Works for the letters a to z only, because Qt's key codes follow the alphabet: "m" is 12
    // after "a" and so becomes Key_A + 12.
    for (const QChar letter : QStringLiteral("mill")) {
      window_input::Type(static_cast<Qt::Key>(Qt::Key_A + (letter.unicode() - u'a')), letter);
    }
    EXPECT_EQ(dialog.Edit3->text(), QStringLiteral("mill"));
    // Had the letters gone to the list of jump kinds, they could have changed the selected kind or
    // left the name empty.
    EXPECT_EQ(dialog.ComboBox1->currentIndex(), 2);
    dialog.BitBtn4->click();
  });
}

// The line field had the keys when the dialog last closed; on a row without a jump it is hidden,
// and the dialog opens on the field it opens on the first time, which takes the letter typed.
TEST_F(LineEditor, OpensWithTheKeysInAFieldShownForTheRow) {
  Fill(0, {"1", "NPC", "", "", ""});
  Fill(1, {"2", "NPC", "", "", ""});
  const QWidget* first = nullptr;
  Edit(0, [&](TfrmLDEFix& dialog) {
    dialog.activateWindow();
    // The focus widget belongs to the active window, so the activation has to be processed before
    // it is read.
    QCoreApplication::processEvents();
    first = QApplication::focusWidget();
    ChooseJumpKind(dialog, 1);
    EXPECT_TRUE(dialog.Edit2->hasFocus());
    dialog.BitBtn4->click();
  });
  // Without this, a missing focus in both openings would compare null with null and pass.
  ASSERT_NE(first, nullptr);
  Edit(1, [&](TfrmLDEFix& dialog) {
    dialog.activateWindow();
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog.Edit2->isHidden());
    EXPECT_EQ(QApplication::focusWidget(), first);
    // Goes through the keyboard input rather than setText, so the letter arrives only if the text
    // field really has the keys.
    window_input::Type(Qt::Key_A, QStringLiteral("a"));
    EXPECT_EQ(dialog.Edit1->text(), QStringLiteral("a"));
    dialog.BitBtn4->click();
  });
}

TEST_F(LineEditor, CancelAndTheCloseBoxChangeNothing) {
  // Two ways to leave without saving, the cancel button and closing the window, held to the same
  // result.
  const std::function<void(TfrmLDEFix&)> closers[] = {
      [](TfrmLDEFix& dialog) { dialog.BitBtn4->click(); },
      [](TfrmLDEFix& dialog) { dialog.close(); },
  };
  Fill(0, {"1", "Герой"_cp, "Привет"_cp, "12", "G+10|20"});
  const std::vector<std::string> before = Cells(Table(), 0);
  for (const auto& closeDialog : closers) {
    Edit(0, [&](TfrmLDEFix& dialog) {
      // Changes the speaker, the text, the jump and the result, so that a stray write of any one
      // of them would show in the row.
      dialog.RadioGroup1->Button(1)->click();
      dialog.Edit1->setText(QStringLiteral("Прощай"));
      dialog.ComboBox1->setCurrentIndex(3);
      dialog.RadioGroup2->Button(0)->click();
      closeDialog(dialog);
      EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_EQ(Cells(Table(), 0), before);
    EXPECT_FALSE(window->Modified());
  }
}

// The text editor shows a bar as a line break and writes any line break back as a bar.
TEST_F(LineEditor, TheTextEditorTurnsBarsIntoLineBreaksAndBack) {
  Fill(0, {"1", "Герой"_cp, "Кто там?|Тишина."_cp, "", ""});
  // Two modal dialogs are nested here: the text editor is opened and answered while the line
  // editor is still running its own event loop.
  Edit(0, [&](TfrmLDEFix& lineEditor) {
    const auto openText = [&] { lineEditor.BitBtn2->click(); };
    Answered<TfrmWide>(openText, [&](TfrmWide& wide) {
      EXPECT_EQ(wide.objectName(), QStringLiteral("frmWide"));
      EXPECT_EQ(wide.windowTitle(), QStringLiteral("Редактор текста"));
      EXPECT_EQ(wide.parentWidget(), &lineEditor);
      EXPECT_EQ(wide.size(), QSize(547, 332)) << "531 x 316 inside margins of 8";
      EXPECT_EQ(wide.RE->geometry(), QRect(0, 0, 529, 282));
      EXPECT_EQ(wide.RE->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
      EXPECT_EQ(wide.RE->toPlainText(), QStringLiteral("Кто там?\nТишина."));
      // An edit made only to be thrown away: "Отмена" must leave the line editor's field with its
      // bars as before.
      wide.RE->setPlainText(QStringLiteral("Раз"));
      wide.BitBtn4->click();
    });
    EXPECT_EQ(lineEditor.Edit1->text(), kRussianText) << "Отмена keeps the text";

    Answered<TfrmWide>(openText, [](TfrmWide& wide) {
      CloseHelp();
      wide.BitBtn3->click();
      EXPECT_NE(ShownHelp(), nullptr) << "Справка opens the author's guide";
      EXPECT_EQ(ShownHelp()->parentWidget(), &wide) << "so that it takes input beside the dialog";
      CloseHelp();
      wide.RE->setPlainText(QStringLiteral("Раз\nдва"));
      // Four kinds of break are entered: a newline, the Unicode line separator, a carriage return
      // with newline, and a lone carriage return. Each must become one bar, so the five words end
      // up with four bars between them.
      QTextCursor end(wide.RE->document());
      end.movePosition(QTextCursor::End);
      end.insertText(QString(QChar(QChar::LineSeparator)) + QStringLiteral("три\r\nчетыре\rпять"));
      wide.BitBtn1->click();
    });
    EXPECT_EQ(lineEditor.Edit1->text(), QStringLiteral("Раз|два|три|четыре|пять"));
  });
  // "Готово" in the text editor changes only the field of the line editor. The row is written by
  // the line editor's own button, which was not pressed.
  EXPECT_EQ(Table().Cell(ModuleTable::kText, 0), "Кто там?|Тишина."_cp) << "nothing written";
}

}  // namespace

namespace {

// A letter the code page lacks would be written as "?": "Готово" says so and writes nothing.
TEST_F(LineEditor, ALetterTheCodePageLacksIsNotWritten) {
  Fill(0, {"1", "NPC", "Волк"_cp, "", ""});
  Edit(0, [&](TfrmLDEFix& dialog) {
    // The first letter, O with a macron, has no place in Windows-1251, while the rest of the word
    // has.
    dialog.Edit1->setText(QStringLiteral("Ōkami"));
    dialog.BitBtn1->click();
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_NE(services.messages[0].find("нет в Windows-1251"_cp), std::string::npos);
    EXPECT_TRUE(dialog.isVisible()) << "the author changes the text first";
    // The refused text can be corrected in the same dialog, and the second "Готово" then closes it
    // and writes the row.
    dialog.Edit1->setText(QStringLiteral("Оками"));
    dialog.BitBtn1->click();
    EXPECT_FALSE(dialog.isVisible());
  });
  EXPECT_EQ(Table().Cell(ModuleTable::kText, 0), "Оками"_cp);
}

}  // namespace

namespace {

// The entries of a pop-up menu by their captions, the separator as "-".
QStringList Captions(const QMenu& menu) {
  QStringList captions;
  for (const QAction* action : menu.actions()) {
    captions.push_back(action->isSeparator() ? QStringLiteral("-") : action->text());
  }
  return captions;
}

// Looks for the exact caption and returns null when there is none, so a caller has to make sure
// that the entry is there before triggering it.
QAction* Entry(const QMenu& menu, const QString& caption) {
  for (QAction* action : menu.actions()) {
    if (action->text() == caption) return action;
  }
  return nullptr;
}

}  // namespace

// The text editor underlines the words the dictionary lacks as the author types, and its pop-up
// menu offers the dictionary's suggestions and «Добавить в словарь» above its own entries.
TEST(SpellingMarks, TheTextEditorUnderlinesAWrongWordAndMendsIt) {
  RecordingServices services;
  TfrmWide wide;
  wide.RE->setPlainText(QStringLiteral("Стой! Превет,\n{Браннох|брат}."));
  // Collects the words marked in one paragraph. The marks are read from the paragraph's layout,
  // where formatting for display is kept apart from the text, and only red spell-check underlines
  // count.
  const auto underlined = [&](int blockNumber) {
    QStringList words;
    const QTextBlock block = wide.RE->document()->findBlockByNumber(blockNumber);
    for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
      if (range.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline &&
          range.format.underlineColor() == Qt::red) {
        words.push_back(block.text().mid(range.start, range.length));
      }
    }
    return words;
  };
  EXPECT_EQ(underlined(0), QStringList{QStringLiteral("Превет")});
  EXPECT_EQ(underlined(1), QStringList{QStringLiteral("Браннох")}) << "each variant checked";

  QTextCursor inWord(wide.RE->document());
  // "Стой! " takes six characters, so the wrong word spans positions 6 to 12, and 8 is inside it.
  inWord.setPosition(8);
  // The menu is asked for at a point in the editor, as a right click would do, and the caller has
  // to delete it.
  std::unique_ptr<QMenu> menu(
      spelling_marks::MenuAt(wide.RE, wide.RE->cursorRect(inWord).center()));
  const QStringList captions = Captions(*menu);
  ASSERT_TRUE(captions.contains(QStringLiteral("Привет"))) << captions.join(u',').toStdString();
  // The separator divides the spelling entries from the editor's own, so the entry for adding a
  // word has to come before it.
  EXPECT_LT(captions.indexOf(QStringLiteral("Добавить в словарь")),
            captions.indexOf(QStringLiteral("-")));
  Entry(*menu, QStringLiteral("Привет"))->trigger();
  EXPECT_EQ(wide.RE->toPlainText(), QStringLiteral("Стой! Привет,\n{Браннох|брат}."));
  EXPECT_TRUE(underlined(0).isEmpty());

  // The word begins after the brace at the start of the second paragraph, so three characters on
  // is inside it.
  inWord.setPosition(wide.RE->document()->findBlockByNumber(1).position() + 3);
  menu.reset(spelling_marks::MenuAt(wide.RE, wide.RE->cursorRect(inWord).center()));
  Entry(*menu, QStringLiteral("Добавить в словарь"))->trigger();
  EXPECT_TRUE(underlined(1).isEmpty());
  // Opened as binary so that line ends are compared as stored. The whole file is compared, which
  // means that the added word must be its only content.
  std::ifstream words(spelling::UserWordsFile(), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(words), {}), "Браннох\n")
      << "kept in the user's dictionary";
  EXPECT_TRUE(services.messages.empty()) << "the dictionary is there";
}

// The line editor's one-line text field offers the same.
TEST(SpellingMarks, TheLineFieldOffersSuggestions) {
  RecordingServices services;
  QLineEdit field;
  // Connects a plain line edit to the spelling marks, with no dialog around it.
  spelling_marks::Follow(&field);
  field.setText(QStringLiteral("Превет, путник"));
  field.resize(300, 24);
  // Inside the first word, whatever the style's margins.
  const QPoint inWord(field.fontMetrics().horizontalAdvance(QStringLiteral("Пре")) + 4,
                      field.height() / 2);
  std::unique_ptr<QMenu> menu(spelling_marks::MenuAt(&field, inWord));
  QAction* mend = Entry(*menu, QStringLiteral("Привет"));
  // The entry is triggered next, so a missing suggestion stops the test here and prints the
  // captions that were offered.
  ASSERT_NE(mend, nullptr) << Captions(*menu).join(u',').toStdString();
  mend->trigger();
  // Only the wrong word is replaced. The comma and the word after it stay.
  EXPECT_EQ(field.text(), QStringLiteral("Привет, путник"));
}
