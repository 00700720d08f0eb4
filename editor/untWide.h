#pragma once

#include <QDialog>
#include <optional>
#include <string>
#include <string_view>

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

  void FormShow();
  void BitBtn1Click();
  void BitBtn3Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::optional<std::string> edited_;
};
