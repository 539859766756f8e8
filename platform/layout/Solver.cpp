#include "platform/layout/Solver.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include <fmt/core.h>

#include "platform/foundation/Log.h"
#include "platform/layout/solver/Objective.h"
#include "platform/layout/solver/Row.h"

namespace layout {

// ---------------------------------------------------------------------------------------------
// Strengths, variables, expressions, constraints

namespace strength {
double create(double a, double b, double c, double w) {
  double r = 0.0;
  r += std::clamp(a * w, 0.0, 1000.0) * 1000000.0;
  r += std::clamp(b * w, 0.0, 1000.0) * 1000.0;
  r += std::clamp(c * w, 0.0, 1000.0);
  return r;
}
double clip(double value) { return std::clamp(value, 0.0, required); }
}  // namespace strength

struct Variable::Data {
  std::string name;
  double value = 0.0;
};

Variable::Variable() : data_(std::make_shared<Data>()) {}
Variable::Variable(std::string name) : data_(std::make_shared<Data>()) { data_->name = std::move(name); }
const std::string& Variable::name() const { return data_->name; }
void Variable::setName(std::string name) { data_->name = std::move(name); }
double Variable::value() const { return data_->value; }
void Variable::setValue(double v) { data_->value = v; }

double Expression::value() const {
  double v = constant;
  for (const Term& t : terms) v += t.coefficient * t.variable.value();
  return v;
}

Expression operator+(Expression a, const Expression& b) {
  a.terms.insert(a.terms.end(), b.terms.begin(), b.terms.end());
  a.constant += b.constant;
  return a;
}
Expression operator*(Expression a, double k) {
  for (Term& t : a.terms) t.coefficient *= k;
  a.constant *= k;
  return a;
}
Expression operator*(double k, Expression a) { return std::move(a) * k; }
Expression operator-(Expression a) { return std::move(a) * -1.0; }
Expression operator-(Expression a, const Expression& b) { return std::move(a) + (-b); }

struct Constraint::Data {
  Expression expression;
  RelationalOperator op;
  double strength;
};

Constraint::Constraint() = default;
Constraint::Constraint(const Expression& expression, RelationalOperator op, double s)
    : data_(std::make_shared<Data>(Data{expression, op, strength::clip(s)})) {}

const Expression& Constraint::expression() const {
  static const Expression none;
  return data_ ? data_->expression : none;
}
RelationalOperator Constraint::op() const { return data_ ? data_->op : RelationalOperator::equal; }
double Constraint::strength() const { return data_ ? data_->strength : strength::required; }

Constraint makeConstraint(const Expression& lhs, RelationalOperator op, const Expression& rhs, double s) {
  return Constraint(lhs - rhs, op, s);
}

const char* describe(SolverError e) {
  switch (e) {
    case SolverError::none:
      return "none";
    case SolverError::duplicateConstraint:
      return "duplicate constraint";
    case SolverError::unsatisfiableConstraint:
      return "unsatisfiable constraint";
    case SolverError::unknownConstraint:
      return "unknown constraint";
    case SolverError::duplicateEditVariable:
      return "duplicate edit variable";
    case SolverError::badRequiredStrength:
      return "an edit variable may not be required";
    case SolverError::unknownEditVariable:
      return "unknown edit variable";
    case SolverError::cannotChangeConstant:
      return "the constant of an implied constraint cannot change in place";
  }
  return "?";
}

// ---------------------------------------------------------------------------------------------
// The tableau

using namespace solver;

namespace {
constexpr const char* kLog = "layout.solver";
// How far from zero a residue may be and still count as satisfied: rounding in long chains of
// substitutions reaches well past the epsilon that drops coefficients, while a thousandth of a
// point is still far below anything a layout could show.
constexpr double kFeasibilityTolerance = 1.0e-6;
// How many cells substituting a new row's references may read before it keeps them instead.
constexpr std::size_t kExpandBudget = 32;
bool feasible(double residue) { return std::fabs(residue) < kFeasibilityTolerance; }

struct Tag {
  Symbol marker = invalidSymbol;
  Symbol other = invalidSymbol;
};

struct ConstraintRecord {
  Constraint constraint;
  Tag tag;
  double constant;           // as the tableau holds it now
  double markerCoefficient;  // of the marker in the row as made
  // The expression the tableau holds, when it names aliased variables (see AliasNode): each of
  // them as its root plus an offset. Empty otherwise.
  Expression solved;
  std::int32_t aliasNode = -1;  // an alias equality, which is not in the tableau: the node it ties
};

// A required "a = b + k" whose a the solver did not know yet ties a to b instead of adding a row:
// every constraint naming a is written with b in its place (b's root, for a tree of them), so
// views aligned down a column share one variable and add no rows, and no equality's dummy runs
// through the rows below it. Removing such an equality, or changing its constant, takes the
// constraints naming the variables below it out of the tableau and adds them anew.
struct AliasNode {
  Variable variable;
  std::int32_t parent = -1;        // -1 for a root
  double offset = 0.0;             // variable = parent + offset
  double offsetPerConstant = 0.0;  // offset = the equality's constant * this
  std::int32_t root = -1;
  double offsetToRoot = 0.0;
  std::vector<std::uint32_t> children;
  std::vector<const void*> dependents;  // constraints in the tableau naming it (non-roots)
  bool alive = false;
  bool inTableau = false;  // the tableau has a column for the variable
};

struct VariableRecord {
  Variable variable;
  Symbol symbol;
  std::uint32_t uses;  // terms of added constraints naming it
};

struct EditRecord {
  Tag tag;
  Constraint constraint;
  double constant = 0.0;
};

struct SymbolInfo {
  Symbol id = invalidSymbol;  // the symbol currently owning this index
  std::int32_t slot = -1;     // its row when basic
  // Slots of the rows it occurs in. Kept lazily: a row that loses the symbol, or moves, leaves
  // a stale or repeated entry that rowsWith() drops; erasing eagerly costs a scan per change.
  // A dummy's column may also miss rows until indexDummies() (see unindexedRows).
  std::vector<std::uint32_t> column;
  std::uint32_t compacted = 0;  // the column's size after its last clean-up
};

bool finite(const Expression& e) {
  if (!std::isfinite(e.constant)) return false;
  for (const Term& t : e.terms)
    if (!std::isfinite(t.coefficient)) return false;
  return true;
}
}  // namespace

// Rows of basic variables (external symbols) may name other basic variables instead of their
// rows: "y = y_above + h_above + 8" stays three cells where the fully substituted row would hold
// every error of every height above. Such names form no cycles, and only variables' rows hold
// them; the rows of slack, error and dummy symbols and the objective name parametric symbols
// only, so the simplex reads them as usual. A pivot then touches the rows naming its entering
// symbol directly, and a stack or a grid of n views costs about n, not n squared. Values are read
// by evaluating the variables' rows in dependency order.
struct Solver::Impl {
  std::unordered_map<const void*, ConstraintRecord> constraints;
  std::unordered_map<const void*, std::uint32_t> variableIndex;  // into variables
  std::vector<VariableRecord> variables;
  std::unordered_map<const void*, EditRecord> edits;
  std::vector<AliasNode> aliasNodes;
  std::vector<std::uint32_t> freeAliasNodes;
  std::unordered_map<const void*, std::uint32_t> aliasIndex;  // by variable

  std::vector<SymbolInfo> symbols{1};  // index 0 is the invalid symbol
  std::vector<std::uint32_t> freeIndices;
  std::vector<Row> rows;                                          // by slot
  std::vector<Symbol> rowBasic;                                   // by slot
  std::vector<double> errorWeight = std::vector<double>(1, 0.0);  // by symbol index: an error's strength
  // By slot: the row may name basic variables. Set when it comes to, cleared when it is
  // substituted in full; a name whose variable stopped being basic leaves it set, which only
  // costs updateVariables() a look at its cells.
  std::vector<std::uint8_t> rowNames;
  // By slot: above the rank of every variable the row names (0 when it names none).
  std::vector<std::uint32_t> rowRank;
  Objective objective;
  Objective artificial;
  bool artificialActive = false;
  std::vector<Symbol> infeasible;
  std::vector<Cell> scratch;
  bool reportedLimit = false;
  // Adding and removing need a feasible tableau, not an optimal one: the objective is minimised
  // once before values are read or an edit is applied, not after every change. Building a
  // screen then costs far fewer pivots.
  bool needsOptimize = false;
  bool changingConstant = false;

