#pragma once

#include <QTreeWidget>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "check/Findings.h"
#include "engine/ScriptLine.h"

class GameFolder;

// The campaign at a glance: the lines of the script in their order, each module line and each
// encounter series with the errors and warnings of the module it plays, a module the game folder
// lacks in red; below, under «Не в кампании», the modules of the language folder that no line
// names. A double click on a line or on a module not in the campaign is told by its place.
class CampaignPanel : public QTreeWidget {
  Q_OBJECT

 public:
  struct Item {
    std::int32_t line = 0;  // from 1
    script_line::Line::Kind kind = script_line::Line::kStop;
    std::string name;  // cp1251: the module a module line plays or an encounter resumes with
    bool exists = false;
    int errors = 0;
    int warnings = 0;
  };

  explicit CampaignPanel(QWidget* parent = nullptr);

  // The script's Lines, the modules of Folder in Language, and the Findings of the campaign
  // counted for each module.
  void Show(const GameFolder& folder, const std::vector<std::string>& lines,
            const std::string& language, const std::vector<check::Finding>& findings);

  const std::vector<Item>& Items() const { return items_; }
  // The names of the modules no line names, cp1251, in the order of their files.
  const std::vector<std::string>& Unused() const { return unused_; }
  // The line of the script the current item stands for.
  std::optional<std::size_t> CurrentLine() const;
  void SetCurrentLine(std::size_t line);

  static const char* KindName(script_line::Line::Kind kind);

 Q_SIGNALS:
  void LineChosen(int line);
  void UnusedChosen(int index);

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void AddLineRow(const Item& item, const std::string& line);
  void AddUnusedRows();

  std::vector<Item> items_;
  std::vector<std::string> unused_;
  QTreeWidgetItem* unusedHeading_ = nullptr;
};
