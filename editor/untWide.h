#pragma once

#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "editor/FitLine.h"
#include "ui_untWide.h"

// The editor's text editor, for a line's text too long for its one-line field. A module keeps a
// text on one line with "|" for each line break; here the author sees and types real breaks.
class TfrmWide : public QDialog, public Ui::TfrmWide {
  Q_OBJECT

 public:
  explicit TfrmWide(QWidget* parent = nullptr);

  // Shows Text modally, each "|" as a line break; the text as the author left it, with each line
  // break as "|", when "Готово" closes the editor, and none when it is cancelled.
  std::optional<std::string> Edit(std::string_view text);

  // What the line under the text says of it, the text given with "|" for its breaks; without a
  // measure the line stays empty.
  using FitMeasure = std::function<fit_line::Verdict(const std::string&)>;
  void SetFitMeasure(FitMeasure measure) { fitMeasure_ = std::move(measure); }
  void UpdateFitLine();

  void FormShow();
  void BitBtn1Click();
  void BitBtn3Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::optional<std::string> edited_;
  FitMeasure fitMeasure_;
};
