/*
 * Turns a finished CheckReport into text, changing nothing in it and printing nothing itself.
 * SummaryLines gives the long form with the log's name before each line, CheckNotes a short one
 * folded to a screen's width, and FindingLine one finding. The counts come from r.counts, not from
 * the list of findings, so both must be filled together, as AddFinding does.
 */
#include "check/check_report.h"

namespace euhfc {

std::string FindingLine(const Finding& f) {
  return f.file + ":" + std::to_string(f.line) + ": " + std::string(RuleOf(f.kind).name) + ": " + f.text;
}

std::string KindCounts(const CheckReport& r, bool removed) {
  std::string text;
  for (const FindingRule& rule : kFindingRules) {
    // The count is found by the rule's kind, while the loop gives the order of the text: that of
    // kFindingRules, whatever order the findings came in.
    const int n = r.counts[static_cast<size_t>(KindIndex(rule.kind))];
    if (rule.removed != removed || n == 0) continue;
    text += (text.empty() ? "" : ", ") + std::to_string(n) + " " + std::string(rule.name);
  }
  return text;
}

int FindingCount(const CheckReport& r) {
  int n = 0;
  for (int c : r.counts) n += c;
  return n;
}

std::string TotalsText(const ClaimedTotals& t) {
  return std::to_string(t.qsos) + " QSOs, " + std::to_string(t.points) + " points, " + std::to_string(t.multipliers) +
         " multipliers, score " + std::to_string(t.Score());
}

namespace {

// Items joined by ", " on lines of at most width characters, never broken inside an item.
void AppendJoined(std::vector<std::string>& lines, const std::vector<std::string>& items, size_t width) {
  std::string line;
  for (const std::string& item : items) {
    // The 2 stands for the ", " before the item. With width 20, "removed 2 dupe" (14) and "1
    // not-europe" (12) would need 28, so the second starts a new line.
    if (!line.empty() && line.size() + 2 + item.size() > width) {
      lines.push_back(line + ",");
      line.clear();
    }
    line += (line.empty() ? "" : ", ") + item;
  }
  if (!line.empty()) lines.push_back(line);
}

// "removed 2 dupe", "1 not-europe": the counts of the kinds, the first under its heading.
void AddCountItems(std::vector<std::string>& items, const CheckReport& r, bool removed) {
  bool first = true;
  for (const FindingRule& rule : kFindingRules) {
    const int n = r.counts[static_cast<size_t>(KindIndex(rule.kind))];
    if (rule.removed != removed || n == 0) continue;
    // The heading is part of the first item, so a line break cannot part it from its count.
    items.push_back((first ? (removed ? "removed " : "warnings ") : "") + std::to_string(n) + " " + std::string(rule.name));
    first = false;
  }
}

}  // namespace

std::vector<std::string> CheckNotes(const CheckReport& r, std::string_view name, size_t width) {
  std::vector<std::string> lines;
  const std::string command = "euhfc-check " + std::string(name);
  // Without findings nothing was removed, so the claimed score is also the score kept and one
  // number is enough.
  if (FindingCount(r) == 0) {
    lines.push_back("Check: no findings, score " + std::to_string(r.claimed.Score()));
    lines.push_back("The list: " + command);
    return lines;
  }
  lines.push_back("Check: score " + std::to_string(r.kept.Score()) + " after the robot's removals, claimed " +
                  std::to_string(r.claimed.Score()));
  std::vector<std::string> items;
  AddCountItems(items, r, true);
  AddCountItems(items, r, false);
  AppendJoined(lines, items, width);
  lines.push_back("The list: " + command);
  return lines;
}

std::vector<std::string> SummaryLines(const CheckReport& r, std::string_view logName) {
  const std::string head = std::string(logName) + ": ";
  std::vector<std::string> lines;
  lines.push_back(head + "claimed: " + TotalsText(r.claimed));
  const std::string removed = KindCounts(r, true);
  lines.push_back(head + "after the robot's removals: " + TotalsText(r.kept) +
                  (removed.empty() ? " (nothing removed)" : " (removed: " + removed + ")"));
  const std::string warnings = KindCounts(r, false);
  if (!warnings.empty())
    lines.push_back(head + "warnings, not taken off the score: " + warnings +
                    " (the robot penalises a call or number only where the other station's log disagrees)");
  lines.push_back(head + "class " + r.className);
  // Notes are shown even when there are no findings, so that a check that was left out is not
  // taken for one that found nothing.
  for (const std::string& note : r.notes) lines.push_back(head + note);
  if (FindingCount(r) == 0) lines.push_back(head + "no findings");
  return lines;
}

}  // namespace euhfc
