// The game window on the desktop: the page drawn at the zoom or filling the screen, its controls
// keeping their own geometry, the keys reaching the page through it.
#include "shell/GameStage.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include "engine/ScreenNumbers.h"
#include "platform/KeyCodes.h"
#include "platform/Profile.h"
#include "platform/UserFolders.h"
#include "shell/DInv.h"
#include "shell/VirtualKeys.h"
#include "shell/untCMain.h"
#include "shell/untFField.h"
#include "shell/untFMenu.h"
#include "shell/untFStat.h"
#include "shell/untHero.h"
#include "tests/RecordingServices.h"
#include "tests/TestFolder.h"
#include "tests/UserHome.h"
#include "texts/GameTexts.h"
#include "tools/drive/WindowInput.h"

namespace {

// The page and its window are built anew for each test, on a home folder inside the test's own
// folder, so a zoom saved by one test is not what the next one starts with.
class Stage : public ::testing::Test {
 protected:
  // These text tables are global and outlive the fixture, so they are emptied here, or the next
  // test in the same process would see this one's texts.
  ~Stage() override {
    texts::GameTexts().clear();
    texts::ObjectTexts().clear();
  }

  // Both events carry the Ctrl modifier and are handled before sendEvent returns, so the zoom can
  // be checked right after the call.
  void PressCtrl(Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
    QApplication::sendEvent(&stage, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::ControlModifier);
    QApplication::sendEvent(&stage, &release);
  }
  // The window acts on a key when it is let go, so the release alone is sent. The events are then
  // processed, because a change to or from full screen may arrive through the queue.
  void Release(std::uint16_t virtualKey) {
    const auto event = keys::MakeKeyRelease(virtualKey);
    QApplication::sendEvent(&stage, event.get());
    QCoreApplication::processEvents();
  }
  // What the driver and the Parts give of the page: its controls' own places and sizes.
  std::vector<QRect> Geometry() const {
    // Taking off the page's own position leaves its size at the origin. The page may be placed
    // elsewhere in the window, as on a full screen, without counting as a changed geometry.
    std::vector<QRect> rects{page.geometry().translated(-page.pos()), page.frmFField1->geometry(),
                             page.frmFField1->STD->geometry()};
    for (const CaptionLabel* answer : page.frmFField1->Answers())
      rects.push_back(answer->geometry());
    return rects;
  }

