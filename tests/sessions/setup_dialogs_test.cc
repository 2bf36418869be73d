// The set-up dialogs through the real start-up: a first run, a returning operator, the field rules
// and the transitions between the dialogs.
#include "setup/setup_dialogs.h"
#include "setup_fixture.h"

namespace euhfc::test {
namespace {

constexpr const char* kHint = "CTRL+ENTER for previous setup";

// A fresh logger in the current folder; the screen is the one it waited on.
std::unique_ptr<Session> RunOn(const std::string& script) {
  auto s = std::make_unique<Session>();
  s->Run(script);
  return s;
}

// A run in a folder of its own (the first run leaves a log behind, which changes the next one),
// with a "Texts.lst" unless noFiles.
struct FreshRun : Session {
  TempFolder folder;
};
std::unique_ptr<FreshRun> RunFresh(const std::string& script, bool noFiles = false) {
  auto r = std::make_unique<FreshRun>();
  if (!noFiles) WriteFile("Texts.lst", "F1: CQ\r\n");
  r->Run(script);
  return r;
}

// The operating screen has its title from column 3 (the set-up screen from column 28).
bool IsOperatingScreen(const Session& s) { return s.Text(3, 1, 24) == "EUROPEAN HF CHAMPIONSHIP"; }

}  // namespace

TEST(SetupDialogs, FirstRunWithNoFilesAsksForEverythingInOrder) {
  TempFolder folder;
  // The memory check, the missing "Texts.lst" window, then the dialogs.
  const std::string start = "ENTER ENTER ";
  auto own = RunOn(start);
  EXPECT_EQ(own->Text(17, 8, 14), "Own CallSign :");
  EXPECT_EQ(own->Text(47, 8, 29), std::string(29, ' '));  // no offer without a configuration
  EXPECT_EQ(own->screen().cursorCol, 33);

  struct Stage {
    const char* keys;  // added to the script so far
    int col, row;
    const char* shown;
  };
  const Stage stages[] = {
      {"\"dl1abc\" ENTER", 16, 9, " DL1ABC log is not found. OK?"},
      {"\"Y\"", 16, 9, "Sent exchange :"},
      {"BACKSPACE BACKSPACE \"05\" ENTER", 3, 10, "Country for NATIONAL entry :"},
      {"\"germany\" ENTER", 24, 11, "Class :"},
      {"ENTER", 5, 12, "E-mail:"},
      {"ENTER", 5, 13, "Address:"},
      {"\"Main St 1\" ENTER ENTER", 11, 12, "Logging style : \x18\x19 :"},
      {"ENTER", 19, 12, "CW port \x18\x19 :"},
  };
  std::string script = start;
  for (const Stage& st : stages) {
    script += std::string(st.keys) + " ";
    auto s = RunFresh(script, true);
    EXPECT_EQ(s->Text(st.col, st.row, static_cast<int>(std::string(st.shown).size())), st.shown) << st.keys;
    EXPECT_EQ(s->Text(47, 9, 29), std::string(29, ' ')) << st.keys;
  }
  auto done = RunOn(script + "END ENTER WAIT 1");
  EXPECT_TRUE(IsOperatingScreen(*done));
  EXPECT_EQ(done->logger->keyer.port.choice, 7);  // END chose NONE
  EXPECT_EQ(done->logger->station.sentExchange, "05");
  const std::string sum = ReadFile("DL1ABC.sum");
  EXPECT_NE(sum.find("Country team: GERMANY\r\nClass       : SO-MIX-HP\r\nE-mail      : \r\n"
                     "Address     : Main St 1\r\n"),
            std::string::npos)
      << sum;
  // The set-up is kept as soon as it ends, not only by the quit: a hang-up before any quit must not
  // cost the restart its offer of this set-up.
  EXPECT_EQ(ReadFile("KORLA.ini"), "DL1ABC\r\n1117\r\n05\r\n13\r\n");
}

TEST(SetupDialogs, SetupOfARunEndedWithoutAQuitIsOfferedAtTheRestart) {
  TempFolder folder;
  WriteFile("Texts.lst", "F1: CQ\r\n");
  {
    // A first run up to the operating screen; the run then ends as a hang-up would, with no quit.
    Session first;
    first.Run("ENTER \"dl1abc\" ENTER \"Y\" \"31\" ENTER \"germany\" ENTER DOWN DOWN ENTER ENTER "
              "\"Main St 1\" ENTER ENTER ENTER END ENTER WAIT 1");
    ASSERT_TRUE(IsOperatingScreen(first));
  }
  auto again = RunOn("ENTER");
  EXPECT_EQ(again->Text(33, 8, 6), "DL1ABC");
  EXPECT_EQ(again->Text(47, 8, 29), kHint);
  auto taken = RunOn("ENTER CTRL_ENTER WAIT 1");
  ASSERT_TRUE(IsOperatingScreen(*taken));
  EXPECT_EQ(taken->logger->station.sentExchange, "31");
  EXPECT_EQ(taken->logger->station.classIndex, 3);
  EXPECT_EQ(taken->logger->keyer.port.choice, 7);
}

TEST(SetupDialogs, AMistypedCallAtARestartIsSentBackAndTheRightLogRestored) {
  // Each run in a folder of its own: a run that ends at the question leaves the header-only log.
  auto run = [](const std::string& script) {
    auto r = std::make_unique<FreshRun>();
    PreviousSetup prev;
    prev.exchange = "31";
    prev.qsoLines = {"AUG.08.2026  14   CW  13:41  OE3XYZ       599 31    599 27     27    1"};
    prev.Write();
    r->Run(script);
    return r;
  };
  // DL1TST typed as DL1TSX: no log of that call, so the operator is asked and sends it back.
  const std::string typo = "ENTER BACKSPACE \"X\" ENTER ";
  auto asked = run(typo);
  EXPECT_EQ(asked->Text(16, 9, 29), " DL1TSX log is not found. OK?");
  EXPECT_EQ(asked->Text(47, 8, 25), "Esc = type the call again");
  auto back = run(typo + "ESC");
  EXPECT_EQ(back->Text(33, 8, 6), "DL1TSX");
  EXPECT_EQ(back->screen().cursorCol, 39);
  EXPECT_EQ(back->Text(16, 9, 45), std::string(45, ' '));
  EXPECT_FALSE(FileExists("DL1TSX.log"));
  // Corrected, the call is the configuration's again: its offer stands and takes the whole set-up.
  auto s = run(typo + "ESC BACKSPACE \"T\" CTRL_ENTER WAIT 1");
  ASSERT_TRUE(IsOperatingScreen(*s));
  EXPECT_EQ(s->logger->station.sentExchange, "31");
  EXPECT_EQ(s->logger->model.recentList.size(), 1u);
  EXPECT_NE(ReadFile("DL1TST.log").find("OE3XYZ"), std::string::npos);
  EXPECT_FALSE(FileExists("DL1TSX.log"));
  EXPECT_FALSE(FileExists("DL1TSX.sum"));
}

TEST(SetupDialogs, ReturningOperatorTakesThePreviousSetupWithCtrlEnter) {
  TempFolder folder;
  PreviousSetup prev;
  prev.classIndex = 4;
  prev.portChoice = 2;
  prev.band = Band::B7;
  prev.Write();
  auto hint = RunOn("ENTER");
  EXPECT_EQ(hint->Text(47, 8, 29), kHint);
  EXPECT_EQ(TextColorAt(hint->screen(), 47, 8), 7);

  auto s = RunOn(kToOperatingScreen);
  EXPECT_TRUE(IsOperatingScreen(*s));
  Logger& lg = *s->logger;
  EXPECT_EQ(lg.station.classIndex, 4);
  EXPECT_EQ(lg.keyer.port.choice, 2);
  EXPECT_NE(lg.keyer.port.address, 0);  // set up from the stored choice without the port screen
  EXPECT_EQ(lg.model.band, Band::B7);
  EXPECT_EQ(lg.station.loggingStyle, LoggingStyle::Operating);
  // The summary header is the previous one, unchanged.
  EXPECT_EQ(ReadFile("DL1TST.sum").substr(0, 38), "Contest     : EUROPEAN HF CHAMPIONSHIP");
  EXPECT_NE(ReadFile("DL1TST.sum").find("Class       : SO-MIX-HP"), std::string::npos);
}

TEST(SetupDialogs, ChangedCallResetsTheExchangeAndWithdrawsTheOffer) {
  TempFolder folder;
  PreviousSetup prev;
  prev.exchange = "31";
  prev.Write();
  // CTRL+ENTER after the change acts as Enter; the new call has no log yet.
  auto s = RunOn("ENTER BACKSPACE \"X\" CTRL_ENTER \"Y\"");
  EXPECT_EQ(s->Text(16, 9, 15), "Sent exchange :");
  EXPECT_EQ(s->Text(33, 9, 2), "00");
  EXPECT_EQ(s->Text(47, 8, 29), std::string(29, ' '));
  EXPECT_EQ(s->Text(47, 9, 29), std::string(29, ' '));
  EXPECT_EQ(s->logger->station.ownCall, "DL1TSX");

  // Unchanged call: the offer stays, and Enter goes on with the stored exchange.
  auto same = RunOn("ENTER ENTER WAIT 1");
  EXPECT_EQ(same->Text(33, 9, 2), "31");
  EXPECT_EQ(same->Text(47, 9, 29), kHint);
}

TEST(SetupDialogs, TypingInsertsAtTheCursor) {
  auto s = RunFresh("ENTER \"ab\" LEFT \"x\"");
  EXPECT_EQ(s->Text(32, 8, 5), " AXB ");
  EXPECT_EQ(s->screen().cursorCol, 35);  // still on the B
}

TEST(SetupDialogs, ExchangeWaitsForTheSecondDigitAfterEnter) {
  const std::string toExchange = "ENTER \"DL1ABC\" ENTER \"Y\" BACKSPACE BACKSPACE ";
  auto one = RunFresh(toExchange + "\"7\" ENTER");
  EXPECT_EQ(one->Text(3, 10, 28), std::string(28, ' '));  // still in the exchange dialog
  EXPECT_EQ(one->Text(33, 9, 1), "7");
  auto two = RunFresh(toExchange + "\"7\" ENTER \"3\"");
  EXPECT_EQ(two->Text(3, 10, 28), "Country for NATIONAL entry :");
  EXPECT_EQ(two->Text(32, 9, 3), " 73");
}

TEST(SetupDialogs, ClassListWrapsAndAddressNeedsALineOrAnEmail) {
  const std::string toClass = "ENTER \"DL1ABC\" ENTER \"Y\" \"05\" ENTER \"SLOVENIA\" ENTER ";
  auto up = RunFresh(toClass + "UP");
  EXPECT_EQ(up->Text(32, 21, 13), " SO-ONE-BAND ");
  EXPECT_EQ(BackColorAt(up->screen(), 44, 21), 7);
  EXPECT_EQ(BackColorAt(up->screen(), 33, 11), 0);
  auto down = RunFresh(toClass + "UP DOWN");
  EXPECT_EQ(BackColorAt(down->screen(), 33, 11), 7);
  EXPECT_EQ(BackColorAt(down->screen(), 33, 21), 0);
  auto end = RunFresh(toClass + "END");
  EXPECT_EQ(BackColorAt(end->screen(), 33, 21), 7);
  auto home = RunFresh(toClass + "END PGUP");
  EXPECT_EQ(BackColorAt(home->screen(), 33, 11), 7);

  auto noEmail = RunFresh(toClass + "ENTER ENTER ENTER");
  EXPECT_EQ(noEmail->Text(5, 13, 8), "Address:");  // an empty first line and no e-mail: refused
  auto withEmail = RunFresh(toClass + "ENTER \"op@s5.example\" ENTER ENTER");
  EXPECT_EQ(withEmail->Text(11, 12, 15), "Logging style :");
}

// The class list of eleven rows (11-21) stands between the prompts and the "GOOD LUCK" line, left of
// the "Logs to" box, which stays cell for cell as it was drawn; leaving the list takes it away.
TEST(SetupDialogs, ClassListOfElevenFitsBesideTheLogsToBox) {
  const std::string toClass = "ENTER \"DL1ABC\" ENTER \"Y\" \"05\" ENTER \"SLOVENIA\" ENTER ";
  Headless h;
  Platform p;
  InstallHeadless(p, h);
  Logger alone(p);
  DrawLogsToBox(alone);  // the box and the GOOD LUCK line as the set-up draws them first
  auto before = RunFresh("ENTER \"DL1ABC\" ENTER \"Y\" \"05\" ENTER");  // the country dialog
  for (int row = 16; row <= 24; ++row)
    ASSERT_EQ(TextAt(before->screen(), 48, row, 31), TextAt(alone.screen, 48, row, 31)) << row;
  auto onUnlimited = RunFresh(toClass + "UP UP UP");
  const Screen& shown = onUnlimited->screen();
  const char* names[] = {"SO-MIX-HP", "SO-MIX-LP", "SO-CW-HP", "SO-CW-LP", "SO-SSB-HP", "SO-SSB-LP",
                         "SWL", "CHECK-LOG", "SO-UNLIMITED", "SO-QRP", "SO-ONE-BAND"};
  for (int i = 0; i < 11; ++i) {
    std::string row = " " + std::string(names[i]);
    EXPECT_EQ(TextAt(shown, 32, 11 + i, 13), row + std::string(13 - row.size(), ' ')) << names[i];
    EXPECT_EQ(BackColorAt(shown, 44, 11 + i), i == 8 ? 7 : 0) << names[i];
    EXPECT_EQ(TextAt(shown, 45, 11 + i, 3), "   ") << names[i];
  }
  for (int row = 16; row <= 24; ++row)
    for (int col = 46; col <= 80; ++col)
      EXPECT_EQ(CellAt(shown, col, row), CellAt(before->screen(), col, row)) << col << "," << row;
  EXPECT_EQ(TextAt(shown, 16, 22, 27), TextAt(alone.screen, 16, 22, 27));
  EXPECT_EQ(TextAt(shown, 16, 22, 27), " GOOD LUCK IN THE CONTEST! ");

  auto left = RunFresh(toClass + "UP UP UP ENTER");
  const Screen& after = left->screen();
  EXPECT_EQ(TextAt(after, 32, 11, 14), " SO-UNLIMITED ");
  // What stood under the list is back: blanks, and in rows 16-20 the report of the country file and
  // the call files (the system's MASTER.SCP, named by its path, reaches into the list's columns).
  for (int row = 13; row <= 21; ++row)
    EXPECT_EQ(TextAt(after, 32, row, 14),
              row >= 16 && row <= 20 ? TextAt(before->screen(), 32, row, 14) : std::string(14, ' '))
        << row;
  EXPECT_EQ(TextAt(after, 3, 17, 44), TextAt(before->screen(), 3, 17, 44));
  for (int row = 16; row <= 24; ++row)
    for (int col = 46; col <= 80; ++col)
      EXPECT_EQ(CellAt(after, col, row), CellAt(before->screen(), col, row)) << col << "," << row;
}

TEST(SetupDialogs, NewClassGoesIntoTheSummaryAndTheConfiguration) {
  TempFolder folder;
  WriteFile("Texts.lst", "F1: CQ\r\n");
  // Through every dialog with SO-QRP (UP UP from the first class), port NONE, then Alt+Q and Y.
  Session s;
  s.Run("ENTER \"DL1ABC\" ENTER \"Y\" \"05\" ENTER \"SLOVENIA\" ENTER UP UP ENTER ENTER \"Main St 1\" ENTER ENTER "
        "ENTER END ENTER WAIT 1 ALT_Q \"y\"");
  const std::string sum = ReadFile("DL1ABC.sum");
  EXPECT_NE(sum.find("Class       : SO-QRP\r\n"), std::string::npos) << sum;
  EXPECT_EQ(ReadFile("KORLA.ini").substr(0, 14), "DL1ABC\r\n1127\r\n");
  EXPECT_NE(ReadFile("KORLA.ini").find("\r\nSO-QRP\r\n"), std::string::npos) << ReadFile("KORLA.ini");
  // The next start offers it again.
  Session again;
  again.Run("ENTER ENTER ENTER ENTER");
  EXPECT_EQ(ClassName(again.logger->station.classIndex), "SO-QRP");
}

TEST(SetupDialogs, WriteLogSkipsThePortScreenAndSetsUpNoPort) {
  TempFolder folder;
  PreviousSetup prev;
  prev.portChoice = 1;
  prev.Write();
  auto s = RunOn(kToWriteLogScreen);
  Logger& lg = *s->logger;
  EXPECT_EQ(lg.station.loggingStyle, LoggingStyle::WriteLog);
  EXPECT_EQ(lg.keyer.port.address, 0);
  EXPECT_TRUE(s->headless.portWrites.empty());
  EXPECT_EQ(s->Text(33, 1, 15), "(WriteLog mode)");
}

TEST(SetupDialogs, WriteLogDatePromptSetsTheDateOfTheLoggedQsos) {
  TempFolder folder;
  PreviousSetup prev;
  prev.mode = Mode::Ssb;
  prev.Write();
  // The prompt starts on the system date, MAY.09.2026; the day becomes a single 7, which gets its 0.
  auto s = RunOn("ENTER ENTER WAIT 1 ENTER ENTER DOWN ENTER HOME RIGHT RIGHT RIGHT RIGHT DEL DEL \"7\" ENTER");
  Logger& lg = *s->logger;
  EXPECT_EQ(lg.model.dateText, "MAY.07");
  EXPECT_EQ(lg.model.yearText, "2026");
  // The prompt is gone: the time entry of the first QSO names its field there instead (a fresh
  // log asks the hour first), and the rest of the line has the SSB colour.
  EXPECT_EQ(s->Text(54, 21, 25), " Time entry: HOUR        ");
  EXPECT_EQ(BackColorAt(s->screen(), 76, 21), 1);
  auto waiting = RunOn("ENTER ENTER WAIT 1 ENTER ENTER DOWN ENTER");
  EXPECT_EQ(waiting->Text(57, 21, 19), " Date : MAY.09.2026");
  EXPECT_EQ(BackColorAt(waiting->screen(), 57, 21), 4);
}

TEST(SetupDialogs, GoingBackRunsTheRestoreAgainAndTheDialogsOnceMore) {
  TempFolder folder;
  PreviousSetup prev;
  prev.qsoLines = {FormatLogLine(QsoLine{"AUG.08.2026", Band::B7, Mode::Cw, "09:15", "OK1XY", "05", "44", "44", "1"})};
  prev.Write();
  // Exchange back to the own call (a second restore), on to the class, back to the exchange, the
  // class again, the style, the port screen, back to the style and WRITELOG.
  auto s = RunOn("ENTER ENTER WAIT 1 SHIFT_TAB ENTER WAIT 1 ENTER SHIFT_TAB ENTER ENTER ENTER SHIFT_TAB DOWN ENTER");
  Logger& lg = *s->logger;
  EXPECT_EQ(lg.station.loggingStyle, LoggingStyle::WriteLog);
  EXPECT_EQ(lg.model.score.total.points, 1u);  // replayed twice, counted once
  EXPECT_EQ(lg.model.recentList.size(), 1u);
  auto lines = *ReadAllLines(s->platform, "DL1TST.log");
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[8], prev.qsoLines[0]);
  EXPECT_EQ(*ReadAllLines(s->platform, "DL1TST.bak"), lines);  // the backup of the second restore
  EXPECT_EQ(s->Text(57, 21, 7), " Date :");
}

