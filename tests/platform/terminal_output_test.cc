/*
 * Checks the bytes that EncodeFrame sends to turn what a terminal shows into a wanted frame, in
 * two ways. Hand-picked situations start from a known TerminalPicture and compare the output with
 * an exact byte string, so a costlier but correct choice fails too. Random frames go through a
 * small model terminal that carries out the bytes, and its cells and cursor are compared with what
 * the frames asked for. EncodeFrame updates the picture it is given, so calls sharing a picture
 * have to run in the order the terminal gets their bytes. The OutputCaps passed in must describe
 * the same terminal as the picture or model, or the comparison means nothing.
 */
#include "platform/terminal_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace euhfc {
namespace {

constexpr Glyph U(char32_t c) { return {GlyphKind::Unicode, c}; }
constexpr Glyph A(char c) { return {GlyphKind::Ascii, static_cast<char32_t>(c)}; }
constexpr Glyph L(char c) { return {GlyphKind::Acs, static_cast<char32_t>(c)}; }

// The attribute's high digit is the background and its low digit the text: 0x17 is grey (7) on
// blue (1), and 0x71 swaps the two.
const CellLook kGreyOnBlue = LookFor(0x17, ColorMode::Sixteen);  // the partial-call list
const CellLook kRedOnBlue = LookFor(0x1C, ColorMode::Sixteen);   // a dupe in it
const CellLook kBlueOnGrey = LookFor(0x71, ColorMode::Sixteen);  // the entry line
const CellLook kBlankBlue = LookFor(0x11, ColorMode::Sixteen);   // blue on blue: nothing shows

// Columns and rows count from 1, so with 80 columns (20, 21) is index 20 * 80 + 19 = 1619. Nothing
// checks the range. The reference lets a test plant what the terminal is supposed to show already.
Paint& At(TerminalPicture& p, int col, int row) { return p.cells[(row - 1) * kScreenCols + col - 1]; }

// A terminal showing the list's blue panel at columns 54-80 of rows 2-20, cursor at column 20 of the
// entry line with the list's pen.
TerminalPicture ListPanel() {
  TerminalPicture p = ClearedPicture(ColorMode::Sixteen);
  for (int row = 2; row <= 20; ++row)
    for (int col = 54; col <= 80; ++col) At(p, col, row) = {U(' '), kBlankBlue};
  // Many cases below write at this very place, so their expected bytes hold no cursor move.
  p.col = 20;
  p.row = 21;
  p.pen = kGreyOnBlue;
  return p;
}

// The back end's tab stops at the list's columns.
void ListTabs(OutputCaps& caps) {
  // The encoder needs both the tab character and the stops. The stops are indexed by the column
  // counted from 1.
  caps.ht = "\t";
  for (int col : {54, 64, 68, 78}) caps.tabStop[static_cast<size_t>(col)] = true;
}

// One cell per code point, with no wrap at column 80 and no change to the frame's cursor, which
// the caller sets itself.
void Text(Frame& f, int col, int row, std::u32string_view text, CellLook look) {
  for (char32_t c : text) f.cells.push_back({col++, row, U(c), look});
}

// setUp changes a fresh ListPanel picture, an empty frame and the default 16-colour caps; want is
// then compared byte for byte.
struct Case {
  const char* what;
  std::function<void(TerminalPicture&, Frame&, OutputCaps&)> setUp;
  std::string want;
};

// Each case: the terminal's state, a frame, and the bytes it must cost. The frame's cursor is left
// where the last glyph put it unless a case says otherwise.
const Case kCases[] = {
    {"a typed letter in the pen's look costs its byte",
     [](TerminalPicture& p, Frame& f, OutputCaps&) {
       // ListPanel's pen is grey on blue; without this line a colour change would come before the
       // letter.
       p.pen = kBlueOnGrey;
       Text(f, 20, 21, U"E", kBlueOnGrey);
       f.cursorCol = 21, f.cursorRow = 21;
     },
     "E"},
    {"only the text colour changes: one SGR parameter",
     [](TerminalPicture&, Frame& f, OutputCaps&) {
       // The pen is already on blue, so 91 (bright red text) is sent without repeating the
       // background.
       Text(f, 20, 21, U"E", kRedOnBlue);
       f.cursorCol = 21, f.cursorRow = 21;
     },
     "\x1b[91mE"},
    {"both colours change: one SGR for the two",
     [](TerminalPicture&, Frame& f, OutputCaps&) {
       Text(f, 20, 21, U"E", kBlueOnGrey);
       f.cursorCol = 21, f.cursorRow = 21;
     },
     "\x1b[34;47mE"},
    {"an unknown pen is reset first, the reset joined to the colours",
     [](TerminalPicture& p, Frame& f, OutputCaps&) {
       // The character set is put back first with ESC ( B. Joining the reset to the colours takes
       // 10 bytes (ESC[0;34;47m) where two sequences would take 12.
       p.penKnown = false;
       Text(f, 20, 21, U"E", kBlueOnGrey);
       f.cursorCol = 21, f.cursorRow = 21;
     },
     "\x1b(B\x1b[0;34;47mE"},
    {"a blank over a blank of the same background draws nothing (its text colour shows nothing)",
     [](TerminalPicture&, Frame& f, OutputCaps&) {
       // The panel holds blue-on-blue blanks here and the frame wants grey-on-blue ones. Both show
       // plain blue, so not even a cursor move is due.
       Text(f, 60, 5, U"   ", kGreyOnBlue);
       f.cursorCol = 20, f.cursorRow = 21;
     },
     ""},
    {"a blank takes the pen as it is when the background is the same",
     [](TerminalPicture& p, Frame& f, OutputCaps&) {
       // The X makes the cell differ, so a blank has to be sent. The red pen stays, since a blank
       // shows just its background and that is blue either way.
       At(p, 20, 21) = {U('X'), kGreyOnBlue};
       p.pen = kRedOnBlue;
       Text(f, 20, 21, U" ", kGreyOnBlue);
       f.cursorCol = 21, f.cursorRow = 21;
     },
     " "},
    {"a Unicode glyph goes as UTF-8",
     [](TerminalPicture&, Frame& f, OutputCaps&) {
       // The glyph takes three bytes but one cell, so the cursor is expected at column 21.
       Text(f, 20, 21, U"═", kGreyOnBlue);
       f.cursorCol = 21, f.cursorRow = 21;
     },
     "\xe2\x95\x90"},
    {"two cells further along the row: the two cells written again are cheaper than a move",
     [](TerminalPicture& p, Frame& f, OutputCaps&) {
       // Both skipped letters already have the pen's look. Sending them again costs 2 bytes, the
       // move ESC[2C costs 4.
       At(p, 20, 21) = {U('D'), kGreyOnBlue};
       At(p, 21, 21) = {U('L'), kGreyOnBlue};
       Text(f, 22, 21, U"1", kGreyOnBlue);
       f.cursorCol = 23, f.cursorRow = 21;
     },
     "DL1"},
    {"cells in another look are moved over, not written again",
     [](TerminalPicture& p, Frame& f, OutputCaps&) {
       // Written again with the present pen these letters would turn grey on blue, so the 4-byte
       // move is right here.
       At(p, 20, 21) = {U('D'), kBlueOnGrey};
       At(p, 21, 21) = {U('L'), kBlueOnGrey};
       Text(f, 22, 21, U"1", kGreyOnBlue);
       f.cursorCol = 23, f.cursorRow = 21;
     },
     "\x1b[2C1"},
    {"far along the row: the column is set (as short as a move right, tried first)",
     [](TerminalPicture&, Frame& f, OutputCaps&) {
       // From column 20 to 40, ESC[40G and ESC[20C are 5 bytes each; the expected string pins
       // which one wins the tie.
       Text(f, 40, 21, U"A", kGreyOnBlue);
       f.cursorCol = 41, f.cursorRow = 21;
     },
     "\x1b[40GA"},
    {"one cell back is a backspace",
     [](TerminalPicture&, Frame& f, OutputCaps&) {
       Text(f, 19, 21, U"A", kGreyOnBlue);
       f.cursorCol = 20, f.cursorRow = 21;
     },
     "\bA"},
    {"the next row in the same column is a line feed",
     [](TerminalPicture& p, Frame& f, OutputCaps&) {
       // A line feed keeps the column, so one byte leads from (54, 5) to (54, 6).
       p.row = 5;
       p.col = 54;
       Text(f, 54, 6, U"DL", kGreyOnBlue);
       f.cursorCol = 56, f.cursorRow = 6;
     },
     "\nDL"},
    {"the start of the next row is a line feed and a carriage return",
     [](TerminalPicture& p, Frame& f, OutputCaps&) {
       // The cursor is still in column 20. The line feed and carriage return cost 2 bytes, against
       // 6 for ESC[6;1H.
       p.row = 5;
       Text(f, 1, 6, U"X", kGreyOnBlue);
       f.cursorCol = 2, f.cursorRow = 6;
     },
     "\n\rX"},
    {"a line feed that adds a carriage return is not used (the row is set, as short as a move down)",
     [](TerminalPicture& p, Frame& f, OutputCaps& caps) {
       // An empty cud1 takes the plain line feed away as a step down; using it regardless could
       // put the text in column 1 instead of 54.
       caps.cud1.clear();
       p.row = 5;
       p.col = 54;
       Text(f, 54, 6, U"DL", kGreyOnBlue);
       f.cursorCol = 56, f.cursorRow = 6;
     },
     "\x1b[6dDL"},
    {"a far place is addressed",
     [](TerminalPicture&, Frame& f, OutputCaps&) {
       Text(f, 54, 2, U"DL", kGreyOnBlue);
       f.cursorCol = 56, f.cursorRow = 2;
     },
     "\x1b[2;54HDL"},
    {"an unknown cursor is addressed",
     [](TerminalPicture& p, Frame& f, OutputCaps&) {
       // Zero lies outside the 1-based range and marks the position as unknown. The target is the
       // usual starting place, yet it must be addressed in full because no relative move can be
       // trusted.
       p.col = p.row = 0;
       Text(f, 20, 21, U"E", kGreyOnBlue);
       f.cursorCol = 21, f.cursorRow = 21;
     },
     "\x1b[21;20HE"},
    {"after the last column the cursor is addressed again (the terminal waits to wrap)",
     [](TerminalPicture& p, Frame& f, OutputCaps&) {
       // The 9 lands in column 80, where a terminal may hold the cursor until the next character.
       // Moves counted from there are unreliable, so the next cell gets a full address.
       p.row = 2;
       p.col = 79;
       Text(f, 79, 2, U"59", kGreyOnBlue);
       Text(f, 54, 3, U"D", kGreyOnBlue);
       f.cursorCol = 55, f.cursorRow = 3;
     },
     "59\x1b[3;54HD"},
    {"blanks to the end of the row: an erase in the pen's background",
     [](TerminalPicture& p, Frame& f, OutputCaps&) {
       // The pen is already on blue, so 27 cells go blue for the 3 bytes of ESC[K with no colour
       // change. The erase leaves the cursor in column 54, where the frame wants it.
       for (int col = 54; col <= 80; ++col) At(p, col, 3) = {U('X'), kGreyOnBlue};
       Text(f, 54, 3, std::u32string(27, U' '), kBlankBlue);
       f.cursorCol = 54, f.cursorRow = 3;
     },
     "\x1b[3;54H\x1b[K"},
    {"without background erase the blanks are written",
     [](TerminalPicture& p, Frame& f, OutputCaps& caps) {
       // Without bce an erase would not fill with blue. The five blanks written instead end in
       // column 80, so the way back to column 76 is a full address.
       caps.bce = false;
       for (int col = 76; col <= 80; ++col) At(p, col, 3) = {U('X'), kGreyOnBlue};
       Text(f, 76, 3, U"     ", kBlankBlue);
       f.cursorCol = 76, f.cursorRow = 3;
     },
     "\x1b[3;76H     \x1b[3;76H"},
    {"an erase costs more than the one blank that changed: the blank is written",
     [](TerminalPicture& p, Frame& f, OutputCaps&) {
       // Column 80 is a blue blank already, so just column 79 differs: 1 byte for the blank
       // against 3 for ESC[K.
       At(p, 79, 3) = {U('X'), kGreyOnBlue};
       Text(f, 79, 3, U" ", kBlankBlue);
       f.cursorCol = 80, f.cursorRow = 3;
     },
     "\x1b[3;79H "},
    {"a long blank run inside the row: erase the characters, then on past them",
     [](TerminalPicture& p, Frame& f, OutputCaps&) {
       for (int col = 54; col <= 73; ++col) At(p, col, 3) = {U('X'), kGreyOnBlue};
       // This letter rules out ESC[K, which would wipe it. ESC[20X stops at column 73 and does not
       // move the cursor, so a move to column 75 must follow.
       At(p, 74, 3) = {U('A'), kGreyOnBlue};
       Text(f, 54, 3, std::u32string(20, U' '), kBlankBlue);
       f.cursorCol = 75, f.cursorRow = 3;
     },
     "\x1b[3;54H\x1b[20X\x1b[75G"},
    {"line drawing without UTF-8: into the set and back out for text",
     [](TerminalPicture& p, Frame& f, OutputCaps&) {
       p.acs = 0;
       f.cells.push_back({20, 21, L('q'), kGreyOnBlue});
       f.cells.push_back({21, 21, L('q'), kGreyOnBlue});
       // In the line-drawing set x is a vertical bar, so the letter comes out right only if the
       // set is left first.
       f.cells.push_back({22, 21, A('x'), kGreyOnBlue});
       f.cursorCol = 23, f.cursorRow = 21;
     },
     "\x1b(0qq\x1b(Bx"},
    {"line drawing on a terminal without the set: ASCII stand-ins",
     [](TerminalPicture& p, Frame& f, OutputCaps& caps) {
       // With no way into the set, q, x and l have to come out as -, | and +.
       caps.smacs.clear();
       caps.rmacs.clear();
       p.acs = 0;
       f.cells.push_back({20, 21, L('q'), kGreyOnBlue});
       f.cells.push_back({21, 21, L('x'), kGreyOnBlue});
       f.cells.push_back({22, 21, L('l'), kGreyOnBlue});
       f.cursorCol = 23, f.cursorRow = 21;
     },
     "-|+"},
    {"the bottom-right cell is left alone where writing it would scroll",
     [](TerminalPicture& p, Frame& f, OutputCaps& caps) {
       // The A in column 79 is written and the B in column 80 is left out. The cursor then stands
       // in column 80 with no wrap waiting, and a carriage return brings it to column 1.
       caps.lastCellSafe = false;
       p.row = 25;
       p.col = 79;
       Text(f, 79, 25, U"AB", kGreyOnBlue);
       f.cursorCol = 1, f.cursorRow = 25;
     },
     "A\r"},
    {"a tab to the next stop",
     [](TerminalPicture& p, Frame& f, OutputCaps& caps) {
       ListTabs(caps);
       p.row = 2;
       p.col = 60;
       Text(f, 64, 2, U"35", kGreyOnBlue);
       f.cursorCol = 66, f.cursorRow = 2;
     },
     "\t35"},
    {"a tab, then the cell after the stop written again",
     [](TerminalPicture& p, Frame& f, OutputCaps& caps) {
       // The tab reaches column 64 and one blank written over the panel's own blank reaches 65: 2
       // bytes against 4 for ESC[5C.
       ListTabs(caps);
       p.row = 2;
       p.col = 60;
       Text(f, 65, 2, U"5", kGreyOnBlue);
       f.cursorCol = 66, f.cursorRow = 2;
     },
     "\t 5"},
    {"a stop beyond the place is not taken",
     [](TerminalPicture& p, Frame& f, OutputCaps& caps) {
       // The next stop after 55 is 64, past the wanted 60. Five blanks would cost 5 bytes, the
       // move costs 4.
       ListTabs(caps);
       p.row = 2;
       p.col = 55;
       Text(f, 60, 2, U"A", kGreyOnBlue);
       f.cursorCol = 61, f.cursorRow = 2;
     },
     "\x1b[5CA"},
    {"no tab past the last stop (a wider terminal's edge lies beyond column 80)",
     [](TerminalPicture& p, Frame& f, OutputCaps& caps) {
       ListTabs(caps);
       // The last stop is 78, so from column 79 a tab would run to the terminal's right edge,
       // wherever that is. The Z in another look also rules out writing the cell again, which
       // leaves ESC[C.
       At(p, 79, 2) = {U('Z'), kBlueOnGrey};  // not to be written again in the pen's look
       p.row = 2;
       p.col = 79;
       Text(f, 80, 2, U"A", kGreyOnBlue);
       f.cursorCol = 1, f.cursorRow = 3;
     },
     "\x1b[C" "A\x1b[3;1H"},
    {"the list's column in the next row: line feed, carriage return, tab",
     [](TerminalPicture& p, Frame& f, OutputCaps& caps) {
       // From (66, 2) the line feed gives (66, 3), the carriage return (1, 3) and the tab the
       // first stop, 54: 3 bytes against 7 for ESC[3;54H.
       ListTabs(caps);
       p.row = 2;
       p.col = 66;
       Text(f, 54, 3, U"EA", kGreyOnBlue);
       f.cursorCol = 56, f.cursorRow = 3;
     },
     "\n\r\tEA"},
    {"the cursor is put where the frame says",
     [](TerminalPicture&, Frame& f, OutputCaps&) { f.cursorCol = 22, f.cursorRow = 21; },
     "\x1b[2C"},
};

TEST(TerminalOutput, EachChoiceCostsTheBytesItShould) {
  for (const Case& c : kCases) {
    // Made anew for each case, since EncodeFrame changes the picture. setUp runs after the default
    // caps are made, so that a case can override them.
    TerminalPicture p = ListPanel();
    Frame f;
    OutputCaps caps = AnsiOutputCaps(ColorMode::Sixteen);
    c.setUp(p, f, caps);
    EXPECT_EQ(EncodeFrame(f, p, caps), c.want) << c.what;
  }
}

// The picture becomes what the terminal shows: the same frame again costs nothing.
TEST(TerminalOutput, APictureDrawnOnceIsNotDrawnAgain) {
  TerminalPicture p = ListPanel();
  OutputCaps caps = AnsiOutputCaps(ColorMode::Sixteen);
  Frame f;
  Text(f, 54, 2, U"DL1ABC    05", kGreyOnBlue);
  Text(f, 54, 3, U"DL1ABD    07", kRedOnBlue);
  f.cursorCol = 21, f.cursorRow = 21;
  EXPECT_FALSE(EncodeFrame(f, p, caps).empty());
  EXPECT_EQ(EncodeFrame(f, p, caps), "");
  EXPECT_EQ(p.col, 21);
  EXPECT_EQ(p.row, 21);
  // The pen stays as the last text drawn left it, red from row 3.
  EXPECT_EQ(p.pen, kRedOnBlue);
  // The text starts in column 54, so its sixth character, C, is in column 59.
  EXPECT_EQ(At(p, 59, 2).glyph, U('C'));
}

// The list's blue panel drawn onto a cleared screen: on an 80-column terminal an erase to the end of
// the row is the cheapest way; on a wider one it would paint blue out to the right edge, so the
// blanks stop at column 80 (erased by count or written).
TEST(TerminalOutput, BlanksToTheRowEndStopAtColumn80OnAWiderTerminal) {
  Frame f;
  for (int row = 2; row <= 20; ++row)
    for (int col = 54; col <= 80; ++col) f.cells.push_back({col, row, U(' '), kBlankBlue});
  for (const bool eightyWide : {true, false}) {
    TerminalPicture p = ClearedPicture(ColorMode::Sixteen);
    OutputCaps caps = AnsiOutputCaps(ColorMode::Sixteen);
    // True says the terminal's right edge is column 80, the condition for using ESC[K here.
    caps.rowEndsAtScreen = eightyWide;
    const std::string bytes = EncodeFrame(f, p, caps);
    EXPECT_EQ(bytes.find("\x1b[K") != std::string::npos, eightyWide) << bytes;
    // Whichever way the blanks were sent, the picture must record blue up to column 80.
    for (int row = 2; row <= 20; ++row) EXPECT_EQ(At(p, 80, row).look, kBlankBlue) << "row " << row;
  }
}

// Bold and reverse (monochrome): switching one off resets the pen; switching on adds only it.
TEST(TerminalOutput, MonochromeBoldAndReverse) {
  const OutputCaps caps = AnsiOutputCaps(ColorMode::Mono);
  const CellLook plain = LookFor(0x07, ColorMode::Mono), bright = LookFor(0x0F, ColorMode::Mono),
                 light = LookFor(0x70, ColorMode::Mono);
  TerminalPicture p = ClearedPicture(ColorMode::Mono);
  Frame f;
  f.cells = {{1, 1, A('A'), plain}, {2, 1, A('B'), bright}, {3, 1, A('C'), plain}, {4, 1, A('D'), light}};
  f.cursorCol = 5;
  // A needs no attribute, as the cleared pen is plain. Bold is added for B, taken off for C by the
  // full reset, and reverse is added for D.
  EXPECT_EQ(EncodeFrame(f, p, caps), "A\x1b[1mB\x1b(B\x1b[mC\x1b[7mD");
  // A blank in reverse video is not the cleared screen's blank; erasing cannot draw it.
  Frame blanks;
  // The pen is still in reverse after D, so the 76 blanks of columns 5 to 80 need no attribute
  // bytes. They count on the picture left by the first frame.
  for (int col = 5; col <= 80; ++col) blanks.cells.push_back({col, 1, A(' '), light});
  blanks.cursorCol = 1;
  const std::string bytes = EncodeFrame(blanks, p, caps);
  EXPECT_EQ(bytes.find("\x1b[K"), std::string::npos);
  // After the last column the cursor is addressed.
  EXPECT_EQ(bytes, std::string(76, ' ') + "\x1b[1;1H");
}

// Eight colours: bright text is bold on the base colour; a step from bold back costs a reset.
TEST(TerminalOutput, EightColoursBrightTextInBold) {
  const OutputCaps caps = AnsiOutputCaps(ColorMode::Eight);
  TerminalPicture p = ClearedPicture(ColorMode::Eight);
  Frame f;
  f.cells = {{1, 1, A('E'), LookFor(0x0E, ColorMode::Eight)}, {2, 1, A('U'), LookFor(0x06, ColorMode::Eight)}};
  f.cursorCol = 3;
  // The reset that ends bold also drops the colours, so 33;40 is sent again though neither colour
  // changed.
  EXPECT_EQ(EncodeFrame(f, p, caps), "\x1b[1;33;40mE\x1b(B\x1b[0;33;40mU");
}

TEST(TerminalOutput, BlanksAlikeOnlyOnTheSameBackground) {
  const Paint blueBlank{U(' '), kBlankBlue}, listBlank{U(' '), kGreyOnBlue}, greyBlank{U(' '), kBlueOnGrey};
  EXPECT_TRUE(SameOnScreen(blueBlank, listBlank, ColorMode::Sixteen));
  EXPECT_FALSE(SameOnScreen(blueBlank, greyBlank, ColorMode::Sixteen));
  EXPECT_FALSE(SameOnScreen(Paint{U('A'), kGreyOnBlue}, Paint{U('A'), kRedOnBlue}, ColorMode::Sixteen));
  // Bold shows nothing on a blank, but reverse does, as the next check demands.
  EXPECT_TRUE(SameOnScreen(Paint{A(' '), LookFor(0x07, ColorMode::Mono)}, Paint{A(' '), LookFor(0x0F, ColorMode::Mono)},
                           ColorMode::Mono));
  EXPECT_FALSE(SameOnScreen(Paint{A(' '), LookFor(0x07, ColorMode::Mono)}, Paint{A(' '), LookFor(0x70, ColorMode::Mono)},
                            ColorMode::Mono));
  // The cleared screen's default background is no PC colour.
  EXPECT_FALSE(SameOnScreen(ClearedPicture(ColorMode::Sixteen).cells[0], Paint{U(' '), LookFor(0x07, ColorMode::Sixteen)},
                            ColorMode::Sixteen));
}

// A model of an ECMA-48 terminal with am and xenl: the cursor waits to wrap after the last column,
// an erase fills with the pen's background where bce holds, a tab goes to the next stop (or the last
// column), SO/SI and ESC ( 0 / ESC ( B shift the line-drawing set in and out.
struct ModelCell {
  // A colour of -1 is the terminal's default. Others are the SGR numbers from 0, with 8 to 15 for
  // the bright ones.
  std::string glyph = " ";
  int fg = -1, bg = -1;
  bool bold = false, reverse = false;
};
// Carries out the encoder's bytes independently of its picture, so a wrong belief in the picture
// shows up as a difference. Positions count from 0 here, while frames count from 1.
struct ModelTerminal {
  ModelCell cells[kScreenRows][kScreenCols];
  int x = 0, y = 0, fg = -1, bg = -1;
  bool wrapPending = false, bold = false, reverse = false, acs = false, bce = true;
  std::array<bool, kScreenCols + 1> tabStop{};
  std::string unknown;  // sequences the model does not know

