#include "platform/layout/Solver.h"

#include <algorithm>
#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "platform/foundation/Log.h"

namespace layout {
namespace {

using Op = RelationalOperator;

Constraint eq(const Expression& a, const Expression& b, double s = strength::required) {
  return makeConstraint(a, Op::equal, b, s);
}
Constraint le(const Expression& a, const Expression& b, double s = strength::required) {
  return makeConstraint(a, Op::lessThanOrEqual, b, s);
}
Constraint ge(const Expression& a, const Expression& b, double s = strength::required) {
  return makeConstraint(a, Op::greaterThanOrEqual, b, s);
}

struct SolverTest : ::testing::Test {
  Solver solver;
  Variable x{"x"}, y{"y"}, z{"z"};

  void add(const Constraint& c) { ASSERT_EQ(solver.addConstraint(c), SolverError::none) << solver.dump(); }
  double valueOf(const Variable& v) {
    solver.updateVariables();
    return v.value();
  }
};

TEST_F(SolverTest, SolvesChainedEqualities) {
  add(eq(x, 10));
  add(eq(y, x + 5));
  add(eq(z * 2.0, x + y));
  solver.updateVariables();
  EXPECT_DOUBLE_EQ(x.value(), 10);
  EXPECT_DOUBLE_EQ(y.value(), 15);
  EXPECT_DOUBLE_EQ(z.value(), 12.5);
  EXPECT_EQ(solver.constraintCount(), 3u);
}

TEST_F(SolverTest, InequalitiesBoundWhatWeakerConstraintsPrefer) {
  add(ge(x, 10));
  add(le(x, 20));
  add(eq(x, 0, strength::weak));
  EXPECT_DOUBLE_EQ(valueOf(x), 10);
  Constraint high = eq(x, 100, strength::strong);
  add(high);
  EXPECT_DOUBLE_EQ(valueOf(x), 20);
  ASSERT_EQ(solver.removeConstraint(high), SolverError::none);
  EXPECT_DOUBLE_EQ(valueOf(x), 10);
}

TEST_F(SolverTest, StrongerPreferenceWins) {
  struct Case {
    double a, b;  // strengths of x == 10 and x == 20
    double expected;
  };
  const Case cases[] = {
      {strength::weak, strength::strong, 20},
      {strength::strong, strength::weak, 10},
      {strength::medium, strength::weak, 10},
      {strength::medium, strength::strong, 20},
      {strength::create(0, 0, 1, 3), strength::weak, 10},   // weight within a level
      {strength::create(0, 0, 999), strength::medium, 20},  // no number of weak outweighs medium
  };
  for (const Case& c : cases) {
    Solver s;
    Variable v;
    ASSERT_EQ(s.addConstraint(eq(v, 10, c.a)), SolverError::none);
    ASSERT_EQ(s.addConstraint(eq(v, 20, c.b)), SolverError::none);
    s.updateVariables();
    EXPECT_DOUBLE_EQ(v.value(), c.expected) << c.a << " vs " << c.b;
  }
}

TEST_F(SolverTest, WidthsShareSpaceByStrength) {
  // Two views side by side in 300 points: the strong width holds, the weak one gives.
  add(eq(x, 0));
  add(ge(y, x));
  add(eq(z, 300));
  Variable w1{"w1"}, w2{"w2"};
  add(eq(y, x + w1));
  add(eq(z, y + w2));
  add(ge(w1, 0));
  add(ge(w2, 0));
  add(eq(w1, 200, strength::weak));
  add(eq(w2, 150, strength::strong));
  solver.updateVariables();
  EXPECT_DOUBLE_EQ(w2.value(), 150);
  EXPECT_DOUBLE_EQ(w1.value(), 150);
}

TEST_F(SolverTest, EditVariableFollowsSuggestionsWithinBounds) {
  add(le(x, 100));
  add(eq(y, x * 2.0 + 1));
  ASSERT_EQ(solver.addEditVariable(x, strength::strong), SolverError::none);
  EXPECT_TRUE(solver.hasEditVariable(x));
  for (double v : {5.0, 42.0, -7.5, 42.0, 150.0, 99.0}) {
    ASSERT_EQ(solver.suggestValue(x, v), SolverError::none);
    solver.updateVariables();
    double expected = std::min(v, 100.0);
    EXPECT_DOUBLE_EQ(x.value(), expected) << v;
    EXPECT_DOUBLE_EQ(y.value(), expected * 2 + 1) << v;
  }
  ASSERT_EQ(solver.removeEditVariable(x), SolverError::none);
  EXPECT_FALSE(solver.hasEditVariable(x));
  EXPECT_EQ(solver.constraintCount(), 2u);
}

TEST_F(SolverTest, EditsOfDifferentStrengthsCompete) {
  add(eq(x + y, 100));
  ASSERT_EQ(solver.addEditVariable(x, strength::medium), SolverError::none);
  ASSERT_EQ(solver.addEditVariable(y, strength::strong), SolverError::none);
  ASSERT_EQ(solver.suggestValue(x, 30), SolverError::none);
  ASSERT_EQ(solver.suggestValue(y, 50), SolverError::none);
  solver.updateVariables();
  EXPECT_DOUBLE_EQ(y.value(), 50);
  EXPECT_DOUBLE_EQ(x.value(), 50);
  ASSERT_EQ(solver.removeEditVariable(y), SolverError::none);
  EXPECT_DOUBLE_EQ(valueOf(x), 30);
  EXPECT_DOUBLE_EQ(valueOf(y), 70);
}

TEST_F(SolverTest, EditVariableErrors) {
  EXPECT_EQ(solver.addEditVariable(x, strength::required), SolverError::badRequiredStrength);
  EXPECT_EQ(solver.addEditVariable(x, strength::required * 2), SolverError::badRequiredStrength);
  EXPECT_EQ(solver.suggestValue(x, 1), SolverError::unknownEditVariable);
  EXPECT_EQ(solver.removeEditVariable(x), SolverError::unknownEditVariable);
  ASSERT_EQ(solver.addEditVariable(x, strength::weak), SolverError::none);
  EXPECT_EQ(solver.addEditVariable(x, strength::strong), SolverError::duplicateEditVariable);
  EXPECT_EQ(solver.constraintCount(), 1u);
}

TEST_F(SolverTest, ConstraintErrors) {
  Constraint c = eq(x, 1);
  add(c);
  EXPECT_EQ(solver.addConstraint(c), SolverError::duplicateConstraint);
  EXPECT_TRUE(solver.hasConstraint(c));
  Constraint copy = c;  // a handle: the same constraint
  EXPECT_EQ(solver.addConstraint(copy), SolverError::duplicateConstraint);
  EXPECT_EQ(solver.removeConstraint(eq(x, 1)), SolverError::unknownConstraint);
  EXPECT_EQ(solver.removeConstraint(Constraint()), SolverError::unknownConstraint);
  EXPECT_EQ(solver.addConstraint(Constraint()), SolverError::unknownConstraint);
  EXPECT_FALSE(solver.hasConstraint(Constraint()));
  ASSERT_EQ(solver.removeConstraint(c), SolverError::none);
  EXPECT_EQ(solver.removeConstraint(c), SolverError::unknownConstraint);
  EXPECT_EQ(solver.constraintCount(), 0u);
}

TEST_F(SolverTest, RemovingConstraintsRestoresEarlierSolutions) {
  add(eq(x, 10, strength::weak));
  add(eq(y, 5, strength::weak));
  Constraint a = eq(x, y + 100);
  Constraint b = eq(y, 50, strength::strong);
  add(a);
  add(b);
  EXPECT_DOUBLE_EQ(valueOf(x), 150);
  ASSERT_EQ(solver.removeConstraint(a), SolverError::none);
  EXPECT_DOUBLE_EQ(valueOf(x), 10);
  EXPECT_DOUBLE_EQ(valueOf(y), 50);
  ASSERT_EQ(solver.removeConstraint(b), SolverError::none);
  EXPECT_DOUBLE_EQ(valueOf(y), 5);
  // Re-adding the same handle works after removal.
  add(a);
  EXPECT_DOUBLE_EQ(valueOf(x) - valueOf(y), 100);
}

TEST_F(SolverTest, ForgetsVariablesNoConstraintNames) {
  Constraint a = eq(x, y + 1);
  Constraint b = ge(y, 3);
  add(a);
  add(b);
  ASSERT_EQ(solver.addEditVariable(z, strength::weak), SolverError::none);
  EXPECT_NE(solver.dump().find("variables: 3"), std::string::npos) << solver.dump();
  ASSERT_EQ(solver.removeConstraint(a), SolverError::none);
  ASSERT_EQ(solver.removeConstraint(b), SolverError::none);
  ASSERT_EQ(solver.removeEditVariable(z), SolverError::none);
  EXPECT_NE(solver.dump().find("rows (0)"), std::string::npos) << solver.dump();
  EXPECT_NE(solver.dump().find("variables: 0"), std::string::npos) << solver.dump();
}

TEST_F(SolverTest, UnsatisfiableRequiredConstraintIsRefusedAndChangesNothing) {
  add(eq(x, 10));
  add(ge(y, x));
  add(eq(y, 0, strength::weak));
  struct Case {
    const char* name;
    Constraint c;
  };
  Variable fresh{"fresh"};
  const Case cases[] = {
      {"contradicting equality", eq(x, 20)},
      {"inequality below a fixed value", le(x, 5)},
      {"inequality against an inequality", le(y, 9)},
      {"through a new variable", eq(fresh, x + 1)},
  };
  // The last case is satisfiable; it is here to prove the solver is still usable after refusals.
  const std::string before = solver.dump();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(solver.addConstraint(cases[i].c), SolverError::unsatisfiableConstraint) << cases[i].name;
    EXPECT_FALSE(solver.hasConstraint(cases[i].c));
    EXPECT_EQ(solver.constraintCount(), 3u);
    EXPECT_DOUBLE_EQ(valueOf(x), 10);
    EXPECT_DOUBLE_EQ(valueOf(y), 10);
  }
  EXPECT_EQ(solver.dump(), before);
  add(cases[3].c);
  EXPECT_DOUBLE_EQ(valueOf(fresh), 11);
  EXPECT_EQ(solver.addConstraint(eq(fresh, 3)), SolverError::unsatisfiableConstraint);
}

TEST_F(SolverTest, RedundantEqualityOutlivesTheOneItRepeats) {
  Constraint a = eq(x, 10);
  Constraint b = eq(x * 2.0, 20);
  add(a);
  add(b);
  add(eq(x, 0, strength::weak));
  ASSERT_EQ(solver.removeConstraint(a), SolverError::none);
  EXPECT_DOUBLE_EQ(valueOf(x), 10);
  ASSERT_EQ(solver.removeConstraint(b), SolverError::none);
  EXPECT_DOUBLE_EQ(valueOf(x), 0);
}

TEST_F(SolverTest, AConstantChangeThatBreaksWhatOthersImplyIsRefusedAndChangesNothing) {
  Constraint sum = eq(x + y, 10);
  add(sum);
  add(eq(x - y, 2));
  Constraint implied = eq(x * 2.0, 12);  // holds already: x = 6, y = 4
  Constraint bound = le(y, 5);
  add(implied);
  add(bound);
  add(eq(x, 0, strength::weak));
  struct Case {
    const char* name;
    Constraint c;
    double constant;
    SolverError expected;
  };
  const Case cases[] = {
      // x + y = 14 contradicts 2x = 12 and x - y = 2, which imply x + y = 10.
      {"an equality another one repeats", sum, -14, SolverError::unsatisfiableConstraint},
      {"the equality that repeats it", implied, -14, SolverError::cannotChangeConstant},
      {"an inequality past what the equalities allow", bound, -3, SolverError::unsatisfiableConstraint},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(solver.setConstant(k.c, k.constant), k.expected);
    EXPECT_DOUBLE_EQ(valueOf(x), 6);
    EXPECT_DOUBLE_EQ(valueOf(y), 4);
  }
  // Still usable: a change that holds goes through.
  ASSERT_EQ(solver.setConstant(bound, -4.5), SolverError::none);
  EXPECT_DOUBLE_EQ(valueOf(y), 4);
}

TEST_F(SolverTest, RefusesValuesThatAreNotFinite) {
  foundation::LogCapture capture;
  EXPECT_EQ(solver.addConstraint(eq(x, NAN)), SolverError::unsatisfiableConstraint);
  ASSERT_EQ(solver.addEditVariable(x, strength::strong), SolverError::none);
  ASSERT_EQ(solver.suggestValue(x, 4), SolverError::none);
  EXPECT_EQ(solver.suggestValue(x, INFINITY), SolverError::none);
  EXPECT_DOUBLE_EQ(valueOf(x), 4);
  EXPECT_TRUE(capture.contains("layout.solver", "not finite"));
}

TEST_F(SolverTest, ResetForgetsEverything) {
  add(eq(x, 3));
  ASSERT_EQ(solver.addEditVariable(y, strength::weak), SolverError::none);
  solver.reset();
  EXPECT_EQ(solver.constraintCount(), 0u);
  EXPECT_FALSE(solver.hasEditVariable(y));
  add(eq(x, 4));
  EXPECT_DOUBLE_EQ(valueOf(x), 4);
}

// --- equalities tying a new variable to another ------------------------------------------

// A column of cells, each at the x of the one above and as wide, each with a label inset by 8.
struct AlignedColumn {
  std::vector<Variable> x, w, labelX, labelW;
  std::vector<Constraint> align, inset;
  Variable width{"width"};

