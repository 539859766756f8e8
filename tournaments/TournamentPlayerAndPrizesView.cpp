/*
 * Places the players and prizes tables side by side and passes them the rows it is given. Each
 * setter stores the data here, copies it into the child table and then reloads that table. The
 * players table calls back through two closures, for the spell menu and for the Spin&Go note.
 */
#include "tournaments/TournamentPlayerAndPrizesView.h"

#include "platform/layout/ConstraintMaker.h"

namespace app {

void TournamentPlayerAndPrizesView::didInit() {
  ui::View::didInit();
  playersTableView = ui::View::make<TournamentPlayersTableView>();
  prizesTableView = ui::View::make<TournamentPrizesTableView>();
  addSubview(playersTableView);
  addSubview(prizesTableView);
  playersTableView->makeConstraints([](layout::ConstraintMaker& make) { make.top.left.bottom.equalToSuperview(); });
  // Equal widths and a shared edge give each table half the page.
  prizesTableView->makeConstraints([&](layout::ConstraintMaker& make) {
    make.top.right.bottom.equalToSuperview();
    make.left.equalTo(playersTableView->rightAnchor());
    make.width.equalTo(playersTableView->widthAnchor());
  });
  std::weak_ptr<TournamentPlayerAndPrizesView> weak = weakSelf<TournamentPlayerAndPrizesView>();
  // openSpellMenu is read at the time of the call, so it may be set or changed after didInit.
  playersTableView->openSpellMenu = [weak] {
    if (auto self = weak.lock(); self && self->openSpellMenu) self->openSpellMenu();
  };
  playersTableView->showsSpinNGoNote = [weak] {
    auto self = weak.lock();
    return self && self->isSpinNGo_;
  };
}

void TournamentPlayerAndPrizesView::setIsSpinNGo(bool on) {
  // Only a change from off to on reloads, and only while the placeholder is showing; listed
  // players do not depend on the flag.
  const bool turnedOn = on && !isSpinNGo_;
  isSpinNGo_ = on;
  if (turnedOn && playerData.cells.empty()) playersTableView->reload();
}

void TournamentPlayerAndPrizesView::setPlayers(std::vector<ScalingLabelConfig> header,
                                               std::vector<TournamentInfoPlayerCell::Data> cells) {
  // The arguments are moved from here, so the table's copy has to come from playerData.
  playerData = {std::move(header), std::move(cells)};
  playersTableView->data = playerData;
  playersTableView->reload();
}

void TournamentPlayerAndPrizesView::setPrizes(std::vector<ScalingLabelConfig> header,
                                              std::vector<std::vector<ScalingLabelConfig>> cells) {
  prizesData = {std::move(header), std::move(cells)};
  prizesTableView->data = prizesData;
  prizesTableView->reload();
}

}  // namespace app
