// The documents against the program and each other: the keys of the help page as drawn, of the
// logger's man page and of the README's key tables; the options each program's --help lists against
// its man page; the sending style by the names its box shows. Each document is read from its own
// source, with a reading of its own, never through the program's tables.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "sessions/entry_harness.h"

namespace euhfc::test {
namespace {

using KeySet = std::set<std::string>;

const std::string kSourceDir = std::string(EUHFC_FIXTURES) + "/../../";

std::vector<std::string> SourceLines(const std::string& relative) {
  std::vector<std::string> lines;
  std::istringstream in(ReadFile(kSourceDir + relative));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  EXPECT_FALSE(lines.empty()) << "no " << kSourceDir << relative;
  return lines;
}

std::vector<std::string> Split(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + separator.size())
    parts.push_back(text.substr(start, at - start));
  parts.push_back(text.substr(start));
  return parts;
}

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A key as the documents write it: a modifier and a key, a function key or a run of them, a named
// key, an arrow (code page 437's 24 and 25 on the help page) or one of the sending characters.
bool IsKeyWord(const std::string& word) {
  static const std::regex kKey(
      R"(((Alt|Ctrl|Shift)\+([A-Z0-9](/[A-Z0-9])?|F[0-9]+(/F[0-9]+)?|Ins|Enter|Tab))|F[0-9]+(-F[0-9]+)?)"
      R"(|Ins|Esc|Up|Down|[-+*\\\x18\x19])");
  return std::regex_match(word, kKey);
}

// "Alt+B/V" is Alt+B and Alt+V, "Ctrl+F1/F2" two keys, "F1-F10" ten, an arrow Up or Down.
void AddKeys(KeySet& keys, const std::string& word) {
  if (word == "\x18" || word == "\x19") {
    keys.insert(word == "\x18" ? "Up" : "Down");
    return;
  }
  static const std::regex kRun(R"(F([0-9]+)-F([0-9]+))");
  if (std::smatch m; std::regex_match(word, m, kRun)) {
    for (int k = std::stoi(m[1]); k <= std::stoi(m[2]); ++k) keys.insert("F" + std::to_string(k));
    return;
  }
  const size_t plus = word.find('+');
  if (plus == std::string::npos || plus == 0 || word.find('/') == std::string::npos) {
    keys.insert(word);
    return;
  }
  const std::string modifier = word.substr(0, plus + 1);
  for (const std::string& part : Split(word.substr(plus + 1), "/")) keys.insert(modifier + part);
}

// One cell of a key column: "Alt+Q, Alt+X", "F1-F9", "Up, Down".
void AddKeyCell(KeySet& keys, const std::string& cell, const std::string& where) {
  for (const std::string& part : Split(cell, ", ")) {
    const std::string word = Trim(part);
    EXPECT_TRUE(IsKeyWord(word)) << where << ": '" << word << "' is not read as a key";
    AddKeys(keys, word);
  }
}

// The help page's lines as drawn in the right-hand panel, all three pages.
std::vector<std::string> DrawnHelpLines() {
  std::vector<std::string> lines;
  for (const char* script : {"ALT_H", "ALT_H PGDN", "ALT_H PGDN PGDN"}) {
    TempFolder folder;
    EntrySession s;
    s.Run(script);
    for (int row = 2; row <= 18; ++row) lines.push_back(s.Text(55, row, 26));
  }
  return lines;
}

// A help line starts with its keys and goes on with what they do; a line that goes on from the one
// above starts with a word (or a bracket) that is no key.
KeySet HelpPageKeys() {
  KeySet keys;
  for (const std::string& line : DrawnHelpLines()) {
    std::istringstream words(line);
    for (std::string word; words >> word && IsKeyWord(word);) AddKeys(keys, word);
  }
  return keys;
}

// The man page's troff escapes in a key column: an en dash, a minus, a backslash.
std::string Untroff(std::string text) {
  for (const auto& [from, to] : {std::pair{"\\(en", "-"}, {"\\-", "-"}, {"\\e", "\\"}})
    for (size_t at; (at = text.find(from)) != std::string::npos;) text.replace(at, std::string(from).size(), to);
  return text;
}

// The first column of every table of the KEYS section.
KeySet ManPageKeys() {
  KeySet keys;
  bool inKeys = false, inTable = false, formatLine = false;
  for (const std::string& line : SourceLines("man/euhfc-logger.1")) {
    if (line.starts_with(".SH")) inKeys = line == ".SH KEYS";
    if (!inKeys) continue;
    if (line == ".TS") {
      inTable = formatLine = true;
    } else if (line == ".TE") {
      inTable = false;
    } else if (inTable && formatLine) {
      formatLine = !line.ends_with(".");  // the table's format ends with a full stop
    } else if (inTable) {
      AddKeyCell(keys, Untroff(line.substr(0, line.find('\t'))), "man page");
    }
  }
  return keys;
}

// The first column of the README's key tables (the "Keys" section), backticks dropped.
KeySet ReadmeKeys() {
  KeySet keys;
  bool inKeys = false;
  for (const std::string& line : SourceLines("README.md")) {
    if (line.starts_with("## ")) inKeys = line == "## Keys";
    if (!inKeys || !line.starts_with("| ") || line.starts_with("| Key |")) continue;
    std::string cell = line.substr(2, line.find(" |", 1) - 2);
    std::erase(cell, '`');
    AddKeyCell(keys, cell, "README");
  }
  return keys;
}

std::string Listed(const KeySet& keys) {
  std::string text;
  for (const std::string& k : keys) text += k + " ";
  return text;
}

// What one list has that the other lacks, both ways.
void ExpectSameKeys(const KeySet& help, const KeySet& other, const char* name) {
  KeySet missing, extra;
  for (const std::string& k : help)
    if (!other.contains(k)) missing.insert(k);
  for (const std::string& k : other)
    if (!help.contains(k)) extra.insert(k);
  EXPECT_TRUE(missing.empty()) << "on the help page, not in the " << name << ": " << Listed(missing);
  EXPECT_TRUE(extra.empty()) << "in the " << name << ", not on the help page: " << Listed(extra);
}

TEST(KeyLists, HelpPageReadsAsTheKeysAnOperatorPresses) {
  const KeySet help = HelpPageKeys();
  // A few the reading must find, each in one of the help page's ways of writing keys.
  for (const char* k : {"Alt+B", "Alt+V", "Alt+0", "Alt+F10", "Ctrl+F2", "Ctrl+Enter", "F1", "F10", "F12", "Up",
                        "Down", "Ins", "+", "-", "\\", "*", "Esc"})
    EXPECT_TRUE(help.contains(k)) << k << " not read off the help page: " << Listed(help);
  for (const char* notKey : {"or", "and", "(no", "logged", "sending", "Send"})
    EXPECT_FALSE(help.contains(notKey)) << notKey;
}

TEST(KeyLists, ManPageListsTheKeysOfTheHelpPage) { ExpectSameKeys(HelpPageKeys(), ManPageKeys(), "man page"); }

TEST(KeyLists, ReadmeListsTheKeysOfTheHelpPage) { ExpectSameKeys(HelpPageKeys(), ReadmeKeys(), "README"); }

// Ctrl+T opens the time entry in both logging styles; the help page says so on the line under it.
TEST(KeyLists, HelpPageNamesTheModesCtrlTWorksIn) {
  struct Case {
    bool writeLog;
    const char* script;  // WriteLog: a time typed first, so that the time entry has ended
  };
  for (const Case& c : {Case{false, "CTRL_T"}, Case{true, R"("1405" CTRL_T)"}}) {
    TempFolder folder;
    EntrySession s;
    s.writeLog = c.writeLog;
    s.Run(c.script);
    EXPECT_NE(s.Text(54, 21, 24).find("Time entry:"), std::string::npos) << c.script;
  }
  const std::vector<std::string> lines = DrawnHelpLines();
  bool found = false;
  for (size_t n = 0; n + 1 < lines.size(); ++n) {
    if (!lines[n].starts_with("Ctrl+T ")) continue;
    found = true;
    EXPECT_EQ(lines[n + 1].find("only"), std::string::npos) << lines[n + 1];
    EXPECT_NE(lines[n + 1].find("Operating"), std::string::npos) << lines[n + 1];
    EXPECT_NE(lines[n + 1].find("WriteLog"), std::string::npos) << lines[n + 1];
  }
  EXPECT_TRUE(found) << "no Ctrl+T on the help page";
}

// The man page as running text: requests dropped, quotes and escapes out, lines joined.
std::string ManPageText(const std::string& page) {
  std::string text;
  for (std::string line : SourceLines("man/" + page + ".1")) {
    if (line.starts_with(".")) {
      const size_t blank = line.find(' ');
      line = blank == std::string::npos ? "" : line.substr(blank + 1);
    }
    std::erase(line, '"');
    text += Untroff(line) + " ";
  }
  return text;
}

// The sending style is named as its box names it, in both documents: "BELM" or "DOVA".
TEST(StyleNames, DocumentsNameTheStyleAsItsBoxShowsIt) {
  KeySet shown;
  for (const bool enterStyle : {false, true}) {
    TempFolder folder;
    EntrySession s;
    s.enterStyle = enterStyle;
    s.Run("");
    shown.insert(s.Text(70, 25, 4));
  }
  ASSERT_EQ(shown, (KeySet{"BELM", "DOVA"}));
  std::string readme;
  for (const std::string& line : SourceLines("README.md")) readme += line + " ";
  static const std::regex kStyle(R"(\b([A-Z]{3,})\W{0,2} (sending )?style)");
  for (const std::string& text : {readme, ManPageText("euhfc-logger")}) {
    int named = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kStyle); it != std::sregex_iterator(); ++it) {
      EXPECT_TRUE(shown.contains((*it)[1])) << "'" << it->str() << "' is no name the style box shows";
      ++named;
    }
    EXPECT_GT(named, 0);
  }
}

