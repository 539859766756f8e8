#pragma once
// The objective to minimise, stored densely by symbol index: the simplex reads a coefficient
// for every candidate, and substitutes into it on every pivot, so a lookup must be O(1).
// A min-heap of symbols whose coefficient went negative gives the entering symbol of Bland's
// rule (the lowest one) without a scan; stale heap entries are dropped when they surface.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/layout/solver/Row.h"

namespace layout::solver {

class Objective {
 public:
  double constant = 0.0;

  double coefficientFor(Symbol s) const {
    std::uint32_t i = indexOf(s);
    return i < coefficients_.size() ? coefficients_[i] : 0.0;
  }

  void add(Symbol s, double c) {
    std::uint32_t i = indexOf(s);
    if (i >= coefficients_.size()) coefficients_.resize(std::max<std::size_t>(i + 1, coefficients_.size() * 2), 0.0);
    double old = coefficients_[i];
    double v = old + c;
    if (nearZero(v)) v = 0.0;
    coefficients_[i] = v;
    if (old == 0.0 && v != 0.0) touched_.push_back(s);
    if (v < 0.0 && old >= 0.0 && kindOf(s) != dummy) pushCandidate(s);
  }

  void set(Symbol s, double c) { add(s, c - coefficientFor(s)); }

  // Dummies are left out: they are always zero and never enter, and the solver works out a
  // dummy's coefficient when one has to become basic.
  void addRow(const Row& row, double k) {
    constant += k * row.constant;
    for (const Cell& c : row.front()) add(c.symbol, k * c.coefficient);
  }

  // Replaces s by row; the coefficient of s becomes zero.
  void substitute(Symbol s, const Row& row) {
    double c = coefficientFor(s);
    if (c == 0.0) return;
    coefficients_[indexOf(s)] = 0.0;
    addRow(row, c);
  }

  // The lowest non-dummy symbol with a negative coefficient; `isCurrent` rejects entries whose
  // index now belongs to another symbol.
  template <class IsCurrent>
  Symbol entering(IsCurrent&& isCurrent) {
    while (!heap_.empty()) {
      Symbol s = heap_.front();
      if (coefficientFor(s) < 0.0 && isCurrent(s)) return s;
      std::pop_heap(heap_.begin(), heap_.end(), std::greater<>());
      heap_.pop_back();
    }
    return invalidSymbol;
  }

  // Among the symbols entering() could give, the one of the lowest score (ties to the lowest
  // symbol). Reads every symbol that had a coefficient since clear(): for short objectives.
  template <class IsCurrent, class Score>
  Symbol cheapestEntering(IsCurrent&& isCurrent, Score&& score) const {
    Symbol best = invalidSymbol;
    std::size_t bestScore = SIZE_MAX;
    for (Symbol s : touched_) {
      if (kindOf(s) == dummy || coefficientFor(s) >= 0.0 || !isCurrent(s)) continue;
      std::size_t k = score(s);
      if (k < bestScore || (k == bestScore && s < best)) {
        best = s;
        bestScore = k;
      }
    }
    return best;
  }

  // Symbols with a non-zero coefficient (for dumps and clearing), sorted.
  std::vector<Symbol> nonZeroSymbols() const {
    std::vector<Symbol> out;
    for (Symbol s : touched_)
      if (coefficientFor(s) != 0.0) out.push_back(s);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
  }

  // Entries of the candidate and touched lists, stale ones included.
  std::size_t listSize() const { return touched_.size() + heap_.size(); }

  void clear() {
    for (Symbol s : touched_) {
      std::uint32_t i = indexOf(s);
      if (i < coefficients_.size()) coefficients_[i] = 0.0;
    }
    touched_.clear();
    heap_.clear();
    constant = 0.0;
  }

  void compactIfBloated() {
    if (touched_.size() > 2 * coefficients_.size() + 64) touched_ = nonZeroSymbols();
    if (heap_.size() > 2 * coefficients_.size() + 64) {
      std::vector<Symbol> h;
      for (Symbol s : heap_)
        if (coefficientFor(s) < 0.0) h.push_back(s);
      std::sort(h.begin(), h.end());
      h.erase(std::unique(h.begin(), h.end()), h.end());
      heap_ = std::move(h);  // a sorted vector is a valid min-heap
    }
  }

 private:
  void pushCandidate(Symbol s) {
    heap_.push_back(s);
    std::push_heap(heap_.begin(), heap_.end(), std::greater<>());
  }

  std::vector<double> coefficients_;
  std::vector<Symbol> touched_;
  std::vector<Symbol> heap_;
};

}  // namespace layout::solver
