#pragma once

#include <QTreeWidget>
#include <string>
#include <vector>

#include "check/Findings.h"
#include "editor/StoryMapModel.h"

// The checker's findings where the author writes: those of the open module by its lines, then the
// campaign's by their files. A double click on a finding of the module tells its row.
class ProblemsList : public QTreeWidget {
  Q_OBJECT

 public:
  explicit ProblemsList(QWidget* parent = nullptr);

  // The open module's findings placed on the rows of the sections of ModuleBytes, the file they
  // were found in; every other finding, and one of the module on no line section, with row -1
  // and its file and line before its text.
  static std::vector<story_map::RowFinding> Place(const std::vector<check::Finding>& module,
                                                  const std::string& moduleBytes,
                                                  const std::vector<check::Finding>& campaign);

  void Show(std::vector<story_map::RowFinding> findings);
  const std::vector<story_map::RowFinding>& Findings() const { return findings_; }

 Q_SIGNALS:
  void RowChosen(int row);

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  std::vector<story_map::RowFinding> findings_;
};

// The name the checker gives a severity, in the game's language, cp1251.
std::string SeverityCaption(check::Severity severity);