  void settle() {
    if (!needsOptimize) return;
    needsOptimize = false;
    optimize(objective);
  }

  std::vector<std::uint32_t> rowStamp;  // by slot, to drop repeated column entries
  std::uint32_t stamp = 0;
  std::vector<std::uint32_t> columnStamp;  // the same for addToColumn(), which runs inside such walks
  std::uint32_t columnStampValue = 0;
  // Rows whose dummies' columns have not been told of them yet. Only changing or removing a
  // required equality, and a dummy becoming basic, read a dummy's column, while the simplex
  // moves long runs of dummies in and out of rows on every pivot: a row is listed once here,
  // and its dummies are indexed when a dummy's column is next read.
  std::vector<std::uint32_t> unindexedRows;
  std::vector<std::uint8_t> rowUnindexed;  // by slot: listed in unindexedRows

  // Scratch of expand(), by symbol index: coefficients, and whether a basic variable was seen.
  std::vector<double> expandCoefficient;
  std::vector<std::uint32_t> expandSeen;
  std::uint32_t expandStamp = 0;
  std::vector<Symbol> expandTouched;
  std::vector<std::pair<std::uint32_t, Symbol>> expandHeap;  // rank, named variable
  // evaluateNamingRows(): the rows naming variables in rank order, what they name, and their
  // values by slot.
  struct ValueStep {
    std::uint32_t slot, first, end;  // terms [first, end)
  };
  struct ValueTerm {
    std::uint32_t slot;
    double coefficient;
  };
  std::vector<ValueStep> valueOrder;
  std::vector<ValueTerm> valueTerms;
  std::vector<double> slotValue;
  bool valueOrderValid = false;

  // Records the symbols a row gains in their columns.
  struct ColumnHooks {
    Impl* impl;
    std::uint32_t slot;
    void added(Symbol s) {
      if (kindOf(s) == dummy)
        impl->markDummiesUnindexed(slot);
      else
        impl->addToColumn(s, slot);
    }
    void removed(Symbol) {}
  };

  // --- symbols ---

  Symbol newSymbol(SymbolKind kind) {
    std::uint32_t index;
    if (!freeIndices.empty()) {
      index = freeIndices.back();
      freeIndices.pop_back();
    } else {
      index = static_cast<std::uint32_t>(symbols.size());
      symbols.emplace_back();
      errorWeight.push_back(0.0);
    }
    Symbol s = makeSymbol(index, kind);
    errorWeight[index] = 0.0;
    symbols[index].id = s;
    symbols[index].slot = -1;
    symbols[index].compacted = 0;
    return s;
  }

  // Gives an index back once nothing refers to its symbol any more.
  void releaseSymbol(Symbol s) {
    if (s == invalidSymbol) return;
    if (symbols[indexOf(s)].id != s) return;
    if (symbols[indexOf(s)].slot >= 0) {
      // Rows naming it get its row in its place (unused, it can only be left by rounding).
      Row row = takeRow(static_cast<std::uint32_t>(symbols[indexOf(s)].slot));
      if (kindOf(s) == external) substitute(s, row);
    }
    SymbolInfo& info = symbols[indexOf(s)];
    // Leftover occurrences can only be rounding residue of a removed constraint.
    NoHooks none;
    for (std::uint32_t slot : rowsWith(s)) rows[slot].remove(s, none);
    info.column.clear();
    info.compacted = 0;
    objective.set(s, 0.0);
    info.id = invalidSymbol;
    freeIndices.push_back(indexOf(s));
  }

  bool isCurrent(Symbol s) const { return symbols[indexOf(s)].id == s; }
  // A basic variable named in a row (only variables' rows hold them).
  bool isReference(Symbol s) const { return kindOf(s) == external && symbols[indexOf(s)].slot >= 0; }
  bool hasReferences(const Row& row) const {
    for (const Cell& c : row.front())
      if (isReference(c.symbol)) return true;
    return false;
  }

  // `row` with every basic variable it names replaced by its row, recursively. A row names only
  // variables of a lower rank, so taking them highest rank first sees each once, with its
  // coefficient complete: one that cancels out ("label.x - cell.x") is not read at all. With a
  // budget, gives up (false) once more cells than that were read.
  bool expand(const Row& row, Row& out, std::size_t budget = SIZE_MAX) {
    if (expandCoefficient.size() < symbols.size()) {
      expandCoefficient.resize(symbols.size(), 0.0);
      expandSeen.resize(symbols.size(), 0);
    }
    if (++expandStamp == 0) {
      std::fill(expandSeen.begin(), expandSeen.end(), 0);
      expandStamp = 1;
    }
    expandTouched.clear();
    expandHeap.clear();
    auto byRank = [](const std::pair<std::uint32_t, Symbol>& a, const std::pair<std::uint32_t, Symbol>& b) {
      return a.first < b.first;
    };
    // Coefficients of parametric symbols stay listed in expandTouched (a sum that cancels to
    // zero is kept as a denormal until the end); those of named variables wait in the heap.
    auto add = [&](Symbol s, double k) {
      double& slot = expandCoefficient[indexOf(s)];
      if (isReference(s)) {
        if (expandSeen[indexOf(s)] != expandStamp) {
          expandSeen[indexOf(s)] = expandStamp;
          expandHeap.emplace_back(rowRank[static_cast<std::uint32_t>(slotOf(s))], s);
          std::push_heap(expandHeap.begin(), expandHeap.end(), byRank);
        }
        slot += k;
        return;
      }
      if (slot == 0.0) expandTouched.push_back(s);
      slot += k;
      if (slot == 0.0) slot = 1e-300;
    };
    std::size_t read = row.cells.size();
    double constant = row.constant;
    for (const Cell& c : row.cells) add(c.symbol, c.coefficient);
    bool within = true;
    while (!expandHeap.empty()) {
      std::pop_heap(expandHeap.begin(), expandHeap.end(), byRank);
      Symbol u = expandHeap.back().second;
      expandHeap.pop_back();
      double k = expandCoefficient[indexOf(u)];
      expandCoefficient[indexOf(u)] = 0.0;
      if (!within || nearZero(k)) continue;
      const Row& r = rows[static_cast<std::uint32_t>(slotOf(u))];
      read += r.cells.size();
      if (read > budget) {
        within = false;  // drain the heap so that every coefficient is zero again
        continue;
      }
      constant += k * r.constant;
      for (const Cell& c : r.cells) add(c.symbol, k * c.coefficient);
    }
    out.cells.clear();
    out.constant = constant;
    for (Symbol s : expandTouched) {
      double& slot = expandCoefficient[indexOf(s)];
      if (within && !nearZero(slot)) out.cells.push_back(Cell{s, slot});
      slot = 0.0;
    }
    out.sortCells();
    return within;
  }

  // Makes the row in `slot` name parametric symbols only.
  void canonicalize(std::uint32_t slot) {
    rowNames[slot] = 0;
    rowRank[slot] = 0;
    valueOrderValid = false;
    if (!hasReferences(rows[slot])) return;
    Row out;
    expand(rows[slot], out);
    indexCells(out, slot);
    rows[slot] = std::move(out);
  }
  std::int32_t slotOf(Symbol s) const { return symbols[indexOf(s)].slot; }
  bool isBasic(Symbol s) const { return slotOf(s) >= 0; }

  void nextStamp() {
    if (++stamp == 0) {
      std::fill(rowStamp.begin(), rowStamp.end(), 0);
      stamp = 1;
    }
  }

