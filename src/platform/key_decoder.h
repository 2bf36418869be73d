// Terminal input to PC key codes, in two table stages:
//   1. bytes -> the key the terminal reported, with its modifiers (literal sequences of xterm, tmux/screen,
//      rxvt and the Linux console, xterm's templates with the modifier digit, the ESC prefix of Alt,
//      modifyOtherKeys and CSI-u forms, UTF-8 text);
//   2. key with modifiers -> the PC's character code or 0 + scan code.
// The decoder is plain data fed bytes with the time they came; a lone Esc is told from the start of a
// sequence (or of an Alt key) by the time between the bytes, measured on that clock, so tests need no
// sleeping.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keys.h"

namespace euhfc {

// The keys a terminal reports by sequence; Char is an ordinary character (ch holds its code point).
enum class TermKey : uint8_t {
  Char, Up, Down, Right, Left, Home, End, Ins, Del, PgUp, PgDn, BackTab,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

// Modifier bits, as xterm counts them (its modifier digit is 1 + these bits).
constexpr uint8_t kModShift = 1, kModAlt = 2, kModCtrl = 4;

struct TermInput {
  TermKey key = TermKey::Char;
  uint32_t ch = 0;  // code point when key is Char
  uint8_t mods = 0;
};

enum class DecodeAnswer { Found, Partial, None };

// Stage 1 on the start of a byte buffer: Found (input, length), Partial (more bytes may complete it) or
// None (length bytes of an unknown or malformed sequence to drop).
struct SequenceMatch {
  DecodeAnswer answer = DecodeAnswer::None;
  TermInput input;
  size_t length = 0;
};
// latin1: the terminal sends Latin-1, one byte a character, instead of UTF-8.
SequenceMatch MatchSequence(std::string_view bytes, bool latin1 = false);

// Stage 2: the PC key for a reported key, or 0 when the PC has none (the input is dropped).
Key PcKeyFor(const TermInput& input);
// Stage 2 for the decoder: appends the keys of a reported key. A typed letter that code page 437 lacks
// becomes its base letter, one key or two (Š as S, Œ as O and E), so that no letter of a name is lost.
void AppendPcKeys(const TermInput& input, std::vector<Key>& out);

// One entry of the stage-1 table (literal sequences and the expanded templates).
struct SequenceEntry {
  std::string bytes;
  TermKey key;
  uint8_t mods;
};
// The whole stage-1 table, built once from the literals and templates.
const std::vector<SequenceEntry>& TerminalSequences();

// Alt keys as xterm sends them by default (8-bit meta): the key's character with its top bit set, a
// Latin-1 letter - Alt+q is ñ (0xF1), Alt+Q with Shift or Caps Lock Ñ (0xD1), Alt+0 ° (0xB0) - as that
// byte or in UTF-8 (C3 B1). Where no field takes accented letters such a letter is the Alt key;
// elsewhere it is the letter. A decoder that keeps them hands one over as kMetaForm + its code point,
// for the reader to resolve when it takes the key.
constexpr Key kMetaForm = 2 * kExtended;
constexpr bool IsMetaForm(Key k) { return k >= kMetaForm; }
// The Alt key whose 8-bit meta form is the code point (0xB0-0xB9, 0xC1-0xDA, 0xE1-0xFA); 0 for any other.
Key MetaFormAltKey(char32_t cp);
// A key the decoder handed over, as the reader takes it: an 8-bit meta form as its Alt key (asAlt)
// or as the typed letter; any other key as it is.
void ResolveMetaForm(Key k, bool asAlt, std::vector<Key>& out);

// A control sequence longer than this is garbage; its rest is skipped up to its final byte.
constexpr size_t kLongestSequence = 32;

// Esc and the byte after it belong together (an Alt key, a key's sequence) only when they come as one
// write of the terminal: in one read, or a few milliseconds apart where a write was split on its way.
// A person's Esc and the next key come tens of milliseconds apart even at speed, and a key's bytes
// are at most a USB keyboard's polling interval (8 ms) closer; 10 ms lies between the two.
constexpr int64_t kEscapeWindowMicros = 10'000;

struct KeyDecoder {
  std::string pending;          // bytes of a sequence not yet complete
  bool skippingSequence = false;  // inside an overlong sequence
  int64_t lastByteMicros = 0;   // when the last pending byte came
  // Esc alone (or Esc twice) pending: a byte later than this is another key.
  int64_t escapeWindowMicros = kEscapeWindowMicros;
  // A sequence begun (ESC [, ESC O ...): how long its rest may take before it is given up.
  int64_t escapeTimeoutMicros = 100'000;
  // Hand 8-bit meta forms over as kMetaForm + code point instead of as letters.
  bool keepMetaForms = false;
  // The terminal sends Latin-1 (an ISO 8859-1 or -15 locale): every byte from 0x80 is one character.
  bool latin1Input = false;
};

// Feeds one byte that came at micros; completed keys are appended to out. Found when a key came out,
// Partial when the bytes so far start a sequence, None when they were dropped. An Esc pending for
// longer than the escape window is the Esc key before the byte is taken.
DecodeAnswer FeedByte(KeyDecoder& d, uint8_t byte, int64_t micros, std::vector<Key>& out);
// When the pending bytes have waited out their time at micros (the escape window for Esc alone, the
// escape timeout for a sequence begun), settles them: a lone ESC is the Esc key, ESC and one character
// an Alt key, anything longer is dropped. True if it settled.
bool SettleDecoder(KeyDecoder& d, int64_t micros, std::vector<Key>& out);
// The time at which SettleDecoder will act, if bytes are pending.
std::optional<int64_t> SettleDeadline(const KeyDecoder& d);

}  // namespace euhfc