  void build(Solver& solver, int n) {
    for (int i = 0; i < n; ++i) {
      x.emplace_back("x" + std::to_string(i));
      w.emplace_back("w" + std::to_string(i));
      labelX.emplace_back("lx" + std::to_string(i));
      labelW.emplace_back("lw" + std::to_string(i));
    }
    ASSERT_EQ(solver.addEditVariable(width, strength::strong), SolverError::none);
    ASSERT_EQ(solver.suggestValue(width, 300), SolverError::none);
    ASSERT_EQ(solver.addConstraint(eq(x[0], 10)), SolverError::none);
    ASSERT_EQ(solver.addConstraint(eq(x[0] + w[0], width)), SolverError::none);
    for (int i = 0; i < n; ++i) {
      if (i > 0) {
        align.push_back(eq(x[i], x[i - 1]));
        ASSERT_EQ(solver.addConstraint(align.back()), SolverError::none);
        ASSERT_EQ(solver.addConstraint(eq(w[i], w[i - 1])), SolverError::none);
      }
      inset.push_back(eq(labelX[i], x[i] + 8));
      ASSERT_EQ(solver.addConstraint(inset.back()), SolverError::none);
      ASSERT_EQ(solver.addConstraint(le(labelX[i] + labelW[i], x[i] + w[i] - 8)), SolverError::none);
      ASSERT_EQ(solver.addConstraint(eq(labelW[i], 100 + 40 * i, strength::weak)), SolverError::none);
    }
  }
};

TEST(SolverAliasTest, AColumnAlignedDownItsCellsSolvesWithoutARowPerAlignment) {
  Solver solver;
  AlignedColumn col;
  col.build(solver, 6);
  solver.updateVariables();
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(col.x[i].value(), 10);
    EXPECT_DOUBLE_EQ(col.w[i].value(), 290);
    EXPECT_DOUBLE_EQ(col.labelX[i].value(), 18);
    EXPECT_DOUBLE_EQ(col.labelW[i].value(), std::min(100.0 + 40 * i, 274.0));
  }
  // Alignments, equal widths and insets are ties, not rows: the tableau holds the first cell,
  // the labels' widths and the window.
  EXPECT_NE(solver.dump().find("aliased: 16"), std::string::npos) << solver.dump();
  EXPECT_NE(solver.dump().find("variables: 25"), std::string::npos) << solver.dump();

