#include "editor/StoryMapView.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSvgGenerator>
#include <QThread>
#include <QWheelEvent>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cmath>

#include "editor/MapColours.h"
#include "editor/ModuleDocument.h"
#include "editor/PlayScale.h"
#include "platform/Cp1251.h"
#include "platform/ErrorBoundary.h"

namespace {

// The sizes of the texts on the map at its own size.
constexpr int kCaptionPixels = 12;
constexpr double kLabelPixels = 11;
constexpr int kRowKey = 0;
constexpr int kModuleKey = 2;
constexpr int kClickSlack = 4;
constexpr double kSmallestZoom = 0.05;
constexpr double kLargestZoom = 8;
constexpr double kZoomStep = 1.25;

// A box's caption broken at blanks into lines of at most this width, so that a page with many
// answers stays narrow enough for the map to be read beside the table.
constexpr double kCaptionWidth = 110;

// Both the measuring in Rebuild and the drawing in Draw go through here, so the text fits the box
// laid out for it. A single word wider than the limit stays whole on a line of its own.
QString Wrapped(const QFontMetricsF& metrics, const std::string& caption) {
  QString wrapped;
  QString line;
  for (const QString& word : cp1251::ToUnicode(caption).split(QLatin1Char(' '))) {
    const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
    if (!line.isEmpty() && metrics.horizontalAdvance(longer) > kCaptionWidth) {
      wrapped += line + QLatin1Char('\n');
      line = word;
    } else {
      line = longer;
    }
  }
  return wrapped + line;
}

// A box's caption, with the share of the playthroughs that showed it and those that ended there
// after a run.
std::string CaptionOf(const story_map::Graph& graph, const story_map::Node& node) {
  if (node.shown < 0) return node.caption;
  QString counts = QStringLiteral(" · ") + play_scale::Share(node.shown, graph.played);
  if (node.ended > 0) counts += QString::fromUtf8(" · концов: ") + play_scale::Count(node.ended);
  return node.caption + cp1251::FromUnicode(counts);
}

// A box's tool tip: its whole caption or why it is broken, its counts after a run of
// playthroughs, then the answers leading from it.
QString TipOf(const story_map::Graph& graph, const story_map::Node& node) {
  QString tip = cp1251::ToUnicode(node.tip.empty() ? node.caption : node.tip);
  if (node.shown >= 0) {
    tip += QString::fromUtf8("\nПоказана в %1 играх из %2 (%3).")
               .arg(play_scale::Count(node.shown), play_scale::Count(graph.played),
                    play_scale::Share(node.shown, graph.played));
  }
  if (node.ended > 0) {
    tip += QString::fromUtf8("\nЗдесь закончились %1 игр.").arg(play_scale::Count(node.ended));
  }
  for (const story_map::Edge& edge : graph.edges) {
    if (edge.from != node.id || edge.label.empty()) continue;
    tip += QStringLiteral("\n→ ") + cp1251::ToUnicode(edge.to) + QStringLiteral(": ") +
           cp1251::ToUnicode(edge.label);
  }
  return tip;
}

// The end an answer "-1" leads to, and a page where the campaign ends, share a shape and colours.
bool IsEnding(const story_map::Node& node) {
  return (node.kind == story_map::Node::kEnd && node.state == story_map::Node::kOk) ||
         node.state == story_map::Node::kEnding;
}

// After a run of playthroughs the fill is their share; the ink and the border keep the state.
QColor FillOf(const story_map::Graph& graph, const story_map::Node& node) {
  if (node.shown >= 0) return play_scale::Fill(node.shown, graph.played);
  if (node.state == story_map::Node::kBroken) return map_colours::kBrokenFill;
  if (node.state == story_map::Node::kUnreachable) return map_colours::kAsideFill;
  if (IsEnding(node)) return QColor(0xdc, 0xf4, 0xdc);
  if (node.kind == story_map::Node::kLine) return map_colours::kPageFill;
  return QColor(0xe8, 0xf0, 0xff);
}

QColor InkOf(const story_map::Node& node) {
  if (node.state == story_map::Node::kBroken) return map_colours::kBrokenInk;
  if (node.state == story_map::Node::kUnreachable) return map_colours::kAsideInk;
  if (IsEnding(node)) return QColor(0x1e, 0x6e, 0x1e);
  return map_colours::kInk;
}

const QPen kEdgePen(map_colours::kArrow, 1);

// The edge's curve, and its arrowhead where the layout left room for one.
void DrawArrow(const story_map::PlacedEdge& placed, QGraphicsItem* map) {
  QPainterPath path(placed.curve.front());
  for (std::size_t k = 1; k + 2 < placed.curve.size(); k += 3) {
    path.cubicTo(placed.curve[k], placed.curve[k + 1], placed.curve[k + 2]);
  }
  (new QGraphicsPathItem(path, map))->setPen(kEdgePen);
  if (!placed.hasTip) return;
  const QPointF from = placed.curve.back();
  if (QLineF(from, placed.tip).length() <= 0) return;
  const QLineF back = QLineF(placed.tip, from).unitVector();
  const QPointF along = (back.p2() - back.p1()) * 8.0;
  const QPointF across(-along.y() * 0.45, along.x() * 0.45);
  QPolygonF head({placed.tip, placed.tip + along + across, placed.tip + along - across});
  auto* tip = new QGraphicsPolygonItem(head, map);
  tip->setPen(kEdgePen);
  tip->setBrush(kEdgePen.color());
}

QGraphicsSimpleTextItem* DrawLabel(const std::string& text, QPointF center, const QFont& font,
                                   QGraphicsItem* map) {
  auto* label = new QGraphicsSimpleTextItem(cp1251::ToUnicode(text), map);
  label->setFont(font);
  label->setBrush(map_colours::kLabel);
  label->setPos(center - label->boundingRect().center());
  return label;
}

// The node's box, round for an ending, with its tool tip.
QAbstractGraphicsShapeItem* DrawBox(const story_map::Graph& graph, const story_map::Node& node,
                                    const QRectF& box, QGraphicsItem* map) {
  QAbstractGraphicsShapeItem* shape = nullptr;
  if (node.kind == story_map::Node::kEnd || node.state == story_map::Node::kEnding) {
    shape = new QGraphicsEllipseItem(box, map);
  } else {
    shape = new QGraphicsRectItem(box, map);
  }
  shape->setPen(QPen(InkOf(node), node.state == story_map::Node::kBroken ? 2 : 1));
  shape->setBrush(FillOf(graph, node));
  shape->setToolTip(TipOf(graph, node));
  return shape;
}

QGraphicsSimpleTextItem* DrawCaption(const story_map::Graph& graph, const story_map::Node& node,
                                     QAbstractGraphicsShapeItem& shape, const QRectF& box,
                                     const QFont& font) {
  auto* text =
      new QGraphicsSimpleTextItem(Wrapped(QFontMetricsF(font), CaptionOf(graph, node)), &shape);
  text->setFont(font);
  text->setBrush(InkOf(node));
  text->setPos(box.center() - text->boundingRect().center());
  // The caption hands a pointer over it to its box, whose tool tip and row they are.
  text->setAcceptedMouseButtons(Qt::NoButton);
  text->setAcceptHoverEvents(false);
  text->setToolTip(shape.toolTip());
  return text;
}

}  // namespace