  void Put(const std::string& glyph) {
    // The wrap happens when the next glyph arrives, not when column 80 is filled. In the bottom
    // row y stays put: the model does not scroll.
    if (wrapPending) {
      x = 0;
      y = std::min(y + 1, kScreenRows - 1);
      wrapPending = false;
    }
    cells[y][x] = {glyph, fg, bg, bold, reverse};
    if (x == kScreenCols - 1) wrapPending = true;
    else ++x;
  }
  // Keeps just the background, as Shows expects of blanks, and leaves the cursor alone.
  void Erase(int col) { cells[y][col] = {" ", -1, bce ? bg : -1, false, false}; }
  void Sgr(const std::string& params) {
    // Starting with one zero makes an empty parameter list (ESC[m) a reset. "0;34;47" gives 0, 34,
    // 47, applied in that order, so the reset cannot undo the colours after it.
    std::vector<int> values(1, 0);
    for (char c : params)
      if (c == ';') values.push_back(0);
      else values.back() = values.back() * 10 + (c - '0');
    for (int v : values) {
      if (v == 0) fg = bg = -1, bold = reverse = false;
      else if (v == 1) bold = true;
      else if (v == 7) reverse = true;
      else if (v >= 30 && v <= 37) fg = v - 30;
      else if (v >= 40 && v <= 47) bg = v - 40;
      else if (v >= 90 && v <= 97) fg = v - 90 + 8;
      else if (v >= 100 && v <= 107) bg = v - 100 + 8;
      else unknown += "SGR " + std::to_string(v) + " ";
    }
  }
  void Feed(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
      const unsigned char b = static_cast<unsigned char>(s[i]);
      if (b == 0x1b && i + 2 < s.size() && s[i + 1] == '(') {
        acs = s[i + 2] == '0';
        i += 3;
      } else if (b == 0x1b && i + 1 < s.size() && s[i + 1] == '[') {
        size_t j = i + 2;
        std::string params;
        while (j < s.size() && !(s[j] >= 0x40 && s[j] <= 0x7e)) params += s[j++];
        if (j >= s.size()) break;
        const char final = s[j];
        i = j + 1;
        // A missing count means one: ESC[C moves a single column.
        const int n = params.empty() ? 1 : std::atoi(params.c_str());
        // A colour change leaves a waiting wrap in place; other CSI sequences end it.
        if (final != 'm') wrapPending = false;
        switch (final) {
          case 'm': Sgr(params); break;
          case 'H':
            y = std::atoi(params.c_str()) - 1;
            x = std::atoi(params.substr(params.find(';') + 1).c_str()) - 1;
            break;
          case 'G': x = n - 1; break;
          case 'd': y = n - 1; break;
          case 'C': x = std::min(kScreenCols - 1, x + n); break;
          case 'D': x = std::max(0, x - n); break;
          case 'A': y = std::max(0, y - n); break;
          case 'B': y = std::min(kScreenRows - 1, y + n); break;
          case 'X': for (int k = x; k < std::min(kScreenCols, x + n); ++k) Erase(k); break;
          case 'K': for (int k = x; k < kScreenCols; ++k) Erase(k); break;
          default: unknown += std::string("CSI ") + final + " ";
        }
      } else if (b == '\r' || b == '\b' || b == '\n' || b == '\t') {
        if (b == '\r') x = 0;
        if (b == '\b') x = std::max(0, x - 1);
        if (b == '\n') y = std::min(y + 1, kScreenRows - 1);
        if (b == '\t') {
          // Column x + 1 is where the cursor stands, so the search starts at x + 2. From column 60
          // (x = 59) with the list's stops it ends at 64, x = 63. With no stop left, x ends at the
          // last column.
          int next = x + 2;
          while (next <= kScreenCols && !tabStop[static_cast<size_t>(next)]) ++next;
          x = std::min(next, kScreenCols) - 1;
        }
        wrapPending = false;
        ++i;
      } else if (b == 0x0e || b == 0x0f) {
        acs = b == 0x0e;
        ++i;
      } else if (b < 0x20 || b == 0x1b) {
        unknown += "control " + std::to_string(b) + " ";
        ++i;
      } else {
        // The first byte gives the length of the UTF-8 character: E2 95 90 starts with E2, so 3
        // bytes make one cell.
        const size_t len = b < 0x80 ? 1 : b < 0xe0 ? 2 : b < 0xf0 ? 3 : 4;
        std::string glyph = s.substr(i, len);
        // The prefix keeps a line-drawing q apart from the letter q, so a shift left on or off by
        // mistake is caught. Shows builds the same prefix.
        if (acs && len == 1 && b >= 0x5f && b <= 0x7e) glyph = "acs " + glyph;
        Put(glyph);
        i += len;
      }
    }
  }
};