TEST(SetupDialogs, ChangedClassRewritesTheStoredClassLine) {
  TempFolder folder;
  PreviousSetup prev;
  prev.Write();
  // Own call, exchange (the country is taken over), class 1 to 4, Enter: straight to the style.
  auto s = RunOn("ENTER ENTER WAIT 1 ENTER DOWN DOWN DOWN ENTER ENTER ENTER WAIT 1");
  EXPECT_TRUE(IsOperatingScreen(*s));
  EXPECT_EQ(s->logger->station.classIndex, 4);
  auto lines = *ReadAllLines(s->platform, "DL1TST.sum");
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[3], "Class   : SO-CW-LP");
  EXPECT_EQ(lines[2], "Country team: GERMANY");
}

TEST(SetupDialogs, AltXInADialogEndsAndWritesNoSetupFile) {
  TempFolder folder;
  PreviousSetup prev;
  prev.Write();
  const std::string sum = ReadFile("DL1TST.sum"), ini = ReadFile("KORLA.ini");
  Session s;
  HeadlessEnd end = s.Run("ENTER ENTER WAIT 1 ALT_X");
  EXPECT_FALSE(end.scriptExhausted);
  EXPECT_EQ(end.exitCode, 0);
  EXPECT_EQ(ReadFile("DL1TST.sum"), sum);
  EXPECT_EQ(ReadFile("KORLA.ini"), ini);
  EXPECT_EQ(s.Row(8), std::string(80, ' '));
}

}  // namespace euhfc::test