// An item leaves its parent's list of children at once when it is the last of them, and only with a
// shift of the rest otherwise: freed from the first, the thousands of a large map take a tenth of a
// second.
StoryMapView::Root::~Root() {
  const QList<QGraphicsItem*> children = childItems();
  for (auto child = children.rbegin(); child != children.rend(); ++child) delete *child;
}

namespace {

// Carries an item to the interface thread, which frees it with the event, whether the event is
// delivered or, at the program's end, dropped: a call would be freed by its last holder, which
// may be the thread that made it.
class FreeItemEvent : public QEvent {
 public:
  explicit FreeItemEvent(QGraphicsItem* item) : QEvent(Type()), item_(item) {}

 private:
  static QEvent::Type Type() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
  }
  std::unique_ptr<QGraphicsItem> item_;
};

}  // namespace

void StoryMapView::FreeOnInterfaceThread::operator()(QGraphicsItem* item) const {
  QCoreApplication* application = QCoreApplication::instance();
  if (application == nullptr || QThread::currentThread() == application->thread()) {
    delete item;
    return;
  }
  QCoreApplication::postEvent(application, new FreeItemEvent(item));
}

StoryMapView::StoryMapView(const ModuleDocument& document, QWidget* parent)
    : QGraphicsView(parent), table_(&document.Table()) {
  setScene(new QGraphicsScene(this));
  scene()->setItemIndexMethod(QGraphicsScene::NoIndex);
  setDragMode(QGraphicsView::ScrollHandDrag);
  setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
  setRenderHint(QPainter::Antialiasing);
  setBackgroundBrush(Qt::white);
  QFont captions = font();
  captions.setPixelSize(kCaptionPixels);
  setFont(captions);
  pending_.setSingleShot(true);
  pending_.setInterval(kFollowDelay);
  ConnectHandler(&pending_, &QTimer::timeout, this, &StoryMapView::Changed);
  ConnectHandler(&running_, &QFutureWatcher<Result>::finished, this, &StoryMapView::LaidOut);
  table_->AddObserver(this);
  Rebuild();
}

