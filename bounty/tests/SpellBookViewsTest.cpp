#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bounty/BountyTournamentSpellViews.h"
#include "bounty/SpellBookViews.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/room/SpellTexts.h"
#include "platform/ui/Image.h"
#include "ui/testing/ComponentWindowTest.h"

namespace app {
namespace {

using engine::BountySpellVariant;
using foundation::Json;

Json text(const char* language, const char* title, const char* description) {
  return Json{{"languageCode", language}, {"title", title}, {"description", description}};
}
Json entry(BountySpellVariant v, Json texts) { return Json{{"variant", static_cast<int>(v)}, {"texts", texts}}; }

class SpellBookViewsTest : public testing::ComponentWindowTest {
 protected:
  SpellBookViewsTest() {
    engine::SessionManager::shared().resetForTesting();
    window->layoutIfNeeded();
  }
  ~SpellBookViewsTest() override {
    engine::Localisation::shared().setLanguage("en");
    engine::SessionManager::shared().resetForTesting();
  }
  static void settingsWith(Json spellTexts) {
    engine::SessionManager::shared().setSetting(engine::Setting::fromJson(Json{{"bountySpellTexts", spellTexts}}));
  }
  static Json threeSpells() {
    return Json::array({entry(BountySpellVariant::shield, Json::array({text("en", "Shield", "Keeps a spell off you."),
                                                                       text("de", "Schild", "Hält einen Zauber ab.")})),
                        entry(BountySpellVariant::freeze, Json::array({text("en", "Freeze", "Holds the blinds.")})),
                        entry(BountySpellVariant::mystery, Json::array())});
  }
  void settle() {
    runUntilIdle();
    advance(1.0);
    window->layoutIfNeeded();
  }
  bool clickRow(SpellBookDescriptionView& book, int row) {
    auto cell = book.tblView->cellForRow(ui::IndexPath{0, row});
    return cell && gen->click(*cell);
  }
};

TEST_F(SpellBookViewsTest, RowsTakeTheActiveLanguageElseTheFirstTextElseNothing) {
  struct Case {
    const char* language;
    const char* shieldTitle;
    const char* shieldText;
  };
  for (const Case& c :
       {Case{"de", "Schild", "Hält einen Zauber ab."}, Case{"en", "Shield", "Keeps a spell off you."}}) {
    engine::Localisation::shared().setLanguage(c.language);
    settingsWith(threeSpells());
    auto book = ui::View::make<SpellBookDescriptionView>(false, window);
    // Freeze has English only; the mystery spell no texts: its title is the client's own.
    const std::vector<SpellDescriptionViewModel> rows{
        {BountySpellVariant::shield, c.shieldTitle, c.shieldText},
        {BountySpellVariant::freeze, "Freeze", "Holds the blinds."},
        {BountySpellVariant::mystery, engine::text(BountySpellVariant::mystery), ""}};
    EXPECT_EQ(book->descriptions(), rows) << c.language;
  }
}

TEST_F(SpellBookViewsTest, TheBookListsTheSettingsSpellsAndHandsOnTheChosenOne) {
  settingsWith(threeSpells());
  auto book = ui::View::make<SpellBookDescriptionView>(false, window);
  // Read once: later settings do not change a book already made.
  settingsWith(Json::array());
  std::vector<SpellDescriptionViewModel> chosen;
  book->onTapSpell = [&](const SpellDescriptionViewModel& m) { chosen.push_back(m); };

  book->closeTapped();  // not showing: nothing to close
  EXPECT_FALSE(book->isShowing());
  book->show();
  settle();
  ASSERT_TRUE(book->isShowing());
  EXPECT_EQ(book->tblView->frame().height(), SpellBookDescriptionView::kTableHeight);
  ASSERT_EQ(book->tblView->numberOfRows(0), 3);
  EXPECT_EQ(book->tblView->rectForRow(ui::IndexPath{0, 1}).height(), SpellBookDescriptionView::kRowHeight);
  auto first = std::dynamic_pointer_cast<SpellDescriptionCell>(book->tblView->cellForRow(ui::IndexPath{0, 0}));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->titleLabel->text(), "Shield");
  EXPECT_EQ(first->spellImageView->image(), ui::Image::named(engine::imageName(BountySpellVariant::shield, 0)));
  EXPECT_TRUE(first->spellImageView->image());
  EXPECT_EQ(book->header->titleLabel->text(), "SPELL BOOK LEGEND");
  EXPECT_TRUE(book->header->bookIconView->image());

  ASSERT_TRUE(clickRow(*book, 1));
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(chosen[0], (SpellDescriptionViewModel{BountySpellVariant::freeze, "Freeze", "Holds the blinds."}));