  // An edit moves every cell through the one they share.
  ASSERT_EQ(solver.suggestValue(col.width, 200), SolverError::none);
  solver.updateVariables();
  EXPECT_DOUBLE_EQ(col.w[5].value(), 190);
  EXPECT_DOUBLE_EQ(col.labelW[5].value(), 174);
  EXPECT_DOUBLE_EQ(col.labelW[1].value(), 140);
}

TEST(SolverAliasTest, ChangingOrRemovingATieMovesOnlyWhatHangsBelowIt) {
  Solver solver;
  AlignedColumn col;
  col.build(solver, 6);
  // The fourth cell sits 30 further right, and the cells under it with it.
  ASSERT_EQ(solver.setConstant(col.align[2], 30), SolverError::none);  // x3 - x2 + 30 = 0
  solver.updateVariables();
  EXPECT_DOUBLE_EQ(col.x[2].value(), 10);
  EXPECT_DOUBLE_EQ(col.x[3].value(), -20);
  EXPECT_DOUBLE_EQ(col.x[5].value(), -20);
  EXPECT_DOUBLE_EQ(col.labelX[4].value(), -12);
  ASSERT_EQ(solver.setConstant(col.align[2], -30), SolverError::none);
  solver.updateVariables();
  EXPECT_DOUBLE_EQ(col.x[3].value(), 40);
  EXPECT_DOUBLE_EQ(col.labelX[5].value(), 48);
  EXPECT_DOUBLE_EQ(col.labelW[5].value(), 274);  // as wide as the cells above: it ends past the window

  // Taking the tie away frees the cells below it: nothing places them any more, so they fall
  // to zero like any free variable, while their labels stay inset and as wide as they fit.
  ASSERT_EQ(solver.removeConstraint(col.align[2]), SolverError::none);
  EXPECT_FALSE(solver.hasConstraint(col.align[2]));
  ASSERT_EQ(solver.addConstraint(eq(col.x[3], 50, strength::medium)), SolverError::none);
  solver.updateVariables();
  EXPECT_DOUBLE_EQ(col.x[2].value(), 10);
  EXPECT_DOUBLE_EQ(col.x[3].value(), 50);
  EXPECT_DOUBLE_EQ(col.x[5].value(), 50);
  EXPECT_DOUBLE_EQ(col.labelX[4].value(), 58);
  EXPECT_DOUBLE_EQ(col.w[5].value(), 290);
  EXPECT_DOUBLE_EQ(col.labelW[5].value(), 274);

  // An inset removed lets its label go; the others keep theirs.
  ASSERT_EQ(solver.removeConstraint(col.inset[4]), SolverError::none);
  ASSERT_EQ(solver.addConstraint(eq(col.labelX[4], 1, strength::strong)), SolverError::none);
  solver.updateVariables();
  EXPECT_DOUBLE_EQ(col.labelX[4].value(), 1);
  EXPECT_DOUBLE_EQ(col.labelX[5].value(), 58);
}

