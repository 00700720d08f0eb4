#include "editor/StoryMapLayout.h"

#include <gvc.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "platform/Cp1251.h"
#include "platform/LateLibrary.h"

namespace story_map {
namespace {

// Graphviz's functions, its libraries opened when the first map is laid out, after the window's
// first paint: no start-up waits for them.
struct GraphvizLibrary {
  LateLibrary library{SKAZ_GVC_LIBRARY};
  decltype(&gvContext) context = library.Find<decltype(gvContext)>("gvContext");
  decltype(&gvLayout) layout = library.Find<decltype(gvLayout)>("gvLayout");
  decltype(&gvFreeLayout) freeLayout = library.Find<decltype(gvFreeLayout)>("gvFreeLayout");
  decltype(&agopen) open = library.Find<decltype(agopen)>("agopen");
  decltype(&agclose) close = library.Find<decltype(agclose)>("agclose");
  decltype(&agseterr) setErrorLevel = library.Find<decltype(agseterr)>("agseterr");
  decltype(&agsafeset) set = library.Find<decltype(agsafeset)>("agsafeset");
  decltype(&agnode) node = library.Find<decltype(agnode)>("agnode");
  decltype(&agedge) edge = library.Find<decltype(agedge)>("agedge");
  const Agdesc_t* directed = library.Find<Agdesc_t>("Agdirected");
};

const GraphvizLibrary& Graphviz() {
  static const GraphvizLibrary library;
  return library;
}

// The library's context lives as long as the program: it reads the plugins' configuration once,
// and freeing it loses some of what that reading allocated.
GVC_t* Context() {
  static GVC_t* const context = Graphviz().context();
  return context;
}

// The graph and its layout freed in the reverse order of their making, also when the layout fails
// half-way.
class DotLayout {
 public:
  DotLayout() : context_(Context()) {
    Text name("map");
    graph_ = Graphviz().open(name.get(), *Graphviz().directed, nullptr);
  }
  ~DotLayout() {
    if (laidOut_) Graphviz().freeLayout(context_, graph_);
    if (graph_ != nullptr) Graphviz().close(graph_);
  }
  DotLayout(const DotLayout&) = delete;
  DotLayout& operator=(const DotLayout&) = delete;

