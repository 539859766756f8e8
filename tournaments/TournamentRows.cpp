#include "tournaments/TournamentRows.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/engine/BountySpellVariant.h"
#include "platform/engine/CurrencyDisplayer.h"
#include "platform/engine/CurrencyManager.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/Skin.h"
#include "platform/engine/tournament/LargeNumberAbbreviatedFormatter.h"
#include "platform/ui/Image.h"

namespace app {

namespace {

using Column = std::pair<std::string, std::optional<TextWithSymbol::Symbol>>;

// The spell images' states: available, blocked, used.
int imageState(engine::PlayerSpellState state) {
  switch (state) {
    case engine::PlayerSpellState::available:
      return 0;
    case engine::PlayerSpellState::active:
      return 2;
    default:
      return 1;
  }
}

std::optional<TextWithSymbol::Symbol> symbolOf(const std::string& imageName, std::function<void()> onTap) {
  auto image = ui::Image::named(imageName);
  if (!image) return std::nullopt;
  return TextWithSymbol::Symbol{std::move(image), std::move(onTap)};
}

std::optional<TextWithSymbol::Symbol> bountySymbol(const engine::TournamentPlayer& player,
                                                   const std::function<void()>& onOpenSpellBook) {
  if (player.celebrity) return symbolOf("celebrity", nullptr);
  const auto& spell = player.currentSpell;
  if (spell && !spell->identifier.empty() && spell->variant != 1 && spell->variant != 2)
    return symbolOf(
        engine::imageName(static_cast<engine::BountySpellVariant>(spell->variant), imageState(spell->state)),
        onOpenSpellBook);
  return std::nullopt;
}

std::optional<TextWithSymbol::Symbol> bountyWonSymbol(const engine::TournamentPlayer& player,
                                                      const std::function<void(int64_t)>& onOpenSpellMenu) {
  const auto& earned = player.allEarnedSpells;
  if (earned.empty()) return std::nullopt;
  const int64_t id = player.id;
  std::function<void()> tap =
      onOpenSpellMenu ? std::function<void()>([onOpenSpellMenu, id] { onOpenSpellMenu(id); }) : std::function<void()>();
  if (earned.size() >= 2) return symbolOf("spell_more", tap);
  return symbolOf(engine::imageName(static_cast<engine::BountySpellVariant>(earned.front().variant),
                                    imageState(earned.front().state)),
                  tap);
}

}  // namespace

std::vector<ScalingLabelConfig> playersHeader(const engine::LobbyTable& t) {
  std::vector<Column> columns{{engine::clean("TEXT.RANK"), std::nullopt},
                              {engine::clean("LABEL.NAME"), std::nullopt},
                              {engine::clean("LABEL.CHIPS"), std::nullopt}};
  if (t.bountyTournament) {
    columns.push_back({"Bounty", std::nullopt});
    columns.push_back({"Bounty\nWon", std::nullopt});
  }
  if (t.rebuysAllowed > 0) columns.push_back({"Rebuy/RE\nused", std::nullopt});
  return ScalingLabelConfig::evenlySpacedWithSymbols(columns);
}

std::pair<std::string, std::string> bountyTexts(const engine::LobbyTable& t, const engine::TournamentPlayer& p) {
  const engine::Currency currency = t.currency();
  const engine::CurrencyDisplayer::Configuration config{currency, true, 0, true};
  const auto& manager = engine::CurrencyManager::manager();
  return {manager.format(p.bounty, currency, config), manager.format(p.bountyWon, currency, config)};
}

std::vector<TournamentInfoPlayerCell::Data> playerRows(const engine::LobbyTable& t,
                                                       std::function<void()> onOpenSpellBook,
                                                       std::function<void(int64_t)> onOpenSpellMenu) {
  std::vector<TournamentInfoPlayerCell::Data> rows;
  if (!t.tournamentInfo) return rows;
  const bool showsBounty = t.bountyTournament;
  const bool showsRebuys = t.rebuysAllowed > 0;
  auto players = t.tournamentInfo->players;
  std::stable_sort(
      players.begin(), players.end(),
      [](const engine::TournamentPlayer& a, const engine::TournamentPlayer& b) { return a.rank < b.rank; });
  for (const auto& p : players) {
    std::vector<Column> columns{
        {std::to_string(p.rank), std::nullopt}, {p.name, std::nullopt}, {std::to_string(p.chips), std::nullopt}};
    if (showsBounty) {
      auto [bounty, won] = bountyTexts(t, p);
      columns.push_back({bounty, bountySymbol(p, onOpenSpellBook)});
      columns.push_back({won, bountyWonSymbol(p, onOpenSpellMenu)});
    }
    if (showsRebuys) columns.push_back({"[" + std::to_string(p.rebuysUsed) + "]", std::nullopt});
    rows.push_back(
        {ScalingLabelConfig::evenlySpacedWithSymbols(columns), TournamentInfoPlayerCell::Data::MarkType::none});
  }
  return rows;
}

std::vector<ScalingLabelConfig> prizesHeader(const engine::LobbyTable& t) {
  std::vector<std::string> texts{"#", "%Pool", engine::clean("LABEL.AMOUNT")};
  if (t.tournamentInfo && t.tournamentInfo->hasExtraPrizes) {
    texts.push_back("Tickets");
    texts.push_back("Points");
  }
  return ScalingLabelConfig::evenlySpaced(texts, ui::TextAlignment::center);
}

std::string percentageText(double percentage) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, percentage);
  std::string text(buffer, ec == std::errc() ? end : buffer);
  if (std::isfinite(percentage) && text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

std::string prizeAmountText(double amount, const engine::Currency& currency) {
  const double value = currency.divider > 0 ? amount / currency.divider : amount;
  return engine::CurrencyDisplayer::display(
      value,
      engine::CurrencyDisplayer::Configuration{currency, true, 0, true, engine::Skin::shared().currencyDisplayMode});
}

std::vector<std::vector<ScalingLabelConfig>> prizeRows(const engine::LobbyTable& t) {
  std::vector<std::vector<ScalingLabelConfig>> rows;
  if (!t.tournamentInfo || !t.tournamentInfo->prizes) return rows;
  const bool extra = t.tournamentInfo->hasExtraPrizes;
  const engine::Currency currency = t.currency();
  for (const auto& prize : *t.tournamentInfo->prizes) {
    const std::string amount = prizeAmountText(static_cast<double>(prize.amount), currency);
    std::vector<std::string> texts;
    if (!extra) {
      texts = {std::to_string(prize.place), percentageText(prize.percentage), amount};
    } else {
      const std::string ticket =
          prize.ticketCount < 1 ? std::string() : "(" + std::to_string(prize.ticketCount) + "x) " + prize.ticketName;
      texts = {std::to_string(prize.place), percentageText(prize.percentage) + "%", amount, ticket,
               engine::LargeNumberDisplayer::display(prize.points)};
    }
    rows.push_back(ScalingLabelConfig::evenlySpaced(texts, ui::TextAlignment::center));
  }
  return rows;
}

}  // namespace app
