/*
 * Keeps a list of chat lines and an input row working together. Lines come in through setMsgs,
 * which compares the new history with msgs_ and has the list change only what differs; the list
 * then asks for counts, heights and cells, all read from msgs_ by row. Typed text goes the other
 * way: the button and the return key both end in sendTapped, which passes it to onSend_ and adds
 * no row. setupView has to run before setMsgs or sendTapped, because it makes the views they use.
 */
#include "chat/table/ChatTableView.h"

#include <algorithm>
#include <cmath>

#include "chat/table/ChatCell.h"
#include "chat/table/ChatLists.h"
#include "chat/table/ChatShowing.h"
#include "platform/design/Colors.h"
#include "platform/design/Fonts.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/Skin.h"
#include "platform/engine/SkinImages.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/WaitToShow.h"

namespace chat {

namespace {
constexpr const char* kCellID = "chatCell";
}

ChatTableView::ChatTableView(Passkey key, std::shared_ptr<engine::CurrentTableProvider> tableIDProvider,
                             std::function<void(const std::string&)> onSend)
    : BaseView(key), tableIDProvider_(std::move(tableIDProvider)), onSend_(std::move(onSend)) {}

// Makes all three views before any constraint, since the constraints refer to each other's
// anchors. Data source, delegate and button action are set here and not in the constructor because
// they need the shared pointer that owns this view.
void ChatTableView::setupView() {
  setAccessibilityIdentifier("chat.text");
  setBackgroundColor(ui::Color::clear());
  tbl = ui::View::make<ui::TableView>(ui::TableViewStyle::plain);
  tbl->setAccessibilityIdentifier("chat.text.list");
  tbl->setBackgroundColor(ui::Color::clear());
  tbl->registerCell<ChatCell>(kCellID);
  tbl->setSeparatorStyle(ui::TableViewSeparatorStyle::none);
  tbl->setContentInset({8, 0, 8, 0});
  tbl->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(sharedSelf<ChatTableView>()));
  tbl->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(sharedSelf<ChatTableView>()));
  tbl->setAllowsSelection(false);
  addSubview(tbl);

  chatBox = ui::View::make<app::IndentedTextField>();
  chatBox->setAccessibilityIdentifier("chat.text.input");
  chatBox->setAttributedPlaceholder(ui::AttributedString(
      engine::clean("TEXT.WRITE"), ui::TextAttributes{.font = design::customFont(14), .color = ui::Color::gray()}));
  chatBox->setTextColor(ui::Color::black());
  chatBox->setBackgroundColor(ui::Color::white());
  chatBox->setCornerRadius(8);
  chatBox->setClipsToBounds(true);
  chatBox->delegate = std::static_pointer_cast<ui::TextFieldDelegate>(sharedSelf<ChatTableView>());
  chatBox->setAutocorrectionType(ui::AutocorrectionType::no);
  addSubview(chatBox);

  sendButton = ui::View::make<viewlayer::BetButton>(true, false, 1);
  sendButton->setAccessibilityIdentifier("chat.text.send");
  sendButton->setBackgroundHighlightImg(ui::Image::named(engine::SkinImages::ctaSelected()));
  sendButton->setTitle(engine::clean("BUTTON.SEND"));
  sendButton->setTitleColor(ui::Color::from(engine::Skin::shared().colors[6]));
  // This view holds the button, so a strong pointer in the button's action would form a cycle and
  // neither would be freed.
  sendButton->addAction(ui::ControlEvent::touchUpInside, [weak = weakSelf<ChatTableView>()](ui::Control&) {
    if (auto self = weak.lock()) self->sendTapped();
  });
  addSubview(sendButton);

  // Input row at the bottom. On a page 320 wide the button spans 252 to 312 and the box 8 to 248,
  // which makes the box 240 wide.
  if (engine::Skin::shared().skinID != kInputOnTopSkin) {
    chatBox->makeConstraints([this](layout::ConstraintMaker& make) {
      make.bottom.equalToSuperview().offset(-10);
      make.left.equalToSuperview().offset(8);
      make.right.equalTo(sendButton->leftAnchor()).offset(-4);
      make.height.equalTo(44);
    });
    // The list takes its sides from the box, not from the page, so it is also 240 wide in that
    // example, and heightForRow wraps text to that narrower width.
    tbl->makeConstraints([this](layout::ConstraintMaker& make) {
      make.top.equalToSuperview().offset(20);
      make.bottom.equalTo(chatBox->topAnchor()).offset(-10);
      make.left.right.equalTo(chatBox);
    });
    sendButton->makeConstraints([this](layout::ConstraintMaker& make) {
      make.width.equalTo(60);
      make.height.equalTo(44);
      make.right.equalToSuperview().offset(-8);
      make.bottom.equalTo(chatBox->bottomAnchor());
    });
  } else {
    // Input row at the top: the button is placed first, the box lines up with it, and the list
    // fills the rest down to the page's bottom edge.
    sendButton->makeConstraints([](layout::ConstraintMaker& make) {
      make.top.equalToSuperview().offset(20);
      make.width.equalTo(60);
      make.height.equalTo(44);
      make.right.equalToSuperview().offset(-8);
    });
    chatBox->makeConstraints([this](layout::ConstraintMaker& make) {
      make.left.equalToSuperview().offset(20);
      make.top.equalTo(sendButton->topAnchor());
      make.right.equalTo(sendButton->leftAnchor()).offset(-4);
      make.height.equalTo(44);
    });
    tbl->makeConstraints([this](layout::ConstraintMaker& make) {
      make.top.equalTo(chatBox->bottomAnchor());
      make.bottom.equalToSuperview();
      make.left.right.equalTo(chatBox);
    });
  }
}

