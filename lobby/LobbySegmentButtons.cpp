/*
 * Makes a rounded title button and switches it between the chosen and the unchosen look, changing
 * selected state, background and title colour together so that they cannot disagree.
 */
#include "lobby/LobbySegmentButtons.h"

#include "ui/platform/Design.h"

namespace app {

std::shared_ptr<ZarvoButton> makeLobbySegmentButton(const std::string& title, const std::string& identifier) {
  auto button = ui::View::make<ZarvoButton>();
  button->setTitle(title, ui::Color::white(), 12, 13);
  button->setAccessibilityIdentifier(identifier);
  button->setCornerRadius(6);
  // It starts unchosen; whoever owns the group marks the chosen one afterwards.
  markLobbySegment(*button, false);
  return button;
}

void markLobbySegment(ZarvoButton& button, bool selected) {
  button.setSelected(selected);
  button.setBackgroundColor(selected ? design::Colors::accentGradientFrom()
                                     : design::Colors::tertiaryBackgroundColor());
  button.setTitleColor(selected ? ui::Color::white() : design::Colors::secondaryText(), ui::ControlState::normal);
}

}  // namespace app
