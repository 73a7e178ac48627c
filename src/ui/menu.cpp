/*
 * Builds a window's menu tree and runs its pull-down menus on a Screen. The building calls append
 * to the current level, which is the innermost submenu still open for building, so subMenu and
 * endMenu calls nest like brackets, and every item takes the next command number from nCount. draw
 * paints the top-level bar on the menu row, with bar_left giving each caption's slot. pull_down
 * runs an event loop over a stack of popup layers, one for each open submenu, and returns the
 * chosen item's number or 0. A '&' in a caption marks its hot-key letter: caption drops it,
 * hot_key reads the letter after it and write_caption colours that letter.
 */
#include "ui/menu.h"

#include <algorithm>
#include <cctype>

#include "base/cp850.h"
#include "base/text.h"
#include "ui/colour.h"
#include "ui/frame.h"
#include "ui/keys.h"
#include "ui/screen.h"

namespace kx::ui {

// Fills the roles in order from the comma-separated pairs, so the position of a pair picks its
// role; pairs after the sixth are ignored and a pair that parse_colour_pair rejects leaves its
// role unchanged. For example, three valid pairs set item, selected and hot and leave the other
// three roles as they were.
MenuColours menu_colours(std::string_view colours) {
  MenuColours c;
  unsigned char* roles[] = {&c.item, &c.selected, &c.hot, &c.selected_hot, &c.disabled, &c.border};
  auto pairs = text::split(colours, ',');
  for (std::size_t i = 0; i < pairs.size() && i < std::size(roles); ++i) {
    if (auto attr = parse_colour_pair(pairs[i])) *roles[i] = *attr;
  }
  return c;
}

// Drops each '&' that has a character after it and keeps a '&' at the very end, so "&File" gives
// "File" and "Save&" stays "Save&".
std::string LMenuItem::caption() const {
  std::string out;
  for (std::size_t i = 0; i < cPrompt.size(); ++i) {
    if (cPrompt[i] == '&' && i + 1 < cPrompt.size()) continue;
    out += cPrompt[i];
  }
  return out;
}

// Only the first '&' counts, and 0 is returned when there is none or when it is the last
// character. The letter is upper-cased through the CP850 table so it compares equal to the letters
// that bar_item_for and pull_down upper-case the same way.
char LMenuItem::hot_key() const {
  auto amp = cPrompt.find('&');
  if (amp == std::string::npos || amp + 1 >= cPrompt.size()) return 0;
  return static_cast<char>(cp850::upper(static_cast<unsigned char>(cPrompt[amp + 1])));
}

// New items go to the top level while no submenu is open for building, and otherwise to the items
// of the innermost open submenu.
std::vector<std::unique_ptr<LMenuItem>>& LMenu::level() {
  return open_.empty() ? items_ : open_.back()->items;
}

// Appends a submenu at the current level and pushes it onto open_, so later subMenu and menuItem
// calls fill it until endMenu pops it.
LMenuItem& LMenu::subMenu(std::string caption) {
  auto item = std::make_unique<LMenuItem>();
  item->oParent = this;
  // Pre-increment: nCount starts at 1000, so the first item gets 1001. Submenus use up numbers
  // too, so the numbers of plain items can have gaps.
  item->nSequence = ++nCount;
  item->cPrompt = std::move(caption);
  item->submenu = true;
  // Taken before the unique_ptr is moved into the vector. The item lives on the heap, so the
  // reference stays valid when the vector grows.
  LMenuItem& ref = *item;
  level().push_back(std::move(item));
  open_.push_back(&ref);
  return ref;
}

LMenuItem& LMenu::menuItem(std::string caption, MenuAction action, bool enabled) {
  auto item = std::make_unique<LMenuItem>();
  item->oParent = this;
  item->nSequence = ++nCount;
  item->cPrompt = std::move(caption);
  item->bAction = std::move(action);
  item->enabled = enabled;
  LMenuItem& ref = *item;
  level().push_back(std::move(item));
  return ref;
}

// Closes the innermost submenu being built. A call made while none is open does nothing.
void LMenu::endMenu() {
  if (!open_.empty()) open_.pop_back();
}

void LMenu::create() {
  created_ = true;
  oParent.frame().refresh_bars();
}

// Marks the last item of the current level. A separator with no item before it is dropped.
// open_popup and draw_popup draw the line only when another item follows.
void LMenu::separator() {
  auto& items = level();
  if (!items.empty()) items.back()->lSeparator = true;
}

// The recursive lambda is held in a std::function so that it can call itself. The search is depth
// first, and a submenu's own number is checked before its children.
LMenuItem* LMenu::find(int id) {
  std::function<LMenuItem*(std::vector<std::unique_ptr<LMenuItem>>&)> search =
      [&](std::vector<std::unique_ptr<LMenuItem>>& items) -> LMenuItem* {
    for (auto& it : items) {
      if (it->nSequence == id) return it.get();
      if (it->submenu) {
        if (LMenuItem* found = search(it->items)) return found;
      }
    }
    return nullptr;
  };
  return search(items_);
}

// Each earlier caption takes its length plus two blanks, starting from column 1. With captions
// "File" and "Edit", item 0 starts at 1 and item 1 at 1+4+2 = 7.
int LMenu::bar_left(int index) const {
  int left = 1;
  for (int i = 0; i < index; ++i) left += static_cast<int>(items_[static_cast<std::size_t>(i)]->caption().size()) + 2;
  return left;
}

namespace {

// Writes a caption with its hot-key letter in `hot`.
void write_caption(Screen& screen, int row, int col, const LMenuItem& item, unsigned char attr,
                   unsigned char hot, bool bar) {
  // A '&' is skipped and flags the next character as hot. The !next_hot guard makes the character
  // after a skipped '&' be written even when it is another '&'.
  const std::string& p = item.cPrompt;
  int c = col;
  bool next_hot = false;
  for (std::size_t i = 0; i < p.size(); ++i) {
    if (p[i] == '&' && i + 1 < p.size() && !next_hot) {
      next_hot = true;
      continue;
    }
    // The hot attribute is used only for enabled items, so a disabled item's letter keeps the
    // disabled attribute.
    Cell cell{static_cast<unsigned char>(p[i]), next_hot && item.enabled ? hot : attr};
    // The bar flag picks put_bar for the menu row and put for the pull-downs.
    if (bar) screen.put_bar(row, c, cell);
    else screen.put(row, c, cell);
    next_hot = false;
    ++c;
  }
}

}  // namespace

// Clears the whole menu row, then writes each caption one column inside the slot given by
// bar_left, which leaves a blank on each side.
void LMenu::draw(Screen& screen) const {
  screen.write_bar(kMenuRow, 0, std::string(kCols, ' '), colours.item);
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const LMenuItem& item = *items_[i];
    int left = bar_left(static_cast<int>(i));
    write_caption(screen, kMenuRow, left + 1, item, item.enabled ? colours.item : colours.disabled,
                  colours.hot, true);
  }
}

