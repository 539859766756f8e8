#pragma once
// The skin settings: on the left a panel with the mode switch (where the skin has themes) and
// a collection of the pieces (deck, table, card back, background, card size) or of the themes;
// on the right a preview of the chosen background, table, card back and card face. Choices are
// the engine's: pieces through SkinPieces, the mode and theme through its
// preferences. Switching the mode makes the engine take up the look and tells every listener.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/viewlayer/BaseCollectionCell.h"
#include "ui/BaseController.h"

namespace app {

class SkinCell : public viewlayer::BaseCollectionCell {
 public:
  using BaseCollectionCell::BaseCollectionCell;
  std::string typeName() const override { return "SkinCell"; }

  std::optional<foundation::EdgeInsets> imageInset;
  std::shared_ptr<PokerImageView> imageView = ui::View::make<PokerImageView>();
  std::shared_ptr<LabelText> labelView = ui::View::make<LabelText>();
  std::shared_ptr<ui::ImageView> bgIv = ui::View::make<ui::ImageView>();
  bool selectedSkinSetting = false;

  const std::optional<std::string>& itemName() const { return itemName_; }
  // Clears the label and shows the skin's picture of that name.
  void setItemName(std::optional<std::string> name);
  std::optional<std::string> labelName;
  // The image's inset inside the cell (negative: larger than the cell).
  void setImageInset(std::optional<foundation::EdgeInsets> inset);
  void setChosen(bool chosen);

  void setupView() override;

 private:
  std::optional<std::string> itemName_;
};

class SkinHeader : public ui::CollectionReusableView {
 public:
  using CollectionReusableView::CollectionReusableView;
  std::string typeName() const override { return "SkinHeader"; }
  std::shared_ptr<ui::Button> button1 = ui::View::make<ui::Button>();

 protected:
  void didInit() override;
};

class SkinPreviewView : public BaseView {
 public:
  using BaseView::BaseView;
  std::string typeName() const override { return "SkinPreviewView"; }

  ui::ImagePtr bgImage, deckImage, tableImage, cardImage;
  std::shared_ptr<AspectFillImage> bgImageView;
  std::shared_ptr<ui::ImageView> tableImageView, cardsImageView, cardBackgroundImageView;

  void setupView() override;
  // Takes the data source's four previews and lays the two cards out for its card size.
  void refresh();
};

// Two titled segments, one of them selected; a press on the other changes the selection and
// reports it.
class SkinModeSwitch : public BaseView {
 public:
  using BaseView::BaseView;
  std::string typeName() const override { return "SkinModeSwitch"; }
  void setTitles(const std::string& first, const std::string& second);
  int selectedSegmentIndex() const { return selected_; }
  void setSelectedSegmentIndex(int index);
  std::function<void(SkinModeSwitch&)> onValueChanged;
  std::shared_ptr<ZarvoButton> segment(int index) const { return index == 0 ? first_ : second_; }
  void setupView() override;

 private:
  void restyle();
  std::shared_ptr<ZarvoButton> first_ = ui::View::make<ZarvoButton>();
  std::shared_ptr<ZarvoButton> second_ = ui::View::make<ZarvoButton>();
  int selected_ = 0;
};

class SkinSettingsController : public BaseController,
                               public ui::CollectionViewDataSource,
                               public ui::CollectionViewDelegateFlowLayout {
 public:
  SkinSettingsController();

  std::shared_ptr<ui::CollectionView> collection;
  std::shared_ptr<SkinPreviewView> preview = ui::View::make<SkinPreviewView>();
  std::shared_ptr<PopupBackgroundView> tabView = ui::View::make<PopupBackgroundView>();
  bool initialLoad = true;
  std::shared_ptr<SkinModeSwitch> segmentControl = ui::View::make<SkinModeSwitch>();
  int selectedSegmentControlIndex = 0;

  static constexpr const char* kCellId = "skinCell";
  static constexpr const char* kHeaderId = "skinHeader";

  // The title of a section of the skin mode.
  static std::string sectionTitle(int section);

  void viewDidLoad() override;
  void setupView() override;
  void handleOrientationChange() override;
  void segmentChanged(SkinModeSwitch& control);
  void skinSettingTapped();

  // ---- Collection ----
  int numberOfSections(ui::CollectionView& cv) override;
  int numberOfItems(ui::CollectionView& cv, int section) override;
  std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& cv, ui::IndexPath indexPath) override;
  std::shared_ptr<ui::CollectionReusableView> viewForSupplementaryElement(ui::CollectionView& cv,
                                                                          const std::string& kind,
                                                                          ui::IndexPath indexPath) override;
  std::optional<ui::Size> sizeForItem(ui::CollectionView& cv, ui::CollectionViewFlowLayout& layout,
                                      ui::IndexPath indexPath) override;
  std::optional<ui::Size> referenceSizeForHeader(ui::CollectionView& cv, ui::CollectionViewFlowLayout& layout,
                                                 int section) override;
  std::optional<double> minimumLineSpacingForSection(ui::CollectionView& cv, ui::CollectionViewFlowLayout& layout,
                                                     int section) override;
  std::optional<double> minimumInteritemSpacingForSection(ui::CollectionView& cv, ui::CollectionViewFlowLayout& layout,
                                                          int section) override;
  void didSelectItem(ui::CollectionView& cv, ui::IndexPath indexPath) override;

 private:
  bool inThemeMode() const { return selectedSegmentControlIndex == 1; }
  void layoutPass();
  void makeTabViewConstraints();
};

}  // namespace app
