#include "lobby/LegendPopup.h"

#include <algorithm>

#include "platform/declarative/SystemSymbol.h"
#include "platform/engine/Localisation.h"
#include "platform/layout/ConstraintMaker.h"
#include "ui/ExpandView.h"
#include "ui/platform/Design.h"

namespace app {

void LegendHeader::setupView() {
  setBackgroundColor(design::Colors::primaryBackgroundColor());
  headerLabel = ui::View::make<LabelText>();
  headerLabel->setFont(customFont(18));
  headerLabel->setTextColor(ui::Color::white());
  headerLabel->setText(engine::clean("LOBBY.LEGEND.TITLE"));
  exitButton = ui::View::make<ui::Button>();
  exitButton->setAccessibilityIdentifier("lobby.legend.close");
  auto xmark = declarative::SystemSymbol::image("xmark");
  exitButton->setImage(xmark ? xmark->withRenderingMode(ui::ImageRenderingMode::alwaysTemplate) : nullptr,
                       ui::ControlState::normal);
  exitButton->setTintColor(ui::Color::white());
  exitButton->addTarget(weakSelf<LegendHeader>(), &LegendHeader::closeTapped, ui::ControlEvent::touchUpInside);
  separator = ui::View::make<BaseView>();
  separator->setBackgroundColor({0.7, 0.7, 0.7, 1});
  addSubview(headerLabel);
  addSubview(exitButton);
  addSubview(separator);
  headerLabel->makeConstraints([](layout::ConstraintMaker& make) {
    make.left.equalToSuperview().offset(10);
    make.top.bottom.equalToSuperview();
    make.height.equalTo(kHeight);
  });
  exitButton->makeConstraints([this](layout::ConstraintMaker& make) {
    make.width.height.equalTo(44);
    make.right.equalToSuperview().offset(-8);
    make.centerY.equalTo(headerLabel->centerYAnchor());
  });
  separator->makeConstraints([](layout::ConstraintMaker& make) {
    make.left.right.bottom.equalToSuperview();
    make.height.equalTo(0.4);
  });
}

void LegendHeader::closeTapped() {
  if (onClose) onClose();
}

void LegendCell::setupView() {
  setSelectionStyle(ui::TableViewCellSelectionStyle::none);
  setBackgroundColor(ui::Color::clear());
  contentView()->setBackgroundColor(ui::Color::clear());
  mainImage = ui::View::make<ui::ImageView>();
  mainImage->setContentMode(ui::ContentMode::scaleAspectFit);
  mainLabel = ui::View::make<LabelText>();
  mainLabel->setTextColor(ui::Color::white());
  separator = ui::View::make<BaseView>();
  separator->setBackgroundColor(design::Colors::linesDividers());
  contentView()->addSubview(mainImage);
  contentView()->addSubview(mainLabel);
  contentView()->addSubview(separator);
  mainImage->makeConstraints([](layout::ConstraintMaker& make) {
    make.width.height.equalTo(kImageSize);
    make.top.left.equalToSuperview().offset(8);
  });
  mainLabel->makeConstraints([this](layout::ConstraintMaker& make) {
    make.centerY.equalTo(mainImage->centerYAnchor());
    make.left.equalTo(mainImage->rightAnchor()).offset(6);
    make.right.lessThanOrEqualTo(contentView()->rightAnchor()).offset(-8);
  });
  separator->makeConstraints([](layout::ConstraintMaker& make) {
    make.height.equalTo(0.3);
    make.left.equalToSuperview().offset(12);
    make.right.equalToSuperview().offset(-12);
    make.bottom.equalToSuperview();
  });
}

void LegendCell::configure(engine::LegendItem legendItem) {
  item = legendItem;
  mainImage->setImage(ui::Image::named(engine::legendImageName(legendItem)));
  mainLabel->setText(engine::legendName(legendItem));
}

void LegendPopup::setupContent() {
  middleHeight = kHeight;
  side = PopInViewDirection::middle;
  applySideStyle();
  tableView = ui::View::make<ui::TableView>(ui::TableViewStyle::plain);
  tableView->setAccessibilityIdentifier("lobby.legend");
  tableView->setBounces(false);
  tableView->registerCell(LegendCell::kIdentifier, [] {
    return ui::View::make<LegendCell>(ui::TableViewCellStyle::defaultStyle, LegendCell::kIdentifier);
  });
  tableView->setContentInset({0, 0, 40, 0});
  // The indicator keeps clear of the panel's rounded corners.
  tableView->setScrollIndicatorInsets({18, 0, 18, 0});
  tableView->setSeparatorStyle(ui::TableViewSeparatorStyle::none);
  tableView->setBackgroundColor(ui::Color::clear());
  tableView->setDataSource(weakSelf<ui::TableViewDataSource>());
  tableView->setDelegate(weakSelf<ui::TableViewDelegate>());
  greyView->addSubview(tableView);
  viewlayer::fillBackground(*tableView, 0);
}

std::vector<engine::LegendItem> LegendPopup::otherItems() const {
  std::vector<engine::LegendItem> out;
  for (auto item : allItems)
    if (std::find(highlighted.begin(), highlighted.end(), item) == highlighted.end()) out.push_back(item);
  return out;
}

std::vector<engine::LegendItem> LegendPopup::items(int section) const {
  if (highlighted.empty()) return section == 0 ? allItems : std::vector<engine::LegendItem>{};
  if (section == 0) return highlighted;
  if (section == 1 && isExpanded) return otherItems();
  return {};
}

void LegendPopup::showFor(std::vector<engine::LegendItem> rowItems) {
  highlighted = std::move(rowItems);
  isExpanded = false;
  tableView->reloadData();
  show();
}

int LegendPopup::numberOfSections(ui::TableView&) { return highlighted.empty() ? 1 : 2; }

int LegendPopup::numberOfRows(ui::TableView&, int section) { return static_cast<int>(items(section).size()); }

std::shared_ptr<ui::TableViewCell> LegendPopup::cellForRow(ui::TableView& table, ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<LegendCell>(table.dequeueReusableCell(LegendCell::kIdentifier, indexPath));
  const auto shown = items(indexPath.section);
  if (cell && indexPath.row >= 0 && indexPath.row < static_cast<int>(shown.size()))
    cell->configure(shown[indexPath.row]);
  return cell;
}

std::optional<double> LegendPopup::heightForRow(ui::TableView&, ui::IndexPath) { return kRowHeight; }

std::optional<double> LegendPopup::heightForHeader(ui::TableView&, int section) {
  return section == 0 ? LegendHeader::kHeight : ExpandView::kLabelHeight + 2 * ExpandView::kLabelInset;
}

std::shared_ptr<ui::View> LegendPopup::viewForHeader(ui::TableView&, int section) {
  auto weak = weakSelf<LegendPopup>();
  if (section == 0) {
    auto header = ui::View::make<LegendHeader>();
    header->onClose = [weak] {
      if (auto self = weak.lock(); self && self->isShowing()) self->hide(true);
    };
    return header;
  }
  auto expand = ui::View::make<ExpandView>();
  expand->setAccessibilityIdentifier("lobby.legend.more");
  expand->configure(engine::clean(isExpanded ? "LOBBY.LEGEND.CLOSE" : "LOBBY.LEGEND.MORE"), isExpanded, [weak] {
    auto self = weak.lock();
    if (!self) return;
    self->isExpanded = !self->isExpanded;
    self->tableView->reloadData();
  });
  return expand;
}

}  // namespace app
