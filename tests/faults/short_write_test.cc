// A write the disk cuts short: the file size limit (the same path through the kernel as a full disk)
// lets only part of a QSO line reach the log before the write fails. The append ends the program with
// the error named and takes the part back, so that the next start cannot read it as a QSO.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "core/log_file.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "session.h"

namespace euhfc::test {
namespace {

// While it lives, files may not grow past limit bytes and a write past it fails with EFBIG.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t limit) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit l = old_;
    l.rlim_cur = limit;
    ::setrlimit(RLIMIT_FSIZE, &l);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit old_{};
  void (*oldHandler_)(int) = SIG_DFL;
};

TEST(ShortWrite, AnAppendCutShortLeavesNoPartOfItsLine) {
  TempFolder folder;
  const std::string before = "header\r\n" + std::string(70, 'A') + "\r\n";
  WriteFile("test.log", before);
  QsoLine q{"MAY.09.2026", Band::B14, Mode::Cw, "12:34", "HA8QQ", "05", "27", "27", "1"};
  const std::string line = FormatLogLine(q);
  for (size_t room : {size_t{10}, size_t{57}, size_t{71}}) {
    Headless h;
    Platform p;
    InstallHeadless(p, h);
    std::optional<HeadlessEnd> end;
    {
      FileSizeLimit limit(before.size() + room);
      try {
        AppendLineDurable(p, "test.log", line);
      } catch (const HeadlessEnd& e) {
        end = e;
      }
    }
    ASSERT_TRUE(end.has_value()) << room << ": a write cut short went unreported";
    EXPECT_EQ(end->exitCode, 2);
    EXPECT_NE(end->report.find(std::strerror(EFBIG)), std::string::npos) << end->report;
    EXPECT_EQ(ReadFile("test.log"), before) << room << " bytes of the line were left in the log";
  }
}

}  // namespace
}  // namespace euhfc::test
