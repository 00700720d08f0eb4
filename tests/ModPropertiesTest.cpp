// The module properties dialog as the editor window fills it on Open, over real module files in a
// fresh game folder, and the properties "Готово" writes back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QSpinBox>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/ModuleDocument.h"
#include "editor/untLDEMain.h"
#include "editor/untModProperties.h"
#include "engine/ModuleTable.h"
#include "platform/Cp1251.h"
#include "tests/ModalDialog.h"
#include "tests/RecordingServices.h"
#include "tests/TestFolder.h"

namespace {

// A cp1251 text from the source's own letters.
std::string Cp(const std::string& utf8) {
  return cp1251::FromUnicode(QString::fromUtf8(utf8.c_str()));
}

// Widget texts are compared as UTF-8, so expected strings can be plain literals. Only what goes
// into or comes out of a module file needs Cp().
std::string Utf8(const QString& text) {
  return text.toStdString();
}

// The preview's lines and, last, its sum.
std::vector<std::string> Lines(const std::vector<QLabel*>& labels, const QLineEdit* sum) {
  // The sum goes last, so callers can reach it with back() while the label lines keep fixed
  // indexes: 0 is the heading with the name, 1 the health line.
  std::vector<std::string> texts;
  for (const QLabel* label : labels) texts.push_back(Utf8(label->text()));
  texts.push_back(Utf8(sum->text()));
  return texts;
}

// Drives the real window without showing it. A test writes a module, queues its path as the answer
// to the next file chooser and triggers the window's own action, then reads the dialog's widgets.
// The window, document, table and services are shared by all steps of one test, so a second Open
// starts from what the first one left in the dialog.
class ModProperties : public ::testing::Test {
 protected:
  ModProperties() { window = std::make_unique<TfrmLDEMain>(document); }
  // The window goes first, while the document it was built on and the services are still alive.
  ~ModProperties() override { window.reset(); }

  void Open(const std::string& relative, const std::string& main) {
    // The section header is supplied here, so main holds only the key lines, each ending in \r\n
    // and already in cp1251 if it has Russian letters.
    folder.Write(relative, "[Main]\r\n" + main);
    services.files.push_back(folder.path() / relative);
    // QAction::trigger() does nothing on a disabled action, so the enabled states are brought up
    // to date before the load.
    window->UpdateActions();
    window->actLoad->trigger();
  }
  TfrmModProperties& Dialog() const { return window->ModProperties(); }
  std::vector<std::string> UnitLines() const {
    const TfrmModProperties& d = Dialog();
    // Eleven labels and the sum give twelve texts, in the order of the expected lists.
    return Lines({d.Label17, d.Label18, d.Label19, d.Label20, d.Label21, d.Label22, d.Label23,
                  d.Label24, d.Label25, d.Label26, d.Label27},
                 d.Edit13);
  }
  std::vector<std::string> ClassLines() const {
    const TfrmModProperties& d = Dialog();
    // One text more than the unit has: Label15, the ability line, stands after the numbered run
    // and before the sum.
    return Lines({d.Label28, d.Label29, d.Label30, d.Label31, d.Label32, d.Label33, d.Label34,
                  d.Label35, d.Label36, d.Label37, d.Label38, d.Label15},
                 d.Edit14);
  }
  // Which of the creature controls the category shows: the group label and combo box, the unit
  // and its preview, the class and its preview.
  std::vector<bool> Shown() const {
    const TfrmModProperties& d = Dialog();
    std::vector<bool> shown;
    for (const QWidget* control : std::initializer_list<const QWidget*>{
             d.Label6, d.Edit6, d.GroupBox2, d.GroupBox5, d.GroupBox3, d.GroupBox4}) {
      // isVisible() would be false for all six while the dialog itself is not on screen.
      // isHidden() tells the control's own state, so the check works on a dialog that was never
      // shown.
      shown.push_back(!control->isHidden());
    }
    return shown;
  }

