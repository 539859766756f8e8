#include "ui/TableViewPopup.h"

#include <algorithm>

#include "ui/platform/Design.h"
#include "platform/engine/Loggers.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/ui/Window.h"

namespace app {

void TablePopupCell::setupView() {
  lbl = ui::View::make<LabelText>();
  lbl->font(design::customFont(kTextSize)).color(design::Colors::primaryText()).alignment(ui::TextAlignment::center);
  contentView()->addSubview(lbl);
  lbl->makeConstraints([](layout::ConstraintMaker& make) {
    make.centerY.equalToSuperview();
    make.left.equalToSuperview().offset(kSideInset);
    make.right.equalToSuperview().offset(-kSideInset);
  });
}

TableViewPopup::TableViewPopup(Passkey key, std::vector<std::string> rows, TablePopupType kind)
    : BaseView(key), type(kind), options(std::move(rows)) {}

TableViewPopup::~TableViewPopup() { engine::debugPrintPretty("Deinit."); }

void TableViewPopup::setupView() {
  BaseView::setupView();
  backgroundView = ui::View::make<ui::View>();
  auto weak = weakSelf<TableViewPopup>();
  backgroundTap_ = std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
    if (auto self = weak.lock()) self->backgroundTapped();
  });
  backgroundView->addGestureRecognizer(backgroundTap_);
  addSubview(backgroundView);
  viewlayer::fillBackground(*backgroundView, 0);

  table = ui::View::make<ui::TableView>(ui::TableViewStyle::plain);
  table->setSeparatorStyle(ui::TableViewSeparatorStyle::none);
  table->registerCell(kCellIdentifier, [] {
    return ui::View::make<TablePopupCell>(ui::TableViewCellStyle::defaultStyle, kCellIdentifier);
  });
  table->setDataSource(weakSelf<ui::TableViewDataSource>());
  table->setDelegate(weakSelf<ui::TableViewDelegate>());
  table->setBackgroundColor(ui::Color::black().withAlpha(kListAlpha));
  table->setCornerRadius(kCornerRadius);
  table->setClipsToBounds(true);
  // Placed by frame: the anchor decides where it goes.
  addSubview(table);
}

void TableViewPopup::presentFrom(foundation::Rect frame, TapCompletion completion) {
  presentIn(viewlayer::mainWindow(), frame, std::move(completion));
}

void TableViewPopup::presentIn(const std::shared_ptr<ui::Window>& window, foundation::Rect frame,
                               TapCompletion completion) {
  if (!window) return;
  tapCompletion = std::move(completion);
  setAlpha(0);
  window->addSubview(shared_from_this());
  fillBackground(0);

  // The room below the anchor, on the window's height: its width would let a list in a wide
  // window run past the bottom edge.
  const auto insets = window->safeAreaInsets();
  const double room = window->bounds().height() - (insets.top + insets.bottom + frame.maxY());
  const double height = std::max(0.0, std::min(room, kRowHeight * static_cast<double>(options.size())));
  ui::performWithoutAnimation([&] {
    table->setFrame({frame.minX(), frame.minY() + frame.height() / 2, frame.width(), height});
  });
  markedRow_ = selectedRow;
  table->reloadData();
  table->setContentOffset({0, 0}, false);
  becomeFirstResponder();

  // From the anchor's middle to just under it.
  const double drop = frame.height() / 2 + kGap;
  auto list = table;
  if (opening_) opening_->stopAnimation(true);
  opening_ = std::make_shared<ui::PropertyAnimator>(kOpenDuration, ui::AnimationCurve::easeInOut, [list, drop] {
    auto c = list->center();
    list->setCenter({c.x, c.y + drop});
  });
  opening_->startAnimation();
  viewlayer::animateAlphaTo(*this, 1);
}

void TableViewPopup::backgroundTapped() {
  // The completion may let the last owner go; the popup stays until this returns.
  auto keep = sharedSelf<TableViewPopup>();
  if (tapCompletion) tapCompletion(kOutside);
  close();
}

void TableViewPopup::close() {
  if (opening_) opening_->stopAnimation(true);
  setAlpha(0);
  removeConstraints();
  removeFromSuperview();
}

int TableViewPopup::numberOfRows(ui::TableView&, int) { return static_cast<int>(options.size()); }

std::shared_ptr<ui::TableViewCell> TableViewPopup::cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) {
  auto dequeued = tableView.dequeueReusableCell(kCellIdentifier, indexPath);
  auto cell = std::dynamic_pointer_cast<TablePopupCell>(dequeued);
  if (!cell) return dequeued;
  const auto row = static_cast<std::size_t>(indexPath.row);
  cell->lbl->setText(row < options.size() ? options[row] : std::string());
  cell->setBackgroundColor(indexPath.row == markedRow_ ? design::Colors::greytertiaryBackgroundColor()
                                                       : ui::Color::clear());
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::none);
  cell->setIndentationWidth(2);
  return cell;
}

std::optional<double> TableViewPopup::heightForRow(ui::TableView&, ui::IndexPath) { return kRowHeight; }

void TableViewPopup::didSelectRow(ui::TableView&, ui::IndexPath indexPath) { pick(indexPath.row); }

void TableViewPopup::pick(int row) {
  auto keep = sharedSelf<TableViewPopup>();
  close();
  if (tapCompletion) tapCompletion(row);
  selectedRow = row;
  markedRow_ = row;
  table->reloadData();
}

bool TableViewPopup::keyDown(const ui::Event& e) {
  const int count = static_cast<int>(options.size());
  switch (e.key) {
    case ui::Key::escape:
      backgroundTapped();
      return true;
    case ui::Key::enter:
    case ui::Key::space:
      if (markedRow_ >= 0 && markedRow_ < count) pick(markedRow_);
      return true;
    case ui::Key::up:
    case ui::Key::down: {
      if (count == 0) return true;
      const int step = e.key == ui::Key::down ? 1 : -1;
      markedRow_ = markedRow_ < 0 ? (step > 0 ? 0 : count - 1) : std::clamp(markedRow_ + step, 0, count - 1);
      table->reloadData();
      table->scrollToRow({0, markedRow_}, ui::TableViewScrollPosition::none, false);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace app
