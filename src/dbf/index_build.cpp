// IndexFile::build: sorts the entries and bulk-loads full leaves, then the inner levels, into one
// image of the file that is written in a single pass.
#include <algorithm>
#include <random>

#include "dbf/index_file.h"
#include "dbf/index_impl.h"
#include "os/replace.h"

namespace kx::dbf {
namespace {

using index::kPageSize;
using index::Page;

// One page of the level just built. low points into the image at that page's first key and record
// number, which becomes the parent's bound for it.
struct Child {
  uint32_t page;
  const uint8_t* low;  // its smallest key + record number, inside the image
};

// Page N starts at N * kPageSize; page 0 is the header.
uint8_t* page_at(std::vector<uint8_t>& image, uint32_t number) {
  return image.data() + std::size_t{number} * kPageSize;
}

// Offsets follow the page header layout: type 0, count 2, previous 4, next 8, level 12.
void write_page_header(uint8_t* p, uint8_t type, uint16_t count, uint32_t prev, uint32_t next, uint32_t level) {
  p[0] = type;
  index::put(p + 2, count);
  index::put(p + 4, prev);
  index::put(p + 8, next);
  index::put(p + 12, level);
}

uint64_t fresh_generation() {
  std::random_device rd;
  // Two random draws are combined so that a rebuilt file gets a generation unlike the one readers
  // have cached.
  return (uint64_t{rd()} << 32) ^ rd();
}

}  // namespace

// Flattens the pairs into Keys, checking each key's width, then delegates to the Keys overload.
std::unique_ptr<IndexFile> IndexFile::build(const std::filesystem::path& path, std::string_view expr_text,
                                            int key_width, Compare cmp, std::vector<Entry> entries,
                                            const DataSignature& sig) {
  if (key_width < 1 || key_width > kMaxKeyWidth) throw std::invalid_argument("index key width out of range");
  Keys flat;
  flat.keys.reserve(entries.size() * static_cast<std::size_t>(key_width));
  flat.recnos.reserve(entries.size());
  for (const Entry& e : entries) {
    if (e.first.size() != static_cast<std::size_t>(key_width))
      throw std::invalid_argument("index key of the wrong width");
    flat.keys += e.first;
    flat.recnos.push_back(e.second);
  }
  // Frees the by-value pair vector before the build, so both copies are not held at once.
  entries = {};
  return build(path, expr_text, key_width, std::move(cmp), flat, sig);
}

std::unique_ptr<IndexFile> IndexFile::build(const std::filesystem::path& path, std::string_view expr_text,
                                            int key_width, Compare cmp, const Keys& entries,
                                            const DataSignature& sig, Sync sync) {
  if (key_width < 1 || key_width > kMaxKeyWidth) throw std::invalid_argument("index key width out of range");
  if (expr_text.size() > static_cast<std::size_t>(index::kMaxExprLength))
    throw std::invalid_argument("index key expression too long");
  const auto width = static_cast<std::size_t>(key_width);
  // Each record number must have exactly key_width key bytes.
  if (entries.keys.size() != entries.recnos.size() * width)
    throw std::invalid_argument("index key of the wrong width");
  // Record numbers are 1-based; 0 is rejected before anything is written.
  for (uint32_t r : entries.recnos)
    if (r == 0) throw std::invalid_argument("record numbers start at 1");

  // Order of the entries, without copying keys; exact duplicates are kept once.
  struct Ref {
    const char* key;
    uint32_t recno;
  };
  auto less = [&](const Ref& a, const Ref& b) {
    int c = cmp({a.key, width}, {b.key, width});
    // The same order the file keeps: the key comparison first, then the record number.
    return c < 0 || (c == 0 && a.recno < b.recno);
  };
  std::vector<Ref> order;
  order.reserve(entries.recnos.size());
  for (std::size_t i = 0; i < entries.recnos.size(); ++i)
    order.push_back({entries.keys.data() + i * width, entries.recnos[i]});
  // Entries that already arrive in order skip the sort.
  if (!std::is_sorted(order.begin(), order.end(), less)) std::sort(order.begin(), order.end(), less);
  // Only entries equal in both key and record number are merged, so entry_count counts distinct
  // pairs.
  order.erase(std::unique(order.begin(), order.end(),
                          [&](const Ref& a, const Ref& b) { return !less(a, b) && !less(b, a); }),
              order.end());

  const int w = key_width;
  // A leaf entry holds the key and record number; an inner entry adds a 4-byte child page.
  const int leaf_es = w + 4, inner_es = w + 8;
  // Example: with a 16-byte page header and a key width of 10, a leaf holds 4080 / 14 = 291
  // entries and an inner page holds 4080 / 18 = 226.
  const std::size_t leaf_cap = (kPageSize - index::kPageHeader) / leaf_es;
  const std::size_t inner_cap = (kPageSize - index::kPageHeader) / inner_es;

  // Page numbers: header, leaves, then each inner level up to the root.
  const std::size_t leaves = std::max<std::size_t>(1, (order.size() + leaf_cap - 1) / leaf_cap);
  std::size_t total = 1 + leaves, height = 1;
  // Example: 1000 leaves with an inner capacity of 226 need 5 pages above them and then 1 root, so
  // total = 1 + 1000 + 5 + 1 = 1007 and height = 3.
  for (std::size_t n = leaves; n > 1; n = (n + inner_cap - 1) / inner_cap, ++height)
    total += (n + inner_cap - 1) / inner_cap;
  // Page numbers are stored in 32 bits.
  if (total >= UINT32_MAX) throw std::invalid_argument("index too large");
  // The image is sized once and never resized, so the Child pointers into it stay valid.
  std::vector<uint8_t> image(total * kPageSize, 0);

  std::vector<Child> level_pages;
  level_pages.reserve(leaves);
  for (std::size_t i = 0; i < leaves; ++i) {
    const auto number = static_cast<uint32_t>(1 + i);
    uint8_t* p = page_at(image, number);
    const std::size_t from = i * leaf_cap, to = std::min(order.size(), from + leaf_cap);
    // Leaves are consecutive pages linked both ways; the first has no previous page and the last
    // has no next.
    write_page_header(p, index::kLeaf, static_cast<uint16_t>(to - from), i ? number - 1 : 0,
                      i + 1 < leaves ? number + 1 : 0, 0);
    for (std::size_t k = from; k < to; ++k) {
      uint8_t* e = p + index::kPageHeader + (k - from) * leaf_es;
      std::memcpy(e, order[k].key, w);
      index::put<uint32_t>(e + w, order[k].recno);
    }
    level_pages.push_back({number, p + index::kPageHeader});
  }

  auto next_page = static_cast<uint32_t>(1 + leaves);
  // Each pass groups up to inner_cap children per page until one page is left. With a single leaf
  // the loop does not run, and that leaf is the root.
  for (uint32_t level = 1; level_pages.size() > 1; ++level) {
    std::vector<Child> above;
    for (std::size_t from = 0; from < level_pages.size(); from += inner_cap) {
      const std::size_t to = std::min(level_pages.size(), from + inner_cap);
      uint8_t* p = page_at(image, next_page);
      // Inner pages carry no sibling links.
      write_page_header(p, index::kInner, static_cast<uint16_t>(to - from), 0, 0, level);
      for (std::size_t k = from; k < to; ++k) {
        uint8_t* e = p + index::kPageHeader + (k - from) * inner_es;
        // The child's smallest key and record number become its bound. Entry 0's key is kept but
        // never compared.
        std::memcpy(e, level_pages[k].low, w + 4);
        index::put<uint32_t>(e + w + 4, level_pages[k].page);
      }
      above.push_back({next_page++, p + index::kPageHeader});
    }
    level_pages = std::move(above);
  }

  index::Header h;
  h.key_width = static_cast<uint32_t>(w);
  h.generation = fresh_generation();
  h.entry_count = order.size();
  h.root = level_pages.front().page;
  h.page_count = static_cast<uint32_t>(total);
  h.height = static_cast<uint32_t>(height);
  h.signature = sig;
  h.expr_text = std::string(expr_text);

  os::File file;
  std::error_code ec;
  // A failing existence check counts as a missing file. A new file gets the header in page 0 and
  // is written whole through AtomicReplace, then reopened for read and write.
  if (!std::filesystem::exists(path, ec)) {
    std::string header = h.encode();
    std::memcpy(image.data(), header.data(), header.size());
    os::AtomicReplace out(path.string());
    out.write({reinterpret_cast<const char*>(image.data()), image.size()});
    out.commit(sync == Sync::disk ? os::Flush::disk : os::Flush::system);
    file = os::File::open(path.string(), os::File::Mode::read_write);
  } else {
    // In place, so that other opens of the file see the new index; marked unfinished until the
    // last page is written.
    file = os::File::open(path.string(), os::File::Mode::read_write);
    // Other opens meet the unfinished mark while pages are being rewritten, so a rebuild cut short
    // is seen and rebuilt.
    index::Header marked = h;
    marked.unfinished = true;
    std::string header = marked.encode();
    file.pwrite(header.data(), header.size(), 0);
    if (sync == Sync::disk) file.fsync();
    file.pwrite(image.data() + kPageSize, image.size() - kPageSize, kPageSize);
    // Drops pages left over from a larger previous index.
    file.truncate(static_cast<int64_t>(image.size()));
    if (sync == Sync::disk) file.fsync();
    // The final header's generation differs from the marked one, so readers drop the pages they
    // cached during the rebuild.
    ++h.generation;
    header = h.encode();
    file.pwrite(header.data(), header.size(), 0);
  }
  // Returned writable; the header is the one just built, not reread from the file.
  return std::unique_ptr<IndexFile>(
      new IndexFile(std::make_unique<Impl>(path, std::move(file), std::move(h), std::move(cmp), false)));
}

}  // namespace kx::dbf
