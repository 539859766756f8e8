/*
 * Shows the session user's rakeback level as a strip of labels over a progress bar, and can put
 * such a strip in a popup over the main window. The strip's views are laid out once in setupView;
 * configure then fills in the texts and the bar's width, and may run again whenever the standing
 * changes. The popup handler is one shared object that builds and configures a new strip for each
 * showing. Its flag stops a second popup from opening, and hide has to clear that flag before show
 * works again.
 */
#include "menu/RakebackHeaderLevel.h"

#include "platform/engine/Localisation.h"
#include "platform/engine/UserStanding.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/ui/Animation.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"
#include "platform/viewlayer/SceneOperations.h"
#include "ui/platform/Design.h"

namespace app {

namespace {
std::string levelText(const engine::RakebackLevel& level) {
  return level.name + " " + std::to_string(level.percent) + "%";
}
}  // namespace

void RakebackHeaderLevel::setupView() {
  setAccessibilityIdentifier("menu.rakeback");
  setBackgroundColor(design::Colors::secondaryBackgroundColor());
  setCornerRadius(12);
  titleLabel->font(customBoldFont(12)).color(design::Colors::primaryText());
  for (const auto& l : {leftLevelLabel, rightLevelLabel, percentLabel, topLevelLabel})
    l->font(customFont(11)).color(design::Colors::secondaryText());
  // Has to come after the loop, which gives this label the secondary colour along with the others.
  percentLabel->color(design::Colors::accentText());
  progressTrack->setBackgroundColor(design::Colors::greytertiaryBackgroundColor());
  progressTrack->setCornerRadius(3);
  // The fill has square corners of its own, so clipping is what rounds its ends to the track's
  // shape.
  progressTrack->setClipsToBounds(true);
  progressFill->setBackgroundColor(design::Colors::accentText());
  progressTrack->addSubview(progressFill);
  for (const auto& v : std::vector<std::shared_ptr<ui::View>>{titleLabel, percentLabel, leftLevelLabel, rightLevelLabel,
                                                              progressTrack, topLevelLabel})
    addSubview(v);
  titleLabel->makeConstraints([](layout::ConstraintMaker& make) {
    make.top.equalToSuperview().offset(10);
    make.left.equalToSuperview().offset(12);
  });
  percentLabel->makeConstraints([&](layout::ConstraintMaker& make) {
    make.centerY.equalTo(titleLabel->centerYAnchor());
    make.right.equalToSuperview().offset(-12);
  });
  progressTrack->makeConstraints([&](layout::ConstraintMaker& make) {
    make.top.equalTo(titleLabel->bottomAnchor()).offset(10);
    make.left.equalToSuperview().offset(12);
    make.right.equalToSuperview().offset(-12);
    make.height.equalTo(6);
  });
  leftLevelLabel->makeConstraints([&](layout::ConstraintMaker& make) {
    make.top.equalTo(progressTrack->bottomAnchor()).offset(8);
    make.left.equalTo(progressTrack->leftAnchor());
  });
  rightLevelLabel->makeConstraints([&](layout::ConstraintMaker& make) {
    make.top.equalTo(leftLevelLabel->topAnchor());
    make.right.equalTo(progressTrack->rightAnchor());
  });
  topLevelLabel->makeConstraints([&](layout::ConstraintMaker& make) {
    make.top.equalTo(leftLevelLabel->topAnchor());
    make.centerX.equalToSuperview();
  });
}

// Reads the standing anew on each call. Without a user or a standing the title stays, the four
// other labels are emptied and the progress drops to 0, so nothing of an earlier user remains.
void RakebackHeaderLevel::configure() {
  titleLabel->setText(engine::clean("MENU.RAKEBACK.LEVEL"));
  const auto& user = engine::SessionManager::shared().currentUser();
  const auto standing = user ? engine::rakebackOf(*user) : std::nullopt;
  if (!standing) {
    for (const auto& l : {leftLevelLabel, rightLevelLabel, percentLabel, topLevelLabel}) l->setText("");
    progress_ = 0;
  } else {
    const auto& level = standing->levels[standing->level];
    percentLabel->setText(std::to_string(level.percent) + "%");
    leftLevelLabel->setText(levelText(level));
    const bool top = standing->atTopLevel();
    // At the top level there is no next entry, so levels[level + 1] is looked up only below it.
    // The right label and the top level line are therefore never filled together.
    rightLevelLabel->setText(top ? std::string() : levelText(standing->levels[standing->level + 1]));
    topLevelLabel->setText(top ? engine::clean("MENU.RAKEBACK.TOP_LEVEL") : std::string());
    progress_ = standing->progress();
  }
  // Remade rather than added to, because a second configure would otherwise leave the old width
  // constraint competing with the new one.
  progressFill->remakeConstraints([this](layout::ConstraintMaker& make) {
    make.left.top.bottom.equalToSuperview();
    // The floor keeps the multiplier above zero. In the popup the track is 300 - 12 - 12 = 276
    // wide, so progress 0 gives a fill of 0.276, too thin to notice, while progress 0.5 gives 138.
    make.width.equalToSuperview().multipliedBy(std::max(progress_, 0.001));
  });
}

RakeBackViewHandler& RakeBackViewHandler::shared() {
  static RakeBackViewHandler instance;
  return instance;
}

// All conditions are tested before the flag is set, so a call that shows nothing leaves the
// handler ready for the next try.
void RakeBackViewHandler::show() {
  if (isShowing_) return;
  auto window = viewlayer::mainWindow();
  const auto& user = engine::SessionManager::shared().currentUser();
  if (!window || !user || !engine::rakebackOf(*user)) return;
  isShowing_ = true;
  auto layer = ui::View::make<ui::View>();
  layer->setAccessibilityIdentifier("menu.rakeback.popup");
  layer->setBackgroundColor(ui::Color::black().withAlpha(0.7));
  auto strip = ui::View::make<RakebackHeaderLevel>();
  layer->addSubview(strip);
  strip->makeConstraints([](layout::ConstraintMaker& make) {
    make.center.equalToSuperview();
    make.width.equalTo(300);
    make.height.equalTo(84);
  });
  strip->configure();
  // The tap goes through the shared handler and captures nothing, so the layer holds no reference
  // to itself.
  layer->addGestureRecognizer(
      std::make_shared<ui::TapGestureRecognizer>([](ui::GestureRecognizer&) { RakeBackViewHandler::shared().hide(); }));
  // The layer must be in the window before its edges can be tied to its superview.
  window->addSubview(layer);
  layer->makeConstraints([](layout::ConstraintMaker& make) { make.edges.equalToSuperview(); });
  layer->setAlpha(0);
  ui::animate(0.25, [l = layer.get()] { l->setAlpha(1); });
  // Kept weakly: the window's view tree owns the layer, and removing it there is enough to let it
  // go.
  layer_ = layer;
}

// Can be called with no popup open: the lock then gives null and only the state is reset.
void RakeBackViewHandler::hide() {
  if (auto layer = layer_.lock()) layer->removeFromSuperview();
  layer_.reset();
  isShowing_ = false;
}

}  // namespace app
