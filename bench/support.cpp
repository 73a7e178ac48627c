/*
 * Makes and keeps the benchmark data. data_folder picks the folder; people_table fills
 * PEOPLE_<n>.DBF with numbered records and attaches its three indexes; generated_folder runs the
 * declaration generator; and the read() baselines time plain file reads for comparison. Each table
 * or folder is written under a ".part" name and renamed when complete, so later runs reuse it, and
 * a run killed midway leaves only a .part that the next build removes.
 */
#include "support.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "base/clock.h"
#include "declaration/generate_command.h"
#include "store/catalogue.h"

namespace kx::bench {

namespace fs = std::filesystem;

std::string data_folder() {
  const char* env = std::getenv("KX_BENCH_DATA");
  // An unset or empty KX_BENCH_DATA falls back to the compiled default; the folder is created on
  // every call, which does nothing if it already exists.
  const std::string folder = env && *env ? env : KX_BENCH_DEFAULT_DATA;
  fs::create_directories(folder);
  return folder;
}

dbf::Schema people_schema() {
  return dbf::Schema({{"CPF", dbf::FieldType::character, 11},
                      {"NOME", dbf::FieldType::character, 40},
                      {"VALOR", dbf::FieldType::numeric, 14, 2},
                      {"DATA", dbf::FieldType::date, 8}});
}

std::vector<std::string> people_index_exprs() {
  return {"CPF", "UPPER(NOME)", "DTOS(DATA)+STR(VALOR,14,2)"};
}

std::string cpf_of(uint32_t i) {
  // A permutation of 0..1000002 (1000003 is prime), so CPFs are unique and out of order.
  char buf[16];
  // Multiplying by 7919 modulo the prime scatters consecutive numbers: i = 1 gives 00000007919,
  // and i = 127 gives 1005713 - 1000003 = 5710, written as 00000005710. Numbers above 1000002 wrap
  // and repeat CPFs.
  std::snprintf(buf, sizeof buf, "%011llu",
                static_cast<unsigned long long>((uint64_t{i} * 7919) % 1000003));
  return buf;
}

std::string people_record(const dbf::Table& table, uint32_t i) {
  // Eight names cycled by i % 8, with i % 9973 in the surname, give repeated but varied keys for
  // the UPPER(NOME) index.
  static const char* const kNames[] = {"José", "Maria", "Ângela", "João", "Édson", "Conceição",
                                       "Ana", "Bruno"};
  std::string r = table.blank_record();
  const dbf::Schema& s = table.schema();
  dbf::put_text(r, s.fields()[0], cpf_of(i));
  dbf::put_text(r, s.fields()[1],
                std::string(kNames[i % 8]) + " da Silva " + std::to_string(i % 9973));
  // VALOR is i % 100000 times 1.37, less 5000.00. It spans -5000.00 to 131998.63 and includes
  // negatives; i = 1 gives -4998.63.
  dbf::put_number(r, s.fields()[2], Decimal::raw(int64_t{i % 100000} * 137 - 500000, 2));
  // DATA cycles through the 365 days that start at 1 January 2014.
  dbf::put_date(r, s.fields()[3], *Date::from_ymd(2014, 1, 1) + (i % 365));
  return r;
}

std::vector<dbf::IndexSpec> people_indexes(uint32_t n) {
  const std::string stem = data_folder() + "/PEOPLE_" + std::to_string(n);
  const auto exprs = people_index_exprs();
  // The first index file is PEOPLE_<n>.CDX; the other two add B and C to the stem.
  return {{exprs[0], stem + ".CDX"}, {exprs[1], stem + "B.CDX"}, {exprs[2], stem + "C.CDX"}};
}

std::string people_table(uint32_t n) {
  const std::string path = data_folder() + "/PEOPLE_" + std::to_string(n) + ".DBF";
  if (!fs::exists(path)) {
    const std::string part = path + ".part";
    fs::remove(part);
    dbf::Table::create(part, people_schema());
    {
      // The inner scope closes the exclusive table before the rename and before the shared open
      // below.
      dbf::Table t = dbf::Table::open(part, {dbf::OpenMode::exclusive}, system_clock());
      for (uint32_t i = 0; i < n; ++i) t.append(people_record(t, i));
      t.close();
    }
    fs::rename(part, path);
  }
  // Builds the index files when missing, checks them otherwise.
  dbf::Table t = dbf::Table::open(path, {dbf::OpenMode::shared}, system_clock());
  t.attach_indexes(people_indexes(n));
  t.close();
  return path;
}

int64_t read_whole(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("open " + path);
  // The buffer is allocated once and reused by every call, which keeps allocation out of the timed
  // loop.
  static std::vector<char> buffer(1 << 20);
  int64_t total = 0;
  // The loop stops when read returns 0 at end of file or -1 on error; after an error, the total
  // counts only the bytes read so far.
  for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0;) total += n;
  ::close(fd);
  return total;
}

int64_t pread_bytes(int fd, int64_t offset, std::size_t n, char* buffer) {
  // Returns pread's result unchanged: the bytes read, fewer near end of file, or -1 on failure.
  return ::pread(fd, buffer, n, offset);
}

void BM_ReadBaseline(benchmark::State& state, uint32_t records) {
  const std::string path = people_table(records);
  int64_t bytes = 0;
  // bytes sums every iteration, so SetBytesProcessed reports the total from which the framework
  // derives a throughput.
  for (auto _ : state) bytes += read_whole(path);
  state.SetBytesProcessed(bytes);
}

std::string generated_folder(const std::string& prefix, int n) {
  const std::string folder = data_folder() + "/" + prefix + "_" + std::to_string(n);
  // A folder counts as built only once its table 9 file exists.
  if (!fs::exists(folder + "/" + store::declaration_table_name(9) + ".DBF")) {
    const std::string part = folder + ".part";
    fs::remove_all(part);
    // Generates n declarations with seed 1 into the .part folder.
    declaration::generate_declarations(part, n, 1, system_clock());
    fs::rename(part, folder);
  }
  return folder;
}

void BM_RegistryReadBaseline(benchmark::State& state) {
  const std::string file = generated_folder("SAVE", static_cast<int>(state.range(0))) + "/" +
                           store::declaration_table_name(9) + ".DBF";
  int64_t bytes = 0;
  for (auto _ : state) bytes += read_whole(file);
  state.SetBytesProcessed(bytes);
}

}  // namespace kx::bench
