/*
 * Tests the change journal behind taxpayer moves and copies. A Change holds steps (replace, put,
 * remove); journal_text turns it into text and parse_journal reads that text back. commit runs a
 * change built by transfer_change over work folders through a store::Access, and returns
 * std::nullopt on success or a reason string when it refuses. roll_forward finishes a journal left
 * on disk. The MovesTest fixture supplies the folders and taxpayers, and the picture snapshots
 * that are compared before and after. set_change_step installs a hook that runs at each step, so a
 * change can be stopped partway.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "moves_fixture.h"
#include "os/replace.h"
#include "utility/transfer.h"

namespace kx::utility::testing {
namespace {

// Two CPF keys used as the taxpayers being moved; each test adds them to the folders it needs.
const std::string kAna = "11144477735", kBeto = "52998224725";

// Adds nothing to MovesTest: folder, picture, access, journal_left, op and the other helpers used
// below all come from that fixture.
class ChangeJournalTest : public MovesTest {};

TEST_F(ChangeJournalTest, JournalKeepsEveryByteOfTheSteps) {
  Change c;
  // The description holds a byte outside plain ASCII and a colon, so the round trip is checked on
  // raw bytes and punctuation, not only on letters.
  c.what = "a c\xA2pia: 12:34";
  // The first value is built with an explicit length of 8 so that its embedded NUL and trailing
  // newline are kept. An empty value sits between it and a third value, so empty fields must
  // round-trip too.
  c.steps.push_back(Step::replace("/x/Dados 2015", {2, kAna, "I1_1", {"L", "F"}},
                                  {std::string("9:ab\0cd\n", 8), "", "12345"}));
  c.steps.push_back(Step::put("/x/EXCLUIDAS/" + kAna + ".KXE", "4:four"));
  c.steps.push_back(Step::remove("/y/z"));
  // Round trip: each field compared below must come back equal, including for the put and remove
  // steps that carry no selection.
  const Change back = parse_journal(journal_text(c));
  EXPECT_EQ(back.what, c.what);
  ASSERT_EQ(back.steps.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(back.steps[i].kind, c.steps[i].kind);
    EXPECT_EQ(back.steps[i].path, c.steps[i].path);
    EXPECT_EQ(back.steps[i].set.table, c.steps[i].set.table);
    EXPECT_EQ(back.steps[i].set.cpf, c.steps[i].set.cpf);
    EXPECT_EQ(back.steps[i].set.values, c.steps[i].set.values);
    EXPECT_EQ(back.steps[i].rows, c.steps[i].rows);
  }
  // Each cut (empty, 3 bytes, half, all but the last byte) stands for a journal whose writing
  // stopped early. parse_journal must throw rather than return a shorter change; `<< cut` names
  // the failing length.
  const std::string text = journal_text(c);
  for (std::size_t cut : {std::size_t{0}, std::size_t{3}, text.size() / 2, text.size() - 1})
    EXPECT_THROW(parse_journal(text.substr(0, cut)), std::runtime_error) << cut;
}

// A move (last argument true) of everything. kAna's rows arrive unchanged in B and leave A,
// kBeto's stay in A, and a successful commit leaves no journal and records no operator events.
TEST_F(ChangeJournalTest, MoveCarriesTheTaxpayerWholeAndLeavesOthersAlone) {
  create_all("A");
  add_taxpayer("A", kAna, "ANA", true);
  add_taxpayer("A", kBeto, "BETO");
  // Snapshots taken before the commit, to compare with the folders after it.
  const auto ana = picture("A", kAna), beto = picture("A", kBeto);
  store::Access a = access();
  EXPECT_EQ(commit(a, transfer_change(a, folder("A"), folder("B"), kAna, TransferScope::everything, true)),
            std::nullopt);
  EXPECT_EQ(picture("B", kAna), ana);
  EXPECT_TRUE(picture("A", kAna).empty());
  EXPECT_EQ(picture("A", kBeto), beto);
  EXPECT_FALSE(journal_left());
  EXPECT_TRUE(op.events.empty());
}

TEST_F(ChangeJournalTest, ScopesOfAMove) {
  // One scope of a move, with the table numbers expected on each side. For tax_only and
  // rural_only, table 9 is on both sides: the origin keeps its registry row, with TEMRURAL "S"
  // after tax_only and "N" after rural_only.
  struct Case {
    TransferScope scope;
    std::vector<int> left_in_origin;  // tables where the origin keeps rows of the CPF
    std::vector<int> in_destination;
    std::string origin_rural;  // TEMRURAL left in the origin registry, "" when the row goes
  };
  const Case cases[] = {
      {TransferScope::everything, {}, {1, 2, 4, 9, 15, 16}, ""},
      {TransferScope::tax_only, {9, 15, 16}, {1, 2, 4, 9}, "S"},
      {TransferScope::rural_only, {1, 2, 4, 9}, {9, 15, 16}, "N"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.scope));
    // Both folders are removed so each scope starts from a freshly added taxpayer, not from the
    // result of the previous case.
    std::filesystem::remove_all(folder("A"));
    std::filesystem::remove_all(folder("B"));
    add_taxpayer("A", kAna, "ANA", true);
    store::Access a = access();
    ASSERT_EQ(commit(a, transfer_change(a, folder("A"), folder("B"), kAna, k.scope, true)),
              std::nullopt);
    // Reduces a picture to the tables it touches. std::stoi reads the leading number of each line,
    // and only repeats that sit next to each other are dropped. So "2: ...", "2: ...", "4: ..."
    // gives {2, 4}, provided picture groups its lines by table.
    auto tables = [&](const std::string& f) {
      std::vector<int> out;
      for (const std::string& line : picture(f, kAna)) {
        const int n = std::stoi(line);
        if (out.empty() || out.back() != n) out.push_back(n);
      }
      return out;
    };
    EXPECT_EQ(tables("A"), k.left_in_origin);
    EXPECT_EQ(tables("B"), k.in_destination);
    // The origin's registry row for kAna. It is empty once the whole taxpayer has gone
    // (everything), and the expected TEMRURAL is then "".
    const std::string row = registry_row(a, folder("A"), kAna);
    EXPECT_EQ(row.empty() ? "" : dbf::RecordView(store::declaration_layout(9), row)
                                     .text(*store::declaration_layout(9).find("TEMRURAL")),
              k.origin_rural);
  }
}

// A copy (last argument false) onto a destination that already holds kAna with an extra table-2
// row. B ends equal to A, A keeps its rows, and B's table 2 holds exactly A's two rows.
TEST_F(ChangeJournalTest, CopyOverATaxpayerTheDestinationHasReplacesItsRows) {
  add_taxpayer("A", kAna, "ANA");
  add_taxpayer("B", kAna, "ANA ANTIGA", true);
  add("B", 2, {{"CPF", kAna}, {"I1_1", "J"}, {"I1_3", "OUTRA"}});
  const auto ana = picture("A", kAna);
  store::Access a = access();
  ASSERT_EQ(commit(a, transfer_change(a, folder("A"), folder("B"), kAna, TransferScope::everything, false)),
            std::nullopt);
  EXPECT_EQ(picture("B", kAna), ana);  // the old rural rows went: the origin has none
  EXPECT_EQ(picture("A", kAna), ana);
  EXPECT_EQ(count("B", 2), 2);  // rows replaced in place, the surplus deleted
}

// A replace step with a selection (table 2, rows whose I1_1 is J) and no new values removes just
// those rows. The table-2 row with I1_1=F is left as the only one.
TEST_F(ChangeJournalTest, ASelectionReplacesOnlyItsRows) {
  add_taxpayer("A", kAna, "ANA");
  store::Access a = access();
  Change c;
  c.what = "x";
  c.steps.push_back(Step::replace(folder("A"), {2, kAna, "I1_1", {"J"}}, {}));
  ASSERT_EQ(commit(a, c), std::nullopt);
  const auto left = picture("A", kAna);
  EXPECT_EQ(std::count_if(left.begin(), left.end(), [](auto& l) { return l.starts_with("2:"); }),
            1);
  EXPECT_NE(std::find(left.begin(), left.end(), "2: I1_1=F I1_3=Aluguel de ANA"), left.end());
}

// With B's table 4 held open, commit refuses before writing anything. The reason names that
// table's file, no journal stays, A is unchanged, and B still holds nothing of kAna after the
// table is released.
TEST_F(ChangeJournalTest, ATableInUseWritesNothing) {
  add_taxpayer("A", kAna, "ANA");
  const auto ana = picture("A", kAna);
  dbf::Table held = open("B", 4);  // another terminal holds it exclusively
  store::Access a = access();
  const auto why = commit(a, transfer_change(a, folder("A"), folder("B"), kAna, TransferScope::everything, true));
  ASSERT_TRUE(why.has_value());
  EXPECT_NE(why->find("IMP0415.DBF"), std::string::npos);
  EXPECT_FALSE(journal_left());
  EXPECT_EQ(picture("A", kAna), ana);
  held.close();
  EXPECT_TRUE(picture("B", kAna).empty());
}

// A change stopped at every step (an error thrown by the step hook) and finished by the roll
// forward ends as the change run at once; a second roll forward finds nothing.
TEST_F(ChangeJournalTest, AChangeStoppedAtAnyStepIsRolledForwardWhole) {
  add_taxpayer("A", kAna, "ANA", true);
  add_taxpayer("A", kBeto, "BETO");
  const auto ana = picture("A", kAna), beto = picture("A", kBeto);
  // A copy of A as first added. It is restored at the start of each pass so every stop point
  // begins from the same state.
  const std::string clean = tmp.path() + "/clean";
  std::filesystem::copy(folder("A"), clean);
  // k is the step at which the hook throws. The loop ends on the first k the change never reaches,
  // that is, when commit runs to the end; ASSERT_LT stops it if that does not happen within 199
  // passes.
  for (int k = 1;; ++k) {
    SCOPED_TRACE(k);
    std::filesystem::remove_all(folder("A"));
    std::filesystem::remove_all(folder("B"));
    std::filesystem::copy(clean, folder("A"));
    int step = 0;
    set_change_step([&] {
      if (++step == k) throw std::runtime_error("stopped");
    });
    store::Access a = access();
    bool stopped = false;
    try {
      commit(a, transfer_change(a, folder("A"), folder("B"), kAna, TransferScope::everything, true));
    } catch (const std::runtime_error&) {
      stopped = true;
    }
    // The hook is cleared before rolling forward, so the roll forward itself runs every remaining
    // step uninterrupted.
    set_change_step({});
    if (!stopped) break;
    // The first roll forward finds the journal left by the stop and finishes it; the second finds
    // none. The state checked next must match a move that was never interrupted.
    EXPECT_TRUE(roll_forward(a));
    EXPECT_FALSE(roll_forward(a));
    EXPECT_EQ(picture("B", kAna), ana);
    EXPECT_TRUE(picture("A", kAna).empty());
    EXPECT_EQ(picture("A", kBeto), beto);
    EXPECT_EQ(count("B", 2), 2);
    ASSERT_LT(k, 200);
  }
  // At least one message box was recorded by op over the passes.
  EXPECT_FALSE(op.boxes().empty());
}

TEST_F(ChangeJournalTest, AnUnfinishedChangeIsFinishedBeforeTheNextOne) {
  add_taxpayer("A", kAna, "ANA");
  add_taxpayer("A", kBeto, "BETO");
  store::Access a = access();
  const Change first = transfer_change(a, folder("A"), folder("B"), kAna, TransferScope::everything, true);
  // The journal of kAna's move is written without running it, as an interrupted change would leave
  // it.
  os::replace_file(journal_path(aux(), "07"), journal_text(first));
  // BETO's move, read before ANA's was finished, is not written; read again, it is.
  EXPECT_NE(commit(a, transfer_change(a, folder("A"), folder("B"), kBeto, TransferScope::everything, true)),
            std::nullopt);
  // The refused commit still finished the pending change: B's table 9 holds a single row.
  EXPECT_EQ(count("B", 9), 1);
  ASSERT_EQ(commit(a, transfer_change(a, folder("A"), folder("B"), kBeto, TransferScope::everything, true)),
            std::nullopt);
  // The retried commit goes through. Each taxpayer has five picture lines in B, A's table 9 is
  // empty, and the one box shown names kAna, whose change was finished.
  EXPECT_EQ(picture("B", kAna).size(), 5u);
  EXPECT_EQ(picture("B", kBeto).size(), 5u);
  EXPECT_EQ(count("A", 9), 0);
  ASSERT_EQ(op.boxes().size(), 1u);
  EXPECT_NE(op.boxes()[0].find(kAna), std::string::npos);
}

// A journal that cannot be written is kept and told; no other change runs meanwhile, so no
// taxpayer it holds can be changed under it.
TEST_F(ChangeJournalTest, AJournalThatCannotBeFinishedBlocksFurtherChanges) {
  add_taxpayer("A", kAna, "ANA");
  // A journal that does not parse. roll_forward reports finding it but leaves it in place, and
  // commit then refuses the move, so neither folder changes.
  os::replace_file(journal_path(aux(), "07"), "KXMV1\n3:abc9:");
  store::Access a = access();
  EXPECT_TRUE(roll_forward(a));
  EXPECT_TRUE(journal_left());
  const auto why = commit(a, transfer_change(a, folder("A"), folder("B"), kAna, TransferScope::everything, true));
  ASSERT_TRUE(why.has_value());
  EXPECT_TRUE(picture("B", kAna).empty());
  EXPECT_FALSE(picture("A", kAna).empty());
}

}  // namespace
}  // namespace kx::utility::testing
