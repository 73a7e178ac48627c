// A scripted data side for the editor's screen tests: records what the editor asked for.
#pragma once

#include <deque>
#include <set>
#include <string>
#include <vector>

#include "dbf/schema.h"
#include "declaration/editor_services.h"
#include "store/layout.h"

namespace kx::declaration::testing {

// Replays scripted answers and logs each call. choose_cpf pops queued prompts and returns nullopt
// once they run out. load logs the CPF and returns load_ok. save logs the mode and pops
// save_results, returning true when that queue is empty.
class FakeServices : public EditorServices {
 public:
  FakeServices() {
    // The values carry the fields of both layouts 9 and 1, so screens can read registry and
    // declaration fields from one place.
    v.add_fields(store::declaration_layout(9));
    v.add_fields(store::declaration_layout(1));
    v.set("ESTATUS", Decimal(2));  // not the protected status 0
    v.set("NOMECONTR", std::string("ANA SILVA"));
  }
  std::optional<CpfChoice> choose_cpf() override {
    if (prompts.empty()) return std::nullopt;
    CpfChoice c = prompts.front();
    prompts.pop_front();
    return c;
  }
  bool load(const std::string& cpf, Origin, bool) override {
    loads.push_back(cpf);
    return load_ok;
  }
  bool save(int mode) override {
    // The armed failure is checked before the mode is logged, so a save that throws never shows up
    // in saves.
    fail_if(mode == 0 ? "save 0" : "save 1");
    saves.push_back(mode);
    // For example, with save_results holding {false}, the first save returns false and every later
    // save returns true.
    bool ok = save_results.empty() ? true : save_results.front();
    if (!save_results.empty()) save_results.pop_front();
    return ok;
  }
  void discard() override { ++discards; }
  void close_copies() override {}
  DeclarationValues& values() override { return v; }
  long elapsed_seconds() override { return 0; }
  long data_size() override { return size; }
  void stop_clock(bool stopped) override { clock_stops.push_back(stopped); }
  void store_summary() override {
    fail_if("store_summary");
    stored.push_back("summary");
  }
  void store_registry() override { stored.push_back("registry"); }
  void refresh_notes() override { ++notes_refreshed; }
  int dependants() override { return deps; }
  MonthlyDisplay& REC_MENSAL() override { return months; }

  // The next call of `what` ("save 0", "save 1", "store_summary") throws, once.
  void fail_if(const std::string& what) {
    // erase returns 1 only when the name was armed and also disarms it, so each armed call throws
    // exactly once, with the overflow error that a field write raises.
    if (failing.erase(what)) throw dbf::FieldOverflow("I13_08: 1e12");
  }

  DeclarationValues v;
  MonthlyDisplay months;
  std::deque<CpfChoice> prompts;
  std::deque<bool> save_results;
  std::vector<std::string> loads;
  std::vector<int> saves;
  std::vector<bool> clock_stops;
  std::vector<std::string> stored;  // "summary", "registry": writes into the working copies
  // Holds the names armed by tests: "save 0", "save 1" or "store_summary".
  std::set<std::string> failing;
  int discards = 0;
  int deps = 0;
  int notes_refreshed = 0;
  long size = 0;
  bool load_ok = true;
};

}  // namespace kx::declaration::testing
