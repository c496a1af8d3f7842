// The path finder's best-first search. The open list keeps the order the search gives it: a new
// node goes in before the first node whose cost is greater, a node whose cost improves keeps its
// place, and the search always takes the first node. That order decides between paths of equal
// cost, so it is kept exactly; the list is held in blocks that each know an upper bound of their
// costs, so that an insertion skips whole blocks instead of walking node by node.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "characters/path/walkers.h"
#include "world/map/map.h"

namespace {

// 2 across a tile edge (odd directions: the rows differ by one), 4 across a corner.
int StepCost(int dir) { return (dir & 1) ? 2 : 4; }

struct Node {
  int32_t f, h, g, x, y;
  int32_t parent;  // -1: the start
  int32_t nb[8];   // the neighbour met in each direction when this node was expanded, -1 none
  uint8_t closed;
};

class OpenList {
 public:
  void Clear() {
    m_Blocks.clear();
    m_nFirst = 0;
    m_nSize = 0;
  }
  bool Empty() const { return m_nSize == 0; }

  int32_t PopFront() {
    Block& b = m_Blocks[m_nFirst];
    const int32_t id = b.ids[b.head++];
    if (b.head == b.ids.size()) ++m_nFirst;
    --m_nSize;
    return id;
  }

  // Before the first node whose cost is greater than f; at the end when none is.
  void Insert(int32_t id, int32_t f, const std::vector<Node>& nodes) {
    ++m_nSize;
    for (size_t i = m_nFirst; i < m_Blocks.size(); ++i) {
      Block& b = m_Blocks[i];
      if (b.maxF <= f) continue;
      int32_t seen = INT32_MIN;
      for (size_t p = b.head; p < b.ids.size(); ++p) {
        const int32_t fp = nodes[b.ids[p]].f;
        if (fp > f) {
          b.ids.insert(b.ids.begin() + static_cast<std::ptrdiff_t>(p), id);
          if (b.ids.size() - b.head > kSplit) Split(i, nodes);
          return;
        }
        seen = std::max(seen, fp);
      }
      b.maxF = seen;  // the costs in it fell since the bound was taken
    }
    if (m_nFirst == m_Blocks.size() || m_Blocks.back().ids.size() - m_Blocks.back().head >= kSplit) {
      m_Blocks.emplace_back();
    }
    Block& last = m_Blocks.back();
    last.ids.push_back(id);
    last.maxF = std::max(last.maxF, f);
  }

 private:
  static constexpr size_t kSplit = 48;

  struct Block {
    std::vector<int32_t> ids;
    size_t head = 0;           // ids before it were taken
    int32_t maxF = INT32_MIN;  // no cost in the block is greater
  };

  void Split(size_t i, const std::vector<Node>& nodes) {
    Block& b = m_Blocks[i];
    b.ids.erase(b.ids.begin(), b.ids.begin() + static_cast<std::ptrdiff_t>(b.head));
    b.head = 0;
    Block tail;
    const auto mid = b.ids.begin() + static_cast<std::ptrdiff_t>(b.ids.size() / 2);
    tail.ids.assign(mid, b.ids.end());
    b.ids.erase(mid, b.ids.end());
    const auto maxOf = [&nodes](const Block& k) {
      int32_t m = INT32_MIN;
      for (int32_t id : k.ids) m = std::max(m, nodes[id].f);
      return m;
    };
    b.maxF = maxOf(b);
    tail.maxF = maxOf(tail);
    m_Blocks.insert(m_Blocks.begin() + static_cast<std::ptrdiff_t>(i + 1), std::move(tail));
  }

  std::vector<Block> m_Blocks;
  size_t m_nFirst = 0;  // blocks before it are used up
  size_t m_nSize = 0;
};

// The memory of one search, kept between searches: one search runs at a time.
struct Search {
  // A cell's node and its path cost side by side, so that most neighbours are judged without
  // reaching their node.
  struct CellEntry {
    uint32_t stamp;  // the entry belongs to this search
    int32_t node;
    int32_t g;
  };

  std::vector<Node> nodes;
  std::vector<CellEntry> cells;
  uint32_t generation = 0;
  int width = 0;
  OpenList open;
  std::vector<int32_t> stack;

