#pragma once
// The players-and-prizes page of the tournament window: the players table on the left, the
// prizes table on the right, each half the page. It shows the rows the window builds.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tournaments/TournamentPlayersTableView.h"
#include "tournaments/TournamentPrizesTableView.h"

namespace app {

class TournamentPlayerAndPrizesView : public ui::View {
 public:
  using ui::View::View;
  std::string typeName() const override { return "TournamentPlayerAndPrizesView"; }

  std::function<void()> openSpellMenu;
  TournamentPlayersTableView::PlayersTableData playerData;
  TournamentPrizesTableView::PrizesTableData prizesData;
  std::shared_ptr<TournamentPlayersTableView> playersTableView;
  std::shared_ptr<TournamentPrizesTableView> prizesTableView;

  bool isSpinNGo() const { return isSpinNGo_; }
  // Turning on while no player is listed shows the Spin&Go note at once.
  void setIsSpinNGo(bool on);

  void setPlayers(std::vector<ScalingLabelConfig> header, std::vector<TournamentInfoPlayerCell::Data> cells);
  void setPrizes(std::vector<ScalingLabelConfig> header, std::vector<std::vector<ScalingLabelConfig>> cells);

 protected:
  void didInit() override;

 private:
  bool isSpinNGo_ = false;
};

}  // namespace app
