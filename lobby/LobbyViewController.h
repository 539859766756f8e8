#pragma once
// The lobby screen: a strip of the game kinds over the list of the lobby's rows of the chosen
// kind and variant, with a placeholder when there are none. (The lobby's own subsystem adds the
// banners, the profile view and the filters.)

#include <memory>
#include <vector>

#include "ui/BaseController.h"
#include "lobby/LobbyModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"

namespace app {

class LobbyViewController : public BaseController, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  explicit LobbyViewController(std::shared_ptr<LobbyModel> model);

  const std::shared_ptr<LobbyModel>& model() const { return model_; }

  void selectGameModel(engine::LobbyGameModel gameModel);
  engine::LobbyGameModel selectedGameModel() const { return selected_; }

  // ---- BaseController ----
  void setupView() override;
  void localize() override;
  void handleOrientationChange() override;
  void addListeners() override;
  void viewWillAppear(bool animated) override;

  void loadPopupTournament(const Notification& notification);

  // ---- the list ----
  int numberOfRows(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
  void didSelectRow(ui::TableView& tableView, ui::IndexPath indexPath) override;

  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
  const std::shared_ptr<LabelText>& emptyLabel() const { return emptyLabel_; }

 private:
  void reloadList();
  void showSelectedSection();

  std::shared_ptr<LobbyModel> model_;
  engine::LobbyGameModel selected_ = engine::LobbyGameModel::ring;
  std::vector<runloop::AnyCancellable> cancellables_;
  std::vector<std::shared_ptr<ui::Button>> sectionButtons_;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<LabelText> emptyLabel_;
};

}  // namespace app
