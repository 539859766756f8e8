/*
 * Builds the chooser's node tree from the shared data: an optional player line, then one row a
 * spell, on the popup background. Reading the spells through observe is what ties a redraw to
 * their assignment. A tap goes from the row's button to the data's onUse with the spell's id.
 */
#include "bounty/spellviews/SpellChooserView.h"

#include "platform/declarative/Elements.h"
#include "platform/design/Fonts.h"
#include "ui/ActiveButtonStyle.h"

namespace app {

// The last line relies on the two checks above it: only Inactive is left, so std::get cannot
// throw.
std::string SpellChooserView::buttonTitle(const Spell::State& state) {
  if (std::holds_alternative<Spell::Available>(state)) return "USE";
  if (std::holds_alternative<Spell::Active>(state)) return "ACTIVE";
  return std::get<Spell::Inactive>(state).label;
}

declarative::Node SpellChooserView::body() const {
  using namespace declarative;
  // The buttons hold the data weakly, so a tap that comes after the data is gone does nothing.
  std::weak_ptr<SpellChooserViewData> weakData = data;
  const auto& spells = observe(*data).spells.get();

  auto row = [weakData](const Spell& spell) {
    // The id is copied out because the tap handler outlives the reference to the spell.
    const int64_t id = spell.id;
    Node button = Button(
                      [weakData, id] {
                        auto d = weakData.lock();
                        if (d && d->onUse) d->onUse(id);
                      },
                      Text(buttonTitle(spell.state)).frame(kButtonWidth, kButtonHeight))
                      .buttonStyle(ActiveButtonStyle{spell.isAvailable() ? 2 : 1, kButtonWidth})
                      .disabled(!spell.isAvailable())
                      .accessibilityIdentifier("spell.button");
    return HStack(VerticalAlignment::center, 2,
                  {Image(spell.image).resizable().scaledToFit().frame(kImageSize, kImageSize).padding(Edge::leading, 4),
                   Text(spell.title).foregroundColor(ui::Color::white()).font(design::appCaption()), Spacer(2), button})
        .padding(Edge::horizontal, 4)
        .frame(std::nullopt, kRowHeight)
        .accessibilityIdentifier("spell.row");
  };

  std::vector<Node> rows;
  for (const auto& spell : spells) rows.push_back(row(spell));

  std::vector<Node> stack;
  // Read without observe, so changing the player line does not by itself redraw.
  if (data->playerData)
    stack.push_back(Text(*data->playerData)
                        .font(design::appBody().withWeight(ui::FontWeight::bold))
                        .foregroundColor(ui::Color::white())
                        .padding(Edge::vertical, 8)
                        .accessibilityIdentifier("spell.playerData"));
  // Up to three rows join the outer stack and take its spacing of 8. From four on they sit in a
  // scroll view with no spacing, so there each row adds just its own 50.
  if (static_cast<int>(spells.size()) < kScrollFrom) {
    for (auto& r : rows) stack.push_back(std::move(r));
  } else {
    stack.push_back(
        ScrollView(Axis::vertical, {VStack(0, std::move(rows))}, true).accessibilityIdentifier("spell.scroll"));
  }
  FrameSpec flexible;
  flexible.maxHeight = infinity;
  return popupBackground(VStack(HorizontalAlignment::center, 8, std::move(stack)).frame(flexible), 12);
}

}  // namespace app