  TestFolder folder;
  RecordingServices services;
  ModuleTable table;
  // The document takes the table at construction, so the table has to be declared above it. The
  // window is created later still, in the constructor body.
  ModuleDocument document{table};
  std::unique_ptr<TfrmLDEMain> window;
};

// Two overloads, because QLineEdit and QLabel each have their own text() and no common base that
// offers it.
std::string Text(const QLineEdit* edit) {
  return Utf8(edit->text());
}
std::string Text(const QLabel* label) {
  return Utf8(label->text());
}

TEST_F(ModProperties, AnEmptyMainGivesTheDefaultsAndOnlyTheMainSettings) {
  Open("modules/plain.mdl", "");
  EXPECT_TRUE(services.errors.empty());
  const TfrmModProperties& d = Dialog();
  EXPECT_EQ(d.objectName(), QStringLiteral("frmModProperties"));
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Свойства модуля"));
  EXPECT_EQ(Text(d.Edit1), "");
  EXPECT_EQ(Text(d.Edit2), "1.0");
  EXPECT_EQ(Utf8(d.Edit5->currentText()), "Приключение");
  // Three fields of "10" run together. The line below adds the ability number, so "10", "10", "10"
  // and "1" read "1010101".
  EXPECT_EQ(Text(d.Edit7) + Text(d.Edit8) + Text(d.Edit9), "101010");
  EXPECT_EQ(Text(d.Edit10) + Text(d.Edit11) + Text(d.Edit12) + Text(d.Edit15), "1010101");
  EXPECT_EQ(Shown(), std::vector<bool>(6, false));
  EXPECT_EQ(d.Client->size(), QSize(305, 345)) << "only the main settings and the buttons";
  // With all attributes at 10 the health is 200 and the sum 10 + 10 + 10 = 30. The class preview
  // shows the same figures with a plus sign, except for health recovery, which is 3 instead of 2
  // under ability 1.
  EXPECT_EQ(UnitLines(),
            (std::vector<std::string>{"Юнит: ", "Запас здоровья 200", "Восстановление здоровья 2",
                                      "Запас маны 150", "Восстановление маны 2", "Сила аттаки 10",
                                      "Защита 2", "Инициатива 20", "Скорость 1", "Скрытность 20",
                                      " 0", "30"}));
  EXPECT_EQ(ClassLines(), (std::vector<std::string>{
                              "Класс: ", "Запас здоровья +200", "Восстановление здоровья +3",
                              "Запас маны +150", "Восстановление маны +2", "Сила аттаки +10",
                              "Защита +2", "Инициатива +20", "Скорость +1", "Скрытность +20", " +0",
                              "Способность: Повышенное восстановление здоровья", "30"}));
}

TEST_F(ModProperties, TheCategoryChoosesTheCreatureGroupsExactly) {
  struct Case {
    const char* category;
    std::vector<bool> shown;
  };
  // The order matters: the same dialog goes from unit to class to neither, so groups shown by one
  // case must be hidden again by the next. The lower-case spelling counts as a different category.
  const Case cases[] = {
      {"Юнит", {true, true, true, true, false, false}},
      {"Класс", {false, false, false, false, true, true}},
      {"юнит", std::vector<bool>(6, false)},
      {"Предмет", std::vector<bool>(6, false)},
  };
  for (const Case& c : cases) {
    Open("modules/orc.mdl", Cp(std::string("Name=Орк\r\nCategory=") + c.category + "\r\n"));
    EXPECT_EQ(Shown(), c.shown) << c.category;
    EXPECT_EQ(Text(Dialog().Label17), "Юнит: Орк") << c.category;
    EXPECT_EQ(Text(Dialog().Label28), "Класс: Орк") << c.category;
  }
  // The last case shows no creature group, so the width is back at 305 after the wider unit
  // layout.
  EXPECT_EQ(Dialog().Client->size(), QSize(305, 345));
  // The user's own choice of category takes effect at once.
  Dialog().Edit5->setCurrentIndex(1);
  // setCurrentIndex() does not emit activated(), which Qt keeps for the user's own choice, so the
  // signal is raised by hand.
  Q_EMIT Dialog().Edit5->activated(1);
  EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true, true, false, false}));
  EXPECT_EQ(Dialog().Client->size(), QSize(889, 345));
  EXPECT_TRUE(services.errors.empty());
}