  // The slots of the rows holding s, each once; compacts the column on the way.
  const std::vector<std::uint32_t>& rowsWith(Symbol s) {
    if (kindOf(s) == dummy) indexDummies();
    auto& col = symbols[indexOf(s)].column;
    nextStamp();
    std::size_t kept = 0;
    for (std::uint32_t slot : col) {
      if (slot >= rows.size() || rowStamp[slot] == stamp) continue;
      if (rows[slot].coefficientFor(s) == 0.0) continue;
      rowStamp[slot] = stamp;
      col[kept++] = slot;
    }
    col.resize(kept);
    symbols[indexOf(s)].compacted = static_cast<std::uint32_t>(kept);
    return col;
  }

  // Calls f(slot, coefficient) once for each row holding s, compacting the column on the way
  // (rowsWith() and a coefficient lookup per row in one pass). f may not change s's column.
  template <class F>
  void eachRowWith(Symbol s, F&& f) {
    if (kindOf(s) == dummy) indexDummies();
    auto& col = symbols[indexOf(s)].column;
    nextStamp();
    std::size_t kept = 0;
    // The rows are far apart in memory, and each look-up waits for its row: ask for the rows a
    // few entries ahead first (their headers further ahead still), so that the waits overlap.
    constexpr std::size_t kHeaderAhead = 16, kCellsAhead = 8;
    const std::size_t n = col.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (i + kHeaderAhead < n && col[i + kHeaderAhead] < rows.size()) __builtin_prefetch(&rows[col[i + kHeaderAhead]]);
      if (i + kCellsAhead < n && col[i + kCellsAhead] < rows.size())
        __builtin_prefetch(rows[col[i + kCellsAhead]].cells.data());
      std::uint32_t slot = col[i];
      if (slot >= rows.size() || rowStamp[slot] == stamp) continue;
      double c = rows[slot].coefficientFor(s);
      if (c == 0.0) continue;
      rowStamp[slot] = stamp;
      col[kept++] = slot;
      f(slot, c);
    }
    col.resize(kept);
    symbols[indexOf(s)].compacted = static_cast<std::uint32_t>(kept);
  }

  // Notes that the row in `slot` now holds s. A row that loses s and gains it again (the same
  // rows on every edit) adds an entry each time, and the column is only cleaned on a walk, which
  // some symbols never get: past twice its size after the last clean-up, its repeated entries go
  // here, which keeps it within the number of rows. (Stale ones wait for a walk: telling them
  // apart reads every row they name.)
  void addToColumn(Symbol s, std::uint32_t slot) {
    SymbolInfo& info = symbols[indexOf(s)];
    if (info.column.size() >= 2 * std::size_t(info.compacted) + 16) dropRepeatedEntries(info);
    info.column.push_back(slot);
  }

  // Tells the columns of a row's cells that it holds them (the dummies' later).
  void indexCells(const Row& row, std::uint32_t slot) {
    for (const Cell& c : row.front()) addToColumn(c.symbol, slot);
    if (row.front().size() != row.cells.size()) markDummiesUnindexed(slot);
  }

  void markDummiesUnindexed(std::uint32_t slot) {
    if (rowUnindexed[slot]) return;
    rowUnindexed[slot] = 1;
    unindexedRows.push_back(slot);
  }

  // Brings every dummy's column up to date; before a dummy's column is read.
  void indexDummies() {
    for (std::uint32_t slot : unindexedRows) {
      if (slot >= rows.size() || !rowUnindexed[slot]) continue;
      rowUnindexed[slot] = 0;
      const Row& row = rows[slot];
      for (auto it = row.cells.begin() + static_cast<std::ptrdiff_t>(row.front().size()); it != row.cells.end(); ++it)
        addToColumn(it->symbol, slot);
    }
    unindexedRows.clear();
  }

  void dropRepeatedEntries(SymbolInfo& info) {
    if (columnStamp.size() < rows.size() + 1) columnStamp.resize(rows.size() + 1, 0);
    if (++columnStampValue == 0) {
      std::fill(columnStamp.begin(), columnStamp.end(), 0);
      columnStampValue = 1;
    }
    auto& col = info.column;
    std::size_t kept = 0;
    for (std::uint32_t k : col) {
      if (k >= columnStamp.size() || columnStamp[k] == columnStampValue) continue;
      columnStamp[k] = columnStampValue;
      col[kept++] = k;
    }
    col.resize(kept);
    info.compacted = static_cast<std::uint32_t>(kept);
  }

  // --- rows ---

  void insertRow(Symbol basic, Row&& row) {
    auto slot = static_cast<std::uint32_t>(rows.size());
    if (unindexedRows.size() > 2 * rows.size() + 16) indexDummies();  // slots taken and made again
    rowUnindexed.push_back(0);
    indexCells(row, slot);
    std::uint32_t rank = 0;
    for (const Cell& c : row.front())
      if (isReference(c.symbol)) rank = std::max(rank, rowRank[static_cast<std::uint32_t>(slotOf(c.symbol))] + 1);
    rowNames.push_back(rank > 0);
    rowRank.push_back(rank);
    valueOrderValid = false;
    rows.push_back(std::move(row));
    rowBasic.push_back(basic);
    if (rowStamp.size() < rows.size()) rowStamp.resize(rows.size(), 0);
    symbols[indexOf(basic)].slot = static_cast<std::int32_t>(slot);
  }

  // Takes a row out of the tableau; the last row moves into its slot.
  Row takeRow(std::uint32_t slot) {
    valueOrderValid = false;
    Row row = std::move(rows[slot]);
    symbols[indexOf(rowBasic[slot])].slot = -1;
    auto last = static_cast<std::uint32_t>(rows.size() - 1);
    if (slot != last) {
      indexCells(rows[last], slot);
      rows[slot] = std::move(rows[last]);
      rowBasic[slot] = rowBasic[last];
      rowNames[slot] = rowNames[last];
      rowRank[slot] = rowRank[last];
      symbols[indexOf(rowBasic[slot])].slot = static_cast<std::int32_t>(slot);
    }
    rows.pop_back();
    rowBasic.pop_back();
    rowNames.pop_back();
    rowRank.pop_back();
    rowUnindexed.pop_back();
    return row;
  }
  void dropRow(std::uint32_t slot) { takeRow(slot); }

  // Replaces `s` by `row` everywhere; s has just become basic (or is being eliminated).
  void substitute(Symbol s, const Row& row) {
    substitute(s, row, kindOf(s) == dummy ? dummyObjectiveCoefficient(s) : 0.0);
  }
  // dummyCoefficient: the objective's coefficient of s, when s is a dummy.
  void substitute(Symbol s, const Row& row, double dummyCoefficient) {
    std::uint8_t names = hasReferences(row);
    // Rows that name s now name what its row names (a parametric s named nothing).
    if (names || isReference(s)) valueOrderValid = false;
    if (kindOf(s) == dummy) indexDummies();
    std::vector<std::uint32_t> slots;
    slots.swap(symbols[indexOf(s)].column);
    nextStamp();
    for (std::uint32_t slot : slots) {
      if (slot >= rows.size() || rowStamp[slot] == stamp) continue;
      rowStamp[slot] = stamp;
      ColumnHooks hooks{this, slot};
      Row& r = rows[slot];
      if (!r.substitute(s, row, scratch, hooks)) continue;
      rowNames[slot] |= names;
      Symbol basic = rowBasic[slot];
      if (kindOf(basic) != external && r.constant < 0.0) infeasible.push_back(basic);
    }
    slots.clear();
    if (symbols[indexOf(s)].column.empty()) symbols[indexOf(s)].column.swap(slots);  // keep the capacity
    if (kindOf(s) == dummy)
      objective.addRow(row, dummyCoefficient);
    else
      objective.substitute(s, row);
    if (artificialActive) artificial.substitute(s, row);
  }

