#pragma once

#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <optional>

#include "check/CampaignMap.h"
#include "editor/StoryMapLayout.h"

// The campaign map laid out by Graphviz and painted: the one picture the editor's Кампания tab
// shows and skaz-check --map-campaign writes. Needs a QGuiApplication for the fonts only.
namespace campaign_map {

struct Picture {
  Graph graph;
  story_map::Placement placement;  // in the order of the graph's nodes and edges
  QFont font;

  // The box at Point, and the label of a jump at Point; none there.
  std::optional<std::size_t> NodeAt(QPointF point) const;
  std::optional<std::size_t> JumpAt(QPointF point) const;
  // Where the label of the edge is drawn.
  QRectF LabelRect(std::size_t edge) const;
};

Picture LayOut(Graph graph, const QFont& font);

// The picture at its own size, its bounds' corner at the painter's origin.
void Paint(QPainter& painter, const Picture& picture);

// As SVG; false when the file could not be written.
bool SaveSvg(const Picture& picture, const QString& file);

}  // namespace campaign_map
