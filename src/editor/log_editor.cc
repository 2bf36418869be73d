#include "editor/log_editor.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <vector>

#include "core/fixed_text.h"
#include "core/line_layouts.h"
#include "operating/logger.h"
#include "editor/rewrite.h"
#include "platform/keys.h"
#include "screen/boxes.h"
#include "screen/dialog_map.h"
#include "screen/draw.h"
#include "screen/operating_screen.h"

namespace euhfc {

namespace {

constexpr int kLastWindowRow = area::kLogEditorRows.bottom - area::kLogEditorRows.top;  // the newest QSO's row
constexpr int kShownEditText = AreaWidth(area::kLogEditorText) - 1;
// The editor's marker; the text starts one column right.
constexpr int kMarkerColumn = area::kLogEditorMarker.left;
constexpr int kWordLimit = 12;
// The received number's places in the edit text; digits go in at the cursor up to its last place.
constexpr int kReceivedFirst = 35, kReceivedWidth = 2;
constexpr int kLastDigitCursor = kReceivedFirst + kReceivedWidth - 1;

// Over the log box's edges while the editor is open: every way out keeps the changes.
constexpr std::string_view kTitleText = " LOG EDITOR: \x18\x19 PgUp PgDn move, Ctrl+Y deletes ";
constexpr std::string_view kKeysText = " Enter or Esc: leave, changes saved ";
static_assert(kTitleText.size() <= AreaWidth(area::kLogEditorTitle) &&
              kKeysText.size() <= AreaWidth(area::kLogEditorKeys));

struct EditorState {
  int top = 0;     // list index (1-based) of the QSO on window row 0; below 1 with fewer than 7 QSOs
  int row = 0;     // 0-6, the line under edit
  int cursor = 1;  // 1-39, position in the edit text
  std::string text;
  bool lineChanged = false;
  bool leave = false;
  bool anySaved = false;
  int setTop = 0, setRow = 0;  // where the line under edit was set up
  std::vector<QsoRecord> beyond;  // QSOs of the log beyond the list, carried by the rewrite
};

int Count(const Logger& lg) { return static_cast<int>(lg.model.recentList.size()); }

// --- Keys -----------------------------------------------------------------------------------------

// One key of the line editor; true when it changed the text or the cursor.
bool EditLine(EditorState& ed, Key k) {
  LineEdit line{ed.text, ed.cursor, false};
  ApplyLineKey(line, kLogLine, k);
  const bool changed = line.text != ed.text || line.cursor != ed.cursor;
  ed.text = line.text;
  ed.cursor = line.cursor;
  return changed;
}

// Behind the received number (where the editor opens and End goes) no character goes in at the
// cursor; a digit typed there goes into the number, which keeps its last two digits: the two digits
// of the right number give it, whatever stood there.
void DigitIntoReceived(EditorState& ed, char digit) {
  const size_t first = kReceivedFirst - 1, width = kReceivedWidth;
  if (ed.text.size() < first + width) ed.text.resize(first + width, ' ');
  std::string number;
  for (char c : ed.text.substr(first, width))
    if (c != ' ') number += c;
  number += digit;
  number = number.substr(number.size() > width ? number.size() - width : 0);
  number.resize(width, ' ');
  ed.text.replace(first, width, number);
  ed.lineChanged = true;
}

void TypeCharacter(EditorState& ed, char c) {
  if (c >= '0' && c <= '9' && ed.cursor > kLastDigitCursor) return DigitIntoReceived(ed, c);
  if (EditLine(ed, static_cast<uint8_t>(c))) ed.lineChanged = true;
}

void Backspace(Logger&, EditorState& ed) {
  if (EditLine(ed, key::kBackspace)) ed.lineChanged = true;
}

// Del marks the line changed even where there is nothing to erase.
void Delete(Logger&, EditorState& ed) {
  EditLine(ed, key::kDel);
  ed.lineChanged = true;
}

void EmptyLine(Logger& lg, EditorState& ed) {
  ed.text.clear();
  ClearArea(lg.screen, AreaRow(area::kLogEditorTail, 1 + ed.row));
  ed.lineChanged = true;
}

void Left(Logger&, EditorState& ed) { EditLine(ed, key::kLeft); }
void Right(Logger&, EditorState& ed) { EditLine(ed, key::kRight); }
void Home(Logger&, EditorState& ed) { EditLine(ed, key::kHome); }
void End(Logger&, EditorState& ed) { EditLine(ed, key::kEnd); }

void Up(Logger&, EditorState& ed) {
  if (ed.top + ed.row <= 1) return;
  if (ed.row > 0) {
    --ed.row;
  } else {
    --ed.top;
  }
}

void Down(Logger& lg, EditorState& ed) {
  if (ed.row < kLastWindowRow) {
    ++ed.row;
  } else if (ed.top + kLastWindowRow < Count(lg)) {
    ++ed.top;
  }
}

// The window's first and last places: it starts at the oldest QSO, or ends at the newest with fewer
// than seven QSOs, where it cannot move at all.
int FirstTop(const Logger& lg) { return std::min(1, Count(lg) - 6); }
int LastTop(const Logger& lg) { return Count(lg) - 6; }

// The paging keys move as far as the log allows: the window by six lines while it can, and once it
// stands at that end of the log, the cursor by six rows, up to the oldest or the newest QSO.
void PageUp(Logger& lg, EditorState& ed) {
  if (ed.top > FirstTop(lg)) {
    ed.top = ed.top - 6 > 1 ? ed.top - 6 : 1;
  } else {
    ed.row = std::max(ed.row - 6, 1 - ed.top);
  }
}

void PageDown(Logger& lg, EditorState& ed) {
  if (ed.top < LastTop(lg)) {
    ed.top = ed.top + 13 < Count(lg) ? ed.top + 6 : LastTop(lg);
  } else {
    ed.row = std::min(ed.row + 6, kLastWindowRow);
  }
}

void ToNewest(Logger& lg, EditorState& ed) {
  ed.top = LastTop(lg);
  ed.row = kLastWindowRow;
}

// To the oldest QSO: on the first row when the window can start at it, else on its row of the
// window that ends at the newest QSO.
void ToOldest(Logger& lg, EditorState& ed) {
  ed.top = FirstTop(lg);
  ed.row = 1 - ed.top;
}

void Leave(Logger&, EditorState& ed) { ed.leave = true; }

struct EditorKey {
  Key key;
  void (*action)(Logger&, EditorState&);
};
constexpr auto kEditorKeys = std::to_array<EditorKey>({
    {key::kBackspace, Backspace}, {key::kDel, Delete},         {key::kCtrlY, EmptyLine},
    {AltLetter('Y'), EmptyLine},  {key::kLeft, Left},          {key::kRight, Right},
    {key::kHome, Home},           {key::kEnd, End},            {key::kUp, Up},
    {key::kDown, Down},           {key::kPgUp, PageUp},        {key::kPgDn, PageDown},
    {key::kCtrlEnd, ToNewest},    {key::kCtrlPgDn, ToNewest},  {key::kCtrlHome, ToOldest},
    {key::kCtrlPgUp, ToOldest},   {key::kEnter, Leave},        {key::kEsc, Leave},
    {AltLetter('E'), Leave},      {AltLetter('X'), Leave},
});

Key ReadEditorKey(Logger& lg) {
  const Key k = ReadPcKey(lg.platform);
  return IsExtended(k) ? k : std::toupper(k);
}

void HandleEditorKey(Logger& lg, EditorState& ed, Key k) {
  for (const EditorKey& entry : kEditorKeys) {
    if (entry.key != k) continue;
    entry.action(lg, ed);
    return;
  }
  if (!IsExtended(k) && k < 128) TypeCharacter(ed, static_cast<char>(k));
}

// --- Screen ---------------------------------------------------------------------------------------

void DrawEditorWindow(Logger& lg, const EditorState& ed) {
  Screen& s = lg.screen;
  ClearArea(s, area::kLogEditorRows);
  for (int i = ed.top; i <= ed.top + kLastWindowRow; ++i) {
    if (i < 1 || i > Count(lg)) continue;
    PutArea(s, AreaRow(area::kLogEditorRows, 1 + i - ed.top),
            RecentListLine(lg.model.recentList[static_cast<size_t>(i - 1)]));
  }
}

void DrawLineUnderEdit(Logger& lg, const EditorState& ed) {
  Screen& s = lg.screen;
  const Area line = AreaRow(area::kLogEditorLine, 1 + ed.row);
  DrawArea(s, line, CutText(ed.text, kShownEditText));
  PlaceCursor(s, kMarkerColumn + ed.cursor, line.top);
}

// The row left keeps the text it showed, in the window's colours again.
void DrawLineLeft(Logger& lg, const EditorState& ed) {
  DrawArea(lg.screen, AreaRow(area::kLogEditorText, 1 + ed.setRow), CutText(ed.text, kShownEditText));
}

void SetUpLine(Logger& lg, EditorState& ed) {
  ed.setTop = ed.top;
  ed.setRow = ed.row;
  ed.lineChanged = false;
  ed.text = EditTextOf(lg.model.recentList[static_cast<size_t>(ed.top + ed.row - 1)]);
}

// --- Saving ---------------------------------------------------------------------------------------

// After the QSO at index is removed the list is one shorter. The window moves up one line, so that
// it still ends at the newest QSO, and the line the operator moved to stays under the cursor: it
// moved one place toward the start when it lay behind the removed QSO, keeps its index when it lay
// before it (Up, and also PgUp or Ctrl+Home), and when the cursor came back to the removed QSO's
// place, the QSO that took that place is under it.
void AfterRemoval(EditorState& ed, int index, int count) {
  const int moved = ed.top + ed.row;
  const int target = moved > index ? moved - 1 : std::min(moved, count);
  --ed.top;
  ed.row = target - ed.top;
  if (ed.row > kLastWindowRow) {
    ed.top = target - kLastWindowRow;
    ed.row = kLastWindowRow;
  } else if (ed.row < 0) {
    ed.top = target;
    ed.row = 0;
  }
  if (ed.top > count - 6) {
    ed.top = count - 6;
    ed.row = target - ed.top;
  }
}

// True when the QSO was removed (the window is drawn again).
bool SaveLine(Logger& lg, EditorState& ed) {
  std::vector<RecentEntry>& list = lg.model.recentList;
  const int index = ed.setTop + ed.setRow;
  const size_t at = static_cast<size_t>(index - 1);
  const std::string saved = SavedEntry(list[at], ed.text);
  ed.anySaved = true;
  if (!saved.empty()) {
    list[at] = saved;
    return false;
  }
  list.erase(list.begin() + static_cast<long>(at));
  AfterRemoval(ed, index, static_cast<int>(list.size()));
  return true;
}

void OpenEditor(Logger& lg, EditorState& ed) {
  Screen& s = lg.screen;
  ClearArea(s, area::kLogEditorMarker);
  PutArea(s, area::kLogEditorTitle, kTitleText);
  PutArea(s, area::kLogEditorKeys, kKeysText);
  ed.top = Count(lg) - 6;
  ed.row = kLastWindowRow;
  ed.cursor = 37;
}

void CloseEditor(Logger& lg, EditorState& ed) {
  Screen& s = lg.screen;
  ClearArea(s, area::kLogEditorMarker, Colors{color::kBlack, color::kBlue});
  const Area& box = area::kLogBox;
  TextBackground(s, box.colors.background);
  DrawBox(s, box.left, box.top, box.right, box.bottom, box.colors.text);
  if (ed.anySaved) RewriteLog(lg, ed.beyond);
}

}  // namespace

std::string NextWord(std::string& text) {
  size_t start = text.find_first_not_of(' ');
  text.erase(0, start == text.npos ? text.size() : start);
  const size_t blank = text.find(' ');
  if (blank == text.npos) return {};
  std::string word = text.substr(0, blank);
  text.erase(0, blank);
  return word.substr(0, kWordLimit);
}

std::string EditTextOf(const std::string& entry) {
  namespace c = recent_entry;
  return SpanOf(entry, c::kBand, c::kTime) + "    " + SpanOf(entry, c::kCall, c::kNumber) + "  ";
}

std::string SavedEntry(const std::string& entry, std::string editText) {
  editText = FitText(editText + std::string(40, ' '), kLogEditLength);
  QsoRecord q;
  namespace c = recent_entry;
  q.bandText = FitText(NextWord(editText), c::kBand.width);
  q.modeText = FitText(NextWord(editText), c::kMode.width);
  q.time = FitText(NextWord(editText), c::kTime.width);
  q.call = FitText(NextWord(editText), c::kCall.width);
  q.sent = FitText(NextWord(editText), c::kSent.width);
  q.received = FitText(NextWord(editText), c::kNumber.width);
  if (q.received[0] >= '0' && q.received[0] <= '9' && q.received[1] == ' ') q.received = "0" + q.received.substr(0, 1);
  if (CompareText(q.call, "1") < 0) return {};
  // The QSO's log line must stay a QSO line for every reader (a ":" in it, no "SCORE"): the restore
  // and the converters drop any other line, and the QSO would be lost at the next start. A time
  // without its ":" or a call with "SCORE" in it is not taken; the QSO keeps its old one.
  const QsoRecord old = QsoRecordFromEntry(entry);
  if (q.time.find(':') == std::string::npos) q.time = old.time;
  if (q.call.find("SCORE") != std::string::npos) q.call = old.call;
  q.date = old.date;
  return EntryHead(q);
}

void RunLogEditor(Logger& lg) {
  if (lg.model.recentList.empty()) return;
  EditorState ed;
  // The QSOs beyond the list are read before the list changes: the rewrite keeps them.
  ed.beyond = ReadQsosBeyondList(lg.platform, lg.station, lg.model.recentList.size());
  OpenEditor(lg, ed);
  DrawEditorWindow(lg, ed);
  SetUpLine(lg, ed);
  for (;;) {
    DrawLineUnderEdit(lg, ed);
    HandleEditorKey(lg, ed, ReadEditorKey(lg));
    if (ed.row == ed.setRow && ed.top == ed.setTop && !ed.leave) continue;
    const bool removed = ed.lineChanged && SaveLine(lg, ed);
    if (ed.leave || lg.model.recentList.empty()) break;
    if (removed || ed.top != ed.setTop) {
      DrawEditorWindow(lg, ed);
    } else {
      DrawLineLeft(lg, ed);
    }
    SetUpLine(lg, ed);
  }
  CloseEditor(lg, ed);
}

}  // namespace euhfc
