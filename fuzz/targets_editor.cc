// Fuzz targets for the log editing: the line the operator types over a logged QSO, and the log lines
// a rewrite carries over from the file.
#include "core/accounting.h"
#include "core/log_file.h"
#include "operating/clock.h"
#include "operating/logger.h"
#include "editor/log_editor.h"
#include "editor/rewrite.h"
#include "fuzz_support.h"
#include "platform/files.h"
#include "targets.h"

namespace euhfc::fuzz {
namespace {

constexpr size_t kEditTextLength = 38;

std::string SampleEntry() {
  QsoLine q{"MAY.09.2026", Band::B14, Mode::Cw, "12:34", "DL1ABC", "05", "27", "27", "1"};
  return FormatRecentEntry(q);
}

void ExpectRecord(const QsoRecord& q, std::string_view what) {
  Expect(q.date.size() <= 6 && q.bandText.size() <= 3 && q.modeText.size() <= 2, what);
  Expect(q.time.size() <= 5 && q.call.size() <= 12 && q.sent.size() <= 2 && q.received.size() <= 2, what);
}

}  // namespace

// Every line the operator may type in the editor: the saved entry is nothing (the QSO goes) or a
// 39-character entry whose fields read back within their widths, and saving its own edit text again
// changes nothing.
void FuzzEditorLine(std::span<const uint8_t> data) {
  const std::string entry = SampleEntry();
  for (const std::string& typed : InputLines(data, kEditTextLength)) {
    std::string saved = SavedEntry(entry, typed);
    if (saved.empty()) continue;
    Expect(saved.size() == 39, "a saved entry not 39 characters: \"" + saved + "\"");
    ExpectRecord(QsoRecordFromEntry(saved), "a saved entry's field beyond its width");
    std::string again = SavedEntry(saved, EditTextOf(saved));
    Expect(again == saved, "saving a line unchanged changes \"" + saved + "\" to \"" + again + "\"");
    Expect(EntryHead(QsoRecordFromEntry(saved)).size() == 39, "an entry head not 39 characters");
  }
}

// The QSO lines a rewrite carries over from the log: read as the restore reads them and replayed, each
// gives one 70-character LogLine.
void FuzzRewriteCarry(std::span<const uint8_t> data) {
  FuzzPlatform fp;
  Logger lg(fp.platform);
  ResetAccounting(lg);
  TextWriter w;
  const std::string path = ScratchFolder() + "/rewrite.log";
  CreateForWriting(fp.platform, w, path);
  std::string lastTime;
  size_t replayed = 0;
  for (const std::string& line : InputLines(data, 78)) {
    if (!IsQsoLine(line)) continue;
    QsoRecord q;
    if (!QsoRecordFromLogLine(line, q, lastTime)) continue;
    ExpectRecord(q, "a carried QSO's field beyond its width");
    ReplayQso(lg.platform, lg.model, q, w);
    ++replayed;
  }
  Close(fp.platform, w);
  auto lines = ReadAllLines(fp.platform, path);
  Expect(lines.has_value() && lines->size() == replayed, "not one LogLine per carried QSO");
  for (const std::string& l : *lines)
    Expect(l.size() == static_cast<size_t>(kLogLineLength), "a rewritten LogLine not 70 characters: \"" + l + "\"");
}

}  // namespace euhfc::fuzz
