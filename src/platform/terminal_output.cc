/*
 * Turns a frame of wanted cells into the bytes that take a terminal from the state held in a
 * TerminalPicture to the state wanted. EncodeFrame lays the frame's cells over a copy of the
 * picture, and Encoder walks the touched rows, choosing short moves, pen changes, charset switches
 * and erases for the cells that differ. The picture is updated as bytes are appended, so it stays
 * true only if the returned bytes reach the terminal complete and in order. A picture starts from
 * ClearedPicture, and OutputCaps supplies the sequences, where an empty string means that the
 * terminal has none.
 */
#include "platform/terminal_output.h"

#include <algorithm>
#include <memory>
#include <string_view>

namespace euhfc {

namespace {

constexpr int kCells = kScreenCols * kScreenRows;

// Columns and rows count from 1, so (1,1) is cell 0 and, at 80 columns, (3,2) is cell 82. Nothing
// is range-checked here: column 0 would land on the last cell of the row above.
int Index(int col, int row) { return (row - 1) * kScreenCols + (col - 1); }

bool IsSpace(const Glyph& g) { return g.kind != GlyphKind::Acs && g.code == U' '; }

// The background a look shows: a PC background (0-7), or -1 for the terminal's own default.
int Background(const CellLook& look, ColorMode colors) {
  // A pair holds background times the number of text colours, plus text: with sixteen text colours
  // pair 31 is text 15 on background 1. Mono has no colours, so reverse video serves as the second
  // background.
  switch (colors) {
    case ColorMode::Sixteen: return look.pair < 0 ? -1 : look.pair / 16;
    case ColorMode::Eight: return look.pair < 0 ? -1 : look.pair / 8;
    case ColorMode::Mono: return look.reverse ? 1 : 0;
  }
  return -1;
}

// The terminal colour numbers of a look's pair (text, background); -1 for the default.
int TextColour(const CellLook& look, ColorMode colors) {
  // The remainder is the text colour and the quotient, in BackColour, the background; CursesColor
  // then gives the number that indexes setaf and setab.
  if (look.pair < 0 || colors == ColorMode::Mono) return -1;
  return colors == ColorMode::Sixteen ? CursesColor(look.pair % 16, colors) : CursesColor(look.pair % 8, colors);
}
int BackColour(const CellLook& look, ColorMode colors) {
  if (look.pair < 0 || colors == ColorMode::Mono) return -1;
  return colors == ColorMode::Sixteen ? CursesColor(look.pair / 16, colors) : CursesColor(look.pair / 8, colors);
}

// Plain stand-ins for the line-drawing letters on a terminal without that set.
char AsciiForAcs(char32_t letter) {
  switch (letter) {
    case 'q': return '-';
    case 'x': return '|';
    case '+': return '>';
    case ',': return '<';
    case '-': return '^';
    case '.': return 'v';
    case '0': case 'a': case 'g': case 'h': return '#';
    case 'f': return '\'';
    case 'y': return '<';
    case 'z': return '>';
    case '{': return '*';
    case '}': return 'f';
    case '~': return 'o';
    default: return '+';  // corners, tees and crossings, the diamond
  }
}

// The bound on the code is tested before it indexes acs. Rewritable, Put and GlyphBytes share this
// test, so the charset switched to and the byte sent always agree.
bool UsesAcs(const Glyph& g, const OutputCaps& caps) {
  return g.kind == GlyphKind::Acs && !caps.smacs.empty() && g.code < 128 && caps.acs[g.code] != 0;
}

// The usual one to four byte forms: U+2500 becomes E2 94 80.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// One SGR (ESC [ digits and semicolons m) and its parameters.
bool SgrParameters(std::string_view s, std::string_view* params) {
  // The shortest match is ESC [ m, with empty parameters. Anything but digits and semicolons is
  // refused, so such a sequence passes through JoinSgr unmerged. The result is a view into s and
  // lives no longer than it.
  if (s.size() < 3 || s[0] != '\x1b' || s[1] != '[' || s.back() != 'm') return false;
  std::string_view p = s.substr(2, s.size() - 3);
  for (char c : p)
    if (!(c == ';' || (c >= '0' && c <= '9'))) return false;
  *params = p;
  return true;
}

// Splits sequences into escape sequences and single bytes, and joins neighbouring SGRs into one:
// ESC [ 1 m ESC [ 3 7 m ESC [ 4 4 m is ESC [ 1 ; 3 7 ; 4 4 m.
std::string JoinSgr(const std::vector<std::string_view>& pieces) {
  std::vector<std::string_view> tokens;
  for (std::string_view p : pieces) {
    size_t i = 0;
    while (i < p.size()) {
      size_t end = i + 1;
      if (p[i] == '\x1b' && i + 1 < p.size()) {
        // A control sequence runs up to its final byte, 0x40 to 0x7E; one that is cut short ends
        // with the piece, which is what the min is for.
        if (p[i + 1] == '[') {
          end = i + 2;
          while (end < p.size() && !(p[end] >= 0x40 && p[end] <= 0x7E)) ++end;
          end = std::min(end + 1, p.size());
        } else {
          // Other escapes take intermediate bytes 0x20 to 0x2F and then one final byte, so ESC ( B
          // is a single token.
          end = i + 1;
          while (end < p.size() && p[end] >= 0x20 && p[end] <= 0x2F) ++end;
          end = std::min(end + 1, p.size());
        }
      }
      tokens.push_back(p.substr(i, end - i));
      i = end;
    }
  }
  std::string out;
  std::vector<std::string_view> run;  // neighbouring SGRs' parameters
  auto flush = [&] {
    if (run.size() == 1) {
      out += "\x1b[";
      out += run[0];
      out += 'm';
    } else if (run.size() > 1) {
      out += "\x1b[";
      for (size_t i = 0; i < run.size(); ++i) {
        if (i > 0) out += ';';
        // An empty parameter list means reset, so it is spelled out as 0 when joined: ESC [ m and
        // ESC [ 1 m become ESC [ 0 ; 1 m.
        out += run[i].empty() ? std::string_view("0") : run[i];
      }
      out += 'm';
    }
    run.clear();
  };
  for (std::string_view t : tokens) {
    std::string_view params;
    if (SgrParameters(t, &params)) {
      run.push_back(params);
    } else {
      // The SGRs gathered so far must go out before any other token, or the order of the effects
      // would change.
      flush();
      out += t;
    }
  }
  flush();
  return out;
}

// The bytes that turn the pen from what the picture says into look; *reset when they begin with sgr0.
std::string PenBytes(const TerminalPicture& p, const CellLook& to, const OutputCaps& caps, bool* reset) {
  const int fg = TextColour(to, caps.colors), bg = BackColour(to, caps.colors);
  const bool colour = caps.colors != ColorMode::Mono;
  // The full route works from any pen, known or not: the reset comes first because it would wipe
  // out whatever was set before it.
  std::vector<std::string_view> full = {caps.sgr0};
  if (to.bold) full.push_back(caps.bold);
  if (to.reverse) full.push_back(caps.rev);
  if (colour && fg >= 0) full.push_back(caps.setaf[fg]);
  if (colour && bg >= 0) full.push_back(caps.setab[bg]);
  std::string best = JoinSgr(full);
  *reset = true;
  const CellLook& from = p.pen;
  // Bold and reverse are turned off only by the reset, so the short route is open only when
  // neither has to go. From terminal colours 7 on 0 to 7 on 4, AnsiOutputCaps needs 5 bytes this
  // way (ESC [ 4 4 m) against 13 for the full route.
  if (p.penKnown && !(from.bold && !to.bold) && !(from.reverse && !to.reverse)) {
    std::vector<std::string_view> step;
    if (to.bold && !from.bold) step.push_back(caps.bold);
    if (to.reverse && !from.reverse) step.push_back(caps.rev);
    const int fromFg = TextColour(from, caps.colors), fromBg = BackColour(from, caps.colors);
    if (colour && fg != fromFg) step.push_back(fg >= 0 ? std::string_view(caps.setaf[fg]) : std::string_view{});
    if (colour && bg != fromBg) step.push_back(bg >= 0 ? std::string_view(caps.setab[bg]) : std::string_view{});
    // A step back to the default colours has no single sequence here: only the reset gives them.
    const bool possible = !(colour && ((fg != fromFg && fg < 0) || (bg != fromBg && bg < 0)));
    if (possible) {
      std::string s = JoinSgr(step);
      // A tie goes to the step, which leaves the charset alone. The step may even be empty, as in
      // Mono when two looks differ only in their pair.
      if (s.size() <= best.size()) {
        best = std::move(s);
        *reset = false;
      }
    }
  }
  return best;
}

// Holds references, so picture, capabilities and target must outlive it. Whatever appends to out
// also records the effect in p, since later choices are made from p.
struct Encoder {
  TerminalPicture& p;
  const OutputCaps& caps;
  const std::array<Paint, kCells>& target;
  std::string out;

