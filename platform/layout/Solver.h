#pragma once
// An incremental Cassowary constraint solver (Badros, Borning & Stuckey, "The Cassowary
// Linear Arithmetic Constraint Solving Algorithm", 2001), with the dual simplex for edit
// variables. Values are doubles; strengths are the usual three-level symbolic weights.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace layout {

namespace strength {
// Three levels (strong, medium, weak), each level weighed 1000 times the next, as in kiwi.
double create(double a, double b, double c, double w = 1.0);
inline const double required = create(1000.0, 1000.0, 1000.0);
inline const double strong = create(1.0, 0.0, 0.0);
inline const double medium = create(0.0, 1.0, 0.0);
inline const double weak = create(0.0, 0.0, 1.0);
double clip(double value);
}  // namespace strength

// A variable is a handle; copies refer to the same variable. Its value is written by
// Solver::updateVariables().
class Variable {
 public:
  Variable();
  explicit Variable(std::string name);
  const std::string& name() const;
  void setName(std::string name);
  double value() const;
  void setValue(double v);
  bool operator==(const Variable& o) const { return data_ == o.data_; }
  bool operator<(const Variable& o) const { return data_ < o.data_; }
  const void* id() const { return data_.get(); }

 private:
  struct Data;
  std::shared_ptr<Data> data_;
};

struct Term {
  Variable variable;
  double coefficient = 1.0;
  Term(Variable v, double c = 1.0) : variable(std::move(v)), coefficient(c) {}
};

struct Expression {
  std::vector<Term> terms;
  double constant = 0.0;
  Expression() = default;
  Expression(double c) : constant(c) {}
  Expression(Variable v) : terms{Term(std::move(v))} {}
  Expression(Term t) : terms{std::move(t)} {}
  Expression(std::vector<Term> t, double c) : terms(std::move(t)), constant(c) {}
  double value() const;
};

Expression operator+(Expression a, const Expression& b);
Expression operator-(Expression a, const Expression& b);
Expression operator*(Expression a, double k);
Expression operator*(double k, Expression a);
Expression operator-(Expression a);

enum class RelationalOperator { lessThanOrEqual, equal, greaterThanOrEqual };

// "expression op 0" at a strength. A handle: copies are the same constraint.
class Constraint {
 public:
  Constraint();
  Constraint(const Expression& expression, RelationalOperator op, double strength = strength::required);
  const Expression& expression() const;
  RelationalOperator op() const;
  double strength() const;
  bool isNull() const { return !data_; }
  bool operator==(const Constraint& o) const { return data_ == o.data_; }
  bool operator<(const Constraint& o) const { return data_ < o.data_; }
  const void* id() const { return data_.get(); }

 private:
  struct Data;
  std::shared_ptr<Data> data_;
};

// lhs op rhs, e.g. constraint(x + 10, RelationalOperator::equal, y).
Constraint makeConstraint(const Expression& lhs, RelationalOperator op, const Expression& rhs,
                          double strength = strength::required);

enum class SolverError {
  none,
  duplicateConstraint,
  unsatisfiableConstraint,  // a required constraint that cannot hold with the others
  unknownConstraint,
  duplicateEditVariable,
  badRequiredStrength,  // an edit variable may not be required
  unknownEditVariable,
  cannotChangeConstant,  // implied by other required equalities: remove it and add it anew
};
const char* describe(SolverError e);

class Solver {
 public:
  Solver();
  ~Solver();
  Solver(Solver&&) noexcept;
  Solver& operator=(Solver&&) noexcept;

  // None of these throw; an error leaves the solver as it was before the call.
  SolverError addConstraint(const Constraint& c);
  SolverError removeConstraint(const Constraint& c);
  bool hasConstraint(const Constraint& c) const;
  // Moves an added constraint's constant in place (the dual simplex restores the optimum), which
  // costs far less than removing and adding it. The handle's expression keeps its first constant.
  // unsatisfiableConstraint: a required constraint would no longer hold; the solver keeps the old
  // constant and its solution.
  SolverError setConstant(const Constraint& c, double constant);

  SolverError addEditVariable(const Variable& v, double strength);
  SolverError removeEditVariable(const Variable& v);
  bool hasEditVariable(const Variable& v) const;
  SolverError suggestValue(const Variable& v, double value);

  // Writes the current solution into every variable the solver knows.
  void updateVariables();
  void reset();

  std::size_t constraintCount() const;
  // Entries of the solver's own lists (which rows hold each symbol, the objective's candidates):
  // bounded by the size of the tableau however many edits and changes it has seen.
  std::size_t bookkeepingSize() const;
  std::string dump() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace layout
