/*
 * Tests KeyDecoder, which turns raw terminal input bytes into key, click and paste events. Bytes
 * go in through feed with a timestamp, and next(now) pulls out one decoded item at a time. Each
 * item carries an event, or is refused (a character code page 850 lacks), or is swallowed. A
 * prefix that could still grow, such as a lone ESC, stays pending until its deadline, so when next
 * is called decides what comes out. The helpers show, drain and decode render everything as
 * comma-joined text, so each case is one byte string and one expected line.
 */
#include "ui/key_decoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/cp850.h"
#include "ui/keys.h"

namespace kx::ui {
namespace {

// "Key Home", "Click 2,10 button 3", "Paste[text]", "refused" (a character code page 850
// lacks), "-" (swallowed), in UTF-8.
std::string show(const KeyDecoder::Decoded& d) {
  // Without an event, the refused flag tells a dropped character apart from a swallowed sequence;
  // both produce an item, so each still counts in the joined output.
  if (!d.event) return d.refused ? "refused" : "-";
  // Pastes show their raw text rather than a key description, so control bytes and escape
  // sequences held inside the paste stay visible in the expected strings.
  if (d.event->kind == EventKind::kPaste) return "Paste[" + cp850::to_utf8(d.event->text) + "]";
  return cp850::to_utf8(describe(*d.event));
}

// Everything the decoder gives at `now`, joined by ", ".
std::string drain(KeyDecoder& k, int64_t now) {
  std::string out;
  while (auto d = k.next(now)) out += (out.empty() ? "" : ", ") + show(*d);
  return out;
}

// What `bytes` decode to: what comes at once, then "(wait) " and what comes once the escape
// wait is over.
std::string decode(std::string_view bytes, KeyDecoder::Settings settings = {}) {
  KeyDecoder k(settings);
  // Feeding at 1000 and draining at that same instant shows only what needs no waiting; with the
  // default 25 ms wait, a lone ESC gives nothing at 1000 and "Key Esc" at 1025.
  k.feed(bytes, 1000);
  std::string now = drain(k, 1000);
  std::string later = drain(k, 1000 + settings.escape_wait_ms);
  // Every case must leave nothing pending once the wait is over, so a prefix that never resolves
  // fails here even if its events matched.
  EXPECT_TRUE(k.idle()) << bytes;
  // The "(wait)" marker appears only when something came out late, so cases that resolve at once
  // read without it.
  if (later.empty()) return now;
  return now + (now.empty() ? "" : " ") + "(wait) " + later;
}

// One decoding case: the input bytes and the text decode must produce for them with the settings
// given to check.
struct Case {
  std::string_view bytes;
  const char* events;
};

// The bytes as C escapes, for failure messages.
std::string escaped(std::string_view bytes) {
  std::string out;
  for (unsigned char b : bytes) {
    // Printable ASCII is kept as is and every other byte becomes \xNN; the 8-byte buffer fits
    // those four characters plus the terminator.
    if (b >= 32 && b < 127) {
      out += static_cast<char>(b);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", b);
      out += hex;
    }
  }
  return out;
}

void check(const std::vector<Case>& cases, KeyDecoder::Settings settings = {}) {
  // The escaped bytes go with each failure, so a mismatch names the exact input that caused it.
  for (const auto& c : cases) EXPECT_EQ(decode(c.bytes, settings), c.events) << escaped(c.bytes);
}

TEST(KeyDecoder, CursorAndEditingKeysInEveryForm) {
  check({
      {"\x1b[A", "Key Up"},         {"\x1b[B", "Key Down"},      {"\x1b[C", "Key Right"},
      {"\x1b[D", "Key Left"},       {"\x1b[H", "Key Home"},      {"\x1b[F", "Key End"},
      {"\x1bOA", "Key Up"},         {"\x1bOD", "Key Left"},      {"\x1bOH", "Key Home"},
      {"\x1bOF", "Key End"},        {"\x1b[1~", "Key Home"},     {"\x1b[2~", "Key Ins"},
      {"\x1b[3~", "Key Del"},       {"\x1b[4~", "Key End"},      {"\x1b[5~", "Key PgUp"},
      {"\x1b[6~", "Key PgDn"},      {"\x1b[7~", "Key Home"},     {"\x1b[8~", "Key End"},
      {"\x1b[Z", "Key Shift-Tab"},  {"\x7f", "Key Backspace"},   {"\x08", "Key Backspace"},
      {"\t", "Key Tab"},            {"\r", "Key Enter"},         {"\n", "Key Ctrl-Enter"},
      {"\x03", "Key Ctrl-C"},       {"\x11", "Key Ctrl-Q"},      {"\x1bOM", "Key Enter"},
      // rxvt's Shift with the arrows and the editing keys: the key itself.
      {"\x1b[a", "Key Up"},         {"\x1b[2$", "Key Ins"},      {"\x1b[1;2A", "Key Up"},
  });
}

TEST(KeyDecoder, FunctionKeysOfEveryTerminal) {
  check({
      {"\x1bOP", "Key F1"},          {"\x1bOS", "Key F4"},           {"\x1b[11~", "Key F1"},
      {"\x1b[15~", "Key F5"},        {"\x1b[17~", "Key F6"},         {"\x1b[21~", "Key F10"},
      {"\x1b[23~", "Key F11"},       {"\x1b[24~", "Key F12"},        {"\x1b[[A", "Key F1"},
      {"\x1b[[E", "Key F5"},         {"\x1b[25~", "Key Shift-F3"},   {"\x1b[26~", "Key Shift-F4"},
      {"\x1b[28~", "Key Shift-F5"},  {"\x1b[29~", "Key Shift-F6"},   {"\x1b[31~", "Key Shift-F7"},
      {"\x1b[34~", "Key Shift-F10"},
  });
}

TEST(KeyDecoder, ModifiersOfXtermRxvtAndExtendedKeys) {
  check({
      {"\x1b[1;2P", "Key Shift-F1"},   {"\x1b[1;5P", "Key Ctrl-F1"},    {"\x1b[1;3P", "Key Alt-F1"},
      {"\x1b[1;9P", "Key Alt-F1"},     {"\x1b[15;2~", "Key Shift-F5"},  {"\x1b[24;5~", "Key Ctrl-F12"},
      {"\x1b[21;3~", "Key Alt-F10"},   {"\x1bO5P", "Key Ctrl-F1"},      {"\x1bO1;2Q", "Key Shift-F2"},
      {"\x1b[1;5D", "Key Ctrl-Left"},  {"\x1b[1;5C", "Key Ctrl-Right"}, {"\x1b[1;5H", "Key Ctrl-Home"},
      {"\x1b[1;5F", "Key Ctrl-End"},   {"\x1b[5;5~", "Key Ctrl-PgUp"},  {"\x1b[6;5~", "Key Ctrl-PgDn"},
      {"\x1b[11^", "Key Ctrl-F1"},     {"\x1b[23$", "Key Shift-F11"},   {"\x1b[5^", "Key Ctrl-PgUp"},
      {"\x1b[7^", "Key Ctrl-Home"},    {"\x1b[8^", "Key Ctrl-End"},     {"\x1bOd", "Key Ctrl-Left"},
      {"\x1bOc", "Key Ctrl-Right"},
      {"\x1b[1;3A", "Key Alt-Up"},    {"\x1b[1;3B", "Key Alt-Down"},  {"\x1b[1;3F", "Key Alt-End"},
      {"\x1b[27;5;13~", "Key Ctrl-Enter"}, {"\x1b[13;5u", "Key Ctrl-Enter"},
      {"\x1b[105;3u", "Key Alt-I"},    {"\x1b[27;3;105~", "Key Alt-I"}, {"\x1b[99;5u", "Key Ctrl-C"},
      {"\x1b[9;2u", "Key Shift-Tab"},  {"\x1b[127;5u", "Key Ctrl-Backspace"},
      // Keys without a number of their own are swallowed, never taken as another key.
      {"\x1b[1;5A", "-"},              {"\x1b[1;6P", "-"},              {"\x1b[1;3D", "-"},
      {"\x1b[57399u", "-"},
  });
}

// The "\x1b\x1bx" case shows that only one ESC prefixes a key: the first ESC becomes Esc at once
// and the second turns x into Alt-X. In "\xe9x", 0xE9 starts no valid UTF-8 sequence once x
// follows, so its low seven bits, 0x69 ('i'), give Alt-I.
TEST(KeyDecoder, AltAsAnEscPrefixAndAsTheEighthBit) {
  check({
      {"\x1bi", "Key Alt-I"},      {"\x1bI", "Key Alt-I"},         {"\x1b" "1", "Key Alt-1"},
      {"\x1b=", "Key Alt-="},      {"\x1b-", "Key Alt--"},         {"\x1b+", "Key Alt-Pad+"},
      {"\x1b\x1bOm", "Key Alt-Pad-"}, {"\x1b\x1bOP", "Key Alt-F1"}, {"\x1b\x1b[11~", "Key Alt-F1"},
      {"\x1b\x1b[1;5P", "-"},      {"\x1b\x1b[A", "Key Alt-Up"},            {"\x1b\r", "-"},
      {"\x1b\xc3\xa7", "-"},       {"\x1bO", "(wait) Key Alt-O"},  {"\x1bOz", "-"},
      {"\x1bO\r", "Key Alt-O, Key Enter"},
      {"\x1b", "(wait) Key Esc"},  {"\x1b\x1b", "(wait) Key Esc, Key Esc"},
      {"\x1b\x1bx", "Key Esc, Key Alt-X"},
      // UTF-8: a high byte that begins no character is Alt with its low seven bits.
      {"\xf7", "Key Alt-W"},       {"\xe9x", "Key Alt-I, Key x"},  {"\xe9", "(wait) Key Alt-I"},
      {"\xc3\xa7", "Key ç"},       {"\xc0\xaf", "-, -"},
  });
  KeyDecoder::Settings latin1;
  latin1.eight_bit.emplace();
  // The table is indexed by byte minus 0x80, and only 0xA0 through 0xFF are filled in; 0x85 falls
  // in the unset range and, as its case expects, is swallowed.
  for (int b = 0xA0; b <= 0xFF; ++b) (*latin1.eight_bit)[b - 0x80] = static_cast<char32_t>(b);
  check({{"\xe9", "Key é"}, {"\xe7\xe3", "Key ç, Key ã"}, {"\xf7", "Key ÷"}, {"\x1b\xe9", "-"},
         {"\x85", "-"}},
        latin1);
}

// In "\xe2\x82" the wait ends mid-character: 0xE2 & 0x7F is 0x62 ('b'), so it becomes Alt-B, and
// the lone continuation byte 0x82 is swallowed.
TEST(KeyDecoder, CharactersBecomeCodePage850OrAreRefused) {
  check({
      {"a", "Key a"},  {"Ç", "Key Ç"},  {"ã€b", "Key ã, refused, Key b"},  {"\xe2\x82", "(wait) Key Alt-B, -"},
      {std::string_view("\x00\x1c", 2), "-, -"},
  });
}

// Mouse reports give the column and then the row, and the click is row minus 2, column minus 1:
// ";11;4" becomes Click 2,10. The legacy "\x1b[M +$" subtracts 32 from each byte, so ' '=0 is
// button 1, '+'=11 is the column and '$'=4 is the row, which gives the same click. Releases,
// motion (32) and column 81 are swallowed.
TEST(KeyDecoder, MouseReportsAreClicksOnTheCellAndTheWheelIsUpAndDown) {
  check({
      {"\x1b[<0;11;4M", "Click 2,10"},     {"\x1b[<0;11;4m", "-"},
      {"\x1b[<1;80;27M", "Click 25,79 button 2"}, {"\x1b[<2;1;1M", "Click -1,0 button 3"},
      {"\x1b[<64;5;5M", "Key Up"},         {"\x1b[<65;5;5M", "Key Down"},
      {"\x1b[<32;5;5M", "-"},              {"\x1b[<0;81;5M", "-"},
      {"\x1b[M +$", "Click 2,10"},         {"\x1b[M#+$", "-"},  {"\x1b[M`!!", "Key Up"},
      {"\x1b[<0;1M", "-"},
  });
}

TEST(KeyDecoder, APasteIsTextOnlyWhateverItHolds) {
  check({
      {"\x1b[200~123.456.789-09\x1b[201~", "Paste[123.456.789-09]"},
      {"\x1b[200~S\r\x1b[A\x1b\x1bOP\x1b[201~x", "Paste[S\r\x1b[A\x1b\x1bOP], Key x"},
      {"\x1b[200~Jo\xc3\xa3o\n\xe2\x82\xac\x1b[201~", "Paste[João\n]"},
      {"\x1b[200~\x1b[201~", "Paste[]"},
      {"\x1b[201~", "-"},
  });
  // A character code page 850 lacks is left out of the paste with a tone.
  KeyDecoder k;
  // The euro sign is not in code page 850, so it is dropped from the paste text, while the refused
  // flag still marks the paste for a tone.
  k.feed("\x1b[200~a\xe2\x82\xac" "b\x1b[201~", 0);
  auto d = k.next(0);
  ASSERT_TRUE(d && d->event);
  EXPECT_EQ(d->event->text, "ab");
  EXPECT_TRUE(d->refused);
}

TEST(KeyDecoder, UnknownAndMalformedSequencesAreSwallowedWhole) {
  check({
      {"\x1b[99~", "-"},           {"\x1b[1;5X", "-"},            {"\x1b[?1;2c", "-"},
      {"\x1b[1", "(wait) -"},      {"\x1b[1\x1b[A", "-, Key Up"}, {"\x1b[1~x", "Key Home, Key x"},
      {"\x1b[[Z", "-"},            {"\x1b[[\x1b[B", "-, Key Down"}, {"\x1b[", "(wait) -"},
      {"\x1b[1;2\x7f", "-, Key Backspace"},
  });
  // An overlong sequence never turns into keys, however it arrives.
  std::string long_sequence = "\x1b[" + std::string(200, '1') + ";" + std::string(100, '2') + "~x";
  // The same overlong sequence is fed one byte at a time, seven at a time, and whole, so no split
  // point can make its digits leak out as keys.
  for (std::size_t step : {std::size_t{1}, std::size_t{7}, long_sequence.size()}) {
    KeyDecoder k;
    std::string keys;
    for (std::size_t i = 0; i < long_sequence.size(); i += step) {
      k.feed(std::string_view(long_sequence).substr(i, step), 0);
      while (auto d = k.next(0)) {
        // Only items with an event are collected, so the swallowed remains of the overlong
        // sequence add nothing and only the trailing x counts.
        if (d->event) keys += show(*d);
      }
    }
    EXPECT_EQ(keys, "Key x") << step;
    EXPECT_TRUE(k.idle());
  }
}

TEST(KeyDecoder, ASequenceSplitAcrossReadsIsJoinedWithinTheWait) {
  const std::string stream = "\x1b[1~\x1b\x1bOP\x1b[<0;11;4M\xc3\xa7\x1b[200~a\x1b[201~\x1b[1;5C";
  const std::string whole = decode(stream);
  EXPECT_EQ(whole, "Key Home, Key Alt-F1, Click 2,10, Key ç, Paste[a], Key Ctrl-Right");
  // Byte by byte, 20 ms apart: each wait starts again with every byte.
  KeyDecoder k;
  std::string split;
  int64_t t = 0;
  for (char c : stream) {
    // Each byte arrives 20 ms after the previous one, inside the 25 ms wait, so a pending prefix
    // is never resolved early.
    k.feed(std::string_view(&c, 1), t += 20);
    std::string got = drain(k, t);
    if (!got.empty()) split += (split.empty() ? "" : ", ") + got;
  }
  EXPECT_EQ(split, whole);

  // The lone ESC waits 25 ms from its last byte, then is Esc; what comes later is new input.
  KeyDecoder late;
  late.feed("\x1b", 100);
  // The deadline is the last byte's time plus the wait: 100 + 25.
  EXPECT_EQ(late.deadline(), 125);
  EXPECT_EQ(drain(late, 124), "");
  EXPECT_EQ(drain(late, 125), "Key Esc");
  // Once nothing is pending, there is no deadline.
  EXPECT_EQ(late.deadline(), std::nullopt);
  late.feed("[1~", 200);
  // These bytes come after the ESC has already become Esc, so they are plain characters and not
  // the rest of a sequence.
  EXPECT_EQ(drain(late, 200), "Key [, Key 1, Key ~");

  // ESCDELAY: a longer wait.
  KeyDecoder slow({.escape_wait_ms = 300});
  slow.feed("\x1b", 0);
  EXPECT_EQ(drain(slow, 200), "");
  slow.feed("OP", 250);
  EXPECT_EQ(drain(slow, 250), "Key F1");
}

TEST(KeyDecoder, APasteWithoutItsEndIsTakenAsEndedAfterItsIdleTime) {
  KeyDecoder k;
  // An unfinished paste waits 2000 ms after its last byte: fed at 0, it has a deadline of 2000.
  // The end marker, completed at 1500, closes it normally.
  k.feed("\x1b[200~abc\x1b[20", 0);
  EXPECT_EQ(drain(k, 1000), "");
  EXPECT_EQ(k.deadline(), 2000);
  k.feed("1~d", 1500);
  EXPECT_EQ(drain(k, 1500), "Paste[abc], Key d");

  k.feed("\x1b[200~xyz", 3000);
  EXPECT_EQ(drain(k, 4999), "");
  // The second paste has no end marker, so it closes at 3000 + 2000 = 5000 with what it holds.
  EXPECT_EQ(drain(k, 5000), "Paste[xyz]");
  EXPECT_TRUE(k.idle());

  // A paste longer than the limit keeps its first kMaxPaste characters.
  k.feed("\x1b[200~" + std::string(KeyDecoder::kMaxPaste + 10, 'x') + "\x1b[201~", 6000);
  auto d = k.next(6000);
  ASSERT_TRUE(d && d->event);
  EXPECT_EQ(d->event->text.size(), KeyDecoder::kMaxPaste);
}

TEST(KeyDecoder, TheTerminalsOwnSequencesAddToTheKnownOnes) {
  KeyDecoder k;
  // Sequences added here are recognised alongside the built-in ones, and a built-in sequence keeps
  // its meaning even when it is added again for another key.
  k.add("\x1b[N", key::f(2));   // a console whose F2 is ESC [ N
  k.add("\x1b[A", key::f(3));   // a known sequence keeps its meaning
  k.add("\x1b[OQ", key::f(4));
  k.feed("\x1b[N\x1b[A", 0);
  EXPECT_EQ(drain(k, 0), "Key F2, Key Up");
  k.feed("\x1b[O", 10);
  // ESC [ O is a prefix of an added sequence, so it stays pending instead of being decided.
  EXPECT_EQ(drain(k, 10), "");  // may still become ESC [ O Q
  k.feed("Q", 20);
  EXPECT_EQ(drain(k, 20), "Key F4");
}

TEST(KeyDecoder, DiscardDropsWhatWasTypedAheadButNotTheRestOfASequence) {
  KeyDecoder k;
  k.feed("abc\x1b[1", 0);
  // discard drops the typed-ahead "abc" but keeps the partial ESC [ 1, which "~" then completes as
  // Home.
  k.discard(0);
  k.feed("~x", 5);
  EXPECT_EQ(drain(k, 5), "Key Home, Key x");

  k.feed("\x1b[200~typed ahead", 10);
  k.discard(10);
  k.feed(" still\x1b[201~y", 20);
  // A paste begun before discard loses its text; the rest of it ends in one swallowed item, and
  // only the y after it comes through.
  EXPECT_EQ(drain(k, 20), "-, Key y");
}

TEST(KeyDecoder, EachEventCarriesItsBytes) {
  KeyDecoder k;
  k.feed("\x1b[1;3Pq\xc3\xa7", 0);
  std::vector<std::string> bytes;
  while (auto d = k.next(0)) bytes.emplace_back(d->bytes);
  // Each item carries exactly the bytes it was decoded from, whether a modified function key, an
  // ASCII letter or a two-byte UTF-8 character.
  EXPECT_EQ(bytes, (std::vector<std::string>{"\x1b[1;3P", "q", "\xc3\xa7"}));
}

}  // namespace
}  // namespace kx::ui