  // The objective holds no dummies. Written out in parametric symbols it is the sum of every
  // error times its strength, so a dummy's coefficient is what the rows of the basic errors give.
  double dummyObjectiveCoefficient(Symbol d) {
    double sum = 0.0;
    eachRowWith(d, [&](std::uint32_t slot, double c) {
      Symbol basic = rowBasic[slot];
      if (kindOf(basic) == error) sum += errorWeight[indexOf(basic)] * c;
    });
    return sum;
  }

  // The row of `leaving` is solved for `entering`, which becomes basic in its place.
  void pivot(Symbol leaving, Symbol entering) {
    // Read while the leaving symbol (it may be an error) still has its row.
    double dummyCoefficient = kindOf(entering) == dummy ? dummyObjectiveCoefficient(entering) : 0.0;
    auto slot = static_cast<std::uint32_t>(slotOf(leaving));
    // What becomes basic in a slack, error or dummy's place must name parametric symbols only;
    // rows that named the variable now hold a parametric symbol.
    if (kindOf(leaving) == external) canonicalize(slot);
    ColumnHooks hooks{this, slot};
    Row& row = rows[slot];
    row.solveFor(leaving, entering, hooks);
    rowBasic[slot] = entering;
    symbols[indexOf(leaving)].slot = -1;
    symbols[indexOf(entering)].slot = static_cast<std::int32_t>(slot);
    // substitute() may not reallocate `rows`, so the reference stays valid.
    substitute(entering, rows[slot], dummyCoefficient);
  }

  std::size_t iterationLimit() const { return 10000 + 50 * (rows.size() + symbols.size()); }

  void reportLimit(const char* where) {
    if (reportedLimit) return;
    reportedLimit = true;
    foundation::logError(kLog, "{}: gave up after {} iterations ({} rows); the solution may not be optimal", where,
                         iterationLimit(), rows.size());
  }

  // --- variables ---

  Symbol symbolFor(const Variable& v) {
    auto [it, inserted] = variableIndex.try_emplace(v.id(), static_cast<std::uint32_t>(variables.size()));
    if (inserted) {
      variables.push_back(VariableRecord{v, newSymbol(external), 0});
      markInTableau(v, true);
    }
    VariableRecord& rec = variables[it->second];
    ++rec.uses;
    return rec.symbol;
  }

  void releaseVariables(const Expression& e) {
    for (const Term& t : e.terms) {
      auto it = variableIndex.find(t.variable.id());
      if (it == variableIndex.end()) continue;
      std::uint32_t i = it->second;
      if (--variables[i].uses != 0) continue;
      // Nothing constrains it any more: project it out of the tableau.
      releaseSymbol(variables[i].symbol);
      markInTableau(variables[i].variable, false);
      variableIndex.erase(it);
      if (i + 1 != variables.size()) {
        variables[i] = std::move(variables.back());
        variableIndex[variables[i].variable.id()] = i;
      }
      variables.pop_back();
    }
  }

  // --- the algorithm ---

  Row createRow(const Constraint& c, const Expression& e, Tag& tag) {
    Row row;
    row.constant = e.constant;
    for (const Term& t : e.terms) {
      Symbol s = symbolFor(t.variable);
      if (nearZero(t.coefficient)) continue;
      std::int32_t slot = slotOf(s);
      if (slot >= 0 && !isReference(s))
        row.addScaled(rows[slot], t.coefficient, scratch);
      else
        row.add(s, t.coefficient);
    }
    bool required = c.strength() >= strength::required;
    switch (c.op()) {
      case RelationalOperator::lessThanOrEqual:
      case RelationalOperator::greaterThanOrEqual: {
        double coeff = c.op() == RelationalOperator::lessThanOrEqual ? 1.0 : -1.0;
        Symbol s = newSymbol(slack);
        tag.marker = s;
        row.add(s, coeff);
        if (!required) {
          Symbol err = newSymbol(error);
          tag.other = err;
          row.add(err, -coeff);
          objective.add(err, c.strength());
          errorWeight[indexOf(err)] = c.strength();
        }
        break;
      }
      case RelationalOperator::equal: {
        if (!required) {
          Symbol plus = newSymbol(error);
          Symbol minus = newSymbol(error);
          tag.marker = plus;
          tag.other = minus;
          row.add(plus, -1.0);
          row.add(minus, 1.0);
          objective.add(plus, c.strength());
          objective.add(minus, c.strength());
          errorWeight[indexOf(plus)] = errorWeight[indexOf(minus)] = c.strength();
        } else {
          Symbol d = newSymbol(dummy);
          tag.marker = d;
          row.add(d, 1.0);
        }
        break;
      }
    }
    return row;
  }

  // A parametric variable no row and no objective names: making it basic substitutes nothing
  // and cannot close a cycle of references.
  Symbol freshSubject(const Row& row) {
    for (const Cell& c : row.front()) {
      Symbol s = c.symbol;
      if (kindOf(s) != external || isBasic(s) || objective.coefficientFor(s) != 0.0) continue;
      if (rowsWith(s).empty()) return s;
    }
    return invalidSymbol;
  }

  static Symbol chooseSubject(const Row& row, const Tag& tag) {
    for (const Cell& c : row.front())
      if (kindOf(c.symbol) == external) return c.symbol;
    if (isPivotable(tag.marker) && row.coefficientFor(tag.marker) < 0.0) return tag.marker;
    if (tag.other != invalidSymbol && isPivotable(tag.other) && row.coefficientFor(tag.other) < 0.0) return tag.other;
    return invalidSymbol;
  }

  Symbol pivotableInFewestRows(const Row& row) {
    Symbol best = invalidSymbol;
    std::size_t fewest = SIZE_MAX;
    for (const Cell& c : row.front()) {
      if (!isPivotable(c.symbol)) continue;
      std::size_t n = symbols[indexOf(c.symbol)].column.size();  // stale entries too: a guess will do
      if (n < fewest) {
        fewest = n;
        best = c.symbol;
      }
    }
    return best;
  }

  static bool allDummies(const Row& row) { return row.front().empty(); }

  // Bland's rule: lowest entering symbol, and among rows of equal ratio the lowest basic one,
  // so degenerate pivots cannot cycle.
  Symbol leavingFor(Symbol entering) {
    double best = 0.0;
    Symbol found = invalidSymbol;
    for (std::uint32_t slot : rowsWith(entering)) {
      Symbol basic = rowBasic[slot];
      if (kindOf(basic) == external) continue;
      double c = rows[slot].coefficientFor(entering);
      if (c >= 0.0) continue;
      double ratio = -rows[slot].constant / c;
      if (found == invalidSymbol || ratio < best || (ratio == best && basic < found)) {
        best = ratio;
        found = basic;
      }
    }
    return found;
  }

  // Primal simplex on `obj`; false when it is unbounded or ran out of iterations.
  // Phase one's objective is one row: its entering symbol is the one in the fewest rows, which
  // keeps a pivot from rewriting everything built so far (Bland's lowest symbol is usually the
  // oldest, in the most rows). A run of degenerate pivots falls back to Bland's rule, which cannot
  // cycle; a pivot that lowers the objective cannot come back to an earlier basis either.
  bool optimize(Objective& obj, bool fewestRows = false) {
    auto current = [this](Symbol s) { return isCurrent(s) && !isBasic(s); };
    auto rowCount = [this](Symbol s) { return symbols[indexOf(s)].column.size(); };
    constexpr int kDegenerateRun = 8;
    int degenerate = 0;
    std::size_t limit = iterationLimit();
    for (std::size_t i = 0; i < limit; ++i) {
      double before = obj.constant;
      Symbol entering =
          fewestRows && degenerate < kDegenerateRun ? obj.cheapestEntering(current, rowCount) : obj.entering(current);
      if (entering == invalidSymbol) {
        obj.compactIfBloated();
        return true;
      }
      Symbol leaving = leavingFor(entering);
      if (leaving == invalidSymbol) {
        foundation::logError(kLog, "the objective is unbounded");
        return false;
      }
      pivot(leaving, entering);
      degenerate = obj.constant < before ? 0 : degenerate + 1;
    }
    reportLimit("optimize");
    return false;
  }

