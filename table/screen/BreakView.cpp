/*
 * Writes the break notice into one label and shows or hides the whole view by the seconds left.
 * update reads the engine's table afresh and stores no time, so the countdown moves only when the
 * caller calls it again.
 */
#include "table/screen/BreakView.h"

#include <cstdio>

#include "platform/design/Colors.h"
#include "platform/design/Fonts.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/TableManager.h"
#include "platform/layout/ConstraintMaker.h"

namespace app {

namespace {

// "4:05", "1:02:03".
std::string timeInterval(int64_t seconds) {
  char buf[32];
  if (seconds >= 3600) {
    // For 3723 seconds: 3723 / 3600 is 1, 3723 / 60 % 60 is 62 % 60 = 2 and 3723 % 60 is 3, giving
    // "1:02:03".
    std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  } else {
    std::snprintf(buf, sizeof buf, "%lld:%02lld", static_cast<long long>(seconds / 60),
                  static_cast<long long>(seconds % 60));
  }
  return buf;
}

}  // namespace

void BreakView::setupView() {
  setAccessibilityIdentifier("table.break");
  // Lets touches through to the table underneath.
  setUserInteractionEnabled(false);
  label = ui::View::make<viewlayer::LabelText>();
  label->setFont(design::customBoldFont(18));
  label->setTextColor(design::Colors::primaryText());
  label->setTextAlignment(ui::TextAlignment::center);
  // The caption and the time are joined by a line break and need both lines.
  label->setNumberOfLines(2);
  label->setBackgroundColor(design::Colors::primaryBackgroundColor().withAlpha(0.7));
  label->setCornerRadius(8);
  addSubview(label);
  label->makeConstraints([](layout::ConstraintMaker& make) {
    make.centerX.equalToSuperview();
    make.top.equalToSuperview().offset(60);
    make.width.equalTo(260);
    make.height.equalTo(64);
  });
}

void BreakView::update(int64_t tableID) {
  auto table = engine::TableManager::shared().table(tableID);
  if (!table) return;
  const int64_t secondsLeft = table->breakSecondsLeft;
  if (table->summary.breakStatus() < 1) {
    label->setText(engine::clean("LABEL.TOURNAMENTBREAK"));
  } else {
    label->setText(engine::clean("TEXT.GAMESTARTSIN") + "\n" + timeInterval(secondsLeft));
  }
  // Visibility depends on the seconds alone, whichever text was chosen.
  setHidden(secondsLeft < 1);
}

}  // namespace app