  void SetPen(const CellLook& look) {
    if (p.penKnown && p.pen == look) return;
    bool reset = false;
    std::string bytes = PenBytes(p, look, caps, &reset);
    // Where the reset also leaves the line-drawing set, the picture must say so, or SetAcs would
    // skip a switch that is needed. This is also why Put sets the pen before the charset.
    if (reset && caps.sgr0EndsAcs) p.acs = 0;
    out += bytes;
    p.pen = look;
    p.penKnown = true;
  }

  void SetAcs(bool on) {
    if (caps.smacs.empty()) return;
    // A recorded state other than 0 or 1 matches neither, so the switch is then sent.
    if (p.acs == (on ? 1 : 0)) return;
    out += on ? caps.smacs : caps.rmacs;
    p.acs = on ? 1 : 0;
  }

  // A cell may be written again as it is with the pen as it stands (to move the cursor over it).
  bool Rewritable(const Paint& shown, const Paint& want) const {
    // The cell must already show what is wanted, since writing it again must change nothing. A
    // blank needs only a matching background; other glyphs need the exact pen, and both need the
    // charset that is active now.
    if (!SameOnScreen(shown, want, caps.colors) || !p.penKnown) return false;
    const bool acsGlyph = UsesAcs(want.glyph, caps);
    if (!caps.smacs.empty() && p.acs != (acsGlyph ? 1 : 0)) return false;
    if (IsSpace(want.glyph)) return Background(p.pen, caps.colors) == Background(want.look, caps.colors);
    return want.look == p.pen;
  }