StoryMapView::~StoryMapView() {
  // Taken off the table first, so no change reaches a view being torn down; the task waited for
  // holds copies and touches no member.
  table_->RemoveObserver(this);
  running_.waitForFinished();
}

void StoryMapView::SetFindings(std::vector<story_map::RowFinding> findings, bool lastModule,
                               bool unplayed) {
  findings_ = std::move(findings);
  lastModule_ = lastModule;
  unplayed_ = unplayed;
  Pend();
}

void StoryMapView::SetPlays(std::shared_ptr<const PlayCounts> counts, std::string module) {
  if (counts == plays_ && module == playedModule_) return;
  plays_ = std::move(counts);
  playedModule_ = std::move(module);
  Pend();
}

// Many changes in a row, as Open makes, are laid out once, after the follow delay; the timer is
// started once for them, since restarting it costs more than the change itself.
void StoryMapView::Pend() {
  if (!pending_.isActive()) pending_.start();
}
void StoryMapView::CellChanged(int, std::int32_t) {
  Pend();
}
void StoryMapView::RowCountChanging(std::int32_t, std::int32_t) {}
void StoryMapView::RowCountChanged() {
  Pend();
}
void StoryMapView::Clearing() {}
void StoryMapView::Cleared() {
  // The next layout shown is fitted anew, whatever zoom the author had on the former lines.
  fitPending_ = true;
  Pend();
}

void StoryMapView::Changed() {
  Rebuild();
}

void StoryMapView::Settle() {
  if (pending_.isActive()) {
    pending_.stop();
    Rebuild();
  }
  // The layout may have finished with the watcher's word of it still on its way.
  if (appliedGeneration_ != generation_) {
    running_.waitForFinished();
    LaidOut();
  }
}

// Only the snapshot of the table is taken here; the graph, its layout and the scene's items are
// made apart, so that a change of the largest module costs the interface thread a copy of its
// rows, and the old picture stays until the new one is ready.
void StoryMapView::Rebuild() {
  auto rows = std::make_shared<ModuleTable>();
  rows->Assign(table_->WrittenRows(), table_->RowCount());
  QFont labels = font();
  labels.setPixelSize(static_cast<int>(kLabelPixels));
  running_.setFuture(QtConcurrent::run(
      [generation = ++generation_, rows, findings = findings_, lastModule = lastModule_,
       unplayed = unplayed_, plays = plays_, module = playedModule_, captions = font(), labels]() {
        Result result;
        result.generation = generation;
        result.graph = story_map::Build(*rows, findings, lastModule, unplayed, plays.get(), module);
        const QFontMetricsF metrics(captions);
        std::vector<QSizeF> sizes;
        sizes.reserve(result.graph.nodes.size());
        for (const story_map::Node& node : result.graph.nodes) {
          const QRectF text = metrics.boundingRect(QRectF(0, 0, 1 << 16, 1 << 16), 0,
                                                   Wrapped(metrics, CaptionOf(result.graph, node)));
          sizes.emplace_back(std::ceil(text.width()) + 14, std::ceil(text.height()) + 10);
        }
        result.placement = story_map::Lay(result.graph, sizes, kLabelPixels);
        result.scene =
            std::make_shared<Drawing>(Draw(result.graph, result.placement, captions, labels));
        return result;
      }));
}

void StoryMapView::LaidOut() {
  // A future without a result can't be read, so a layout that ended with none leaves the former
  // map standing.
  if (running_.isCanceled() || running_.future().resultCount() == 0) return;
  Apply(running_.result());
}

// The watcher tells of a layout that Settle has already shown once more, later.
void StoryMapView::Apply(Result result) {
  if (result.generation != generation_ || result.generation == appliedGeneration_) return;
  appliedGeneration_ = result.generation;
  graph_ = std::move(result.graph);
  placement_ = std::move(result.placement);
  ++shown_;
  QGraphicsScene& map = *scene();
  map.clear();
  map.addItem(result.scene->root.release());
  for (const Drawing::Tag& tag : result.scene->tags) {
    tag.item->setData(kRowKey, tag.row);
    if (!tag.module.isEmpty()) tag.item->setData(kModuleKey, tag.module);
  }
  captions_ = std::move(result.scene->captions);
  labels_ = std::move(result.scene->labels);
  map.setSceneRect(result.scene->bounds);
  ShowReadableTexts();
  if (fitPending_) FitWhole();
}

