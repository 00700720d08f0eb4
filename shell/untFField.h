#pragma once

#include <QWidget>
#include <array>

#include "engine/LineRules.h"
#include "ui_untFField.h"

class Timer;

// The story view: a portrait, the text of the current line, up to five numbered answers and the
// hint bar. It tells what the player clicks; the game window decides what that does.
class TfrmFField : public QWidget, public Ui::TfrmFField {
  Q_OBJECT

 public:
  explicit TfrmFField(QWidget* parent = nullptr);

  Timer* Timer1;

  // The five answer panels, P1 first.
  std::array<CaptionLabel*, lines::kAnswers> Answers() const { return {P1, P2, P3, P4, P5}; }

 Q_SIGNALS:
  // Answer panel N, 1 to 5, was clicked.
  void AnswerClicked(int n);
  void HintBarClicked();
};