// What a paint must look like on the model.
bool Shows(const ModelCell& cell, const Paint& want, const OutputCaps& caps) {
  const bool space = want.glyph.kind != GlyphKind::Acs && want.glyph.code == U' ';
  std::string glyph = GlyphBytes(want.glyph, caps, true);
  if (want.glyph.kind == GlyphKind::Acs && !caps.smacs.empty()) glyph = "acs " + glyph;
  if (caps.colors == ColorMode::Mono)
    return space ? cell.glyph == " " && cell.reverse == want.look.reverse
                 : cell.glyph == glyph && cell.bold == want.look.bold && cell.reverse == want.look.reverse;
  int fg = -1, bg = -1;
  // A negative pair means the default colours, -1 in the model. Otherwise the pair is background *
  // d + text: 23 with 16 colours is text 7 on background 1.
  if (want.look.pair >= 0) {
    const int d = caps.colors == ColorMode::Sixteen ? 16 : 8;
    fg = CursesColor(want.look.pair % d, caps.colors);
    bg = CursesColor(want.look.pair / d, caps.colors);
  }
  // The text colour and bold are left out for a blank, because the encoder may draw it with any
  // pen of the same background.
  if (space) return cell.glyph == " " && cell.bg == bg && !cell.reverse;
  return cell.glyph == glyph && cell.fg == fg && cell.bg == bg && cell.bold == want.look.bold &&
         cell.reverse == want.look.reverse;
}