TEST(SolverAliasTest, EditVariablesOnTiedVariablesKeepTheirSuggestionsAcrossChanges) {
  Solver solver;
  Variable a{"a"}, b{"b"}, c{"c"};
  Constraint ab = eq(a, b + 5);  // a is new: tied to b
  Constraint ca = eq(c, a + 1);  // c too, to a (so to b)
  ASSERT_EQ(solver.addConstraint(ab), SolverError::none);
  ASSERT_EQ(solver.addConstraint(ca), SolverError::none);
  ASSERT_EQ(solver.addEditVariable(c, strength::strong), SolverError::none);
  ASSERT_EQ(solver.suggestValue(c, 20), SolverError::none);
  solver.updateVariables();
  EXPECT_DOUBLE_EQ(c.value(), 20);
  EXPECT_DOUBLE_EQ(a.value(), 19);
  EXPECT_DOUBLE_EQ(b.value(), 14);

  ASSERT_EQ(solver.setConstant(ab, 5), SolverError::none);  // a - b + 5 = 0: a = b - 5
  solver.updateVariables();
  EXPECT_DOUBLE_EQ(c.value(), 20);
  EXPECT_DOUBLE_EQ(b.value(), 24);

  ASSERT_EQ(solver.removeConstraint(ab), SolverError::none);
  ASSERT_TRUE(solver.hasEditVariable(c));
  ASSERT_EQ(solver.suggestValue(c, 7), SolverError::none);
  solver.updateVariables();
  EXPECT_DOUBLE_EQ(c.value(), 7);
  EXPECT_DOUBLE_EQ(a.value(), 6);
  EXPECT_NE(solver.dump().find("variables: 2,"), std::string::npos) << solver.dump();  // b is forgotten

  ASSERT_EQ(solver.removeEditVariable(c), SolverError::none);
  ASSERT_EQ(solver.removeConstraint(ca), SolverError::none);
  EXPECT_NE(solver.dump().find("rows (0)"), std::string::npos) << solver.dump();
  EXPECT_NE(solver.dump().find("variables: 0"), std::string::npos) << solver.dump();
}

TEST(SolverAliasTest, ContradictingTiesAreRefused) {
  Solver solver;
  Variable a{"a"}, b{"b"}, c{"c"};
  ASSERT_EQ(solver.addConstraint(eq(a, b + 1)), SolverError::none);
  ASSERT_EQ(solver.addConstraint(eq(c, a + 1)), SolverError::none);
  EXPECT_EQ(solver.addConstraint(eq(c, b + 3)), SolverError::unsatisfiableConstraint);
  ASSERT_EQ(solver.addConstraint(eq(c, b + 2)), SolverError::none);  // implied: holds
  ASSERT_EQ(solver.addConstraint(eq(b, 4)), SolverError::none);
  solver.updateVariables();
  EXPECT_DOUBLE_EQ(c.value(), 6);
}

// --- long chains ---------------------------------------------------------------------------

// A stack of rows, each under the one before and as wide as the window (one edit variable for
// all), each as tall as it prefers and at least as tall as its label. Positions down the stack
// are the rows that name other rows' variables; every change below is checked against a solver
// that builds the resulting system at once, in reverse order.
struct StackOfRows {
  static constexpr int kRows = 60;
  Variable width{"width"};
  std::vector<Variable> y, h, w, label;
  std::vector<Constraint> links;  // links[i]: row i under row i - 1 (row 0 at the top)
  std::vector<Constraint> all;

