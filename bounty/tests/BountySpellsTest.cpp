#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bounty/BountyPlayer.h"
#include "bounty/BountySpells.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Skin.h"
#include "platform/engine/table/ActiveTableModel.h"
#include "platform/ui/Image.h"

namespace app {
namespace {

using engine::BountySpellVariant;
using engine::PlayerSpellState;

engine::PlayerSpell earned(BountySpellVariant v, PlayerSpellState s) { return {static_cast<int>(v), s, {}}; }

std::string describe(const Spell& s) {
  if (s.isAvailable()) return s.title + ":USE";
  if (s.isActive()) return s.title + ":ACTIVE";
  return s.title + ":" + s.inactiveLabel();
}

class BountySpellsTest : public ::testing::Test {
 protected:
  BountySpellsTest() {
    engine::SessionManager::shared().resetForTesting();
    engine::Localisation::shared().setTablesForTesting({{"SPELL.SHIELD", "Shield"},
                                                        {"SPELL.ROB", "Rob a Player"},
                                                        {"SPELL.FREEZE", "Freeze"},
                                                        {"SPELL.REVEAL", "Reveal"},
                                                        {"SPELL.BLOCK", "Block"},
                                                        {"SPELL.MYSTERY", "Mystery"},
                                                        {"SPELL.EXTRATIME", "Extra Time"},
                                                        {"SPELL.DOUBLEBOUNTY", "Double"}});
  }
  ~BountySpellsTest() override {
    engine::SessionManager::shared().resetForTesting();
    engine::Localisation::shared().reload();
  }
  // One spell in each of the eight states, in the engine's order of states, reversed, so the
  // sort has work to do; two of the same rank show that the room's order is kept.
  engine::TournamentPlayer everyState() const {
    engine::TournamentPlayer p;
    p.id = 7;
    p.allEarnedSpells = {earned(BountySpellVariant::mystery, PlayerSpellState::disabled),
                         earned(BountySpellVariant::shield, PlayerSpellState::usedSB),
                         earned(BountySpellVariant::robAPlayer, PlayerSpellState::usedBB),
                         earned(BountySpellVariant::freeze, PlayerSpellState::wasted),
                         earned(BountySpellVariant::reveal, PlayerSpellState::takenAway),
                         earned(BountySpellVariant::block, PlayerSpellState::used),
                         earned(BountySpellVariant::extraTime, PlayerSpellState::active),
                         earned(BountySpellVariant::doubleBounty, PlayerSpellState::available),
                         earned(BountySpellVariant::shield, PlayerSpellState::available)};
    return p;
  }
};

TEST_F(BountySpellsTest, RowsComeInTheFixedOrderOfStatesWithTheirLabels) {
  struct Case {
    bool showsAvailable;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {true,
       {"Double:USE", "Shield:USE", "Extra Time:ACTIVE", "Rob a Player:UsedBB", "Shield:UsedSB", "Block:Used",
        "Freeze:Wasted", "Reveal:Taken away", "Mystery:Disabled"}},
      // Away from the user's own table nothing can be cast.
      {false,
       {"Double:Available", "Shield:Available", "Extra Time:ACTIVE", "Rob a Player:UsedBB", "Shield:UsedSB",
        "Block:Used", "Freeze:Wasted", "Reveal:Taken away", "Mystery:Disabled"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> rows;
    for (const auto& s : bountySpells(everyState(), c.showsAvailable)) rows.push_back(describe(s));
    EXPECT_EQ(rows, c.rows) << "showsAvailable " << c.showsAvailable;
  }
}

TEST_F(BountySpellsTest, IdsAreTheRoomsSpellIdsAndPicturesFollowTheState) {
  auto spells = bountySpells(everyState(), true);
  ASSERT_EQ(spells.size(), 9u);
  EXPECT_EQ(spells[0].id, 0);  // double bounty: the kind at position 2
  EXPECT_EQ(spells[1].id, 1);  // shield
  EXPECT_EQ(spells[3].id, 5);  // rob a player
  EXPECT_EQ(spells[0].image, ui::Image::named(engine::imageName(BountySpellVariant::doubleBounty, 0)));
  EXPECT_EQ(spells[2].image, ui::Image::named(engine::imageName(BountySpellVariant::extraTime, 2)));
  EXPECT_EQ(spells[5].image, ui::Image::named(engine::imageName(BountySpellVariant::block, 1)));
  for (const auto& s : spells) EXPECT_TRUE(s.image) << s.title;
}

TEST_F(BountySpellsTest, TheSameRecordTwiceGivesTwoRowsEqualButForTheirIdentity) {
  auto a = bountySpells(everyState(), true);
  auto b = bountySpells(everyState(), true);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_FALSE(a[i].uniqueID == b[i].uniqueID);
    EXPECT_EQ(a[i].id, b[i].id);
    EXPECT_EQ(a[i].state, b[i].state);
    EXPECT_EQ(a[i].title, b[i].title);
  }
}

TEST_F(BountySpellsTest, StatesAreEqualBySameCaseAndLabel) {
  Spell::State used = Spell::Inactive{"Used"};
  EXPECT_EQ(used, (Spell::State{Spell::Inactive{"Used"}}));
  EXPECT_NE(used, (Spell::State{Spell::Inactive{"Wasted"}}));
  EXPECT_NE(used, (Spell::State{Spell::Available{}}));
  EXPECT_NE(used, (Spell::State{Spell::Active{}}));
  EXPECT_EQ((Spell::State{Spell::Available{}}), (Spell::State{Spell::Available{}}));
  EXPECT_NE((Spell::State{Spell::Available{}}), (Spell::State{Spell::Active{}}));
}

TEST_F(BountySpellsTest, TitlesComeFromTheSettingsInTheActiveLanguageElseTheFirstElseTheKindsText) {
  engine::Setting setting;
  setting.raw = foundation::Json::parse(R"({"bountySpellTexts": [
      {"variant": 3, "texts": [{"languageCode": "en", "title": "Aegis"}, {"languageCode": "fr", "title": "Bouclier"}]},
      {"variant": 7, "texts": [{"languageCode": "de", "title": "Raub"}]},
      {"variant": 5, "texts": [{"languageCode": "de", "title": ""}]},
      {"variant": 6, "texts": []}]})");
  engine::SessionManager::shared().setSetting(setting);
  engine::Localisation::shared().setLanguage("de");
  EXPECT_EQ(spellTexts(BountySpellVariant::shield), "Aegis") << "no German text: the first";
  EXPECT_EQ(spellTexts(BountySpellVariant::robAPlayer), "Raub");
  EXPECT_EQ(spellTexts(BountySpellVariant::reveal), engine::text(BountySpellVariant::reveal)) << "an empty title";
  EXPECT_EQ(spellTexts(BountySpellVariant::freeze), engine::text(BountySpellVariant::freeze)) << "no texts";
  EXPECT_EQ(spellTexts(BountySpellVariant::block), engine::text(BountySpellVariant::block)) << "no entry";
  engine::Localisation::shared().setLanguage("en");
}

TEST_F(BountySpellsTest, TheUsersSpellsAtATableAreTheirsOnlyAndNoneAtACashTable) {
  engine::UserModel me;
  me.id = 7;
  engine::SessionManager::shared().setUser(me);
  engine::ActiveTableModel cash(1);
  EXPECT_TRUE(mySpells(cash).empty());

  engine::ActiveTableModel table(2);
  table.tournamentInfo = engine::TournamentInfo{};
  engine::TournamentPlayer other;
  other.id = 8;
  other.allEarnedSpells = {earned(BountySpellVariant::block, PlayerSpellState::available)};
  table.tournamentInfo->players = {other};
  EXPECT_TRUE(mySpells(table).empty()) << "not among the players";

  table.tournamentInfo->players.push_back(everyState());
  auto mine = mySpells(table);
  ASSERT_EQ(mine.size(), 9u);
  EXPECT_TRUE(mine[0].isAvailable()) << "the user's own spells can be cast";
}

TEST_F(BountySpellsTest, APlayersPictureIsTheDefaultAvatarOrAnAddressUnderTheSkinsBase) {
  engine::Skin::shared().imageBaseUrl = "https://b/";
  struct Case {
    std::string path;
    std::string url;  // empty: the local default avatar
  };
  const Case cases[] = {
      {"", ""}, {"123.png", "https://b/avatar/123.png"}, {"avatars/123.png", "https://b/avatars/123.png"}};
  for (const auto& c : cases) {
    engine::BountySpellPlayerModel m;
    m.id = 3;
    m.name = "Mira";
    m.chips = 1234567;
    m.avatarPath = c.path;
    m.immunity = true;
    auto p = makeBountyPlayer(m);
    EXPECT_EQ(p.chipsString, "1,234,567");
    EXPECT_TRUE(p.usedImmunity);
    EXPECT_FALSE(p.InvolvedInSpellExecution);
    if (c.url.empty()) {
      ASSERT_TRUE(std::holds_alternative<ImageType::Local>(p.image.value)) << c.path;
    } else {
      ASSERT_TRUE(std::holds_alternative<ImageType::Remote>(p.image.value)) << c.path;
      EXPECT_EQ(std::get<ImageType::Remote>(p.image.value).url, c.url);
      EXPECT_TRUE(std::get<ImageType::Remote>(p.image.value).placeHolder);
    }
  }
  engine::Skin::shared().resetToDefault();
}

}  // namespace
}  // namespace app