  TestFolder folder;
  UserHome home{folder.path() / "home"};
  RecordingServices services;
  // The saved zoom is read when the page is built, so the home folder has to be declared above it.
  // The stage refers to the page and so comes after it, and is destroyed first.
  TfrmCMain page;
  GameStage stage{page};
};

TEST_F(Stage, CanBeMaximisedAndShowsThePagesTitle) {
  EXPECT_TRUE(stage.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  page.setWindowTitle(QStringLiteral("Браннох"));
  EXPECT_EQ(stage.windowTitle(), QStringLiteral("Браннох"));
}

TEST_F(Stage, ZoomsInStepsOfAQuarterAndRemembersTheZoom) {
  stage.show();
  const std::vector<QRect> geometry = Geometry();
  EXPECT_EQ(page.Zoom(), 100);
  EXPECT_EQ(stage.size(), QSize(804, 506));
  PressCtrl(Qt::Key_Plus);
  EXPECT_EQ(page.Zoom(), 125);
  // A quarter more of 804 by 506 is 1005 by 632.5, and the half pixel is rounded up, so that the
  // last row of the page is not cut off.
  EXPECT_EQ(stage.size(), QSize(1005, 633));
  EXPECT_DOUBLE_EQ(stage.PageScale(), 1.25);
  EXPECT_EQ(Geometry(), geometry) << "only the drawing scales";
  PressCtrl(Qt::Key_Minus);
  EXPECT_EQ(page.Zoom(), 100);
  PressCtrl(Qt::Key_Minus);
  EXPECT_EQ(page.Zoom(), 100) << "never below the page's own size";
  // The steps stop at the largest the screen holds, below the three times a larger one allows.
  const QRect room = stage.screen()->availableGeometry();
  const double fits = std::min(room.width() / 804.0, room.height() / 506.0);
  // Multiplying by 4, cutting the fraction and multiplying by 25 rounds down to a whole step. On a
  // 1920 by 1080 area the height decides: 1080 / 506 is about 2.13, times 4 is 8.5, cut to 8,
  // which gives 200.
  const int largest = std::min(300, static_cast<int>(fits * 4) * 25);
  ASSERT_LT(largest, 300) << "the test's screen is too large to show the limit";
  // Ten steps from 100 would come to 350, past both the screen's limit and 300. Key_Equal is the
  // plus key without Shift and has to zoom in as well.
  for (int i = 0; i < 10; ++i) PressCtrl(Qt::Key_Equal);
  EXPECT_EQ(page.Zoom(), largest);
  EXPECT_EQ(page.ZoomLimit(), largest);
  EXPECT_TRUE(room.contains(stage.geometry())) << "the window stays on the screen";
  EXPECT_DOUBLE_EQ(stage.PageScale(), largest / 100.0);
  const QSize top = stage.size();
  // The presses beyond the limit must not be counted up somewhere, or several steps back would
  // pass before the window changed.
  PressCtrl(Qt::Key_Minus);
  EXPECT_EQ(page.Zoom(), largest - 25) << "the first step back is seen at once";
  EXPECT_LT(stage.size().width(), top.width());
  PressCtrl(Qt::Key_Plus);
  // The step up just before brought the zoom back to the largest, and that is the value expected
  // in the file. The file is read directly here, apart from the page that wrote it.
  EXPECT_EQ(profile::ReadProfileString(user_folders::Config() / "skaz.ini", "Window", "Zoom", ""),
            std::to_string(largest));
  TfrmCMain next;
  EXPECT_EQ(next.Zoom(), largest) << "the next run starts at the zoom left";
  PressCtrl(Qt::Key_0);
  EXPECT_EQ(page.Zoom(), 100);
}

TEST_F(Stage, AZoomThatIsNoStepIsReadAsNone) {
  // Each value breaks another rule: 130 is not a multiple of 25, 400 is above the 300 that the
  // zoom can reach, "zoom" is no number, and -25 is a multiple but negative.
  for (const char* written : {"130", "400", "zoom", "-25"}) {
    profile::ProfileWriter settings(user_folders::Config() / "skaz.ini");
    // The folder may not exist yet in a fresh home, so it is made before Save writes the file.
    std::filesystem::create_directories(user_folders::Config());
    settings.WriteString("Window", "Zoom", written);
    settings.Save();
    TfrmCMain window;
    EXPECT_EQ(window.Zoom(), 100) << written;
  }
}

TEST_F(Stage, F11FillsTheScreenWithThePageAndComesBack) {
  stage.show();
  // The window is moved away from its first place, so that coming back to a default position would
  // not pass for coming back to the right one.
  stage.move(stage.pos() + QPoint(37, 21));
  const QPoint place = stage.geometry().topLeft();
  const std::vector<QRect> geometry = Geometry();
  Release(keys::kF11);
  EXPECT_TRUE(page.FullScreen());
  EXPECT_TRUE(stage.isFullScreen());
  const QSize screen = stage.screen()->geometry().size();
  EXPECT_EQ(stage.size(), screen);
  // The smaller of the two ratios keeps the whole page on the screen. Where the proportions
  // differ, the other direction is left with room to spare.
  EXPECT_DOUBLE_EQ(stage.PageScale(), std::min(screen.width() / 804.0, screen.height() / 506.0));
  EXPECT_EQ(Geometry(), geometry);
  Release(keys::kEscape);
  EXPECT_TRUE(page.FullScreen()) << "Esc keeps its own meanings";
  Release(keys::kF11);
  EXPECT_FALSE(page.FullScreen());
  EXPECT_FALSE(stage.isFullScreen());
  EXPECT_EQ(stage.size(), QSize(804, 506));
  EXPECT_EQ(stage.geometry().topLeft(), place) << "back where it was, not in the screen's corner";
}

// A question answered with Enter or Esc closes on the press, and the key comes up in the game's
// window, which acts on a key when it is let go: Enter would choose again what raised the question,
// or pick answer 1 of the page the answer opened.
TEST_F(Stage, AKeyThatWentDownInAnotherWindowDoesNothingWhenItComesUpHere) {
  stage.show();
  QWidget question;
  question.show();
  // These events enter through the window's handle, the way the window system delivers them,
  // unlike the events sent straight to the stage elsewhere. The handle exists only once a widget
  // has been shown, hence the two show calls above.
  qt_handleKeyEvent(question.windowHandle(), QEvent::KeyPress, Qt::Key_F11, Qt::NoModifier);
  // The question goes away between press and release, so the release arrives at a window that
  // never got the press.
  question.hide();
  qt_handleKeyEvent(stage.windowHandle(), QEvent::KeyRelease, Qt::Key_F11, Qt::NoModifier);
  EXPECT_FALSE(page.FullScreen());
  qt_handleKeyEvent(stage.windowHandle(), QEvent::KeyPress, Qt::Key_F11, Qt::NoModifier);
  qt_handleKeyEvent(stage.windowHandle(), QEvent::KeyRelease, Qt::Key_F11, Qt::NoModifier);
  EXPECT_TRUE(page.FullScreen()) << "a key pressed and let go here acts";
}

TEST_F(Stage, ScreenReadersFindThePageInTheWindow) {
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&stage);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->role(), QAccessible::Window);
  ASSERT_EQ(window->childCount(), 1);
  QAccessibleInterface* shown = window->child(0);
  EXPECT_EQ(shown->object(), &page);
  EXPECT_EQ(window->indexOfChild(shown), 0);
  EXPECT_EQ(shown->parent()->object(), &stage);
  // The climb starts at an answer and stops at the page, or at null when a frame on the way does
  // not know its parent, which the assertion below then reports.
  QAccessibleInterface* up = QAccessible::queryAccessibleInterface(page.frmFField1->P1);
  while (up != nullptr && up->object() != &page) up = up->parent();
  ASSERT_NE(up, nullptr) << "from an answer up through its frames to the page";
  EXPECT_EQ(up->parent()->object(), &stage) << "and on to the window";
}