// The game shows the portrait for every module, an adventure's too: the field and its chooser
// stand in the main settings, whatever the category.
TEST_F(ModProperties, ThePortraitIsAMainSettingOfEveryCategory) {
  // QImage::save() creates no directories. Writing an empty file first puts images/npc in place,
  // and the picture then overwrites it.
  folder.Write("images/npc/witch.jpg", "");
  QImage picture(12, 16, QImage::Format_RGB32);
  picture.fill(Qt::darkGreen);
  ASSERT_TRUE(picture.save(
      QString::fromStdString((folder.path() / "images/npc/witch.jpg").string()), "JPG"));
  for (const char* category : {"Приключение", "Юнит", "Класс", "Предмет"}) {
    Open("modules/witch.mdl", Cp(std::string("Category=") + category + "\r\nImage=witch.jpg\r\n"));
    const TfrmModProperties& d = Dialog();
    // GroupBox1 is not among the groups that Shown() looks at, so the field does not come and go
    // with them.
    EXPECT_EQ(d.Edit18->parentWidget(), d.GroupBox1) << category;
    EXPECT_FALSE(d.Edit18->isHidden()) << category;
    EXPECT_FALSE(d.BitBtn6->isHidden()) << category;
    EXPECT_EQ(Text(d.Edit18), "witch.jpg") << category;
  }
  // The portrait chooser takes its answer from the same queue as Open.
  services.files.push_back(folder.path() / "images/npc/witch.jpg");
  // The overlap check below compares screen positions, so the dialog is placed and shown before
  // the click opens the preview.
  Dialog().move(0, 0);
  Dialog().show();
  Dialog().BitBtn6->click();
  // The field gets the bare file name, not the full path that was chosen.
  EXPECT_EQ(Text(Dialog().Edit18), "witch.jpg");
  const auto* preview = Dialog().findChild<QDialog*>(QStringLiteral("frmImage"));
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(preview->isVisible()) << "the picture chosen is previewed";
  EXPECT_FALSE(preview->frameGeometry().intersects(Dialog().frameGeometry()))
      << "the preview, on top, covers none of the fields";
  // The title is measured in bold, the wider case. The picture is only 12 pixels wide, so its own
  // width could not hold the title.
  QFont bold = QApplication::font();
  bold.setBold(true);
  EXPECT_GE(preview->width(), QFontMetrics(bold).horizontalAdvance(preview->windowTitle()))
      << "a picture narrower than the title leaves the title whole";
  Dialog().hide();
}

TEST_F(ModProperties, AnAbilityOutsideOneToEightGivesTheBaseValuesAndNoName) {
  // The nearest numbers on either side of the range.
  for (const char* skill : {"9", "0"}) {
    Open("modules/class.mdl",
         Cp(std::string("Category=Класс\r\nC1=12\r\nC2=15\r\nC3=9\r\nSkill=") + skill + "\r\n"));
    // Health is 12 * 20 = 240, mana 9 * 15 = 135 and the sum 12 + 15 + 9 = 36. Health recovery
    // stays at 2, with nothing added by an ability.
    EXPECT_EQ(ClassLines(),
              (std::vector<std::string>{
                  "Класс: ", "Запас здоровья +240", "Восстановление здоровья +2", "Запас маны +135",
                  "Восстановление маны +1", "Сила аттаки +15", "Защита +2", "Инициатива +21",
                  "Скорость +1", "Скрытность +30", " +0", "Способность: ", "36"}))
        << skill;
  }
  EXPECT_TRUE(services.errors.empty());
}