// A slot covers its caption plus the two blanks. Column 0 and any column past the last slot give
// -1.
int LMenu::bar_item_at(int col) const {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    int left = bar_left(static_cast<int>(i));
    int width = static_cast<int>(items_[i]->caption().size()) + 2;
    if (col >= left && col < left + width) return static_cast<int>(i);
  }
  return -1;
}

// Only enabled items match, and letter is upper-cased the same way hot_key is.
int LMenu::bar_item_for(char letter) const {
  letter = static_cast<char>(cp850::upper(static_cast<unsigned char>(letter)));
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i]->enabled && items_[i]->hot_key() == letter) return static_cast<int>(i);
  }
  return -1;
}

namespace {

// One open pull-down: the items it lists, its frame rectangle, the screen layer it is drawn on,
// its highlighted index and the row of each item, where a separator takes a row of its own.
struct Popup {
  std::vector<std::unique_ptr<LMenuItem>>* items;
  const MenuColours* colours;
  int selected = 0;
  Rect area;
  int layer = 0;
  std::vector<int> rows;  // grid row of each item
};

bool selectable(const LMenuItem& it) { return it.enabled; }

// Checks up to n items, starting at from and moving by step (±1) with wraparound, and returns the
// first enabled one; when none is enabled it returns from. For example, with n = 4, from = 3 and
// step 1 it checks 3, 0, 1, 2.
int first_selectable(const Popup& p, int from, int step) {
  int n = static_cast<int>(p.items->size());
  for (int k = 0, i = from; k < n; ++k, i = (i + step + n) % n) {
    if (selectable(*(*p.items)[static_cast<std::size_t>(i)])) return i;
  }
  return from;
}

// Redraws the whole pull-down: the frame, a blank interior, then each item's row filled in its
// attribute with the caption two columns inside the frame. A submenu gets a mark in the last inner
// column, and a separator draws a line across the row below its item.
void draw_popup(Screen& screen, const Popup& p) {
  const Rect& a = p.area;
  const MenuColours& colours = *p.colours;
  auto put = [&](int r, int c, unsigned char ch, unsigned char attr) {
    screen.put(r, c, Cell{ch, attr});
  };
  const unsigned char frame = colours.border;
  for (int c = a.left + 1; c < a.right; ++c) {
    put(a.top, c, 0xC4, frame);
    put(a.bottom, c, 0xC4, frame);
  }
  for (int r = a.top + 1; r < a.bottom; ++r) {
    put(r, a.left, 0xB3, frame);
    put(r, a.right, 0xB3, frame);
    for (int c = a.left + 1; c < a.right; ++c) put(r, c, ' ', colours.item);
  }
  put(a.top, a.left, 0xDA, frame);
  put(a.top, a.right, 0xBF, frame);
  put(a.bottom, a.left, 0xC0, frame);
  put(a.bottom, a.right, 0xD9, frame);
  for (std::size_t i = 0; i < p.items->size(); ++i) {
    const LMenuItem& it = *(*p.items)[i];
    int row = p.rows[i];
    bool sel = static_cast<int>(i) == p.selected;
    // Disabled is checked first, so a highlighted disabled item is still drawn in the disabled
    // colour.
    unsigned char attr = !it.enabled ? colours.disabled : sel ? colours.selected : colours.item;
    for (int c = a.left + 1; c < a.right; ++c) put(row, c, ' ', attr);
    unsigned char hot = sel ? colours.selected_hot : colours.hot;
    write_caption(screen, row, a.left + 2, it, attr, hot, false);
    if (it.submenu) put(row, a.right - 1, 0x10, attr);  // ►
    if (it.lSeparator && i + 1 < p.items->size()) {
      put(row + 1, a.left, 0xC3, frame);
      for (int c = a.left + 1; c < a.right; ++c) put(row + 1, c, 0xC4, frame);
      put(row + 1, a.right, 0xB4, frame);
    }
  }
}

// Width is the longest caption plus 5. Height is one row per item, one more per separator that has
// an item after it, and two frame rows. Captions of 4 and 7 letters with a separator between them
// give a width of 12 and a height of 3+2 = 5.
Popup open_popup(Screen& screen, std::vector<std::unique_ptr<LMenuItem>>& items,
                 const MenuColours& colours, int top, int left) {
  Popup p{&items, &colours};
  int width = 0, height = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    width = std::max(width, static_cast<int>(items[i]->caption().size()));
    height += 1 + (items[i]->lSeparator && i + 1 < items.size() ? 1 : 0);
  }
  width += 5;  // frame, blanks, submenu mark
  height += 2;
  // Moves the box left or up so it fits on the screen. A box wider than the screen starts at
  // column 0.
  left = std::clamp(left, 0, std::max(0, kCols - width));
  top = std::clamp(top, 0, std::max(0, kRows - height));
  p.area = {top, left, top + height - 1, left + width - 1};
  int row = top + 1;
  for (std::size_t i = 0; i < items.size(); ++i) {
    p.rows.push_back(row);
    row += 1 + (items[i]->lSeparator && i + 1 < items.size() ? 1 : 0);
  }
  // The layer is opened before the first selection and the drawing, so the popup is painted onto
  // its own layer.
  p.layer = screen.open_bare_layer(p.area, Cell{' ', colours.item});
  p.selected = first_selectable(p, 0, 1);
  draw_popup(screen, p);
  return p;
}

