/*
 * Passes the clicks on its labels to frmCMain, which does the work, and shows phrases from "hints"
 * in PH. frmCMain must exist before a click or Timer1Timer comes.
 */
#include "engine/untFField.h"

#include "platform/ErrorBoundary.h"
#include "platform/FontHeights.h"
#include "platform/Timer.h"
#include "shell/untCMain.h"

namespace {
constexpr int kHintInterval = 20000;
}

TfrmFField::TfrmFField(QWidget* parent) : QWidget(parent) {
  // Must come first: it makes the labels connected below.
  setupUi(this);
  ApplyFontHeights(this);
  Timer1 = new Timer(this, "Timer1", kHintInterval);
  ConnectHandler(P1, &CaptionLabel::Clicked, this, &TfrmFField::P1Click);
  ConnectHandler(P2, &CaptionLabel::Clicked, this, &TfrmFField::P2Click);
  ConnectHandler(P3, &CaptionLabel::Clicked, this, &TfrmFField::P3Click);
  ConnectHandler(P4, &CaptionLabel::Clicked, this, &TfrmFField::P4Click);
  ConnectHandler(P5, &CaptionLabel::Clicked, this, &TfrmFField::P5Click);
  // A click on the hint counts as one on P2.
  ConnectHandler(PH, &CaptionLabel::Clicked, this, &TfrmFField::P2Click);
}

void TfrmFField::ClearPage() {
  // Only captions go; a click on an emptied label is still passed on.
  STD->SetCaption({});
  for (CaptionLabel* answer : Answers()) answer->SetCaption({});
}

void TfrmFField::P1Click() {
  frmCMain->P1Click();
}
void TfrmFField::P2Click() {
  frmCMain->P2Click();
}
void TfrmFField::P3Click() {
  frmCMain->P3Click();
}
void TfrmFField::P4Click() {
  frmCMain->P4Click();
}
void TfrmFField::P5Click() {
  frmCMain->P5Click();
}

void TfrmFField::Timer1Timer() {
  // Starts empty, so PH goes blank if no phrase is filled in.
  std::string hint;
  frmCMain->RandomPhrase("hints", hint);
  PH->SetCaption(hint);
}
