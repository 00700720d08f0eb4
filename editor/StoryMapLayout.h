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

// The box a node is drawn in, in the layout's points.
inline QRectF BoxOf(const PlacedNode& node) {
  return {node.center - QPointF(node.size.width(), node.size.height()) / 2, node.size};
}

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

// Labels moved apart from the boxes and from the labels placed before them, down or up the map
// in turns, a little further each time, until none overlaps another; the few a crowded map
// cannot part in so many tries keep the place the layout gave them. Labels are moved in place;
// Boxes are what they keep clear of besides each other.
void MoveApart(std::vector<QRectF>& labels, std::vector<QRectF> boxes);

}  // namespace story_map