  bool dualOptimize() {
    std::size_t limit = iterationLimit();
    std::size_t i = 0;
    while (!infeasible.empty()) {
      Symbol leaving = infeasible.back();
      infeasible.pop_back();
      if (!isCurrent(leaving)) continue;
      std::int32_t slot = slotOf(leaving);
      if (slot < 0) continue;
      const Row& row = rows[slot];
      if (row.constant >= 0.0 || nearZero(row.constant)) continue;
      if (++i > limit) {
        reportLimit("dual optimize");
        infeasible.clear();
        return false;
      }
      Symbol entering = invalidSymbol;
      double best = 0.0;
      for (const Cell& c : row.front()) {
        if (c.coefficient <= 0.0) continue;
        double ratio = objective.coefficientFor(c.symbol) / c.coefficient;
        if (entering == invalidSymbol || ratio < best) {
          best = ratio;
          entering = c.symbol;
        }
      }
      if (entering == invalidSymbol) {
        // After a constant change this only means a required constraint stopped holding.
        if (!changingConstant) foundation::logError(kLog, "dual optimize found no entering symbol");
        infeasible.clear();
        return false;
      }
      pivot(leaving, entering);
    }
    objective.compactIfBloated();
    return true;
  }

  // Phase one for a row with no usable subject: minimise an artificial variable standing for it.
  bool addWithArtificialVariable(const Row& row) {
    Symbol art = newSymbol(slack);
    insertRow(art, Row(row));
    artificial.clear();
    artificial.addRow(row, 1.0);
    artificialActive = true;
    bool ok = optimize(artificial, true);
    bool success = ok && feasible(artificial.constant);
    artificialActive = false;
    artificial.clear();

    std::int32_t slot = slotOf(art);
    if (slot >= 0) {
      Row r = takeRow(static_cast<std::uint32_t>(slot));
      if (!success || r.empty()) {
        releaseSymbol(art);
        return success;
      }
      // art is basic at zero: the constraint still needs a row of its own.
      Symbol entering = invalidSymbol;
      for (const Cell& c : r.front())
        if (isPivotable(c.symbol)) {
          entering = c.symbol;
          break;
        }
      if (entering == invalidSymbol)
        for (const Cell& c : r.front())
          if (kindOf(c.symbol) == external) {
            entering = c.symbol;
            break;
          }
      if (entering == invalidSymbol) {
        // Only dummies: the constraint is implied by required equalities, but must outlive them.
        entering = r.cells.front().symbol;
      }
      NoHooks none;
      r.solveFor(art, entering, none);
      substitute(entering, r);
      insertRow(entering, std::move(r));
    }
    releaseSymbol(art);
    return success;
  }

  SolverError addConstraint(const Constraint& c) {
    if (c.isNull()) return SolverError::unknownConstraint;
    return addConstraintWith(c, c.expression().constant);
  }

  // Adds c with `constant` in place of its expression's (one set by setConstant before).
  SolverError addConstraintWith(const Constraint& c, double constant) {
    if (constraints.count(c.id())) return SolverError::duplicateConstraint;
    if (!finite(c.expression()) || !std::isfinite(constant) || std::isnan(c.strength())) {
      foundation::logError(kLog, "refused a constraint with a value that is not finite");
      return SolverError::unsatisfiableConstraint;
    }
    Expression moved;
    if (constant != c.expression().constant) {
      moved = c.expression();
      moved.constant = constant;
    }
    const Expression& given = constant != c.expression().constant ? moved : c.expression();
    if (addAlias(c, given)) return SolverError::none;
    Expression solved;
    bool rewritten = rewriteAliases(given, solved);
    const Expression& e = rewritten ? solved : given;
    Tag tag;
    Row row = createRow(c, e, tag);
    if (Symbol fresh = freshSubject(row); fresh != invalidSymbol) {
      // Short rows are kept substituted; long ones (positions down a stack) keep their references.
      Row expanded;
      if (hasReferences(row) && expand(row, expanded, kExpandBudget) && expanded.cells.size() <= kExpandBudget / 2)
        row = std::move(expanded);
      NoHooks none;
      row.solveFor(fresh, none);
      insertRow(fresh, std::move(row));
      recordConstraint(c, tag, given.constant, std::move(solved));
      return SolverError::none;
    }
    if (hasReferences(row)) {
      Row expanded;
      expand(row, expanded);
      row = std::move(expanded);
    }
    if (row.constant < 0.0) row.reverseSign();
    Symbol subject = chooseSubject(row, tag);
    if (subject == invalidSymbol && allDummies(row)) {
      if (!feasible(row.constant)) return refuse(e, tag);
      subject = tag.marker;
    }
    if (subject == invalidSymbol && nearZero(row.constant)) {
      // Holds already (a row pinned to the window's edge, like the row before it): any slack or
      // error may be its subject, as the zero constant moves no other row. The one in the
      // fewest rows costs the least to substitute.
      row.constant = 0.0;
      subject = pivotableInFewestRows(row);
    }
    if (subject == invalidSymbol) {
      if (!addWithArtificialVariable(row)) {
        needsOptimize = true;  // phase one may have moved off the optimum; the system is unchanged
        return refuse(e, tag);
      }
    } else {
      NoHooks none;
      row.solveFor(subject, none);
      substitute(subject, row);
      insertRow(subject, std::move(row));
    }
    recordConstraint(c, tag, given.constant, std::move(solved));
    return SolverError::none;
  }

  // `solved`: the expression as rewritten for the tableau, or empty when it names no aliased variable.
  void recordConstraint(const Constraint& c, const Tag& tag, double constant, Expression&& solved) {
    ConstraintRecord rec{c, tag, constant, markerCoefficient(c), {}, -1};
    if (!solved.terms.empty()) {
      rec.solved = std::move(solved);
      for (const Term& t : c.expression().terms) {
        auto it = aliasIndex.find(t.variable.id());
        if (it == aliasIndex.end() || aliasNodes[it->second].parent < 0) continue;
        auto& deps = aliasNodes[it->second].dependents;
        if (std::find(deps.begin(), deps.end(), c.id()) == deps.end()) deps.push_back(c.id());
      }
    }
    constraints.emplace(c.id(), std::move(rec));
    needsOptimize = true;
  }

  // --- aliases ---

  void markInTableau(const Variable& v, bool in) {
    if (aliasIndex.empty()) return;
    auto it = aliasIndex.find(v.id());
    if (it != aliasIndex.end()) aliasNodes[it->second].inTableau = in;
  }

  bool isNewVariable(const Variable& v) const {
    return !variableIndex.count(v.id()) && !aliasIndex.count(v.id()) && !edits.count(v.id());
  }

  std::uint32_t aliasNodeFor(const Variable& v) {
    auto it = aliasIndex.find(v.id());
    if (it != aliasIndex.end()) return it->second;
    std::uint32_t n;
    if (!freeAliasNodes.empty()) {
      n = freeAliasNodes.back();
      freeAliasNodes.pop_back();
    } else {
      n = static_cast<std::uint32_t>(aliasNodes.size());
      aliasNodes.emplace_back();
    }
    AliasNode& node = aliasNodes[n];
    node = AliasNode{};
    node.variable = v;
    node.root = static_cast<std::int32_t>(n);
    node.alive = true;
    node.inTableau = variableIndex.count(v.id()) != 0;
    aliasIndex.emplace(v.id(), n);
    return n;
  }

  void freeAliasNode(std::uint32_t n) {
    AliasNode& node = aliasNodes[n];
    aliasIndex.erase(node.variable.id());
    node = AliasNode{};
    freeAliasNodes.push_back(n);
  }

