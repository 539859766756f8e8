#pragma once
// The text-chat page of the table chat panel: the table's chat lines in a list and an input row
// (a text box and a send button). It never adds a line itself: msgs is always the history the
// engine holds for the table, handed in by the panel. A typed line goes to onSend as typed.
// Names are coloured by the sender's seat at the current table (grey for anybody else).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/CurrentTableProvider.h"
#include "platform/engine/table/TableTypes.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/viewlayer/BaseView.h"
#include "platform/viewlayer/BetButton.h"
#include "ui/IndentedTextField.h"

namespace chat {

// Whether the table controller shows its chat panel.
enum class ChatState { closed, opened };

class ChatTableView : public viewlayer::BaseView,
                      public ui::TableViewDataSource,
                      public ui::TableViewDelegate,
                      public ui::TextFieldDelegate {
 public:
  ChatTableView(Passkey key, std::shared_ptr<engine::CurrentTableProvider> tableIDProvider,
                std::function<void(const std::string&)> onSend);
  std::string typeName() const override { return "ChatTableView"; }

  // The skin whose input row stands at the top of the page.
  static constexpr int kInputOnTopSkin = 146;

  void setupView() override;

  const std::vector<engine::TableChatMessage>& msgs() const { return msgs_; }
  // Replaces the lines shown; with two or more the list scrolls to the last one. New lines at
  // the end (and old ones dropped at the front) add and remove rows, keeping the other cells;
  // the same lines again change nothing; anything else reloads the list.
  void setMsgs(std::vector<engine::TableChatMessage> msgs);

  // The send button and the return key.
  void sendTapped();

  std::shared_ptr<ui::TableView> tbl;
  std::shared_ptr<viewlayer::BetButton> sendButton;
  std::shared_ptr<app::IndentedTextField> chatBox;

  // ---- List ----
  int numberOfRows(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
  std::optional<double> heightForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
  bool shouldHighlightRow(ui::TableView&, ui::IndexPath) override { return false; }

  // ---- Input box ----
  bool shouldReturn(ui::TextField& field) override;
  void didEndEditing(ui::TextField& field) override;

 private:
  std::shared_ptr<engine::CurrentTableProvider> tableIDProvider_;
  std::function<void(const std::string&)> onSend_;
  std::vector<engine::TableChatMessage> msgs_;
};

}  // namespace chat
