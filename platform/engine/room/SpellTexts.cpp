#include "platform/engine/room/SpellTexts.h"

#include "platform/engine/BountySpellVariant.h"

namespace engine::room {

namespace {

struct SpellText {
  BountySpellVariant variant;
  const char* title;
  const char* description;
  const char* titleDe;
  const char* descriptionDe;
};

constexpr SpellText kTexts[] = {
    {BountySpellVariant::doubleBounty, "Double Bounty",
     "The next bounty you win counts twice. Cast it before a big hand.", "Doppeltes Kopfgeld",
     "Das nächste Kopfgeld, das du gewinnst, zählt doppelt. Wirke ihn vor einer großen Hand."},
    {BountySpellVariant::shield, "Shield", "Protects you from the next spell cast at you: it has no effect on you.",
     "Schild", "Schützt dich vor dem nächsten Zauber, der auf dich gewirkt wird: er bleibt ohne Wirkung."},
    {BountySpellVariant::extraTime, "Extra Time", "Gives you more time to act in this hand.", "Extrazeit",
     "Gibt dir in dieser Hand mehr Zeit zum Handeln."},
    {BountySpellVariant::reveal, "Reveal", "Shows you one card of an opponent's hand.", "Aufdecken",
     "Zeigt dir eine Karte aus der Hand eines Gegners."},
    {BountySpellVariant::freeze, "Freeze", "Keeps the blinds of your table from rising for one level.", "Einfrieren",
     "Hält die Blinds deines Tisches eine Stufe lang an."},
    {BountySpellVariant::robAPlayer, "Rob a Player", "Choose a player at your table and take a share of their bounty.",
     "Spieler berauben", "Wähle einen Spieler an deinem Tisch und nimm dir einen Teil seines Kopfgelds."},
    {BountySpellVariant::block, "Block", "Stops the next spell cast at your table.", "Blocken",
     "Hält den nächsten Zauber auf, der an deinem Tisch gewirkt wird."},
    {BountySpellVariant::jackpotBoost, "Jackpot Boost", "Raises the prize of the next jackpot you win.",
     "Jackpot-Boost", "Erhöht den Preis des nächsten Jackpots, den du gewinnst."},
    {BountySpellVariant::mystery, "Mystery", "Turns into a spell of a kind chosen at random when you cast it.",
     "Mysterium", "Wird beim Wirken zu einem zufällig gewählten Zauber."},
};

}  // namespace

foundation::Json bountySpellTextsJson() {
  foundation::Json list = foundation::Json::array();
  for (const auto& t : kTexts) {
    list.push_back(foundation::Json{
        {"variant", static_cast<int>(t.variant)},
        {"texts",
         foundation::Json::array(
             {foundation::Json{{"languageCode", "en"}, {"title", t.title}, {"description", t.description}},
              foundation::Json{{"languageCode", "de"}, {"title", t.titleDe}, {"description", t.descriptionDe}}})}});
  }
  return list;
}

}  // namespace engine::room
