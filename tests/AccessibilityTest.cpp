// What screen readers are told of the game, read through Qt's accessibility interfaces: the
// answers and the menu's entries are buttons that a press action chooses, a new page is told and
// gives its first answer the focus, the portrait has a name and the backpack lists what it holds.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QImage>

#include "platform/Cp1251.h"
#include "platform/Random.h"
#include "shell/DInv.h"
#include "shell/SlotImages.h"
#include "shell/untCMain.h"
#include "shell/untFField.h"
#include "shell/untFMenu.h"
#include "shell/untFStat.h"
#include "tests/RecordingServices.h"
#include "tests/TestFolder.h"
#include "tests/UserHome.h"
#include "texts/GameTexts.h"
#include "widgets/AccessibleFocus.h"
#include "widgets/PictureBox.h"

namespace {

// Qt makes the interface at the first query and keeps it under an id, so repeated calls give the
// same object until it is replaced. Nobody here frees it.
QAccessibleInterface* Of(QWidget* widget) {
  return QAccessible::queryAccessibleInterface(widget);
}

// The hero's name in the bytes a module file holds. Lines with this Face become the page's
// answers, while the NPC and Guard lines are told as its story.
std::string Face() {
  return std::string("Герой"_cp);
}

class ScreenReader : public ::testing::Test {
 protected:
  // The texts are global and would outlive the test, so they are emptied here for the next one.
  // The members, the window among them, are destroyed only after this body.
  ~ScreenReader() override {
    texts::GameTexts().clear();
    texts::ObjectTexts().clear();
  }

  // Before the window, whose start-up reads the catalogue.
  bool WriteGame() const {
    folder.Write("init.txt", "*gate\r\n");
    // QImage::save makes no folders, so the portrait's must exist first.
    std::filesystem::create_directories(folder.path() / "images" / "npc");
    QImage face(4, 6, QImage::Format_RGB32);
    face.fill(Qt::darkRed);
    face.save(QString::fromStdString((folder.path() / "images/npc/guard.bmp").string()), "BMP");
    // The item's name is a key: objects.txt turns gold into «Золото», the word the tests expect to
    // be read.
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
    // The value carries no news: it lets the call initialise a member, and so run between the
    // construction of two others.
    return true;
  }

  // The order of these members matters. They are made from the top down, so the home lies in a
  // folder that exists and the game's files are written before the window reads them. They are
  // destroyed from the bottom up, so the window goes while its folder and services are still
  // there.
  TestFolder folder;
  UserHome home{folder.path() / "home"};
  RecordingServices services;
  const bool written_ = WriteGame();
  TfrmCMain window;
};

// Shown, as a screen reader meets it: a control of a hidden window is invisible to it.
class ShownWindow : public ScreenReader {
 protected:
  // The base class is complete by now, so the window exists and has read its files.
  ShownWindow() { window.show(); }
};

// The window stays hidden here: roles, names, selection and the press action can be read without
// showing it.
TEST_F(ScreenReader, MenuEntriesAreButtonsAndTheHighlightIsSelected) {
  QAccessibleInterface* start = Of(window.frmFMenu1->MLStart);
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->role(), QAccessible::Button);
  EXPECT_EQ(start->text(QAccessible::Name), window.frmFMenu1->MLStart->text());
  EXPECT_TRUE(start->state().selected);
  EXPECT_FALSE(Of(window.frmFMenu1->MLLoad)->state().selected);
  // The mouse handler is called directly, as if the pointer passed over Load; the highlight must
  // leave Start as it arrives there.
  window.frmFMenu1->MLLoadMouseMove();
  EXPECT_TRUE(Of(window.frmFMenu1->MLLoad)->state().selected);
  EXPECT_FALSE(start->state().selected);
  EXPECT_EQ(Of(window.frmFMenu1->SLStart)->role(), QAccessible::StaticText)
      << "an explanation is no entry";