  // The cheapest way along row from column c0 to c (the row's cells as the picture shows them).
  std::string Horizontal(int row, int c0, int c) const {
    // Empty means either no move or no way to make it; MoveTo tells the two apart by comparing
    // columns.
    if (c0 == c) return {};
    std::string best = caps.hpa[c];
    auto consider = [&](std::string s) {
      if (!s.empty() && (best.empty() || s.size() < best.size())) best = std::move(s);
    };
    auto repeat = [](const std::string& s, int n) {
      if (s.empty() || n > 8) return std::string{};
      std::string r;
      for (int i = 0; i < n; ++i) r += s;
      return r;
    };
    // Costs one byte per plain cell, often less than an escape sequence. It gives up past 8 bytes
    // or at the first cell that cannot be rewritten.
    auto over = [&](int from) {  // writing the cells from..c-1 again
      std::string s;
      for (int col = from; col < c; ++col) {
        const Paint& shown = p.cells[Index(col, row)];
        if (!Rewritable(shown, target[Index(col, row)])) return std::string{};
        s += GlyphBytes(shown.glyph, caps, p.acs == 1);
        if (s.size() > 8) return std::string{};
      }
      return s;
    };
    if (c > c0) {
      consider(caps.cuf[c - c0]);
      consider(repeat(caps.cuf1, c - c0));
      consider(over(c0));
      consider(Tabs(c0, c, over));
    } else {
      consider(caps.cub[c0 - c]);
      consider(repeat(caps.cub1, c0 - c));
    }
    // A carriage return restarts from column 1. From column 40 to 3 with AnsiOutputCaps, hpa takes
    // 4 bytes, but the return plus two rewritable ASCII cells takes 3.
    if (!caps.cr.empty()) {
      if (c == 1) {
        consider(caps.cr);
      } else {
        std::string tail = caps.cuf[c - 1];
        std::string o = over(1);
        if (!o.empty() && (tail.empty() || o.size() < tail.size())) tail = o;
        std::string tabs = Tabs(1, c, over);
        if (!tabs.empty() && (tail.empty() || tabs.size() < tail.size())) tail = tabs;
        if (!tail.empty()) consider(caps.cr + tail);
      }
    }
    return best;
  }

