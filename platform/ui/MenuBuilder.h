#pragma once
// The menu bar the application delegate may trim. The desktop host shows no menu bar, so the
// builder only records the menus and what the delegate removed from them.

#include <string>
#include <vector>

namespace ui {

enum class MenuSystem { main, context };

enum class MenuIdentifier { application, file, edit, format, view, window, help };

class MenuBuilder {
 public:
  // The platform's default menus for the system: the whole bar for the main system, the edit
  // menu for a context menu.
  explicit MenuBuilder(MenuSystem system);

  MenuSystem system() const { return system_; }
  const std::vector<MenuIdentifier>& menus() const { return menus_; }
  bool contains(MenuIdentifier m) const;
  // Removing a menu that is not there changes nothing but is still recorded.
  void remove(MenuIdentifier m);
  const std::vector<MenuIdentifier>& removedMenus() const { return removed_; }

  static std::string name(MenuIdentifier m);

 private:
  MenuSystem system_;
  std::vector<MenuIdentifier> menus_;
  std::vector<MenuIdentifier> removed_;
};

}  // namespace ui
