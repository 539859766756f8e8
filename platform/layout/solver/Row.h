#pragma once
// The solver's symbols and its sparse rows. A symbol is a small integer whose low two bits
// give its kind, so a row cell stays 16 bytes and kind checks need no lookup.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace layout::solver {

using Symbol = std::uint32_t;
inline constexpr Symbol invalidSymbol = 0;

enum SymbolKind : std::uint32_t { external = 0, slack = 1, error = 2, dummy = 3 };

inline SymbolKind kindOf(Symbol s) { return SymbolKind(s & 3u); }
inline std::uint32_t indexOf(Symbol s) { return s >> 2; }
inline Symbol makeSymbol(std::uint32_t index, SymbolKind k) { return (index << 2) | k; }
// Slack and error symbols are the ones kept non-negative, and the only ones the simplex may pivot on.
inline bool isPivotable(Symbol s) { return kindOf(s) == slack || kindOf(s) == error; }

inline constexpr double epsilon = 1.0e-8;
inline bool nearZero(double v) { return v < epsilon && v > -epsilon; }

struct Cell {
  Symbol symbol;
  double coefficient;
};

// Hooks tell the tableau which symbols enter or leave a row, to keep its columns exact.
struct NoHooks {
  void added(Symbol) {}
  void removed(Symbol) {}
};

// A linear expression: constant + sum(coefficient * symbol). In the tableau it reads
// "basic = row". Cells are sorted by symbol, with the dummies after all the others: a dummy
// stands for a required equality and is always zero, so the simplex never reads one, and only a
// change to that equality's constant (or its removal) looks one up. The front part, the one every
// pivot searches and scans, stays short however many equalities a value depends on. Cells
// written directly are put in order by sortCells().
class Row {
 public:
  std::vector<Cell> cells;
  double constant = 0.0;

  Row() = default;
  Row(const Row&) = default;
  Row& operator=(const Row&) = default;
  // A row moved from is empty, and consistent: the tableau still reads rows it takes apart.
  Row(Row&& o) noexcept : cells(std::move(o.cells)), constant(o.constant), dummyBegin_(o.dummyBegin_) { o.clear(); }
  Row& operator=(Row&& o) noexcept {
    if (this != &o) {
      cells = std::move(o.cells);
      constant = o.constant;
      dummyBegin_ = o.dummyBegin_;
      o.clear();
    }
    return *this;
  }

  bool empty() const { return cells.empty(); }
  // The cells that are not dummies, in order.
  std::span<const Cell> front() const { return {cells.data(), dummyBegin_}; }

  void clear() {
    cells.clear();
    constant = 0.0;
    dummyBegin_ = 0;
  }

  // Sorts cells that were written directly.
  void sortCells() {
    // The other cells first, then the dummies, each part by symbol.
    auto dummies = std::partition(cells.begin(), cells.end(), [](const Cell& c) { return kindOf(c.symbol) != dummy; });
    auto bySymbol = [](const Cell& a, const Cell& b) { return a.symbol < b.symbol; };
    std::sort(cells.begin(), dummies, bySymbol);
    std::sort(dummies, cells.end(), bySymbol);
    dummyBegin_ = static_cast<std::uint32_t>(dummies - cells.begin());
  }

  double coefficientFor(Symbol s) const {
    auto it = lowerBound(s);
    return it != cells.end() && it->symbol == s ? it->coefficient : 0.0;
  }

  template <class Hooks>
  void add(Symbol s, double c, Hooks& hooks) {
    auto it = lowerBound(s);
    if (it != cells.end() && it->symbol == s) {
      it->coefficient += c;
      if (nearZero(it->coefficient)) {
        eraseAt(it);
        hooks.removed(s);
      }
    } else if (!nearZero(c)) {
      cells.insert(it, Cell{s, c});
      if (kindOf(s) != dummy) ++dummyBegin_;
      hooks.added(s);
    }
  }
  void add(Symbol s, double c) {
    NoHooks h;
    add(s, c, h);
  }

