// Fuzz target: any bytes as the official program's old index of declarations. The update either
// refuses them as unreadable or gives an index that libxml2 parses, whose root holds the new
// item's CPF exactly once.
#include <libxml/parser.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "exchange/index_file.h"

namespace {

constexpr const char* kCpf = "123.456.789-09";

int items_of_cpf(xmlNodePtr root) {
  int n = 0;
  for (xmlNodePtr c = root->children; c; c = c->next) {
    if (c->type != XML_ELEMENT_NODE || std::strcmp(reinterpret_cast<const char*>(c->name), "item"))
      continue;
    xmlChar* cpf = xmlGetProp(c, reinterpret_cast<const xmlChar*>("cpf"));
    if (cpf && std::strcmp(reinterpret_cast<const char*>(cpf), kCpf) == 0) ++n;
    xmlFree(cpf);
  }
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view old(reinterpret_cast<const char*>(data), size);
  const kx::exchange::IndexItem item{kCpf, std::string("<item cpf=\"") + kCpf + "\" nome=\"X\"/>"};
  std::string index;
  try {
    index = kx::exchange::updated_index(old, {item}, "14/12/2026 10:20:30");
  } catch (const kx::exchange::UnreadableIndex&) {
    return 0;
  }
  xmlDocPtr doc = xmlReadMemory(index.data(), static_cast<int>(index.size()), "index.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!doc) std::abort();
  const int n = items_of_cpf(xmlDocGetRootElement(doc));
  xmlFreeDoc(doc);
  if (n != 1) std::abort();
  return 0;
}