void ChatTableView::setMsgs(std::vector<engine::TableChatMessage> msgs) {
  // Two lines count as the same when sender, sticker, name and text agree. A field left out here
  // can change without the list noticing.
  auto same = [](const engine::TableChatMessage& a, const engine::TableChatMessage& b) {
    return a.playerID == b.playerID && a.emoticonId == b.emoticonId && a.name == b.name && a.text == b.text;
  };
  // Has to run while msgs_ still holds the old lines. The old count is kept too, because
  // showMovedLines needs it after the swap.
  const auto moved = linesMoved(msgs_, msgs, same);
  const std::size_t before = msgs_.size();
  // The new lines must be in place before the rows change: numberOfRows and cellForRow answer from
  // msgs_ while the list updates.
  msgs_ = std::move(msgs);
  const bool added = showMovedLines(*tbl, before, moved);
  if (moved && ui::isShownInWindow(*tbl)) {
    // Names take their seats' colours as they are now, as a reload would give them.
    const int64_t tableID = tableIDProvider_->currentValue();
    // Rows that stay keep their cells and don't pass through cellForRow again, so their name
    // colours are renewed here. Rows off screen are skipped; they get their colour when their cell
    // is made ready.
    for (const auto& path : tbl->indexPathsForVisibleRows())
      if (auto cell = std::dynamic_pointer_cast<ChatCell>(tbl->cellForRow(path));
          cell && static_cast<std::size_t>(path.row) < msgs_.size())
        cell->leftLabel->setTextColor(nameColor(tableID, msgs_[static_cast<std::size_t>(path.row)].playerID, false));
  }
  if (added && msgs_.size() >= 2) scrollListToBottom(*tbl, true);
}

// Blank input only closes the keyboard and stays in the box. Other text goes out untrimmed, so "
// hi " keeps its spaces, and the box is then emptied.
void ChatTableView::sendTapped() {
  const std::string text = chatBox->text();
  if (text.empty() || isBlank(text)) {
    chatBox->resignFirstResponder();
    return;
  }
  if (onSend_) onSend_(text);
  chatBox->setText("");
  chatBox->resignFirstResponder();
}

int ChatTableView::numberOfRows(ui::TableView&, int) { return static_cast<int>(msgs_.size()); }

// A sticker row has a fixed height; a text row is as high as its text wrapped in the space beside
// the name. With a list 240 wide and a name of 60, the text gets 240 - 16 - 60 = 164. Before the
// list has a width the sum is negative, so it is held at 1 or more.
std::optional<double> ChatTableView::heightForRow(ui::TableView& tableView, ui::IndexPath indexPath) {
  const auto row = static_cast<std::size_t>(indexPath.row);
  if (row >= msgs_.size()) return 0.0;
  const auto& line = msgs_[row];
  if (isStickerLine(line)) return ChatCell::kStickerSide;
  const double nameWidth = ChatCell::nameWidth(line.name);
  ui::TextStyle style;
  style.font = ui::Font::system(17);
  style.numberOfLines = 0;
  style.lineBreak = ui::LineBreakMode::byWordWrapping;
  const double width = std::max(1.0, tableView.bounds().width() - 16 - nameWidth);
  return ui::measureText(ui::AttributedString(line.text), style, width).height;
}

// A row outside msgs_ gets its cell back unfilled. playerWidth is the same name width that
// heightForRow subtracts, so a change to one belongs in both.
std::shared_ptr<ui::TableViewCell> ChatTableView::cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) {
  auto cell = tableView.dequeueReusableCell(kCellID, indexPath);
  auto chatCell = std::dynamic_pointer_cast<ChatCell>(cell);
  const auto row = static_cast<std::size_t>(indexPath.row);
  if (!chatCell || row >= msgs_.size()) return cell;
  const auto& line = msgs_[row];
  chatCell->playerWidth = ChatCell::nameWidth(line.name);
  chatCell->leftLabel->setTextColor(nameColor(tableIDProvider_->currentValue(), line.playerID, false));
  // The emoticon id is dereferenced without a further check, so isStickerLine must hold only for
  // lines that have one.
  if (isStickerLine(line))
    chatCell->setSticker(line.name, *line.emoticonId);
  else
    chatCell->set(line.name, line.text);
  chatCell->setBackgroundColor(ui::Color::clear());
  return cell;
}

bool ChatTableView::shouldReturn(ui::TextField&) {
  sendTapped();
  return true;
}

void ChatTableView::didEndEditing(ui::TextField&) { chatBox->resignFirstResponder(); }

}  // namespace chat
