/*
 * Loads the keyer's messages from a text file and expands the marks in a text before it is sent.
 * ReadMessageFile gathers the lines and hands them to MessagesFromLines, which ends with
 * RebuildInsMessage because message 15 is put together from two others. ExpandMessage touches none
 * of that state and works only on the strings it is given.
 */
#include "keyer/messages.h"

#include <algorithm>
#include <vector>

#include "keyer/keying.h"
#include "platform/files.h"

namespace euhfc {

namespace {

constexpr int kFileMessages = 13;

}  // namespace

// A stored copy, so it has to be rebuilt whenever message 5 or message 2 changes.
void RebuildInsMessage(CwMessages& m) { m.text[15] = (m.text[5] + " " + m.text[2]).substr(0, kMessageLength); }

void MessagesFromLines(CwMessages& m, const std::vector<std::string>& lines) {
  for (std::string& t : m.text) t.clear();
  for (int k = 1; k <= kFileMessages && k <= static_cast<int>(lines.size()); ++k) {
    const std::string& line = lines[k - 1];
    size_t colon = line.find(':');
    // The line still uses up its number, so the lines after it keep their messages.
    if (colon == std::string::npos) continue;
    size_t start = line.find_first_not_of(' ', colon + 1);
    if (start != std::string::npos) m.text[k] = line.substr(start, kMessageLength);
  }
  m.text[14] = "?";
  RebuildInsMessage(m);
}

MessageFileNews ReadMessageFile(Platform& p, CwMessages& m) {
  for (std::string& t : m.text) t.clear();
  SideFile file;
  if (!OpenSideFile(p, file, std::string(kMessageFileName))) return {false, file.notAFile, ""};
  std::vector<std::string> lines;
  std::string line;
  // A line over 4 KB stays in its place as an empty message, so that the next keeps its key.
  while (static_cast<int>(lines.size()) < kFileMessages && ReadSideLine(p, file, line, 255))
    lines.push_back(line);
  Close(p, file);
  MessagesFromLines(m, lines);
  if (file.firstTooLong == 0) return {true, "", ""};
  return {true, "", SideFileProblemOf(file, std::string(kMessageFileName))};
}

std::string ExpandMessage(std::string_view text, std::string_view ownCall, std::string_view sentExchange,
                          char zeroCharacter) {
  std::string exchange(sentExchange);
  // Only the exchange is changed, "1004" becoming "1TT4" with 'T'; zeros in the text or the own
  // call stay.
  for (char& c : exchange)
    if (c == '0') c = zeroCharacter;
  std::string out(text.substr(0, kSendTextLength));
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '$') InsertAfter(out, i, ownCall);
    if (out[i] == '#') InsertAfter(out, i, exchange);
  }
  return out;
}

}  // namespace euhfc
