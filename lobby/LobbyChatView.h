#pragma once
// The lobby chat in the lobby's right column: a header whose button opens and closes it, the
// messages, and the line to write in (Return sends it). Opening or closing reports the new
// state through onChatStateChanged; the owner lays the chat out again for it. The lines come
// from the chat model the owner binds; a line the room refuses stays in the field with the
// reason shown.

#include <functional>
#include <memory>
#include <string>

#include "lobby/LobbyChatModel.h"
#include "platform/runloop/Cancellable.h"
#include "platform/ui/TextField.h"
#include "ui/platform/ViewLayer.h"

namespace app {

class LobbyChatView : public BaseView {
 public:
  using BaseView::BaseView;
  std::string typeName() const override { return "LobbyChatView"; }

  static constexpr double kHeaderHeight = 34;

  std::shared_ptr<ui::View> headerView = ui::View::make<ui::View>();
  std::shared_ptr<LabelText> titleLabel = ui::View::make<LabelText>();
  std::shared_ptr<ZarvoButton> toggleButton = ui::View::make<ZarvoButton>();
  std::shared_ptr<LabelText> messagesLabel = ui::View::make<LabelText>();
  std::shared_ptr<LoginTextField> inputField = ui::View::make<LoginTextField>();
  std::function<void(bool)> onChatStateChanged;

  // The newest lines shown, at most.
  static constexpr std::size_t kShownLines = 40;
  std::shared_ptr<LabelText> errorLabel = ui::View::make<LabelText>();

  void bind(std::shared_ptr<LobbyChatModel> chat);
  const std::shared_ptr<LobbyChatModel>& chat() const { return chat_; }
  // What Return in the field does.
  void sendTyped();

  bool isOpened() const { return opened_; }
  // Closed, the view shows its messages and field too, or only its header (the tabbed strip).
  void setBodyShownWhenClosed(bool shown);
  // What the header's button does: the other state, reported.
  void toggle();

  void setupView() override;
  void layoutSubviews() override;

 private:
  void showState();
  void showLines();
  // The lines read from the bottom, next to the field: the newest that fit, the label as high
  // as they are.
  void placeMessages();
  bool opened_ = false;
  bool bodyShownWhenClosed_ = true;
  std::shared_ptr<LobbyChatModel> chat_;
  runloop::AnyCancellable changed_;
};

}  // namespace app
