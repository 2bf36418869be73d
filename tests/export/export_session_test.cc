// Whole converter runs on the headless platform: the dialog, the search, the conversion loop, the
// protections and the endings.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/log_file.h"
#include "export/adif_writer.h"
#include "export/dat_writer.h"
#include "export/log_words.h"
#include "platform/folder_lock.h"
#include "export_session.h"

namespace euhfc::test {
namespace {

// The headless clock when a conversion starts: the ADIF header's CREATED_TIMESTAMP.
constexpr const char* kStartStamp = "20260509 120000";

// Joins the header lines with CR LF, one after the last line too, so QSO lines can be appended
// directly. The tests below use it with the default call.
std::string Header(std::string_view call = "DL1ABC") {
  std::string text;
  for (const auto& line : LogHeaderLines(call)) text += line + "\r\n";
  return text;
}

// The n-th QSO line of a test log (n from 1): 14 MHz CW, call and number from n.
std::string QsoText(int n) {
  // The fields follow from n alone, so a test can build the same line again and hand it to
  // ConvertDatLine or ConvertAdifRecord for the expected output. The tests that compare whole
  // outputs depend on this.
  QsoLine q;
  q.date = "AUG.08.2000";
  q.band = Band::B14;
  q.time = "12:" + std::string(n < 10 ? "0" : "") + std::to_string(n % 60);
  q.call = "DL" + std::to_string(n) + "ABC";
  q.sentExchange = "85";
  // Stays within two digits: n = 89 gives 99 and n = 90 starts again at 10. The multiplier repeats
  // the number.
  q.number = std::to_string(10 + n % 90);
  q.multiplier = q.number;
  q.point = "1";
  return FormatLogLine(q);
}

// Cuts at the first CR LF. Text without one comes back whole, because find then gives npos and
// substr takes everything. It makes converter output comparable with what DosLines returns.
std::string WithoutLineEnd(const std::string& text) { return text.substr(0, text.find("\r\n")); }

// Header and QSO lines only, without the trailer that TrailerLines gives. LogWith(0) is the bare
// header. Numbers run from 1, so the last call of LogWith(25) is DL25ABC.
std::string LogWith(int qsos) {
  std::string text = Header();
  for (int n = 1; n <= qsos; ++n) text += QsoText(n) + "\r\n";
  return text;
}

// A long log: the clock is looked at every few hundred QSO lines, not for each (the keys every 40 ms
// need no more), and the count still stands at the end; every QSO line is converted.
TEST(ExportSession, ALongLogReadsTheClockEveryFewHundredQsoLines) {
  const ExportProgram programs[] = {RunExportDat, RunExportAdif, RunExportCabrillo};
  const char* outputs[] = {"DL1ABC.dat", "DL1ABC.adi", "DL1ABC.cbr"};
  for (size_t i = 0; i < 3; ++i) {
    // A new folder in each round, so the output of one converter cannot be found as input or
    // output by the next.
    TempFolder folder;
    WriteFile("DL1ABC.log", LogWith(3000));
    ExportSession s;
    s.Run(programs[i], R"("DL1ABC" ENTER WAIT 100 "X")");
    // The bound counts every look at the clock in the whole run, the prompt and the closing wait
    // included. One look per QSO line would already give 3000.
    EXPECT_LT(s.clockReads, 60) << outputs[i];
    // Guards the index below: with fewer than two screens the unsigned size() - 2 would wrap round
    // to a huge number. ASSERT is needed here, as EXPECT would carry on into the bad access.
    ASSERT_GE(s.screens.size(), 2u) << outputs[i];
    // The last screen kept belongs to the closing wait, so the one before it is the last look
    // during the loop. It must already show the full count, although the clock is read so rarely.
    EXPECT_EQ(TextAt(s.screens[s.screens.size() - 2], 27, 14, 23), " Reading log: 3000 QSOs") << outputs[i];
    const std::string out = ReadFile(outputs[i]);
    EXPECT_NE(out.find("DL2999ABC"), std::string::npos) << outputs[i];  // 12:59, a time every format takes
  }
}

// Ten thousand QSOs and more: the count widens the progress line; it neither vanishes nor runs into
// the output row under it.
TEST(ExportSession, ACountOfFiveDigitsStandsWholeAboveTheOutputRow) {
  TempFolder folder;
  WriteFile("DL1ABC.log", LogWith(12345));
  ExportSession s;
  s.Run(RunExportDat, R"("DL1ABC" ENTER WAIT 100 "X")");
  ASSERT_GE(s.screens.size(), 2u);
  const Screen& done = s.screens.back();
  // The label takes 14 columns with its blank, then the count. Four digits or fewer are padded to
  // four columns; 12345 takes five and pushes QSOs one column right. The line still fits the 28
  // columns from 27 to 54.
  EXPECT_EQ(TextAt(done, 27, 14, 28), " Reading log: 12345 QSOs    ");
  EXPECT_EQ(TextAt(done, 27, 15, 28), " Output file: 'DL1ABC.dat'  ");
  EXPECT_EQ(BackColorAt(done, 40, 14), 1);
}

TEST(ExportDatSession, TwentyFiveQsosWithAnEmptyLineAfterEveryTenth) {
  TempFolder folder;
  WriteFile("DL1ABC.log", LogWith(25));
  ExportSession s;
  HeadlessEnd end = s.Run(RunExportDat, R"("DL1ABC" ENTER WAIT 100 "X")");
  EXPECT_EQ(end.exitCode, 0);
  EXPECT_FALSE(end.scriptExhausted) << end.report;
  auto lines = DosLines(ReadFile("DL1ABC.dat"));
  // Eight header lines, 25 records, the empty lines after records 10 and 20, then the two closing
  // lines: 37 in all. DosLines adds no element for the CR LF at the very end.
  ASSERT_EQ(lines.size(), 8u + 25 + 2 + 2);
  std::vector<std::string> expected = DosLines(DatHeader("DL1ABC.log", "DL1ABC"));
  for (int n = 1; n <= 25; ++n) {
    // ConvertDatLine gets the running number as well as the text, so a converter that counted the
    // empty lines would differ from record 11 on.
    expected.push_back(WithoutLineEnd(ConvertDatLine(QsoText(n), n)));
    if (n % 10 == 0) expected.push_back("");
  }
  expected.push_back("");
  expected.push_back("* VARNEK software");
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(lines[8 + 10], "");
  // Ten records, an empty line and ten more records fill indexes 8 to 28, so the second empty line
  // stands at 29.
  EXPECT_EQ(lines[8 + 21], "");
  EXPECT_FALSE(TemporaryLeft("DL1ABC.dat"));
  // The last look at the keys during the loop shows the count; the key ended the wait early and
  // the screen was cleared.
  ASSERT_GE(s.screens.size(), 2u);
  const Screen& done = s.screens[s.screens.size() - 1];
  const Screen& counted = s.screens[s.screens.size() - 2];
  // The count is right aligned: 25 stands behind two padding blanks and the label's own blank.
  EXPECT_EQ(TextAt(counted, 27, 14, 23), " Reading log:   25 QSOs");
  // At the end both stand: the count of QSO lines read and, under it, the output.
  EXPECT_EQ(TextAt(done, 27, 14, 28), " Reading log:   25 QSOs     ");
  EXPECT_EQ(TextAt(done, 27, 15, 28), " Output file: 'DL1ABC.dat'  ");
  // Column 54 is the last of the 28 checked above, so the blue of the panel must reach to the end
  // of the output row.
  EXPECT_EQ(BackColorAt(done, 54, 15), 1);
  // The key comes after 100 ms and nothing else moves the headless clock: typing the name and
  // converting the log take no time on it.
  EXPECT_EQ(s.headless.nowMicros, 100'000);
  EXPECT_EQ(s.Row(12), std::string(80, ' '));
}

TEST(ExportDatSession, ScreenFrameTitleAndPrompt) {
  TempFolder folder;
  ExportSession s;
  // The script ends while the program waits for another key. That ends the run with the prompt
  // still on the screen, so the live screen can be checked instead of a kept one.
  s.Run(RunExportDat, R"("ab")");
  const Screen& screen = s.platform.screen;
  // The top row is 32 columns wide: 1 corner, 7 line characters, 16 of title, 7 line characters
  // and 1 corner. From column 25 it ends at 56, where the right side is checked below.
  EXPECT_EQ(TextAt(screen, 25, 10, 32), "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD VARNEK to BELM \xCD\xCD\xCD\xCD\xCD\xCD\xCD\xB8");
  EXPECT_EQ(TextAt(screen, 25, 16, 1), "\xD3");
  EXPECT_EQ(TextAt(screen, 26, 16, 30), std::string(30, '\xC4'));
  EXPECT_EQ(TextAt(screen, 56, 16, 1), "\xD9");
  EXPECT_EQ(TextAt(screen, 25, 13, 1), "\xBA");
  EXPECT_EQ(TextAt(screen, 56, 13, 1), "\xB3");
  // The typed "ab" appears in capitals. The label with its blanks takes 11 columns from 27, so the
  // field starts at column 38 and the cursor stands at 40 after two letters.
  EXPECT_EQ(TextAt(screen, 27, 12, 28), " FileName: AB               ");
  EXPECT_EQ(TextColorAt(screen, 30, 12), 15);
  EXPECT_EQ(BackColorAt(screen, 30, 12), 1);
  EXPECT_EQ(TextColorAt(screen, 25, 10), 7);
  EXPECT_EQ(BackColorAt(screen, 25, 10), 0);
  EXPECT_EQ(screen.cursorCol, 40);
  EXPECT_EQ(screen.cursorRow, 12);
}

TEST(ExportSession, NameFieldKeys) {
  struct Case {
    const char* name;
    const char* script;
    const char* field;  // what the field holds when the script runs out
    // Column 38 plus the characters left of the cursor: six typed letters give 44. After "AC",
    // LEFT and "B" the cursor is behind the B, at 40, and not at the end of the text.
    int cursorCol;
  };
  const Case cases[] = {
      {"lower case goes up, other characters are refused", R"("dl1-abc,*" SPACE)", "DL1ABC", 44},
      {"at most 12 characters", R"("ABCDEFGHIJKLMN")", "ABCDEFGHIJKL", 50},
      {"insert at the cursor", R"("AC" LEFT "B")", "ABC", 40},
      {"backspace removes left of the cursor", R"("ABC" LEFT BACKSPACE)", "AC", 39},
      {"backspace at the start does nothing", R"("ABC" HOME BACKSPACE)", "ABC", 38},
      {"del removes at the cursor", R"("ABC" HOME DEL)", "BC", 38},
      {"esc empties the field", R"("ABC" ESC)", "", 38},
      {"end goes behind the text", R"("ABC" HOME END "D")", "ABCD", 42},
      {"right stops behind the text", R"("AB" HOME RIGHT RIGHT RIGHT RIGHT "C")", "ABC", 41},
      {"left stops at the start", R"("AB" LEFT LEFT LEFT "C")", "CAB", 39},
      {"enter on an empty field does nothing", R"(ENTER ENTER "A")", "A", 39},
      {"function keys are ignored", R"("A" F1 UP "B")", "AB", 40},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    ExportSession s;
    HeadlessEnd end = s.Run(RunExportAdif, c.script);
    // Every script must run out at the prompt. If a key had started a conversion or left the
    // program, the run would have ended in another way.
    EXPECT_TRUE(end.scriptExhausted) << c.name;
    // Compares 17 columns, five more than the field can hold, so a letter left behind by ESC, DEL
    // or BACKSPACE is seen too.
    EXPECT_EQ(TextAt(s.platform.screen, 38, 12, 17), PadRight(c.field, 17)) << c.name;
    EXPECT_EQ(s.platform.screen.cursorCol, c.cursorCol) << c.name;
    // Covers ENTER on an empty field as well: it must start no search and leave no output.
    EXPECT_TRUE(FolderFiles().empty()) << c.name;
  }
}

TEST(ExportSession, AltXEndsAtOnceTouchingNoFile) {
  for (ExportProgram program : {RunExportDat, RunExportAdif}) {
    TempFolder folder;
    // The log is there on purpose: if the ENTER after Alt+X were obeyed, an output would appear in
    // the folder.
    WriteFile("DL1ABC.log", LogWith(3));
    ExportSession s;
    HeadlessEnd end = s.Run(program, R"("DL1ABC" ALT_X ENTER)");
    EXPECT_EQ(end.exitCode, 0);
    EXPECT_FALSE(end.scriptExhausted);
    EXPECT_EQ(FolderFiles(), std::vector<std::string>{"DL1ABC.log"});
    EXPECT_EQ(s.Row(12), std::string(80, ' '));
    // Six letters and ALT_X make seven keys used, and next stands at the ENTER.
    EXPECT_EQ(s.headless.next, 7u);  // the ENTER after Alt+X was never read
  }
}

TEST(ExportSession, EscThenTheRightName) {
  TempFolder folder;
  WriteFile("DL1ABC.log", LogWith(2));
  ExportSession s;
  // Without the ESC the field would hold XYZDL1ABC and no log would match.
  s.Run(RunExportAdif, R"("XYZ" ESC "DL1ABC" ENTER)");
  EXPECT_EQ(FolderFiles(), (std::vector<std::string>{"DL1ABC.adi", "DL1ABC.log"}));
}

TEST(ExportSession, SlashInTheNameFindsTheLogWithADash) {
  for (ExportProgram program : {RunExportDat, RunExportAdif}) {
    TempFolder folder;
    WriteFile("OK1ABC-P.log", LogWith(2));
    ExportSession s;
    // A slash cannot be part of a file name, so the call's slash stands as a dash in both the
    // log's name and the output's.
    s.Run(program, R"("ok1abc/p" ENTER)");
    std::string out = program == RunExportDat ? "OK1ABC-P.dat" : "OK1ABC-P.adi";
    EXPECT_TRUE(FileExists(out)) << out;
  }
}

TEST(ExportSession, LongCallFindsItsLog) {
  TempFolder folder;
  WriteFile("DL-OK1ABC-P.log", LogWith(2));
  ExportSession s;
  // Both slashes become dashes, not just the first, and the 11 typed characters fit the field of
  // 12.
  s.Run(RunExportAdif, R"("dl/ok1abc/p" ENTER)");
  EXPECT_TRUE(FileExists("DL-OK1ABC-P.adi"));
}

TEST(ExportSession, TwelveCharacterNameWithExtension) {
  {
    TempFolder folder;
    WriteFile("DL1ABCDE.log", LogWith(2));
    ExportSession s;
    // Eight letters, the dot and the extension fill the field exactly. For this name the two
    // converters differ: the ADIF one reports no log, while the DAT one below finds the same file.
    HeadlessEnd end = s.Run(RunExportAdif, R"("DL1ABCDE.LOG" ENTER)");
    EXPECT_TRUE(end.scriptExhausted);  // the message waits for a key, then the prompt comes back
    EXPECT_EQ(TextAt(s.platform.screen, 28, 14, 27), "DL1ABCDE log is not found  ");
    EXPECT_EQ(FolderFiles(), std::vector<std::string>{"DL1ABCDE.log"});
  }
  {
    TempFolder folder;
    WriteFile("DL1ABCDE.log", LogWith(2));
    ExportSession s;
    s.Run(RunExportDat, R"("DL1ABCDE.LOG" ENTER)");
    EXPECT_TRUE(FileExists("DL1ABCDE.dat"));
  }
}

TEST(ExportSession, BaseNamePrefersTheLog) {
  TempFolder folder;
  WriteFile("DL1ABC.bak", LogWith(1));
  WriteFile("DL1ABC.log", LogWith(4));
  WriteFile("DL1ABC.sum", "summary\r\n");
  ExportSession s;
  s.Run(RunExportAdif, R"("DL1ABC" ENTER)");
  auto lines = DosLines(ReadFile("DL1ABC.adi"));
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[3], "Sourse: DL1ABC.log");
  // Six header lines and five lines for each record: the four QSOs of the log give 26 lines,
  // whereas the backup with its one QSO would give 11.
  EXPECT_EQ(lines.size(), 6u + 4 * 5);
}

TEST(ExportSession, WithoutALogTheFirstInNameOrder) {
  TempFolder folder;
  // The summary is written first, so the order in which the files were made would favour it. The
  // backup must be taken all the same.
  WriteFile("DL1ABC.sum", "summary\r\n");
  WriteFile("DL1ABC.bak", LogWith(1));
  ExportSession s;
  s.Run(RunExportAdif, R"("DL1ABC" ENTER)");
  EXPECT_EQ(DosLines(ReadFile("DL1ABC.adi"))[3], "Sourse: DL1ABC.bak");
}

TEST(ExportSession, FullNamePicksThatFile) {
  TempFolder folder;
  WriteFile("DL1ABC.bak", LogWith(1));
  WriteFile("DL1ABC.log", LogWith(4));
  ExportSession s;
  // The typed extension overrides the preference for the log. DL1ABC.log is in the folder, yet the
  // source line of the output must name the backup.
  s.Run(RunExportDat, R"("DL1ABC.BAK" ENTER)");
  EXPECT_EQ(DosLines(ReadFile("DL1ABC.dat"))[3], "Sourse:     'DL1ABC.bak' in VARNEK format.");
}

// After "log is not found" the prompt comes back, for the name typed again: the name is shown as
// typed (its "/" kept, without the extension), the message stays two seconds or until the first key
// of the new name, which goes into the field; Alt+X still leaves without a file.
TEST(ExportSession, NotFoundGoesBackToThePrompt) {
  // The expected texts are padded to 27 columns, which wipes a longer message before them. In the
  // last pair ten characters are typed but nine are shown before the message.
  const std::pair<const char*, const char*> typedShown[] = {{"dl7trl/p", "DL7TRL/P log is not found  "},
                                                            {"dl7trx.log", "DL7TRX log is not found    "},
                                                            {"ea8/dl7trl", "EA8/DL7TR log is not found "}};
  for (const auto& [typed, shown] : typedShown) {
    TempFolder folder;
    WriteFile("DL7TRL.log", LogWith(2));
    ExportSession s;
    HeadlessEnd end = s.Run(RunExportCabrillo, std::string("\"") + typed + "\" ENTER");
    EXPECT_TRUE(end.scriptExhausted) << typed;
    EXPECT_EQ(TextAt(s.platform.screen, 28, 14, 27), shown) << typed;
  }
  TempFolder folder;
  WriteFile("DL7TRL.log", LogWith(2));
  {
    ExportSession s;
    // The new name begins half a second into the two-second message. Its first letter both ends
    // the message and goes into the field; if it were lost, "l7trl" would be searched for and
    // nothing found.
    s.Run(RunExportAdif, R"("dl7trl/p" ENTER WAIT 500 "dl7trl" ENTER)");
    EXPECT_TRUE(FileExists("DL7TRL.adi"));  // the name typed again during the message
  }
  {
    ExportSession s;
    // The wait of three seconds outlasts the message, so here it goes away by itself before Alt+X
    // is read.
    HeadlessEnd end = s.Run(RunExportDat, R"("nobody" ENTER WAIT 3000 ALT_X)");
    EXPECT_EQ(end.exitCode, 0);
    EXPECT_FALSE(end.scriptExhausted);
    EXPECT_EQ(TextAt(s.platform.screen, 28, 14, 27), std::string(27, ' '));
    EXPECT_FALSE(FileExists("DL7TRL.dat"));
  }
}

TEST(ExportSession, NamesThatNameNoLog) {
  struct Case {
    const char* name;
    const char* typed;
  };
  const Case cases[] = {{"the parent folder", ".."}, {"an empty base name", ".LOG"}, {"a name that is not there", "NOBODY"}};
  for (const auto& c : cases) {
    TempFolder folder;
    // This file has an empty base name. A search that accepted an empty base would match ".LOG" to
    // it and convert it.
    WriteFile(".log", LogWith(1));
    ExportSession s;
    HeadlessEnd end = s.Run(RunExportDat, std::string("\"") + c.typed + "\" ENTER");
    EXPECT_TRUE(end.scriptExhausted) << c.name;
    // Looks for the words only, because the name in front of them differs from case to case.
    EXPECT_NE(TextAt(s.platform.screen, 28, 14, 27).find("log is not found"), std::string::npos) << c.name;
    EXPECT_EQ(FolderFiles(), (std::vector<std::string>{".log"})) << c.name;
  }
}

// When the log's name is a folder, a FIFO, a device or a link to nothing, no converter goes on to the
// backup or the summary of that call: it says what stands there and writes nothing.
TEST(ExportSession, ALogNameThatIsNoFileIsNeverReplacedByAnotherFile) {
  struct Kind {
    const char* words;
    // A plain function pointer, which lambdas without a capture convert to. It returns void
    // because ASSERT_EQ, used for the FIFO, can only stand in a function that returns nothing.
    void (*make)();
  };
  // The words are used again to build the expected message, so they must match the converter's
  // wording exactly. Opening a FIFO for reading normally blocks until a writer comes, so a
  // converter that tried it could hang the test.
  const Kind kinds[] = {
      {"a folder", [] { std::filesystem::create_directory("DL1ABC.log"); }},
      {"a FIFO", [] { ASSERT_EQ(::mkfifo("DL1ABC.log", 0644), 0); }},
      {"a device", [] { std::filesystem::create_symlink("/dev/null", "DL1ABC.log"); }},
      {"a link to nothing", [] { std::filesystem::create_symlink("/media/stick/DL1ABC.log", "DL1ABC.log"); }},
  };
  const std::pair<const char*, ExportProgram> programs[] = {
      {"dat", RunExportDat}, {"adif", RunExportAdif}, {"cabrillo", RunExportCabrillo}};
  for (const auto& kind : kinds) {
    for (const auto& [program, run] : programs) {
      // The typed extension must make no difference: neither the base name nor the full name may
      // fall through to the backup, which holds three convertible QSOs.
      for (const char* typed : {"DL1ABC", "dl1abc.log"}) {
        TempFolder folder;
        WriteFile("DL1ABC.bak", LogWith(3));
        WriteFile("DL1ABC.sum", "summary\r\n");
        kind.make();
        const std::string what = std::string(kind.words) + ", " + program + ", " + typed;
        ExportSession s;
        HeadlessEnd end = s.Run(run, std::string("\"") + typed + "\" ENTER");
        EXPECT_EQ(end.exitCode, 1) << what;
        // No key is left in the script, yet the run ends by itself with status 1. Unlike a log
        // that is not found, this case does not return to the prompt.
        EXPECT_FALSE(end.scriptExhausted) << what;
        EXPECT_EQ(end.report, "DL1ABC.log is " + std::string(kind.words) + ", not a log: nothing converted") << what;
        ASSERT_GE(s.screens.size(), 1u);
        // The panel has room for 27 characters, so the expected text is padded and then cut.
        // "DL1ABC.log is a link to nothing" has 31 and appears as "DL1ABC.log is a link to not";
        // the report above keeps it whole.
        EXPECT_EQ(TextAt(s.screens.back(), 28, 14, 27),
                  std::string("DL1ABC.log is " + std::string(kind.words)).append(27, ' ').substr(0, 27))
            << what;
        EXPECT_EQ(FolderFiles(), (std::vector<std::string>{"DL1ABC.bak", "DL1ABC.log", "DL1ABC.sum"})) << what;
      }
    }
  }
}

// A link to a regular log is read (the log may live on another disk), and the closing notes say which
// file it was.
TEST(ExportSession, ALinkToALogIsConvertedAndNamed) {
  TempFolder folder;
  std::filesystem::create_directory("stick");
  WriteFile("stick/DL1ABC.log", LogWith(2));
  std::filesystem::create_symlink("stick/DL1ABC.log", "DL1ABC.log");
  ExportSession s;
  HeadlessEnd end = s.Run(RunExportDat, R"("DL1ABC" ENTER WAIT 5000 "X")");
  EXPECT_EQ(end.exitCode, 0);
  // The output goes beside the link, under the link's name, and not into the folder that holds the
  // real log.
  EXPECT_TRUE(FileExists("DL1ABC.dat"));
  EXPECT_EQ(end.report, "DL1ABC.log is a link; the file converted is\n  stick/DL1ABC.log");
  ASSERT_GE(s.screens.size(), 2u);
  // The lines of the report are the same as the closing notes on the screen: each line break in it
  // starts a new row from column 13.
  EXPECT_EQ(TextAt(s.screens.back(), 13, 18, 43), "DL1ABC.log is a link; the file converted is");
  EXPECT_EQ(TextAt(s.screens.back(), 13, 19, 18), "  stick/DL1ABC.log");
}

// The summary is never converted as a log: a base name finds the backup, or nothing; the summary typed
// in full is refused even when an address line is long enough to pass for a QSO line.
TEST(ExportSession, TheSummaryIsNeverTakenForTheLog) {
  // The address line has 14 + 50 = 64 characters, above the 56 at which a line can count as a QSO
  // line. Line length alone would therefore let the summary through.
  const std::string summary = "Contest     : EUROPEAN HF CHAMPIONSHIP\r\nAddress     : " + std::string(50, 'x') + "\r\n";
  {
    TempFolder folder;
    WriteFile("DL1ABC.sum", summary);
    ExportSession s;
    HeadlessEnd end = s.Run(RunExportAdif, R"("DL1ABC" ENTER)");
    EXPECT_TRUE(end.scriptExhausted);
    EXPECT_NE(TextAt(s.platform.screen, 28, 14, 27).find("log is not found"), std::string::npos);
    EXPECT_EQ(FolderFiles(), std::vector<std::string>{"DL1ABC.sum"});
  }
  {
    TempFolder folder;
    WriteFile("DL1ABC.sum", summary);
    ExportSession s;
    HeadlessEnd end = s.Run(RunExportDat, R"("DL1ABC.SUM" ENTER)");
    // The full name ends the run with status 1, while the base name above goes back to the prompt
    // and waits there for keys.
    EXPECT_EQ(end.exitCode, 1);
    EXPECT_EQ(end.report, "DL1ABC.sum is the summary, not a log: nothing converted");
    EXPECT_EQ(FolderFiles(), std::vector<std::string>{"DL1ABC.sum"});
  }
}

TEST(ExportSession, InputThatCannotBeOpened) {
  TempFolder folder;
  WriteFile("DL1ABC.log", LogWith(1));
  ExportSession s;
  // The hook runs before each file operation and returns the error to raise, or 0 to let it go on.
  // Only the opening of the log fails, so the search still finds its name.
  s.headless.faults.before = [](FileOp op, const std::string& path) {
    return op == FileOp::Open && path == "DL1ABC.log" ? EACCES : 0;
  };
  HeadlessEnd end = s.Run(RunExportAdif, R"("DL1ABC" ENTER)");
  EXPECT_EQ(end.exitCode, 1);
  // The same words as for a missing log, but here they stand in the top row at the end and the
  // program leaves with status 1 instead of asking again.
  EXPECT_EQ(s.Row(1).substr(0, 23), "DL1ABC log is not found");
  EXPECT_EQ(s.headless.nowMicros, 2'000'000);
  EXPECT_EQ(FolderFiles(), std::vector<std::string>{"DL1ABC.log"});
}

TEST(ExportSession, OwnOutputIsNeverOverwritten) {
  struct Case {
    const char* name;
    ExportProgram program;
    const char* input;
    const char* typed;
    const char* message;
  };
  // The content is a valid log in every case, so only the name can be the reason to refuse. The
  // last case covers the name under which the output is written before it is renamed.
  const Case cases[] = {
      {"DAT found as input", RunExportDat, "DL1ABC.dat", "DL1ABC", "File DL1ABC.DAT"},
      {"DAT typed in full", RunExportDat, "DL1ABC.dat", "DL1ABC.DAT", "File DL1ABC.DAT"},
      {"ADIF found as input", RunExportAdif, "DL1ABC.adi", "DL1ABC", "File DL1ABC.ADI"},
      {"the output's temporary name", RunExportAdif, "DL1ABC.adi.tmp", "DL1ABC", "File DL1ABC.ADI"},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    const std::string content = LogWith(3);
    WriteFile(c.input, content);
    ExportSession s;
    // The key comes after ten seconds, later than the message lasts, so the time checked below is
    // the message's own limit and the script still has a key left.
    HeadlessEnd end = s.Run(c.program, std::string("\"") + c.typed + "\" ENTER WAIT 10000 \"Q\"");
    EXPECT_EQ(end.exitCode, 1) << c.name;
    EXPECT_FALSE(end.scriptExhausted) << c.name;
    EXPECT_EQ(ReadFile(c.input), content) << c.name;
    EXPECT_EQ(FolderFiles(), std::vector<std::string>{c.input}) << c.name;
    ASSERT_FALSE(s.screens.empty());
    const Screen& shown = s.screens.back();
    EXPECT_EQ(TextAt(shown, 28, 12, 15), c.message) << c.name;
    EXPECT_EQ(TextAt(shown, 28, 14, 20), "   You are to rename") << c.name;
    EXPECT_EQ(TextAt(shown, 28, 15, 18), "      or delete it") << c.name;
    EXPECT_EQ(BackColorAt(shown, 28, 15), 1) << c.name;
    EXPECT_EQ(s.headless.nowMicros, 3'000'000) << c.name;  // no key: 3 seconds
  }
}

TEST(ExportSession, OwnOutputMessageOfDat) {
  TempFolder folder;
  WriteFile("DL1ABC.dat", LogWith(1));
  ExportSession s;
  s.Run(RunExportDat, R"("DL1ABC" ENTER WAIT 500 "Q")");
  ASSERT_FALSE(s.screens.empty());
  // The texts of rows 12, 14 and 15 are checked for both programs above; row 13 is checked here
  // for DAT.
  EXPECT_EQ(TextAt(s.screens.back(), 28, 13, 21), "   is  already exist.");
  EXPECT_EQ(s.headless.nowMicros, 500'000);  // a key ends the message early
  EXPECT_EQ(s.Row(13), std::string(80, ' '));
}

TEST(ExportSession, SameFileUnderAnotherName) {
  TempFolder folder;
  const std::string content = LogWith(3);
  WriteFile("DL1ABC.log", content);
  // A hard link gives one file two names. Comparing names cannot show that the log and the output
  // are the same file, so the converter has to compare the files themselves.
  ASSERT_EQ(::link("DL1ABC.log", "DL1ABC.adi"), 0);
  ExportSession s;
  s.Run(RunExportAdif, R"("DL1ABC" ENTER)");
  EXPECT_EQ(ReadFile("DL1ABC.log"), content);
  EXPECT_EQ(TextAt(s.screens.back(), 28, 12, 15), "File DL1ABC.ADI");
}

TEST(ExportSession, AnOlderOutputIsReplaced) {
  TempFolder folder;
  WriteFile("DL1ABC.log", LogWith(2));
  WriteFile("DL1ABC.adi", "old export\r\n");
  ExportSession s;
  s.Run(RunExportAdif, R"("DL1ABC" ENTER)");
  // The whole file is compared, so nothing of the old export may remain and nothing may follow the
  // last record. The stamp is fixed because the headless clock has not moved when the conversion
  // starts.
  EXPECT_EQ(ReadFile("DL1ABC.adi"), AdifHeader("DL1ABC.log", kStartStamp) + ConvertAdifRecord(QsoText(1)) +
                                        ConvertAdifRecord(QsoText(2)));
}

TEST(ExportSession, FailedWriteKeepsThePreviousOutputAndLeavesNoTemporary) {
  for (ExportProgram program : {RunExportDat, RunExportAdif}) {
    TempFolder folder;
    WriteFile("DL1ABC.log", LogWith(5000));  // more than one write buffer
    std::string out = program == RunExportDat ? "DL1ABC.dat" : "DL1ABC.adi";
    WriteFile(out, "an older export\r\n");
    ExportSession s;
    int writes = 0;
    s.headless.faults.before = [&](FileOp op, const std::string& path) {
      // The count goes up only for writes to the temporary file, because the tests before it must
      // hold first. The second write fails, after part of the output is already on the disk.
      return op == FileOp::Write && IsTemporaryOf(path, out) && ++writes == 2 ? ENOSPC : 0;
    };
    HeadlessEnd end = s.Run(program, R"("DL1ABC" ENTER)");
    EXPECT_EQ(end.exitCode, 2) << out;
    EXPECT_NE(end.report.find("I/O error 28"), std::string::npos) << end.report;
    // Also shows that the converter gives up at the first error: a further write would have made
    // the count 3.
    EXPECT_EQ(writes, 2) << out;
    EXPECT_EQ(FolderFiles(), (std::vector<std::string>{out, "DL1ABC.log"})) << out;
    EXPECT_EQ(ReadFile(out), "an older export\r\n") << out;
  }
}

// A log whose lines end in CR alone (an old Mac editor) or LF converts as its CR LF original does.
TEST(ExportSession, LogsWithCrOrLfLineEndsConvertLikeCrLf) {
  for (ExportProgram program : {RunExportDat, RunExportAdif}) {
    TempFolder folder;
    const std::string dos = LogWith(30);
    std::string out = program == RunExportDat ? "DL1ABC.dat" : "DL1ABC.adi";
    WriteFile("DL1ABC.log", dos);
    ExportSession clean;
    clean.Run(program, R"("DL1ABC" ENTER)");
    const std::string expected = ReadFile(out);
    // Makes sure the reference is a real conversion. An empty file here would let the comparisons
    // below pass for a converter that writes nothing.
    ASSERT_NE(expected.find("\r\n"), std::string::npos) << out;
    for (const char* end : {"\r", "\n"}) {
      std::string text;
      // Drops each LF and puts the wanted ending in place of each CR, so "a CR LF b" becomes "a CR
      // b" or "a LF b" and no line is lost or doubled.
      for (char c : dos)
        if (c != '\n') text += c == '\r' ? std::string(end) : std::string(1, c);
      WriteFile("DL1ABC.log", text);
      // Without this, the output of the run before would still be there and would match even if
      // this run wrote nothing.
      std::filesystem::remove(out);
      ExportSession s;
      HeadlessEnd e = s.Run(program, R"("DL1ABC" ENTER)");
      EXPECT_EQ(ReadFile(out), expected) << out << " " << testing::PrintToString(std::string(end)) << e.report;
    }
  }
}

// Once the new output has its name it is complete: a folder flush that fails after the rename is
// reported, and the output stays.
TEST(ExportSession, AFailedFolderFlushAfterTheRenameKeepsTheNewOutput) {
  for (ExportProgram program : {RunExportDat, RunExportAdif}) {
    TempFolder folder;
    WriteFile("DL1ABC.log", LogWith(30));
    std::string out = program == RunExportDat ? "DL1ABC.dat" : "DL1ABC.adi";
    ExportSession clean;
    clean.Run(program, R"("DL1ABC" ENTER)");
    // Can serve as the expected content of the second run because both sessions start at the same
    // headless time, so the ADIF stamp is the same.
    const std::string complete = ReadFile(out);
    ASSERT_FALSE(complete.empty()) << out;
    WriteFile(out, "an older export\r\n");
    ExportSession s;
    bool renamed = false;
    s.headless.faults.before = [&](FileOp op, const std::string& path) {
      // Folder flushes before the rename must succeed, or the run would fail too early. The hook
      // is called ahead of the operation, so the flag is up by the time the next flush comes.
      if (op == FileOp::Rename && IsTemporaryOf(path, out)) renamed = true;
      return renamed && op == FileOp::Sync && path == "." ? EIO : 0;
    };
    HeadlessEnd end = s.Run(program, R"("DL1ABC" ENTER)");
    // Status 2 stands for a file error, as with the failed write, even though the output is
    // complete and in place.
    EXPECT_EQ(end.exitCode, 2) << out;
    EXPECT_NE(end.report.find("I/O error 5"), std::string::npos) << end.report;
    EXPECT_EQ(ReadFile(out), complete) << out;
    EXPECT_EQ(FolderFiles(), (std::vector<std::string>{out, "DL1ABC.log"})) << out;
  }
}

TEST(ExportSession, WhichLinesAreConverted) {
  TempFolder folder;
  std::string text = Header();
  text += QsoText(1) + "\r\n";
  text += std::string(54, 'A') + ":\r\n";                  // 55 characters: not a QSO line
  // 35 characters and 21 blanks make 56, the shortest line taken here as a QSO line; the line of
  // 55 before it is passed over.
  const std::string fiftySix = "AUG.08.2000  14   CW  12:34  DL2ABC" + std::string(21, ' ');
  text += fiftySix + "\r\n";
  text += "AUG.08.2000" + std::string(34, ' ') + "14  CW  12:34 DL4ABC\r\n";  // too short for a call
  text += QsoText(2).substr(0, 40) + "SCORE" + QsoText(2).substr(40) + "\n";   // SCORE anywhere, LF only
  text += QsoText(3) + "\r\n";
  for (const auto& line : TrailerLines(3, 3)) text += line + "\r\n";
  WriteFile("DL1ABC.log", text);
  ExportSession s;
  s.Run(RunExportDat, R"("DL1ABC" ENTER)");
  auto lines = DosLines(ReadFile("DL1ABC.dat"));
  // Three of the lines added give a record. Fewer than ten are counted, so no empty line comes
  // between them.
  ASSERT_EQ(lines.size(), 8u + 3 + 2);
  EXPECT_EQ(lines[8], WithoutLineEnd(ConvertDatLine(QsoText(1), 1)));
  EXPECT_EQ(lines[9], WithoutLineEnd(ConvertDatLine(fiftySix, 2)));
  // Number 4, not 3: the line too short for a call used up 3, while the line with SCORE and the
  // one of 55 characters used none.
  EXPECT_EQ(lines[10], WithoutLineEnd(ConvertDatLine(QsoText(3), 4)));
  // The line too short for a call gives no record but is counted: 4 QSO lines.
  EXPECT_EQ(TextAt(s.screens[s.screens.size() - 2], 41, 14, 4), "   4");
}

// A log without a QSO line gives no output that could be sent in as a converted log: the screen and
// standard error say so, an older output stays as it was, and the end status is 1.
TEST(ExportSession, NoQsoLinesGiveNoOutput) {
  const std::pair<ExportProgram, const char*> programs[] = {
      {RunExportDat, "DL1ABC.dat"}, {RunExportAdif, "DL1ABC.adi"}, {RunExportCabrillo, "DL1ABC.cbr"}};
  for (const auto& [program, output] : programs) {
    for (bool older : {false, true}) {
      TempFolder folder;
      // The total line contains SCORE, so it must not be counted as a QSO line either.
      WriteFile("DL1ABC.log", Header() + "\r\n   TOTAL SCORE :      0\r\n");
      if (older) WriteFile(output, "an older export\r\n");
      ExportSession s;
      HeadlessEnd end = s.Run(program, R"("DL1ABC" ENTER)");
      // Status 1 means there was nothing to convert; status 2 is kept for file errors in these
      // tests.
      EXPECT_EQ(end.exitCode, 1) << output;
      EXPECT_EQ(end.report, "no QSO lines in DL1ABC.log: nothing converted") << output;
      ASSERT_GE(s.screens.size(), 1u);
      EXPECT_EQ(TextAt(s.screens.back(), 28, 14, 26), "no QSO lines in DL1ABC.log") << output;
      EXPECT_EQ(BackColorAt(s.screens.back(), 28, 14), 1) << output;
      if (older) {
        EXPECT_EQ(ReadFile(output), "an older export\r\n") << output;
        EXPECT_EQ(FolderFiles(), (std::vector<std::string>{output, "DL1ABC.log"})) << output;
      } else {
        EXPECT_EQ(FolderFiles(), std::vector<std::string>{"DL1ABC.log"}) << output;
      }
    }
  }
}

// While a logger holds the folder, the conversion runs but the closing notes (and standard error) say
// that the log may still grow.
TEST(ExportSession, ALoggerStillRunningIsNamed) {
  TempFolder folder;
  WriteFile("DL1ABC.log", LogWith(2));
  FolderLock logger;
  // The test itself plays the logger, so the process number in the expected note is its own.
  ASSERT_EQ(LockContestFolder(".", logger), LockOutcome::Taken);
  const std::string first = "The logger is still running here (process " + std::to_string(::getpid()) + "):";
  for (ExportProgram program : {RunExportDat, RunExportAdif}) {
    ExportSession s;
    HeadlessEnd end = s.Run(program, R"("DL1ABC" ENTER WAIT 5000 "X")");
    // The lock is only a reason for a note: the conversion goes through and the status stays 0.
    EXPECT_EQ(end.exitCode, 0);
    EXPECT_EQ(end.report, first + "\nthe log may not be complete yet.");
    ASSERT_GE(s.screens.size(), 2u);
    const Screen& closing = s.screens.back();
    // The length is taken from the text because the process number can have more or fewer digits.
    EXPECT_EQ(TextAt(closing, 13, 18, static_cast<int>(first.size())), first);
    EXPECT_EQ(TextAt(closing, 13, 19, 32), "the log may not be complete yet.");
  }
  EXPECT_TRUE(FileExists("DL1ABC.dat"));
  // The same folder and log are used again, so the missing note can only come from the released
  // lock.
  ReleaseContestFolder(logger);
  ExportSession after;
  EXPECT_EQ(after.Run(RunExportDat, R"("DL1ABC" ENTER WAIT 5000 "X")").report, "") << "no note once the logger has ended";
}

TEST(ExportAdifSession, HeaderStampedWithTheTimeOfTheConversion) {
  TempFolder folder;
  WriteFile("DL1ABC.log", LogWith(1));
  ExportSession s;
  s.headless.start = DateTime{2027, 12, 31, 23, 59, 58, 50};
  s.Run(RunExportAdif, R"("DL1ABC" ENTER)");
  const std::string adi = ReadFile("DL1ABC.adi");
  // The 7 is the length of the end mark with its CR LF, so the cut keeps the whole header and
  // leaves out the record. The last value of the start time, 50, does not show in the stamp.
  EXPECT_EQ(adi.substr(0, adi.find("<EOH>\r\n") + 7), AdifHeader("DL1ABC.log", "20271231 235958"));
}

TEST(ExportAdifSession, FarewellAfterOneSecond) {
  TempFolder folder;
  WriteFile("DL1ABC.log", LogWith(1));
  ExportSession s;
  HeadlessEnd end = s.Run(RunExportAdif, R"("DL1ABC" ENTER)");
  EXPECT_EQ(end.exitCode, 0);
  // A wait with a time limit runs to its end when no key is left and does not count as an
  // exhausted script.
  EXPECT_FALSE(end.scriptExhausted);
  EXPECT_EQ(s.headless.nowMicros, 1'000'000);
  // The last kept screen still shows the panel. The farewell is written after the final wait, so
  // it is found only on the live screen, which Row reads.
  EXPECT_EQ(TextAt(s.screens.back(), 27, 14, 23), " Reading log:    1 QSOs");
  EXPECT_EQ(TextAt(s.screens.back(), 28, 15, 25), "Output file: 'DL1ABC.adi'");
  EXPECT_EQ(s.Row(23).substr(0, 24), " Good luck in contests! ");
  EXPECT_EQ(s.Row(24).substr(0, 26), "                   VARNEK ");
  EXPECT_EQ(s.Row(25), std::string(80, ' '));
}

TEST(ExportDatSession, ClosingWaitsAtMostOneSecondAndAFifth) {
  TempFolder folder;
  WriteFile("DL1ABC.log", LogWith(1));
  ExportSession s;
  HeadlessEnd end = s.Run(RunExportDat, R"("DL1ABC" ENTER WAIT 5000 "X")");
  EXPECT_EQ(end.exitCode, 0);
  EXPECT_FALSE(end.scriptExhausted);
  // The key would come after five seconds; the wait gives up at 1.2 seconds and the key stays
  // unread, which is why the script is not exhausted.
  EXPECT_EQ(s.headless.nowMicros, 1'200'000);
  EXPECT_EQ(s.Row(14), std::string(80, ' '));
}

}  // namespace
}  // namespace euhfc::test