// The items of `items` (enabled) whose hot key is `letter`, in order.
std::vector<int> with_hot_key(const std::vector<std::unique_ptr<LMenuItem>>& items, char letter) {
  std::vector<int> out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i]->enabled && items[i]->hot_key() == letter) out.push_back(static_cast<int>(i));
  }
  return out;
}

// The first part of a status bar showing the status-line text of the highlighted menu item,
// and what it showed before once the menus are left.
class StatusLine {
 public:
  // The first part's text is saved now, so restore can put back what was shown before the menus. A
  // null bar makes every call do nothing.
  explicit StatusLine(LStatusBar* bar) : bar_(bar) {
    if (bar_) saved_ = bar_->parts()[0].uText;
  }
  StatusLine(const StatusLine&) = delete;
  StatusLine& operator=(const StatusLine&) = delete;
  // Restoring in the destructor leaves the status bar as it was found on any exit from pull_down.
  ~StatusLine() { restore(); }

  void show(const LMenuItem* item) {
    if (!bar_) return;
    // No item, or an item without text, brings back the saved text instead of leaving the previous
    // item's text on the bar.
    if (!item || item->cMessage.empty()) return restore();
    // Writes only when the text differs, because show is called before every event.
    if (!showing_ || bar_->parts()[0].cText() != item->cMessage) bar_->setText(0, item->cMessage);
    showing_ = true;
  }
  void restore() {
    if (!bar_ || !showing_) return;
    bar_->parts()[0].uText = saved_;
    bar_->refresh();
    showing_ = false;
  }