  ASSERT_NE(start->actionInterface(), nullptr);
  EXPECT_TRUE(
      start->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
  // Goes through the accessibility action alone, with no mouse or key event, so it proves that a
  // screen reader's user can start a game.
  start->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_TRUE(window.game().GameStarted) << "pressing New game starts a game";
}

TEST_F(ShownWindow, AnswersAreButtonsThatThePressActionChooses) {
  // Opens the gate module: its first line becomes the story and the hero's two lines the answers.
  window.frmFMenu1->MLStartClick();
  QAccessibleInterface* first = Of(window.frmFField1->P1);
  EXPECT_EQ(first->role(), QAccessible::Button);
  EXPECT_EQ(first->text(QAccessible::Name), QStringLiteral("1. Pay"));
  EXPECT_FALSE(first->state().invisible);
  EXPECT_TRUE(Of(window.frmFField1->P2)->state().invisible) << "a blank answer is not offered";
  // Hiding the blank answer is not enough: it must also stop offering the press action, or a
  // screen reader could still choose it.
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

  // Follows Go=4, so the story becomes Paid and the speaker changes from the module's title to the
  // line's own Face.
  first->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(story->text(QAccessible::Name), QStringLiteral("Paid"));
  EXPECT_EQ(portrait->text(QAccessible::Name), QStringLiteral("Guard")) << "who speaks";
  // Asked for again, since an answer that keeps the focus is made a new accessible object and the
  // pointer from before the press may be dead. The story's and portrait's pointers are used on.
  first = Of(window.frmFField1->P1);
  EXPECT_EQ(first->text(QAccessible::Description), QStringLiteral("Paid\nЗолото +4"))
      << "the reward of the answer is told with the page it leads to";
}

// Taking a find changes the page: its text and the reward are read with its way on, as on a new
// page, although the focus stays on that answer.
TEST_F(ShownWindow, TakingAFindIsReadAsANewPage) {
  // Replaces the fixture's script after the window was made, which works because starting a game
  // reads the script anew.
  folder.Write("init.txt", "$forest|0|gate\r\n");
  for (const auto& [file, text] : {std::pair{"strings/forest.shm", "forest"},
                                   {"strings/findgold.shm", "coins"},
                                   {"strings/ru/forest.txt", "Wood."},
                                   {"strings/ru/coins.txt", "Coins!"},
                                   {"strings/ru/next.txt", "On"},
                                   {"strings/ru/takegold.txt", "Take"},
                                   {"strings/ru/oops.txt", "Taken."}}) {
    folder.Write(file, std::string(text) + "\r\n");
  }
  // The draws are fixed before the start that uses them, so the find is certain to be offered and
  // its amount is five each time. Reset follows at once to keep later draws free of them.
  randomness::ForceDraws({1, 5});
  window.frmFMenu1->MLStartClick();
  randomness::Reset();
  ASSERT_EQ(window.frmFField1->P2->Caption(), "2. Take (5)");
  // The id is kept, not the pointer, because the interface it belongs to is expected to be gone
  // after the press.
  const QAccessible::Id offered = QAccessible::uniqueId(Of(window.frmFField1->P1));

  Of(window.frmFField1->P2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(window.focusWidget(), window.frmFField1->P1);
  EXPECT_NE(QAccessible::uniqueId(Of(window.frmFField1->P1)), offered) << "read anew";
  EXPECT_EQ(Of(window.frmFField1->P1)->text(QAccessible::Description),
            QStringLiteral("Taken.\nЗолото +5"));
}

// Every slot is an item of its grid's list, named by what it holds, so that the highlight the
// arrows move is read wherever it goes.
TEST_F(ShownWindow, TheSlotsAreListItemsAndTheFocusFollowsTheirHighlight) {
  window.frmFMenu1->MLStartClick();
  // The first answer pays the four gold that slot 0 must then name; key 9 opens the inventory
  // screen.
  window.P1Click();
  window.FormKeyUp(9);
  QAccessibleInterface* backpack = Of(window.frmFStat1);
  ASSERT_NE(backpack, nullptr);
  EXPECT_EQ(backpack->role(), QAccessible::List);
  EXPECT_EQ(backpack->text(QAccessible::Name), QStringLiteral("Рюкзак"));
  // A slot has three controls, but the list counts it once; its frame and count label are no items
  // of their own.
  ASSERT_EQ(backpack->childCount(), 100);
  QAccessibleInterface* gold = backpack->child(0);
  EXPECT_EQ(gold->role(), QAccessible::ListItem);
  EXPECT_EQ(gold->text(QAccessible::Name), QStringLiteral("Золото, 4"));
  EXPECT_EQ(backpack->child(1)->text(QAccessible::Name), QStringLiteral("Пусто"));
  EXPECT_EQ(backpack->indexOfChild(gold), 0);
  // The index and the child must be inverses inside the grid too, not just at its first slot.
  EXPECT_EQ(backpack->indexOfChild(backpack->child(57)), 57);
  EXPECT_EQ(gold->parent()->object(), window.frmFStat1);
  EXPECT_EQ(window.focusWidget(), gold->object()) << "the backpack opens on its first slot";
  EXPECT_TRUE(gold->state().selected);

  window.FormKeyUp(39);
  EXPECT_FALSE(gold->state().selected);
  EXPECT_EQ(window.focusWidget(), backpack->child(1)->object());
  EXPECT_TRUE(backpack->child(1)->state().selected);
  // Four and three make seven: the name follows a change of the stack although the highlight is
  // now on another slot.
  window.inventory().AddGold(3);
  EXPECT_EQ(gold->text(QAccessible::Name), QStringLiteral("Золото, 7"));

  QAccessibleInterface* equipment = Of(window.frmDInv1);
  EXPECT_EQ(equipment->role(), QAccessible::List);
  EXPECT_EQ(equipment->text(QAccessible::Name), QStringLiteral("Снаряжение"));
  ASSERT_EQ(equipment->childCount(), 36);
  // The highlight is on slot 1, so four steps down reach slot 41. Of the nine steps right, eight
  // reach slot 49, the end of that row, and the ninth crosses to the equipment's slot 0.
  for (int key : {40, 40, 40, 40}) window.FormKeyUp(key);
  for (int step = 0; step < 9; ++step) window.FormKeyUp(39);
  EXPECT_EQ(window.focusWidget(), equipment->child(0)->object())
      << "right of the backpack's fifth row";
  EXPECT_EQ(equipment->child(0)->text(QAccessible::Name), QStringLiteral("Пусто"));
  EXPECT_EQ(window.game().Screen, 8) << "the arrows leave the screen as it is";
}

TEST_F(ShownWindow, AClickOnASlotMovesTheHighlightThere) {
  window.frmFMenu1->MLStartClick();
  window.FormKeyUp(9);
  // The slot's own signal stands for the click, so no mouse position is needed.
  Q_EMIT window.frmDInv1->EquipItemImages[7]->Clicked();
  EXPECT_TRUE(window.frmDInv1->EquipItemImages[7]->IsHighlighted());
  EXPECT_FALSE(window.frmFStat1->ItemImages[0]->IsHighlighted());
  EXPECT_EQ(window.focusWidget(), window.frmDInv1->EquipItemImages[7]);
  // Hides the equipment, so the highlight must move. Slot 7 is in the second equipment row of six,
  // which lies beside backpack slots 50 to 59, hence slot 59.
  window.FormKeyUp('C');
  EXPECT_TRUE(window.frmFStat1->ItemImages[59]->IsHighlighted())
      << "without the equipment, the backpack's slot at the end of its row";
  EXPECT_EQ(window.focusWidget(), window.frmFStat1->ItemImages[59]);
}

// A screen reader reads a control as the focus reaches it: a control that keeps the focus is made a
// new object to it, so that what it now says is read (tests/atspi/ hears the focus arrive).
TEST(ScreenReaderFocus, AControlThatKeepsTheFocusBecomesANewObject) {
  // Plain widgets suffice, since the helper is tested apart from the game's window.
  QWidget window;
  auto* before = new QWidget(&window);
  auto* control = new QWidget(&window);
  for (QWidget* widget : {before, control}) widget->setFocusPolicy(Qt::StrongFocus);
  window.show();
  // The focus starts elsewhere, so the first call below really moves it and the second finds it
  // already there. Only the second is the case under test.
  before->setFocus();

  FocusToBeRead(control);
  EXPECT_EQ(window.focusWidget(), control);
  // Taken after the first call, so the comparison shows what the second call alone did.
  const QAccessible::Id first = QAccessible::uniqueId(Of(control));
  FocusToBeRead(control);
  EXPECT_EQ(window.focusWidget(), control);
  EXPECT_NE(QAccessible::uniqueId(Of(control)), first);
}

}  // namespace