  // Ties a new variable to another by a required "a = b + k", if c is one; true when it did.
  bool addAlias(const Constraint& c, const Expression& e) {
    if (c.op() != RelationalOperator::equal || c.strength() < strength::required) return false;
    const auto& terms = e.terms;
    if (terms.size() != 2 || terms[0].variable.id() == terms[1].variable.id()) return false;
    if (terms[0].coefficient + terms[1].coefficient != 0.0 || std::fabs(terms[0].coefficient) != 1.0) return false;
    int a = isNewVariable(terms[0].variable) ? 0 : isNewVariable(terms[1].variable) ? 1 : -1;
    if (a < 0) return false;
    // ca * a - ca * b + k = 0, so a = b - k / ca.
    double perConstant = -1.0 / terms[a].coefficient;
    std::uint32_t parent = aliasNodeFor(terms[1 - a].variable);
    std::uint32_t n = aliasNodeFor(terms[a].variable);
    AliasNode& node = aliasNodes[n];
    node.parent = static_cast<std::int32_t>(parent);
    node.offsetPerConstant = perConstant;
    node.offset = e.constant * perConstant;
    node.root = aliasNodes[parent].root;
    node.offsetToRoot = aliasNodes[parent].offsetToRoot + node.offset;
    aliasNodes[parent].children.push_back(n);
    ConstraintRecord rec{c, Tag{}, e.constant, 1.0, {}, static_cast<std::int32_t>(n)};
    constraints.emplace(c.id(), std::move(rec));
    return true;
  }

  // e with every aliased variable written as its root plus its offset; false when it names none.
  bool rewriteAliases(const Expression& e, Expression& out) const {
    if (aliasIndex.empty()) return false;
    bool any = false;
    for (const Term& t : e.terms) {
      auto it = aliasIndex.find(t.variable.id());
      if (it != aliasIndex.end() && aliasNodes[it->second].parent >= 0) any = true;
    }
    if (!any) return false;
    out.constant = e.constant;
    out.terms.clear();
    out.terms.reserve(e.terms.size());
    for (const Term& t : e.terms) {
      auto it = aliasIndex.find(t.variable.id());
      if (it == aliasIndex.end() || aliasNodes[it->second].parent < 0) {
        out.terms.push_back(t);
        continue;
      }
      const AliasNode& node = aliasNodes[it->second];
      out.terms.push_back(Term{aliasNodes[static_cast<std::uint32_t>(node.root)].variable, t.coefficient});
      out.constant += t.coefficient * node.offsetToRoot;
    }
    return true;
  }

  // The tableau's constraints naming a variable at or below node n, each once, in a fixed order.
  std::vector<Constraint> dependentsBelow(std::uint32_t n) const {
    std::vector<Constraint> out;
    std::unordered_set<const void*> seen;
    std::vector<std::uint32_t> stack{n};
    while (!stack.empty()) {
      std::uint32_t k = stack.back();
      stack.pop_back();
      for (const void* id : aliasNodes[k].dependents)
        if (seen.insert(id).second) out.push_back(constraints.at(id).constraint);
      for (auto it = aliasNodes[k].children.rbegin(); it != aliasNodes[k].children.rend(); ++it) stack.push_back(*it);
    }
    return out;
  }

  // Roots and offsets of the nodes below n, from n's.
  void relinkBelow(std::uint32_t n) {
    std::vector<std::uint32_t> stack{n};
    while (!stack.empty()) {
      std::uint32_t k = stack.back();
      stack.pop_back();
      for (std::uint32_t child : aliasNodes[k].children) {
        AliasNode& c = aliasNodes[child];
        c.root = aliasNodes[k].root;
        c.offsetToRoot = aliasNodes[k].offsetToRoot + c.offset;
        stack.push_back(child);
      }
    }
  }

  // A constraint with the constant the tableau held it at.
  using HeldConstraint = std::pair<Constraint, double>;

  // Takes the constraints naming variables below node n out of the tableau, lets `change` move
  // the tree, and adds them again as the tree now reads, with their constants. Edit variables
  // keep their suggestions. Constraints refused on the way are left out and listed in `refused`;
  // `alsoAdd` are added too.
  template <class Change>
  SolverError reexpressBelow(std::uint32_t n, Change&& change, std::vector<HeldConstraint>* refused = nullptr,
                             const std::vector<HeldConstraint>& alsoAdd = {}) {
    struct Edit {
      Variable variable;
      double strength, value;
    };
    std::vector<Constraint> deps = dependentsBelow(n);
    std::vector<HeldConstraint> plain;
    std::vector<Edit> editsBelow;
    for (const Constraint& d : deps) {
      const auto& terms = d.expression().terms;
      if (terms.size() == 1) {
        auto e = edits.find(terms[0].variable.id());
        if (e != edits.end() && e->second.constraint == d) {
          editsBelow.push_back(Edit{terms[0].variable, d.strength(), e->second.constant});
          removeEditVariable(terms[0].variable);
          continue;
        }
      }
      plain.emplace_back(d, constraints.at(d.id()).constant);
      removeConstraint(d);
    }
    change();
    SolverError result = SolverError::none;
    plain.insert(plain.end(), alsoAdd.begin(), alsoAdd.end());
    for (const HeldConstraint& d : plain) {
      SolverError e = addConstraintWith(d.first, d.second);
      if (e == SolverError::none) continue;
      result = e;
      if (refused) refused->push_back(d);
    }
    for (const Edit& e : editsBelow) {
      SolverError r = addEditVariable(e.variable, e.strength);
      if (r == SolverError::none) r = suggestValue(e.variable, e.value);
      if (r != SolverError::none) result = r;
    }
    return result;
  }

  SolverError removeAlias(const void* id) {
    auto n = static_cast<std::uint32_t>(constraints.at(id).aliasNode);
    reexpressBelow(n, [&] {
      constraints.erase(id);
      AliasNode& node = aliasNodes[n];
      auto parent = static_cast<std::uint32_t>(node.parent);
      auto& siblings = aliasNodes[parent].children;
      siblings.erase(std::find(siblings.begin(), siblings.end(), n));
      node.parent = -1;
      node.offset = node.offsetToRoot = 0.0;
      node.root = static_cast<std::int32_t>(n);
      node.dependents.clear();  // a root is named as itself
      relinkBelow(n);
      if (aliasNodes[parent].parent < 0 && aliasNodes[parent].children.empty()) freeAliasNode(parent);
      if (aliasNodes[n].children.empty()) freeAliasNode(n);
    });
    return SolverError::none;
  }

  SolverError setAliasConstant(ConstraintRecord& rec, double value) {
    auto n = static_cast<std::uint32_t>(rec.aliasNode);
    auto moveTo = [&](double constant, std::vector<HeldConstraint>* refused,
                      const std::vector<HeldConstraint>& alsoAdd) {
      return reexpressBelow(
          n,
          [&] {
            AliasNode& node = aliasNodes[n];
            node.offset = constant * node.offsetPerConstant;
            node.offsetToRoot = aliasNodes[static_cast<std::uint32_t>(node.parent)].offsetToRoot + node.offset;
            relinkBelow(n);
          },
          refused, alsoAdd);
    };
    double old = rec.constant;
    std::vector<HeldConstraint> refused;
    if (moveTo(value, &refused, {}) == SolverError::none) {
      rec.constant = value;
      return SolverError::none;
    }
    moveTo(old, nullptr, refused);  // what held before holds again
    return SolverError::unsatisfiableConstraint;
  }

  static double markerCoefficient(const Constraint& c) {
    switch (c.op()) {
      case RelationalOperator::lessThanOrEqual:
        return 1.0;
      case RelationalOperator::greaterThanOrEqual:
        return -1.0;
      case RelationalOperator::equal:
        return c.strength() >= strength::required ? 1.0 : -1.0;
    }
    return 1.0;
  }

