#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The lines of the adventure being played or edited: five text columns, rows addressed by number
// from 0 (row r holds line r + 1). Any row may be written and read, whatever the row count, which
// only the editor uses; a cell never written reads as empty. Rows are kept only once written, so
// a module costs its lines and no more.
class ModuleTable {
 public:
  enum Column { kLine = 0, kFace = 1, kText = 2, kGo = 3, kRes = 4 };
  static constexpr int kColumns = 5;
  using Row = std::array<std::string, kColumns>;
  using Rows = std::map<std::int32_t, Row>;

  // Told of every change, before and after, as a list view must be: the editor's grid and its story
  // map are two.
  class Observer {
   public:
    virtual ~Observer() = default;
    virtual void CellChanged(int column, std::int32_t row) = 0;
    virtual void RowCountChanging(std::int32_t before, std::int32_t after) = 0;
    virtual void RowCountChanged() = 0;
    virtual void Clearing() = 0;
    virtual void Cleared() = 0;
  };

  const std::string& Cell(int column, std::int32_t row) const;
  // The five cells of Row, each empty that was never written.
  Row CellsOf(std::int32_t row) const;
  void SetCell(int column, std::int32_t row, std::string text);

  std::int32_t RowCount() const { return rowCount_; }
  // At least 1.
  void SetRowCount(std::int32_t count);

  // Every cell of every row empty, and one row.
  void Clear();
  // Every row replaced at once, and the row count set (at least 1): told as a clearing, since to a
  // view it is one.
  void Assign(Rows rows, std::int32_t rowCount);

  // Each observer is told in the order they were added; adding one twice adds it once.
  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);
  // The first observer added, or null.
  Observer* observer() const { return observers_.empty() ? nullptr : observers_.front(); }
  const std::vector<Observer*>& observers() const { return observers_; }

 private:
  std::vector<Observer*> Observers() const;

  Rows rows_;
  std::int32_t rowCount_ = 1;
  std::vector<Observer*> observers_;
};

// The one table of the running program, which the game plays and the editor edits.
ModuleTable& SharedModuleTable();
