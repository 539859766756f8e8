#pragma once
// The spell book of a bounty tournament: a popup titled "SPELL BOOK LEGEND" listing every spell
// the session's settings describe (picture, title, description), and a second popup showing
// one spell large with its whole description and an "Okay" button. The list is read once, when
// the book is made.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/BountySpellDescription.h"
#include "platform/engine/BountySpellVariant.h"
#include "platform/ui/TableView.h"
#include "platform/viewlayer/BaseTableCell.h"
#include "ui/AdjustingReusablePopupView.h"
#include "ui/platform/ViewLayer.h"

namespace app {

// One row of the book.
struct SpellDescriptionViewModel {
  engine::BountySpellVariant variant = engine::BountySpellVariant::none;
  std::string title;
  std::string text;
  friend bool operator==(const SpellDescriptionViewModel&, const SpellDescriptionViewModel&) = default;
};

// The rows of a spell-text table in the active language: the description of the text whose
// language code matches (else the first text's, else empty), the title by spellTexts().
std::vector<SpellDescriptionViewModel> spellDescriptions(
    const std::vector<engine::BountySpellDescriptionModel>& spells);

class SpellBookHeaderView : public BaseView {
 public:
  using BaseView::BaseView;
  std::string typeName() const override { return "SpellBookHeaderView"; }

  static constexpr double kIconSize = 60;

  std::shared_ptr<PokerImageView> bookIconView;
  std::shared_ptr<LabelText> titleLabel;

  void setupView() override;
};

class SpellDescriptionCell : public viewlayer::BaseTableCell {
 public:
  using BaseTableCell::BaseTableCell;
  std::string typeName() const override { return "SpellDescriptionCell"; }

  static constexpr const char* kReuseIdentifier = "SpellDescriptionCell";
  static constexpr double kImageSize = 44;

  std::shared_ptr<PokerImageView> spellImageView;
  std::shared_ptr<LabelText> titleLabel;
  std::shared_ptr<LabelText> descLabel;
  std::shared_ptr<ui::View> divider;
  bool hideDivider = false;

  void configure(const SpellDescriptionViewModel& model);
  void setupView() override;
};

class SpellBookDescriptionView : public AdjustingReusablePopupView,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
 public:
  // Build through ui::View::make<SpellBookDescriptionView>(glass, host).
  SpellBookDescriptionView(Passkey key, bool glass, std::shared_ptr<ui::View> superView);
  std::string typeName() const override { return "SpellBookDescriptionView"; }

  static constexpr double kHeaderHeight = 90;
  static constexpr double kTableHeight = 300;
  static constexpr double kRowHeight = 50;
  static constexpr double kCloseSize = 44;
  static constexpr const char* kCloseButtonId = "spellBook.close";
  static constexpr const char* kTableId = "spellBook.table";

  std::function<void(const SpellDescriptionViewModel&)> onTapSpell = [](const SpellDescriptionViewModel&) {};
  std::shared_ptr<ui::TableView> tblView;
  std::vector<engine::BountySpellDescriptionModel> spells;
  std::shared_ptr<SpellBookHeaderView> header;
  std::shared_ptr<ZarvoButton> closeButton;

  std::vector<SpellDescriptionViewModel> descriptions() const { return spellDescriptions(spells); }

  void setupView() override;
  void closeTapped();

  int numberOfRows(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
  std::optional<double> heightForRow(ui::TableView&, ui::IndexPath) override { return kRowHeight; }
  void didSelectRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
};

class SpellBookDetailDescriptionView : public AdjustingReusablePopupView {
 public:
  // Build through ui::View::make<SpellBookDetailDescriptionView>(glass, host).
  using AdjustingReusablePopupView::AdjustingReusablePopupView;
  std::string typeName() const override { return "SpellBookDetailDescriptionView"; }

  static constexpr double kImageHeight = 140;
  static constexpr double kButtonHeight = 44;
  static constexpr const char* kOkayButtonId = "spellBook.detail.okay";

  std::shared_ptr<PokerImageView> spellImageView;
  std::shared_ptr<LabelText> titleLabel;
  std::shared_ptr<LabelText> descLabel;
  std::shared_ptr<BetButton> okButton;
  std::shared_ptr<ui::View> divider;

  // Fills the popup with the spell and shows it.
  void configure(const SpellDescriptionViewModel& model);
  void okayTapped();

  void setupView() override;
};

}  // namespace app
