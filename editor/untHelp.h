#pragma once

#include <QStringList>
#include <QVariantList>
#include <QWidget>
#include <filesystem>

#include "ui_untHelp.h"

// The editor's own help window: the author's guide, readme.txt of the game folder, in a text
// browser beside the list of its headings, so that help opens on any desktop. The guide is plain
// UTF-8 text; a heading is a line underlined by a line of "=" or "-".
class TfrmHelp : public QWidget, public Ui::TfrmHelp {
  Q_OBJECT
  // The headings, in the order of the guide.
  Q_PROPERTY(QVariantList Contents READ Contents)
  // The lines of the guide the window shows now, one a line.
  Q_PROPERTY(QString Text READ Text)

 public:
  // Its object name, by which scripts of the driver find it before it is made.
  static constexpr const char* kFormName = "frmHelp";

  explicit TfrmHelp(QWidget* parent = nullptr);

  // Reads Guide anew and shows it; a guide that cannot be read is said so in the window.
  void ShowGuide(const std::filesystem::path& guide);
  QVariantList Contents() const;
  QString Text() const;
  // Scrolls the guide to heading Index of the contents.
  void ShowHeading(int index);

 private:
  void ShowText(const QString& text);

  // The guide's line of each heading, from 0.
  std::vector<int> headingLines_;
};

// The help window, made hidden as a window of the editor's the first time it is needed.
TfrmHelp& HelpWindow();

// The help window over the window that is active, the modal dialog the author asked from
// included, showing the game folder's guide.
void ShowAuthorGuide();
