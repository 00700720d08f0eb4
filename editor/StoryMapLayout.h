#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <vector>

#include "editor/StoryMapModel.h"

// Where Graphviz's "dot" puts the map's boxes and arrows. Safe to call from any thread: the
// library keeps state of its own between calls, so one layout runs at a time.
namespace story_map {

struct PlacedNode {
  QPointF center;  // in points, y growing downwards as on screen
  QSizeF size;
};

struct PlacedEdge {
  // A start point and then three points for each cubic piece; empty when the layout drew none.
  std::vector<QPointF> curve;
  // The tip of the arrow, where the curve stops short of the box it points to.
  QPointF tip;
  bool hasTip = false;
  QPointF labelCenter;
  bool hasLabel = false;
};

struct Placement {
  std::vector<PlacedNode> nodes;  // in the order of the graph's nodes
  std::vector<PlacedEdge> edges;  // in the order of the graph's edges
  QRectF bounds;
};

// Sizes holds each node's box in points, measured by whoever draws it, so that the layout leaves
// room for the text as it will be drawn; labels are measured by Graphviz at LabelPoints.
Placement Lay(const Graph& graph, const std::vector<QSizeF>& sizes, double labelPoints);

}  // namespace story_map
