#include "shell/untFField.h"

#include "platform/Timer.h"
#include "shell/FrameSize.h"
#include "widgets/FontHeights.h"

namespace {
constexpr int kHintInterval = 20000;
}

TfrmFField::TfrmFField(QWidget* parent) : QWidget(parent) {
  setupUi(this);
  ApplyFontHeights(this);
  SizeFrame(*STD, page_frames::kStory);
  Timer1 = new Timer(this, "Timer1", kHintInterval);
  const auto answers = Answers();
  for (CaptionLabel* answer : answers) {
    SizeFrame(*answer, page_frames::kAnswer);
    answer->SetPressable(true);
    // A new page gives its first answer the focus, so that a screen reader starts there.
    answer->setFocusPolicy(Qt::TabFocus);
  }
  for (int n = 1; n <= static_cast<int>(answers.size()); ++n) {
    connect(answers[n - 1], &CaptionLabel::Clicked, this, [this, n] { Q_EMIT AnswerClicked(n); });
  }
  connect(PH, &CaptionLabel::Clicked, this, &TfrmFField::HintBarClicked);
}
