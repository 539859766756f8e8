/*
 * Builds a reusable row from a label view and a 30-wide strip on its right edge, whose taps run
 * through tapped to onAccessoryTap.
 */
#include "tournaments/TournamentInfoPlayerCell.h"

#include "platform/layout/ConstraintMaker.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace app {

void TournamentInfoPlayerCell::setupView() {
  setBackgroundColor(ui::Color::clear());
  contentView()->setBackgroundColor(ui::Color::clear());
  contentView()->addSubview(multiLabelView);
  multiLabelView->fillBackground(0.0);
  contentView()->addSubview(mainAccessoryView);
  mainAccessoryView->makeConstraints([](layout::ConstraintMaker& make) {
    make.top.bottom.right.equalToSuperview();
    make.width.equalTo(30);
  });
  // The recognizer belongs to a view the cell owns, so it holds the cell weakly to avoid a cycle.
  auto weak = weakSelf<TournamentInfoPlayerCell>();
  mainAccessoryView->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
    if (auto self = weak.lock()) self->tapped();
  }));
}

void TournamentInfoPlayerCell::configure(const Data& data) {
  multiLabelView->setLabels(data.labels);
  for (const auto& v : mainAccessoryView->subviews()) v->removeFromSuperview();
  // Rows are reused, so each configure puts the strip back to empty, inactive and hidden; showMark
  // is not consulted.
  mainAccessoryView->setUserInteractionEnabled(false);
  mainAccessoryView->setHidden(true);
}

}  // namespace app
