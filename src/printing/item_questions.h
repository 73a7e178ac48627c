// The questions a print run asks before its first taxpayer (FAZIMP), by the item chosen, and the
// prompts for names of files the run reads (a letter, a group) with their F1 lists.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "entry/session.h"
#include "printing/taxpayer_pages.h"

namespace kx::printing {

// The month range of the month-based reports (ESCOLHE_COMO).
struct MonthRange {
  int MES_INIC = 1, MES_FINAL = 12;
  bool AVANCA_PAG = true;   // a new page for every month
  bool CALC_SALD = false;   // the balance carried from the months before
  bool IMPR_RESU = false;   // the summary of every month (kind 2)
};

// The selection and every answer that holds for the whole run.
struct RunAnswers {
  RunChoices choices;
  std::string letter;          // item 8: the letter file's name in the program folder
  bool status_range = false;   // item 9: only the statuses STAT_INIC..STAT_FINAL
  int STAT_INIC = 1, STAT_FINAL = 99;
  MonthRange months;           // items 4 and 10
  int NDESLOC = 0;             // item 5 on pre-printed slips: the vertical offset
  std::string user;            // item 15: one user's report (blank: every user)
  std::string CNOMERES;        // item 13: the responsible, asked at the first taxpayer
};

// The taxpayer of a one-taxpayer run, for the items that need rural activity.
struct Individual {
  bool TEMRURAL = false;
};

// FAZIMP's questions for the item of `a.choices` (QUEIMP, QUEMOD, QUEPAG); `individual` for a run
// of one taxpayer. False when the run ends here (told or given up).
bool ask_item_questions(entry::Session& s, RunAnswers& a, std::optional<Individual> individual);

// ESCOLHE_COMO(kind): the months to print, then whether to start a page every month, carry the
// balance and (kind 2) print the summary; false (and `range` unchanged) after Esc.
bool ESCOLHE_COMO(entry::Session& s, int kind, MonthRange& range);

// PEGA_CARTA: the letter's file name (upper case, ".TXT" added when it has no extension), which
// must exist in the program folder; nullopt when it is empty, refused or missing (told).
std::optional<std::string> PEGA_CARTA(entry::Session& s);

// A name typed at `prompt` on the message line (`width` characters, kept as typed), F1 listing
// the files of `folder` matching `pattern` (the name chosen without `strip`). nullopt after Esc.
struct NamePrompt {
  std::string_view prompt;
  std::size_t width = 20;
  bool upper = false;
  std::string folder;
  std::string_view pattern;  // "*.grp"
  std::string_view strip;    // ".grp": taken off the name chosen from the list
  int list_row = 12, list_col = 45;
};
std::optional<std::string> ask_file_name(entry::Session& s, const NamePrompt& p);

// Item 13: the responsible's name, asked while it is empty; false after Esc.
bool ask_responsible(entry::Session& s, std::string& CNOMERES);

}  // namespace kx::printing