// A value that is no whole number stops the preview before any label changes, and the rest of
// the Open with it; typing such a value only waits for a number.
TEST_F(ModProperties, AnAttributeThatIsNoNumberKeepsThePreviewsAndShowsTheError) {
  // Values other than the default 10 let a kept preview (20 * 20 = 400) be told from one worked
  // out anew from defaults (200).
  Open("modules/good.mdl", "Name=Good\r\nA1=20\r\nC1=20\r\n");
  const std::vector<std::string> unit = UnitLines();
  const std::vector<std::string> creatureClass = ClassLines();
  ASSERT_EQ(unit[1], "Запас здоровья 400");

  Open("modules/bad.mdl", "Name=Bad\r\nA1=12abc\r\n");
  ASSERT_EQ(services.errors.size(), 1u);
  EXPECT_EQ(services.errors[0], "'12abc' is not a valid integer value");
  std::vector<std::string> kept = unit;
  kept.back() = "";  // the sum is emptied with the fields before the preview
  EXPECT_EQ(UnitLines(), kept);
  kept = creatureClass;
  kept.back() = "";
  EXPECT_EQ(ClassLines(), kept) << "the class preview is not refreshed";
  // The field shows the file's text as it stands, even though the preview could not use it.
  EXPECT_EQ(Text(Dialog().Edit7), "12abc");

  // A key present with no value is not the same as a missing key: a missing A2 gives 10, an empty
  // one is an error.
  Open("modules/empty.mdl", "A2=\r\n");
  ASSERT_EQ(services.errors.size(), 2u);
  EXPECT_EQ(services.errors[1], "'' is not a valid integer value");

  TfrmModProperties& d = Dialog();
  // The last Open left this field empty, and the preview needs a number in each attribute.
  // setText() does not emit textEdited(), hence the signals raised by hand below.
  d.Edit8->setText(QStringLiteral("10"));
  d.Edit7->setText(QStringLiteral("2a"));
  Q_EMIT d.Edit7->textEdited(d.Edit7->text());
  EXPECT_EQ(services.errors.size(), 2u) << "no error box while typing";
  d.Edit7->setText(QStringLiteral("25"));
  Q_EMIT d.Edit7->textEdited(d.Edit7->text());
  // 25 * 20 = 500, and the sum is 25 + 10 + 10 = 45.
  EXPECT_EQ(Text(d.Label18), "Запас здоровья 500");
  EXPECT_EQ(Text(d.Edit13), "45");
  // The spin button writes into the field and refreshes the preview without a textEdited() from
  // the test: 26 * 20 = 520.
  d.UpDown2->stepUp();
  EXPECT_EQ(Text(d.Edit7), "26");
  EXPECT_EQ(Text(d.Label18), "Запас здоровья 520");
  EXPECT_EQ(d.UpDown2->maximum(), 999);
  EXPECT_EQ(d.UpDown4->maximum(), 8);

  // A cancelled Open from a new table has no module: the fields are emptied, the previews kept.
  window->actNew->trigger();
  // No path was queued, so the chooser comes back without a file.
  window->actLoad->trigger();
  EXPECT_EQ(services.errors.size(), 2u);
  EXPECT_EQ(Text(d.Edit7), "");
  EXPECT_EQ(Text(d.Label18), "Запас здоровья 520");
}

TEST_F(ModProperties, DoneWritesThePropertiesBackAndANewOpenReadsThem) {
  // The leading comment line and the unknown key Extra are there to show that writing back
  // preserves what the dialog does not know.
  const std::string head = "; kept\r\n[Main]\r\nName=Old\r\nExtra=kept too\r\n";
  const std::string lines = "[1]\r\nLine=1\r\nFace=NPC\r\nText=Hi\r\nGo=\r\nRes=\r\n";
  folder.Write("modules/mill.mdl", head + lines);
  services.files.push_back(folder.path() / "modules/mill.mdl");
  window->actLoad->trigger();
  // The properties action depends on the loaded module, so its state is refreshed before it is
  // checked and triggered.
  window->UpdateActions();
  ASSERT_TRUE(window->actModProperties->isEnabled());

  // "Отмена" writes nothing.
  Answered<TfrmModProperties>([this] { window->actModProperties->trigger(); },
                              [](TfrmModProperties& d) {
                                d.Edit1->setText(QStringLiteral("Cancelled"));
                                d.BitBtn4->click();
                              });
  EXPECT_EQ(folder.Read("modules/mill.mdl"), head + lines);

  // The dialog is modal, so trigger() does not return until it closes. The second function acts on
  // it meanwhile and has to end by closing it.
  Answered<TfrmModProperties>([this] { window->actModProperties->trigger(); },
                              [](TfrmModProperties& d) {
                                d.Edit1->setText(QStringLiteral("Мельница"));
                                d.Edit5->setEditText(QStringLiteral("Юнит"));
                                d.Edit7->setText(QStringLiteral("15"));
                                d.BitBtn1->click();
                              });
  // Name changes in its old place and Extra stays where it was. Keys the file lacked are appended
  // at the end of [Main], before the first line section, with defaults such as Version=1.0 or with
  // empty values.
  EXPECT_EQ(folder.Read("modules/mill.mdl"),
            Cp("; kept\r\n[Main]\r\nName=Мельница\r\nExtra=kept too\r\nVersion=1.0\r\n"
               "Author=\r\nDownload=\r\nCategory=Юнит\r\nEssence=\r\nA1=15\r\nA2=10\r\nA3=10\r\nC1="
               "10\r\nC2=10\r\nC3=10\r\nSkill=1\r\n"
               "CDescription=\r\nADescription=\r\nImage=\r\n") +
                lines);
  EXPECT_FALSE(window->Modified());
  EXPECT_EQ(window->SG->Table().Cell(ModuleTable::kText, 0), "Hi");

  // Emptied so that the name found afterwards can only have come from the file.
  Dialog().Edit1->clear();
  services.files.push_back(folder.path() / "modules/mill.mdl");
  window->actLoad->trigger();
  EXPECT_EQ(Text(Dialog().Edit1), "Мельница");
  EXPECT_EQ(Text(Dialog().Label17), "Юнит: Мельница");
  EXPECT_EQ(Text(Dialog().Label18), "Запас здоровья 300");
  EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true, true, false, false}));
  EXPECT_TRUE(services.errors.empty());
}

