// Screen 5's forms over a real declaration, watched while they run: every screen the operator saw
// before a key (so that the message boxes a rule showed can be looked for afterwards), and the
// editor's ways out of a screen bound as the editor binds them: Alt-T leaves the declaration,
// Alt-6 asks for screen 6 as a menu choice does.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "declaration/working_copies.h"
#include "entry/forms.h"
#include "screens_fixture.h"

namespace kx::declaration::testing {

// n Enter keys: from a form's first field to its n-th next one.
inline std::string enters(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += "<Enter>";
  return out;
}

class Screen5Test : public ScreensTest {
 protected:
  Screen5Test() {
    fx.h.terminal.on_key = [this](const ui::Event&) {
      std::string all;
      for (int r = 0; r < ui::kRows; ++r) {
        std::string line;
        for (int c = 0; c < ui::kCols; ++c)
          line += static_cast<char>(fx.h.terminal.cell(r + 1, c).ch);
        all += cp850::to_utf8(line) + "\n";
      }
      if (seen_.empty() || seen_.back() != all) seen_.push_back(all);
      if (fx.h.terminal.cursor_visible())
        cursors_.emplace_back(fx.h.terminal.cursor_row() - 1, fx.h.terminal.cursor_col());
    };
    keys_.set(ui::key::alt('T'), [this] {
      editor.SAI_DA_DEC(111);
      fx.h.frame.kill_read();
    });
    keys_.set(ui::key::alt('6'), [this] {
      editor.ask_screen({6, 61});
      fx.h.frame.kill_read();
    });
  }

  // The taxpayer's registry and summary rows, replacing those it had (see ScreensTest::taxpayer).
  void taxpayer(const std::string& cpf, Fields registry = {}, Fields summary = {},
                const std::string& in = {}) {
    for (int n : {kSummaryTable, kRegistryTable}) {
      dbf::Table t = open_declaration_table(in.empty() ? folder() : in, n,
                                            dbf::OpenMode::exclusive, fx.h.clock);
      std::vector<uint32_t> rows;
      t.scan([&](uint32_t recno, const dbf::RecordView& r) {
        if (text::trim(r.text(*r.schema().find("CPF"))) == cpf) rows.push_back(recno);
        return true;
      });
      for (uint32_t recno : rows) {
        t.go_to(recno);
        t.delete_record();
      }
      t.close();
    }
    ScreensTest::taxpayer(cpf, std::move(registry), std::move(summary), in);
  }

  // A value of the open declaration as text: trimmed UTF-8, a number in dBASE form, a date
  // dd/mm/yyyy.
  std::string value(const std::string& name) {
    const ui::Value& v = *values().find(name);
    if (const auto* d = std::get_if<Date>(&v)) return d->empty() ? "" : d->dmy();
    if (const auto* n = std::get_if<Decimal>(&v)) return n->str();
    if (const auto* s = std::get_if<std::string>(&v)) return cp850::to_utf8(text::trim(*s));
    return std::get<bool>(v) ? "T" : "F";
  }

  // Whether a screen seen while waiting for a key showed every one of `lines` (UTF-8).
  bool shown(const std::vector<std::string>& lines) const {
    for (const std::string& screen : seen_) {
      bool all = true;
      for (const std::string& line : lines) all = all && screen.find(line) != std::string::npos;
      if (all) return true;
    }
    return false;
  }
  // How many times `line` came up on the screen.
  int times_shown(const std::string& line) const {
    int n = 0;
    for (const std::string& screen : seen_) n += screen.find(line) != std::string::npos;
    return n;
  }
  // The fields of form `id` the cursor stood in when keys were read, in order: on each row the
  // field that begins last at or before the cursor.
  std::vector<std::string> visited(entry::FormId id) const {
    const entry::Form& f = entry::form(id);
    std::vector<std::string> out;
    for (const auto& [r, c] : cursors_) {
      const entry::FormField* in = nullptr;
      for (const entry::FormField& field : f.fields)
        if (entry::screen_row(f, field.at) == r && entry::screen_col(f, field.at) <= c &&
            (!in || entry::screen_col(f, in->at) < entry::screen_col(f, field.at)))
          in = &field;
      if (in) out.emplace_back(in->name);
    }
    return out;
  }
  void forget_seen() {
    seen_.clear();
    cursors_.clear();
  }

  // The declaration of `cpf` closed without saving, so that the next case opens it afresh.
  void close() {
    editing.discard();
    fx.workspace.close_all();
    forget_seen();
  }

 private:
  std::vector<std::string> seen_;
  std::vector<std::pair<int, int>> cursors_;
  ui::KeyScope keys_{fx.h.frame.keys()};
};

}  // namespace kx::declaration::testing