  StackOfRows() {
    for (int i = 0; i < kRows; ++i) {
      y.emplace_back("y" + std::to_string(i));
      h.emplace_back("h" + std::to_string(i));
      w.emplace_back("w" + std::to_string(i));
      label.emplace_back("label" + std::to_string(i));
    }
    for (int i = 0; i < kRows; ++i) {
      links.push_back(i == 0 ? eq(y[0], 0) : eq(y[i], y[i - 1] + h[i - 1] + 8));
      all.push_back(links.back());
      all.push_back(eq(w[i], width));
      all.push_back(ge(h[i], label[i] + 16));
      all.push_back(eq(h[i], 44, strength::medium));
      all.push_back(eq(label[i], 17 + i % 5, strength::medium));
      all.push_back(le(label[i], w[i] - 16));
      all.push_back(eq(label[i], 900 - 7 * i, strength::weak));
      // A bound on the position copies the stack's rows into a slack's row.
      all.push_back(le(y[i], 100000));
    }
  }

  std::vector<Variable> variables() const {
    std::vector<Variable> out{width};
    for (auto* vs : {&y, &h, &w, &label}) out.insert(out.end(), vs->begin(), vs->end());
    return out;
  }

  // Every variable as `solver` has it and as a fresh solve of `constraints` has it.
  void expectSameAsFresh(Solver& solver, const std::vector<Constraint>& constraints, double suggested) const {
    solver.updateVariables();
    std::vector<double> incremental;
    for (const Variable& v : variables()) incremental.push_back(v.value());
    Solver fresh;
    for (auto it = constraints.rbegin(); it != constraints.rend(); ++it)
      ASSERT_EQ(fresh.addConstraint(*it), SolverError::none);
    ASSERT_EQ(fresh.addEditVariable(width, strength::strong), SolverError::none);
    ASSERT_EQ(fresh.suggestValue(width, suggested), SolverError::none);
    fresh.updateVariables();
    std::vector<Variable> vars = variables();
    for (std::size_t i = 0; i < vars.size(); ++i) EXPECT_NEAR(incremental[i], vars[i].value(), 1e-6) << vars[i].name();
  }
};

// Dragging a window's edge edits its width hundreds of times. Rows of equal cells share the
// width, and the labels inside them are clipped at one width and not at the other, so the same
// rows gain and lose the same symbols on every edit: the solver's lists of them must not grow
// with the count.
TEST(SolverChainTest, RepeatedEditsKeepTheBookkeepingBounded) {
  constexpr int kRows = 4, kColumns = 10;
  Variable width{"width"};
  std::vector<Variable> x, w, labelW;
  std::vector<Constraint> all;
  Constraint spacing;  // between the first two cells of the third row
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      int i = r * kColumns + c;
      x.emplace_back("x" + std::to_string(i));
      w.emplace_back("w" + std::to_string(i));
      labelW.emplace_back("label" + std::to_string(i));
      if (c == 0) {
        all.push_back(eq(x[i], 0));
      } else {
        all.push_back(eq(x[i], x[i - 1] + w[i - 1] + 8));
        if (r == 2 && c == 1) spacing = all.back();
        all.push_back(eq(w[i], w[i - 1]));
      }
      if (c == kColumns - 1) all.push_back(eq(x[i] + w[i], width));
      all.push_back(le(labelW[i], w[i] - 16));
      all.push_back(eq(labelW[i], 40 + (i * 37) % 120, strength::weak));
    }
  Solver solver;
  for (const Constraint& c : all) ASSERT_EQ(solver.addConstraint(c), SolverError::none);
  ASSERT_EQ(solver.addEditVariable(width, strength::strong), SolverError::none);
  auto edit = [&](int times) {
    for (int i = 0; i < times; ++i) {
      ASSERT_EQ(solver.suggestValue(width, i % 2 ? 1000 : 1200), SolverError::none);
      solver.updateVariables();
    }
  };
  edit(20);
  std::size_t settled = solver.bookkeepingSize();
  edit(2000);
  EXPECT_LE(solver.bookkeepingSize(), 3 * settled + 64) << "after 20 edits: " << settled;
  // And the values are still right: each label as wide as it likes, within its cell.
  double cell = (1000 - 8 * (kColumns - 1)) / double(kColumns);
  for (std::size_t i = 0; i < w.size(); ++i) {
    EXPECT_NEAR(w[i].value(), cell, 1e-6);
    EXPECT_NEAR(labelW[i].value(), std::min(40.0 + (i * 37) % 120, cell - 16), 1e-6) << i;
  }
  // The rows' equalities still move as they should after all that: one row's spacing grows by
  // 20, and only that row's cells (and the labels they clip) narrow.
  ASSERT_EQ(solver.setConstant(spacing, -28), SolverError::none);
  solver.updateVariables();
  double narrower = (1000 - 8 * (kColumns - 2) - 28) / double(kColumns);
  for (std::size_t i = 0; i < w.size(); ++i) {
    double expected = i / kColumns == 2 ? narrower : cell;
    EXPECT_NEAR(w[i].value(), expected, 1e-6) << i;
    EXPECT_NEAR(labelW[i].value(), std::min(40.0 + (i * 37) % 120, expected - 16), 1e-6) << i;
  }
  // And removing it leaves that row's first cell free to take what its weak label does not need.
  ASSERT_EQ(solver.removeConstraint(spacing), SolverError::none);
  solver.updateVariables();
  for (std::size_t i = 0; i < w.size(); ++i) {
    if (i / kColumns != 2) {
      EXPECT_NEAR(w[i].value(), cell, 1e-6) << i;
    }
  }
  EXPECT_NEAR(x[2 * kColumns + 9].value() + w[2 * kColumns + 9].value(), 1000, 1e-6);
}

