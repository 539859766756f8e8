/*
 * Builds the hand-history panel and turns a tapped row or a typed id into a call of requestReplay.
 * setupContent joins the header, the table and this view, which serves as both data source and
 * delegate. The table then pulls its rows from histories, where the row number is the index for
 * showing as well as for selecting. A typed id goes from the alert to submitHandId, which lets
 * only whole numbers through. Cells are reused, so configure replaces what the last hand left, and
 * layoutSubviews places it.
 */
#include "handhistory/HandHistoryView.h"

#include "handhistory/HandReplayRootView.h"
#include "platform/design/Colors.h"
#include "platform/design/Fonts.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/SkinImages.h"
#include "platform/engine/UIMessageDisplayer.h"
#include "platform/engine/Variant2.h"
#include "platform/ui/Image.h"
#include "platform/viewlayer/QelAlertView.h"
#include "platform/viewlayer/SceneOperations.h"
#include "ui/Presenters.h"
#include "ui/platform/ViewLayer.h"

namespace handhistory {

using engine::clean;

namespace {
constexpr double kHeaderHeight = 60;
constexpr double kInset = 16;
}  // namespace

void HandHistoryHeader::setupView() {
  enterHandID = ui::View::make<viewlayer::ZarvoButton>();
  enterHandID->title(clean("TEXT.ENTERHANDID")).font(design::customFont(14));
  enterHandID->setBackgroundImage(ui::Image::named(engine::SkinImages::ctaMain()));
  enterHandID->setAccessibilityIdentifier(kButtonId);
  addSubview(enterHandID);
}

void HandHistoryHeader::layoutSubviews() {
  // The button is 20 points shorter than the header, so a header of 60 gives it 40. The max keeps
  // the height at zero when the header has less than 20 points.
  BaseView::layoutSubviews();
  // The whole width, 10 points in from the top and the bottom.
  enterHandID->setFrame({0, 10, bounds().width(), std::max(0.0, bounds().height() - 20)});
}

void HandHistoryCell::setupView() {
  setBackgroundColor(ui::Color::clear());
  mainLabel = ui::View::make<app::LabelText>();
  mainLabel->setNumberOfLines(0);
  mainLabel->setFont(design::customFont(12.4));
  mainLabel->setTextColor(ui::Color::white());
  contentView()->addSubview(mainLabel);
  setCornerRadius(8);
}

// Fills the cell from history, which has to be set first; without one the call changes nothing. It
// can run again on the same cell for another hand.
void HandHistoryCell::configure() {
  if (!history) return;
  ui::AttributedString text;
  ui::TextAttributes white, gray;
  white.font = gray.font = design::customFont(12.4);
  white.color = ui::Color::white();
  gray.color = ui::Color::gray();
  text.append(std::to_string(history->id) + "\n", white);
  text.append(engine::getStringName(history->variant) + ",\n" + history->dateToShow, gray);
  mainLabel->setAttributedText(text);
  // A reused cell still shows the last hand's images. Clearing the vector alone would leave them
  // in the content view, so each is taken out of its superview first.
  for (auto& c : cards) c->removeFromSuperview();
  cards.clear();
  for (const auto& card : history->cards) {
    auto image = ui::View::make<ui::ImageView>(ui::Image::named(card.getCardImage(false)));
    image->setContentMode(ui::ContentMode::scaleAspectFit);
    contentView()->addSubview(image);  // later cards above the earlier ones
    cards.push_back(image);
  }
  // The new images have no frame yet. The layout pass gives them one, by their place in cards.
  setNeedsLayout();
}

void HandHistoryCell::layoutSubviews() {
  BaseTableCell::layoutSubviews();
  const ui::Rect b = contentView()->bounds();
  mainLabel->setFrame({6, 0, kLabelWidth, b.height()});
  // The cards start at 6 + 80 + 6 = 92 and follow at 108, 124 and so on. Each is 30 wide and the
  // step is 16, so a card covers 14 points of the one before it.
  const double cardX = 6 + kLabelWidth + 6;
  for (std::size_t i = 0; i < cards.size(); ++i)
    cards[i]->setFrame({cardX + kCardStep * static_cast<double>(i), (b.height() - 60) / 2, 30, 60});
}

void HandHistoryView::setupContent() {
  side = app::PopInViewDirection::left;
  applySideStyle();
  header = ui::View::make<HandHistoryHeader>();
  // The view owns the header and, through it, the button that keeps this action. A strong capture
  // would close that circle and the panel would never be freed.
  header->enterHandID->addAction(ui::ControlEvent::touchUpInside, [weak = weakSelf<HandHistoryView>()](ui::Control&) {
    if (auto self = weak.lock()) self->enterHandIDTapped();
  });
  tableView = ui::View::make<ui::TableView>(ui::TableViewStyle::plain);
  tableView->setBackgroundColor(ui::Color::clear());
  tableView->setSeparatorStyle(ui::TableViewSeparatorStyle::none);
  tableView->registerCell(kCellIdentifier, [] {
    return ui::View::make<HandHistoryCell>(ui::TableViewCellStyle::defaultStyle, kCellIdentifier);
  });
  tableView->setDataSource(weakSelf<ui::TableViewDataSource>());
  tableView->setDelegate(weakSelf<ui::TableViewDelegate>());
  header->setFrame({0, 0, viewWidth, kHeaderHeight});
  tableView->setTableHeaderView(header);
  tableView->setContentInset({0, 0, 20, 0});
  greyView->addSubview(tableView);
  viewlayer::fillBackground(*tableView, foundation::EdgeInsets{kInset, kInset, 0, 12});
}

int HandHistoryView::numberOfRows(ui::TableView&, int) { return static_cast<int>(histories.size()); }

// The hand is copied into the cell, so a later change to histories does not reach a cell that is
// already filled. A row past the end returns its cell without configuring it.
std::shared_ptr<ui::TableViewCell> HandHistoryView::cellForRow(ui::TableView& table, ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<HandHistoryCell>(table.dequeueReusableCell(kCellIdentifier, indexPath));
  if (cell && indexPath.row < static_cast<int>(histories.size())) {
    cell->history = histories[static_cast<std::size_t>(indexPath.row)];
    cell->configure();
  }
  return cell;
}

void HandHistoryView::didSelectRow(ui::TableView&, ui::IndexPath indexPath) {
  // Both ends are checked before the cast, as a negative row would turn into a huge unsigned
  // index.
  if (indexPath.row < 0 || indexPath.row >= static_cast<int>(histories.size())) return;
  if (requestReplay) requestReplay(histories[static_cast<std::size_t>(indexPath.row)].id);
  if (isShowing()) hide(true);
}

// Hides the panel before the alert comes up, so the answer is handled by a panel that is already
// off screen. submitHandId therefore has no hiding to do.
void HandHistoryView::enterHandIDTapped() {
  if (isShowing()) hide(true);
  auto alert = viewlayer::QelAlertView::create(clean("BUTTON.HANDHISTORY"), clean("TEXT.ENTERHANDID"), std::nullopt,
                                               clean("BUTTON.CANCEL"), {});
  auto field = alert->addTextfield([](viewlayer::LoginTextField& f) {
    f.setPlaceholder(clean("TEXT.HANDID"));
    f.setKeyboardType(ui::KeyboardType::numberPad);
  });
  // The OK action holds the view and the field weakly and keeps neither alive. If one of them has
  // gone by the time of the tap, nothing is submitted.
  std::weak_ptr<viewlayer::LoginTextField> weakField = field;
  alert->addButton([](viewlayer::BetButton& b) { b.setTitle(clean("TITLE.OK")); },
                   [weak = weakSelf<HandHistoryView>(), weakField] {
                     auto self = weak.lock();
                     auto f = weakField.lock();
                     if (self && f) self->submitHandId(f->text());
                   });
  alert->addCancelButton();
  // The alert needs the shell's alert manager; without shell services it is not shown.
  if (auto* shell = app::shellServices()) shell->mainAlertmanager().showAlertView(alert, viewlayer::mainWindow());
}

// Empty text is dropped without a message. "123" is requested as 123, while "12a" brings up the
// popup and sends no request.
void HandHistoryView::submitHandId(const std::string& text) {
  if (text.empty()) return;
  auto id = parseHandId(text);
  if (!id) {
    // Typed but not a number: say so instead of sending nothing in silence.
    engine::UIMessageDisplayer::shared().showPopupWithTitle(clean("BUTTON.HANDHISTORY"),
                                                            clean("TEXT.HAND_ID_NOT_NUMBER"),
                                                            engine::MessageAction{clean("TITLE.OK"), false, {}}, false);
    return;
  }
  if (requestReplay) requestReplay(*id);
}

}  // namespace handhistory
