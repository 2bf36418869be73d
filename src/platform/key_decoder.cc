#include "platform/key_decoder.h"

#include <algorithm>

#include "platform/glyphs.h"

namespace euhfc {

namespace {

constexpr char kEsc = '\x1b';

using TK = TermKey;

struct LiteralSequence {
  std::string_view bytes;
  TermKey key;
  uint8_t mods;
};

// What xterm, tmux/screen, rxvt and the Linux console send for the unmodified keys, and the modified
// forms that have no template below (rxvt's suffixes, the Linux console's shifted function keys).
constexpr LiteralSequence kLiterals[] = {
    // Cursor keys, normal and application mode.
    {"\x1b[A", TK::Up, 0}, {"\x1b[B", TK::Down, 0}, {"\x1b[C", TK::Right, 0}, {"\x1b[D", TK::Left, 0},
    {"\x1bOA", TK::Up, 0}, {"\x1bOB", TK::Down, 0}, {"\x1bOC", TK::Right, 0}, {"\x1bOD", TK::Left, 0},
    // Home and End: xterm, application mode, tmux/screen and the Linux console, rxvt.
    {"\x1b[H", TK::Home, 0}, {"\x1b[F", TK::End, 0}, {"\x1bOH", TK::Home, 0}, {"\x1bOF", TK::End, 0},
    {"\x1b[1~", TK::Home, 0}, {"\x1b[4~", TK::End, 0}, {"\x1b[7~", TK::Home, 0}, {"\x1b[8~", TK::End, 0},
    // Editing keys.
    {"\x1b[2~", TK::Ins, 0}, {"\x1b[3~", TK::Del, 0}, {"\x1b[5~", TK::PgUp, 0}, {"\x1b[6~", TK::PgDn, 0},
    {"\x1b[Z", TK::BackTab, 0},
    // F1-F4: xterm (SS3), the Linux console, rxvt and others.
    {"\x1bOP", TK::F1, 0}, {"\x1bOQ", TK::F2, 0}, {"\x1bOR", TK::F3, 0}, {"\x1bOS", TK::F4, 0},
    {"\x1b[[A", TK::F1, 0}, {"\x1b[[B", TK::F2, 0}, {"\x1b[[C", TK::F3, 0}, {"\x1b[[D", TK::F4, 0},
    {"\x1b[[E", TK::F5, 0},
    {"\x1b[11~", TK::F1, 0}, {"\x1b[12~", TK::F2, 0}, {"\x1b[13~", TK::F3, 0}, {"\x1b[14~", TK::F4, 0},
    // F5-F12.
    {"\x1b[15~", TK::F5, 0}, {"\x1b[17~", TK::F6, 0}, {"\x1b[18~", TK::F7, 0}, {"\x1b[19~", TK::F8, 0},
    {"\x1b[20~", TK::F9, 0}, {"\x1b[21~", TK::F10, 0}, {"\x1b[23~", TK::F11, 0}, {"\x1b[24~", TK::F12, 0},
    // The Linux console's Shift+F3..F10 (its Shift+F1/F2 send F11/F12).
    {"\x1b[25~", TK::F3, kModShift}, {"\x1b[26~", TK::F4, kModShift}, {"\x1b[28~", TK::F5, kModShift},
    {"\x1b[29~", TK::F6, kModShift}, {"\x1b[31~", TK::F7, kModShift}, {"\x1b[32~", TK::F8, kModShift},
    {"\x1b[33~", TK::F9, kModShift}, {"\x1b[34~", TK::F10, kModShift},
    // rxvt: Ctrl gives '^' and Shift '$' in place of '~'; Ctrl+arrows in SS3 lower case.
    {"\x1b[2^", TK::Ins, kModCtrl}, {"\x1b[3^", TK::Del, kModCtrl}, {"\x1b[5^", TK::PgUp, kModCtrl},
    {"\x1b[6^", TK::PgDn, kModCtrl}, {"\x1b[7^", TK::Home, kModCtrl}, {"\x1b[8^", TK::End, kModCtrl},
    {"\x1b[11^", TK::F1, kModCtrl}, {"\x1b[12^", TK::F2, kModCtrl},
    {"\x1b[2$", TK::Ins, kModShift}, {"\x1b[3$", TK::Del, kModShift},
    {"\x1bOa", TK::Up, kModCtrl}, {"\x1bOb", TK::Down, kModCtrl}, {"\x1bOc", TK::Right, kModCtrl},
    {"\x1bOd", TK::Left, kModCtrl},
};

struct ModifierTemplate {
  std::string_view pattern;  // '_' stands for xterm's modifier digit 2..8
  TermKey key;
};

// xterm's modified keys: the same key with ";m" before its final byte (and the older SS3 form).
constexpr ModifierTemplate kTemplates[] = {
    {"\x1b[1;_A", TK::Up},   {"\x1b[1;_B", TK::Down},  {"\x1b[1;_C", TK::Right}, {"\x1b[1;_D", TK::Left},
    {"\x1b[1;_H", TK::Home}, {"\x1b[1;_F", TK::End},   {"\x1b[1;_~", TK::Home},  {"\x1b[4;_~", TK::End},
    {"\x1b[2;_~", TK::Ins},  {"\x1b[3;_~", TK::Del},   {"\x1b[5;_~", TK::PgUp},  {"\x1b[6;_~", TK::PgDn},
    {"\x1b[1;_P", TK::F1},   {"\x1b[1;_Q", TK::F2},    {"\x1b[1;_R", TK::F3},    {"\x1b[1;_S", TK::F4},
    {"\x1bO_P", TK::F1},     {"\x1bO_Q", TK::F2},      {"\x1bO_R", TK::F3},      {"\x1bO_S", TK::F4},
    {"\x1b[11;_~", TK::F1},  {"\x1b[12;_~", TK::F2},   {"\x1b[13;_~", TK::F3},   {"\x1b[14;_~", TK::F4},
    {"\x1b[15;_~", TK::F5},  {"\x1b[17;_~", TK::F6},   {"\x1b[18;_~", TK::F7},   {"\x1b[19;_~", TK::F8},
    {"\x1b[20;_~", TK::F9},  {"\x1b[21;_~", TK::F10},  {"\x1b[23;_~", TK::F11},  {"\x1b[24;_~", TK::F12},
    {"\x1b[1;_Z", TK::BackTab},
};

// Stage 2: the PC's scan codes of a key, plain and with Shift, Ctrl, Alt (0: as plain).
struct PcCodes {
  TermKey key;
  uint8_t plain, shift, ctrl, alt;
};
constexpr PcCodes kPcCodes[] = {
    {TK::Up, 72, 0, 141, 152},    {TK::Down, 80, 0, 145, 160},  {TK::Left, 75, 0, 115, 155},
    {TK::Right, 77, 0, 116, 157}, {TK::Home, 71, 0, 119, 151},  {TK::End, 79, 0, 117, 159},
    {TK::PgUp, 73, 0, 132, 153},  {TK::PgDn, 81, 0, 118, 161},  {TK::Ins, 82, 0, 146, 162},
    {TK::Del, 83, 0, 147, 163},   {TK::BackTab, 15, 0, 0, 0},   {TK::F1, 59, 84, 94, 104},
    {TK::F2, 60, 85, 95, 105},    {TK::F3, 61, 86, 96, 106},    {TK::F4, 62, 87, 97, 107},
    {TK::F5, 63, 88, 98, 108},    {TK::F6, 64, 89, 99, 109},    {TK::F7, 65, 90, 100, 110},
    {TK::F8, 66, 91, 101, 111},   {TK::F9, 67, 92, 102, 112},   {TK::F10, 68, 93, 103, 113},
    {TK::F11, 133, 135, 137, 139}, {TK::F12, 134, 136, 138, 140},
};

// The 8-bit meta forms: the Latin-1 code points of Alt with a digit, a capital and a small letter.
struct MetaFormRange {
  char32_t first, last;
  char key;  // the character of the first
};
constexpr MetaFormRange kMetaFormRanges[] = {{0xB0, 0xB9, '0'}, {0xC1, 0xDA, 'A'}, {0xE1, 0xFA, 'a'}};

std::vector<SequenceEntry> BuildSequences() {
  std::vector<SequenceEntry> table;
  for (const LiteralSequence& l : kLiterals) table.push_back({std::string(l.bytes), l.key, l.mods});
  for (const ModifierTemplate& t : kTemplates) {
    for (int digit = 2; digit <= 8; ++digit) {
      std::string bytes(t.pattern);
      std::replace(bytes.begin(), bytes.end(), '_', static_cast<char>('0' + digit));
      table.push_back({bytes, t.key, static_cast<uint8_t>(digit - 1)});
    }
  }
  return table;
}

SequenceMatch Found(TermInput input, size_t length) { return {DecodeAnswer::Found, input, length}; }
SequenceMatch Partial() { return {DecodeAnswer::Partial, {}, 0}; }
SequenceMatch Dropped(size_t length) { return {DecodeAnswer::None, {}, length}; }

// One UTF-8 character at the start of bytes.
SequenceMatch MatchUtf8(std::string_view bytes) {
  auto lead = static_cast<uint8_t>(bytes[0]);
  size_t need = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
  if (lead >= 0xF5 || need == 0) return Dropped(1);
  char32_t cp = lead & (0x7F >> need);
  for (size_t i = 1; i < need; ++i) {
    if (i >= bytes.size()) return Partial();
    auto b = static_cast<uint8_t>(bytes[i]);
    if ((b & 0xC0) != 0x80) return Dropped(i);
    cp = (cp << 6) | (b & 0x3F);
  }
  return Found({TK::Char, cp, 0}, need);
}

SequenceMatch MatchCharacter(std::string_view bytes, bool latin1) {
  auto b = static_cast<uint8_t>(bytes[0]);
  if (b < 0x80 || (latin1 && b >= 0xA0)) return Found({TK::Char, b, 0}, 1);
  if (latin1) return Dropped(1);  // a C1 control
  return MatchUtf8(bytes);
}

// Reads a decimal parameter list "a;b;c" of a CSI; false when it holds anything else.
bool ParseParameters(std::string_view params, std::vector<uint32_t>& out) {
  out.assign(1, 0);
  for (char c : params) {
    if (c == ';') {
      out.push_back(0);
    } else if (c >= '0' && c <= '9') {
      if (out.back() > 0x10FFFF) return false;
      out.back() = out.back() * 10 + static_cast<uint32_t>(c - '0');
    } else {
      return false;
    }
  }
  return true;
}

// A complete CSI that no table entry names: modifyOtherKeys (ESC[27;m;c~) and CSI-u (ESC[c;mu) carry a
// character with modifiers; anything else is dropped.
SequenceMatch MatchGenericCsi(std::string_view csi) {
  char final = csi.back();
  std::vector<uint32_t> p;
  if (!ParseParameters(csi.substr(2, csi.size() - 3), p)) return Dropped(csi.size());
  uint32_t ch = 0, modDigit = 1;
  if (final == '~' && p.size() == 3 && p[0] == 27) {
    modDigit = p[1];
    ch = p[2];
  } else if (final == 'u' && (p.size() == 1 || p.size() == 2)) {
    ch = p[0];
    modDigit = p.size() == 2 ? p[1] : 1;
  } else {
    return Dropped(csi.size());
  }
  if (modDigit < 1 || modDigit > 8 || ch == 0 || ch > 0x10FFFF) return Dropped(csi.size());
  return Found({TK::Char, ch, static_cast<uint8_t>(modDigit - 1)}, csi.size());
}

// The escape sequences that no table entry starts: a CSI by its grammar, SS3 with one final byte.
SequenceMatch MatchByGrammar(std::string_view bytes) {
  if (bytes[1] == 'O') return bytes.size() < 3 ? Partial() : Dropped(3);
  for (size_t i = 2; i < bytes.size(); ++i) {
    auto b = static_cast<uint8_t>(bytes[i]);
    if (b >= 0x40 && b <= 0x7E) return MatchGenericCsi(bytes.substr(0, i + 1));
    if (b < 0x20 || b > 0x3F) return Dropped(i);  // not a parameter or intermediate byte
    if (i + 1 >= kLongestSequence) return Dropped(i + 1);
  }
  return bytes.size() >= kLongestSequence ? Dropped(bytes.size()) : Partial();
}

SequenceMatch MatchEscape(std::string_view bytes, bool latin1) {
  if (bytes.size() == 1) return Partial();
  bool prefixOfEntry = false;
  for (const SequenceEntry& e : TerminalSequences()) {
    if (bytes.starts_with(e.bytes)) return Found({e.key, 0, e.mods}, e.bytes.size());
    if (e.bytes.starts_with(bytes)) prefixOfEntry = true;
  }
  if (prefixOfEntry) return Partial();
  char second = bytes[1];
  if (second == '[' || second == 'O') return MatchByGrammar(bytes);
  if (second == kEsc) {
    // ESC before a whole sequence is Alt with that key (rxvt); otherwise the first ESC is the Esc key.
    if (bytes.size() == 2) return Partial();
    if (bytes[2] != '[' && bytes[2] != 'O') return Found({TK::Char, 27, 0}, 1);
    SequenceMatch rest = MatchEscape(bytes.substr(1), latin1);
    if (rest.answer == DecodeAnswer::Partial) return Partial();
    if (rest.answer == DecodeAnswer::Found && rest.input.key != TK::Char) {
      rest.input.mods |= kModAlt;
      return Found(rest.input, rest.length + 1);
    }
    return Found({TK::Char, 27, 0}, 1);
  }
  // Alt+key: ESC and the key's character.
  SequenceMatch ch = MatchCharacter(bytes.substr(1), latin1);
  if (ch.answer != DecodeAnswer::Found) return ch.answer == DecodeAnswer::Partial ? Partial() : Dropped(1 + ch.length);
  ch.input.mods |= kModAlt;
  return Found(ch.input, ch.length + 1);
}

// Stage 2 for ordinary characters, with the modifiers that the ESC prefix, modifyOtherKeys or CSI-u
// reported.
Key PcKeyForCharacter(char32_t ch, uint8_t mods) {
  bool letter = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
  if (mods & kModAlt) {
    if (letter) return AltLetter(static_cast<char>(ch));
    if (ch >= '0' && ch <= '9') return AltDigit(static_cast<char>(ch));
    switch (ch) {
      case '-': return Ext(130);
      case '=': return Ext(131);
      case 13: return Ext(28);
      case 8: case 127: return Ext(14);
      case 9: return Ext(165);
      case 27: return Ext(1);
      default: return 0;
    }
  }
  if (mods & kModCtrl) {
    if (letter) return static_cast<Key>((ch & 0x1F));
    switch (ch) {
      case 13: case 10: return key::kCtrlEnter;
      case 9: return Ext(148);
      case 8: case 127: return key::kBackspace;
      case 27: return key::kEsc;
      default: return 0;
    }
  }
  if ((mods & kModShift) && ch == 9) return key::kShiftTab;
  if ((mods & kModShift) && ch >= 'a' && ch <= 'z') return static_cast<Key>(ch - 'a' + 'A');
  if (ch == 127 || ch == 8) return key::kBackspace;  // DEL or BS, whichever the terminal sends
  if (ch == 0) return 0;                              // would read as the start of an extended key
  if (ch < 0x80) return static_cast<Key>(ch);
  std::string typed = Cp437ForTyped(ch);
  return typed.size() == 1 ? static_cast<uint8_t>(typed[0]) : 0;
}

}  // namespace

const std::vector<SequenceEntry>& TerminalSequences() {
  static const std::vector<SequenceEntry> table = BuildSequences();
  return table;
}

SequenceMatch MatchSequence(std::string_view bytes, bool latin1) {
  if (bytes.empty()) return Partial();
  if (bytes[0] == kEsc) return MatchEscape(bytes, latin1);
  return MatchCharacter(bytes, latin1);
}

Key MetaFormAltKey(char32_t cp) {
  for (const MetaFormRange& r : kMetaFormRanges) {
    if (cp < r.first || cp > r.last) continue;
    const char c = static_cast<char>(r.key + (cp - r.first));
    return r.key == '0' ? AltDigit(c) : AltLetter(c);
  }
  return 0;
}

void ResolveMetaForm(Key k, bool asAlt, std::vector<Key>& out) {
  if (!IsMetaForm(k)) {
    out.push_back(k);
    return;
  }
  const auto cp = static_cast<char32_t>(k - kMetaForm);
  if (asAlt) out.push_back(MetaFormAltKey(cp));
  else AppendPcKeys({TK::Char, cp, 0}, out);
}

Key PcKeyFor(const TermInput& in) {
  if (in.key == TK::Char) return PcKeyForCharacter(in.ch, in.mods);
  for (const PcCodes& c : kPcCodes) {
    if (c.key != in.key) continue;
    uint8_t scan = 0;
    if (in.mods & kModAlt) scan = c.alt;
    else if (in.mods & kModCtrl) scan = c.ctrl;
    else if (in.mods & kModShift) scan = c.shift;
    return Ext(scan != 0 ? scan : c.plain);
  }
  return 0;
}

void AppendPcKeys(const TermInput& in, std::vector<Key>& out) {
  if (in.key == TK::Char && in.ch >= 0x80 && (in.mods & (kModAlt | kModCtrl)) == 0) {
    for (char c : Cp437ForTyped(in.ch)) out.push_back(static_cast<uint8_t>(c));
    return;
  }
  if (Key k = PcKeyFor(in); k != 0) out.push_back(k);
}

namespace {

// Skips the parameter bytes of an overlong sequence and its final byte, so that none of it is typed.
void SkipOverlong(KeyDecoder& d) {
  while (d.skippingSequence && !d.pending.empty()) {
    auto b = static_cast<uint8_t>(d.pending[0]);
    if (b >= 0x20 && b <= 0x7E) d.pending.erase(0, 1);
    if (b < 0x20 || b > 0x3F) d.skippingSequence = false;
  }
}

void AppendDecoded(const KeyDecoder& d, const TermInput& in, std::vector<Key>& out) {
  if (d.keepMetaForms && in.key == TK::Char && in.mods == 0 && MetaFormAltKey(in.ch) != 0)
    out.push_back(kMetaForm + static_cast<Key>(in.ch));
  else
    AppendPcKeys(in, out);
}

// Takes every complete key from the front of the pending bytes.
DecodeAnswer Drain(KeyDecoder& d, std::vector<Key>& out) {
  DecodeAnswer answer = DecodeAnswer::None;
  while (!d.pending.empty()) {
    SkipOverlong(d);
    if (d.pending.empty()) break;
    SequenceMatch m = MatchSequence(d.pending, d.latin1Input);
    if (m.answer == DecodeAnswer::Partial) {
      if (answer == DecodeAnswer::None) answer = DecodeAnswer::Partial;
      break;
    }
    if (m.answer == DecodeAnswer::Found) {
      size_t before = out.size();
      AppendDecoded(d, m.input, out);
      if (out.size() > before) answer = DecodeAnswer::Found;
    }
    if (m.answer == DecodeAnswer::None && m.length >= kLongestSequence) d.skippingSequence = true;
    d.pending.erase(0, std::max<size_t>(m.length, 1));
  }
  return answer;
}

}  // namespace

DecodeAnswer FeedByte(KeyDecoder& d, uint8_t byte, int64_t micros, std::vector<Key>& out) {
  size_t before = out.size();
  SettleDecoder(d, micros, out);
  d.pending.push_back(static_cast<char>(byte));
  d.lastByteMicros = micros;
  DecodeAnswer answer = Drain(d, out);
  return out.size() > before ? DecodeAnswer::Found : answer;
}

bool SettleDecoder(KeyDecoder& d, int64_t micros, std::vector<Key>& out) {
  const std::optional<int64_t> deadline = SettleDeadline(d);
  if (!deadline || micros < *deadline) return false;
  while (!d.pending.empty()) {
    if (d.pending[0] != kEsc) {  // a UTF-8 character cut short
      d.pending.clear();
      break;
    }
    if (d.pending.size() == 1 || d.pending[1] == kEsc) {  // Esc alone, or Esc pressed twice
      out.push_back(key::kEsc);
      d.pending.erase(0, 1);
      continue;
    }
    if (d.pending.size() == 2) {  // ESC O or ESC [ with nothing after: Alt with that character
      if (Key k = PcKeyForCharacter(static_cast<uint8_t>(d.pending[1]), kModAlt); k != 0) out.push_back(k);
    }
    d.pending.clear();  // a longer sequence cut short is dropped, never typed into a field
  }
  return true;
}

std::optional<int64_t> SettleDeadline(const KeyDecoder& d) {
  if (d.pending.empty()) return std::nullopt;
  const bool escapesOnly = d.pending.find_first_not_of(kEsc) == std::string::npos;
  return d.lastByteMicros + (escapesOnly ? d.escapeWindowMicros : d.escapeTimeoutMicros);
}

}  // namespace euhfc
