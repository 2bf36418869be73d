// The setting prompts and the CW port screen, driven by key scripts.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>

#include <filesystem>
#include <fstream>

#include "keyer/keyer_fixture.h"
#include "setup/keyer_port_screen.h"
#include "setup/keyer_settings_prompts.h"
#include "platform/keying_lines.h"

namespace euhfc::test {
namespace {

struct PromptCase {
  const char* script;
  int expected;
};

// The PARIS WpM of a unit, by its definition: PARIS is 50 units, so a unit of u ms is 1200 / u WpM.
int ParisWpm(int unitMs) { return static_cast<int>(std::lround(1200.0 / unitMs)); }

// The figure typed and shown is the PARIS WpM (30 at the default step, 40 ms); the step keyed is the
// one nearest to it, the faster of two as near.
TEST(EditSpeed, DigitsCursorAndRounding) {
  const PromptCase cases[] = {
      {"BACKSPACE ENTER", 30},  // the cursor starts on the blank: nothing to delete
      {"END BACKSPACE BACKSPACE ENTER", 30},  // empty text leaves the speed
      {"\"3\" ENTER", 8},   // the first digit replaces the speed shown: 3 is below the slowest step
      {"\"32\" ENTER", 32},
      {"BACKSPACE \"3\" ENTER", 32},  // after an editing key the digit goes in front, two kept: 33
      {"BACKSPACE \"12\" ENTER", 13},  // the digits typed from the blank stand in the order typed
      {"LEFT \"3\" ENTER", 32},
      {"END BACKSPACE BACKSPACE \"7\" ENTER", 8},
      {"END BACKSPACE BACKSPACE \"50\" ENTER", 50},
      {"END BACKSPACE BACKSPACE \"24\" ENTER", 25},  // 23 and 25 as near: the faster
      {"END BACKSPACE BACKSPACE \"5\" ENTER", 8},
      {"END BACKSPACE BACKSPACE \"99\" ENTER", 60},
      {"\"36\" ESC", 35},
      {"\"30\" ALT_S", 30},
      {"RIGHT DEL ENTER", 8},          // "0" is below the slowest step
      {"END LEFT DEL \"8\" ENTER", 38},  // "3" then 8 typed at the end
      {"END \"6\" ENTER", 30},          // a third digit falls off the end
      {"HOME \"1\" ENTER", 13},
  };
  for (const PromptCase& c : cases) {
    SCOPED_TRACE(c.script);
    KeyerRig rig(c.script);
    EditSpeed(rig.lg());
    const KeyerSettings& s = rig.lg().keyer.settings;
    EXPECT_EQ(ParisWpm(s.unit), c.expected);
    EXPECT_EQ(s.unit, kSpeedTable[s.speedStep].unitMs);
    EXPECT_EQ(TextAt(rig.lg().screen, 70, 22, 9), " " + std::to_string(c.expected) + " WpM" +
                                                      std::string(c.expected < 10 ? 3 : 2, ' '));
    EXPECT_EQ(TextColorAt(rig.lg().screen, 71, 22), 3);
  }
}

// A drawing that leaves a window behind moves no prompt's cursor: each stands in its field while the
// prompt waits for a key.
TEST(SettingPrompts, CursorInTheFieldWhateverWindowADrawingLeft) {
  struct Case {
    const char* script;
    void (*prompt)(Logger&);
    int col, row;
  } cases[] = {
      {"", EditSpeed, 70, 22},                // on the blank before the digits
      {"\"3\"", EditSpeed, 72, 22},           // behind the digit typed
      {"", EditZeroCharacter, 68, 21},
      {"", EditPttDelay, 71, 21},             // behind the two digits of the delay
      {"", EditAutoCqPause, 70, 21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    KeyerRig rig(c.script);
    Screen& s = rig.lg().screen;
    Window(s, 2, 2, 20, 5);
    GotoXY(s, 2, 2);
    try {
      c.prompt(rig.lg());
    } catch (const HeadlessEnd&) {
    }
    EXPECT_EQ(s.cursorCol, c.col);
    EXPECT_EQ(s.cursorRow, c.row);
  }
}

TEST(EditSpeed, StepForTypedText) {
  EXPECT_EQ(SpeedStepForText("30"), 13);  // 40 ms
  EXPECT_EQ(SpeedStepForText("24"), 15);  // 48 ms, 25 WpM
  EXPECT_EQ(SpeedStepForText("23"), 16);  // 53 ms
  EXPECT_EQ(SpeedStepForText("60"), 1);
  EXPECT_EQ(SpeedStepForText("99"), 1);
  EXPECT_EQ(SpeedStepForText("6"), 22);
  EXPECT_EQ(SpeedStepForText("0"), 22);
  EXPECT_EQ(SpeedStepForText(""), 0);
  EXPECT_EQ(SpeedStepForText("2 "), 0);
}

TEST(EditZeroCharacter, OnlyZeroOAndTAreTaken) {
  struct Case {
    const char* script;
    char expected;
  };
  const Case cases[] = {
      {"\"o\" ENTER", 'O'}, {"\"1\" ENTER", 'T'}, {"\"0\" ESC", '0'},
      {"F1 \"o\" ENTER", 'O'},  // an extended key is not taken as the character of its scan code
      {"\"0t\" ENTER", 'T'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    KeyerRig rig(c.script);
    EditZeroCharacter(rig.lg());
    EXPECT_EQ(rig.lg().keyer.settings.zeroCharacter, c.expected);
    EXPECT_EQ(TextAt(rig.lg().screen, 54, 21, 24), std::string(24, ' '));
  }
}

TEST(EditZeroCharacter, PromptText) {
  KeyerRig rig("\"o\"");
  try {
    EditZeroCharacter(rig.lg());
  } catch (const HeadlessEnd&) {
  }
  EXPECT_EQ(TextAt(rig.lg().screen, 54, 21, 23), " Send \"0\" as \"O\" (+Esc)");
  EXPECT_EQ(BackColorAt(rig.lg().screen, 54, 21), 7);
  EXPECT_EQ(TextColorAt(rig.lg().screen, 68, 21), 0);
}

TEST(EditPttDelay, TwoDigitsAtMost) {
  const PromptCase cases[] = {
      {"BACKSPACE BACKSPACE \"150\" ENTER", 15},
      {"\"5\" ENTER", 5},    // the delay shown is replaced by the first digit typed
      {"\"150\" ENTER", 15},  // two digits at most
      {"END \"5\" ENTER", 20},  // after a cursor key, two digits shown: a third is ignored
      {"HOME DEL ENTER", 0},
      {"BACKSPACE BACKSPACE ENTER", 20},
      {"BACKSPACE \"9\" ALT_L", 29},
      {"HOME \"1\" ESC", 20},
      {"LEFT BACKSPACE \"3\" ENTER", 30},
  };
  for (const PromptCase& c : cases) {
    SCOPED_TRACE(c.script);
    KeyerRig rig(c.script);
    EditPttDelay(rig.lg());
    EXPECT_EQ(rig.lg().keyer.settings.pttDelayMs, c.expected);
  }
}

TEST(EditAutoCqPause, OneDigitOfSeconds) {
  const PromptCase cases[] = {
      {"\"7\" \"4\" ENTER", 40}, {"DEL ENTER", 30}, {"\"0\" ENTER", 30},
      {"\"9\" ESC", 90},          {"\"2\" ALT_A", 20}, {"DEL \"1\" ENTER", 10},
  };
  for (const PromptCase& c : cases) {
    SCOPED_TRACE(c.script);
    KeyerRig rig(c.script);
    EditAutoCqPause(rig.lg());
    EXPECT_EQ(rig.lg().keyer.settings.autoCqPause, c.expected);
  }
}

TEST(SettingPrompts, Row21ShowsHalfBaudAgainAfterwards) {
  KeyerRig rig("ENTER ENTER ENTER");
  rig.lg().keyer.settings.halfBaud = true;
  EditPttDelay(rig.lg());
  EXPECT_EQ(TextAt(rig.lg().screen, 54, 21, 24), "Half-baud sending       ");
  EXPECT_EQ(TextColorAt(rig.lg().screen, 54, 21), 7);
  EditZeroCharacter(rig.lg());
  EXPECT_EQ(TextColorAt(rig.lg().screen, 54, 21), 3);
  EditAutoCqPause(rig.lg());
  EXPECT_EQ(TextAt(rig.lg().screen, 54, 21, 25), "Half-baud sending        ");
}

TEST(SettingPrompts, PromptTexts) {
  KeyerRig ptt("");
  try {
    EditPttDelay(ptt.lg());
  } catch (const HeadlessEnd&) {
  }
  EXPECT_EQ(TextAt(ptt.lg().screen, 54, 21, 20), "   PTT delay = 20 Ms");
  EXPECT_EQ(TextColorAt(ptt.lg().screen, 57, 21), 15);
  KeyerRig pause("");
  try {
    EditAutoCqPause(pause.lg());
  } catch (const HeadlessEnd&) {
  }
  EXPECT_EQ(TextAt(pause.lg().screen, 54, 21, 21), "AUTO-CQ pause = 3 Sec");
}

struct PortCase {
  const char* script;
  int from, choice;
  SetupStep step;
};

TEST(CwPortScreen, ChoiceWrapsAndEveryExitResolvesThePort) {
  const PortCase cases[] = {
      {"UP ENTER", 1, 7, SetupStep::Finished},
      {"DOWN ENTER", 7, 1, SetupStep::Finished},
      {"DOWN DOWN TAB", 1, 3, SetupStep::Finished},
      {"END CTRL_ENTER", 2, 7, SetupStep::Finished},
      {"PGDN HOME ENTER", 4, 1, SetupStep::Finished},
      {"CTRL_PGDN PGUP ENTER", 4, 1, SetupStep::Finished},
      {"CTRL_END UP ENTER", 1, 6, SetupStep::Finished},
      {"CTRL_HOME DOWN SHIFT_TAB", 6, 2, SetupStep::LoggingStyle},
      {"\"x\" F1 ENTER", 5, 5, SetupStep::Finished},
  };
  for (const PortCase& c : cases) {
    SCOPED_TRACE(c.script);
    KeyerRig rig(c.script);
    int choice = c.from;
    EXPECT_EQ(RunCwPortScreen(rig.lg(), choice), c.step);
    EXPECT_EQ(choice, c.choice);
    const KeyingPort& port = rig.lg().keyer.port;
    EXPECT_EQ(port.choice, c.choice);
    EXPECT_EQ(port.address, kPortRegister[c.choice]);
    if (c.choice != 7) {
      ASSERT_EQ(rig.headless.portWrites.size(), 1u);
      EXPECT_EQ(rig.headless.portWrites[0].value, port.idlePattern);
    }
    const Screen& s = rig.lg().screen;
    EXPECT_EQ(TextAt(s, 32, 12, 6), " " + std::string(kPortChoiceNames[c.choice]) + " ");
    EXPECT_EQ(TextColorAt(s, 33, 12), 15);
    EXPECT_EQ(TextAt(s, 32, 13, 6), "      ");
    EXPECT_EQ(TextAt(s, 19, 12, 13), "CW port \x18\x19 : ");
  }
}

TEST(CwPortScreen, HighlightAndSoundHint) {
  KeyerRig rig("DOWN");
  int choice = 1;
  try {
    RunCwPortScreen(rig.lg(), choice);
  } catch (const HeadlessEnd&) {
  }
  const Screen& s = rig.lg().screen;
  EXPECT_EQ(TextAt(s, 32, 13, 6), " COM2 ");
  EXPECT_EQ(BackColorAt(s, 32, 13), 7);
  EXPECT_EQ(TextColorAt(s, 33, 13), 0);
  EXPECT_EQ(TextColorAt(s, 33, 12), 7);
  EXPECT_EQ(TextAt(s, 32, 18, 6), " NONE ");
  EXPECT_EQ(TextAt(s, 29, 20, 10), "  Ctrl+S =");
  EXPECT_EQ(TextAt(s, 29, 21, 12), "Sound On/Off");
  EXPECT_EQ(s.cursorCol, 31);
  EXPECT_EQ(s.cursorRow, 12);

  struct Case {
    const char* script;
    bool sidetone;
  };
  for (const Case& c : {Case{"CTRL_S ENTER", false}, Case{"CTRL_S CTRL_S ENTER", true}}) {
    KeyerRig r(c.script);
    int ch = 1;
    RunCwPortScreen(r.lg(), ch);
    EXPECT_EQ(r.lg().keyer.settings.sidetoneOn, c.sidetone);
    EXPECT_EQ(TextAt(r.lg().screen, 29, 21, 12), c.sidetone ? "Sound On/Off" : std::string(12, ' '));
  }
}

TEST(CwPortScreen, PermissionNoteForTheHighlightedPortAndTheReasonKept) {
  KeyerRig rig("DOWN");
  rig.platform.portNote = [](int choice) {
    return choice == 2 ? std::string("No access to /dev/ttyS1: join group dialout") : std::string();
  };
  int choice = 1;
  try {
    RunCwPortScreen(rig.lg(), choice);
  } catch (const HeadlessEnd&) {
  }
  EXPECT_EQ(TextAt(rig.lg().screen, 3, 23, 43), "No access to /dev/ttyS1: join group dialout");
  EXPECT_EQ(TextColorAt(rig.lg().screen, 3, 23), 12);

  KeyerRig first("DOWN UP ENTER");
  first.platform.portNote = rig.platform.portNote;
  choice = 1;
  RunCwPortScreen(first.lg(), choice);
  EXPECT_EQ(TextAt(first.lg().screen, 3, 23, 43), std::string(43, ' '));
}

// A port whose device opens but is no serial line is refused on Enter with its reason in one line;
// the screen stays, and the next choice goes on.
TEST(CwPortScreen, DeviceThatIsNoSerialLineIsRefusedAndTheOperatorChoosesAgain) {
  char tmpl[] = "/tmp/euhfc-port-XXXXXX";
  const std::string folder = ::mkdtemp(tmpl);
  std::ofstream(folder + "/" + std::string(kKeyLinesFileName)) << "COM1 = /dev/null\nCOM2 = /dev/null\n";
  KeyingLines lines;  // used directly: installing it would also change this process's scheduling
  lines.folder = folder;
  auto useLines = [&lines](Platform& p) {
    p.resolvePort = [&lines](int choice, std::string* why) { return ResolveKeyingLine(lines, choice, why); };
  };
  struct Case {
    const char* script;
    bool left;  // the screen was left for the next step
    int choice;
    const char* note;
  };
  const Case cases[] = {
      {"ENTER", false, 1, "/dev/null is not a serial line"},
      {"TAB", false, 1, "/dev/null is not a serial line"},
      {"CTRL_ENTER", false, 1, "/dev/null is not a serial line"},
      {"DOWN ENTER", false, 2, "/dev/null is not a serial line"},
      {"ENTER DOWN", false, 2, ""},  // the next key takes the note away
      {"ENTER END ENTER", true, 7, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    KeyerRig rig(c.script);
    useLines(rig.platform);
    int choice = 1;
    SetupStep step = SetupStep::PortScreen;
    try {
      step = RunCwPortScreen(rig.lg(), choice);
    } catch (const HeadlessEnd&) {
    }
    EXPECT_EQ(step == SetupStep::Finished, c.left);
    EXPECT_EQ(choice, c.choice);
    const std::string note = c.note;
    EXPECT_EQ(TextAt(rig.lg().screen, 3, 23, 44), note + std::string(44 - note.size(), ' '));
    if (!note.empty()) {
      EXPECT_EQ(TextColorAt(rig.lg().screen, 3, 23), 12);
    }
    if (!c.left) {
      EXPECT_EQ(TextAt(rig.lg().screen, 32, 18, 5), " NONE");  // the list is still up
    }
    EXPECT_EQ(lines.fd, -1);
  }
  std::filesystem::remove_all(folder);
}

TEST(CwPortScreen, AltXEndsTheProgram) {
  KeyerRig rig("DOWN ALT_X");
  int choice = 1;
  try {
    RunCwPortScreen(rig.lg(), choice);
    FAIL() << "Alt+X did not end the program";
  } catch (const HeadlessEnd& end) {
    EXPECT_FALSE(end.scriptExhausted);
  }
  EXPECT_EQ(RowText(rig.lg().screen, 12), std::string(80, ' '));
  EXPECT_TRUE(rig.headless.portWrites.empty());
}

}  // namespace
}  // namespace euhfc::test
