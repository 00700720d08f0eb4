// The game window's four screens and its keyboard: the screens are made by showing and hiding
// the frames, and every key acts on its release, by its virtual-key code.
#include <QKeyEvent>

#include "engine/ScreenNumbers.h"
#include "platform/Cp1251.h"
#include "platform/ErrorBoundary.h"
#include "platform/KeyCodes.h"
#include "shell/DInv.h"
#include "shell/MenuEntries.h"
#include "shell/SlotImages.h"
#include "shell/VirtualKeys.h"
#include "shell/untCMain.h"
#include "shell/untFField.h"
#include "shell/untFJournal.h"
#include "shell/untFMenu.h"
#include "shell/untFSlots.h"
#include "shell/untFStat.h"
#include "shell/untHero.h"

void TfrmCMain::ShowScreen(std::uint8_t n) {
  game_.ShowScreen(n);
}

void TfrmCMain::ShowScreenFrames(std::uint8_t n) {
  for (QWidget* frame : {static_cast<QWidget*>(frmFField1), static_cast<QWidget*>(frmDInv1),
                         static_cast<QWidget*>(frmFMenu1), static_cast<QWidget*>(frmFStat1),
                         static_cast<QWidget*>(frmHero1), static_cast<QWidget*>(frmFSlots1),
                         static_cast<QWidget*>(frmFJournal1)}) {
    if (frame != nullptr) frame->hide();
  }
  NamePage(n);
  switch (n) {
    case kMenuScreen:
      frmFMenu1->show();
      break;
    case kStoryScreen:
      frmFField1->show();
      // Back from the menu or the journal, the focus is where a screen reader reads the page.
      if (!frmFField1->P1->IsEmpty()) frmFField1->P1->setFocus(Qt::OtherFocusReason);
      break;
    case kInventoryScreen:
      ShowInventorySlots();
      frmDInv1->show();
      frmFStat1->show();
      ShowWalkedSlot(walked_);
      break;
    case kHeroScreen:
      ShowInventorySlots();
      frmFStat1->show();
      frmHero1->show();
      ShowWalkedSlot(OnBackpack(walked_));
      break;
    case kSlotsScreen:
      frmFSlots1->show();
      break;
    case kJournalScreen:
      Journal().show();
      break;
    default:
      break;
  }
  FocusFirstControl();
}

