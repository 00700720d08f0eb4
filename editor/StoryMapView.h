#pragma once

#include <QFutureWatcher>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QTimer>
#include <memory>
#include <optional>
#include <vector>

#include "editor/StoryMapLayout.h"
#include "editor/StoryMapModel.h"
#include "engine/ModuleTable.h"

class ModuleDocument;

// The story map drawn: a module document's boxes and arrows as Graphviz lays them out. It follows
// every change of the table on its own; the wheel scrolls, Ctrl with the wheel or with plus and
// minus zooms, Ctrl+0 fits the map to the view again, dragging pans, a click on a box and a
// double click on one are told by the row they stand for. A text that the zoom would draw
// smaller than can be read is not drawn; the box's tool tip has it, and its answers'.
class StoryMapView : public QGraphicsView, private ModuleTable::Observer {
  Q_OBJECT
  // The scale of the map on screen, 1 for its own size.
  Q_PROPERTY(double Zoom READ Zoom)
  // Whether the answers' labels are drawn at this zoom.
  Q_PROPERTY(bool LabelsShown READ LabelsShown)

 public:
  // Freeing an item touches the table of every item's data, which Qt does not lock: a map made
  // apart and never shown, whose last holder may be the worker, is freed on the interface thread.
  struct FreeOnInterfaceThread {
    void operator()(QGraphicsItem* item) const;
  };

  // A change is laid out this many milliseconds after it, in a frame of its own: the table shows
  // an edit or an undo at once, and a run of them, as Ctrl+Z held down makes, is laid out once.
  static constexpr int kFollowDelay = 30;

  // The document must outlive the view.
  explicit StoryMapView(const ModuleDocument& document, QWidget* parent = nullptr);
  ~StoryMapView() override;
  StoryMapView(const StoryMapView&) = delete;
  StoryMapView& operator=(const StoryMapView&) = delete;

  // The checker's findings on the table's rows, shown on the boxes from the next layout on, and
  // whether the module is the one the script plays last, whose pages without answers are endings.
  // A module nothing plays has no dead ends, as it has no player.
  void SetFindings(std::vector<story_map::RowFinding> findings, bool lastModule = false,
                   bool unplayed = false);
  // The counts of a run of playthroughs, shown on the boxes of Module (the open module's name,
  // cp1251) from the next layout on: each box filled by the share of the playthroughs that showed
  // it, grey for none; none to show the map without them.
  void SetPlays(std::shared_ptr<const PlayCounts> counts, std::string module);

  // Shows every change made so far: a layout pending is made now, one running apart is waited
  // for. The driver and the tests read the map after it, as a user reads it once it has settled.
  void Settle();

  const story_map::Graph& graph() const { return graph_; }
  const story_map::Placement& placement() const { return placement_; }
  // The number of layouts shown since the view was made; a stale one is never shown.
  int Shown() const { return shown_; }

  // The smallest a text is drawn on screen, in pixels; smaller ones are hidden.
  static constexpr double kSmallestReadable = 9;

  double Zoom() const { return transform().m11(); }
  bool LabelsShown() const { return labelsShown_; }
  // Zoom times Factor, within the map's bounds of zoom.
  void ZoomBy(double factor);
  // The whole width of the map in the view, from its first line on, no larger than its own size;
  // a module just opened is shown so, and follows the view's size until the author zooms.
  void FitWhole();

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
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  // The map's items under one of no contents of its own, made apart and handed to the scene.
  class Root : public QGraphicsItem {
   public:
    Root() { setFlag(ItemHasNoContents); }
    ~Root() override;
    Root(const Root&) = delete;
    Root& operator=(const Root&) = delete;
    QRectF boundingRect() const override { return {}; }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}
  };
  struct Drawing {
    std::unique_ptr<QGraphicsItem, FreeOnInterfaceThread> root;
    QRectF bounds;
    // The texts drawn only where the zoom leaves them readable.
    std::vector<QGraphicsSimpleTextItem*> captions;
    std::vector<QGraphicsSimpleTextItem*> labels;
    // The row and the module of each box and caption, given to the items on the interface thread
    // only: Qt keeps every item's data in one table for all, which it does not lock.
    struct Tag {
      QGraphicsItem* item;
      int row;
      QByteArray module;  // empty for a box that is no module
    };
    std::vector<Tag> tags;
  };
  struct Result {
    int generation = 0;
    story_map::Graph graph;
    story_map::Placement placement;
    // Shared, since a future's result is copied; the items go to the scene once.
    std::shared_ptr<Drawing> scene;
  };

  void CellChanged(int column, std::int32_t row) override;
  void RowCountChanging(std::int32_t before, std::int32_t after) override;
  void RowCountChanged() override;
  void Clearing() override;
  void Cleared() override;

  void Pend();
  void Changed();
  void Rebuild();
  void LaidOut();
  void Apply(Result result);
  static Drawing Draw(const story_map::Graph& graph, const story_map::Placement& placement,
                      const QFont& captionFont, const QFont& labelFont);
  double FittingZoom(const QRectF& bounds, QSize room) const;
  // The texts drawn or hidden by the size they would have on screen now.
  void ShowReadableTexts();
  int RowAt(QPoint point) const;
  std::optional<std::string> ModuleAt(QPoint point) const;

  ModuleTable* table_;
  std::vector<story_map::RowFinding> findings_;
  bool lastModule_ = false;
  bool unplayed_ = false;
  std::shared_ptr<const PlayCounts> plays_;
  std::string playedModule_;
  story_map::Graph graph_;
  story_map::Placement placement_;
  std::vector<QGraphicsSimpleTextItem*> captions_;  // the scene's, as are the labels
  std::vector<QGraphicsSimpleTextItem*> labels_;
  QTimer pending_;
  bool fitPending_ = true;
  // The map is as FitWhole left it: nothing zoomed since.
  bool fitted_ = false;
  bool labelsShown_ = false;
  QFutureWatcher<Result> running_;
  int generation_ = 0;
  int appliedGeneration_ = 0;
  int shown_ = 0;
  QPoint pressedAt_;
  int pressedRow_ = -1;
};