  // The row made for "e + c op 0" read "e + c + m*marker = 0"; with c + delta the same tableau
  // holds after renaming marker = marker' + delta/m, which only moves row constants.
  SolverError setConstant(const Constraint& c, double value) {
    auto it = constraints.find(c.id());
    if (it == constraints.end()) return SolverError::unknownConstraint;
    if (!std::isfinite(value)) return SolverError::unsatisfiableConstraint;
    ConstraintRecord& rec = it->second;
    double delta = value - rec.constant;
    if (delta == 0.0) return SolverError::none;
    if (rec.aliasNode >= 0) return setAliasConstant(rec, value);
    Symbol marker = rec.tag.marker;
    std::int32_t slot = slotOf(marker);
    if (slot >= 0 && kindOf(marker) == dummy) return SolverError::cannotChangeConstant;
    settle();  // the dual simplex starts from an optimal tableau
    if (!shiftConstant(rec, delta)) return SolverError::unsatisfiableConstraint;
    changingConstant = true;
    bool ok = dualOptimize();
    changingConstant = false;
    if (ok) {
      rec.constant = value;
      return SolverError::none;
    }
    // A required inequality stopped holding: move back to the old constant, and back to an
    // optimum (the dual simplex may have left other rows infeasible when it gave up).
    shiftConstant(rec, -delta);
    for (std::uint32_t s = 0; s < rows.size(); ++s)
      if (rows[s].constant < 0.0 && kindOf(rowBasic[s]) != external) infeasible.push_back(rowBasic[s]);
    changingConstant = true;
    dualOptimize();
    changingConstant = false;
    return SolverError::unsatisfiableConstraint;
  }

  // Moves every row as the constraint's constant moving by delta does. False, with nothing moved,
  // when an equality the others imply would stop holding: its dummy's row is the only one that
  // cannot be made feasible again.
  bool shiftConstant(const ConstraintRecord& rec, double delta) {
    Symbol marker = rec.tag.marker;
    double k = delta / rec.markerCoefficient;
    std::int32_t slot = slotOf(marker);
    if (slot >= 0) {
      Row& row = rows[slot];
      row.constant -= k;
      if (row.constant < 0.0) infeasible.push_back(marker);
      return true;
    }
    bool breaksAnEquality = false;
    eachRowWith(marker, [&](std::uint32_t s, double c) {
      Row& row = rows[s];
      row.constant += k * c;
      Symbol basic = rowBasic[s];
      if (kindOf(basic) == dummy && !feasible(row.constant)) breaksAnEquality = true;
      if (row.constant < 0.0 && kindOf(basic) != external) infeasible.push_back(basic);
    });
    if (!breaksAnEquality) return true;
    eachRowWith(marker, [&](std::uint32_t s, double c) { rows[s].constant -= k * c; });
    infeasible.clear();
    return false;
  }

  SolverError refuse(const Expression& e, const Tag& tag) {
    releaseSymbol(tag.marker);
    releaseSymbol(tag.other);
    releaseVariables(e);
    return SolverError::unsatisfiableConstraint;
  }

  void removeMarkerEffects(Symbol marker, double s) {
    std::int32_t slot = slotOf(marker);
    if (slot >= 0)
      objective.addRow(rows[slot], -s);
    else
      objective.add(marker, -s);
    errorWeight[indexOf(marker)] = 0.0;
  }

  Symbol markerLeavingRow(Symbol marker) {
    double r1 = 0.0, r2 = 0.0;
    Symbol first = invalidSymbol, second = invalidSymbol, third = invalidSymbol;
    for (std::uint32_t slot : rowsWith(marker)) {
      const Row& row = rows[slot];
      Symbol basic = rowBasic[slot];
      double c = row.coefficientFor(marker);
      if (c == 0.0) continue;
      // A required equality implied by this one (its dummy row reads "d = k * marker") takes
      // its place: the pivot moves no value, and dummy rows keep holding only dummies, which a
      // basic dummy needs to stay at zero.
      if (kindOf(basic) == dummy) return basic;
      if (kindOf(basic) == external) {
        if (third == invalidSymbol || basic < third) third = basic;
      } else if (c < 0.0) {
        double r = -row.constant / c;
        if (first == invalidSymbol || r < r1 || (r == r1 && basic < first)) {
          r1 = r;
          first = basic;
        }
      } else {
        double r = row.constant / c;
        if (second == invalidSymbol || r < r2 || (r == r2 && basic < second)) {
          r2 = r;
          second = basic;
        }
      }
    }
    if (first != invalidSymbol) return first;
    if (second != invalidSymbol) return second;
    return third;
  }

  SolverError removeConstraint(const Constraint& c) {
    auto it = constraints.find(c.id());
    if (it == constraints.end()) return SolverError::unknownConstraint;
    if (it->second.aliasNode >= 0) return removeAlias(c.id());
    Tag tag = it->second.tag;
    Constraint held = std::move(it->second.constraint);
    // Only a rewritten constraint is listed among its aliased variables' dependents.
    const bool rewritten = !it->second.solved.terms.empty();
    Expression solved = rewritten ? std::move(it->second.solved) : held.expression();
    constraints.erase(it);
    if (rewritten) {
      for (const Term& t : held.expression().terms) {
        auto a = aliasIndex.find(t.variable.id());
        if (a == aliasIndex.end()) continue;
        auto& deps = aliasNodes[a->second].dependents;
        deps.erase(std::remove(deps.begin(), deps.end(), held.id()), deps.end());
      }
    }

    double s = held.strength();
    if (kindOf(tag.marker) == error) removeMarkerEffects(tag.marker, s);
    if (tag.other != invalidSymbol && kindOf(tag.other) == error) removeMarkerEffects(tag.other, s);

    std::int32_t slot = slotOf(tag.marker);
    if (slot >= 0) {
      dropRow(static_cast<std::uint32_t>(slot));
    } else {
      Symbol leaving = markerLeavingRow(tag.marker);
      // A variable's row that names others holds the marker as written; written out in parametric
      // symbols, which the pivot needs, the marker may cancel against a named row's. Then that row
      // does not hold it, and another is looked for.
      while (leaving != invalidSymbol && kindOf(leaving) == external) {
        auto at = static_cast<std::uint32_t>(slotOf(leaving));
        if (!hasReferences(rows[at])) break;
        canonicalize(at);
        if (rows[at].coefficientFor(tag.marker) != 0.0) break;
        leaving = markerLeavingRow(tag.marker);
      }
      if (leaving == invalidSymbol) {
        // The marker occurs nowhere: the constraint was implied and left no trace.
      } else {
        pivot(leaving, tag.marker);
        dropRow(static_cast<std::uint32_t>(slotOf(tag.marker)));
      }
    }
    releaseSymbol(tag.marker);
    releaseSymbol(tag.other);
    releaseVariables(solved);
    needsOptimize = true;
    return SolverError::none;
  }

  SolverError addEditVariable(const Variable& v, double s) {
    if (edits.count(v.id())) return SolverError::duplicateEditVariable;
    s = strength::clip(s);
    if (s >= strength::required) return SolverError::badRequiredStrength;
    Constraint c(Expression(v), RelationalOperator::equal, s);
    SolverError e = addConstraint(c);
    if (e != SolverError::none) return e;
    edits.emplace(v.id(), EditRecord{constraints.at(c.id()).tag, c, 0.0});
    return SolverError::none;
  }

  SolverError removeEditVariable(const Variable& v) {
    auto it = edits.find(v.id());
    if (it == edits.end()) return SolverError::unknownEditVariable;
    Constraint c = it->second.constraint;
    edits.erase(it);
    removeConstraint(c);
    return SolverError::none;
  }

