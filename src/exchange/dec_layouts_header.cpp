// The first lines of a declaration file: the header, the draft's header and record 16 (the
// identification, into the registry).
#include "exchange/dec_layout.h"

#include "base/cp850.h"

namespace kx::exchange::dec {

namespace {

constexpr Reading T = Reading::text;
constexpr Reading C = Reading::converted;

constexpr Field flag(std::string_view name, int at, std::string_view when, std::string_view then,
                     std::string_view otherwise) {
  return {name, at, at, Reading::flag, 0, Years::both, 0, when, then, otherwise};
}

constexpr Field header[] = {
    {"kind", 1, 4, T},            // "ESPL" estate, "SAID" departure
    {"key", 1, 12, T},            // compared with the key noted by the folder scan
    {"year", 9, 12, T},           // "2014" or "2015"
    {"delivery", 17, 20, T},      // "2421" final, "2420" departure
    {"receipt", 165, 174, Reading::number},         // RECIBOATU without its check digits
    {"receipt_before", 204, 213, Reading::number},  // RECIBOANT without its check digits
};

constexpr Field draft_header[] = {
    {"key", 1, 8, T},
    {"year", 20, 23, T},
};

constexpr Field identification[] = {
    {"CPF", 3, 13, T},
    {"NOMECONTR", 14, 66, C},
    {"TIPOEND", 74, 88, C},
    {"ENDERECO", 89, 125, C},
    {"NUMERO", 129, 134, C},
    {"COMPLEM", 135, 155, C},
    {"BAIRRO", 156, 174, C},
    {"CEP", 175, 182, T},
    flag("abroad", 183, "1", "S", "N"),  // EXTERIOR; EBRASIL is its opposite
    {"CODMUNI", 184, 187, T},
    {"MUNICIPIO", 188, 217, C},
    {"UF", 228, 229, T},
    {"CODEMB", 230, 232, T},
    {"CODPAIS", 233, 235, T},
    {"EMAIL", 236, 275, T},
    {"DDDFAX", 336, 339, T},
    {"NROFAX", 340, 347, T},
    {"DDDTEL", 348, 351, T},
    {"TELEFO", 352, 360, T},
    {"NASCIMENTO", 361, 368, Reading::date},
    {"TITULO", 369, 381, T},
    {"CDPRO", 382, 384, T},
    {"CODAT", 385, 386, T},
    {"QTD_QUOTA", 387, 387, Reading::number},
    flag("model_option", 388, "S", "N", "S"),  // USAPADRAO: "S" there is the complete model
    {"RETIFICA", 389, 389, T, 0, Years::y2015},
    {"NOVOEND", 391, 391, T, 0, Years::y2015},
    {"NRORECIBO", 392, 403, T, 0, Years::y2015},  // a 2014 file keeps the registry's own
    {"BANCO", 404, 406, T},
    {"AGENCIA", 407, 410, T},
    {"E_INVALIDO", 411, 422, T, 0, Years::y2015},
    {"CONTACO", 413, 427, T},
    {"DEBITAUT", 428, 428, T},
    {"receipt_before", 444, 453, T, 0, Years::y2015},  // RECIBOANT of a draft
    {"kind", 454, 454, T, 0, Years::y2015},            // "A" normal, "E" estate, "S" departure
    {"PROCBRASIL", 455, 465, T, 0, Years::y2015},
};

constexpr RecordLayout layouts[] = {
    {"header", "cabeçalho"_cp, 0, Years::both, false, header},
    {"draft header", "cabeçalho do rascunho"_cp, 0, Years::both, false, draft_header},
    {"16", "identificação"_cp, 9, Years::both, false, identification},
};

}  // namespace

std::span<const RecordLayout> header_layouts() { return layouts; }

}  // namespace kx::exchange::dec
