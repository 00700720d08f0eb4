#include "shell/untFMenu.h"

#include "platform/ErrorBoundary.h"
#include "platform/FontHeights.h"
#include "platform/Services.h"
#include "shell/untCMain.h"

namespace {

constexpr std::uint8_t kEntries = 6;
constexpr std::uint8_t kContinue = 2;
constexpr std::uint8_t kSave = 4;
constexpr int kStoryScreen = 7;

void SetCaptionColour(QWidget* label, QColor colour) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::Active, QPalette::WindowText, colour);
  palette.setColor(QPalette::Inactive, QPalette::WindowText, colour);
  label->setPalette(palette);
}

// Before the first game the keys pass over Continue and Save, which cannot be chosen yet.
bool Skipped(std::uint8_t entry) {
  return !frmCMain->GameStarted && (entry == kContinue || entry == kSave);
}

}  // namespace

TfrmFMenu::TfrmFMenu(QWidget* parent) : QWidget(parent) {
  setupUi(this);
  ApplyFontHeights(this);
  ConnectHandler(MLStart, &CaptionLabel::Clicked, this, &TfrmFMenu::MLStartClick);
  for (CaptionLabel* entry : {MLContinue, MLLoad, MLSave, MLAuthors}) {
    ConnectHandler(entry, &CaptionLabel::Clicked, this, &TfrmFMenu::MLContinueClick);
  }
  ConnectHandler(MLExit, &CaptionLabel::Clicked, this, &TfrmFMenu::MLExitClick);
  ConnectHandler(MLStart, &CaptionLabel::PointerMoved, this, &TfrmFMenu::MLStartMouseMove);
  ConnectHandler(MLContinue, &CaptionLabel::PointerMoved, this, &TfrmFMenu::MLContinueMouseMove);
  ConnectHandler(MLLoad, &CaptionLabel::PointerMoved, this, &TfrmFMenu::MLLoadMouseMove);
  ConnectHandler(MLSave, &CaptionLabel::PointerMoved, this, &TfrmFMenu::MLSaveMouseMove);
  ConnectHandler(MLAuthors, &CaptionLabel::PointerMoved, this, &TfrmFMenu::MLAuthorsMouseMove);
  ConnectHandler(MLExit, &CaptionLabel::PointerMoved, this, &TfrmFMenu::MLExitMouseMove);
}

void TfrmFMenu::HighlightItem(std::uint8_t n) {
  CaptionLabel* const captions[kEntries] = {MLStart, MLContinue, MLLoad, MLSave, MLAuthors, MLExit};
  CaptionLabel* const explanations[kEntries] = {SLStart, SLContinue, SLLoad,
                                                SLSave,  SLAuthors,  SLExit};
  for (std::uint8_t entry = 0; entry < kEntries; ++entry) {
    explanations[entry]->hide();
    SetCaptionColour(captions[entry], QColor(128, 0, 0));
  }
  if (n < 1 || n > kEntries) return;
  explanations[n - 1]->show();
  SetCaptionColour(captions[n - 1], QColor(128, 0, 128));
}

void TfrmFMenu::ApplySelection() {
  if (Selected == Shown) return;
  HighlightItem(Selected);
  Shown = Selected;
}

void TfrmFMenu::SelectPrevious() {
  Selected = Selected > 1 ? Selected - 1 : kEntries;
  if (Skipped(Selected)) --Selected;
  ApplySelection();
}

void TfrmFMenu::SelectNext() {
  Selected = Selected < kEntries ? Selected + 1 : 1;
  if (Skipped(Selected)) ++Selected;
  ApplySelection();
}

void TfrmFMenu::ResetMenu() {
  Selected = 1;
  frmCMain->GameStarted = false;
  ApplySelection();
}

void TfrmFMenu::MLStartClick() {
  frmCMain->GameStarted = true;
  ApplySelection();
  frmCMain->ShowScreen(kStoryScreen);
  frmCMain->NewGame();
}

// Continue, Load, Save and Credits all return to the story as it was left.
void TfrmFMenu::MLContinueClick() {
  frmCMain->ShowScreen(kStoryScreen);
}

void TfrmFMenu::MLExitClick() {
  services().EndProgram(0);
}

void TfrmFMenu::Select(std::uint8_t n) {
  Selected = n;
  ApplySelection();
}

void TfrmFMenu::MLStartMouseMove() {
  Select(1);
}
void TfrmFMenu::MLContinueMouseMove() {
  Select(2);
}
void TfrmFMenu::MLLoadMouseMove() {
  Select(3);
}
void TfrmFMenu::MLSaveMouseMove() {
  Select(4);
}
void TfrmFMenu::MLAuthorsMouseMove() {
  Select(5);
}
void TfrmFMenu::MLExitMouseMove() {
  Select(6);
}
