// Moving through a table in record order or in the active index order; seeking; scanning;
// reading the current record.
#include <algorithm>

#include "dbf/table_impl.h"

namespace kx::dbf {
namespace {

// Raised inside a walk when an index entry does not agree with its record.
struct InconsistentOrder {};

// Scans read this much per lock. For example, with a record length of 1000 that is 262 records per
// read.
constexpr std::size_t kScanBlock = 256 * 1024;
// The most a forward skip reads ahead at once: a block of records, or entries of an index
// order with their records. Fewer locks a walk means fewer waits behind other writers.
constexpr std::size_t kAheadBlock = 256 * 1024;
// This caps how many index entries one refill of ahead_entries reads.
constexpr std::size_t kAheadEntries = 256;

}  // namespace

bool Table::Impl::visible(std::string_view bytes) const {
  // A '*' in the first byte marks a deleted record. Such records are hidden unless deleted_visible
  // is set; the filter then decides for the rest.
  if (!deleted_visible && !bytes.empty() && bytes[0] == '*') return false;
  return !filter || filter(RecordView(header.schema, bytes));
}

// Both the working copy and the file's copy are set from the same bytes. Callers set or clear ipos
// themselves.
void Table::Impl::load(uint32_t r, std::string_view bytes) {
  recno = r;
  buf.assign(bytes);
  original.assign(bytes);
  at_eof = false;
}

void Table::Impl::set_eof() {
  end_read_ahead();
  // At the end, recno is count + 1 and the buffer is blank, so field reads there return blank
  // values.
  recno = count() + 1;
  buf = original = blank();
  at_eof = true;
  ipos.reset();
}

// A TableError passes straight through. An inconsistent or unreadable order on the first attempt
// leads to a rebuild of the active order and one more run; a second failure is thrown. The lock
// guard sits inside the try, so it is released before rebuild takes its own locks.
void Table::Impl::walk(const std::function<void()>& fn) {
  for (int attempt = 0;; ++attempt) {
    try {
      UpdateLock u(*this, os::LockKind::shared);
      fn();
      return;
    } catch (const TableError&) {
      throw;
    } catch (const InconsistentOrder&) {
      if (attempt > 0) throw TableError(TableError::Kind::damaged,
                                        path + ": index " + order().file() + " keeps disagreeing");
    } catch (const std::runtime_error&) {  // an index file found damaged or unfinished
      if (attempt > 0) throw;
    }
    rebuild(active);
  }
}

bool Table::Impl::settle(std::optional<KeyOrder::Position> p, bool forward) {
  // This must run inside walk, which is what catches the InconsistentOrder raised here.
  KeyOrder& o = order();
  // The count never shrinks while the table is open: it is read again only for a record past
  // the count last seen.
  auto counted = [&](uint32_t r) { return r >= 1 && (r <= header.record_count || r <= count()); };
  while (p) {
    if (counted(p->recno)) {
      std::string bytes = read_record(p->recno);
      if (o.expr().compare(o.key_of(RecordView(header.schema, bytes)), p->key) != 0)
        throw InconsistentOrder{};
      if (visible(bytes)) {
        load(p->recno, bytes);
        ipos = p;
        return true;
      }
    }
    p = forward ? o.next(*p) : o.prev(*p);
  }
  return false;
}

void Table::Impl::end_read_ahead() {
  ahead_first = 0;
  ahead_block.clear();
  ahead_entries.clear();
  ahead_next = 0;
  ahead_end.reset();
  // The run of each refill starts small again after any repositioning.
  ahead_run = kAheadFirst;
}

std::string_view Table::Impl::ahead_record(uint32_t r) {
  const std::size_t rl = header.record_length;
  // A refill happens when no block is held, or when r falls before or after the block. The run
  // doubles with each refill. For example, with a record length of 100 (per_block 2621), refills
  // read 4, 8, 16… records, never more than remain up to the count.
  if (ahead_first == 0 || r < ahead_first || r - ahead_first >= ahead_block.size() / rl) {
    // Clearing the start first means that if read_records throws, the next call reads again rather
    // than serving a half-filled block.
    ahead_first = 0;  // the next block replaces this one; the run keeps growing
    UpdateLock u(*this, os::LockKind::shared);
    const uint32_t last = count();
    if (r > last) return {};
    const std::size_t per_block = std::max<std::size_t>(1, kAheadBlock / rl);
    const auto n = static_cast<uint32_t>(std::min<std::size_t>({ahead_run, per_block, last - r + 1}));
    ahead_run = std::min(ahead_run * 2, per_block);
    ahead_block.resize(std::size_t{n} * rl);
    read_records(r, n, ahead_block.data());
    ahead_first = r;
  }
  return std::string_view(ahead_block).substr((r - ahead_first) * rl, rl);
}

const KeyOrder::Position* Table::Impl::ahead_entry(std::string_view& bytes) {
  const std::size_t rl = header.record_length;
  // Refills run inside walk, so a disagreeing entry rebuilds the order and the refill is retried.
  // The lambda clears both buffers so that a retry starts fresh.
  if (ahead_next >= ahead_entries.size()) {
    ahead_entries.clear();
    ahead_next = 0;
    walk([&] {
      ahead_entries.clear();
      ahead_block.clear();
      KeyOrder& o = order();
      if (!ipos) ipos = KeyOrder::Position{o.key_of(RecordView(header.schema, buf)), recno};
      // Entries past the count (appends not yet counted) are passed over, as settle() does.
      while (ahead_entries.empty()) {
        std::vector<KeyOrder::Position> run =
            o.next_run(ahead_end ? *ahead_end : *ipos, ahead_run);
        if (run.empty()) break;
        ahead_run = std::min(ahead_run * 2, kAheadEntries);
        ahead_end = run.back();
        ahead_block.resize(run.size() * rl);
        // The records of a run lie anywhere in the file: ask for all of them at once, so that
        // the memory fetches overlap instead of following one another.
        for (const KeyOrder::Position& p : run)
          if (const char* in_place = mapped(p.recno, 1)) {
            __builtin_prefetch(in_place);
            __builtin_prefetch(in_place + rl - 1);
          }
        for (KeyOrder::Position& p : run) {
          if (p.recno < 1 || (p.recno > header.record_count && p.recno > count())) continue;
          char* at = ahead_block.data() + ahead_entries.size() * rl;
          read_records(p.recno, 1, at);
          if (o.expr().compare(o.key_of(RecordView(header.schema, {at, rl})), p.key) != 0)
            throw InconsistentOrder{};
          ahead_entries.push_back(std::move(p));
        }
      }
    });
    if (ahead_entries.empty()) return nullptr;
  }
  // The returned bytes point into ahead_block and stay valid only until the next refill.
  bytes = std::string_view(ahead_block).substr(ahead_next * rl, rl);
  return &ahead_entries[ahead_next++];
}

void Table::go_top() {
  auto& t = *impl_;
  t.commit();
  t.end_read_ahead();
  t.at_bof = false;
  if (t.active == 0) {
    UpdateLock u(t, os::LockKind::shared);
    const uint32_t n = t.count();
    // In record order, records are read one by one under a single shared lock until the first
    // visible one.
    for (uint32_t r = 1; r <= n; ++r) {
      std::string bytes = t.read_record(r);
      if (t.visible(bytes)) return t.load(r, bytes);
    }
    return t.set_eof();
  }
  t.walk([&] {
    if (!t.settle(t.order().first(), true)) t.set_eof();
  });
}

void Table::go_bottom() {
  auto& t = *impl_;
  t.commit();
  t.end_read_ahead();
  t.at_bof = false;
  if (t.active == 0) {
    UpdateLock u(t, os::LockKind::shared);
    // The unsigned counter stops at 0. With a count of 0 the loop does not run and the table goes
    // to the end.
    for (uint32_t r = t.count(); r >= 1; --r) {
      std::string bytes = t.read_record(r);
      if (t.visible(bytes)) return t.load(r, bytes);
    }
    return t.set_eof();
  }
  t.walk([&] {
    if (!t.settle(t.order().last(), false)) t.set_eof();
  });
}

void Table::skip(int64_t n) {
  auto& t = *impl_;
  t.commit();
  // With n == 0, the current record is read again from the file, picking up changes written since
  // it was loaded.
  if (n == 0) {
    t.end_read_ahead();
    if (!t.at_eof) {
      UpdateLock u(t, os::LockKind::shared);
      t.load(t.recno, t.read_record(t.recno));
    }
    return;
  }
  t.at_bof = false;
  const bool forward = n > 0;
  if (forward && t.at_eof) return;
  // go_bottom counts as the first step back, so one step fewer remains; for example, n = -3 leaves
  // two more steps. With no visible records, the table ends at both eof and bof.
  if (!forward && t.at_eof) {  // from the end, the first step back lands on the last record
    go_bottom();
    if (t.at_eof) t.at_bof = true;
    ++n;
  }
  // Read-ahead only serves forward moves, so going backward drops it.
  if (!forward) t.end_read_ahead();
  for (int64_t steps = forward ? n : -n; steps > 0 && !t.at_eof; --steps) {
    bool moved = false;
    if (forward && t.active == 0) {
      for (uint32_t r = t.recno + 1;; ++r) {
        const std::string_view bytes = t.ahead_record(r);
        if (bytes.empty()) break;
        if (t.visible(bytes)) {
          t.load(r, bytes);
          moved = true;
          break;
        }
      }
    } else if (forward) {
      std::string_view bytes;
      while (const KeyOrder::Position* at = t.ahead_entry(bytes)) {
        if (!t.visible(bytes)) continue;
        t.load(at->recno, bytes);
        t.ipos = *at;
        moved = true;
        break;
      }
    } else if (t.active == 0) {
      UpdateLock u(t, os::LockKind::shared);
      const uint32_t last = t.count();
      // At recno 1 the first candidate is 0, so the loop does not run and the step fails.
      for (uint32_t r = forward ? t.recno + 1 : t.recno - 1; r >= 1 && r <= last;
           r = forward ? r + 1 : r - 1) {
        std::string bytes = t.read_record(r);
        if (t.visible(bytes)) {
          t.load(r, bytes);
          moved = true;
          break;
        }
      }
    } else {
      t.walk([&] {
        KeyOrder& o = t.order();
        if (!t.ipos) t.ipos = KeyOrder::Position{o.key_of(record()), t.recno};
        auto from = forward ? o.next(*t.ipos) : o.prev(*t.ipos);
        auto at = *t.ipos;
        moved = t.settle(from, forward);
        // If no earlier or later entry is visible, ipos is restored, so the table stays on the
        // record it was on.
        if (!moved) t.ipos = at;
      });
    }
    if (moved) continue;
    if (forward) {
      t.set_eof();
    } else {
      // Moving forward past the last visible record ends at eof. Moving back before the first sets
      // bof, keeps the current record, and drops the remaining steps.
      t.at_bof = true;  // stays on the first visible record
      break;
    }
  }
}

void Table::go_to(uint32_t recno) {
  auto& t = *impl_;
  t.commit();
  t.end_read_ahead();
  t.at_bof = false;
  UpdateLock u(t, os::LockKind::shared);
  // A number outside 1 to count ends at eof. Any record inside that range is loaded, even if it is
  // deleted or filtered out.
  if (recno < 1 || recno > t.count()) return t.set_eof();
  t.load(recno, t.read_record(recno));
  t.ipos.reset();
  if (t.active > 0) t.ipos = KeyOrder::Position{t.order().key_of(record()), recno};
}

bool Table::eof() const { return impl_->at_eof; }
bool Table::bof() const { return impl_->at_bof; }
uint32_t Table::recno() const { return impl_->recno; }
uint32_t Table::record_count() {
  // The count is read again under the lock, unless the open is exclusive.
  UpdateLock u(*impl_, os::LockKind::shared);
  return impl_->count();
}
void Table::set_deleted_visible(bool visible) { impl_->deleted_visible = visible; }
void Table::set_filter(Filter filter) { impl_->filter = std::move(filter); }

const Table::Filter& Table::filter() const { return impl_->filter; }

bool Table::seek(std::string_view key, SeekMode mode) {
  auto& t = *impl_;
  if (t.active == 0) throw TableError(TableError::Kind::invalid, t.path + ": seek without an index");
  std::string k;
  try {
    k = t.order().expr().key_from_text(key);
  } catch (const ExprError& e) {
    // Expression errors are reported as invalid-use TableErrors on this table.
    throw TableError(TableError::Kind::invalid, t.path + ": " + e.what());
  }
  return seek_raw(k, mode);
}

bool Table::seek_raw(std::string_view key, SeekMode mode) {
  auto& t = *impl_;
  t.commit();
  if (t.active == 0) throw TableError(TableError::Kind::invalid, t.path + ": seek without an index");
  t.end_read_ahead();
  t.at_bof = false;
  std::string k(key);
  const int width = t.order().expr().width();
  // For example, with a width of 10, an exact seek for "SMITH" becomes "SMITH" followed by 5
  // blanks, so only the whole key matches. Other modes pass shorter keys on unpadded.
  if (static_cast<int>(k.size()) > width) k.resize(width);  // no key is longer
  if (mode == SeekMode::exact && static_cast<int>(k.size()) < width) k.resize(width, ' ');
  t.walk([&] {
    KeyOrder& o = t.order();
    // The first visible entry at or after the key; a soft seek stays there when it differs.
    const bool on = t.settle(o.lower_bound(k), true);
    t.was_found = on && o.expr().compare(t.ipos->key, k) == 0;
    // When there is no match, a soft seek stays on the next visible entry if there is one; every
    // other case goes to the end.
    if (!t.was_found && (mode != SeekMode::soft || !on)) t.set_eof();
  });
  return t.was_found;
}

bool Table::found() const { return impl_->was_found; }

void Table::Impl::read_blocks(uint32_t first, uint32_t last,
                              const std::function<bool(uint32_t, std::string_view)>& fn) {
  const std::size_t rl = header.record_length;
  const uint32_t per_block = static_cast<uint32_t>(std::max<std::size_t>(1, kScanBlock / rl));
  std::string block;
  for (uint32_t r = first; r <= last;) {
    const uint32_t n = std::min<uint32_t>(per_block, last - r + 1);
    block.resize(n * rl);
    {
      // The lock is held only for the read and is released before fn runs, so other writers can
      // act between blocks. A short read is reported as damage.
      UpdateLock u(*this, os::LockKind::shared);
      if (data.pread(block.data(), block.size(), header.record_offset(r)) != block.size())
        throw TableError(TableError::Kind::damaged,
                         path + ": records from " + std::to_string(r) + " are cut short");
    }
    for (uint32_t i = 0; i < n; ++i, ++r)
      if (!fn(r, std::string_view(block).substr(i * rl, rl))) return;
  }
}

void Table::scan(const std::function<bool(uint32_t, const RecordView&)>& visit) {
  auto& t = *impl_;
  t.commit();
  uint32_t n;
  {
    UpdateLock u(t, os::LockKind::shared);
    n = t.count();
  }
  t.read_blocks(1, n, [&](uint32_t r, std::string_view bytes) {
    // Invisible records are passed over without stopping. The scan stops only when visit returns
    // false.
    return !t.visible(bytes) || visit(r, RecordView(t.header.schema, bytes));
  });
}

// ---- reading the current record ------------------------------------------------------------

RecordView Table::record() const { return RecordView(impl_->header.schema, impl_->buf); }
bool Table::deleted() const { return record().deleted(); }

std::string Table::get_text(FieldRef f) const { return std::string(record().text(field(f))); }
Decimal Table::get_number(FieldRef f) const { return record().number(field(f)); }
Date Table::get_date(FieldRef f) const { return record().date(field(f)); }
bool Table::get_logical(FieldRef f) const { return record().logical(field(f)); }

std::string Table::get_memo(FieldRef ref) const {
  const auto& t = *impl_;
  const Field& f = field(ref);
  if (f.type != FieldType::memo)
    throw TableError(TableError::Kind::invalid, t.path + ": " + f.name + " is not a memo field");
  // A memo text set but not yet written takes precedence over the file's copy.
  if (auto it = t.memos.find(t.header.schema.index_of(f.name)); it != t.memos.end())
    return it->second;
  return t.memo_text(f, t.buf);
}

std::string Table::Impl::memo_text(const Field& f, std::string_view record) const {
  std::string_view raw = record.substr(f.offset, f.width);
  uint32_t block = 0;
  if (f.width == 4) {  // binary block number written by other tools
    // The four bytes are read least significant first; for example, bytes 05 00 00 00 give block
    // 5.
    for (int i = 3; i >= 0; --i) block = block << 8 | static_cast<uint8_t>(raw[i]);
  } else {  // digits between blanks; anything else, or a number past 32 bits, is damage
    auto bad = [&] { return TableError(TableError::Kind::damaged, path + ": bad memo reference in " + f.name); };
    // For example, "    12" gives block 12. An all-blank field leaves from at npos, so value stays
    // 0 and the text is empty.
    const std::size_t from = raw.find_first_not_of(' ');
    const std::size_t to = raw.find_last_not_of(' ');
    uint64_t value = 0;
    for (std::size_t i = from; from != std::string_view::npos && i <= to; ++i) {
      if (raw[i] < '0' || raw[i] > '9') throw bad();
      value = value * 10 + static_cast<unsigned>(raw[i] - '0');
      // The check runs after every digit, so a value past 32 bits is caught before the 64-bit sum
      // can wrap.
      if (value > UINT32_MAX) throw bad();
    }
    block = static_cast<uint32_t>(value);
  }
  if (block == 0) return {};
  try {
    return memo->read(block);
  } catch (const std::invalid_argument& e) {
    // A bad block reported by the memo file is raised as damage to that file.
    throw TableError(TableError::Kind::damaged, memo->path() + ": " + e.what());
  }
}

}  // namespace kx::dbf
