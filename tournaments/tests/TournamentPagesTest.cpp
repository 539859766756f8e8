#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/CurrencyDisplayer.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/room/ServerInfo.h"
#include "ui/EmptyDataTableCell.h"
#include "tournaments/TournamentActiveTablePlayerCell.h"
#include "tournaments/TournamentActiveTablesView.h"
#include "tournaments/TournamentInfoView.h"
#include "tournaments/TournamentPlayerAndPrizesView.h"
#include "tournaments/TournamentRows.h"
#include "tournaments/tests/support/TournamentFixture.h"

namespace app {
namespace {

using engine::TournamentStatus;

engine::TournamentPlayer player(int64_t id, std::string name, int rank, int64_t chips, int64_t table = 0) {
  engine::TournamentPlayer p;
  p.id = id;
  p.name = std::move(name);
  p.rank = rank;
  p.chips = chips;
  p.tableId = table;
  return p;
}

std::vector<std::string> texts(const std::vector<ScalingLabelConfig>& columns) {
  std::vector<std::string> out;
  for (const auto& c : columns) out.push_back(c.value);
  return out;
}

class TournamentPagesTest : public testing::TournamentFixture {
 protected:
  std::shared_ptr<TournamentInfoView> info = place(ui::View::make<TournamentInfoView>(), ui::Rect{0, 0, 700, 600});
};

TEST_F(TournamentPagesTest, PlayerCountsFollowTheStageOfTheTournament) {
  struct Case {
    const char* what;
    TournamentStatus status;
    int registered, maxPlayers;
    std::optional<int> infoRegistered;
    int withChips, busted;
    std::string text;
  };
  const Case cases[] = {
      {"running: still holding chips of all registered", TournamentStatus::running, 120, 500, 120, 35, 85, "35/120"},
      {"before the start: registered of the places", TournamentStatus::registering, 40, 500, 45, 0, 0, "45/500"},
      {"before the standings came", TournamentStatus::registering, 40, 500, std::nullopt, 0, 0, "40/500"},
      {"late registration without standings", TournamentStatus::lateRegistration, 60, 500, std::nullopt, 0, 0, "0/60"},
  };
  for (const auto& c : cases) {
    auto row = scheduledTournament();
    row.status = c.status;
    row.registeredPlayersCount = c.registered;
    row.maxPlayers = c.maxPlayers;
    if (c.infoRegistered) {
      engine::TournamentInfo standings;
      standings.id = 41;
      standings.registered = *c.infoRegistered;
      for (int i = 0; i < c.withChips; ++i) standings.players.push_back(player(1000 + i, "p", i + 1, 1500));
      for (int i = 0; i < c.busted; ++i) standings.players.push_back(player(2000 + i, "b", 200, 0));
      row.tournamentInfo = standings;
    }
    info->update(row);
    EXPECT_EQ(info->numOfPlayersLbl->value(), c.text) << c.what;
    EXPECT_EQ(info->numOfPlayersLbl->caption(), engine::clean("TEXT.NUMOFPLAYERS") + ": ") << c.what;
  }
}

TEST_F(TournamentPagesTest, TheUsersPlaceIsItsPositionElseItsRank) {
  auto row = scheduledTournament();
  engine::TournamentInfo standings;
  standings.id = 41;
  standings.players = {player(3, "other", 1, 9000), player(kUserId, "player", 4, 1200)};
  row.tournamentInfo = standings;
  info->update(row);
  EXPECT_FALSE(info->myPosLbl->isHidden());
  EXPECT_EQ(info->myPosLbl->value(), "4");
  row.tournamentInfo->players[1].position = 2;
  info->update(row);
  EXPECT_EQ(info->myPosLbl->value(), "2");
  // Someone else's tournament: no place.
  row.tournamentInfo->players.pop_back();
  info->update(row);
  EXPECT_TRUE(info->myPosLbl->isHidden());
}

TEST_F(TournamentPagesTest, RegistrationOpeningAndRebuyRowsByTheTournament) {
  auto row = scheduledTournament();
  row.startTime = 3600.0 * 3;
  for (int hours : {0, 1, 2, 5}) {
    row.registrationOpensTime = *row.startTime - 3600.0 * hours;
    info->update(row);
    EXPECT_EQ(info->registrationAllowedLbl->value(),
              std::to_string(hours) + " " + engine::clean(hours < 2 ? "TEXT.HOURPRIOR" : "TEXT.HOURSPRIOR"))
        << hours;
  }

  // Re-entry without rebuys: the rows hide, their texts keep the rebuy captions.
  row.optionReEntry = true;
  row.rebuy = false;
  info->update(row);
  EXPECT_TRUE(info->rebuyLbl->isHidden());
  EXPECT_TRUE(info->reBuyCostLbl->isHidden());
  EXPECT_EQ(info->rebuyLbl->caption(), engine::clean("LABEL.REBUYSALLOWED") + ": ");
  EXPECT_EQ(info->reBuyCostLbl->value(), "N/A");
  // Re-entry with rebuys: the re-entry captions.
  row.rebuy = true;
  row.rebuysAllowed = 3;
  info->update(row);
  EXPECT_FALSE(info->rebuyLbl->isHidden());
  EXPECT_EQ(info->rebuyLbl->caption(), "Re-Entry Allowed: ");
  EXPECT_EQ(info->rebuyLbl->value(), "3");
  // Rebuys the user may not take hide the rows although the tournament has them.
  row.rebuyNotApplicable = true;
  info->update(row);
  EXPECT_TRUE(info->rebuyLbl->isHidden());

  // A sit-and-go with rebuys shows both rows and never a countdown.
  auto sitAndGo = scheduledTournament();
  sitAndGo.gameType = static_cast<int>(engine::LobbyGameType::sitAndGo);
  sitAndGo.rebuy = true;
  sitAndGo.rebuysAllowed = 1;
  info->update(sitAndGo);
  info->updateCountdown(sitAndGo);
  EXPECT_FALSE(info->rebuyLbl->isHidden());
  EXPECT_FALSE(info->reBuyCostLbl->isHidden());
  EXPECT_TRUE(info->guaranteedPrizeLbl->isHidden());
  EXPECT_TRUE(info->tournamentCountDownLbl->isHidden());
}

TEST_F(TournamentPagesTest, CaptionsAreNeverCutAndLongValuesWrapInTheirColumn) {
  auto row = scheduledTournament();
  row.startTime = 3600.0 * 3;
  row.registrationOpensTime = *row.startTime - 3600.0 * 5;
  row.description = "";
  info->update(row);
  std::string longValue;
  for (int i = 0; i < 12; ++i) longValue += " until level " + std::to_string(i + 1);
  // German captions are the longest the client has.
  for (const char* language : {"en", "de"}) {
    engine::Localisation::shared().setLanguage(language);
    info->update(row);
    info->lateRegistrationLbl->set(TournamentInfoView::caption("TEXT.LATE"), "open" + longValue);
    for (int pass = 0; pass < 3; ++pass) window->layoutIfNeeded();  // wrapped text asks for another solve
    for (const auto& label : {info->registrationAllowedLbl, info->minimumRegistrationsLbl, info->lateRegistrationLbl,
                              info->blindIncreaseLbl}) {
      const auto& caption = *label->leftLabel;
      EXPECT_GE(caption.frame().width() + 0.5, caption.intrinsicContentSize().width) << language << caption.text();
      // The value stays inside the row, beside its caption.
      const ui::Rect value = frameInWindow(*label->rightLabel), whole = frameInWindow(*label);
      EXPECT_LE(value.maxX(), whole.maxX() + 0.5) << language << caption.text();
      EXPECT_GE(value.minX(), frameInWindow(caption).maxX() - 0.5) << language << caption.text();
    }
    // The long value wraps onto more lines rather than running out of its column.
    EXPECT_GT(info->lateRegistrationLbl->rightLabel->frame().height(), LabelView::kHeight) << language;
  }
  engine::Localisation::shared().setLanguage("en");
}

// Before anyone is listed, a Spin&Go's players table says that the prizes come with the start,
// in the user's language; another tournament's says it has no data.
TEST_F(TournamentPagesTest, AnEmptySpinNGoPlayersTableSaysWhenThePrizesCome) {
  struct Case {
    const char* language;
    bool spinNGo;
    std::string text;
  };
  const Case cases[] = {
      {"en", true, "Prizes will be announced after the tournaments starts"},
      {"de", true, "Die Preise werden nach dem Start des Turniers bekannt gegeben"},
      {"en", false, "No data"},
      {"de", false, "Keine Daten"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.language) + (c.spinNGo ? " Spin&Go" : " scheduled"));
    engine::Localisation::shared().setLanguage(c.language);
    auto page = place(ui::View::make<TournamentPlayerAndPrizesView>(), ui::Rect{0, 0, 700, 400});
    page->setIsSpinNGo(c.spinNGo);
    page->playersTableView->reload();
    window->layoutIfNeeded();
    const auto rows = page->playersTableView->tableView->visibleCells();
    ASSERT_EQ(rows.size(), 1u);
    auto placeholder = std::dynamic_pointer_cast<EmptyDataTableCell>(rows.front());
    ASSERT_TRUE(placeholder && placeholder->nameLabel);
    EXPECT_EQ(placeholder->nameLabel->text(), c.text);
    page->removeFromSuperview();
  }
  engine::Localisation::shared().setLanguage("en");
}

TEST_F(TournamentPagesTest, CountdownSaysWhatItCountsTo) {
  struct Case {
    TournamentStatus status;
    const char* caption;  // nullptr: hidden
  };
  const Case cases[] = {{TournamentStatus::announced, "Registration Begins in: "},
                        {TournamentStatus::registering, "Tournament begins in: "},
                        {TournamentStatus::lateRegistration, "Late registration ends in: "},
                        {TournamentStatus::running, nullptr},
                        {TournamentStatus::completed, nullptr}};
  for (const auto& c : cases) {
    auto row = scheduledTournament();
    row.status = c.status;
    info->updateCountdown(row);
    EXPECT_EQ(info->tournamentCountDownLbl->isHidden(), c.caption == nullptr) << static_cast<int>(c.status);
    if (c.caption) {
      EXPECT_EQ(info->tournamentCountDownLbl->caption(), c.caption);
    }
  }
  auto spin = scheduledTournament();
  spin.gameType = static_cast<int>(engine::LobbyGameType::spinAndGo);
  info->update(spin);
  info->updateCountdown(spin);
  EXPECT_TRUE(info->tournamentCountDownLbl->isHidden());
}

TEST_F(TournamentPagesTest, PlayerAndPrizeRowsInEveryCurrencyOfTheRoom) {
  for (const auto& roomCurrency : engine::room::ServerInfo::currencies()) {
    SCOPED_TRACE(roomCurrency.code);
    const engine::Currency currency{roomCurrency.id, roomCurrency.code, static_cast<double>(roomCurrency.divisor),
                                    roomCurrency.symbol, roomCurrency.decimalPlaces};
    auto row = scheduledTournament();
    row.currencyId = currency.id;
    row.bountyTournament = true;
    row.rebuysAllowed = 2;
    engine::TournamentInfo standings;
    standings.id = 41;
    auto a = player(1, "Ada", 2, 4000);
    a.bounty = 250000;
    a.bountyWon = 1250;
    a.rebuysUsed = 2;
    auto b = player(2, "Bo", 1, 9000);
    auto c = player(3, "Cy", 2, 4000);  // same rank as Ada: stays after her
    standings.players = {a, b, c};
    engine::TournamentPrize first{1, 500000, 50, 100, "Main Event", 2};
    engine::TournamentPrize second{2, 125050, 12.5, 0, "", 0};
    standings.prizes = std::vector<engine::TournamentPrize>{first, second};
    row.tournamentInfo = standings;

    EXPECT_EQ(texts(playersHeader(row)),
              (std::vector<std::string>{engine::clean("TEXT.RANK"), engine::clean("LABEL.NAME"),
                                        engine::clean("LABEL.CHIPS"), "Bounty", "Bounty\nWon", "Rebuy/RE\nused"}));
    const auto rows = playerRows(row, nullptr, nullptr);
    ASSERT_EQ(rows.size(), 3u);
    const auto money = [&](int64_t units) {
      return engine::CurrencyDisplayer::display(static_cast<double>(units) / currency.effectiveDivider(),
                                                engine::CurrencyDisplayer::Configuration{currency, true, 0, true});
    };
    EXPECT_EQ(texts(rows[0].labels), (std::vector<std::string>{"1", "Bo", "9000", money(0), money(0), "[0]"}));
    EXPECT_EQ(texts(rows[1].labels), (std::vector<std::string>{"2", "Ada", "4000", money(250000), money(1250), "[2]"}));
    EXPECT_EQ(texts(rows[2].labels)[1], "Cy");
    // The money carries the currency's code and, for a currency of cents, its decimals.
    EXPECT_NE(money(1250).find(currency.code), std::string::npos);
    EXPECT_EQ(money(1250).find("12.50") != std::string::npos, roomCurrency.divisor == 100);

    // Three columns without extra prizes, five with them.
    EXPECT_EQ(texts(prizesHeader(row)), (std::vector<std::string>{"#", "%Pool", engine::clean("LABEL.AMOUNT")}));
    auto prizes = prizeRows(row);
    ASSERT_EQ(prizes.size(), 2u);
    EXPECT_EQ(texts(prizes[0]), (std::vector<std::string>{"1", "50.0", money(500000)}));
    EXPECT_EQ(texts(prizes[1]), (std::vector<std::string>{"2", "12.5", money(125050)}));
    row.tournamentInfo->hasExtraPrizes = true;
    EXPECT_EQ(texts(prizesHeader(row)).size(), 5u);
    prizes = prizeRows(row);
    EXPECT_EQ(texts(prizes[0]), (std::vector<std::string>{"1", "50.0%", money(500000), "(2x) Main Event", "100"}));
    EXPECT_EQ(texts(prizes[1])[3], "");
  }
}

TEST_F(TournamentPagesTest, ColumnsFollowBountyAndRebuys) {
  auto row = scheduledTournament();
  EXPECT_EQ(playersHeader(row).size(), 3u);
  row.rebuysAllowed = 1;
  EXPECT_EQ(texts(playersHeader(row)).back(), "Rebuy/RE\nused");
  EXPECT_EQ(playersHeader(row).size(), 4u);
  row.rebuysAllowed = 0;
  row.bountyTournament = true;
  EXPECT_EQ(playersHeader(row).size(), 5u);
  // Without standings nothing is listed.
  EXPECT_TRUE(playerRows(row, nullptr, nullptr).empty());
  EXPECT_TRUE(prizeRows(row).empty());
}

TEST_F(TournamentPagesTest, PrizeAmountsInACurrencyWithoutADivisorStayUndivided) {
  EXPECT_EQ(percentageText(50), "50.0");
  EXPECT_EQ(percentageText(0.1), "0.1");
  EXPECT_EQ(percentageText(33.333333333333336), "33.333333333333336");
  const engine::Currency zero{9, "ZZZ", 0, "", 0};
  EXPECT_EQ(prizeAmountText(1500, zero), "1,500 ZZZ");
}

TEST_F(TournamentPagesTest, ActiveTablesListTheirPlayersAndKeepTheSelectionById) {
  auto page = place(ui::View::make<TournamentActiveTablesView>(), ui::Rect{0, 0, 700, 600});
  auto row = scheduledTournament();
  row.status = TournamentStatus::running;
  engine::TournamentInfo standings;
  standings.id = 41;
  standings.players = {player(1, "a", 1, 500, 11), player(2, "b", 2, 900, 12), player(3, "c", 3, 0, 13),
                       player(4, "d", 4, 900, 11), player(5, "e", 5, 300, 12)};
  row.tournamentInfo = standings;
  page->tournament = row;
  page->reloadTables();
  ASSERT_EQ(page->tables.size(), 2u);  // the busted player's table is gone
  // Before a selection: one no-table row.
  EXPECT_EQ(page->rightTable->numberOfRows(0), 1);
  page->tablesListView->didSelectRow(*page->tablesListView->tableView, ui::IndexPath{0, 1});
  EXPECT_EQ(page->selectedTableID, page->tables[1].id);
  window->layoutIfNeeded();
  EXPECT_EQ(page->rightTable->numberOfRows(0), 2);
  auto first = std::dynamic_pointer_cast<TournamentActiveTablePlayerCell>(page->rightTable->cellForRow({0, 0}));
  ASSERT_TRUE(first);
  ASSERT_TRUE(first->player());
  // Most chips first.
  EXPECT_EQ(first->player()->chips, 900);

  // The selected table stays selected across reloads, whatever its place in the list.
  const int64_t selected = page->selectedTableID;
  std::swap(row.tournamentInfo->players[0].chips, row.tournamentInfo->players[1].chips);
  page->tournament = row;
  page->reloadTables();
  EXPECT_EQ(page->selectedTableID, selected);
  EXPECT_EQ(page->tablesListView->selectedTableID, selected);
}

TEST_F(TournamentPagesTest, OpeningATableWatchesItOnlyWhileTheTournamentPlays) {
  auto page = place(ui::View::make<TournamentActiveTablesView>(), ui::Rect{0, 0, 700, 600});
  struct Case {
    TournamentStatus status;
    bool joins;
    const char* notice;  // nullptr: none
  };
  const Case cases[] = {{TournamentStatus::running, true, nullptr},
                        {TournamentStatus::lateRegistration, true, nullptr},
                        {TournamentStatus::registering, false, "TEXT.NOTSTARTED"},
                        {TournamentStatus::announced, false, "TEXT.NOTSTARTED"},
                        {TournamentStatus::completed, false, "TEXT.TOURNAMENTFINISHED"},
                        {TournamentStatus::canceled, false, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.status));
    transport->sent.clear();
    popups.clear();
    resetShared();
    auto row = scheduledTournament();
    row.status = c.status;
    engine::TournamentInfo standings;
    standings.id = 41;
    standings.players = {player(1, "a", 1, 500, 11), player(2, "b", 2, 900, 11), player(3, "c", 3, 700, 12)};
    row.tournamentInfo = standings;
    page->tournament = row;
    page->reloadTables();
    page->openTable(11);
    runUntilIdle();
    EXPECT_EQ(page->selectedTableID, 11);
    EXPECT_EQ(sent(engine::protocol::kJoinTable).size(), c.joins ? 1u : 0u);
    EXPECT_EQ(engine::TournamentSpectator::shared().isSpectating(11), c.joins);
    ASSERT_EQ(popups.size(), c.notice ? 1u : 0u);
    if (c.notice) {
      EXPECT_EQ(popups[0].text, engine::clean(c.notice));
    }
    // A table of one player is not worth watching; a table no longer listed is ignored.
    page->openTable(12);
    page->openTable(99);
    runUntilIdle();
    EXPECT_EQ(sent(engine::protocol::kJoinTable).size(), c.joins ? 1u : 0u);
    EXPECT_EQ(page->selectedTableID, 12);
  }
}

}  // namespace
}  // namespace app