  ASSERT_TRUE(gen->tapById(SpellBookDescriptionView::kCloseButtonId));
  advance(SpellBookDescriptionView::kHideDuration + 0.05);
  EXPECT_FALSE(book->isShowing());
  EXPECT_FALSE(book->superview());
}

TEST_F(SpellBookViewsTest, ABookWithoutSettingsIsEmpty) {
  auto book = ui::View::make<SpellBookDescriptionView>(false, window);
  EXPECT_TRUE(book->spells.empty());
  EXPECT_EQ(book->numberOfRows(*book->tblView, 0), 0);
}

TEST_F(SpellBookViewsTest, TheDetailShowsTheSpellAndOkayClosesIt) {
  auto detail = ui::View::make<SpellBookDetailDescriptionView>(false, window);
  detail->okayTapped();  // not showing: nothing happens
  detail->configure({BountySpellVariant::reveal, "Reveal", "Shows you a card."});
  settle();
  ASSERT_TRUE(detail->isShowing());
  EXPECT_EQ(detail->titleLabel->text(), "Reveal");
  EXPECT_EQ(detail->descLabel->text(), "Shows you a card.");
  EXPECT_TRUE(detail->spellImageView->image());
  // Configured again while showing: the new spell replaces the old one.
  detail->configure({BountySpellVariant::block, "Block", "Stops the next spell."});
  EXPECT_EQ(detail->descLabel->text(), "Stops the next spell.");
  EXPECT_EQ(detail->okButton->currentTitle(), "Okay");
  ASSERT_TRUE(gen->tapById(SpellBookDetailDescriptionView::kOkayButtonId));
  advance(SpellBookDetailDescriptionView::kHideDuration + 0.05);
  EXPECT_FALSE(detail->isShowing());
}

TEST_F(SpellBookViewsTest, TheRoomDescribesEverySpellInEnglishAndGerman) {
  settingsWith(engine::room::bountySpellTextsJson());
  auto spells = engine::bountySpellDescriptions(*engine::SessionManager::shared().setting());
  ASSERT_EQ(spells.size(), static_cast<std::size_t>(engine::kBountySpellVariantCount - 2));
  for (const auto& s : spells) {
    ASSERT_EQ(s.texts.size(), 2u);
    EXPECT_EQ(s.texts[0].languageCode, "en");
    EXPECT_EQ(s.texts[1].languageCode, "de");
    for (const auto& t : s.texts) EXPECT_FALSE(t.title.empty() || t.description.empty());
  }
}

class TournamentSpellViewsTest : public SpellBookViewsTest {
 protected:
  std::shared_ptr<ui::View> host = ui::View::make<ui::View>();
  std::shared_ptr<BountyTournamentSpellViews> views;
  void SetUp() override {
    host->setFrame({0, 0, 800, 600});
    window->addSubview(host);
    settingsWith(threeSpells());
    views = std::make_shared<BountyTournamentSpellViews>(host);
  }
  static engine::TournamentPlayer playerWith(int64_t id, std::string name, std::vector<int> variants) {
    engine::TournamentPlayer p;
    p.id = id;
    p.name = std::move(name);
    for (int v : variants) p.allEarnedSpells.push_back(engine::PlayerSpell{v, engine::PlayerSpellState::available, ""});
    return p;
  }
};

TEST_F(TournamentSpellViewsTest, ChoosingASpellClosesTheBookAndOpensItsDetail) {
  views->showSpellBook();
  settle();
  ASSERT_TRUE(views->isSpellBookShowing());
  EXPECT_EQ(views->spellView()->superview(), host.get());
  ASSERT_TRUE(clickRow(*views->spellView(), 0));
  advance(0.35);
  window->layoutIfNeeded();
  EXPECT_FALSE(views->isSpellBookShowing());
  EXPECT_FALSE(views->spellView()->superview());
  ASSERT_TRUE(views->spellDetailView()->isShowing());
  EXPECT_EQ(views->spellDetailView()->titleLabel->text(), "Shield");
  // The same book comes back on the next opening.
  auto book = views->spellView();
  views->showSpellBook();
  EXPECT_EQ(views->spellView(), book);
  EXPECT_TRUE(views->isSpellBookShowing());
}

TEST_F(TournamentSpellViewsTest, APlayersMenuShowsTheirSpellsUnderTheirName) {
  const int shield = static_cast<int>(BountySpellVariant::shield);
  views->showSpellMenu(playerWith(100, "Bot 0", {shield, static_cast<int>(BountySpellVariant::reveal)}));
  settle();
  ASSERT_TRUE(views->isSpellMenuShowing());
  const auto& menu = views->spellMenuView();
  ASSERT_TRUE(menu->spellMenu);
  EXPECT_EQ(menu->spellMenu->data->playerData, std::optional<std::string>("Bot 0"));
  ASSERT_EQ(menu->spellMenu->data->spells.get().size(), 2u);
  // A castable spell of another player reads as available, never as one to use.
  EXPECT_TRUE(std::holds_alternative<Spell::Inactive>(menu->spellMenu->data->spells.get()[0].state));

  // Another player with the same spells: the list is kept, the name follows.
  menu->hide();
  settle();
  views->showSpellMenu(playerWith(101, "Bot 1", {shield, static_cast<int>(BountySpellVariant::reveal)}));
  EXPECT_EQ(menu->spellMenu->data->playerData, std::optional<std::string>("Bot 1"));
  EXPECT_TRUE(views->isSpellMenuShowing());
}

}  // namespace
}  // namespace app