TEST_F(Stage, ClosingTheWindowClosesThePageAndThePageItsWindow) {
  stage.show();
  stage.close();
  EXPECT_FALSE(page.isVisible());
  // Closing hid both, so both are shown again before the other direction is tried.
  stage.show();
  page.show();
  page.close();
  EXPECT_FALSE(stage.isVisible());
}

// Counts the releases of the pointer's button that reach a control, whatever the control does
// with them.
class Releases : public QObject {
 public:
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease) ++count;
    // Returning false passes the event on, so the control still acts on the click as it would
    // without the filter.
    return false;
  }
};

// The control is given as a function of the page, because the table is a constant shared by all
// the tests while each test builds its own page and controls.
struct Clickable {
  const char* name;
  std::uint8_t screen;
  QWidget* (*control)(TfrmCMain&);
};

// Every control of the game window that acts on a click, or is made to take one and do nothing.
const Clickable kClickable[] = {
    // Shown under the entry highlighted, New game at the start.
    {"New game's explanation", kMenuScreen,
     [](TfrmCMain& p) -> QWidget* { return p.frmFMenu1->SLStart; }},
    {"New game", kMenuScreen, [](TfrmCMain& p) -> QWidget* { return p.frmFMenu1->MLStart; }},
    {"Load", kMenuScreen, [](TfrmCMain& p) -> QWidget* { return p.frmFMenu1->MLLoad; }},
    {"Credits", kMenuScreen, [](TfrmCMain& p) -> QWidget* { return p.frmFMenu1->MLAuthors; }},
    {"answer 1", kStoryScreen, [](TfrmCMain& p) -> QWidget* { return p.frmFField1->P1; }},
    {"answer 5", kStoryScreen, [](TfrmCMain& p) -> QWidget* { return p.frmFField1->P5; }},
    {"hint bar", kStoryScreen, [](TfrmCMain& p) -> QWidget* { return p.frmFField1->PH; }},
    {"backpack slot", kInventoryScreen,
     [](TfrmCMain& p) -> QWidget* { return p.frmFStat1->CountLabels[0]; }},
    {"equipment slot", kInventoryScreen,
     [](TfrmCMain& p) -> QWidget* { return p.frmDInv1->EquipItemImages[0]; }},
    {"hero", kHeroScreen, [](TfrmCMain& p) -> QWidget* { return p.frmHero1->Image1; }},
};