TEST(SolverChainTest, ChangesDownALongStackMatchAFreshSolve) {
  enum class Change { none, moveSpacing, replaceLink, bypassRow, resize };
  for (Change change : {Change::none, Change::moveSpacing, Change::replaceLink, Change::bypassRow, Change::resize}) {
    SCOPED_TRACE(static_cast<int>(change));
    StackOfRows stack;
    Solver solver;
    for (const Constraint& c : stack.all) ASSERT_EQ(solver.addConstraint(c), SolverError::none);
    ASSERT_EQ(solver.addEditVariable(stack.width, strength::strong), SolverError::none);
    ASSERT_EQ(solver.suggestValue(stack.width, 700), SolverError::none);
    solver.updateVariables();
    std::vector<Constraint> now = stack.all;
    auto drop = [&](const Constraint& c) {
      ASSERT_EQ(solver.removeConstraint(c), SolverError::none);
      now.erase(std::find(now.begin(), now.end(), c));
    };
    auto add = [&](const Constraint& c) {
      ASSERT_EQ(solver.addConstraint(c), SolverError::none);
      now.push_back(c);
    };
    double width = 700;
    const int mid = StackOfRows::kRows / 2;
    switch (change) {
      case Change::none:
        break;
      case Change::moveSpacing: {
        // "y = y_above + h_above + 8" becomes "... + 20": everything below moves.
        ASSERT_EQ(solver.setConstant(stack.links[mid], -20), SolverError::none);
        Constraint moved = eq(stack.y[mid], stack.y[mid - 1] + stack.h[mid - 1] + 20);
        std::replace(now.begin(), now.end(), stack.links[mid], moved);
        break;
      }
      case Change::replaceLink:
        drop(stack.links[mid]);
        add(eq(stack.y[mid], stack.y[mid - 1] + stack.h[mid - 1] + 30));
        break;
      case Change::bypassRow: {
        // Row mid leaves the stack: nothing places it any more, and the row below hangs from
        // the one above it.
        drop(stack.links[mid + 1]);
        drop(stack.links[mid]);
        drop(stack.all[std::size_t(mid) * 8 + 7]);  // its bound
        add(eq(stack.y[mid + 1], stack.y[mid - 1] + stack.h[mid - 1] + 8));
        break;
      }
      case Change::resize:
        width = 300;
        ASSERT_EQ(solver.suggestValue(stack.width, width), SolverError::none);
        break;
    }
    stack.expectSameAsFresh(solver, now, width);
    solver.updateVariables();
    EXPECT_NEAR(stack.y[StackOfRows::kRows - 1].value(),
                stack.y[0].value() + (StackOfRows::kRows - 1) * 52.0 + (change == Change::moveSpacing ? 12.0 : 0.0) +
                    (change == Change::replaceLink ? 22.0 : 0.0) + (change == Change::bypassRow ? -52.0 : 0.0),
                1e-6);
  }
}

// --- randomized consistency ---------------------------------------------------------------

// Random systems whose required part is satisfiable by construction (a hidden solution satisfies
// it), checked against the constraints themselves, and, for the non-required part, against a
// solver that builds the same final system from scratch in another order: the optimum's cost is
// unique even where the optimum is not.
struct RandomSystem {
  std::mt19937 rng;
  std::vector<Variable> vars;
  std::vector<double> hidden;

  explicit RandomSystem(unsigned seed, int n) : rng(seed) {
    std::uniform_real_distribution<double> d(-100, 100);
    for (int i = 0; i < n; ++i) {
      vars.emplace_back("v" + std::to_string(i));
      hidden.push_back(std::round(d(rng)));
    }
  }
  int pick() { return std::uniform_int_distribution<int>(0, int(vars.size()) - 1)(rng); }
  double coefficient() {
    static const double cs[] = {1, -1, 2, -2, 0.5, 3};
    return cs[std::uniform_int_distribution<int>(0, 5)(rng)];
  }
  Expression randomExpression(double& atHidden) {
    Expression e;
    int terms = std::uniform_int_distribution<int>(1, 3)(rng);
    atHidden = 0;
    for (int t = 0; t < terms; ++t) {
      int v = pick();
      double c = coefficient();
      e.terms.emplace_back(vars[v], c);
      atHidden += c * hidden[v];
    }
    return e;
  }
  // Holds at the hidden solution.
  Constraint honestRequired() {
    double h;
    Expression e = randomExpression(h);
    int kind = std::uniform_int_distribution<int>(0, 2)(rng);
    double slackRoom = std::uniform_int_distribution<int>(0, 20)(rng);
    if (kind == 0) return Constraint(e - h, Op::equal);
    if (kind == 1) return Constraint(e - (h + slackRoom), Op::lessThanOrEqual);
    return Constraint(e - (h - slackRoom), Op::greaterThanOrEqual);
  }
  Constraint anyConstraint(double s) {
    double h;
    Expression e = randomExpression(h);
    double target = std::uniform_real_distribution<double>(-150, 150)(rng);
    auto op = Op(std::uniform_int_distribution<int>(0, 2)(rng));
    return Constraint(e - target, op, s);
  }
  double randomStrength() {
    static const double ss[] = {strength::weak, strength::medium, strength::strong, strength::create(0, 0, 5),
                                strength::create(0, 2, 0)};
    return ss[std::uniform_int_distribution<int>(0, 4)(rng)];
  }

