/*
 * Draws the spell-used card from a UsedSpell and works out the height it needs. The body stacks
 * the picture, the players, the description, the fact rows, the block section and the button, in
 * that order. The height is added up by hand from the same parts, so a change to a size or spacing
 * in the body has to be repeated there. Both read showBlocked, which the owner sets before asking
 * for either again.
 */
#include "bounty/spellviews/SpellUsedView.h"

#include "platform/declarative/Elements.h"
#include "platform/design/Colors.h"
#include "platform/design/Fonts.h"
#include "ui/ActiveButtonStyle.h"

namespace app {

namespace {

using namespace declarative;

// A remote picture is not fetched here; its placeholder stands in.
ui::ImagePtr pictureOf(const ImageType& image) {
  if (const auto* local = std::get_if<ImageType::Local>(&image.value)) return local->image;
  return std::get<ImageType::Remote>(image.value).placeHolder;
}

// The fixed width of 96 keeps both players' columns equal whatever the length of their names, and
// a name is held to one line.
Node player(const BountyPlayer& p, const char* id) {
  return VStack(
             HorizontalAlignment::center, 2,
             {Image(pictureOf(p.image)).resizable().scaledToFit().frame(SpellUsedView::kAvatar, SpellUsedView::kAvatar),
              Text(p.name).font(design::appCaption()).foregroundColor(design::Colors::primaryText()).lineLimit(1),
              Text(p.chipsString).font(design::appCaption()).foregroundColor(design::Colors::secondaryText())})
      .frame(96, std::nullopt)
      .accessibilityIdentifier(id);
}

}  // namespace

// With NoTarget neither branch below adds anything, so the caster stands alone in the row.
Node SpellUsedView::body() const {
  std::vector<Node> cast{player(spell.caster, "spellUsed.caster")};
  if (const auto* t = std::get_if<UsedSpell::Target>(&spell.type)) {
    cast.push_back(Image(t->variantImage).resizable().scaledToFit().frame(28, 28));
    cast.push_back(player(t->target, "spellUsed.target"));
  } else if (const auto* b = std::get_if<UsedSpell::TargetBlocked>(&spell.type)) {
    // The picture and its identifier switch together, which lets the two stages be told apart from
    // outside.
    cast.push_back(Image(showBlocked ? b->mutedVariant : b->variantImage)
                       .resizable()
                       .scaledToFit()
                       .frame(28, 28)
                       .accessibilityIdentifier(showBlocked ? "spellUsed.muted" : "spellUsed.variant"));
    cast.push_back(player(b->target, "spellUsed.target"));
  }

  std::vector<Node> stack{Image(spell.largeImage).resizable().scaledToFit().frame(kLargeImage, kLargeImage),
                          HStack(VerticalAlignment::center, 8, std::move(cast)),
                          Text(spell.description)
                              .font(design::appCaption())
                              .foregroundColor(design::Colors::primaryText())
                              .multilineTextAlignment(HorizontalAlignment::center)
                              .lineLimit(2)
                              .accessibilityIdentifier("spellUsed.description")};
  // Each row has a fixed height, which lets the card's height be found by counting rows.
  for (const auto& row : spell.rowData.rows)
    stack.push_back(
        HStack(VerticalAlignment::center, 4,
               {Text(row.left).font(design::appCaption()).foregroundColor(design::Colors::secondaryText()), Spacer(4),
                Text(row.right)
                    .font(design::appCaption().withWeight(ui::FontWeight::bold))
                    .foregroundColor(row.accented ? design::Colors::accentText() : design::Colors::primaryText())})
            .frame(std::nullopt, kRowHeight)
            .accessibilityIdentifier("spellUsed.row"));
  // Both conditions are needed: a card with block data stays without the section until the reveal,
  // and one without block data has nothing to read here.
  if (spell.blockData && showBlocked) {
    std::vector<Node> block{
        ZStack({Divider(), Image(spell.blockData->blockImage).resizable().frame(44, 44)}).frame(std::nullopt, 50)};
    if (const auto* single = std::get_if<BlockData::Single>(&spell.blockData->type)) {
      block.push_back(Text(single->title)
                          .font(design::appCaption().withWeight(ui::FontWeight::bold))
                          .foregroundColor(design::Colors::primaryText()));
      block.push_back(
          Text(single->content).font(design::appCaption()).foregroundColor(design::Colors::secondaryText()));
    } else {
      // Only Single and Multiple exist in BlockType, so after the failed check this get cannot
      // throw.
      const auto& multiple = std::get<BlockData::Multiple>(spell.blockData->type);
      block.push_back(Text(multiple.description)
                          .font(design::appCaption().withWeight(ui::FontWeight::bold))
                          .foregroundColor(design::Colors::primaryText()));
      block.push_back(Text(multiple.users).font(design::appCaption()).foregroundColor(design::Colors::secondaryText()));
    }
    stack.push_back(
        VStack(HorizontalAlignment::center, 4, std::move(block)).accessibilityIdentifier("spellUsed.block"));
  }
  // The handler takes a copy of the closure, not this, because the button can be tapped after the
  // view value that built it is gone.
  auto okay = onOkay;
  stack.push_back(Button(
                      [okay] {
                        if (okay) okay();
                      },
                      Text("Okay").frame(90, 36))
                      .buttonStyle(ActiveButtonStyle{2, 90})
                      .accessibilityIdentifier("spellUsed.okay"));
  return popupBackground(VStack(HorizontalAlignment::center, 8, std::move(stack)).padding(Edge::horizontal, 12), 12);
}

// Text is given fixed allowances and is not measured: 36 for the name and chips under the avatar,
// 32 for the description's two lines. The 8s are the outer stack's spacing, and the last 36 is the
// button. The fixed part comes to 292. Each row adds 22 plus 8, so two rows make 352, and a
// revealed block adds 114 for 466.
double SpellUsedView::height() const {
  double h = 12 + kLargeImage + 8 + (kAvatar + 36) + 8 + 32 + 8 + 36 + 12;
  h += static_cast<double>(spell.rowData.rows.size()) * (kRowHeight + 8);
  // The picture band of 50, a title of 16 and a text of 32, with the block's own spacing of 4
  // between them and 8 to the next part.
  if (spell.blockData && showBlocked) h += 50 + 4 + 16 + 4 + 32 + 8;
  return h;
}

}  // namespace app