 private:
  LStatusBar* bar_;
  decltype(LSBPart::uText) saved_;
  bool showing_ = false;
};

}  // namespace

// Returns 0 for an empty bar. top is the highlighted bar item, clamped into range. popups is a
// stack running from the top pull-down to the innermost submenu, and its layers are closed
// last-opened first.
int LMenu::pull_down(Screen& screen, int index) {
  if (items_.empty()) return 0;
  int top = std::clamp(index, 0, static_cast<int>(items_.size()) - 1);
  std::vector<Popup> popups;
  auto close_all = [&] {
    while (!popups.empty()) {
      screen.close_layer(popups.back().layer);
      popups.pop_back();
    }
  };
  // The status bar shown is the window's own only while no other window lies over it.
  LDialog& shown = oParent.frame().LWindowLast();
  // nullptr makes status do nothing when another window is on top or the window has no status
  // parts.
  StatusLine status(&shown == &oParent && oParent.oStatusBar && oParent.oStatusBar->has_parts()
                        ? oParent.oStatusBar.get()
                        : nullptr);
  auto highlight_bar = [&] {
    draw(screen);
    const LMenuItem& item = *items_[static_cast<std::size_t>(top)];
    int left = bar_left(top);
    for (int c = left; c < left + static_cast<int>(item.caption().size()) + 2; ++c) {
      screen.put_bar(kMenuRow, c, Cell{' ', colours.selected});
    }
    write_caption(screen, kMenuRow, left + 1, item, colours.selected, colours.selected_hot, true);
  };
  // Closes every pull-down, highlights the bar item and opens its pull-down at row 0 under its
  // slot. A disabled or empty submenu leaves popups empty, which the key handling treats as the
  // bar-only state.
  auto open_top = [&] {
    close_all();
    highlight_bar();
    LMenuItem& item = *items_[static_cast<std::size_t>(top)];
    if (item.submenu && item.enabled && !item.items.empty()) {
      popups.push_back(open_popup(screen, item.items, colours, 0, bar_left(top)));
    }
  };
  // The layers are closed before the status text is restored and the bar is redrawn without
  // highlight.
  auto finish = [&](int result) {
    close_all();
    status.restore();
    draw(screen);
    return result;
  };
  // The innermost popup's selected item, or the bar item when no popup is open.
  auto highlighted = [&]() -> const LMenuItem* {
    if (popups.empty()) return items_[static_cast<std::size_t>(top)].get();
    const Popup& p = popups.back();
    return (*p.items)[static_cast<std::size_t>(p.selected)].get();
  };
  // Choosing an item: a submenu opens to the right, an enabled item ends the menus.
  auto choose = [&](LMenuItem& it, int row) -> int {
    // Returns a command number to end the menus, or -1 to go on. It is only called while popups is
    // non-empty, so popups.back() is the popup that holds it.
    if (!it.enabled) return -1;
    if (!it.submenu) return it.nSequence;
    if (!it.items.empty()) {
      popups.push_back(open_popup(screen, it.items, colours, row, popups.back().area.right + 1));
    }
    return -1;
  };
  // Wraps around: with 5 items, top 0 and step -1, (0-1+5) % 5 gives 4.
  auto move_top = [&](int step) {
    int n = static_cast<int>(items_.size());
    top = (top + step + n) % n;
    open_top();
  };

  {
    LMenuItem& first = *items_[static_cast<std::size_t>(top)];
    // A plain item at the start index is settled at once without opening anything: its number if
    // it is enabled, else 0.
    if (!first.submenu) return first.enabled ? first.nSequence : 0;
  }
  open_top();
  for (;;) {
    status.show(highlighted());
    // A timeout of -1 waits with no limit; an empty result just loops.
    auto e = screen.next_event(-1);
    if (!e) continue;
    // Tick events run the tick handler, so timed work goes on while the menus are open.
    if (e->kind == EventKind::kTick) {
      screen.run_tick_handler();
      continue;
    }
    if (e->kind == EventKind::kMouse) {
      if (e->row == kMenuRow) {
        int hit = bar_item_at(e->col);
        // A click on the bar outside every slot leaves the menus.
        if (hit < 0) return finish(0);
        top = hit;
        if (!items_[static_cast<std::size_t>(top)]->submenu) {
          LMenuItem& it = *items_[static_cast<std::size_t>(top)];
          return finish(it.enabled ? it.nSequence : 0);
        }
        open_top();
        continue;
      }
      bool inside = false;
      // Popups are searched from the innermost outward because later ones lie on top. The first
      // popup that contains the click decides: a click on an item row closes any deeper popups,
      // highlights that item and chooses it, and a click on the frame or a separator row does
      // nothing.
      for (std::size_t level_index = popups.size(); level_index-- > 0;) {
        Popup& p = popups[level_index];
        if (!p.area.contains(e->row, e->col)) continue;
        inside = true;
        for (std::size_t i = 0; i < p.rows.size(); ++i) {
          if (p.rows[i] != e->row) continue;
          while (popups.size() > level_index + 1) {
            screen.close_layer(popups.back().layer);
            popups.pop_back();
          }
          Popup& cur = popups.back();
          cur.selected = static_cast<int>(i);
          draw_popup(screen, cur);
          int r = choose(*(*cur.items)[i], cur.rows[i]);
          if (r > 0) return finish(r);
          break;  // `p` may have moved: a submenu was opened
        }
        break;
      }
      // A click outside every popup and off the bar ends with 0.
      if (!inside) return finish(0);
      continue;
    }
    if (e->kind != EventKind::kKey) continue;
    int k = e->code;
    if (popups.empty()) {  // a top-level item without a submenu is highlighted
      if (k == key::kEsc) return finish(0);
      if (k == key::kLeft) move_top(-1);
      else if (k == key::kRight) move_top(1);
      else if (k == key::kEnter) {
        LMenuItem& it = *items_[static_cast<std::size_t>(top)];
        if (it.enabled) return finish(it.nSequence);
      }
      continue;
    }
    Popup& p = popups.back();
    auto& items = *p.items;
    // Esc closes only the innermost popup; closing the last one ends the menus.
    if (k == key::kEsc) {
      screen.close_layer(p.layer);
      popups.pop_back();
      if (popups.empty()) return finish(0);
    } else if (k == key::kDown || k == key::kUp) {
      int n = static_cast<int>(items.size());
      int step = k == key::kDown ? 1 : -1;
      // Takes one step with wraparound, then skips disabled items in the same direction.
      p.selected = first_selectable(p, (p.selected + step + n) % n, step);
      draw_popup(screen, p);
    } else if (k == key::kHome || k == key::kEnd) {
      p.selected = k == key::kHome ? first_selectable(p, 0, 1)
                                   : first_selectable(p, static_cast<int>(items.size()) - 1, -1);
      draw_popup(screen, p);
    } else if (k == key::kLeft) {
      // Left closes a submenu, or moves to the previous bar item from the top pull-down.
      if (popups.size() > 1) {
        screen.close_layer(p.layer);
        popups.pop_back();
      } else {
        move_top(-1);
      }
    } else if (k == key::kRight) {
      LMenuItem& it = *items[static_cast<std::size_t>(p.selected)];
      // Right opens a highlighted enabled submenu; on any other item it moves to the next bar
      // item.
      if (it.submenu && it.enabled) choose(it, p.rows[static_cast<std::size_t>(p.selected)]);
      else move_top(1);
    } else if (k == key::kEnter) {
      int r = choose(*items[static_cast<std::size_t>(p.selected)], p.rows[static_cast<std::size_t>(p.selected)]);
      if (r > 0) return finish(r);
    } else if (char a = key::alt_letter(k)) {
      int hit = bar_item_for(a);
      if (hit >= 0) {
        top = hit;
        open_top();
      }
    } else if (unsigned char c = key::character(k)) {
      std::vector<int> hits = with_hot_key(items, static_cast<char>(cp850::upper(c)));
      if (hits.empty()) continue;
      // A letter shared by several items moves to the next of them; a unique one chooses.
      auto next = std::upper_bound(hits.begin(), hits.end(), p.selected);
      p.selected = next == hits.end() ? hits.front() : *next;
      draw_popup(screen, p);
      // Only a letter with a single match goes on to choose the item.
      if (hits.size() > 1) continue;
      auto i = static_cast<std::size_t>(p.selected);
      int r = choose(*items[i], p.rows[i]);
      if (r > 0) return finish(r);
    }
  }
}

}  // namespace kx::ui
