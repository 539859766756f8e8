#pragma once
// The waiting list of a full table: its title (a tap slides the panel in or out), the names on
// the list and a button to join or leave it. The table lays it out, slides it and fills
// listArray from the room; reload() shows the names and titles the button for the logged-in
// user, updateVisibility() shows the list and the button only while isShown.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/StackView.h"
#include "platform/viewlayer/BaseView.h"
#include "platform/viewlayer/LabelText.h"
#include "platform/viewlayer/ZarvoButton.h"

namespace app {

class WaitingListView : public viewlayer::BaseView {
 public:
  using BaseView::BaseView;
  std::string typeName() const override { return "WaitingListView"; }

  void setupView() override;

  bool isShown = false;
  std::vector<std::string> listArray;
  std::shared_ptr<viewlayer::ZarvoButton> joinLeaveButton;
  std::shared_ptr<viewlayer::LabelText> waitingListLabel;

  // The logged-in user's name is on the list (exactly).
  bool listsCurrentUser() const;
  void reload();
  void updateVisibility();

  const std::shared_ptr<ui::StackView>& namesStack() const { return names_; }

 private:
  void rebuildRows();

  std::shared_ptr<ui::StackView> names_;
  std::vector<std::string> shownNames_;  // the names the rows show
};

}  // namespace app
