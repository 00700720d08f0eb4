/*
 * Turns a campaign's graph into a laid-out picture and draws it with any QPainter, an SVG file's
 * included. LayOut measures each node's caption, has story_map place boxes and arrows for those
 * sizes, and then moves the labels apart; the Picture keeps the font so that painting matches the
 * measuring. Nodes and edges of the graph belong to those of the placement by index. The placement
 * has its own coordinates, while hit tests and the painted result start at (0, 0), so
 * bounds.topLeft() is subtracted between the two.
 */
#include "editor/CampaignMapPicture.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QSvgGenerator>
#include <cmath>
#include <string>
#include <vector>

#include "editor/MapColours.h"
#include "editor/PlayScale.h"
#include "platform/Cp1251.h"

namespace campaign_map {
namespace {

constexpr double kLabelPoints = 10;

// The module's name, its lines and its findings, or why it has none; after a run of playthroughs,
// the share of them that played it and those that ended in it.
QString CaptionOf(const Graph& graph, const Node& node) {
  QString caption = cp1251::ToUnicode(node.name);
  if (node.missing) return caption + QStringLiteral("\nнет файла");
  caption += QStringLiteral("\nстрок: %1").arg(node.lines);
  if (node.errors > 0 || node.warnings > 0) {
    caption += QStringLiteral("\nошибок: %1, предупр.: %2").arg(node.errors).arg(node.warnings);
  }
  if (node.unused) caption += QStringLiteral("\nне играется");
  // A negative count means there is no share to show; a count of 0 still gets its line.
  if (node.played >= 0) {
    caption += QString::fromUtf8("\nв играх: ") + play_scale::Share(node.played, graph.played);
  }
  if (node.ended > 0) caption += QString::fromUtf8("\nконцов: ") + play_scale::Count(node.ended);
  return caption;
}

// The order of the tests is the order of precedence. A module with errors that also has a play
// count is filled from the play scale, and its errors show only in the caption.
QColor FillOf(const Graph& graph, const Node& node) {
  if (node.missing) return map_colours::kBrokenFill;
  if (node.played >= 0) return play_scale::Fill(node.played, graph.played);
  if (node.unused) return map_colours::kAsideFill;
  if (node.errors > 0) return QColor(0xff, 0xe8, 0xd8);
  return map_colours::kPageFill;
}

QColor InkOf(const Node& node) {
  if (node.missing) return map_colours::kBrokenInk;
  if (node.unused) return map_colours::kAsideInk;
  return map_colours::kInk;
}

// The script's order is drawn solid, a jump dashed and an encounter series dotted.
QPen PenOf(const Edge& edge) {
  QPen pen(map_colours::kArrow, 1);
  if (edge.kind == Edge::kJump) pen.setStyle(Qt::DashLine);
  if (edge.kind == Edge::kEncounter) pen.setStyle(Qt::DotLine);
  return pen;
}

QFont LabelFont(const QFont& font) {
  QFont label = font;
  // A size in pixels does not depend on the device's resolution, so the label keeps to the size it
  // was measured at when drawn elsewhere.
  label.setPixelSize(static_cast<int>(kLabelPoints));
  return label;
}

// The label's place on the layout, around its centre there.
QRectF LabelPlace(const QFontMetricsF& metrics, const std::string& label, QPointF center) {
  // The metrics give a rectangle around the text's baseline origin, so only its size matters here.
  // The margin is even on both sides, which keeps the centre: a text of 30 by 10 takes 34 by 12.
  QRectF rect = metrics.boundingRect(cp1251::ToUnicode(label));
  rect.moveCenter(center);
  return rect.adjusted(-2, -1, 2, 1);
}

// Jumps between the same two boxes, as two answers of a module to another make them, run side by
// side with their labels on top of each other: each label is moved clear of the boxes and of
// those placed before it, and the map grows to hold them.
void PartLabels(Picture& picture) {
  const QFontMetricsF metrics(LabelFont(picture.font));
  std::vector<QRectF> boxes;
  for (const story_map::PlacedNode& node : picture.placement.nodes) {
    boxes.push_back(story_map::BoxOf(node));
  }
  // Holds the edge's index for each entry of labels, as edges without a label are skipped. If only
  // edges 1 and 4 have one, labels[1] goes back to edge 4.
  std::vector<std::size_t> labelled;
  std::vector<QRectF> labels;
  for (std::size_t i = 0; i < picture.graph.edges.size() && i < picture.placement.edges.size();
       ++i) {
    const story_map::PlacedEdge& placed = picture.placement.edges[i];
    if (!placed.hasLabel || picture.graph.edges[i].label.empty()) continue;
    labelled.push_back(i);
    labels.push_back(LabelPlace(metrics, picture.graph.edges[i].label, placed.labelCenter));
  }
  story_map::MoveApart(labels, std::move(boxes));
  for (std::size_t k = 0; k < labelled.size(); ++k) {
    picture.placement.edges[labelled[k]].labelCenter = labels[k].center();
    // This can move the top left corner too, so places in the picture are worked out from bounds
    // when asked for, not stored before this step.
    picture.placement.bounds |= labels[k];
  }
}

}  // namespace

Picture LayOut(Graph graph, const QFont& font) {
  story_map::Graph boxes;
  std::vector<QSizeF> sizes;
  const QFontMetricsF metrics(font);
  for (const Node& node : graph.nodes) {
    story_map::Node box;
    box.id = node.name;
    boxes.nodes.push_back(box);
    // The large rectangle is only room to measure in. This form of boundingRect breaks the caption
    // at its "\n", which the form taking just a string does not.
    const QRectF text =
        metrics.boundingRect(QRectF(0, 0, 1 << 16, 1 << 16), 0, CaptionOf(graph, node));
    // Leaves 8 on the left and right and 5 above and below the centred caption: a text of 50.3 by
    // 28 gets a box of 67 by 38.
    sizes.emplace_back(std::ceil(text.width()) + 16, std::ceil(text.height()) + 10);
  }
  for (const Edge& edge : graph.edges) boxes.edges.push_back({edge.from, edge.to, edge.label});
  // The graph is moved away only here, after the captions and edges have been read from it.
  Picture picture{std::move(graph), story_map::Lay(boxes, sizes, kLabelPoints), font};
  PartLabels(picture);
  return picture;
}

// The result is in the picture's coordinates, with its corner at (0, 0). Edge must be a valid
// index in both the graph and the placement.
QRectF Picture::LabelRect(std::size_t edge) const {
  return LabelPlace(QFontMetricsF(LabelFont(font)), graph.edges[edge].label,
                    placement.edges[edge].labelCenter - placement.bounds.topLeft());
}

std::optional<std::size_t> Picture::NodeAt(QPointF point) const {
  for (std::size_t i = 0; i < placement.nodes.size(); ++i) {
    const QRectF box = story_map::BoxOf(placement.nodes[i]).translated(-placement.bounds.topLeft());
    if (box.contains(point)) return i;
  }
  return std::nullopt;
}

// A jump is found by its label alone, not by its curve; where labels overlap, the lowest index
// wins.
std::optional<std::size_t> Picture::JumpAt(QPointF point) const {
  for (std::size_t i = 0; i < placement.edges.size() && i < graph.edges.size(); ++i) {
    if (graph.edges[i].kind == Edge::kJump && placement.edges[i].hasLabel &&
        LabelRect(i).contains(point)) {
      return i;
    }
  }
  return std::nullopt;
}

// Arrows come first, then labels, then boxes, so that each covers what runs beneath it. The
// painter's state is saved and restored, so the caller gets back its own pen, font and transform.
void Paint(QPainter& painter, const Picture& picture) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(-picture.placement.bounds.topLeft());
  for (std::size_t i = 0; i < picture.graph.edges.size() && i < picture.placement.edges.size();
       ++i) {
    const story_map::PlacedEdge& placed = picture.placement.edges[i];
    if (placed.curve.empty()) continue;
    QPainterPath path(placed.curve.front());
    // After the starting point the curve comes in threes, two control points and an end. Seven
    // points make two cubics, at k = 1 and 4; an incomplete three at the end is not drawn.
    for (std::size_t k = 1; k + 2 < placed.curve.size(); k += 3) {
      path.cubicTo(placed.curve[k], placed.curve[k + 1], placed.curve[k + 2]);
    }
    painter.setPen(PenOf(picture.graph.edges[i]));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    if (placed.hasTip) {
      const QLineF shaft(placed.curve.back(), placed.tip);
      // The sides of the head run back from the tip, each 20 degrees off the shaft and 7 long. For
      // an arrow pointing right, the corners lie about 6.6 behind the tip and 2.4 above and below
      // it.
      QLineF left = QLineF::fromPolar(7, shaft.angle() + 160).translated(placed.tip);
      QLineF right = QLineF::fromPolar(7, shaft.angle() - 160).translated(placed.tip);
      painter.setPen(QPen(map_colours::kArrow, 1));
      painter.setBrush(map_colours::kArrow);
      painter.drawPolygon(QPolygonF({placed.tip, left.p2(), right.p2()}));
    }
  }
  painter.setFont(LabelFont(picture.font));
  painter.setPen(map_colours::kLabel);
  for (std::size_t i = 0; i < picture.graph.edges.size() && i < picture.placement.edges.size();
       ++i) {
    if (!picture.placement.edges[i].hasLabel || picture.graph.edges[i].label.empty()) continue;
    // LabelRect has already taken the corner off, and the painter's translation takes it off
    // again, so it is added back here.
    const QRectF rect = picture.LabelRect(i).translated(picture.placement.bounds.topLeft());
    // On the map's white, so that the arrows running beside it do not cross its letters.
    painter.fillRect(rect, Qt::white);
    painter.drawText(rect, Qt::AlignCenter, cp1251::ToUnicode(picture.graph.edges[i].label));
  }
  painter.setFont(picture.font);
  for (std::size_t i = 0; i < picture.graph.nodes.size() && i < picture.placement.nodes.size();
       ++i) {
    const Node& node = picture.graph.nodes[i];
    const QRectF box = story_map::BoxOf(picture.placement.nodes[i]);
    // A missing module stands out by a dashed frame of width 2, an unused one by a dashed frame of
    // width 1.
    painter.setPen(QPen(InkOf(node), node.missing ? 2 : 1,
                        node.unused || node.missing ? Qt::DashLine : Qt::SolidLine));
    painter.setBrush(FillOf(picture.graph, node));
    painter.drawRect(box);
    painter.setPen(InkOf(node));
    painter.drawText(box, Qt::AlignCenter, CaptionOf(picture.graph, node));
  }
  painter.restore();
}

bool SaveSvg(const Picture& picture, const QString& file) {
  QSvgGenerator svg;
  svg.setFileName(file);
  const QSizeF size = picture.placement.bounds.size();
  svg.setSize(size.toSize());
  // The size above is rounded to whole numbers, while the view box keeps the exact one, so the
  // drawing is scaled to fit: a width of 800.4 is shown in 800.
  svg.setViewBox(QRectF(QPointF(0, 0), size));
  svg.setTitle(QStringLiteral("Skaz campaign map"));
  QPainter painter;
  // Fails when the generator cannot open its file for writing.
  if (!painter.begin(&svg)) return false;
  Paint(painter, picture);
  // Ended here rather than by the destructor, so that the result can be returned.
  return painter.end();
}

}  // namespace campaign_map
