/*
 * Implements the two kinds of KeyOrder that the three factory functions return. FileOrder forwards
 * every walk and change to an IndexFile it owns. MemoryOrder keeps a vector of (key, record
 * number) entries sorted by the expression's compare and then by record number, and it walks that
 * vector with binary searches. open_file and build_file make the FileOrder before its IndexFile,
 * because the comparator handed to IndexFile points at the order's own expression. MemoryOrder's
 * begin_change, end_change and sync do nothing, and its verify always reports success.
 */
#include "dbf/key_order.h"

#include <algorithm>

namespace kx::dbf {
namespace {

// Holds nothing but the IndexFile. Every virtual call dereferences file_ without a check, so calls
// are valid only after set() has given it a file.
class FileOrder final : public KeyOrder {
 public:
  explicit FileOrder(KeyExpr expr) : KeyOrder(std::move(expr)) {}
  // The comparator captures a pointer to this order's expr_, not a copy, so it is valid only while
  // this FileOrder lives. The IndexFile that keeps it is owned by file_ and is destroyed with the
  // order.
  IndexFile::Compare compare() const {
    const KeyExpr* e = &expr_;
    return [e](std::string_view a, std::string_view b) { return e->compare(a, b); };
  }
  void set(std::unique_ptr<IndexFile> f) { file_ = std::move(f); }
  bool usable() const { return file_ != nullptr; }

  std::string file() const override { return file_->path().string(); }
  std::optional<Position> first() override { return file_->first(); }
  std::optional<Position> last() override { return file_->last(); }
  std::optional<Position> lower_bound(std::string_view key) override {
    return file_->lower_bound(key);
  }
  std::optional<Position> next(const Position& at) override { return file_->next(at); }
  std::vector<Position> next_run(const Position& at, std::size_t n) override {
    return file_->next_run(at, n);
  }
  std::optional<Position> prev(const Position& at) override { return file_->prev(at); }
  void begin_change(Sync sync) override { file_->begin_change(sync); }
  void end_change(const DataSignature& sig, Sync sync) override { file_->end_change(sig, sync); }
  void sync() override { file_->sync(); }
  void insert(std::string_view key, uint32_t recno) override { file_->insert(key, recno); }
  void erase(std::string_view key, uint32_t recno) override { file_->erase(key, recno); }
  bool verify(std::string* problem) override { return file_->verify(problem); }
  std::vector<Entry> entries() override { return file_->entries(); }

 private:
  std::unique_ptr<IndexFile> file_;
};

// Entries sorted by key (the expression's collation), then record number.
class MemoryOrder final : public KeyOrder {
 public:
  MemoryOrder(KeyExpr expr, std::vector<Entry> entries)
      : KeyOrder(std::move(expr)), entries_(std::move(entries)) {
    // The lambda can use expr_ here because the base KeyOrder, and with it expr_, is built before
    // this body runs. Ties in key are broken by record number, which is the order that
    // find_first_not_less relies on.
    std::sort(entries_.begin(), entries_.end(),
              [this](const Entry& a, const Entry& b) { return less(a.first, a.second, b); });
  }

