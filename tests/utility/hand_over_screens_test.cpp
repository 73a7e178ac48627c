/*
 * Tests handing declarations over to the official program's data folder. PREPARA hands over one
 * CPF, hand_over_many hands over the marked (62) or all (63) taxpayers, and RECUP_INDICE rebuilds
 * the index. The fixture points LOCIRPF at a temporary dados folder. Each declaration is written
 * as dados/<cpf>/<cpf>.xml, and the index is dados/iddeclaracoes.xml, whose items are counted by
 * formatted CPF. Table 9's ESTATUS shows the status written from OPC_TRAN.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "os/path.h"
#include "screens_fixture.h"
#include "utility/hand_over_screens.h"

namespace kx::utility::testing {
namespace {

class HandOverScreensTest : public ScreensTest {
 protected:
  HandOverScreensTest() {
    // LOCIRPF gets the data folder with a trailing slash, while data keeps it without one.
    data = (std::filesystem::path(f.tmp.path()) / "dados").string();
    std::filesystem::create_directories(data);
    f.globals.LOCIRPF = data + "/";
    f.globals.OPCAO_1 = 61;
  }

  std::string read(const std::string& path) const {
    // The file is read whole in binary, so the CRLF after the XML declaration is kept for the test
    // that checks it.
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  std::string file_of(const std::string& cpf) const { return read(data + "/" + cpf + "/" + cpf + ".xml"); }
  std::string index() const { return read(data + "/iddeclaracoes.xml"); }
  // How many index items name the formatted CPF.
  int items(const std::string& formatted) const {
    const std::string idx = index();
    int n = 0;
    // Each search restarts one past the last hit. A missing index reads as empty and counts 0.
    for (auto at = idx.find("cpf=\"" + formatted + "\""); at != std::string::npos;
         at = idx.find("cpf=\"" + formatted + "\"", at + 1))
      ++n;
    return n;
  }

  std::string data;
};

TEST_F(HandOverScreensTest, OneTaxpayerIsHandedOverAndItsStatusChanges) {
  // ESTATUS is compared as the text " 7", the value of OPC_TRAN as stored.
  f.globals.ENV_STAT = 1;
  f.globals.OPC_TRAN = 7;
  f.h.type("<Enter>");
  EXPECT_TRUE(PREPARA(f.session, kAna));
  EXPECT_TRUE(seen("A declaração foi transferida para o programa da receita!"));
  const std::string xml = file_of(kAna);
  EXPECT_TRUE(xml.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<classe "));
  EXPECT_NE(xml.find("<copiaIdentificador cpf=\"111.444.777-35\""), std::string::npos);
  EXPECT_EQ(items("111.444.777-35"), 1);
  EXPECT_EQ(rows(9, kAna, "ESTATUS", " 7"), 1);
  EXPECT_EQ(rows(9, kBeto, "ESTATUS", " 7"), 0);

  // Again: still one item of that CPF.
  f.h.type("<Enter>");
  // Handing over the same CPF a second time must not add a second index item for it.
  EXPECT_TRUE(PREPARA(f.session, kAna));
  EXPECT_EQ(items("111.444.777-35"), 1);
  EXPECT_TRUE(f.h.terminal.script_done());
}

TEST_F(HandOverScreensTest, WithoutTheOfficialFolderNothingIsWritten) {
  // An empty LOCIRPF stops the hand-over before ANA's folder is made.
  f.globals.LOCIRPF = "";
  f.h.type("<Enter>");
  EXPECT_FALSE(PREPARA(f.session, kAna));
  EXPECT_TRUE(seen("Preencha em Env Receita o Local onde está o programa da receita"));
  EXPECT_FALSE(std::filesystem::exists(data + "/" + kAna));
}

TEST_F(HandOverScreensTest, ProblemsOfCashAndADeliveredDeclarationAreAskedFor) {
  // With this payment row, ANA's declaration is reported with cash problems. N declines, so no
  // folder is written.
  add(6, {{"CPF", kAna}, {"I6_1", "CLINICA"}, {"I6_2", "11222333000181"}, {"I6_3", "10"},
          {"I6_4", "90000"}});
  f.h.type("N");
  EXPECT_FALSE(PREPARA(f.session, kAna));
  EXPECT_TRUE(seen("Ela está com PROBLEMAS de CAIXA."));
  EXPECT_FALSE(std::filesystem::exists(data + "/" + kAna));

  // A current receipt marks BETO's declaration as delivered. S goes ahead and Enter dismisses the
  // result.
  set_registry(kBeto, "RECIBOATU", "123456789012");
  f.h.type("S<Enter>");
  EXPECT_TRUE(PREPARA(f.session, kBeto));
  EXPECT_TRUE(seen("Essa declaração já  foi entregue na receita."));
  EXPECT_EQ(items("529.982.247-25"), 1);
  EXPECT_TRUE(f.h.terminal.script_done());
}

// The walk polls for Esc, which takes every key typed ahead: the keys for the boxes after it
// wait until it has passed.
TEST_F(HandOverScreensTest, MarkedOrAllTaxpayersAreHandedOverWithOneIndexUpdate) {
  // 62: only BETO (the second row) is marked.
  f.h.type("<End>NS<Esc><Enter><Wait 10><Enter>");
  // <End> moves to the list's end, N leaves ANA unmarked, S marks BETO, and Esc ends the list.
  // Each <Wait 10> holds the next Enter back until the walk has polled.
  hand_over_many(f.session, 62);
  EXPECT_EQ(items("529.982.247-25"), 1);
  EXPECT_EQ(items("111.444.777-35"), 0);
  EXPECT_TRUE(seen("Declarações transferidas para o programa da receita: 1"));

  f.h.type("<Enter><Wait 10><Enter>");
  hand_over_many(f.session, 63);
  EXPECT_EQ(items("529.982.247-25"), 1);
  EXPECT_EQ(items("111.444.777-35"), 1);
  EXPECT_TRUE(f.h.terminal.script_done());
}

TEST_F(HandOverScreensTest, EscapeStopsTheWalkWhenConfirmed) {
  // Esc during the walk asks whether to abandon and S confirms, so the index is never written.
  f.h.type("<Enter><Esc><Wait 10>S");
  hand_over_many(f.session, 63);
  EXPECT_TRUE(seen("Abandona a transferência para a receita?"));
  EXPECT_FALSE(std::filesystem::exists(data + "/iddeclaracoes.xml"));
}

TEST_F(HandOverScreensTest, TheIndexIsRecoveredFromTheDeclarationFolders) {
  f.h.type("<Enter><Wait 10><Enter>");
  hand_over_many(f.session, 63);
  std::filesystem::remove(data + "/iddeclaracoes.xml");
  // An empty CPF folder is not counted as recovered and is removed.
  std::filesystem::create_directories(data + "/99999999999");  // empty: removed
  f.h.type("S<Enter>");
  RECUP_INDICE(f.session);
  // The two recovered are the folders of ANA and BETO that the walk wrote.
  EXPECT_TRUE(seen("Recuperadas 2"));
  EXPECT_EQ(items("529.982.247-25"), 1);
  EXPECT_EQ(items("111.444.777-35"), 1);
  EXPECT_FALSE(std::filesystem::exists(data + "/99999999999"));

  // N declines the rebuild. Only that the script is used up is checked.
  f.h.type("N");
  RECUP_INDICE(f.session);
  EXPECT_TRUE(f.h.terminal.script_done());
}

}  // namespace
}  // namespace kx::utility::testing