// The changes after a fit keep the author's zoom and place.
void StoryMapView::FitWhole() {
  fitPending_ = false;
  fitted_ = true;
  const QRectF bounds = scene()->sceneRect();
  const QSize room = maximumViewportSize();
  if (bounds.isEmpty() || room.width() <= 0) return;
  const double zoom = std::clamp(FittingZoom(bounds, room), kSmallestZoom, 1.0);
  // In one step, since the scroll bars an identity between would show resize the viewport and
  // call the fit again inside this one.
  setTransform(QTransform::fromScale(zoom, zoom));
  centerOn(bounds.center().x(), bounds.top() + room.height() / (2 * zoom));
  ShowReadableTexts();
}

// Measured on the room the view has without scroll bars rather than on the viewport, whose width
// changes as the vertical bar comes and goes, so that one map in one view always gets one zoom:
// a map taller than the view at its whole width needs the bar, and is fitted to the width beside
// it.
double StoryMapView::FittingZoom(const QRectF& bounds, QSize room) const {
  const double whole = room.width() / bounds.width();
  if (bounds.height() * std::min(whole, 1.0) <= room.height()) return whole;
  return (room.width() - verticalScrollBar()->sizeHint().width()) / bounds.width();
}

void StoryMapView::ZoomBy(double factor) {
  const double zoom = Zoom() * factor;
  // A step past a bound is refused whole, not shortened: 1.25 from a zoom of 7 would give 8.75, so
  // the zoom stays 7.
  if (zoom < kSmallestZoom || zoom > kLargestZoom) return;
  fitted_ = false;
  scale(factor, factor);
  ShowReadableTexts();
}

void StoryMapView::ShowReadableTexts() {
  const double zoom = Zoom();
  const bool captions = kCaptionPixels * zoom >= kSmallestReadable;
  labelsShown_ = kLabelPixels * zoom >= kSmallestReadable;
  for (QGraphicsSimpleTextItem* caption : captions_) caption->setVisible(captions);
  for (QGraphicsSimpleTextItem* label : labels_) label->setVisible(labelsShown_);
}

StoryMapView::Drawing StoryMapView::Draw(const story_map::Graph& graph,
                                         const story_map::Placement& placement,
                                         const QFont& captionFont, const QFont& labelFont) {
  Drawing drawing;
  drawing.root.reset(new Root);
  QGraphicsItem* map = drawing.root.get();
  std::vector<QGraphicsSimpleTextItem*> labels;
  for (std::size_t i = 0; i < graph.edges.size() && i < placement.edges.size(); ++i) {
    const story_map::PlacedEdge& placed = placement.edges[i];
    if (placed.curve.empty()) continue;
    DrawArrow(placed, map);
    if (placed.hasLabel && !graph.edges[i].label.empty()) {
      labels.push_back(DrawLabel(graph.edges[i].label, placed.labelCenter, labelFont, map));
    }
  }
  std::vector<QRectF> boxes;
  for (std::size_t i = 0; i < graph.nodes.size() && i < placement.nodes.size(); ++i) {
    const story_map::Node& node = graph.nodes[i];
    const QRectF box = story_map::BoxOf(placement.nodes[i]);
    boxes.push_back(box);
    QAbstractGraphicsShapeItem* shape = DrawBox(graph, node, box, map);
    QGraphicsSimpleTextItem* caption = DrawCaption(graph, node, *shape, box, captionFont);
    const QByteArray module =
        node.kind == story_map::Node::kModule ? QByteArray::fromStdString(node.id) : QByteArray();
    drawing.tags.push_back({shape, node.row, module});
    drawing.tags.push_back({caption, node.row, module});
    drawing.captions.push_back(caption);
  }
  std::vector<QRectF> places;
  for (const QGraphicsSimpleTextItem* label : labels) places.push_back(label->sceneBoundingRect());
  story_map::MoveApart(places, std::move(boxes));
  for (std::size_t i = 0; i < labels.size(); ++i) {
    labels[i]->moveBy(0, places[i].top() - labels[i]->sceneBoundingRect().top());
  }
  drawing.labels = std::move(labels);
  drawing.bounds = map->childrenBoundingRect().united(placement.bounds).adjusted(-10, -10, 10, 10);
  return drawing;
}

// Arrows and labels carry no row and are passed over, so a box under a label is still found.
int StoryMapView::RowAt(QPoint point) const {
  for (QGraphicsItem* item : items(point)) {
    const QVariant row = item->data(kRowKey);
    if (row.isValid()) return row.toInt();
  }
  return -1;
}