  // Edit variables of random strengths on random variables, and what was last suggested to each.
  std::vector<std::pair<Variable, double>> edits;
  std::vector<double> suggested;
  void addEdit(Solver& solver) {
    Variable v = vars[pick()];
    double s = randomStrength();
    if (solver.addEditVariable(v, s) != SolverError::none) return;
    edits.emplace_back(v, s);
    suggested.push_back(0);
  }
  void suggestSome(Solver& solver) {
    std::size_t i = rng() % edits.size();
    double value = std::uniform_real_distribution<double>(-200, 200)(rng);
    ASSERT_EQ(solver.suggestValue(edits[i].first, value), SolverError::none);
    suggested[i] = value;
  }
  // The edits as the constraints they stand for.
  void addEditsAsConstraints(std::vector<Constraint>& out) const {
    for (std::size_t i = 0; i < edits.size(); ++i)
      out.push_back(Constraint(Expression(edits[i].first) - suggested[i], Op::equal, edits[i].second));
  }
};

double violation(const Constraint& c) {
  double v = c.expression().value();
  switch (c.op()) {
    case Op::equal:
      return std::fabs(v);
    case Op::lessThanOrEqual:
      return std::max(0.0, v);
    case Op::greaterThanOrEqual:
      return std::max(0.0, -v);
  }
  return 0;
}

double cost(const std::vector<Constraint>& soft) {
  double total = 0;
  for (const Constraint& c : soft) total += c.strength() * violation(c);
  return total;
}

TEST(SolverRandomTest, IncrementalSolutionsSatisfyRequiredAndMatchAFreshSolve) {
  for (unsigned seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE(seed);
    RandomSystem sys(seed, 4 + int(seed % 9));
    Solver solver;
    std::vector<Constraint> required, soft;

    auto checkRequired = [&] {
      solver.updateVariables();
      for (const Constraint& c : required) ASSERT_LT(violation(c), 1e-6) << solver.dump();
    };

    for (int step = 0; step < 80; ++step) {
      int action = std::uniform_int_distribution<int>(0, 9)(sys.rng);
      if (action <= 2) {
        Constraint c = sys.honestRequired();
        ASSERT_EQ(solver.addConstraint(c), SolverError::none) << "step " << step << "\n" << solver.dump();
        required.push_back(c);
      } else if (action <= 5) {
        Constraint c = sys.anyConstraint(sys.randomStrength());
        ASSERT_EQ(solver.addConstraint(c), SolverError::none);
        soft.push_back(c);
      } else if (action == 6) {
        // Possibly contradicting: either it holds afterwards, or it was refused.
        Constraint c = sys.anyConstraint(strength::required);
        SolverError e = solver.addConstraint(c);
        if (e == SolverError::none) {
          solver.updateVariables();
          EXPECT_LT(violation(c), 1e-6);
          checkRequired();
          ASSERT_EQ(solver.removeConstraint(c), SolverError::none);
        } else {
          ASSERT_EQ(e, SolverError::unsatisfiableConstraint);
          EXPECT_FALSE(solver.hasConstraint(c));
        }
      } else if (action == 7 && !(required.empty() && soft.empty())) {
        auto& from = (soft.empty() || (!required.empty() && sys.rng() % 2)) ? required : soft;
        std::size_t i = sys.rng() % from.size();
        ASSERT_EQ(solver.removeConstraint(from[i]), SolverError::none);
        from.erase(from.begin() + long(i));
      } else if (action == 8) {
        sys.addEdit(solver);
      } else if (!sys.edits.empty()) {
        sys.suggestSome(solver);
      }
      // Reading values settles the solver; leave several changes unsettled in between.
      if (step % 3 == 2) checkRequired();
      ASSERT_EQ(solver.constraintCount(), required.size() + soft.size() + sys.edits.size());
    }

    // The same final system, built at once in reverse order, reaches the same cost.
    std::vector<Constraint> softAll = soft;
    sys.addEditsAsConstraints(softAll);
    solver.updateVariables();
    double incremental = cost(softAll);

    Solver fresh;
    for (auto it = softAll.rbegin(); it != softAll.rend(); ++it) ASSERT_EQ(fresh.addConstraint(*it), SolverError::none);
    for (auto it = required.rbegin(); it != required.rend(); ++it)
      ASSERT_EQ(fresh.addConstraint(*it), SolverError::none);
    fresh.updateVariables();
    for (const Constraint& c : required) ASSERT_LT(violation(c), 1e-6);
    double scratch = cost(softAll);
    EXPECT_NEAR(incremental, scratch, 1e-6 * std::max(1.0, scratch));
  }
}