enum class Scale { kOwnSize, kZoomed, kFullScreen };

// Stage already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class RealClicks : public Stage, public ::testing::WithParamInterface<Scale> {
 protected:
  void SetUp() override {
    stage.show();
    // Three steps of 25 lead from 100 to 175, the 1.75 asserted below. On a screen too small for
    // that the assertion fails and the test's body does not run, so no clicks are tried at another
    // scale than the one named.
    if (GetParam() == Scale::kZoomed) page.ZoomBy(3);
    if (GetParam() == Scale::kFullScreen) page.SetFullScreen(true);
    QCoreApplication::processEvents();
    if (GetParam() == Scale::kZoomed) {
      ASSERT_DOUBLE_EQ(stage.PageScale(), 1.75);
    }
  }
};

// The pointer's press and release as the window system gives them to the window, at the control's
// place on screen: the release reaches the control at every scale.
TEST_P(RealClicks, ReachEveryClickableControl) {
  for (const Clickable& row : kClickable) {
    // The screen is switched first, since a control on a screen that is not shown could not be
    // clicked at its place.
    page.ShowScreen(row.screen);
    QWidget* control = row.control(page);
    ASSERT_NE(control, nullptr) << row.name;
    // A new counter for each row starts at 0, so the expected count of 1 rules out both a lost
    // click and a doubled one.
    Releases releases;
    control->installEventFilter(&releases);
    const window_input::Aim aim = window_input::AimAt(control, control->rect().center());
    // An empty refusal means that the control can be hit at this point. Checking it before the
    // click tells a control that is covered or hidden from one that lost the event.
    EXPECT_EQ(aim.refusal, QString()) << row.name;
    window_input::Click(aim);
    control->removeEventFilter(&releases);
    EXPECT_EQ(releases.count, 1) << row.name;
  }
}

TEST_P(RealClicks, ChooseTheMenusEntryAndTheAnswer) {
  int answers = 0;
  // The numbers are added up instead of counted, so the 3 expected at the end shows both which
  // answer was reported and that it came once: a second signal would make it 6.
  QObject::connect(page.frmFField1, &TfrmFField::AnswerClicked, [&](int n) { answers += n; });
  int credits = 0;
  QObject::connect(page.frmFMenu1, &TfrmFMenu::StoryChosen, [&] { ++credits; });
  CaptionLabel* entry = page.frmFMenu1->MLAuthors;
  window_input::Click(window_input::AimAt(entry, entry->rect().center()));
  EXPECT_EQ(credits, 1);
  // The menu's entry was clicked on the screen the game starts with; the answers are on the story
  // screen, which has to be shown before aiming at one.
  page.ShowScreen(kStoryScreen);
  CaptionLabel* answer = page.frmFField1->P3;
  window_input::Click(window_input::AimAt(answer, answer->rect().center()));
  EXPECT_EQ(answers, 3);
}

INSTANTIATE_TEST_SUITE_P(AtEveryScale, RealClicks,
                         ::testing::Values(Scale::kOwnSize, Scale::kZoomed, Scale::kFullScreen));

}  // namespace