// A control the screen hid would keep the focus, and the keys, unseen: the focus goes to the first
// control of the screen shown that takes it (an answer with a caption), or else to the page. A
// frame that gave the focus to a control of its own as it was shown keeps it there.
void TfrmCMain::FocusFirstControl() {
  if (const QWidget* focused = focusWidget();
      focused != nullptr && focused != this && focused->isVisibleTo(this)) {
    return;
  }
  for (QWidget* control = nextInFocusChain(); control != this;
       control = control->nextInFocusChain()) {
    const auto* caption = qobject_cast<const CaptionLabel*>(control);
    const bool blank = caption != nullptr && caption->IsPressable() && caption->IsEmpty();
    if ((control->focusPolicy() & Qt::TabFocus) != 0 && control->isVisibleTo(this) &&
        control->isEnabled() && !blank) {
      control->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
  setFocus(Qt::OtherFocusReason);
}

// The page is a window of its own to screen readers, beside the window that draws it: named by
// its screen, it is not taken for a second window of the game.
void TfrmCMain::NamePage(std::uint8_t n) {
  struct PageName {
    std::uint8_t screen;
    std::string_view russian;
    std::string_view english;
  };
  static constexpr PageName kNames[] = {
      {kMenuScreen, "Главное меню"_cp, "Main menu"},
      {kStoryScreen, "Страница истории"_cp, "Story page"},
      {kInventoryScreen, "Рюкзак и снаряжение"_cp, "Backpack and equipment"},
      {kHeroScreen, "Рюкзак и герой"_cp, "Backpack and hero"}};
  std::string name;
  if (n == kSlotsScreen) name = frmFSlots1->SlotsTitle->Caption();
  if (n == kJournalScreen) name = Journal().JournalTitle->Caption();
  for (const PageName& page : kNames) {
    if (page.screen == n) name = Wording(page.russian, page.english);
  }
  setAccessibleName(cp1251::ToUnicode(name));
}

// Until the inventory is first shown its slots are records only: no one sees their controls.
void TfrmCMain::ShowInventorySlots() {
  frmFStat1->EnsureSlots();
  frmDInv1->EnsureSlots(*frmFStat1->Image1);
}

// Ctrl with plus, minus or 0 zooms, on the key's press; the keypad's keys as well.
void TfrmCMain::keyPressEvent(QKeyEvent* event) {
  if (!event->modifiers().testFlag(Qt::ControlModifier)) {
    QWidget::keyPressEvent(event);
    return;
  }
  switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
      Guarded([&] { ZoomBy(1); });
      break;
    case Qt::Key_Minus:
      Guarded([&] { ZoomBy(-1); });
      break;
    case Qt::Key_0:
      Guarded([&] { ZoomBy(0); });
      break;
    default:
      QWidget::keyPressEvent(event);
      break;
  }
}

void TfrmCMain::keyReleaseEvent(QKeyEvent* event) {
  // A key held down acts once, when it is let go.
  if (event->isAutoRepeat()) return;
  if (const auto key = keys::VirtualKeyOf(*event)) Guarded([&] { FormKeyUp(*key); });
}

void TfrmCMain::SetMenuEntryStates() {
  frmFMenu1->MLContinue->setEnabled(CanContinue());
  frmFMenu1->MLSave->setEnabled(game_.GameStarted);
}

// The arrows walk the highlight over the slots of the inventory screens, as the slots lie there.
bool TfrmCMain::InventoryKeyUp(std::uint16_t key) {
  if (game_.Screen != kInventoryScreen && game_.Screen != kHeroScreen) return false;
  struct Step {
    std::uint16_t key;
    int columns;
    int rows;
  };
  static constexpr Step kSteps[] = {
      {keys::kLeft, -1, 0}, {keys::kRight, 1, 0}, {keys::kUp, 0, -1}, {keys::kDown, 0, 1}};
  for (const Step& step : kSteps) {
    if (step.key != key) continue;
    ShowWalkedSlot(SlotBeside(walked_, step.columns, step.rows, game_.Screen == kInventoryScreen));
    return true;
  }
  return false;
}

// The one highlighted slot has the focus, so that a screen reader reads what it holds.
void TfrmCMain::ShowWalkedSlot(SlotPlace place) {
  walked_ = place;
  ItemSlot* walked = nullptr;
  for (const auto* slots : {&frmFStat1->ItemImages, &frmDInv1->EquipItemImages}) {
    const bool equipment = slots == &frmDInv1->EquipItemImages;
    for (std::size_t i = 0; i < slots->size(); ++i) {
      const bool here = place == SlotPlace{equipment, static_cast<int>(i)};
      (*slots)[i]->SetHighlighted(here);
      if (here) walked = (*slots)[i];
    }
  }
  if (walked != nullptr && walked->isVisible()) walked->setFocus(Qt::OtherFocusReason);
}

// The list of saves takes the keys of a list: Up and Down, Enter, the digit of a line, and Esc
// back to the menu.
bool TfrmCMain::SlotsKeyUp(std::uint16_t key) {
  if (game_.Screen != kSlotsScreen) return false;
  if (key == keys::kUp) {
    frmFSlots1->SelectPrevious();
  } else if (key == keys::kDown) {
    frmFSlots1->SelectNext();
  } else if (key == keys::kEnter) {
    frmFSlots1->Choose(frmFSlots1->Selected);
  } else if (key == keys::kEscape) {
    SetMenuEntryStates();
    ShowScreen(kMenuScreen);
  } else if (key >= keys::kDigit0 && key <= keys::kDigit9) {
    frmFSlots1->Choose(key - keys::kDigit0);
  }
  return true;
}

// H opens the journal from the story; H or Esc returns to the story.
bool TfrmCMain::JournalKeyUp(std::uint16_t key) {
  if (key == keys::kKeyH && game_.Screen == kStoryScreen) {
    ShowJournal();
    return true;
  }
  if (game_.Screen != kJournalScreen) return false;
  if (key == keys::kKeyH || key == keys::kEscape) ShowScreen(kStoryScreen);
  return true;
}

void TfrmCMain::FormKeyUp(std::uint16_t key) {
  if (SlotsKeyUp(key) || JournalKeyUp(key) || InventoryKeyUp(key)) return;
  const std::int32_t screen = game_.Screen;
  switch (key) {
    case keys::kTab:
      if (screen == kStoryScreen) {
        ShowScreen(kInventoryScreen);
      } else if (screen == kInventoryScreen || screen == kHeroScreen) {
        ShowScreen(kStoryScreen);
      }
      break;
    case keys::kEnter:
      if (screen == kMenuScreen) {
        ActOnMenuEntry(frmFMenu1->SelectedItem());
      } else if (screen == kStoryScreen && game_.ChoicesActive) {
        P1Click();
      }
      break;
    case keys::kEscape:
      SetMenuEntryStates();
      if (game_.Screen == kStoryScreen) ShowScreen(kMenuScreen);
      if (game_.Screen == kInventoryScreen) ShowScreen(kStoryScreen);
      break;
    case keys::kUp:
      frmFMenu1->SelectPrevious(CanContinue(), game_.GameStarted);
      break;
    case keys::kDown:
      frmFMenu1->SelectNext(CanContinue(), game_.GameStarted);
      break;
    case keys::kF11:
      SetFullScreen(!fullScreen_);
      break;
    case keys::kKeyC:
      if (screen == kInventoryScreen) {
        ShowScreen(kHeroScreen);
      } else if (screen == kHeroScreen) {
        ShowScreen(kInventoryScreen);
      }
      break;
    default:
      if (key >= keys::kDigit1 && key <= keys::kDigit5 && screen == kStoryScreen) {
        PickAnswer(key - keys::kDigit1 + 1);
      }
      break;
  }
}

// Enter on Load, Save and Credits does nothing, although a click on them shows the story.
void TfrmCMain::ActOnMenuEntry(std::uint8_t entry) {
  if (entry == kNewGameEntry) frmFMenu1->MLStartClick();
  if (entry == kContinueEntry && frmFMenu1->MLContinue->isEnabled()) ContinueGame();
  if (entry == kExitEntry) frmFMenu1->MLExitClick();
}

void TfrmCMain::PickAnswer(int n) {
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
