/*
 * Maps the key that ended a screen to the place shown next. next_place handles Esc, the F-keys and
 * Enter itself, gives Tab/PgDn to forward and Shift-Tab/PgUp to backward, and passes other keys to
 * other_key. Those helpers share step, which moves one screen and skips 13 when abroad, and at,
 * which enters a screen at its default_sub. A Place with screen 0 ends the sequence. normalise
 * uses last_screen to bound the sequence by the rural flag.
 */
#include "declaration/giro.h"

#include "ui/keys.h"

namespace kx::declaration {
namespace {

namespace key = ui::key;

Place at(int screen) { return {screen, default_sub(screen)}; }
constexpr Place kEnd{};

// The screen after / before `screen` in the plain order, screen 13 skipped when abroad.
int step(int screen, int by, const GiroFlags& f) {
  // Abroad, step(12, 1) gives 14 and step(14, -1) gives 12.
  int n = screen + by;
  if (n == 13 && f.abroad) n += by;
  return n;
}

// Enter and the keys without a rule of their own share what they do on screen 3.
Place on_exempt(const Place& from) { return from.sub == 31 ? Place{3, 32} : at(4); }

Place forward(const Place& from, const GiroFlags& f) {
  if (f.first_pass && from.screen == 6) return at(1);
  switch (from.screen) {
    case 3: return on_exempt(from);
    case 4:
      // Within screen 4 forward walks 41, 42, 43. From 43, 44 or 45 it goes to screen 5.
      if (from.sub == 41 || from.sub == 42) return {4, from.sub + 1};
      return at(5);
    // From 7, forward jumps to 10 and passes over 8 and 9. From those two it returns to 7.
    case 7: return at(10);
    case 8: case 9: return at(7);
    case 10: return at(11);
    case 11: return kEnd;
    // 17 goes back to 12, so the rural screens cycle.
    case 17: return at(12);
    case 22:
      // From sub 51 or 52 on the asset half, or from sub 54, forward moves to 55 on the debt half.
      // From any other sub it goes on to screen 6.
      if ((from.sub == 51 || from.sub == 52) && !from.debt_half) return {22, 55, true};
      if (from.sub == 54) return {22, 55, true};
      return at(6);
    case 23:
      if (from.sub == 51 || from.sub == 52) return {23, 53, true};
      return at(6);
    default: return at(step(from.screen, 1, f));
  }
}

Place backward(const Place& from, const GiroFlags& f) {
  switch (from.screen) {
    case 1: return kEnd;
    // From 32, backward returns to 31 on the same screen. From 31 it goes to screen 2.
    case 3: return from.sub == 32 ? Place{3, 31} : at(2);
    case 8: case 9: case 10: return at(7);
    case 22:
      if (from.sub == 51 && from.debt_half) return {22, 52, false};
      if (from.sub == 55) return {22, 54, false};
      // Leaving a zoom screen backward from its first part lands on payments (4, 43).
      return {4, 43};
    case 23:
      if (from.sub == 51 || from.sub == 53) return {23, 52, false};
      return {4, 43};
    default: {
      int n = step(from.screen, -1, f);
      // From 5, backward lands on payments (4, 43) rather than 41.
      return n == 4 ? Place{4, 43} : at(n);
    }
  }
}

Place other_key(const Place& from, const GiroFlags& f) {
  if (f.first_pass && from.screen == 6) return at(1);
  if (from.screen == 3) return on_exempt(from);
  // On screens 7 to 10 other keys end the sequence. Elsewhere they move one screen on, and without
  // rural activity 11 goes to 10 instead of 12.
  if (from.screen >= 7 && from.screen <= 10) return kEnd;
  int n = step(from.screen, 1, f);
  if (n == 12 && !f.rural) n = 10;
  return at(n);
}

}  // namespace

int default_sub(int screen) {
  switch (screen) {
    case 10: return 72;
    case 11: return 62;
    case 22: return 54;
    case 23: return 52;
    // For example 1 gives 11, 3 gives 31, 5 gives 51, 12 gives 101 and 17 gives 106.
    default: return screen >= 12 ? 101 + (screen - 12) : screen * 10 + 1;
  }
}

int last_screen(const GiroFlags& flags) { return flags.rural ? 17 : 11; }

Place normalise(Place p, const GiroFlags& flags) {
  // Screen 0 passes unchanged. Without rural activity, 12 ends the sequence.
  if (p.screen <= last_screen(flags) || p.screen == 22 || p.screen == 23) return p;
  if (p.screen == 18 && flags.rural) return at(12);
  return kEnd;
}

Place next_place(const Place& from, int k, const GiroFlags& f) {
  // Esc is tested first, then F11/Alt-F1 and F12/Alt-F2, then F1 to F10. Without rural activity
  // F12 goes to 7.
  if (k == key::kEsc) return kEnd;
  if (k == key::f(11) || k == key::alt_f(1)) return at(11);
  if (k == key::f(12) || k == key::alt_f(2)) return f.rural ? at(12) : at(7);
  for (int n = 1; n <= 10; ++n) {
    if (k == key::f(n)) return at(n);
  }
  if (k == key::kTab || k == key::kPgDn) return forward(from, f);
  if (k == key::kShiftTab || k == key::kPgUp) return backward(from, f);
  // Enter ends the sequence except on screen 3 and, during the first pass, on 6.
  if (k == key::kEnter) {
    if (f.first_pass && from.screen == 6) return at(1);
    if (from.screen == 3) return on_exempt(from);
    return kEnd;
  }
  return other_key(from, f);
}

std::string index_line(int screen) {
  static constexpr const char* kNames[] = {"PJ",  "PF",  "Ise",  "Pgto",  "Bem",   "Iden",
                                           "Cal", "GCap", "RVar", "Balan", "notas", "MVN"};
  // The rural screens are shown as 12 and the zoom screens as 5. Any screen still outside 1 to 12,
  // such as 0, marks no entry.
  int current = screen >= 12 && screen <= 17 ? 12 : screen == 22 || screen == 23 ? 5 : screen;
  std::string line;
  for (int n = 1; n <= 12; ++n) {
    // Each entry after the first starts with a space in colour 1. The current entry is wholly in
    // colour 3; the others show the number in colour 2 and "=name" in colour 1.
    if (n > 1) line += "\x01 ";
    std::string number = std::to_string(n);
    if (n == current) line += "\x03" + number + "=" + kNames[n - 1];
    else line += "\x02" + number + "\x01=" + kNames[n - 1];
  }
  return line;
}

}  // namespace kx::declaration