std::optional<std::string> StoryMapView::ModuleAt(QPoint point) const {
  for (QGraphicsItem* item : items(point)) {
    const QVariant name = item->data(kModuleKey);
    if (name.isValid()) return name.toByteArray().toStdString();
  }
  return std::nullopt;
}

std::optional<QPoint> StoryMapView::NodePoint(const std::string& id) {
  for (std::size_t i = 0; i < graph_.nodes.size() && i < placement_.nodes.size(); ++i) {
    if (graph_.nodes[i].id != id) continue;
    const QPointF center = placement_.nodes[i].center;
    // Scrolled before the mapping, since the scroll changes where the center falls in the
    // viewport.
    ensureVisible(QRectF(center, QSizeF(1, 1)), 20, 20);
    return mapFromScene(center);
  }
  return std::nullopt;
}

bool StoryMapView::Save(const QString& file) {
  const QRectF source = scene()->sceneRect();
  if (file.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
    QSvgGenerator svg;
    svg.setFileName(file);
    svg.setSize(source.size().toSize());
    svg.setViewBox(QRectF(QPointF(0, 0), source.size()));
    svg.setTitle(QStringLiteral("Skaz story map"));
    QPainter painter;
    if (!painter.begin(&svg)) return false;
    scene()->render(&painter, QRectF(QPointF(0, 0), source.size()), source);
    return painter.end();
  }
  // At least one pixel each way, since an empty image can't be saved; a new image holds undefined
  // pixels, hence the fill.
  QImage image(source.size().toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    scene()->render(&painter, QRectF(image.rect()), source);
  }
  return image.save(file, "PNG");
}

void StoryMapView::wheelEvent(QWheelEvent* event) {
  Guarded([&] {
    if (!event->modifiers().testFlag(Qt::ControlModifier)) {
      QGraphicsView::wheelEvent(event);
      return;
    }
    // One notch of a common wheel is 120, a factor of about 1.2; powers make two half notches
    // equal one whole, and scrolling back undoes them.
    ZoomBy(std::pow(1.0015, event->angleDelta().y()));
    event->accept();
  });
}

void StoryMapView::keyPressEvent(QKeyEvent* event) {
  Guarded([&] {
    if (!event->modifiers().testFlag(Qt::ControlModifier)) {
      QGraphicsView::keyPressEvent(event);
      return;
    }
    switch (event->key()) {
      case Qt::Key_Plus:
      case Qt::Key_Equal:
        ZoomBy(kZoomStep);
        break;
      case Qt::Key_Minus:
        ZoomBy(1 / kZoomStep);
        break;
      case Qt::Key_0:
        FitWhole();
        break;
      default:
        QGraphicsView::keyPressEvent(event);
        return;
    }
    event->accept();
  });
}

// Until the author zooms, the map stays fitted to the view, which the window's layout may still
// be sizing when a module opens.
void StoryMapView::resizeEvent(QResizeEvent* event) {
  QGraphicsView::resizeEvent(event);
  Guarded([this] {
    if (fitted_) FitWhole();
  });
}

void StoryMapView::mousePressEvent(QMouseEvent* event) {
  Guarded([&] {
    pressedAt_ = event->position().toPoint();
    pressedRow_ = event->button() == Qt::LeftButton ? RowAt(pressedAt_) : -1;
    QGraphicsView::mousePressEvent(event);
  });
}

// A click is a press and a release on the same box with the pointer still; more is a pan.
void StoryMapView::mouseReleaseEvent(QMouseEvent* event) {
  Guarded([&] {
    QGraphicsView::mouseReleaseEvent(event);
    const QPoint at = event->position().toPoint();
    if (event->button() != Qt::LeftButton || pressedRow_ < 0) return;
    // Moved 3 across and 1 down is 4 and still a click; 3 and 2 is 5 and a pan.
    if ((at - pressedAt_).manhattanLength() > kClickSlack || RowAt(at) != pressedRow_) return;
    const int row = pressedRow_;
    pressedRow_ = -1;
    Q_EMIT RowClicked(row);
  });
}

// When the first click has been told, its release left pressedRow_ at -1, so the release ending
// the double click tells no second one.
void StoryMapView::mouseDoubleClickEvent(QMouseEvent* event) {
  Guarded([&] {
    QGraphicsView::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    if (const int row = RowAt(at); row >= 0) {
      Q_EMIT RowDoubleClicked(row);
    } else if (const auto name = ModuleAt(at)) {
      Q_EMIT ModuleDoubleClicked(*name);
    }
  });
}
