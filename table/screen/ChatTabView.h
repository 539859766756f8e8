#pragma once
// The table's chat panel in the bottom-left corner: a title with a close control and the
// table's latest chat lines. The chat subsystem's full panel (emoticons, the dealer's lines,
// sending) takes its place later; the table relies only on onClose and reloadChats().

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/CurrentTableProvider.h"
#include "platform/ui/StackView.h"
#include "platform/viewlayer/BaseView.h"
#include "platform/viewlayer/LabelText.h"
#include "platform/viewlayer/ZarvoButton.h"

namespace app {

class ChatTabView : public viewlayer::BaseView {
 public:
  ChatTabView(Passkey key, std::shared_ptr<engine::CurrentTableProvider> tableIDProvider);
  std::string typeName() const override { return "ChatTabView"; }

  // The newest lines shown; older ones scroll away.
  static constexpr std::size_t kShownLines = 6;

  void setupView() override;
  // The table's chat lines again.
  void reloadChats();

  std::function<void()> onClose;
  std::shared_ptr<viewlayer::ZarvoButton> closeButton;
  std::shared_ptr<viewlayer::LabelText> titleLabel;
  const std::vector<std::shared_ptr<viewlayer::LabelText>>& lines() const { return lines_; }

 private:
  std::shared_ptr<engine::CurrentTableProvider> tableIDProvider_;
  std::shared_ptr<ui::StackView> stack_;
  std::vector<std::shared_ptr<viewlayer::LabelText>> lines_;
};

}  // namespace app