  SolverError suggestValue(const Variable& v, double value) {
    auto it = edits.find(v.id());
    if (it == edits.end()) return SolverError::unknownEditVariable;
    if (!std::isfinite(value)) {
      foundation::logError(kLog, "ignored a suggested value that is not finite for {}", v.name());
      return SolverError::none;
    }
    settle();  // the dual simplex starts from an optimal tableau
    EditRecord& edit = it->second;
    double delta = value - edit.constant;
    edit.constant = value;
    if (delta == 0.0) return SolverError::none;

    // The edit row reads v = value + plus - minus; moving value shifts whichever error is basic,
    // or every row the (parametric) plus error occurs in.
    std::int32_t slot = slotOf(edit.tag.marker);
    if (slot >= 0) {
      Row& row = rows[slot];
      row.constant -= delta;
      if (row.constant < 0.0) infeasible.push_back(edit.tag.marker);
    } else if ((slot = slotOf(edit.tag.other)) >= 0) {
      Row& row = rows[slot];
      row.constant += delta;
      if (row.constant < 0.0) infeasible.push_back(edit.tag.other);
    } else {
      eachRowWith(edit.tag.marker, [&](std::uint32_t s, double c) {
        Row& row = rows[s];
        row.constant += delta * c;
        Symbol basic = rowBasic[s];
        if (row.constant < 0.0 && kindOf(basic) != external) infeasible.push_back(basic);
      });
    }
    dualOptimize();
    return SolverError::none;
  }

  void updateVariables() {
    settle();
    evaluateNamingRows();
    for (VariableRecord& rec : variables) {
      std::int32_t slot = slotOf(rec.symbol);
      double v = slot < 0 ? 0.0 : rowNames[slot] ? slotValue[slot] : rows[slot].constant;
      rec.variable.setValue(v == 0.0 ? 0.0 : v);  // no -0 in frames
    }
    // A root the tableau does not hold is free, and zero like any parametric variable.
    for (AliasNode& node : aliasNodes) {
      if (!node.alive || (node.parent < 0 && node.inTableau)) continue;
      if (node.parent < 0) {
        node.variable.setValue(0.0);
        continue;
      }
      const AliasNode& root = aliasNodes[static_cast<std::uint32_t>(node.root)];
      double v = (root.inTableau ? root.variable.value() : 0.0) + node.offsetToRoot;
      node.variable.setValue(v == 0.0 ? 0.0 : v);
    }
  }

  // The value of each row naming variables: its constant plus the values of the variables it
  // names (parametric symbols are zero), lowest rank first so that a named value is ready.
  // Which rows name what changes only when rows come, go or are substituted in full, not on an
  // edit: the order and the names are kept flat between those, and an edit reads them in one pass.
  void evaluateNamingRows() {
    if (!valueOrderValid) {
      valueOrder.clear();
      valueTerms.clear();
      std::vector<std::uint32_t> naming;
      for (std::uint32_t slot = 0; slot < rows.size(); ++slot)
        if (rowNames[slot]) naming.push_back(slot);
      std::stable_sort(naming.begin(), naming.end(),
                       [this](std::uint32_t a, std::uint32_t b) { return rowRank[a] < rowRank[b]; });
      for (std::uint32_t slot : naming) {
        auto first = static_cast<std::uint32_t>(valueTerms.size());
        for (const Cell& c : rows[slot].front())
          if (isReference(c.symbol))
            valueTerms.push_back(ValueTerm{static_cast<std::uint32_t>(slotOf(c.symbol)), c.coefficient});
        valueOrder.push_back(ValueStep{slot, first, static_cast<std::uint32_t>(valueTerms.size())});
      }
      slotValue.assign(rows.size(), 0.0);
      valueOrderValid = true;
    }
    for (const ValueStep& step : valueOrder) {
      double value = rows[step.slot].constant;
      for (std::uint32_t t = step.first; t < step.end; ++t) {
        const ValueTerm& term = valueTerms[t];
        value += term.coefficient * (rowNames[term.slot] ? slotValue[term.slot] : rows[term.slot].constant);
      }
      slotValue[step.slot] = value;
    }
  }

  std::string symbolName(Symbol s) const {
    static const char kinds[] = {'v', 's', 'e', 'd'};
    if (kindOf(s) == external) {
      for (const VariableRecord& rec : variables)
        if (rec.symbol == s && !rec.variable.name().empty()) return rec.variable.name();
    }
    return fmt::format("{}{}", kinds[kindOf(s)], indexOf(s));
  }

  std::string rowText(const Row& row) const {
    std::string out = fmt::format("{:g}", row.constant);
    for (const Cell& c : row.cells) out += fmt::format(" {:+g}*{}", c.coefficient, symbolName(c.symbol));
    return out;
  }

  // Variables known through alias equalities alone (the tableau holds their roots, if anything).
  std::size_t aliasedOutsideTableau() const {
    std::size_t n = 0;
    for (const AliasNode& node : aliasNodes) n += node.alive && !node.inTableau;
    return n;
  }

  std::size_t countAliasRoots() const {
    std::size_t n = 0;
    for (const AliasNode& node : aliasNodes) n += node.alive && node.parent < 0;
    return n;
  }

  std::string dump() const {
    std::string out = "objective: ";
    out += fmt::format("{:g}", objective.constant);
    for (Symbol s : objective.nonZeroSymbols())
      out += fmt::format(" {:+g}*{}", objective.coefficientFor(s), symbolName(s));
    out += fmt::format("\nrows ({}):\n", rows.size());
    std::vector<std::uint32_t> order(rows.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [this](auto a, auto b) { return rowBasic[a] < rowBasic[b]; });
    for (std::uint32_t slot : order) out += fmt::format("  {} = {}\n", symbolName(rowBasic[slot]), rowText(rows[slot]));
    for (const AliasNode& node : aliasNodes)
      if (node.alive && node.parent >= 0)
        out += fmt::format("  {} = {} {:+g} (= {} {:+g})\n", node.variable.name(),
                           aliasNodes[static_cast<std::uint32_t>(node.parent)].variable.name(), node.offset,
                           aliasNodes[static_cast<std::uint32_t>(node.root)].variable.name(), node.offsetToRoot);
    out += fmt::format("constraints: {}, edit variables: {}, variables: {}, aliased: {}\n", constraints.size(),
                       edits.size(), variables.size() + aliasedOutsideTableau(), aliasIndex.size() - countAliasRoots());
    return out;
  }
};

// ---------------------------------------------------------------------------------------------

Solver::Solver() : impl_(std::make_unique<Impl>()) {}
Solver::~Solver() = default;
Solver::Solver(Solver&&) noexcept = default;
Solver& Solver::operator=(Solver&&) noexcept = default;

SolverError Solver::addConstraint(const Constraint& c) { return impl_->addConstraint(c); }
SolverError Solver::removeConstraint(const Constraint& c) {
  if (c.isNull()) return SolverError::unknownConstraint;
  return impl_->removeConstraint(c);
}
bool Solver::hasConstraint(const Constraint& c) const { return !c.isNull() && impl_->constraints.count(c.id()); }
SolverError Solver::setConstant(const Constraint& c, double constant) {
  if (c.isNull()) return SolverError::unknownConstraint;
  return impl_->setConstant(c, constant);
}
SolverError Solver::addEditVariable(const Variable& v, double s) { return impl_->addEditVariable(v, s); }
SolverError Solver::removeEditVariable(const Variable& v) { return impl_->removeEditVariable(v); }
bool Solver::hasEditVariable(const Variable& v) const { return impl_->edits.count(v.id()); }
SolverError Solver::suggestValue(const Variable& v, double value) { return impl_->suggestValue(v, value); }
void Solver::updateVariables() { impl_->updateVariables(); }
void Solver::reset() { impl_ = std::make_unique<Impl>(); }
std::size_t Solver::constraintCount() const { return impl_->constraints.size(); }
std::size_t Solver::bookkeepingSize() const {
  std::size_t n = impl_->objective.listSize() + impl_->unindexedRows.size();
  for (const auto& info : impl_->symbols) n += info.column.size();
  for (const auto& node : impl_->aliasNodes) n += node.dependents.size() + node.children.size();
  return n;
}
std::string Solver::dump() const { return impl_->dump(); }

}  // namespace layout