// adjust changes the default caps for its colour mode, to make one kind of terminal.
struct ModelCase {
  const char* what;
  ColorMode colors;
  std::function<void(OutputCaps&)> adjust;
};

// Frames of random cells in the logger's colours, one on top of the other: after each the model
// terminal shows every cell as the frames put it and its cursor stands where the frame says, for
// each kind of terminal the encoder has choices on.
TEST(TerminalOutput, EveryFrameLeavesTheTerminalShowingIt) {
  const ModelCase kModels[] = {
      {"16 colours, bce, ECH", ColorMode::Sixteen, [](OutputCaps&) {}},
      {"16 colours, tabs at the list's columns", ColorMode::Sixteen, [](OutputCaps& c) { ListTabs(c); }},
      {"16 colours, no bce, no ECH", ColorMode::Sixteen,
       [](OutputCaps& c) {
         // With neither erase by count nor background fill, coloured blanks have to be written
         // out.
         c.bce = false;
         for (std::string& e : c.ech) e.clear();
       }},
      {"8 colours, the line-drawing set by SO, reset by sgr0", ColorMode::Eight,
       [](OutputCaps& c) {
         // This sgr0 holds the shift-out itself, so after a reset the encoder must count the set
         // as left.
         c.smacs = "\x0e", c.rmacs = "\x0f", c.sgr0 = "\x1b[m\x0f", c.bce = false;
         ListTabs(c);
       }},
      {"monochrome, SO, a reset that leaves the set shifted in", ColorMode::Mono,
       [](OutputCaps& c) { c.smacs = "\x0e", c.rmacs = "\x0f", c.sgr0 = "\x1b[m", c.sgr0EndsAcs = false; }},
      {"monochrome, no column or row addressing, no ECH", ColorMode::Mono,
       [](OutputCaps& c) {
         for (std::string& e : c.ech) e.clear();
         for (std::string& e : c.hpa) e.clear();
         for (std::string& e : c.vpa) e.clear();
       }},
      {"no line-drawing set: stand-ins", ColorMode::Eight, [](OutputCaps& c) { c.smacs.clear(), c.rmacs.clear(); }},
  };
  constexpr uint8_t kAttrs[] = {0x17, 0x1C, 0x71, 0x11, 0x07, 0x0F, 0x1E, 0x4F, 0x00, 0x70, 0x30, 0x3B};
  constexpr Glyph kGlyphs[] = {A(' '), A('D'), A('L'), L('q'), L('x'), U(U'═')};
  for (const ModelCase& m : kModels) {
    OutputCaps caps = AnsiOutputCaps(m.colors);
    m.adjust(caps);
    // The fixed seed gives the same frames on each run and for each model, so a failure can be
    // repeated.
    std::mt19937 random(1);
    for (int run = 0; run < 40; ++run) {
      TerminalPicture picture = ClearedPicture(m.colors);
      ModelTerminal terminal;
      // In monochrome there is no background colour to fill with, whatever the caps say.
      terminal.bce = caps.bce && m.colors != ColorMode::Mono;
      if (!caps.ht.empty()) terminal.tabStop = caps.tabStop;
      // Starts as the cleared screen and gathers the cells of a run's 30 frames, so cells a later
      // frame leaves out are still checked.
      std::array<Paint, kScreenCols * kScreenRows> want = picture.cells;
      for (int frameNo = 0; frameNo < 30; ++frameNo) {
        Frame f;
        int row = 1 + static_cast<int>(random() % kScreenRows), col = 1 + static_cast<int>(random() % kScreenCols);
        // From 0 to 59 cells; with 0 the frame does nothing but place the cursor.
        for (int k = static_cast<int>(random() % 60); k > 0; --k) {
          // One cell in four jumps to a new place. The others carry on along the row, which gives
          // the encoder runs to shorten.
          if (random() % 4 == 0) {
            row = 1 + static_cast<int>(random() % kScreenRows);
            col = 1 + static_cast<int>(random() % kScreenCols);
          }
          const CellLook look = LookFor(kAttrs[random() % std::size(kAttrs)], m.colors);
          // A look that shows nothing gets a space, so that the model is not asked to tell an
          // invisible letter from a blank.
          const Glyph glyph = look.blank ? A(' ') : kGlyphs[random() % std::size(kGlyphs)];
          f.cells.push_back({col, row, glyph, look});
          // A place hit twice in one frame must end up with the later cell.
          want[static_cast<size_t>((row - 1) * kScreenCols + col - 1)] = {glyph, look};
          // Past column 80 the run goes on in the next row, and from the bottom row back to row 1.
          if (++col > kScreenCols) col = 1, row = row % kScreenRows + 1;
        }
        f.cursorCol = 1 + static_cast<int>(random() % kScreenCols);
        f.cursorRow = 1 + static_cast<int>(random() % kScreenRows);
        terminal.Feed(EncodeFrame(f, picture, caps));
        // ASSERT stops the test at the first difference, as later frames build on the same
        // terminal and picture.
        ASSERT_EQ(terminal.unknown, "") << m.what;
        ASSERT_EQ(terminal.x + 1, f.cursorCol) << m.what << ", run " << run << ", frame " << frameNo;
        ASSERT_EQ(terminal.y + 1, f.cursorRow) << m.what << ", run " << run << ", frame " << frameNo;
        for (int i = 0; i < kScreenCols * kScreenRows; ++i)
          ASSERT_TRUE(Shows(terminal.cells[i / kScreenCols][i % kScreenCols], want[static_cast<size_t>(i)], caps))
              << m.what << ", run " << run << ", frame " << frameNo << ": column " << i % kScreenCols + 1 << ", row "
              << i / kScreenCols + 1 << " shows '" << terminal.cells[i / kScreenCols][i % kScreenCols].glyph << "'";
      }
    }
  }
}

}  // namespace
}  // namespace euhfc
