#include "keyer/messages.h"

#include <algorithm>
#include <vector>

#include "operating/entry_line.h"
#include "operating/logger.h"
#include "keyer/cw_draw.h"
#include "keyer/keyer_in_use.h"
#include "keyer/keying.h"
#include "platform/files.h"
#include "platform/keys.h"

namespace euhfc {

namespace {

constexpr int kFileMessages = 13;

// kind: what stands under the name instead of a file ("a FIFO"), empty when nothing is there.
void ShowMissingFileWindow(Logger& lg, const std::string& kind) {
  Screen& s = lg.screen;
  ClearArea(s, 11, 8, 40, 11, color::kBlack);
  const std::string first = kind.empty() ? "File \"Texts.lst\" is not found" : "\"Texts.lst\" is " + kind;
  WriteAt(s, 11, 8, first, color::kWhite, color::kBlack);
  WriteAt(s, 11, 9, "(needed only for  CW sending)", color::kWhite, color::kBlack);
  WriteAt(s, 11, 10, " OK ?    Any key to continue,", color::kLightGrey, color::kBlack);
  constexpr std::string_view kLastLine = "        \"Alt+X\" to EXIT...";
  WriteAt(s, 11, 11, kLastLine, color::kLightGrey, color::kBlack);
  PlaceCursor(s, 11 + static_cast<int>(kLastLine.size()), 11);
  if (ReadPcKey(lg.platform) == AltLetter('X')) {
    ClearArea(s, 1, 1, kScreenCols, kScreenRows, color::kBlack);
    EndProgram(lg.platform, 0);
  }
  ClearArea(s, 11, 8, 40, 11, color::kBlack);
}

bool Contains(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }

}  // namespace

void RebuildInsMessage(CwMessages& m) { m.text[15] = (m.text[5] + " " + m.text[2]).substr(0, kMessageLength); }

void MessagesFromLines(CwMessages& m, const std::vector<std::string>& lines) {
  for (std::string& t : m.text) t.clear();
  for (int k = 1; k <= kFileMessages && k <= static_cast<int>(lines.size()); ++k) {
    const std::string& line = lines[k - 1];
    size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    size_t start = line.find_first_not_of(' ', colon + 1);
    if (start != std::string::npos) m.text[k] = line.substr(start, kMessageLength);
  }
  m.text[14] = "?";
  RebuildInsMessage(m);
}

void LoadMessages(Logger& lg) {
  CwMessages& m = lg.keyer.messages;
  for (std::string& t : m.text) t.clear();
  SideFile file;
  if (!OpenSideFile(lg.platform, file, std::string(kMessageFileName))) {
    ShowMissingFileWindow(lg, file.notAFile);
    return;
  }
  std::vector<std::string> lines;
  std::string line;
  // A line over 4 KB stays in its place as an empty message, so that the next keeps its key.
  while (static_cast<int>(lines.size()) < kFileMessages && ReadSideLine(lg.platform, file, line, 255))
    lines.push_back(line);
  Close(lg.platform, file);
  MessagesFromLines(m, lines);
  // Named with the call files' report, which comes next.
  if (file.firstTooLong > 0)
    lg.station.callFileReport.push_back(SideFileProblemOf(file, std::string(kMessageFileName)));
}

std::string ExpandMessage(std::string_view text, std::string_view ownCall, std::string_view sentExchange,
                          char zeroCharacter) {
  std::string exchange(sentExchange);
  for (char& c : exchange)
    if (c == '0') c = zeroCharacter;
  std::string out(text.substr(0, kSendTextLength));
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '$') InsertAfter(out, i, ownCall);
    if (out[i] == '#') InsertAfter(out, i, exchange);
  }
  return out;
}

namespace {

// Only CW in operating mode keys, and a text of blanks only (an empty message behind the word space
// of a pending command) would key the PTT for nothing.
bool KeysText(const Logger& lg, std::string_view text) {
  const bool nothingToSend = text.find_first_not_of(' ') == std::string_view::npos;
  return IsCwMode(lg) && !nothingToSend && !IsWriteLogMode(lg);
}

// "TEST" in the unexpanded text is a CQ, "DE" a call in search and pounce.
void SetQsoStateFromText(Logger& lg, std::string_view text) {
  if (Contains(text, "TEST")) {
    SetCqSearch(lg, CqSearch::Cq);
    lg.entry.qsoSendCount = 0;
  } else if (Contains(text, "DE")) {
    SetCqSearch(lg, CqSearch::Search);
    lg.entry.qsoSendCount = 1;
  }
}

}  // namespace

void SendMessage(Logger& lg, std::string_view original, bool watch) {
  const std::string unexpanded(original.substr(0, kSendTextLength));
  if (!KeysText(lg, unexpanded)) return;
  const KeyerOps& keyer = KeyerInUse(lg);
  keyer.lead(lg);
  SetQsoStateFromText(lg, unexpanded);
  lg.entry.pendingCommand = PendingCommand::None;
  keyer.send(lg, ExpandMessage(unexpanded, lg.station.ownCall, lg.station.sentExchange, lg.keyer.settings.zeroCharacter),
             watch);
}

void SendCountedMessage(Logger& lg, std::string_view text) {
  const int after = CountAfterMessage(lg, lg.entry.qsoSendCount, text);
  SendMessage(lg, text, true);
  lg.entry.qsoSendCount = after;
}

int CountAfterMessage(const Logger& lg, int before, std::string_view text) {
  const std::string_view unexpanded = text.substr(0, kSendTextLength);
  int during = before;
  if (KeysText(lg, unexpanded) && !Contains(unexpanded, "TEST") && Contains(unexpanded, "DE")) during = 1;
  return std::max(before, during) + 1;
}

std::string_view MessageText(const Logger& lg, Message m) {
  const int k = static_cast<int>(m);
  if (k < 1 || k > kMessageCount) return {};
  return lg.keyer.messages.text[static_cast<size_t>(k)];
}

void SendStoredMessage(Logger& lg, Message m) {
  const int k = static_cast<int>(m);
  if (k >= 1 && k <= kMessageCount) SendMessage(lg, lg.keyer.messages.text[k], true);
}

void SendPendingMessage(Logger& lg, Message m) {
  const int k = static_cast<int>(m);
  if (k >= 1 && k <= kMessageCount) SendMessage(lg, " " + lg.keyer.messages.text[k], true);
}

void FunctionKeyMessage(Logger& lg, int k) {
  if (!IsCwMode(lg) || k < 1 || k > 9) return;
  if (k == 4) SetCqSearch(lg, CqSearch::Search);
  SendStoredMessage(lg, MessageOfFunctionKey(k));
}

}  // namespace euhfc
