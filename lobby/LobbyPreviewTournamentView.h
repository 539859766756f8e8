#pragma once
// The tournament pane beside the lobby list (sit-and-go, tournament and Spin&Go sections): the
// selected tournament's details as one text, a register button whose title and state follow
// the room, and Open lobby. It reads the tournament afresh from the engine's lobby by id each
// time it is redrawn (the engine replaces a row on every change), and redraws on the room's
// tournament updates. Registering and unregistering go through the composition root's
// registration flow, which checks funds, tickets and passwords before anything is sent.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "lobby/LobbySubView.h"
#include "platform/engine/LobbyRows.h"
#include "platform/engine/ObservableClass.h"
#include "ui/platform/ViewLayer.h"

namespace app {

class LobbyPreviewTournamentView : public LobbySubView, public engine::ObservableClass {
 public:
  using LobbySubView::LobbySubView;
  std::string typeName() const override { return "LobbyPreviewTournamentView"; }

  // The owner opens the tournament's window with this id.
  std::function<void(int64_t)> onOpenTable;
  std::shared_ptr<LabelText> nameLabel = ui::View::make<LabelText>();
  std::shared_ptr<LabelText> mainLabel = ui::View::make<LabelText>();
  std::shared_ptr<ZarvoButton> openLobbyButton, registerButton;

  // The selected tournament (none: nothing selected); the owner calls updateView() after
  // each assignment.
  engine::LobbyRow tourney;
  void updateView();

  void openTableTapped();
  void registerToggleTapped();

  // Filled by the composition root: registers (after its confirmation) or unregisters the
  // user, with `host` as the view any popup goes over.
  static std::function<void(const engine::LobbyTable&, const std::shared_ptr<ui::View>& host)>& registrationFlow();

  // The details the pane shows, one "title: value" line each.
  static std::string detailsText(const engine::LobbyTable& tournament);
  // Whether the register button may be pressed for this tournament now.
  static bool registerEnabled(const engine::LobbyTable& tournament);

  void setupView() override;

 private:
  void updateRegisterButton(const engine::LobbyTable& tournament);
  // The engine's current row of the selected tournament.
  engine::LobbyRow current() const;
};

}  // namespace app