  // Tabs from c0 towards c (at most a few), then the rest as a move right or the cells written again.
  template <typename Over>
  std::string Tabs(int c0, int c, const Over& over) const {
    // With stops at 9 and 17, going from 1 to 12 takes one tab to 9 and then three columns more;
    // the stop at 17 overshoots and ends the search.
    if (caps.ht.empty()) return {};
    std::string best, tabs;
    int at = c0;
    for (int k = 0; k < 4 && at < c; ++k) {
      // Past the last stop a tab goes to the terminal's right edge, which may lie beyond column 80.
      int next = at + 1;
      while (next <= kScreenCols && !caps.tabStop[static_cast<size_t>(next)]) ++next;
      if (next > c) break;
      tabs += caps.ht;
      at = next;
      std::string s = tabs;
      if (at < c) {
        std::string rest = caps.cuf[c - at];
        std::string o = over(at);
        if (!o.empty() && (rest.empty() || o.size() < rest.size())) rest = o;
        // No way on from this stop, but a later one may lie exactly on the target.
        if (rest.empty()) continue;
        s += rest;
      }
      if (best.empty() || s.size() < best.size()) best = s;
    }
    return best;
  }

  // Every sequence used here must keep the column, because MoveTo works out the horizontal part
  // from the old one.
  std::string Vertical(int r0, int r) const {
    if (r0 == r) return {};
    std::string best = caps.vpa[r];
    auto consider = [&](std::string s) {
      if (!s.empty() && (best.empty() || s.size() < best.size())) best = std::move(s);
    };
    const int n = r > r0 ? r - r0 : r0 - r;
    const std::string& one = r > r0 ? caps.cud1 : caps.cuu1;
    if (!one.empty() && n <= 8) {
      std::string s;
      for (int i = 0; i < n; ++i) s += one;
      consider(s);
    }
    consider(r > r0 ? caps.cud[n] : caps.cuu[n]);
    return best;
  }

  void MoveTo(int col, int row) {
    if (p.col == col && p.row == row) return;
    std::string best = caps.cup[Index(col, row)];
    // Column or row 0 marks an unknown position, from which only the absolute move is valid.
    if (p.col > 0 && p.row > 0) {
      std::string v = Vertical(p.row, row);
      const bool vOk = p.row == row || !v.empty();
      std::string h = Horizontal(row, p.col, col);
      const bool hOk = p.col == col || !h.empty();
      // The vertical part goes first because Horizontal may rewrite cells of the destination row.
      // From (10,5) to (1,6) with AnsiOutputCaps, a newline and a return take 2 bytes against 6
      // for cup.
      if (vOk && hOk && v.size() + h.size() < best.size()) {
        // Overwritten cells were drawn with the pen as it is: the picture keeps them as they were.
        best = v + h;
      }
    }
    out += best;
    p.col = col;
    p.row = row;
  }

  void Put(int col, int row, const Paint& want) {
    MoveTo(col, row);
    Paint& shown = p.cells[Index(col, row)];
    if (IsSpace(want.glyph) && p.penKnown && Background(p.pen, caps.colors) == Background(want.look, caps.colors) &&
        p.pen.pair >= 0) {
      // The pen actually used is recorded, not the wanted look; SameOnScreen still counts the two
      // blanks as equal.
      shown = {want.glyph, p.pen};  // a blank needs only its background
    } else {
      SetPen(want.look);
      shown = want;
    }
    SetAcs(UsesAcs(want.glyph, caps));
    out += GlyphBytes(want.glyph, caps, p.acs == 1);
    // After the last column the terminal waits to wrap: where the cursor is then differs.
    if (col == kScreenCols) {
      // Zero makes the next MoveTo use the absolute position.
      p.col = 0;
      p.row = 0;
    } else {
      p.col = col + 1;
    }
  }

  // An erase can draw the blank look: the pen gives the background (bce) or the default is it.
  bool ErasesTo(const CellLook& blank) const {
    // In Mono an erase is taken to leave plain blanks, so reversed ones are written as spaces.
    // With colours the erase must fill with the pen's background, and a blank without a pair is
    // written out too.
    if (caps.colors == ColorMode::Mono) return !blank.reverse;
    return caps.bce && blank.pair >= 0;
  }

