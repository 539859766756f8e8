/*
 * Lets the player pick the look of the table, either piece by piece or as a whole theme, and
 * previews the result. The controller is data source and delegate of one collection that serves
 * both modes; selectedSegmentControlIndex decides which, and each data source method branches on
 * it. The choices themselves are stored in the engine, so after a tap or a mode change the
 * controller writes there first, then reloads the collection and refreshes the preview, which read
 * everything back. Cells and headers are reused across modes, so each fill has to set or clear all
 * that the previous one left.
 */
#include "menu/SkinSettingsController.h"

#include "platform/engine/CachedImages.h"
#include "platform/engine/EnginePreferences.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/NotificationNames.h"
#include "platform/engine/Skin.h"
#include "platform/engine/SkinPieces.h"
#include "platform/engine/SkinImages.h"
#include "platform/ui/Animation.h"
#include "ui/platform/Design.h"

namespace app {

namespace {
engine::SkinItemPath itemPath(ui::IndexPath p) { return {p.section, p.item()}; }

// No name gives a null image, which empties the image view it is set on.
ui::ImagePtr previewImage(const std::optional<std::string>& name) { return name ? ui::Image::named(*name) : nullptr; }

// The alignment insets of the pictures of each section.
foundation::EdgeInsets sectionInset(int section) {
  // Indexed in the order of sectionTitle: deck, table, card back, background. Any other section
  // gets 0, which also keeps the lookup inside the array.
  static constexpr double kInsets[] = {-10, -5, -10, -2};
  const double v = section >= 0 && section < 4 ? kInsets[section] : 0;
  return {v, v, v, v};
}
}  // namespace

// ---- SkinCell ----

void SkinCell::setupView() {
  setAccessibilityIdentifier("skin.cell");
  bgIv->setImage(ui::Image::named("note_cancel"));
  imageView->setContentMode(ui::ContentMode::scaleAspectFit);
  imageView->setCornerRadius(8);
  labelView->font(customFont(13)).color(ui::Color::white());
  labelView->setTextAlignment(ui::TextAlignment::center);
  // The order of adding is the order of stacking: the marker background at the back, the picture
  // over it, the text in front.
  for (const auto& v : std::vector<std::shared_ptr<ui::View>>{bgIv, imageView, labelView}) {
    contentView()->addSubview(v);
    v->makeConstraints([](layout::ConstraintMaker& make) { make.edges.equalToSuperview(); });
  }
}

// Empties the label as a side effect, so a caller that wants text must set it after this call. The
// name is passed through the skin's custom lookup before the image is loaded; no name removes the
// picture a reused cell still holds.
void SkinCell::setItemName(std::optional<std::string> name) {
  itemName_ = std::move(name);
  labelView->setText("");
  imageView->setImage(itemName_ ? ui::Image::named(engine::Skin::shared().custom(*itemName_)) : nullptr);
}

// Replaces the picture's earlier constraints, since a reused cell may come from a section with
// another inset. No inset counts as zero, and the picture then fills the cell. An inset of -10 on
// each side gives offsets of +10 at the top and left and -10 at the bottom and right.
void SkinCell::setImageInset(std::optional<foundation::EdgeInsets> inset) {
  imageInset = inset;
  const auto i = inset.value_or(foundation::EdgeInsets{});
  imageView->remakeConstraints([&](layout::ConstraintMaker& make) {
    // The insets are alignment insets: negative ones let the picture reach past the cell.
    make.top.equalToSuperview().offset(-i.top);
    make.left.equalToSuperview().offset(-i.left);
    make.bottom.equalToSuperview().offset(i.bottom);
    make.right.equalToSuperview().offset(i.right);
  });
}

// Sets an image in both cases, so a reused cell loses the marker of the item it showed before.
void SkinCell::setChosen(bool chosen) {
  selectedSkinSetting = chosen;
  bgIv->setImage(
      ui::Image::named(chosen ? engine::SkinImages::named("tableSettingsMarker") : engine::SkinImages::tabInactive()));
}

// ---- SkinHeader ----

void SkinHeader::didInit() {
  CollectionReusableView::didInit();
  // The card size section's title holds a line break, so the button needs room for two lines.
  button1->titleLabel()->setNumberOfLines(2);
  button1->titleLabel()->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
  button1->titleLabel()->setTextAlignment(ui::TextAlignment::center);
  button1->setTitleFont(customFont(13));
  button1->setTitleColor(design::Colors::skinColorSet()[6]);
  addSubview(button1);
  button1->makeConstraints([](layout::ConstraintMaker& make) { make.edges.equalToSuperview(); });
}

// ---- SkinPreviewView ----

void SkinPreviewView::setupView() {
  setAccessibilityIdentifier("skin.preview");
  setClipsToBounds(true);
  setCornerRadius(30);
  bgImageView = ui::View::make<AspectFillImage>();
  tableImageView = ui::View::make<ui::ImageView>();
  cardsImageView = ui::View::make<ui::ImageView>();
  cardBackgroundImageView = ui::View::make<ui::ImageView>();
  for (const auto& v : {tableImageView, cardsImageView, cardBackgroundImageView})
    v->setContentMode(ui::ContentMode::scaleAspectFit);
  addSubview(bgImageView);
  bgImageView->makeConstraints([](layout::ConstraintMaker& make) { make.edges.equalToSuperview(); });
  addSubview(tableImageView);
  tableImageView->makeConstraints([](layout::ConstraintMaker& make) { make.edges.equalToSuperview().inset(30); });
  // The two card views get no constraints here: their size depends on the chosen card size, so
  // refresh places them. Until its first call they have no position.
  addSubview(cardsImageView);
  addSubview(cardBackgroundImageView);
}

// Reads the current choice from the engine each time, so it must run after the choice has been
// stored. The card back goes into deckImage and cardBackgroundImageView, the card face into
// cardImage and cardsImageView.
void SkinPreviewView::refresh() {
  using DS = engine::SkinPieces;
  bgImage = previewImage(DS::previewBgImageViewName());
  tableImage = previewImage(DS::previewTableImageViewName());
  deckImage = previewImage(DS::previewCardsBackImageViewName());
  cardImage = previewImage(DS::previewCardsImageViewName());
  bgImageView->setImage(bgImage);
  tableImageView->setImage(tableImage);
  cardBackgroundImageView->setImage(deckImage);
  cardsImageView->setImage(cardImage);
  // The sizes at ratio 1 are 45.5 by 62. The back is then 50.05 by 68.2 and starts 9.1 right of
  // the centre, and the face's view is a 62 by 62 square ending 9.1 left of it, which leaves a gap
  // of 18.2 between them.
  const double w = DS::cardSizeRatio() * 45.5, h = DS::cardSizeRatio() * 62;
  // Remade on each refresh, because a new card size changes the widths, heights and offsets
  // together.
  cardBackgroundImageView->remakeConstraints([&](layout::ConstraintMaker& make) {
    make.left.equalTo(centerXAnchor()).offset(w / 5);
    make.centerY.equalTo(tableImageView->centerYAnchor()).offset(-6);
    make.width.equalTo(1.1 * w);
    make.height.equalTo(1.1 * h);
  });
  cardsImageView->remakeConstraints([&](layout::ConstraintMaker& make) {
    make.right.equalTo(centerXAnchor()).offset(-w / 5);
    make.centerY.equalTo(cardBackgroundImageView->centerYAnchor());
    make.width.equalTo(h);
    make.height.equalTo(h);
  });
}

// ---- SkinModeSwitch ----

void SkinModeSwitch::setupView() {
  setCornerRadius(8);
  setClipsToBounds(true);
  for (int i = 0; i < 2; ++i) {
    auto button = segment(i);
    button->setAccessibilityIdentifier("skin.mode." + std::to_string(i));
    // The switch owns the buttons and the buttons own their actions, so a strong reference here
    // would keep the switch alive for good.
    std::weak_ptr<SkinModeSwitch> weak = weakSelf<SkinModeSwitch>();
    button->addAction(ui::ControlEvent::touchUpInside, [weak, i](ui::Control&) {
      auto self = weak.lock();
      // A press on the segment already selected reports nothing, so the listener runs only on a
      // real change.
      if (!self || self->selected_ == i) return;
      // The selection is changed before the callback, which reads the new index from the switch.
      self->setSelectedSegmentIndex(i);
      if (self->onValueChanged) self->onValueChanged(*self);
    });
    addSubview(button);
  }
  first_->makeConstraints([](layout::ConstraintMaker& make) {
    make.left.top.bottom.equalToSuperview();
    make.width.equalToSuperview().multipliedBy(0.5);
  });
  second_->makeConstraints([](layout::ConstraintMaker& make) {
    make.right.top.bottom.equalToSuperview();
    make.width.equalToSuperview().multipliedBy(0.5);
  });
  // Colours the segments for the initial selection, the first one, before anyone sets an index.
  restyle();
}

void SkinModeSwitch::setTitles(const std::string& first, const std::string& second) {
  first_->setTitle(first, ui::Color::white());
  second_->setTitle(second, ui::Color::white());
  first_->setTitleFont(customFont(13));
  second_->setTitleFont(customFont(13));
}

// Any index other than 1 selects the first segment, so 2 or -1 ends up as 0. It doesn't call
// onValueChanged, so the controller can set the starting mode without setting off a mode change.
void SkinModeSwitch::setSelectedSegmentIndex(int index) {
  selected_ = index == 1 ? 1 : 0;
  restyle();
}

// Only the selected segment has a colour of its own; the other is clear and lets the switch's
// background show through.
void SkinModeSwitch::restyle() {
  const auto set = design::Colors::skinColorSet();
  setBackgroundColor(set[5]);
  first_->setBackgroundColor(selected_ == 0 ? set[0] : ui::Color::clear());
  second_->setBackgroundColor(selected_ == 1 ? set[0] : ui::Color::clear());
}

// ---- SkinSettingsController ----

SkinSettingsController::SkinSettingsController() { setTitle(engine::clean("LABEL.SKINSETTINGS")); }

// The case numbers follow the section order of the pieces. Section 4 joins two texts with a line
// break, which the header's two-line button and its greater height allow for. An unknown section
// has an empty title.
std::string SkinSettingsController::sectionTitle(int section) {
  switch (section) {
    case 0:
      return engine::clean("TEXT.DECK");
    case 1:
      return engine::clean("LABEL.TABLE");
    case 2:
      return engine::clean("LABEL.CARDBACK");
    case 3:
      return engine::clean("LABEL.BACKGROUND");
    case 4:
      return engine::clean("LABEL.CARDSIZES") + "\n" + engine::clean("LABEL.HOLDEMANDOMAHAONLY");
    default:
      return {};
  }
}

void SkinSettingsController::viewDidLoad() {
  // The panel and the preview are anchored to the bottom of the navigation view, so it has to be
  // there before setupView runs.
  showNavigationView();
  setTitle(engine::clean("LABEL.SKINSETTINGS"));
  navigationView()->setShowRightButton(false);
  navigationView()->rightButton()->setHidden(true);
  BaseController::viewDidLoad();
}

void SkinSettingsController::setupView() {
  auto& root = *view();
  root.setBackgroundColor(design::Colors::skinColorSet()[4]);
  root.setAccessibilityIdentifier("skin.settings");
  root.addSubview(tabView);
  // The panel is already in the root at this point, which lets the preview be placed directly
  // behind it.
  root.insertSubviewBelow(preview, tabView.get());
  const bool hasThemes = !engine::Skin::shared().themes.empty();
  // Without themes the switch is never added to the panel, so the player stays in the mode read
  // from the preferences below.
  if (hasThemes) {
    tabView->addSubview(segmentControl);
    segmentControl->makeConstraints([&](layout::ConstraintMaker& make) {
      make.centerX.equalToSuperview();
      make.width.equalToSuperview().multipliedBy(0.9);
      make.height.equalTo(44);
      make.top.equalToSuperview().offset(6);
    });
    segmentControl->setTitles(engine::clean("LABEL.theme-screen.configuration.text"),
                              engine::clean("LABEL.theme-screen.custom-theme.text"));
    // The controller owns the switch and the switch owns this callback, so it refers back to the
    // controller only weakly.
    std::weak_ptr<SkinSettingsController> weak = weakSelf<SkinSettingsController>();
    segmentControl->onValueChanged = [weak](SkinModeSwitch& control) {
      if (auto self = weak.lock()) self->segmentChanged(control);
    };
  }
  // The collection is created here and not with the other members, so layoutPass, which anchors
  // views to it, may only run after this point.
  auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
  collection = ui::View::make<ui::CollectionView>(ui::Rect{}, layout);
  collection->setAccessibilityIdentifier("skin.collection");
  // The ids have to be registered before the first reload, as the data source methods dequeue by
  // them.
  collection->registerCell<SkinCell>(kCellId);
  collection->registerSupplementaryView<SkinHeader>(ui::collectionElementKindSectionHeader, kHeaderId);
  collection->setDelegate(weakSelf<ui::CollectionViewDelegate>());
  collection->setDataSource(weakSelf<ui::CollectionViewDataSource>());
  collection->setContentInset({0, 10, 18, 10});
  collection->setBackgroundColor(ui::Color::clear());
  tabView->addSubview(collection);
  tabView->setCornerRadius(12);
  // Placed first because the initial layoutPass lays the whole tree out at once and needs the
  // panel's frame settled.
  makeTabViewConstraints();
  layoutPass();
  preview->refresh();
  // The stored mode is taken over only now, after layoutPass has already reloaded in the default
  // piece mode, hence the second reload and refresh. Both the switch and the index are set
  // directly, so opening the screen doesn't run segmentChanged and posts no notification.
  const bool usingTheme = engine::EnginePreferences::standard().isUsingTheme();
  segmentControl->setSelectedSegmentIndex(usingTheme ? 1 : 0);
  selectedSegmentControlIndex = usingTheme ? 1 : 0;
  collection->reloadData();
  preview->refresh();
}

// The fixed width of 260 also determines the cell size, as the collection spans the panel and
// sizeForItem divides its width.
void SkinSettingsController::makeTabViewConstraints() {
  auto& root = *view();
  tabView->remakeConstraints([&](layout::ConstraintMaker& make) {
    make.left.equalTo(root.safeAreaLayoutGuide().leftAnchor()).offset(8);
    make.bottom.equalTo(root.safeAreaLayoutGuide().bottomAnchor()).offset(-8);
    make.top.equalTo(navigationView()->bottomAnchor()).offset(8);
    make.width.equalTo(260);
  });
}

// Sets the constraints of the preview and the collection and reloads. It needs the collection to
// be in the panel already, since the preview hangs on the collection's right edge.
void SkinSettingsController::layoutPass() {
  auto& root = *view();
  preview->remakeConstraints([&](layout::ConstraintMaker& make) {
    make.top.equalTo(navigationView()->bottomAnchor());
    make.left.equalTo(collection->rightAnchor()).offset(60);
    make.height.equalTo(440);
    make.right.equalTo(root.rightAnchor()).offset(-40);
  });
  const bool hasThemes = !engine::Skin::shared().themes.empty();
  collection->remakeConstraints([&](layout::ConstraintMaker& make) {
    make.left.right.bottom.equalTo(tabView);
    // With themes the collection starts below the switch: that one begins at 6 and is 44 high, so
    // it ends at 50, and 54 leaves a gap of 4. Without them the collection takes the panel from
    // its top.
    if (hasThemes)
      make.top.equalTo(tabView->topAnchor()).offset(54);
    else
      make.top.equalTo(tabView->topAnchor());
  });
  collection->reloadData();
  // The first pass lays out at once, so the screen appears in its final place. Later passes, such
  // as those after a rotation, animate from the old frames to the new ones.
  if (initialLoad) {
    initialLoad = false;
    root.layoutIfNeeded();
  } else {
    ui::AnimationOptions options;
    options.curve = ui::AnimationCurve::easeOut;
    // The view layer's layout spring, eased out.
    ui::animateSpring(0.5, 0, 0.8, 0, options, [r = &root] { r->layoutIfNeeded(); });
  }
}

// The mode and the choices are left as they are; only constraints, cells and preview are renewed.
void SkinSettingsController::handleOrientationChange() {
  tabView->setCornerRadius(12);
  makeTabViewConstraints();
  layoutPass();
  preview->refresh();
}

// Runs when the player presses the other segment. The index is updated first because the reload
// further down decides by it which mode to show.
void SkinSettingsController::segmentChanged(SkinModeSwitch& control) {
  selectedSegmentControlIndex = control.selectedSegmentIndex();
  auto prefs = engine::EnginePreferences::standard();
  prefs.setIsUsingTheme(selectedSegmentControlIndex == 1);
  if (prefs.isUsingTheme()) {
    const auto& themes = engine::Skin::shared().themes;
    // Entering the theme mode needs a theme: the one chosen earlier is stored again, otherwise the
    // first of the skin becomes the choice. If the skin has none, nothing is stored.
    auto current = prefs.selectedTheme();
    if (current)
      prefs.setSelectedTheme(*current);
    else if (!themes.empty())
      prefs.setSelectedTheme(themes.front());
  }
  collection->reloadData();
  preview->refresh();
  // The engine loads its images before the notification goes out, so that listeners redraw after
  // the load has been asked for, not before.
  engine::CachedImages::loadCachedImages();
  engine::postNotification(NotificationNames::themeChanged);
}

// Changes no setting: a press on a section's title only has the cells read their state again.
void SkinSettingsController::skinSettingTapped() { collection->reloadData(); }

// The themes form a single section; the pieces have as many as the engine lists.
int SkinSettingsController::numberOfSections(ui::CollectionView&) {
  if (inThemeMode()) return 1;
  return static_cast<int>(engine::SkinPieces::sections().size());
}

int SkinSettingsController::numberOfItems(ui::CollectionView&, int section) {
  if (inThemeMode()) return static_cast<int>(engine::Skin::shared().themes.size());
  const auto& sections = engine::SkinPieces::sections();
  // A section outside the engine's list counts as empty, so the list is never read past its end.
  return section >= 0 && section < static_cast<int>(sections.size()) ? static_cast<int>(sections[section].items.size())
                                                                     : 0;
}

std::shared_ptr<ui::CollectionViewCell> SkinSettingsController::cellForItem(ui::CollectionView& cv,
                                                                            ui::IndexPath indexPath) {
  auto cell = cv.dequeueReusableCell(kCellId, indexPath);
  auto skin = std::dynamic_pointer_cast<SkinCell>(cell);
  if (!skin) return cell;
  // Worked out anew from the engine's state for each cell, which is why a reload is enough to move
  // the marker after a tap.
  bool chosen = false;
  if (inThemeMode()) {
    const auto& themes = engine::Skin::shared().themes;
    // An index past the themes gives an empty name instead of reading beyond the list.
    const std::string theme = indexPath.item() < static_cast<int>(themes.size()) ? themes[indexPath.item()] : "";
    skin->labelName.reset();
    // The picture's name is the theme's with a prefix: a theme called "dark" would look for
    // "theme_mockup_dark".
    skin->setItemName("theme_mockup_" + theme);
    skin->setImageInset(std::nullopt);
    auto selected = engine::EnginePreferences::standard().selectedTheme();
    chosen = selected && *selected == theme;
  } else {
    const auto chosenPaths = engine::SkinPieces::selectedIndexPaths();
    // The engine returns the chosen paths of the pieces in one list, so the cell is marked if any
    // of them equals its own.
    for (const auto& p : chosenPaths) chosen = chosen || p == itemPath(indexPath);
    if (indexPath.section == static_cast<int>(engine::SkinHeaderSection::cardSize)) {
      static constexpr const char* kSizes[] = {"LABEL.SMALL", "LABEL.MEDIUM", "LABEL.LARGE"};
      skin->setItemName(std::nullopt);
      // The item is capped at 2, the last of the three texts, so a fourth size would also be
      // labelled large.
      skin->labelName = engine::clean(kSizes[std::min(indexPath.item(), 2)]);
      // Has to follow setItemName, which empties the label.
      skin->labelView->setText(*skin->labelName);
      skin->setImageInset(std::nullopt);
    } else {
      skin->labelName.reset();
      skin->setItemName(engine::SkinPieces::previewNameForItemAtIP(itemPath(indexPath)));
      skin->setImageInset(sectionInset(indexPath.section));
    }
  }
  skin->setChosen(chosen);
  return cell;
}

std::shared_ptr<ui::CollectionReusableView> SkinSettingsController::viewForSupplementaryElement(
    ui::CollectionView& cv, const std::string& kind, ui::IndexPath indexPath) {
  auto view = cv.dequeueReusableSupplementaryView(kind, kHeaderId, indexPath);
  auto header = std::dynamic_pointer_cast<SkinHeader>(view);
  if (!header) return view;
  // A reused header still carries its earlier action. Without this, presses would pile up reloads,
  // and a header taken over by the theme mode would keep an action it isn't given there.
  header->button1->removeAllActions();
  if (inThemeMode()) {
    header->button1->setTitle(engine::clean("LABEL.theme-screen.custom-theme.text"));
  } else {
    header->button1->setTitle(sectionTitle(indexPath.section));
    std::weak_ptr<SkinSettingsController> weak = weakSelf<SkinSettingsController>();
    header->button1->addAction(ui::ControlEvent::touchUpInside, [weak](ui::Control&) {
      if (auto self = weak.lock()) self->skinSettingTapped();
    });
  }
  return view;
}

std::optional<ui::Size> SkinSettingsController::sizeForItem(ui::CollectionView& cv, ui::CollectionViewFlowLayout&,
                                                            ui::IndexPath) {
  // Chosen to fit three cells in a row: at a width of 260 a side is about 76.7, so three take 230
  // of the 240 left between the insets of 10, and a fourth has no room.
  const double side = cv.bounds().width() / 3 - 10;
  return ui::Size{side, side};
}

std::optional<ui::Size> SkinSettingsController::referenceSizeForHeader(ui::CollectionView& cv,
                                                                       ui::CollectionViewFlowLayout&, int section) {
  // The card size section gets 50 instead of 40 for its two-line title. In theme mode there is
  // only section 0, so its header is 40 high.
  return ui::Size{cv.bounds().width(), !inThemeMode() && section == 4 ? 50.0 : 40.0};
}

std::optional<double> SkinSettingsController::minimumLineSpacingForSection(ui::CollectionView&,
                                                                           ui::CollectionViewFlowLayout&, int) {
  return 10.0;
}

std::optional<double> SkinSettingsController::minimumInteritemSpacingForSection(ui::CollectionView&,
                                                                                ui::CollectionViewFlowLayout&, int) {
  return 0.0;
}

// Stores the choice in the engine: a theme by its name, after a range check, or a piece by its
// path. The reload and the refresh come last because the marker and the preview are both read back
// from there.
void SkinSettingsController::didSelectItem(ui::CollectionView&, ui::IndexPath indexPath) {
  if (inThemeMode()) {
    const auto& themes = engine::Skin::shared().themes;
    if (indexPath.item() < 0 || indexPath.item() >= static_cast<int>(themes.size())) return;
    engine::EnginePreferences::standard().setSelectedTheme(themes[indexPath.item()]);
  } else {
    engine::SkinPieces::tappedIndexPath(itemPath(indexPath));
  }
  collection->reloadData();
  preview->refresh();
}

}  // namespace app