  void Begin() {
    width = Map.GetWidth();
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(std::max(Map.GetHeight(), 0));
    if (cells.size() < count) {
      cells.assign(count, CellEntry{0, -1, 0});
      generation = 0;
    }
    if (++generation == 0) {
      for (CellEntry& c : cells) c.stamp = 0;
      generation = 1;
    }
    nodes.clear();
    open.Clear();
  }
  CellEntry& At(int x, int y) {
    return cells[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
  CellEntry* Lookup(int x, int y) {
    CellEntry& c = At(x, y);
    return c.stamp == generation ? &c : nullptr;
  }
  int32_t Add(int x, int y, int32_t g, int gx, int gy, int32_t parent) {
    Node n{};
    n.x = x;
    n.y = y;
    n.g = g;
    n.h = Map::GetDistance(x, y, gx, gy);
    n.f = n.h * n.h + g * g;
    n.parent = parent;
    std::fill(std::begin(n.nb), std::end(n.nb), -1);
    const int32_t id = static_cast<int32_t>(nodes.size());
    nodes.push_back(n);
    At(x, y) = CellEntry{generation, id, g};
    return id;
  }
  void Improve(int32_t id, int32_t parent, int32_t g) {
    Node& n = nodes[id];
    n.parent = parent;
    n.g = g;
    n.f = n.h * n.h + g * g;
    At(n.x, n.y).g = g;
  }
  // A closed node found a cheaper way: its expanded neighbours take the cheaper way through it,
  // and theirs after them.
  void Propagate(int32_t id) {
    stack.clear();
    stack.push_back(id);
    while (!stack.empty()) {
      const int32_t p = stack.back();
      stack.pop_back();
      for (int d = 0; d < 8; ++d) {
        const int32_t m = nodes[p].nb[d];
        if (m < 0) continue;
        const int32_t g = nodes[p].g + StepCost(d);
        if (nodes[m].g <= g) continue;
        Improve(m, p, g);
        stack.push_back(m);
      }
    }
  }
};

Search& Scratch() {
  static Search s;
  return s;
}

}  // namespace

int TPathFinder::Find(int32_t x, int32_t y, int32_t goalX, int32_t goalY) {
  Clear();
  if (x == goalX && y == goalY) return 1;
  if (!Map.InMap(x, y) || !Map.GetTiles()) return 0;
  Search& s = Scratch();
  s.Begin();
  const bool goalBlocks = Map.GetBlock(goalX, goalY) != 0;
  const int32_t start = s.Add(x, y, 0, goalX, goalY, -1);
  s.open.Insert(start, s.nodes[start].f, s.nodes);
  int taken = 0;
  for (;;) {
    if (s.open.Empty()) return 0;
    const int32_t cur = s.open.PopFront();
    s.nodes[cur].closed = 1;
    if (++taken > kMaxTaken || s.nodes[cur].g > kMaxCost) return 0;
    const int cx = s.nodes[cur].x, cy = s.nodes[cur].y;
    if ((cx == goalX && cy == goalY) || (goalBlocks && Map::GetDistance(cx, cy, goalX, goalY) < 2)) {
      for (int32_t n = cur; s.nodes[n].parent >= 0; n = s.nodes[n].parent)
        m_Path.emplace_back(s.nodes[n].x, s.nodes[n].y);
      std::reverse(m_Path.begin(), m_Path.end());
      m_bFound = 1;
      return 1;
    }
    for (int d = 0; d < 8; ++d) {
      if (!Map.TestPass(cx, cy, d)) continue;
      int nx = cx, ny = cy;
      Map::Step(nx, ny, d);
      const int32_t g = s.nodes[cur].g + StepCost(d);
      int32_t id;
      if (const Search::CellEntry* c = s.Lookup(nx, ny)) {
        id = c->node;
        if (g < c->g) {
          s.Improve(id, cur, g);
          if (s.nodes[id].closed) s.Propagate(id);
        }
      } else {
        id = s.Add(nx, ny, g, goalX, goalY, cur);
        s.open.Insert(id, s.nodes[id].f, s.nodes);
      }
      s.nodes[cur].nb[d] = id;
    }
  }
}

int TPathFinder::Next(uint16_t* x, uint16_t* y) {
  if (!m_bFound || m_nTaken >= m_Path.size()) return 0;
  const auto [cx, cy] = m_Path[m_nTaken++];
  if (x) *x = static_cast<uint16_t>(cx);
  if (y) *y = static_cast<uint16_t>(cy);
  return 1;
}

void TPathFinder::Clear() {
  m_Path.clear();
  m_nTaken = 0;
  m_bFound = 0;
}