// Typed key by key, as the keyboard types into a field.
void Type(QLineEdit* field, const QString& text) {
  for (const QChar c : text) {
    // Key events pass through the field's own input checks, which setText() would bypass. The text
    // goes in at the cursor, so callers clear the field first.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(field, &press);
  }
}

// The number fields take only what Open reads back: digits, brought within the spin buttons'
// bounds when left; "Готово" names a field that holds no number, and writes nothing.
TEST_F(ModProperties, TheNumberFieldsTakeDigitsWithinTheirBounds) {
  Open("modules/unit.mdl", Cp("Category=Юнит\r\n"));
  const std::string before = folder.Read("modules/unit.mdl");
  window->UpdateActions();
  Answered<TfrmModProperties>([this] { window->actModProperties->trigger(); },
                              [&](TfrmModProperties& d) {
                                d.Edit7->clear();
                                Type(d.Edit7, QStringLiteral("1x2ж"));
                                EXPECT_EQ(Text(d.Edit7), "12") << "letters refused";
                                // setText() gets a value past the key filter, and
                                // editingFinished() stands for leaving the field, which is when
                                // the bounds are applied.
                                d.Edit9->setText(QStringLiteral("5"));
                                Q_EMIT d.Edit9->editingFinished();
                                EXPECT_EQ(Text(d.Edit9), "10") << "held to the lower bound";
                                // Read as a number, 0009 is 9, one above the limit of 8. The
                                // leading zeros go with the correction.
                                d.Edit15->setText(QStringLiteral("0009"));
                                Q_EMIT d.Edit15->editingFinished();
                                EXPECT_EQ(Text(d.Edit15), "8") << "and to the upper one";
                                // An empty field is left empty rather than raised to 10, which is
                                // how it can still reach the check made by the button below.
                                d.Edit8->clear();
                                Q_EMIT d.Edit8->editingFinished();
                                EXPECT_EQ(Text(d.Edit8), "") << "nothing to bound";

                                d.BitBtn1->click();
                                EXPECT_TRUE(d.isVisible());
                                // Guards the index on the next line. Inside this lambda a failed
                                // ASSERT leaves only the lambda, not the whole test.
                                ASSERT_EQ(services.messages.size(), 1u);
                                EXPECT_EQ(services.messages[0],
                                          Cp("Поле «Ловкость»: нужно число от 10 до 999"));
                                EXPECT_EQ(folder.Read("modules/unit.mdl"), before);

                                Type(d.Edit8, QStringLiteral("20"));
                                d.BitBtn1->click();
                                EXPECT_FALSE(d.isVisible());
                              });
  const std::string written = folder.Read("modules/unit.mdl");
  // A3 was entered as 5 and Skill as 0009, so the file holds the corrected values, not the typed
  // ones.
  for (const char* key : {"A1=12\r\n", "A2=20\r\n", "A3=10\r\n", "Skill=8\r\n"}) {
    EXPECT_NE(written.find(key), std::string::npos) << key << written;
  }
  EXPECT_EQ(document.Properties().A1, "12") << "the document holds what was written";
}

}  // namespace
