#include "editor/StoryMapLayout.h"

#include <gvc.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Cp1251.h"

namespace story_map {
namespace {

// The library's context lives as long as the program: it reads the plugins' configuration once,
// and freeing it loses some of what that reading allocated.
GVC_t* Context() {
  static GVC_t* const context = gvContext();
  return context;
}

// The graph and its layout freed in the reverse order of their making, also when the layout fails
// half-way.
class DotLayout {
 public:
  DotLayout() : context_(Context()) {
    Text name("map");
    graph_ = agopen(name.get(), Agdirected, nullptr);
  }
  ~DotLayout() {
    if (laidOut_) gvFreeLayout(context_, graph_);
    if (graph_ != nullptr) agclose(graph_);
  }
  DotLayout(const DotLayout&) = delete;
  DotLayout& operator=(const DotLayout&) = delete;

  Agraph_t* graph() const { return graph_; }
  bool Run() {
    Text engine("dot");
    laidOut_ = gvLayout(context_, graph_, engine.get()) == 0;
    return laidOut_;
  }

  // The library takes char* where it only reads; a copy of our own it may read freely.
  class Text {
   public:
    explicit Text(const std::string& text) : bytes_(text.begin(), text.end()) {
      bytes_.push_back('\0');
    }
    char* get() { return bytes_.data(); }

   private:
    std::vector<char> bytes_;
  };

  static void Set(void* object, const std::string& name, const std::string& value) {
    Text key(name);
    Text text(value);
    Text empty("");
    agsafeset(object, key.get(), text.get(), empty.get());
  }

 private:
  GVC_t* context_;
  Agraph_t* graph_ = nullptr;
  bool laidOut_ = false;
};

constexpr std::size_t kCarefulNodes = 100;

std::mutex& LibraryLock() {
  static std::mutex lock;
  return lock;
}

std::string Number(double value) {
  return std::to_string(value);
}

}  // namespace

Placement Lay(const Graph& graph, const std::vector<QSizeF>& sizes, double labelPoints) {
  Placement placement;
  placement.nodes.resize(graph.nodes.size());
  placement.edges.resize(graph.edges.size());
  if (graph.nodes.empty()) return placement;

  const std::lock_guard<std::mutex> hold(LibraryLock());
  // Its warnings are about the drawing, not the story; the map shows whatever it can lay out.
  agseterr(AGMAX);
  DotLayout dot;
  Agraph_t* g = dot.graph();
  DotLayout::Set(g, "nodesep", "0.25");
  // Room between the ranks for the answers' labels, which are drawn on the arrows.
  DotLayout::Set(g, "ranksep", "0.9");
  // A large module gets few rounds of crossing removal and of placement, and the newer ranking,
  // which together take a 251-page module from half a second to a tenth; a small one gets the
  // full care, which costs it nothing noticeable.
  if (graph.nodes.size() > kCarefulNodes) {
    DotLayout::Set(g, "newrank", "true");
    DotLayout::Set(g, "mclimit", "0.01");
    DotLayout::Set(g, "nslimit", "0.1");
    DotLayout::Set(g, "nslimit1", "0.1");
  }
  std::vector<Agnode_t*> nodes;
  std::map<std::string, Agnode_t*> byId;
  for (std::size_t i = 0; i < graph.nodes.size(); ++i) {
    DotLayout::Text name("n" + std::to_string(i));
    Agnode_t* node = agnode(g, name.get(), 1);
    DotLayout::Set(node, "shape", "box");
    DotLayout::Set(node, "fixedsize", "true");
    DotLayout::Set(node, "label", "");
    const QSizeF size = i < sizes.size() ? sizes[i] : QSizeF(72, 36);
    DotLayout::Set(node, "width", Number(size.width() / 72.0));
    DotLayout::Set(node, "height", Number(size.height() / 72.0));
    nodes.push_back(node);
    byId[graph.nodes[i].id] = node;
  }
  std::vector<Agedge_t*> edges;
  for (std::size_t i = 0; i < graph.edges.size(); ++i) {
    const Edge& edge = graph.edges[i];
    const auto from = byId.find(edge.from);
    const auto to = byId.find(edge.to);
    if (from == byId.end() || to == byId.end()) {
      edges.push_back(nullptr);
      continue;
    }
    DotLayout::Text name("e" + std::to_string(i));
    Agedge_t* e = agedge(g, from->second, to->second, name.get(), 1);
    edges.push_back(e);
  }
  if (!dot.Run()) return placement;

  const boxf box = GD_bb(g);
  const double top = box.UR.y;
  const auto onScreen = [top](pointf p) { return QPointF(p.x, top - p.y); };
  placement.bounds = QRectF(QPointF(box.LL.x, 0), QPointF(box.UR.x, box.UR.y - box.LL.y));
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    placement.nodes[i].center = onScreen(ND_coord(nodes[i]));
    placement.nodes[i].size = QSizeF(ND_width(nodes[i]) * 72.0, ND_height(nodes[i]) * 72.0);
  }
  for (std::size_t i = 0; i < edges.size(); ++i) {
    if (edges[i] == nullptr) continue;
    PlacedEdge& placed = placement.edges[i];
    if (const splines* spline = ED_spl(edges[i]); spline != nullptr && spline->size > 0) {
      const bezier& curve = spline->list[0];
      for (int k = 0; k < curve.size; ++k) placed.curve.push_back(onScreen(curve.list[k]));
      if (curve.eflag != 0) {
        placed.tip = onScreen(curve.ep);
        placed.hasTip = true;
      }
    }
    // Labels Graphviz placed itself would be nodes of their own in its ranks, which costs a
    // large module several times the layout; ours sit at the middle of the arrow instead.
    if (placed.curve.size() >= 4 && !graph.edges[i].label.empty()) {
      const std::size_t pieces = (placed.curve.size() - 1) / 3;
      const std::size_t at = 3 * (pieces / 2);
      const QPointF& p0 = placed.curve[at];
      const QPointF& p1 = placed.curve[at + 1];
      const QPointF& p2 = placed.curve[at + 2];
      const QPointF& p3 = placed.curve[at + 3];
      const double t = pieces % 2 == 1 ? 0.5 : 0.0;
      const double u = 1 - t;
      placed.labelCenter =
          u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
      placed.labelCenter += QPointF(labelPoints * 0.6, 0);
      placed.hasLabel = true;
    }
  }
  return placement;
}

}  // namespace story_map
