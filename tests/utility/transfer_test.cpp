/*
 * Tests moving and copying declarations between work folders. folders_usable is run over a table
 * of origin and destination pairs, and each refusal is compared with the first box it showed.
 * transfer_declarations is then driven by scripted keys from the current folder to a destination,
 * and the rows left on each side are counted.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "moves_fixture.h"
#include "screens_fixture.h"
#include "utility/transfer.h"
#include "utility/transfer_screens.h"

namespace kx::utility::testing {
namespace {

class TransferFoldersTest : public MovesTest {};

TEST_F(TransferFoldersTest, FolderChecks) {
  create_all("A");
  std::filesystem::create_directories(folder("Nova"));
  // Elo is a symbolic link to A, so the case below shows a link is treated as the same folder as
  // its target.
  std::filesystem::create_symlink(folder("A"), folder("Elo"));
  create_all("Falta");
  // Falta holds every table except IMP0315.DBF, which produces the missing-file refusal.
  std::filesystem::remove(folder("Falta") + "/IMP0315.DBF");
  const struct {
    std::string origin, destination;
    std::optional<std::string> refusal;  // UTF-8
  } cases[] = {
      {folder("A"), folder("A") + "/", "ATENÇÃO! As Pastas não podem ser iguais"},
      {folder("A"), folder("a"), "ATENÇÃO! As Pastas não podem ser iguais"},  // case-blind
      {folder("Elo"), folder("A"), "ATENÇÃO! As Pastas não podem ser iguais"},  // a link
      {folder("Sumiu"), folder("A"), "Pasta de  origem " + folder("Sumiu") + " inexistente !!"},
      {folder("Falta"), folder("A"), "Não encontrado o Arquivo " + folder("Falta") + "/IMP0315.DBF"},
      {folder("A"), folder("Nova"), std::nullopt},
      {folder("A"), folder("Ainda nao existe"), std::nullopt},  // created when agreed
  };
  // The single yes answer is meant for the case whose destination does not exist yet; the final
  // check proves it was used up.
  op.answers = {true};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.origin + " -> " + k.destination);
    // Clearing events keeps `boxes` to this case's own boxes.
    op.events.clear();
    const bool usable =
        folders_usable(op, {cp850::from_utf8(k.origin), cp850::from_utf8(k.destination)}, true);
    const std::vector<std::string> boxes = op.boxes();
    // A usable pair maps to nullopt; a refused one maps to its first box in UTF-8, or to an empty
    // string when no box appeared.
    EXPECT_EQ(usable ? std::nullopt : std::optional(boxes.empty() ? "" : cp850::to_utf8(boxes[0])),
              k.refusal);
  }
  EXPECT_TRUE(op.answers.empty());
}

class TransferScreensTest : public ScreensTest {
 protected:
  TransferScreensTest() {
    // Every table file exists and holds a row of another CPF, so the transfer has rows to skip and
    // no table is missing.
    for (int n = 1; n <= store::kDeclarationTables; ++n) add(n, {{"CPF", "00000000000"}});
    std::filesystem::create_directories(destination());  // as the folder dialog leaves it
  }
  std::string destination() const { return f.tmp.path() + "/Destino"; }
  // Rows of `cpf` in table n of the destination.
  int there(int n, const std::string& cpf) {
    const std::string file = destination() + "/" + store::declaration_table_name(n) + ".DBF";
    if (!std::filesystem::exists(file)) return 0;
    dbf::Table t =
        declaration::open_declaration_table(destination(), n, dbf::OpenMode::read_only, f.h.clock);
    return static_cast<int>(rows_of(t, {n, cpf}).size());
  }
  bool run(const std::string& script, const std::string& to = {}) {
    f.h.type(script);
    // The origin is always the current folder, and the destination defaults to Destino.
    const bool done = transfer_declarations(f.session, f.globals.LOCARQ,
                                            to.empty() ? destination() : to, {});
    // script_done confirms every scripted key was consumed, so no box was left waiting or skipped.
    EXPECT_TRUE(f.h.terminal.script_done());
    return done;
  }
};

TEST_F(TransferScreensTest, TotalMoveOfEverything) {
  const int ana = all_rows(kAna), beto = all_rows(kBeto);
  // Total, Mover, Tudo; "Encontrando CPF iguais": Sim; then stay in this folder.
  EXPECT_TRUE(run("<Right><Enter><Right><Enter><Enter>S<Wait 100>N"));
  EXPECT_TRUE(seen("Muda para a nova Pasta?"));
  // A move leaves no row of either taxpayer in the origin, and the destination gains exactly the
  // rows counted before.
  EXPECT_EQ(all_rows(kAna), 0);
  EXPECT_EQ(all_rows(kBeto), 0);
  int moved = 0;
  for (int n = 1; n <= store::kDeclarationTables; ++n) moved += there(n, kAna) + there(n, kBeto);
  EXPECT_EQ(moved, ana + beto);
  // ULT_CPF ends holding kBeto, the second taxpayer added.
  EXPECT_EQ(f.globals.ULT_CPF, kBeto);
}

TEST_F(TransferScreensTest, ATaxpayerTheDestinationHasIsSkippedAndUnmarked) {
  // The first copy puts both taxpayers in the destination, with kAna having two table 2 rows
  // there.
  run("<Right><Enter><Enter><Enter>S<Wait 100>N");  // a first copy of both
  set_registry(kAna, "IMPRE", "S");
  add(2, {{"CPF", kAna}, {"I1_1", "F"}});
  // Total, Copiar, Só Ir; "Encontrando CPF iguais": Não.
  run("<Right><Enter><Enter><Right><Enter>N<Wait 100>N");
  // Answering "Não" skips kAna, so the table 2 row added locally never reaches the destination,
  // and the origin's IMPRE mark goes back to "N".
  EXPECT_EQ(there(2, kAna), 2);
  EXPECT_EQ(rows(9, kAna, "IMPRE", "N"), 1);
}

TEST_F(TransferScreensTest, EscOnABoxEndsWithNothingMoved) {
  const int ana = all_rows(kAna);
  // Esc on the first, second or third box each returns true without moving or copying any row.
  for (const char* script : {"<Esc>", "<Enter><Esc>", "<Enter><Enter><Esc>"}) {
    EXPECT_TRUE(run(script));
    EXPECT_EQ(all_rows(kAna), ana);
    EXPECT_EQ(there(9, kAna), 0);
  }
}

TEST_F(TransferScreensTest, TheSameFolderIsRefusedBeforeAnyBox) {
  // Using the current folder as the destination is refused before any box is shown, and the
  // transfer returns false.
  EXPECT_FALSE(run("<Enter>", f.globals.LOCARQ));
  EXPECT_TRUE(seen("ATENÇÃO! As Pastas não podem ser iguais"));
}

TEST_F(TransferScreensTest, PartialWithNothingMarkedSaysSo) {
  EXPECT_TRUE(run("<Enter><Enter><Enter><Esc><Enter>"));
  EXPECT_TRUE(seen("Nenhum contribuinte foi marcado para a transferencia."));
  EXPECT_EQ(there(9, kAna), 0);
}

}  // namespace
}  // namespace kx::utility::testing
