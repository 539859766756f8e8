#pragma once
// The plain models of the spell views: where a picture comes from, a spell row of the chooser
// with its state, the chooser's observed data, and one spell use as the spell-used card shows
// it. The views never reach the engine; whoever shows them converts the engine's records into
// these and hears the user through the closures held here.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "bounty/BountyPlayer.h"
#include "platform/declarative/Observation.h"
#include "platform/runloop/Published.h"
#include "platform/ui/Image.h"

namespace app {

// A random 128-bit identity, drawn fresh for each value that asks for one.
struct SpellUUID {
  std::array<uint64_t, 2> bits{};
  static SpellUUID random();
  friend bool operator==(const SpellUUID&, const SpellUUID&) = default;
};

struct Spell {
  struct Inactive {
    std::string label;  // why it cannot be used ("Used", "Taken away", ...)
    friend bool operator==(const Inactive&, const Inactive&) = default;
  };
  struct Available {
    friend bool operator==(const Available&, const Available&) = default;
  };
  struct Active {
    friend bool operator==(const Active&, const Active&) = default;
  };
  // Equal when the same case and, for inactive, the same label.
  using State = std::variant<Inactive, Available, Active>;

  // Draws its own uniqueID: two spells built from the same record are two rows.
  Spell(std::string title, int64_t id, State state, ui::ImagePtr image)
      : title(std::move(title)),
        uniqueID(SpellUUID::random()),
        id(id),
        state(std::move(state)),
        image(std::move(image)) {}

  std::string title;
  SpellUUID uniqueID;
  int64_t id = 0;  // the engine's spell id, handed to onUse
  State state;
  ui::ImagePtr image;

  bool isAvailable() const { return std::holds_alternative<Available>(state); }
  bool isActive() const { return std::holds_alternative<Active>(state); }
  // The inactive label; empty for the other states.
  std::string inactiveLabel() const;
};

// What one chooser shows. Assigning `spells` redraws the chooser; `playerData` shows at the
// next redraw only.
class SpellChooserViewData : public declarative::ObservableObject {
 public:
  SpellChooserViewData(std::vector<Spell> spells, std::optional<std::string> playerData,
                       std::function<void(int64_t)> onUse)
      : spells(std::move(spells)), playerData(std::move(playerData)), onUse(std::move(onUse)) {
    publishes(this->spells);
  }

  runloop::Published<std::vector<Spell>> spells;
  std::optional<std::string> playerData;
  std::function<void(int64_t)> onUse;
};

struct RowData {
  struct Row {
    std::string left;
    std::string right;
    bool accented = false;
  };
  std::vector<Row> rows;
};

struct BlockData {
  struct Single {
    std::string title;
    std::string content;
  };
  struct Multiple {
    std::string description;
    std::string users;  // the names, joined with ", "
  };
  using BlockType = std::variant<Single, Multiple>;
  ui::ImagePtr blockImage;
  BlockType type;
};

struct UsedSpell {
  struct Target {
    BountyPlayer target;
    ui::ImagePtr variantImage;
  };
  struct TargetBlocked {
    BountyPlayer target;
    ui::ImagePtr variantImage;
    ui::ImagePtr mutedVariant;
  };
  struct NoTarget {};
  using CastType = std::variant<Target, TargetBlocked, NoTarget>;

  ui::ImagePtr largeImage;
  BountyPlayer caster;
  CastType type;
  std::string description;
  RowData rowData;
  std::optional<BlockData> blockData;
};

// Three spells for design-time pictures: available, active and used.
const std::vector<Spell>& sampleSpells();

}  // namespace app
