// Index files attached to a table: checked on attach, rebuilt when they cannot be trusted.
#include "dbf/table_impl.h"
#include "os/path.h"

namespace kx::dbf {
namespace {

// Each call builds a new KeyExpr against the current schema, so callers that move an expression
// into an order parse the text again when they need another copy.
KeyExpr parse(const Table::Impl& t, std::string_view text) {
  return KeyExpr::parse(text, t.header.schema);
}

}  // namespace

// The key of every record, deleted ones included (their entries stay until pack).
std::vector<KeyOrder::Entry> Table::Impl::collect(const KeyExpr& expr) {
  std::vector<KeyOrder::Entry> entries;
  // The count is read once: records appended after this point get no entry. read_blocks takes its
  // own shared lock for each block it reads.
  const uint32_t n = count();
  entries.reserve(n);
  // The visitor always returns true, so read_blocks visits every record from 1 to n.
  read_blocks(1, n, [&](uint32_t r, std::string_view bytes) {
    entries.emplace_back(expr.eval(RecordView(header.schema, bytes)), r);
    return true;
  });
  return entries;
}

// Deleted records included, as collect().
std::vector<IndexFile::Keys> Table::Impl::collect_keys(const std::vector<const KeyExpr*>& exprs) {
  const uint32_t n = count();
  std::vector<IndexFile::Keys> keys(exprs.size());
  for (std::size_t k = 0; k < exprs.size(); ++k) {
    // Keys are stored flat, one fixed-width key after another. For example, 1000 records with a
    // 10-byte key reserve 10000 bytes, next to 1000 record numbers.
    keys[k].keys.reserve(std::size_t{n} * static_cast<std::size_t>(exprs[k]->width()));
    keys[k].recnos.reserve(n);
  }
  // A single pass feeds every expression, so rebuilding k files reads the data once instead of k
  // times.
  read_blocks(1, n, [&](uint32_t r, std::string_view bytes) {
    const RecordView record(header.schema, bytes);
    for (std::size_t k = 0; k < exprs.size(); ++k) {
      exprs[k]->append_key(record, keys[k].keys);
      keys[k].recnos.push_back(r);
    }
    return true;
  });
  return keys;
}

// Opens the file when it describes the data as it is now; otherwise builds it again (under the
// update lock), or, on a read-only open, an index in memory.
std::unique_ptr<KeyOrder> Table::Impl::attach(const IndexSpec& wanted) {
  const std::string file = os::resolve_nocase(wanted.file);
  IndexState state = IndexState::ok;
  {
    // The shared lock is tried first, because a file whose signature still matches the data needs
    // nothing stronger. count() refreshes the header so that signature() describes the data as it
    // is now.
    UpdateLock u(*this, os::LockKind::shared);
    count();
    if (auto o = KeyOrder::open_file(file, parse(*this, wanted.expr), signature(), read_only(),
                                     &state))
      return o;
    // A read-only open cannot write the file, so it builds the order in memory. The expression is
    // parsed twice because each parse is moved into its consumer.
    if (read_only()) return KeyOrder::in_memory(parse(*this, wanted.expr),
                                                collect(parse(*this, wanted.expr)));
  }
  // The shared guard has already been released at the end of the block above. The file is only
  // built under this exclusive lock.
  UpdateLock u(*this, os::LockKind::exclusive);
  count();
  // Another open may have rebuilt it while this one waited for the lock.
  if (auto o = KeyOrder::open_file(file, parse(*this, wanted.expr), signature(), false, &state))
    return o;
  KeyExpr expr = parse(*this, wanted.expr);
  // Only one expression is passed, so keys.front() holds all of its keys.
  auto keys = collect_keys({&expr});
  return KeyOrder::build_file(file, std::move(expr), keys.front(), signature(), index_sync());
}

// A single order is rebuilt as a one-element list.
void Table::Impl::rebuild(int order_number) { rebuild(std::vector<int>{order_number}); }

void Table::Impl::rebuild(const std::vector<int>& order_numbers) {
  std::vector<int> files;
  for (int number : order_numbers) {
    auto& slot = orders[number - 1];
    // Orders backed by a file on a writable open are gathered so they can share one data pass.
    // Orders without a file, and every order on a read-only open, become in-memory orders, each
    // built under its own shared lock.
    if (!slot->file().empty() && !read_only()) {
      files.push_back(number);
      continue;
    }
    KeyExpr expr = parse(*this, slot->expr().text());
    UpdateLock u(*this, os::LockKind::shared);
    auto entries = collect(expr);
    slot = KeyOrder::in_memory(std::move(expr), std::move(entries));
  }
  if (files.empty()) return;
  // The exclusive lock covers both collecting the keys and writing the files, so the signature
  // matches the data the keys came from.
  UpdateLock u(*this, os::LockKind::exclusive);
  count();
  std::vector<KeyExpr> exprs;
  std::vector<const KeyExpr*> of;
  // `of` holds pointers into exprs, so the reserve keeps push_back from reallocating and leaving
  // those pointers dangling.
  exprs.reserve(files.size());
  for (int number : files) {
    exprs.push_back(parse(*this, orders[number - 1]->expr().text()));
    of.push_back(&exprs.back());
  }
  auto keys = collect_keys(of);
  const DataSignature sig = signature();
  for (std::size_t k = 0; k < files.size(); ++k) {
    auto& slot = orders[files[k] - 1];
    const std::string file = slot->file();
    slot = KeyOrder::build_file(file, std::move(exprs[k]), keys[k], sig, index_sync());
    // Each file's keys are released as soon as that file is written, which keeps peak memory down.
    keys[k] = {};
    if (changing) slot->begin_change(index_sync());  // still inside an exclusive batch
  }
}

void Table::Impl::rebuild_all() {
  std::vector<int> all;
  for (int k = 1; k <= static_cast<int>(orders.size()); ++k) all.push_back(k);
  rebuild(all);
}

void Table::attach_indexes(const std::vector<IndexSpec>& specs) {
  auto& t = *impl_;
  // At most three index files are allowed.
  if (specs.size() > 3)
    throw TableError(TableError::Kind::invalid, t.path + ": at most three index files");
  if (!t.read_only()) {
    // Pending changes are committed and the batch ended before the old orders are replaced. This
    // way the index files that are about to be released are finished first.
    t.commit();
    t.end_batch();
    if (t.unsynced && t.to_disk()) t.sync_files();  // the files let go of below have them too
  }
  std::vector<std::unique_ptr<KeyOrder>> attached;
  // The orders are built in a separate vector, so if any attach throws, t.orders is left as it
  // was.
  for (const IndexSpec& wanted : specs) attached.push_back(t.attach(wanted));
  t.orders = std::move(attached);
  // The first attached file becomes the active order. With no files attached, the table is in
  // record order.
  t.active = t.orders.empty() ? 0 : 1;
  go_top();
}

// The temporary order lives in memory and is placed after the attached ones. It becomes active,
// and its 1-based number is returned.
int Table::add_temporary_index(std::string_view expr) {
  auto& t = *impl_;
  t.commit();
  KeyExpr parsed = parse(t, expr);
  std::vector<KeyOrder::Entry> entries;
  {
    UpdateLock u(t, os::LockKind::shared);
    entries = t.collect(parsed);
  }
  t.orders.push_back(KeyOrder::in_memory(std::move(parsed), std::move(entries)));
  set_order(static_cast<int>(t.orders.size()));
  return t.active;
}

int Table::index_count() const { return static_cast<int>(impl_->orders.size()); }
int Table::order() const { return impl_->active; }

void Table::set_order(int order) {
  auto& t = *impl_;
  // Order 0 is record order, so the valid range is 0 to index_count().
  if (order < 0 || order > index_count())
    throw TableError(TableError::Kind::invalid, t.path + ": no order " + std::to_string(order));
  t.commit();
  t.end_read_ahead();
  t.active = order;
  // At the end there is no position to keep. Otherwise ipos is rebuilt from the current record's
  // key in the new order, so the next skip continues from the same record.
  if (t.at_eof) return t.ipos.reset();
  t.ipos.reset();
  if (order > 0) t.ipos = KeyOrder::Position{t.order().key_of(record()), t.recno};
}

void Table::reindex() {
  auto& t = *impl_;
  t.require_writable("reindex");
  t.commit();
  // Every order is rebuilt, temporary ones in memory. go_to then derives ipos again from the
  // rebuilt active order.
  t.rebuild_all();
  if (!t.at_eof) go_to(t.recno);
}

}  // namespace kx::dbf
