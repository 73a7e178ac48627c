/*
 * Dispatches the command line: the first argument picks a handler from a fixed table of verbs, and
 * the rest go to it as Args. No argument, or a lone argument that is neither an option nor a verb,
 * starts the interactive program instead. A std::exception from any handler is printed on stderr
 * and gives exit status 2, as does an unknown verb.
 */
#include <cstdio>
#include <exception>
#include <string_view>

#include "app/verbs.h"

namespace {

struct Verb {
  std::string_view name;
  int (*run)(const kx::app::Args&);
};

// Searched by exact, case-sensitive match, and the first entry wins. The interactive start has no
// entry here and is reached only through main's own test.
constexpr Verb kVerbs[] = {
    {"--help", kx::app::verb_help},     {"-h", kx::app::verb_help},
    {"--version", kx::app::verb_version}, {"id", kx::app::verb_id},
    {"mask", kx::app::verb_mask},       {"calc", kx::app::verb_calc},
    {"generate", kx::app::verb_generate}, {"install", kx::app::verb_install},
    {"reftab", kx::app::verb_reftab},   {"list", kx::app::verb_list},
    {"keys", kx::app::verb_keys},
    {"check", kx::app::verb_check},     {"export", kx::app::verb_export},
    {"import", kx::app::verb_import},   {"print", kx::app::verb_print},
    {"darf", kx::app::verb_darf},
};

const Verb* find_verb(std::string_view name) {
  for (const auto& v : kVerbs)
    if (v.name == name) return &v;
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  // With no arguments both ends are argv + argc, which is an empty range.
  kx::app::Args args(argc > 1 ? argv + 2 : argv + argc, argv + argc);
  std::string_view verb = argc > 1 ? argv[1] : "";
  // No argument or a single one that is no verb nor option: the interactive program, under that
  // terminal number when it is one (otherwise as if none was given).
  if (argc < 2 || (argc == 2 && !verb.starts_with('-') && !find_verb(verb))) {
    try {
      return kx::app::verb_start(argc < 2 ? kx::app::Args{} : kx::app::Args{argv[1]});
    } catch (const std::exception& e) {
      std::fprintf(stderr, "kaprix: %s\n", e.what());
      return 2;
    }
  }
  if (const Verb* v = find_verb(verb)) {
    try {
      return v->run(args);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "kaprix: %s\n", e.what());
      return 2;
    }
  }
  std::fprintf(stderr, "kaprix: comando desconhecido: %s (veja kaprix --help)\n", argv[1]);
  return 2;
}