  std::string file() const override { return {}; }
  std::optional<Position> first() override { return at(entries_.begin()); }
  std::optional<Position> last() override {
    // end() - 1 is formed only when there is an entry. first() needs no such test because at()
    // maps end() to nullopt.
    return entries_.empty() ? std::nullopt : at(entries_.end() - 1);
  }
  std::optional<Position> lower_bound(std::string_view key) override {
    // Compares keys only, so it lands on the first entry whose key is not below `key` under the
    // collation, which is the lowest record number among equal keys.
    return at(std::lower_bound(entries_.begin(), entries_.end(), key,
                               [this](const Entry& e, std::string_view k) {
                                 return expr_.compare(e.first, k) < 0;
                               }));
  }
  std::optional<Position> next(const Position& p) override { return at(after(p)); }
  // Walks the vector directly instead of the base class's repeated next(), so there is one binary
  // search instead of one per step.
  std::vector<Position> next_run(const Position& p, std::size_t n) override {
    std::vector<Position> out;
    for (auto it = after(p); it != entries_.end() && out.size() < n; ++it)
      out.push_back({it->first, it->second});
    return out;
  }
  std::optional<Position> prev(const Position& p) override {
    // Returns the entry just before the first one not less than p. p need not be present, so prev
    // of an erased position still gives its predecessor.
    auto it = find_first_not_less(p);
    return it == entries_.begin() ? std::nullopt : at(it - 1);
  }
  void begin_change(Sync) override {}
  void end_change(const DataSignature&, Sync) override {}
  void sync() override {}
  void insert(std::string_view key, uint32_t recno) override {
    Position p{std::string(key), recno};
    // Inserting before the first entry not less than the new one keeps the vector sorted. A pair
    // equal to one already present is placed before it.
    entries_.insert(find_first_not_less(p), Entry{p.key, recno});
  }
  void erase(std::string_view key, uint32_t recno) override {
    auto it = find_first_not_less(Position{std::string(key), recno});
    // Erases only an exact match under the collation. A pair that is not present leaves the vector
    // unchanged.
    if (it != entries_.end() && it->second == recno && expr_.compare(it->first, key) == 0)
      entries_.erase(it);
  }
  bool verify(std::string*) override { return true; }
  std::vector<Entry> entries() override { return entries_; }

 private:
  using Iter = std::vector<Entry>::iterator;
  // Ordering used by the constructor's sort: key under expr_'s collation, then record number.
  bool less(std::string_view key, uint32_t recno, const Entry& e) const {
    int c = expr_.compare(key, e.first);
    return c < 0 || (c == 0 && recno < e.second);
  }
  bool entry_less(const Entry& e, const Position& p) const {
    int c = expr_.compare(e.first, p.key);
    return c < 0 || (c == 0 && e.second < p.recno);
  }
  // Binary search in (key, recno) order. It requires entries_ to be sorted the way the constructor
  // and insert keep it.
  Iter find_first_not_less(const Position& p) {
    return std::lower_bound(entries_.begin(), entries_.end(), p,
                            [this](const Entry& e, const Position& q) { return entry_less(e, q); });
  }
  // When p itself is present it is skipped, so the result is strictly after p. With entries (A,1),
  // (A,3), (B,2), after((A,3)) is (B,2) and after((A,2)) is (A,3).
  Iter after(const Position& p) {
    auto it = find_first_not_less(p);
    if (it != entries_.end() && it->second == p.recno && expr_.compare(it->first, p.key) == 0) ++it;
    return it;
  }
  // Copies the entry into a Position. end() gives nullopt.
  std::optional<Position> at(Iter it) const {
    if (it == entries_.end()) return std::nullopt;
    return Position{it->first, it->second};
  }

  std::vector<Entry> entries_;
};

}  // namespace

// IndexFile::open may give no file, with the reason in *state. The half-made order is then dropped
// and nullptr returned.
std::unique_ptr<KeyOrder> KeyOrder::open_file(const std::string& path, KeyExpr expr,
                                              const DataSignature& sig, bool read_only,
                                              IndexState* state) {
  auto order = std::make_unique<FileOrder>(std::move(expr));
  order->set(IndexFile::open(path, order->expr().text(), order->expr().width(),
                             order->compare(), sig, read_only, state));
  if (!order->usable()) return nullptr;
  return order;
}

std::unique_ptr<KeyOrder> KeyOrder::build_file(const std::string& path, KeyExpr expr,
                                               const IndexFile::Keys& entries,
                                               const DataSignature& sig, IndexFile::Sync sync) {
  // The order exists before the file, so the comparator passed to build can point at its
  // expression.
  auto order = std::make_unique<FileOrder>(std::move(expr));
  order->set(IndexFile::build(path, order->expr().text(), order->expr().width(),
                              order->compare(), entries, sig, sync));
  return order;
}

std::unique_ptr<KeyOrder> KeyOrder::in_memory(KeyExpr expr, std::vector<Entry> entries) {
  return std::make_unique<MemoryOrder>(std::move(expr), std::move(entries));
}

}  // namespace kx::dbf
