#pragma once
// How a table window reaches its spell chooser: the table asks the factory the application
// installs for a menu over its root view, reloads it with the table whenever the user's spells
// may have changed, and shows or hides it; the menu hands back the id of the spell the user
// uses. Header only, so the table links nothing of the spell views.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/ui/View.h"

namespace engine {
class ActiveTableModel;
struct SpellUse;
}

namespace app {

class TableSpellMenu {
 public:
  virtual ~TableSpellMenu() = default;
  // The user's own spells at the table.
  virtual void reload(const engine::ActiveTableModel& table) = 0;
  virtual void show() = 0;
  virtual void hide() = 0;
  virtual bool isShowing() const = 0;
  // The card of a spell just cast at the table, for every player there.
  virtual void showUsed(const engine::SpellUse& use) = 0;
  std::function<void(int64_t spellId)> onTappedSpell;
};

using TableSpellMenuFactory = std::function<std::shared_ptr<TableSpellMenu>(const std::shared_ptr<ui::View>& host)>;

// Empty until the application installs one: the table then has no spell menu.
inline TableSpellMenuFactory& tableSpellMenuFactory() {
  static TableSpellMenuFactory factory;
  return factory;
}

}  // namespace app
