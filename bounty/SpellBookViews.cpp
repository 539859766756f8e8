/*
 * Builds the spell book, a popup listing the settings' spells, and a second popup that shows one
 * spell in full. The book takes its entries from the session when constructed; spellDescriptions
 * turns such entries into rows with a title and text for the user's language, and both the cells
 * and the selection look rows up by index. Selecting a row just passes it to onTapSpell, so the
 * owner has to hide the book and call configure() on the detail popup. The button in each popup
 * hides that popup alone.
 */
#include "bounty/SpellBookViews.h"

#include <algorithm>

#include "bounty/BountySpells.h"
#include "platform/design/Colors.h"
#include "platform/design/Fonts.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/SkinImages.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/ui/StackView.h"

namespace app {

namespace {

constexpr double kDescriptionFontSize = 12.4;

// A spell's picture in the book; the large one where the skin has it.
ui::ImagePtr spellPicture(engine::BountySpellVariant variant, bool large) {
  // The skin is asked first, so a missing large picture falls back to picture 0, the same one the
  // chooser uses for castable spells.
  if (large && ui::Image::exists(engine::largeImageName(variant)))
    return ui::Image::named(engine::largeImageName(variant));
  return ui::Image::named(engine::imageName(variant, 0));
}

// Does nothing for a popup that is not showing, so the button handlers can call it without a check
// of their own.
void hideAfterAnimation(AdjustingReusablePopupView& popup) {
  if (popup.isShowing()) popup.hide();
}

}  // namespace

// Gives exactly one row per entry, in the same order, even for an entry without texts; callers
// that count entries and index rows depend on this.
std::vector<SpellDescriptionViewModel> spellDescriptions(
    const std::vector<engine::BountySpellDescriptionModel>& spells) {
  const std::string& language = engine::Localisation::shared().currentLanguage();
  std::vector<SpellDescriptionViewModel> rows;
  rows.reserve(spells.size());
  for (const auto& entry : spells) {
    auto match =
        std::find_if(entry.texts.begin(), entry.texts.end(), [&](const auto& t) { return t.languageCode == language; });
    // With texts in "en" and "de" and the language "fr", the "en" description is taken; with no
    // texts at all it is empty. Unlike a title, an empty description in the matching language
    // stays empty.
    std::string text = match != entry.texts.end() ? match->description
                       : entry.texts.empty()      ? std::string()
                                                  : entry.texts.front().description;
    // The title is looked up afresh by kind in the session's settings, not in the entry at hand,
    // so two entries of one kind would share a title while each keeps its own description.
    rows.push_back({entry.variant, spellTexts(entry.variant), std::move(text)});
  }
  return rows;
}

// ---- SpellBookHeaderView ----

void SpellBookHeaderView::setupView() {
  bookIconView = ui::View::make<PokerImageView>();
  bookIconView->imageNamed("spell_logo");
  bookIconView->setContentMode(ui::ContentMode::scaleAspectFit);
  titleLabel = ui::View::make<LabelText>("SPELL BOOK LEGEND");
  // Both views get their parent before any constraint is made, since equalToSuperview() and the
  // anchor between the two siblings refer to it.
  addSubview(bookIconView);
  addSubview(titleLabel);
  bookIconView->makeConstraints([](layout::ConstraintMaker& make) {
    make.width.height.equalTo(kIconSize);
    make.top.equalToSuperview();
    make.centerX.equalToSuperview();
  });
  auto* icon = bookIconView.get();
  // Nothing here ties the label to the header's bottom: the header's height comes from whoever
  // places it, as the book does with kHeaderHeight.
  titleLabel->makeConstraints([icon](layout::ConstraintMaker& make) {
    make.top.equalTo(icon->bottomAnchor());
    make.centerX.equalToSuperview();
  });
}

// ---- SpellDescriptionCell ----

void SpellDescriptionCell::setupView() {
  setSelectionStyle(ui::TableViewCellSelectionStyle::none);
  setBackgroundColor(ui::Color::clear());
  contentView()->setBackgroundColor(ui::Color::clear());
  spellImageView = ui::View::make<PokerImageView>();
  spellImageView->setContentMode(ui::ContentMode::scaleAspectFit);
  titleLabel = ui::View::make<LabelText>();
  descLabel = ui::View::make<LabelText>();
  descLabel->font(design::customFont(kDescriptionFontSize)).color(design::Colors::inactiveText());
  // The row is 50 points: one line each; the detail popup shows the whole text.
  titleLabel->lines(1);
  descLabel->lines(1);
  divider = ui::View::make<ui::View>();
  divider->setBackgroundColor(design::Colors::linesDividers());
  auto& content = contentView();
  content->addSubview(spellImageView);
  auto texts = ui::View::make<ui::StackView>(std::vector<std::shared_ptr<ui::View>>{titleLabel, descLabel});
  viewlayer::setupVertical(*texts, 2);
  content->addSubview(texts);
  content->addSubview(divider);
  spellImageView->makeConstraints([](layout::ConstraintMaker& make) {
    make.width.height.equalTo(kImageSize);
    make.left.equalToSuperview();
    make.top.equalToSuperview().offset(8);
  });
  auto* image = spellImageView.get();
  // The texts start level with the picture, 8 points down, which leaves them 42 of the row's 50
  // points.
  texts->makeConstraints([image](layout::ConstraintMaker& make) {
    make.top.equalTo(image->topAnchor());
    make.left.equalTo(image->rightAnchor()).offset(8);
    make.right.equalToSuperview().offset(-8);
    // At most to the bottom, not pinned 8 above it: squeezed into the 50-point row the
    // description would be cut.
    make.bottom.lessThanOrEqualToSuperview();
  });
  divider->makeConstraints([](layout::ConstraintMaker& make) {
    make.left.right.bottom.equalToSuperview();
    make.height.equalTo(1);
  });
}

// Reads hideDivider, so the caller must set that before this call for it to take effect.
void SpellDescriptionCell::configure(const SpellDescriptionViewModel& model) {
  spellImageView->setImage(spellPicture(model.variant, false));
  titleLabel->setText(model.title);
  descLabel->setText(model.text);
  divider->setHidden(hideDivider);
}

// ---- SpellBookDescriptionView ----

SpellBookDescriptionView::SpellBookDescriptionView(Passkey key, bool glass, std::shared_ptr<ui::View> superView)
    : AdjustingReusablePopupView(key, glass, std::move(superView)) {
  tblView = ui::View::make<ui::TableView>();
  // The entries are read once, here. Without settings the list is left as it was, and the popup
  // can still be built.
  if (const auto& setting = engine::SessionManager::shared().setting())
    spells = engine::bountySpellDescriptions(*setting);
}

void SpellBookDescriptionView::setupView() {
  AdjustingReusablePopupView::setupView();
  auto& box = containerView();
  header = ui::View::make<SpellBookHeaderView>();
  box->addSubview(header);
  header->makeConstraints([](layout::ConstraintMaker& make) {
    make.top.left.right.equalToSuperview();
    make.height.equalTo(kHeaderHeight);
  });

  tblView->setAccessibilityIdentifier(kTableId);
  tblView->setBackgroundColor(ui::Color::clear());
  tblView->setSeparatorStyle(ui::TableViewSeparatorStyle::none);
  tblView->registerCell<SpellDescriptionCell>(SpellDescriptionCell::kReuseIdentifier);
  tblView->setDataSource(weakSelf<ui::TableViewDataSource>());
  tblView->setDelegate(weakSelf<ui::TableViewDelegate>());
  box->addSubview(tblView);
  auto* top = header.get();
  // Header, table and margin form an unbroken chain from top to bottom, which fixes the box's
  // height at kHeaderHeight + kTableHeight + 8. Dropping one of these links would leave that
  // height undetermined.
  tblView->makeConstraints([top](layout::ConstraintMaker& make) {
    make.left.equalToSuperview().offset(10);
    make.right.equalToSuperview().offset(-10);
    make.top.equalTo(top->bottomAnchor());
    make.height.equalTo(kTableHeight);
    make.bottom.equalToSuperview().offset(-8);
  });

  closeButton = ui::View::make<ZarvoButton>();
  closeButton->setAccessibilityIdentifier(kCloseButtonId);
  closeButton->setImage(ui::Image::named(engine::SkinImages::popupClose()));
  closeButton->addTarget(weakSelf<SpellBookDescriptionView>(), &SpellBookDescriptionView::closeTapped,
                         ui::ControlEvent::touchUpInside);
  // Added after the header, whose top right corner it overlaps, so that it is drawn above the
  // header and receives the taps there.
  box->addSubview(closeButton);
  closeButton->makeConstraints([](layout::ConstraintMaker& make) {
    make.top.equalToSuperview().offset(10);
    make.right.equalToSuperview().offset(-10);
    make.width.height.equalTo(kCloseSize);
  });
}

void SpellBookDescriptionView::closeTapped() { hideAfterAnimation(*this); }

// Counts the raw entries while the cells index descriptions(); the two lengths must stay equal, or
// rows would be blank or missing.
int SpellBookDescriptionView::numberOfRows(ui::TableView&, int) { return static_cast<int>(spells.size()); }

std::shared_ptr<ui::TableViewCell> SpellBookDescriptionView::cellForRow(ui::TableView& tableView,
                                                                        ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<SpellDescriptionCell>(
      tableView.dequeueReusableCell(SpellDescriptionCell::kReuseIdentifier, indexPath));
  auto rows = descriptions();
  // The bounds are checked before the index is cast to an unsigned type, where a negative row
  // would become a huge one.
  if (!cell || indexPath.row < 0 || indexPath.row >= static_cast<int>(rows.size())) return cell;
  // Set for every row, not just the last, because a reused cell keeps the value from its former
  // row. With 4 rows, row 3 gives 3 + 1 == 4 and loses its line.
  cell->hideDivider = indexPath.row + 1 == static_cast<int>(rows.size());
  cell->configure(rows[static_cast<std::size_t>(indexPath.row)]);
  return cell;
}

void SpellBookDescriptionView::didSelectRow(ui::TableView&, ui::IndexPath indexPath) {
  // Taken from the same source as the cells, so the index leads to the spell that was drawn there.
  // The rows are local to this call: a handler that needs the spell later must copy it.
  auto rows = descriptions();
  if (indexPath.row < 0 || indexPath.row >= static_cast<int>(rows.size())) return;
  if (onTapSpell) onTapSpell(rows[static_cast<std::size_t>(indexPath.row)]);
}

// ---- SpellBookDetailDescriptionView ----

void SpellBookDetailDescriptionView::setupView() {
  AdjustingReusablePopupView::setupView();
  spellImageView = ui::View::make<PokerImageView>();
  spellImageView->setContentMode(ui::ContentMode::scaleAspectFit);
  titleLabel = ui::View::make<LabelText>();
  titleLabel->alignment(ui::TextAlignment::center);
  descLabel = ui::View::make<LabelText>();
  // Zero lines means no limit, so the description wraps in full here, unlike in the book's
  // one-line rows.
  descLabel->font(design::customFont(kDescriptionFontSize)).color(design::Colors::inactiveText()).lines(0);
  divider = ui::View::make<ui::View>();
  okButton = ui::View::make<BetButton>(true, true, 2);
  okButton->setAccessibilityIdentifier(kOkayButtonId);
  okButton->setTitle("Okay", ui::Color::white());
  okButton->addTarget(weakSelf<SpellBookDetailDescriptionView>(), &SpellBookDetailDescriptionView::okayTapped,
                      ui::ControlEvent::touchUpInside);
  auto stack = ui::View::make<ui::StackView>(
      std::vector<std::shared_ptr<ui::View>>{spellImageView, titleLabel, divider, descLabel, okButton});
  viewlayer::setupVertical(*stack, 8);
  containerView()->addSubview(stack);
  spellImageView->makeConstraints([](layout::ConstraintMaker& make) { make.height.equalTo(kImageHeight); });
  divider->makeConstraints([](layout::ConstraintMaker& make) { make.height.equalTo(1); });
  okButton->makeConstraints([](layout::ConstraintMaker& make) { make.height.equalTo(kButtonHeight); });
  // Pinned at both top and bottom, the stack sets the popup's height. Picture, divider and button
  // have fixed heights, so the wrapped description makes the popup taller or shorter from spell to
  // spell.
  stack->makeConstraints([](layout::ConstraintMaker& make) {
    make.top.equalToSuperview();
    make.left.equalToSuperview().offset(12);
    make.right.equalToSuperview().offset(-12);
    make.bottom.equalToSuperview().offset(-20);
  });
}

// Fills the views and then shows the popup itself, so callers need no separate show(). The order
// matters because one popup may serve many spells: shown first, it could appear with the previous
// spell's content.
void SpellBookDetailDescriptionView::configure(const SpellDescriptionViewModel& model) {
  spellImageView->setImage(spellPicture(model.variant, true));
  titleLabel->setText(model.title);
  descLabel->setText(model.text);
  show();
}

void SpellBookDetailDescriptionView::okayTapped() { hideAfterAnimation(*this); }

}  // namespace app