// Ties ("a = b + k" between two variables, most of them new when tied) mixed with everything
// else, then changed and removed: each run ends at the cost of the same system built at once.
TEST(SolverRandomTest, TiesMatchAFreshSolveThroughChangesAndRemovals) {
  struct Held {
    Constraint c;
    double constant;  // as last set
    Constraint now() const {
      Expression e = c.expression();
      e.constant = constant;
      return Constraint(e, c.op(), c.strength());
    }
  };
  int refusedChanges = 0;
  for (unsigned seed = 1; seed <= 80; ++seed) {
    SCOPED_TRACE(seed);
    RandomSystem sys(seed, 6 + int(seed % 11));
    Solver solver;
    std::vector<Held> required, soft;
    auto pickFrom = [&](std::size_t n) { return std::size_t(sys.rng() % n); };

    for (int step = 0; step < 90; ++step) {
      int action = std::uniform_int_distribution<int>(0, 11)(sys.rng);
      if (action <= 3) {
        int a = sys.pick(), b = sys.pick();
        if (a == b) continue;
        Constraint c = sys.rng() % 2 ? eq(sys.vars[a], sys.vars[b] + (sys.hidden[a] - sys.hidden[b]))
                                     : eq(sys.vars[b] - sys.vars[a], sys.hidden[b] - sys.hidden[a]);
        SolverError e = solver.addConstraint(c);
        // Constants changed before may have made the hidden solution no solution.
        ASSERT_TRUE(e == SolverError::none || e == SolverError::unsatisfiableConstraint);
        if (e == SolverError::none) required.push_back({c, c.expression().constant});
      } else if (action == 4) {
        Constraint c = sys.honestRequired();
        SolverError e = solver.addConstraint(c);
        ASSERT_TRUE(e == SolverError::none || e == SolverError::unsatisfiableConstraint);
        if (e == SolverError::none) required.push_back({c, c.expression().constant});
      } else if (action <= 6) {
        Constraint c = sys.anyConstraint(sys.randomStrength());
        ASSERT_EQ(solver.addConstraint(c), SolverError::none);
        soft.push_back({c, c.expression().constant});
      } else if (action == 7 && !required.empty()) {
        Held& h = required[pickFrom(required.size())];
        double value = h.constant + std::uniform_int_distribution<int>(-6, 6)(sys.rng);
        SolverError e = solver.setConstant(h.c, value);
        if (e == SolverError::none)
          h.constant = value;
        else if (e == SolverError::unsatisfiableConstraint)
          ++refusedChanges;  // and the old constant holds
        else
          ASSERT_EQ(e, SolverError::cannotChangeConstant);
      } else if (action == 8 && !(required.empty() && soft.empty())) {
        auto& from = (soft.empty() || (!required.empty() && sys.rng() % 3)) ? required : soft;
        std::size_t i = pickFrom(from.size());
        ASSERT_EQ(solver.removeConstraint(from[i].c), SolverError::none);
        from.erase(from.begin() + long(i));
      } else if (action == 9) {
        sys.addEdit(solver);
      } else if (!sys.edits.empty()) {
        sys.suggestSome(solver);
      }
      if (step % 3 == 2) {
        solver.updateVariables();
        for (const Held& h : required) {
          std::string terms;
          for (const Term& t : h.c.expression().terms)
            terms += " " + std::to_string(t.coefficient) + "*" + t.variable.name();
          ASSERT_LT(violation(h.now()), 1e-6) << "step " << step << terms << " k=" << h.constant << "\n"
                                              << solver.dump();
        }
      }
    }
    std::vector<Constraint> softAll;
    for (const Held& h : soft) softAll.push_back(h.now());
    sys.addEditsAsConstraints(softAll);
    solver.updateVariables();
    for (const Held& h : required) ASSERT_LT(violation(h.now()), 1e-6) << solver.dump();
    double incremental = cost(softAll);

    Solver fresh;
    for (auto it = softAll.rbegin(); it != softAll.rend(); ++it) ASSERT_EQ(fresh.addConstraint(*it), SolverError::none);
    for (auto it = required.rbegin(); it != required.rend(); ++it)
      ASSERT_EQ(fresh.addConstraint(it->now()), SolverError::none);
    fresh.updateVariables();
    for (const Held& h : required) ASSERT_LT(violation(h.now()), 1e-6);
    double scratch = cost(softAll);
    EXPECT_NEAR(incremental, scratch, 1e-6 * std::max(1.0, scratch));
  }
  EXPECT_GT(refusedChanges, 0);  // the runs reach the refusals too
}

// A stack whose labels are tied to their rows, taken apart in a random order: positions down
// the stack name the rows above them, so a removal finds its marker in rows that name others.
TEST(SolverChainTest, TakingATiedStackApartInAnyOrderMatchesAFreshSolve) {
  for (unsigned seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    StackOfRows stack;
    std::vector<Constraint> now = stack.all;
    std::vector<Variable> labelY;
    for (int i = 0; i < StackOfRows::kRows; ++i) {
      labelY.emplace_back("labelY" + std::to_string(i));
      now.push_back(eq(labelY[i], stack.y[i] + 4));  // a tie: labelY is new
      now.push_back(eq(labelY[i] + stack.label[i], stack.y[i] + stack.h[i] + 30, strength::weak));
    }
    Solver solver;
    for (const Constraint& c : now) ASSERT_EQ(solver.addConstraint(c), SolverError::none);
    ASSERT_EQ(solver.addEditVariable(stack.width, strength::strong), SolverError::none);
    ASSERT_EQ(solver.suggestValue(stack.width, 700), SolverError::none);
    std::mt19937 rng(seed);
    std::shuffle(now.begin(), now.end(), rng);
    while (now.size() > 20) {
      for (int k = 0; k < 25 && now.size() > 20; ++k) {
        ASSERT_EQ(solver.removeConstraint(now.back()), SolverError::none);
        now.pop_back();
      }
      solver.updateVariables();
      for (const Constraint& c : now) {
        if (c.strength() < strength::required) continue;
        ASSERT_LT(violation(c), 1e-6) << solver.dump();
      }
      std::vector<Constraint> soft{Constraint(Expression(stack.width) - 700, Op::equal, strength::strong)};
      for (const Constraint& c : now)
        if (c.strength() < strength::required) soft.push_back(c);
      double incremental = cost(soft);
      Solver fresh;
      for (auto it = now.rbegin(); it != now.rend(); ++it) ASSERT_EQ(fresh.addConstraint(*it), SolverError::none);
      ASSERT_EQ(fresh.addEditVariable(stack.width, strength::strong), SolverError::none);
      ASSERT_EQ(fresh.suggestValue(stack.width, 700), SolverError::none);
      fresh.updateVariables();
      double scratch = cost(soft);
      ASSERT_NEAR(incremental, scratch, 1e-6 * std::max(1.0, scratch)) << now.size() << " left";
      solver.updateVariables();  // the next round reads the incremental values again
    }
  }
}

}  // namespace
}  // namespace layout
