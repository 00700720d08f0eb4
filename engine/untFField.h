#pragma once

#include <QWidget>
#include <array>

#include "ui_untFField.h"

class Timer;

// The story view: a portrait, the text of the current line, up to five numbered answers and the
// hint bar. Clicks go on to the game window's answer handlers; the hint bar acts as answer 2.
class TfrmFField : public QWidget, public Ui::TfrmFField {
  Q_OBJECT

 public:
  explicit TfrmFField(QWidget* parent = nullptr);

  Timer* Timer1;

  // The five answer panels, P1 first.
  std::array<CaptionLabel*, 5> Answers() const { return {P1, P2, P3, P4, P5}; }
  // Empties the text and the answers, as every new page starts.
  void ClearPage();

  void P1Click();
  void P2Click();
  void P3Click();
  void P4Click();
  void P5Click();
  // A new phrase of the "hints" pool in the hint bar.
  void Timer1Timer();
};
