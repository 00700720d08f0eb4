#pragma once

#include <QFutureWatcher>
#include <QGraphicsView>
#include <QTimer>
#include <optional>
#include <vector>

#include "editor/StoryMapLayout.h"
#include "editor/StoryMapModel.h"
#include "engine/ModuleTable.h"

class ModuleDocument;

// The story map drawn: a module document's boxes and arrows as Graphviz lays them out. It follows
// every change of the table on its own; the wheel zooms, dragging pans, a click on a box and a
// double click on one are told by the row they stand for.
class StoryMapView : public QGraphicsView, private ModuleTable::Observer {
  Q_OBJECT

 public:
  // Tables of more rows are laid out apart from the user-interface thread.
  static constexpr std::int32_t kRowsLaidOutApart = 100;
  // A change is laid out this many milliseconds after it, in a frame of its own: the table shows
  // an edit or an undo at once, and a run of them, as Ctrl+Z held down makes, is laid out once.
  static constexpr int kFollowDelay = 30;

  // The document must outlive the view.
  explicit StoryMapView(const ModuleDocument& document, QWidget* parent = nullptr);
  ~StoryMapView() override;
  StoryMapView(const StoryMapView&) = delete;
  StoryMapView& operator=(const StoryMapView&) = delete;

  // The checker's findings on the table's rows, shown on the boxes from the next layout on.
  void SetFindings(std::vector<story_map::RowFinding> findings);

  // Shows every change made so far: a layout pending is made now, one running apart is waited
  // for. The driver and the tests read the map after it, as a user reads it once it has settled.
  void Settle();

  const story_map::Graph& graph() const { return graph_; }
  const story_map::Placement& placement() const { return placement_; }
  // The number of layouts shown since the view was made; a stale one is never shown.
  int Shown() const { return shown_; }

  // The point of the viewport over the box of ID, scrolled into view first; none without it.
  std::optional<QPoint> NodePoint(const std::string& id);

  // As SVG when the file's name ends in ".svg", else as PNG; false when it could not be written.
  bool Save(const QString& file);

 Q_SIGNALS:
  void RowClicked(int row);
  void RowDoubleClicked(int row);
  // The box of another module, by its name (cp1251).
  void ModuleDoubleClicked(const std::string& name);

 protected:
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  struct Result {
    int generation = 0;
    story_map::Graph graph;
    story_map::Placement placement;
  };

  void CellChanged(int column, std::int32_t row) override;
  void RowCountChanging(std::int32_t before, std::int32_t after) override;
  void RowCountChanged() override;
  void Clearing() override;
  void Cleared() override;

  void Pend();
  void Changed();
  void Rebuild(bool apart);
  void LaidOut();
  void Apply(Result result);
  void Draw();
  void FitWhole();
  int RowAt(QPoint point) const;
  std::optional<std::string> ModuleAt(QPoint point) const;

  ModuleTable* table_;
  std::vector<story_map::RowFinding> findings_;
  story_map::Graph graph_;
  story_map::Placement placement_;
  QTimer pending_;
  bool fitPending_ = true;
  QFutureWatcher<Result> running_;
  int generation_ = 0;
  int shown_ = 0;
  QPoint pressedAt_;
  int pressedRow_ = -1;
};
