// The official program's index of declarations (iddeclaracoes.xml): a `classe` root holding one
// `item` per taxpayer, each carrying the identification attributes. Pure: bytes in, bytes out.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kx::exchange {

// The old index is not a well-formed `classe` document.
class UnreadableIndex : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct IndexItem {
  std::string cpf;  // formatted, as the item's `cpf` attribute holds it: 999.999.999-99
  std::string tag;  // "<item" + the identification attributes, closed by "/>"
};

// The index with `items` at its end and every other item of their CPFs gone. The old index's
// prolog, root start tag and other content are kept byte for byte; an empty list closed on
// itself is opened; whatever follows the root's end is dropped. Without an old index a new one
// is made: the XML declaration, the declaration's root with `saved_at` (dd/mm/yyyy hh:mm:ss) as
// its dataHoraSalvamento. Throws UnreadableIndex when `old` is not well formed, is not a
// `classe` document in UTF-8, or nests deeper than an index ever does.
std::string updated_index(const std::optional<std::string_view>& old,
                          const std::vector<IndexItem>& items, std::string_view saved_at);

// The index the recovery writes: the collection's root, the items, "</classe>".
std::string rebuilt_index(const std::vector<std::string>& item_tags);

// The attributes of a declaration file's `copiaIdentificador` tag, from the blank after its name
// up to and including its end ("/>"); nullopt when the file has none.
std::optional<std::string> identification_copy(std::string_view file);

// The file with `copy_tag` written over its final "</classe>" and "</classe>" after it; nullopt
// when the file has no "</classe>".
std::optional<std::string> with_identification_copy(std::string_view file,
                                                    std::string_view copy_tag);

}  // namespace kx::exchange