// The options as a program's --help lists them ("-o, --output FILE", "    --rig HOST:PORT").
KeySet HelpOptions(const std::string& program) {
  KeySet options;
  const std::string command = std::string(EUHFC_BIN_DIR) + "/" + program + " --help";
  FILE* out = ::popen(command.c_str(), "r");
  EXPECT_NE(out, nullptr) << command;
  if (out == nullptr) return options;
  static const std::regex kOption(R"((^|[ ,])(--?[A-Za-z][a-z-]*))");
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, out) != nullptr) {
    const std::string line = Trim(std::string(buffer, std::strcspn(buffer, "\n")));
    if (!line.starts_with("-")) continue;
    const std::string tag = line.substr(0, line.find("  "));
    for (auto it = std::sregex_iterator(tag.begin(), tag.end(), kOption); it != std::sregex_iterator(); ++it)
      options.insert((*it)[2]);
  }
  EXPECT_EQ(::pclose(out), 0) << command;
  return options;
}

// The options as the man page's OPTIONS section tags them (the line after each .TP).
KeySet ManPageOptions(const std::string& program) {
  KeySet options;
  bool inOptions = false, tag = false;
  static const std::regex kOption(R"(\\-(\\-)?([A-Za-z][a-z\\-]*))");
  for (const std::string& line : SourceLines("man/" + program + ".1")) {
    if (line.starts_with(".SH")) inOptions = line == ".SH OPTIONS";
    if (!inOptions) continue;
    if (line == ".TP") {
      tag = true;
      continue;
    }
    if (!tag) continue;
    tag = false;
    for (auto it = std::sregex_iterator(line.begin(), line.end(), kOption); it != std::sregex_iterator(); ++it) {
      std::string name = (*it)[2];
      for (size_t at; (at = name.find("\\-")) != std::string::npos;) name.replace(at, 2, "-");
      options.insert(((*it)[1].matched ? "--" : "-") + name);
    }
  }
  return options;
}

TEST(OptionLists, ManPagesTagTheOptionsOfEachProgramsHelp) {
  for (const char* program : {"euhfc-logger", "euhfc-export-dat", "euhfc-export-adif", "euhfc-export-cabrillo"}) {
    const KeySet help = HelpOptions(program);
    EXPECT_TRUE(help.contains("--help") && help.contains("-V")) << program << ": " << Listed(help);
    EXPECT_EQ(Listed(ManPageOptions(program)), Listed(help)) << program;
  }
}

}  // namespace
}  // namespace euhfc::test
