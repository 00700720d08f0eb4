// The game window's four screens and its keyboard: the screens are made by showing and hiding
// the frames, and every key acts on its release, by its virtual-key code.
#include <QKeyEvent>

#include "engine/untFField.h"
#include "items/DInv.h"
#include "items/untFStat.h"
#include "items/untHero.h"
#include "platform/Services.h"
#include "platform/VirtualKeys.h"
#include "shell/untCMain.h"
#include "shell/untFMenu.h"

namespace {

enum ScreenNumber { kMenu = 1, kStory = 7, kInventory = 8, kHero = 9 };

enum VirtualKey : std::uint16_t {
  kTab = 9,
  kEnter = 13,
  kEscape = 27,
  kUp = 38,
  kDown = 40,
  kDigit1 = 49,
  kDigit5 = 53,
  kKeyC = 67,
};

enum MenuEntry : std::uint8_t { kNewGame = 1, kContinue = 2, kExit = 6 };

}  // namespace

void TfrmCMain::ShowScreen(std::uint8_t n) {
  Screen = n;
  for (QWidget* frame : {static_cast<QWidget*>(frmFField1), static_cast<QWidget*>(frmDInv1),
                         static_cast<QWidget*>(frmFMenu1), static_cast<QWidget*>(frmFStat1),
                         static_cast<QWidget*>(frmHero1)}) {
    frame->hide();
  }
  switch (n) {
    case kMenu:
      frmFMenu1->show();
      break;
    case kStory:
      frmFField1->show();
      break;
    case kInventory:
      frmDInv1->show();
      frmFStat1->show();
      break;
    case kHero:
      frmFStat1->show();
      frmHero1->show();
      break;
    default:
      break;
  }
}

void TfrmCMain::keyReleaseEvent(QKeyEvent* event) {
  // A key held down acts once, when it is let go.
  if (event->isAutoRepeat()) return;
  if (const auto key = keys::VirtualKeyOf(*event)) FormKeyUp(*key);
}

void TfrmCMain::SetMenuEntryStates() {
  frmFMenu1->MLContinue->setEnabled(GameStarted);
  frmFMenu1->MLSave->setEnabled(GameStarted);
}

void TfrmCMain::FormKeyUp(std::uint16_t key) {
  switch (key) {
    case kTab:
      if (Screen == kStory) {
        ShowScreen(kInventory);
      } else if (Screen == kInventory || Screen == kHero) {
        ShowScreen(kStory);
      }
      break;
    case kEnter:
      if (Screen == kMenu) {
        ActOnMenuEntry(frmFMenu1->SelectedItem());
      } else if (Screen == kStory && ChoicesActive) {
        P1Click();
      }
      break;
    case kEscape:
      SetMenuEntryStates();
      if (Screen == kStory) ShowScreen(kMenu);
      if (Screen == kInventory) ShowScreen(kStory);
      break;
    case kUp:
      frmFMenu1->SelectPrevious();
      break;
    case kDown:
      frmFMenu1->SelectNext();
      break;
    case kKeyC:
      if (Screen == kInventory) {
        ShowScreen(kHero);
      } else if (Screen == kHero) {
        ShowScreen(kInventory);
      }
      break;
    default:
      if (key >= kDigit1 && key <= kDigit5 && Screen == kStory) ChooseAnswerKey(key - kDigit1 + 1);
      break;
  }
}

// Enter on Load, Save and Credits does nothing, although a click on them shows the story.
void TfrmCMain::ActOnMenuEntry(std::uint8_t entry) {
  if (entry == kNewGame) frmFMenu1->MLStartClick();
  if (entry == kContinue) ShowScreen(kStory);
  if (entry == kExit) services().EndProgram(0);
}

void TfrmCMain::ChooseAnswerKey(int n) {
  switch (n) {
    case 1:
      P1Click();
      break;
    case 2:
      P2Click();
      break;
    case 3:
      P3Click();
      break;
    case 4:
      P4Click();
      break;
    default:
      P5Click();
      break;
  }
}
