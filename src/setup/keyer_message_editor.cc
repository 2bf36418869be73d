/*
 * Edits the CW messages one line at a time in a panel and files them at the end. EditMessages
 * draws the panel and calls VisitLine until the state says done; each visit works on a copy of its
 * message and stores it when the line changes or the editor ends. Only then is the Ins message
 * rebuilt and the file replaced, so both see the last line edited. The cursor column lives in
 * EditorState and so carries over from line to line.
 */
#include "setup/keyer_message_editor.h"

#include <algorithm>
#include <array>

#include "operating/entry_line.h"
#include "core/line_layouts.h"
#include "operating/logger.h"
#include "keyer/cw_draw.h"
#include "keyer/messages.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "screen/draw.h"

namespace euhfc {

namespace {

constexpr int kEditedMessages = 13;

// Entry 0 is a filler so that message k finds its prefix at k. Each prefix is five characters
// long, which starts every text in the file at the sixth column.
constexpr std::array<std::string_view, kEditedMessages + 1> kFilePrefix = {
    "", "F1:  ", "F2:  ", "F3:  ", "F4:  ", "F5:  ", "F6:  ", "F7:  ",
    "F8:  ", "F9:  ", "F10: ", " + : ", " - : ", " \\ : "};
// Counted from 0, unlike the messages: name i belongs on row i + 1.
constexpr std::array<std::string_view, 14> kKeyNames = {"F1", "F2", "F3", "F4", "F5", "F6", "F7",
                                                        "F8", "F9", "F10", " +", " -", " \\", "Ins"};

// Message k (F1..F10, +, -, \) is the editor's line k, on the texts' row k; Ins below them.
Area TextRow(int line) { return AreaRow(area::kEditorTexts, line); }

void DrawPanel(Logger& lg) {
  Screen& s = lg.screen;
  ClearArea(s, area::kEditorHead);
  PutArea(s, area::kEditorTitle, "SENDING TEXTs EDITION:");
  BlankArea(s, area::kEditorPanel);
  for (int i = 0; i < 14; ++i) PutArea(s, AreaRow(area::kEditorKeys, i + 1), kKeyNames[i]);
  for (int k = 2; k <= kEditedMessages; ++k) PutArea(s, TextRow(k), lg.keyer.messages.text[k]);
  PutArea(s, TextRow(kEditedMessages + 1), "= F5 + F2");
  PutArea(s, area::kEditorRule, std::string(AreaWidth(area::kEditorRule), '-'));
  PutArea(s, AreaRow(area::kEditorLegend, 1), " $ OwnCall       # Sent_NR");
  PutArea(s, AreaRow(area::kEditorLegend, 2), " @ Station  +x1.5  -normal");
}

struct EditorState {
  int line = 1;
  int column = 1;
  std::string text;
  bool done = false;
};

// The keys that move between the lines or end the editor.
void LineChangeKey(EditorState& e, Key k) {
  if (k == key::kUp) {
    e.line = std::max(1, e.line - 1);
  } else if (k == key::kDown) {
    e.line = std::min(kEditedMessages, e.line + 1);
  } else if (k == key::kCtrlHome || k == key::kCtrlPgUp) {
    e.line = 1;
  } else if (k == key::kCtrlEnd || k == key::kCtrlPgDn) {
    e.line = kEditedMessages;
  } else if (k == AltLetter('T') || k == AltLetter('X') || k == key::kEnter || k == key::kEsc) {
    // All four keys keep the edits, Esc too, and Alt+X here leaves only the editor, not the
    // program.
    e.done = true;
  }
}

void EditorKey(Logger& lg, EditorState& e) {
  const Key k = ReadPcKey(lg.platform);
  LineEdit line{e.text, e.column, false};
  // The line editor has first claim on a key; only one it does not take can change the line or end
  // the editor.
  if (ApplyLineKey(line, kMessageLine, k)) {
    e.text = line.text;
    e.column = line.cursor;
    return;
  }
  LineChangeKey(e, k);
}

// One visit of a line: edited until the line changes or the editor is done; stored without
// trailing blanks.
void VisitLine(Logger& lg, EditorState& e) {
  const int line = e.line;
  e.text = lg.keyer.messages.text[line];
  // Coming from column 20 to a text of 5 characters, the cursor lands on 6, just behind the text.
  e.column = std::min(e.column, static_cast<int>(e.text.size()) + 1);
  // Up on the first line or Down on the last leaves e.line as it is, so the visit goes on and the
  // text is not reloaded.
  while (e.line == line && !e.done) {
    const Area row = TextRow(line);
    BlankArea(lg.screen, row);
    PutArea(lg.screen, row, e.text);
    PlaceCursor(lg.screen, row.left + e.column - 1, row.top);
    EditorKey(lg, e);
  }
  // A line of blanks only becomes empty, as npos + 1 is 0.
  e.text.erase(e.text.find_last_not_of(' ') + 1);
  lg.keyer.messages.text[line] = e.text;
}

void RestoreRightSide(Logger& lg) {
  ClearArea(lg.screen, AreaRow(area::kEditorHead, 1));
  PutArea(lg.screen, area::kEditorHelpHint, kHelpHintText);
  ClearArea(lg.screen, area::kPartialPanel);
}

}  // namespace

std::vector<std::string> MessageFileLines(const CwMessages& m) {
  std::vector<std::string> lines;
  for (int k = 1; k <= kEditedMessages; ++k) lines.push_back(std::string(kFilePrefix[k]) + m.text[k]);
  lines.push_back("Ins = F5 + F2");
  return lines;
}

void EditMessages(Logger& lg) {
  DrawPanel(lg);
  EditorState e;
  e.column = static_cast<int>(lg.keyer.messages.text[1].size()) + 1;
  while (!e.done) VisitLine(lg, e);
  // Ins is made of F5 and F2, either of which may have just changed.
  RebuildInsMessage(lg.keyer.messages);
  ReplaceFile(lg.platform, std::string(kMessageFileName), MessageFileLines(lg.keyer.messages));
  RestoreRightSide(lg);
}

}  // namespace euhfc
