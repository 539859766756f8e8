#pragma once
// The bar at the top of the tournament window: the tournament's name on the left and the
// register button on the right, whose title, state and ticket mark follow the tournament. Its
// back button stays hidden. What a press does is the window's (TableTitleViewDelegate).

#include <memory>
#include <optional>
#include <string>

#include "platform/engine/LobbyTable.h"
#include "platform/viewlayer/ZarvoButton.h"
#include "ui/platform/ViewLayer.h"

namespace app {

class TableTitleViewDelegate {
 public:
  virtual ~TableTitleViewDelegate() = default;
  virtual void backTapped() = 0;
  // The register button was pressed while it showed `shown` (the row of its last update).
  virtual void registerButtonTapped(const engine::LobbyTable& shown) = 0;
};

class TournamentTitleView : public BaseView {
 public:
  using BaseView::BaseView;
  ~TournamentTitleView() override;
  std::string typeName() const override { return "TournamentTitleView"; }

  static constexpr const char* kRegisterButtonId = "tournament.title.register";
  static constexpr const char* kNameId = "tournament.title.name";

  std::weak_ptr<TableTitleViewDelegate> delegate;
  std::optional<engine::LobbyTable> tournament;
  std::shared_ptr<ui::View> nameLabel;  // holds the name's label, replaced on every update
  std::shared_ptr<ZarvoButton> backButton;
  std::shared_ptr<ZarvoButton> registerButton;

  void update(const engine::LobbyTable& row);
  void backTapped();
  void toggleRegister();

  void setupView() override;
  void handleOrientationChange() override;

  // The name label inside the holder; null before the first update.
  std::shared_ptr<LabelText> name() const;

 private:
  void applyTicketInsets();
};

}  // namespace app
