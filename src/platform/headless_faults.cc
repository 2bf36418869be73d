// Fault injection of the headless platform's file layer: counted failures and a simulated power loss.
// The durable state is kept the strict way: a file's bytes survive from its last fsync/fdatasync, a
// name (a new file, a rename, a delete) only from the last flush of its folder.
#include <dirent.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/headless.h"

namespace euhfc {
namespace {

namespace fs = std::filesystem;

std::string Normal(const std::string& path) {
  std::string s = fs::absolute(path).lexically_normal().string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The regular files of folder by name, with their inodes.
std::map<std::string, uint64_t> Listing(const std::string& folder) {
  std::map<std::string, uint64_t> names;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (dirent* e = ::readdir(dir)) {
    struct stat st {};
    std::string path = folder + "/" + e->d_name;
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) names[e->d_name] = st.st_ino;
  }
  ::closedir(dir);
  return names;
}

// The flush about to run makes the folder's names, or one file's bytes, durable.
void NoteFlush(DurableFolder& d, const std::string& path) {
  const std::string p = Normal(path);
  if (p == d.folder) {
    d.names = Listing(d.folder);
    for (const auto& [name, inode] : d.names) d.data.try_emplace(inode);  // named, never flushed: empty
    return;
  }
  struct stat st {};
  if (fs::path(p).parent_path().string() != d.folder || ::stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  d.data[st.st_ino] = Bytes(p);
}

bool Fails(const FaultInjection& f, int n) {
  if (f.failAt <= 0) return false;
  return n == f.failAt || (f.repeat == FaultRepeat::FromThenOn && n > f.failAt);
}

std::string Torn(const std::string& flushed, const std::string& now) {
  if (now.size() >= flushed.size() && now.compare(0, flushed.size(), flushed) == 0)
    return now.substr(0, flushed.size() + (now.size() - flushed.size() + 1) / 2);
  return now.substr(0, now.size() / 2);
}

}  // namespace

void ArmFaults(Headless& h, FaultInjection& f, const std::string& folder) {
  f.operations.clear();
  f.durable = DurableFolder{};
  f.durable.folder = Normal(folder);
  f.durable.names = Listing(f.durable.folder);
  for (const auto& [name, inode] : f.durable.names) f.durable.data[inode] = Bytes(f.durable.folder + "/" + name);
  h.faults.before = [&f](FileOp op, const std::string& path) {
    const int n = static_cast<int>(f.operations.size()) + 1;
    if (n == f.powerLossAt) throw PowerLoss{n};
    const int error = Fails(f, n) ? f.error : 0;
    f.operations.push_back({op, path, error});
    if (error == 0 && op == FileOp::Sync) NoteFlush(f.durable, path);
    return error;
  };
}

void ApplyPowerLoss(const FaultInjection& f, PowerLossStyle style) {
  const DurableFolder& d = f.durable;
  const std::map<std::string, uint64_t> now = Listing(d.folder);
  std::map<uint64_t, std::string> current;  // the bytes each surviving inode holds now
  for (const auto& [name, inode] : now) current.try_emplace(inode, Bytes(d.folder + "/" + name));
  for (const auto& [name, inode] : now)
    if (!d.names.contains(name)) fs::remove(d.folder + "/" + name);
  for (const auto& [name, inode] : d.names) {
    auto flushed = d.data.find(inode);
    const std::string kept = flushed == d.data.end() ? std::string() : flushed->second;
    auto live = current.find(inode);
    const std::string bytes =
        (style == PowerLossStyle::Drop || live == current.end()) ? kept : Torn(kept, live->second);
    fs::remove(d.folder + "/" + name);  // a fresh file: other names of the inode keep their bytes
    std::ofstream(d.folder + "/" + name, std::ios::binary) << bytes;
  }
}

}  // namespace euhfc
