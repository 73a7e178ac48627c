// Two terminals: one has a declaration open, the other's prompt warns before opening it.
#include <gtest/gtest.h>

#include "../os/child.h"
#include "declaration/cpf_prompt.h"
#include "declaration/open_declaration.h"
#include "../store/operator_script.h"
#include "taxpayer_fixture.h"

namespace kx::declaration {
namespace {

using os::testing::Channel;
using os::testing::Child;

class CpfPromptProcessTest : public testing::TaxpayerScreenTest {};

TEST_F(CpfPromptProcessTest, ADeclarationOpenOnAnotherTerminalIsWarnedOfButCanBeOpened) {
  add("52998224725", "ZELIA PRADO");
  // The child copies this terminal's globals and changes only NUSU to "03", so both terminals
  // share the same folders.
  const store::Globals here = f.globals;
  // Terminal 03 opens the declaration for editing, which marks it open, and keeps running.
  Child terminal03([&](const Channel& ch) {
    VirtualClock clock{DateTime{*Date::from_ymd(2015, 3, 2), 10, 0, 0}};
    store::Settings settings = here;
    settings.NUSU = "03";
    store::Workspace workspace;
    store::testing::ScriptedOperator op;
    OpenDeclaration d(store::Access{workspace, settings, op, clock, {}}, "OPERADOR 03");
    // A failed open ends the child with 1. After 'm' the child blocks until the parent sends 'q',
    // so the open mark stays in place while the parent prompts.
    if (!d.INIC_VAR("52998224725", Origin::existing, kEditCommand)) return 1;
    ch.send('m');
    return ch.receive() == 'q' ? 0 : 2;
  });
  // The parent types nothing until the child reports that the declaration is open.
  ASSERT_EQ(terminal03.channel().receive(), 'm');

  // The "n" answers the warning about terminal 03, so the prompt is declined.
  f.h.type("52998224725n");
  EXPECT_EQ(GET_CODIGO(f.session, 11, {}).outcome, PromptResult::Outcome::declined);
  EXPECT_TRUE(seen("A declaração desse contribuinte está ou ficou aberta no terminal 03"));
  EXPECT_TRUE(seen("Caso tenha outra pessoa utilizando os dados daquele que salvar por último"));
  EXPECT_TRUE(seen("prevalecera. Isso pode alterar o feito naquele terminal. Continua?"));

  f.h.type("52998224725<Enter>");
  const PromptResult r = GET_CODIGO(f.session, 11, {});
  EXPECT_TRUE(r.chosen());
  // Accepting the warning opens the declaration, but no restore is offered, because the open mark
  // belongs to another terminal.
  EXPECT_FALSE(r.restore);

  terminal03.channel().send('q');
  EXPECT_EQ(terminal03.wait(), 0);
}

}  // namespace
}  // namespace kx::declaration
