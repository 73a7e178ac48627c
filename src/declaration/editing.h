// The declaration editor of the running program: its screens connected to the CPF prompt and
// to the working copies of the work folder.
#pragma once

#include <functional>
#include <optional>

#include "declaration/cpf_prompt.h"
#include "declaration/editor.h"
#include "declaration/editor_services.h"
#include "declaration/open_declaration.h"
#include "entry/session.h"

namespace kx::declaration {

class FolderEditing : public EditorServices {
 public:
  // `choose_folder` is the folder dialog of the CPF prompt's F7 (may be empty).
  FolderEditing(entry::Session& s, std::function<void()> choose_folder);

  std::optional<CpfChoice> choose_cpf() override;
  bool load(const std::string& cpf, Origin origin, bool restore) override;
  bool save(int mode) override;
  void discard() override;
  void close_copies() override { open_.reset(); }
  DeclarationValues& values() override { return open_ ? open_->values() : none_; }
  long elapsed_seconds() override { return open_ ? open_->elapsed_seconds() : 0; }
  long data_size() override { return open_ ? open_->data_size() : 0; }
  void stop_clock(bool stopped) override {
    if (open_) open_->stop_clock(stopped);
  }
  void store_summary() override {
    if (open_) open_->store_summary();
  }
  void store_registry() override {
    if (open_) open_->store_registry();
  }
  int dependants() override;
  MonthlyDisplay& REC_MENSAL() override { return open_ ? open_->REC_MENSAL() : no_months_; }
  // The declaration open, or nullptr.
  OpenDeclaration* open() { return open_ ? &*open_ : nullptr; }

 private:
  bool told(bool ok);
  // The progress bar of a load or a final save on the CPF window.
  void draw_progress(int cells);

  entry::Session& s_;
  PromptServices prompt_;
  std::optional<OpenDeclaration> open_;
  DeclarationValues none_;  // the values while no declaration is open
  MonthlyDisplay no_months_;
};

// DECLARA for the main-menu command in globals.OPCAO_1 (11, 12, 13, 51, 61), and its end:
// ORDEM of the registry row of the CPF set to 0. `hand_over` serves command 61 and the
// hand-over after a final save.
void run_declaration_command(entry::Session& s, std::function<void()> choose_folder,
                             HandOver hand_over = {});

}  // namespace kx::declaration
