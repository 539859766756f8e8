#pragma once
// The first page of the tournament window: the tournament's facts in two columns of caption
// and value rows (date, buy-in, chips, blinds, registration, rebuys, add-ons, players, the
// user's place, the stacks), its description with links, and a countdown row the window
// refreshes every second. Everything is read from the tournament's row and its standings.

#include <memory>
#include <string>

#include "platform/engine/LobbyTable.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StackView.h"
#include "platform/viewlayer/HyperlinkLabel.h"
#include "tournaments/LabelView.h"
#include "ui/platform/ViewLayer.h"

namespace app {

class TournamentInfoView : public BaseView {
 public:
  using BaseView::BaseView;
  ~TournamentInfoView() override;
  std::string typeName() const override { return "TournamentInfoView"; }

  std::shared_ptr<LabelView> dateLbl, buyInLbl, reBuyCostLbl, registrationAllowedLbl, lateRegistrationLbl,
      blindIncreaseLbl, startingChipsLbl, minimumRegistrationsLbl, rebuyLbl, addonLbl, myPosLbl, guaranteedPrizeLbl,
      numOfPlayersLbl, tournamentStacks, highestStackLbl, averageStackLbl, lowestStack, tournamentCountDownLbl,
      noSpellZone;
  std::shared_ptr<ui::StackView> firstStackView, secondStackView;
  std::shared_ptr<ui::ScrollView> scrollView;
  std::shared_ptr<viewlayer::HyperlinkLabel> descriptionLabel;
  std::shared_ptr<ui::StackView> stackViewContainer;

  void update(const engine::LobbyTable& tournament);
  void updateCountdown(const engine::LobbyTable& tournament);

  void setupView() override;
  void handleOrientationChange() override;
  void layoutSubviews() override;

  // "Caption: ".
  static std::string caption(const char* key);
};

}  // namespace app