  Agraph_t* graph() const { return graph_; }
  bool Run() {
    Text engine("dot");
    laidOut_ = Graphviz().layout(context_, graph_, engine.get()) == 0;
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
    Graphviz().set(object, key.get(), text.get(), empty.get());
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

// An arrow by the indices of its boxes; -1 where the graph lacks the box.
struct Ends {
  int from = -1;
  int to = -1;
};

// The rank of each box as dot first ranks them: the cycles broken at the arrows that close them
// in a depth-first walk from the first box, then the longest path down to each box.
std::vector<int> Ranks(std::size_t boxes, const std::vector<Ends>& arrows) {
  std::vector<std::vector<int>> out(boxes);
  for (std::size_t i = 0; i < arrows.size(); ++i) {
    if (arrows[i].from >= 0 && arrows[i].to >= 0)
      out[static_cast<std::size_t>(arrows[i].from)].push_back(static_cast<int>(i));
  }
  enum Mark { kNew, kOpen, kDone };
  std::vector<Mark> mark(boxes, kNew);
  std::vector<bool> closing(arrows.size(), false);
  std::vector<int> finished;
  finished.reserve(boxes);
  std::vector<std::pair<int, std::size_t>> stack;  // a box and the next of its arrows to follow
  for (std::size_t root = 0; root < boxes; ++root) {
    if (mark[root] != kNew) continue;
    stack.emplace_back(static_cast<int>(root), 0);
    mark[root] = kOpen;
    while (!stack.empty()) {
      auto& [box, next] = stack.back();
      const std::vector<int>& leaving = out[static_cast<std::size_t>(box)];
      if (next == leaving.size()) {
        mark[static_cast<std::size_t>(box)] = kDone;
        finished.push_back(box);
        stack.pop_back();
        continue;
      }
      const int arrow = leaving[next++];
      const auto to = static_cast<std::size_t>(arrows[static_cast<std::size_t>(arrow)].to);
      if (mark[to] == kOpen) closing[static_cast<std::size_t>(arrow)] = true;
      if (mark[to] != kNew) continue;
      mark[to] = kOpen;
      stack.emplace_back(static_cast<int>(to), 0);
    }
  }
  std::vector<int> rank(boxes, 0);
  for (auto box = finished.rbegin(); box != finished.rend(); ++box) {
    for (const int arrow : out[static_cast<std::size_t>(*box)]) {
      if (closing[static_cast<std::size_t>(arrow)]) continue;
      const auto to = static_cast<std::size_t>(arrows[static_cast<std::size_t>(arrow)].to);
      rank[to] = std::max(rank[to], rank[static_cast<std::size_t>(*box)] + 1);
    }
  }
  return rank;
}

// Dot gives an arrow a hidden node on every rank it crosses, and routes its curve past every box
// beside them; a module whose pages all answer back to its first line has thousands, and takes
// seconds. So the arrows that cross more than kLongArrow ranks, the longest first, are kept out of
// dot's graph until the hidden nodes left are within kHiddenNodes, and drawn beside the map
// instead.
constexpr int kLongArrow = 8;
constexpr int kHiddenNodes = 200;

std::vector<bool> ArrowsBeside(std::size_t boxes, const std::vector<Ends>& arrows) {
  const std::vector<int> rank = Ranks(boxes, arrows);
  std::vector<int> span(arrows.size(), 0);
  int hidden = 0;
  for (std::size_t i = 0; i < arrows.size(); ++i) {
    if (arrows[i].from < 0 || arrows[i].to < 0) continue;
    span[i] = std::abs(rank[static_cast<std::size_t>(arrows[i].from)] -
                       rank[static_cast<std::size_t>(arrows[i].to)]);
    hidden += std::max(span[i] - 1, 0);
  }
  std::vector<std::size_t> longest(arrows.size());
  std::iota(longest.begin(), longest.end(), 0);
  std::stable_sort(longest.begin(), longest.end(),
                   [&](std::size_t a, std::size_t b) { return span[a] > span[b]; });
  std::vector<bool> beside(arrows.size(), false);
  for (const std::size_t i : longest) {
    if (hidden <= kHiddenNodes || span[i] <= kLongArrow) break;
    beside[i] = true;
    hidden -= span[i] - 1;
  }
  return beside;
}

// An arrow drawn beside the map: out of its box's right side, round to the right of both boxes and
// into the right side of the box it leads to, bowed further the further apart they are, up to a
// limit that keeps the map's width for its boxes.
void DrawBeside(const PlacedNode& from, const PlacedNode& to, PlacedEdge& placed) {
  constexpr double kHead = 10;
  const QPointF start(from.center.x() + from.size.width() / 2, from.center.y());
  const QPointF tip(to.center.x() + to.size.width() / 2, to.center.y());
  const QPointF end = tip + QPointF(kHead, 0);
  const double side =
      std::max(start.x(), end.x()) + 30 + std::min(0.1 * std::abs(start.y() - end.y()), 200.0);
  placed.curve = {start, QPointF(side, start.y()), QPointF(side, end.y()), end};
  placed.tip = tip;
  placed.hasTip = true;
}

// Labels Graphviz placed itself would be nodes of their own in its ranks, which costs a large
// module several times the layout; ours sit at the middle of the arrow instead.
void PlaceLabel(double labelPoints, PlacedEdge& placed) {
  if (placed.curve.size() < 4) return;
  const std::size_t pieces = (placed.curve.size() - 1) / 3;
  const std::size_t at = 3 * (pieces / 2);
  const QPointF& p0 = placed.curve[at];
  const QPointF& p1 = placed.curve[at + 1];
  const QPointF& p2 = placed.curve[at + 2];
  const QPointF& p3 = placed.curve[at + 3];
  const double t = pieces % 2 == 1 ? 0.5 : 0.0;
  const double u = 1 - t;
  placed.labelCenter = u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
  placed.labelCenter += QPointF(labelPoints * 0.6, 0);
  placed.hasLabel = true;
}

constexpr int kPartingAttempts = 24;

}  // namespace

void MoveApart(std::vector<QRectF>& labels, std::vector<QRectF> boxes) {
  for (QRectF& label : labels) {
    const QRectF start = label;
    const double step = label.height() + 1;
    const auto overlaps = [&] {
      return std::any_of(boxes.begin(), boxes.end(),
                         [&](const QRectF& other) { return other.intersects(label); });
    };
    for (int attempt = 0; overlaps(); ++attempt) {
      if (attempt == kPartingAttempts) {
        label = start;
        break;
      }
      const double distance = step * ((attempt + 2) / 2) * (attempt % 2 == 0 ? 1 : -1);
      label = start.translated(0, distance);
    }
    boxes.push_back(label);
  }
}

Placement Lay(const Graph& graph, const std::vector<QSizeF>& sizes, double labelPoints) {
  Placement placement;
  placement.nodes.resize(graph.nodes.size());
  placement.edges.resize(graph.edges.size());
  if (graph.nodes.empty()) return placement;

  const std::lock_guard<std::mutex> hold(LibraryLock());
  // Its warnings are about the drawing, not the story; the map shows whatever it can lay out.
  Graphviz().setErrorLevel(AGMAX);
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
  std::map<std::string, int> index;
  for (std::size_t i = 0; i < graph.nodes.size(); ++i) {
    DotLayout::Text name("n" + std::to_string(i));
    Agnode_t* node = Graphviz().node(g, name.get(), 1);
    DotLayout::Set(node, "shape", "box");
    DotLayout::Set(node, "fixedsize", "true");
    DotLayout::Set(node, "label", "");
    const QSizeF size = i < sizes.size() ? sizes[i] : QSizeF(72, 36);
    DotLayout::Set(node, "width", Number(size.width() / 72.0));
    DotLayout::Set(node, "height", Number(size.height() / 72.0));
    nodes.push_back(node);
    index[graph.nodes[i].id] = static_cast<int>(i);
  }
  std::vector<Ends> ends;
  for (const Edge& edge : graph.edges) {
    const auto from = index.find(edge.from);
    const auto to = index.find(edge.to);
    ends.push_back({from == index.end() ? -1 : from->second, to == index.end() ? -1 : to->second});
  }
  const std::vector<bool> beside = ArrowsBeside(graph.nodes.size(), ends);
  std::vector<Agedge_t*> edges;
  for (std::size_t i = 0; i < graph.edges.size(); ++i) {
    if (ends[i].from < 0 || ends[i].to < 0 || beside[i]) {
      edges.push_back(nullptr);
      continue;
    }
    DotLayout::Text name("e" + std::to_string(i));
    edges.push_back(Graphviz().edge(g, nodes[static_cast<std::size_t>(ends[i].from)],
                                    nodes[static_cast<std::size_t>(ends[i].to)], name.get(), 1));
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
    PlacedEdge& placed = placement.edges[i];
    if (beside[i]) {
      DrawBeside(placement.nodes[static_cast<std::size_t>(ends[i].from)],
                 placement.nodes[static_cast<std::size_t>(ends[i].to)], placed);
      placement.bounds |= QRectF(placed.curve[0], placed.curve[2]).normalized();
    } else if (edges[i] != nullptr) {
      if (const splines* spline = ED_spl(edges[i]); spline != nullptr && spline->size > 0) {
        const bezier& curve = spline->list[0];
        for (int k = 0; k < curve.size; ++k) placed.curve.push_back(onScreen(curve.list[k]));
        if (curve.eflag != 0) {
          placed.tip = onScreen(curve.ep);
          placed.hasTip = true;
        }
      }
    }
    if (!graph.edges[i].label.empty()) PlaceLabel(labelPoints, placed);
  }
  return placement;
}

}  // namespace story_map