  // this += k * other, leaving out the cell of `skip` (which the caller is eliminating).
  template <class Hooks>
  void addScaled(const Row& other, double k, std::vector<Cell>& scratch, Hooks& hooks, Symbol skip = invalidSymbol) {
    constant += k * other.constant;
    if (other.cells.size() <= 2 && skip == invalidSymbol) {
      // Short rows (a fixed offset, one slack) are most of what a UI adds: insert in place.
      for (const Cell& c : other.cells) add(c.symbol, k * c.coefficient, hooks);
      return;
    }
    scratch.clear();
    scratch.reserve(cells.size() + other.cells.size());
    // The front parts, then the dummies: each a merge of two sorted runs.
    std::uint32_t front = merge(cells.data(), cells.data() + dummyBegin_, other.cells.data(),
                                other.cells.data() + other.dummyBegin_, k, scratch, hooks, skip);
    merge(cells.data() + dummyBegin_, cells.data() + cells.size(), other.cells.data() + other.dummyBegin_,
          other.cells.data() + other.cells.size(), k, scratch, hooks, skip);
    cells.swap(scratch);
    dummyBegin_ = front;
  }
  void addScaled(const Row& other, double k, std::vector<Cell>& scratch) {
    NoHooks h;
    addScaled(other, k, scratch, h);
  }

  // Replaces s by `row`; returns false when s does not occur.
  template <class Hooks>
  bool substitute(Symbol s, const Row& row, std::vector<Cell>& scratch, Hooks& hooks) {
    auto it = lowerBound(s);
    if (it == cells.end() || it->symbol != s) return false;
    double c = it->coefficient;
    if (row.cells.size() <= 2) {
      eraseAt(it);
      addScaled(row, c, scratch, hooks);
    } else {
      addScaled(row, c, scratch, hooks, s);
    }
    return true;
  }

  template <class Hooks>
  void remove(Symbol s, Hooks& hooks) {
    auto it = lowerBound(s);
    if (it != cells.end() && it->symbol == s) {
      eraseAt(it);
      hooks.removed(s);
    }
  }

  void reverseSign() {
    constant = -constant;
    for (Cell& c : cells) c.coefficient = -c.coefficient;
  }

  // "0 = row" becomes "s = row'". s must occur.
  template <class Hooks>
  void solveFor(Symbol s, Hooks& hooks) {
    auto it = lowerBound(s);
    double k = -1.0 / it->coefficient;
    eraseAt(it);
    hooks.removed(s);
    constant *= k;
    for (Cell& c : cells) c.coefficient *= k;
  }

  // "lhs = row" becomes "rhs = row'". rhs must occur.
  template <class Hooks>
  void solveFor(Symbol lhs, Symbol rhs, Hooks& hooks) {
    add(lhs, -1.0, hooks);
    solveFor(rhs, hooks);
  }

 private:
  // Appends the merge of a += k * b to out (skipping `skip`); returns how many cells it appended.
  template <class Hooks>
  static std::uint32_t merge(const Cell* a, const Cell* ae, const Cell* b, const Cell* be, double k,
                             std::vector<Cell>& out, Hooks& hooks, Symbol skip) {
    std::size_t start = out.size();
    while (a != ae || b != be) {
      if (b == be || (a != ae && a->symbol < b->symbol)) {
        if (a->symbol != skip) out.push_back(*a);
        ++a;
      } else if (a == ae || b->symbol < a->symbol) {
        double v = k * b->coefficient;
        if (!nearZero(v)) {
          out.push_back(Cell{b->symbol, v});
          hooks.added(b->symbol);
        }
        ++b;
      } else {
        double v = a->coefficient + k * b->coefficient;
        if (a->symbol == skip) {
          // Cannot happen for a proper substitution (the row never holds its own basic symbol).
        } else if (nearZero(v)) {
          hooks.removed(a->symbol);
        } else {
          out.push_back(Cell{a->symbol, v});
        }
        ++a;
        ++b;
      }
    }
    return static_cast<std::uint32_t>(out.size() - start);
  }

  void eraseAt(std::vector<Cell>::iterator it) {
    if (kindOf(it->symbol) != dummy) --dummyBegin_;
    cells.erase(it);
  }

  // Within its part, by symbol.
  std::vector<Cell>::iterator lowerBound(Symbol s) {
    auto first = cells.begin(), last = cells.end();
    (kindOf(s) == dummy ? first : last) = cells.begin() + dummyBegin_;
    return std::lower_bound(first, last, s, [](const Cell& c, Symbol v) { return c.symbol < v; });
  }
  std::vector<Cell>::const_iterator lowerBound(Symbol s) const {
    auto first = cells.begin(), last = cells.end();
    (kindOf(s) == dummy ? first : last) = cells.begin() + dummyBegin_;
    return std::lower_bound(first, last, s, [](const Cell& c, Symbol v) { return c.symbol < v; });
  }

  std::uint32_t dummyBegin_ = 0;  // cells before it are not dummies
};

}  // namespace layout::solver
