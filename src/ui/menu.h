// The menu bar of a window: items numbered from 1001 in the order of creation (submenus too),
// submenus, separators, disabled items and "&" hot keys; pull-down menus driven by the keyboard
// and the mouse. While an item is highlighted its status-line text, if it has one, is shown in
// the first part of its window's status bar.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kx::ui {

class LDialog;
class LMenu;
class Screen;
struct LMenuItem;

using MenuAction = std::function<void(LMenuItem&, LDialog&)>;

struct LMenuItem {
  LMenu* oParent = nullptr;
  int nSequence = 0;       // the command number
  std::string cPrompt;     // CP850, "&" before the hot-key letter
  std::string cMessage;    // CP850 status-line text shown while highlighted ("" for none)
  MenuAction bAction;      // empty for a submenu or an item without action
  std::vector<std::unique_ptr<LMenuItem>> items;  // the submenu's items
  bool submenu = false;
  bool lSeparator = false;  // a separator line follows the item
  bool enabled = true;
  int cargo = 0;

  void enable() { enabled = true; }
  void disable() { enabled = false; }
  bool lSubMenu() const { return submenu; }
  bool lEnable() const { return enabled; }
  // The caption without "&", and its hot-key letter (upper case; 0 for none).
  std::string caption() const;
  char hot_key() const;
};

// The attributes a menu is drawn in.
struct MenuColours {
  unsigned char item = 0x70, selected = 0x1F, hot = 0x74, selected_hot = 0x1E, disabled = 0x78,
                border = 0x70;
};

// The colours of a menu colour string of six pairs, in this order: items, the highlighted item,
// the hot-key letter, the hot-key letter of the highlighted item, disabled items, the frame of
// the pull-downs. A missing or empty pair keeps the default.
MenuColours menu_colours(std::string_view colours);

class LMenu {
 public:
  // The default colours.
  static constexpr unsigned char kBarAttr = MenuColours{}.item, kHotAttr = MenuColours{}.hot,
                                 kSelectedAttr = MenuColours{}.selected,
                                 kSelectedHotAttr = MenuColours{}.selected_hot,
                                 kDisabledAttr = MenuColours{}.disabled;

  explicit LMenu(LDialog& window) : oParent(window) {}

  MenuColours colours;

  LMenuItem& subMenu(std::string caption);
  LMenuItem& menuItem(std::string caption, MenuAction action = {}, bool enabled = true);
  void endMenu();
  void separator();
  // Ends the building and shows the bar.
  void create();
  bool created() const { return created_; }

  LDialog& window() { return oParent; }
  const std::vector<std::unique_ptr<LMenuItem>>& aItem() const { return items_; }
  int nCount = 1000;
  // The item with command number `id`, submenus searched depth first; nullptr if none.
  LMenuItem* find(int id);

  // The bar on the menu row.
  void draw(Screen& screen) const;
  // Which top-level item a click on column `col` of the bar hits (-1: none).
  int bar_item_at(int col) const;
  // The top-level item whose hot key is `letter` (-1: none).
  int bar_item_for(char letter) const;
  // Runs the pull-down menus from top-level item `index` until an item is chosen (its command
  // number) or the menus are left (0). A letter chooses the item of a pull-down with that hot
  // key; when several items share it, each press moves to the next of them instead.
  int pull_down(Screen& screen, int index);

 private:
  std::vector<std::unique_ptr<LMenuItem>>& level();
  int bar_left(int index) const;

  LDialog& oParent;
  std::vector<std::unique_ptr<LMenuItem>> items_;
  std::vector<LMenuItem*> open_;  // the submenus being built
  bool created_ = false;
};

}  // namespace kx::ui