  // Erases from col: to the end of the row or count cells. The pen is set to the blank's look.
  void Erase(int col, int row, int count, const Paint& blank) {
    MoveTo(col, row);
    if (!(p.penKnown && Background(p.pen, caps.colors) == Background(blank.look, caps.colors) && !p.pen.reverse &&
          (caps.colors == ColorMode::Mono || p.pen.pair >= 0)))
      SetPen(blank.look);
    // Row has already checked that the chosen sequence exists. Neither one moves the cursor, so
    // p.col stays as it is.
    out += count < 0 ? caps.el : caps.ech[count];
    const int end = count < 0 ? kScreenCols : col + count - 1;
    for (int c = col; c <= end; ++c) p.cells[Index(c, row)] = {blank.glyph, p.pen};
  }

  void Row(int row) {
    int col = 1;
    while (col <= kScreenCols) {
      const int i = Index(col, row);
      if (SameOnScreen(p.cells[i], target[i], caps.colors)) {
        ++col;
        continue;
      }
      const Paint& want = target[i];
      if (IsSpace(want.glyph) && ErasesTo(want.look)) {
        // The run of blanks on the same background from here, and how many of them must change.
        int end = col, changed = 0;
        const int bg = Background(want.look, caps.colors);
        while (end <= kScreenCols && IsSpace(target[Index(end, row)].glyph) &&
               Background(target[Index(end, row)].look, caps.colors) == bg) {
          // Each changed blank would cost about one byte to write, so this count is the price an
          // erase has to beat.
          if (!SameOnScreen(p.cells[Index(end, row)], target[Index(end, row)], caps.colors)) ++changed;
          ++end;
        }
        const int run = end - col;
        const bool toRowEnd = end > kScreenCols;
        // Erasing to the end of the row is allowed only where the terminal's row stops at the
        // screen's last column; on a wider one it would also clear cells beyond it.
        if (toRowEnd && caps.rowEndsAtScreen && !caps.el.empty() &&
            caps.el.size() < static_cast<size_t>(changed)) {
          Erase(col, row, -1, want);
          return;
        }
        // The move past the run is part of the price, as ech leaves the cursor at its start. With
        // AnsiOutputCaps 11 changed blanks cost 10 bytes and are erased, while 10 are written as
        // spaces.
        if ((!toRowEnd || !caps.rowEndsAtScreen) && !caps.ech[run].empty() && !caps.cuf[run].empty() &&
            caps.ech[run].size() + caps.cuf[run].size() < static_cast<size_t>(changed)) {
          Erase(col, row, run, want);
          col = end;
          continue;
        }
      }
      // Writing the bottom right cell can scroll some terminals. When it is skipped its picture
      // entry stays unchanged, so the cell still counts as different.
      if (!(col == kScreenCols && row == kScreenRows && !caps.lastCellSafe)) Put(col, row, want);
      ++col;
    }
  }
};

}  // namespace

// Text colour and bold do not show on a blank: with sixteen colours, blanks of pairs 16 and 31
// both have background 1 and match.
bool SameOnScreen(const Paint& a, const Paint& b, ColorMode colors) {
  if (IsSpace(a.glyph) && IsSpace(b.glyph)) return Background(a.look, colors) == Background(b.look, colors);
  return a.glyph == b.glyph && a.look == b.look;
}

// Valid only for a terminal just cleared, with attributes reset, the cursor at the top left and
// line drawing off.
TerminalPicture ClearedPicture(ColorMode colors) {
  TerminalPicture p;
  CellLook cleared;
  // With colours, -1 equals no real background, so even a blank on background 0 is drawn after a
  // clear. In Mono a plain blank already matches.
  cleared.pair = colors == ColorMode::Mono ? 0 : -1;
  for (Paint& c : p.cells) c = {Glyph{GlyphKind::Ascii, U' '}, cleared};
  p.col = 1;
  p.row = 1;
  p.penKnown = true;
  p.pen = cleared;
  p.acs = 0;
  return p;
}

std::string GlyphBytes(const Glyph& glyph, const OutputCaps& caps, bool inAcs) {
  std::string out;
  switch (glyph.kind) {
    case GlyphKind::Unicode: AppendUtf8(out, glyph.code); break;
    case GlyphKind::Ascii: out += static_cast<char>(glyph.code); break;
    case GlyphKind::Acs:
      if (inAcs && UsesAcs(glyph, caps)) out += caps.acs[glyph.code];
      else out += AsciiForAcs(glyph.code);
      break;
  }
  return out;
}

std::string EncodeFrame(const Frame& frame, TerminalPicture& picture, const OutputCaps& caps) {
  // Starting from the picture makes cells the frame does not name equal to what is shown, so they
  // cost nothing. If a cell is named twice, the later entry wins.
  auto target = std::make_unique<std::array<Paint, kCells>>(picture.cells);
  uint32_t rows = 0;
  for (const DrawCell& c : frame.cells) {
    if (c.col < 1 || c.col > kScreenCols || c.row < 1 || c.row > kScreenRows) continue;
    (*target)[Index(c.col, c.row)] = {c.glyph, c.look};
    // One bit per row, so row 25 sets bit 24; the mask has room for 32 rows at most.
    rows |= uint32_t{1} << (c.row - 1);
  }
  Encoder e{picture, caps, *target, {}};
  for (int row = 1; row <= kScreenRows; ++row)
    if (rows & (uint32_t{1} << (row - 1))) e.Row(row);
  // Comes last, since drawing moves the cursor. It applies even when no cell changed, and the
  // result is empty if the cursor is already there.
  e.MoveTo(std::clamp(frame.cursorCol, 1, kScreenCols), std::clamp(frame.cursorRow, 1, kScreenRows));
  return std::move(e.out);
}

// A fixed set of ANSI sequences that needs no terminal description. It leaves ht, tabStop and
// rowEndsAtScreen at their defaults.
OutputCaps AnsiOutputCaps(ColorMode colors) {
  OutputCaps c;
  c.colors = colors;
  c.bce = true;
  c.lastCellSafe = true;
  c.sgr0EndsAcs = true;
  c.cr = "\r";
  c.cub1 = "\b";
  c.cuf1 = "\x1b[C";
  c.cuu1 = "\x1b[A";
  c.cud1 = "\n";
  c.el = "\x1b[K";
  // The first half returns to the ASCII charset, which is what sgr0EndsAcs promises above; the two
  // must change together.
  c.sgr0 = "\x1b(B\x1b[m";
  c.bold = "\x1b[1m";
  c.rev = "\x1b[7m";
  c.smacs = "\x1b(0";
  c.rmacs = "\x1b(B";
  for (int i = 0; i < 16; ++i) {
    // Colours 0-7 use 30-37 and 40-47, and 8-15 use 90-97 and 100-107, so colour 9 gives 91 and
    // 101.
    c.setaf[i] = "\x1b[" + std::to_string(i < 8 ? 30 + i : 90 + i - 8) + "m";
    c.setab[i] = "\x1b[" + std::to_string(i < 8 ? 40 + i : 100 + i - 8) + "m";
  }
  if (colors == ColorMode::Eight)
    for (int i = 8; i < 16; ++i) c.setaf[i] = c.setab[i] = "";
  c.cup.resize(kCells);
  for (int row = 1; row <= kScreenRows; ++row)
    for (int col = 1; col <= kScreenCols; ++col)
      c.cup[Index(col, row)] = "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H";
  // Entry 0 is not filled in; Horizontal returns early when there is no distance to cover, so it
  // does not ask for it.
  for (int n = 1; n <= kScreenCols; ++n) {
    c.hpa[n] = "\x1b[" + std::to_string(n) + "G";
    c.cuf[n] = "\x1b[" + std::to_string(n) + "C";
    c.cub[n] = "\x1b[" + std::to_string(n) + "D";
    c.ech[n] = "\x1b[" + std::to_string(n) + "X";
  }
  for (int n = 1; n <= kScreenRows; ++n) {
    c.vpa[n] = "\x1b[" + std::to_string(n) + "d";
    c.cuu[n] = "\x1b[" + std::to_string(n) + "A";
    c.cud[n] = "\x1b[" + std::to_string(n) + "B";
  }
  // Each listed letter stands for itself. Letters left out, such as those for arrows and '0', keep
  // no entry and are drawn by AsciiForAcs.
  for (char ch : std::string_view("`afgijklmnopqrstuvwxyz{|}~")) c.acs[static_cast<unsigned char>(ch)] = ch;
  return c;
}

}  // namespace euhfc
