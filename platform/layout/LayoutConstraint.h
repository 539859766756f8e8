#pragma once
// One described relation between two items' attributes (or an item's attribute and a
// constant): first.attribute <relation> second.attribute * multiplier + constant, at a
// priority. A compound attribute (edges, size, center) gives one constraint with several
// parts that are activated, deactivated and updated together.

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/layout/Anchor.h"
#include "platform/layout/LayoutItem.h"
#include "platform/layout/Solver.h"

namespace layout {

class LayoutEngine;

enum class Relation { lessThanOrEqual, equal, greaterThanOrEqual };

class LayoutConstraint : public std::enable_shared_from_this<LayoutConstraint> {
 public:
  struct Part {
    Attribute first = Attribute::notAnAttribute;
    Attribute second = Attribute::notAnAttribute;  // notAnAttribute: a constant
    double constant = 0;
    Constraint solverConstraint;            // while installed
    std::uint32_t planSource = UINT32_MAX;  // its constraint in the engine's plan
  };

  // A constraint with one part; second.item may be null for a constant.
  static std::shared_ptr<LayoutConstraint> make(Anchor first, Relation relation, Anchor second, double multiplier = 1,
                                                double constant = 0, float priority = priority::required);
  LayoutConstraint(LayoutItem* first, Relation relation, LayoutItem* second, double multiplier, std::vector<Part> parts,
                   float priority);
  ~LayoutConstraint();
  LayoutConstraint(const LayoutConstraint&) = delete;
  LayoutConstraint& operator=(const LayoutConstraint&) = delete;

  LayoutItem* firstItem() const { return first_; }
  LayoutItem* secondItem() const { return second_; }
  Relation relation() const { return relation_; }
  double multiplier() const { return multiplier_; }
  float priority() const { return priority_; }
  const std::vector<Part>& parts() const { return parts_; }
  std::vector<Part>& mutableParts() { return parts_; }
  // The first part's constant.
  double constant() const { return parts_.empty() ? 0 : parts_[0].constant; }

  void activate();
  void deactivate();
  void setActive(bool active);
  bool isActive() const { return active_; }
  // Active and placed in an engine (false while its items share no root, e.g. a detached view
  // constrained to its superview).
  bool isInstalled() const { return engine_ != nullptr; }

  // The same constant on every part.
  void setConstant(double c);
  void updateOffset(double offset) { setConstant(offset); }
  // Inward by the amount on each side: left and top +inset, right and bottom -inset, width
  // and height less both sides.
  void updateInset(double inset);
  void updateInsets(const foundation::EdgeInsets& insets);
  // Per part in the order made; missing entries keep their constants.
  void setConstants(const std::vector<double>& constants);
  // Changing between required and not re-adds the constraint to the solver.
  void updatePriority(float p);
  // Activates this constraint in place of an active one of the same shape (items, attributes,
  // relation, multiplier, priority), which is deactivated: what the engine built for the old one
  // is kept and only the constants that differ change, as if the old one had been updated.
  // False (nothing changed) when the two differ in shape, this one is active, or the old is not.
  bool replace(LayoutConstraint& old);

  const std::string& label() const { return label_; }
  void setLabel(std::string l) { label_ = std::move(l); }
  std::string description() const;

  // ---- For the engine ----
  LayoutEngine* engine() const { return engine_; }
  void setEngine(LayoutEngine* e) { engine_ = e; }
  // Puts the constraint in the engine of its items' common ancestor (or leaves it waiting).
  void reinstall();
  // An item is being destroyed.
  void itemGone(LayoutItem* item);
  // The constant of a part for an inset target on its attribute.
  static double insetConstant(Attribute a, const foundation::EdgeInsets& insets);

 private:
  void install();
  void uninstall();

  LayoutItem* first_;
  LayoutItem* second_;
  Relation relation_;
  double multiplier_;
  std::vector<Part> parts_;
  float priority_;
  bool active_ = false;
  LayoutEngine* engine_ = nullptr;
  std::string label_;
};

// Activates or deactivates many at once.
void activate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);
void deactivate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);

// Priority (1...1000) to solver strength: monotone, 1000 maps to required.
double strengthForPriority(float p);

}  // namespace layout
