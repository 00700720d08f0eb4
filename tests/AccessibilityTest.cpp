// What screen readers are told of the game, read through Qt's accessibility interfaces: the
// answers and the menu's entries are buttons that a press action chooses, a new page is told and
// gives its first answer the focus, the portrait has a name and the backpack lists what it holds.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QImage>

#include "platform/Cp1251.h"
#include "shell/untCMain.h"
#include "shell/untFField.h"
#include "shell/untFMenu.h"
#include "shell/untFStat.h"
#include "tests/RecordingServices.h"
#include "tests/TestFolder.h"
#include "tests/UserHome.h"
#include "texts/GameTexts.h"
#include "widgets/PictureBox.h"

namespace {

QAccessibleInterface* Of(QWidget* widget) {
  return QAccessible::queryAccessibleInterface(widget);
}

std::string Face() {
  return std::string("Герой"_cp);
}

class ScreenReader : public ::testing::Test {
 protected:
  ~ScreenReader() override {
    texts::GameTexts().clear();
    texts::ObjectTexts().clear();
  }

  // Before the window, whose start-up reads the catalogue.
  bool WriteGame() const {
    folder.Write("init.txt", "*gate\r\n");
    std::filesystem::create_directories(folder.path() / "images" / "npc");
    QImage face(4, 6, QImage::Format_RGB32);
    face.fill(Qt::darkRed);
    face.save(QString::fromStdString((folder.path() / "images/npc/guard.bmp").string()), "BMP");
    folder.Write("bases/items.dat", "[1]\r\nID=1\r\nName=gold\r\n");
    folder.Write("strings/ru/objects.txt", std::string("gold=Золото"_cp) + "\r\n");
    folder.Write("modules/ru/gate.mdl",
                 "[Main]\r\nName=Gate\r\nImage=guard.bmp\r\n[1]\r\nLine=1\r\nFace=NPC\r\nText=At "
                 "the gate\r\n"
                 "[2]\r\nLine=2\r\nFace=" +
                     Face() +
                     "\r\nText=Pay\r\nGo=4\r\nRes=G+4\r\n"
                     "[3]\r\nLine=3\r\nFace=" +
                     Face() +
                     "\r\nText=\r\n"
                     "[4]\r\nLine=4\r\nFace=Guard\r\nText=Paid\r\n");
    return true;
  }

  TestFolder folder;
  UserHome home{folder.path() / "home"};
  RecordingServices services;
  const bool written_ = WriteGame();
  TfrmCMain window;
};

// Shown, as a screen reader meets it: a control of a hidden window is invisible to it.
class ShownWindow : public ScreenReader {
 protected:
  ShownWindow() { window.show(); }
};

TEST_F(ScreenReader, MenuEntriesAreButtonsAndTheHighlightIsSelected) {
  QAccessibleInterface* start = Of(window.frmFMenu1->MLStart);
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->role(), QAccessible::Button);
  EXPECT_EQ(start->text(QAccessible::Name), window.frmFMenu1->MLStart->text());
  EXPECT_TRUE(start->state().selected);
  EXPECT_FALSE(Of(window.frmFMenu1->MLLoad)->state().selected);
  window.frmFMenu1->MLLoadMouseMove();
  EXPECT_TRUE(Of(window.frmFMenu1->MLLoad)->state().selected);
  EXPECT_FALSE(start->state().selected);
  EXPECT_EQ(Of(window.frmFMenu1->SLStart)->role(), QAccessible::StaticText)
      << "an explanation is no entry";

  ASSERT_NE(start->actionInterface(), nullptr);
  EXPECT_TRUE(
      start->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
  start->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_TRUE(window.game().GameStarted) << "pressing New game starts a game";
}

TEST_F(ShownWindow, AnswersAreButtonsThatThePressActionChooses) {
  window.frmFMenu1->MLStartClick();
  QAccessibleInterface* first = Of(window.frmFField1->P1);
  EXPECT_EQ(first->role(), QAccessible::Button);
  EXPECT_EQ(first->text(QAccessible::Name), QStringLiteral("1. Pay"));
  EXPECT_FALSE(first->state().invisible);
  EXPECT_TRUE(Of(window.frmFField1->P2)->state().invisible) << "a blank answer is not offered";
  EXPECT_FALSE(Of(window.frmFField1->P2)
                   ->actionInterface()
                   ->actionNames()
                   .contains(QAccessibleActionInterface::pressAction()));
  EXPECT_EQ(window.focusWidget(), window.frmFField1->P1) << "the new page's first answer";
  QAccessibleInterface* story = Of(window.frmFField1->STD);
  EXPECT_EQ(story->role(), QAccessible::StaticText);
  EXPECT_EQ(story->text(QAccessible::Name), QStringLiteral("At the gate"));
  QAccessibleInterface* portrait = Of(window.frmFField1->Portret);
  EXPECT_EQ(portrait->role(), QAccessible::Graphic);
  EXPECT_EQ(portrait->text(QAccessible::Name), QStringLiteral("Gate"))
      << "the narrator's line is named by the module's title";
  EXPECT_EQ(first->text(QAccessible::Description), QStringLiteral("At the gate"))
      << "read after the answer's name: the page itself";

  first->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(story->text(QAccessible::Name), QStringLiteral("Paid"));
  EXPECT_EQ(portrait->text(QAccessible::Name), QStringLiteral("Guard")) << "who speaks";
  EXPECT_EQ(first->text(QAccessible::Description), QStringLiteral("Paid\nЗолото +4"))
      << "the reward of the answer is told with the page it leads to";
}

TEST_F(ScreenReader, TheBackpackListsOnlyTheSlotsThatHoldSomething) {
  window.frmFMenu1->MLStartClick();
  window.P1Click();
  window.FormKeyUp(9);
  QAccessibleInterface* backpack = Of(window.frmFStat1);
  ASSERT_NE(backpack, nullptr);
  EXPECT_EQ(backpack->role(), QAccessible::List);
  ASSERT_EQ(backpack->childCount(), 1);
  QAccessibleInterface* gold = backpack->child(0);
  EXPECT_EQ(gold->text(QAccessible::Name), QStringLiteral("Золото, 4"));
  EXPECT_EQ(backpack->indexOfChild(gold), 0);
  EXPECT_EQ(gold->parent()->object(), window.frmFStat1);
  window.inventory().AddGold(3);
  EXPECT_EQ(backpack->child(0)->text(QAccessible::Name), QStringLiteral("Золото, 7"));
}

}  // namespace
