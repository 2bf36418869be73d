#include "core/call_check.h"

#include <array>
#include <string>

#include "core/fixed_text.h"

namespace euhfc {
namespace {

constexpr size_t kCheckedLength = 12;
constexpr size_t kMaxDesignator = 4;

// The first three characters of the prefix text. A designator can be shorter than the characters a
// rule reads: a missing character is none of the characters a rule names, so it fails every positive
// test ("is", "is in", a range) and passes every negative one ("is not", "is neither"). So /EA and /CT
// (Spain, Portugal) score like EA1 and CT1, while /TA, with no "1" after it, does not.
struct PrefixChars {
  std::string_view text;
  int c1 = -1, c2 = -1, c3 = -1;  // -1: missing
};

bool In(int c, std::string_view set) { return c >= 0 && set.find(static_cast<char>(c)) != set.npos; }
bool Between(int c, char low, char high) { return c >= low && c <= high; }
bool Is(int c, char wanted) { return c >= 0 && c == wanted; }
bool IsNot(int c, char unwanted) { return !Is(c, unwanted); }

// The last digit of text, or -1 when it holds none. "R" and "U" without a digit are false.
int LastDigit(std::string_view text) {
  for (size_t i = text.size(); i-- > 0;) {
    if (text[i] >= '0' && text[i] <= '9') return text[i];
  }
  return -1;
}
bool DistrictOneToSix(std::string_view text) { return Between(LastDigit(text), '1', '6'); }

bool Always(const PrefixChars&) { return true; }
bool Rule3(const PrefixChars& p) { return In(p.c2, "AYZ"); }
bool Rule4(const PrefixChars& p) { return In(p.c2, "NOU"); }
bool Rule5(const PrefixChars& p) { return In(p.c2, "PQ"); }
bool Rule78(const PrefixChars& p) { return Is(p.c2, 'S'); }
bool Rule9(const PrefixChars& p) { return In(p.c2, "AH"); }
bool RuleA(const PrefixChars& p) { return In(p.c2, "MNO"); }
bool RuleC(const PrefixChars& p) { return Is(p.c2, '3') || (Between(p.c2, 'Q', 'U') && IsNot(p.c3, '3')); }
bool RuleD(const PrefixChars& p) { return Between(p.c2, 'A', 'R'); }
bool RuleE(const PrefixChars& p) {
  return (Between(p.c2, 'A', 'H') && IsNot(p.c3, '8') && IsNot(p.c3, '9')) || In(p.c2, "IJMNORSUVW");
}
bool RuleF(const PrefixChars& p) { return Between(p.c2, '0', 'F'); }
bool RuleH(const PrefixChars& p) { return In(p.c2, "ABEGVWXY"); }
bool RuleI(const PrefixChars& p) { return p.text.find("IH9") == p.text.npos && p.text.find("IG9") == p.text.npos; }
bool RuleJ(const PrefixChars& p) { return In(p.c2, "4WX"); }
bool RuleL(const PrefixChars& p) { return Between(p.c2, 'A', 'N') || Between(p.c2, 'X', 'Z'); }
bool RuleO(const PrefixChars& p) { return Between(p.c2, 'E', 'Z'); }
bool RuleP(const PrefixChars& p) { return Between(p.c2, 'A', 'I'); }
bool RuleR(const PrefixChars& p) { return DistrictOneToSix(p.text); }
bool RuleS(const PrefixChars& p) { return Is(p.c2, '5') || Between(p.c2, 'A', 'R') || Between(p.c2, 'V', 'Z'); }
bool RuleT(const PrefixChars& p) { return (Between(p.c2, 'A', 'C') && Is(p.c3, '1')) || In(p.c2, "79FHKMOVWX"); }
bool RuleU(const PrefixChars& p) {
  bool european = (Between(p.c2, '1', '7') || Between(p.c2, 'A', 'I')) && DistrictOneToSix(p.text.substr(1));
  return european || Between(p.c2, 'R', 'Z');
}
bool RuleX(const PrefixChars& p) { return In(p.c2, "PX") && IsNot(p.c3, '3'); }
bool RuleY(const PrefixChars& p) { return In(p.c2, "23456789LOQPRTUZ"); }
bool RuleZ(const PrefixChars& p) { return In(p.c2, "3ABD"); }

struct PrefixRule {
  char c1;
  bool (*holds)(const PrefixChars&);
};

// The rule of the prefix text's first character; a first character not listed never scores.
constexpr std::array<PrefixRule, 27> kPrefixRules = {{
    {'2', Always}, {'G', Always}, {'M', Always}, {'3', Rule3}, {'4', Rule4}, {'5', Rule5},
    {'7', Rule78}, {'8', Rule78}, {'9', Rule9},  {'A', RuleA}, {'C', RuleC}, {'D', RuleD},
    {'E', RuleE},  {'F', RuleF},  {'H', RuleH},  {'I', RuleI}, {'J', RuleJ}, {'L', RuleL},
    {'O', RuleO},  {'P', RuleP},  {'R', RuleR},  {'S', RuleS}, {'T', RuleT}, {'U', RuleU},
    {'X', RuleX},  {'Y', RuleY},  {'Z', RuleZ},
}};

bool IsLetterOrDigit(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

}  // namespace

std::string_view ScoringPrefixText(std::string_view call) {
  size_t slash = call.find('/');
  // No "/", or one among the first four characters (a country prefix written in front).
  if (slash == call.npos || slash < 4) return call;
  size_t end = slash + 1;
  while (end < call.size() && end - slash - 1 < kMaxDesignator && IsLetterOrDigit(call[end])) ++end;
  std::string_view designator = call.substr(slash + 1, end - slash - 1);
  if ((designator.size() == 2 || designator.size() == 3) && designator != "QRP") return designator;
  if (!designator.empty() && In(designator[0], "FGKW")) return designator;
  return call;
}

bool IsScoringCall(std::string_view call) {
  std::string padded = FitText(call, kCheckedLength);
  PrefixChars p;
  p.text = ScoringPrefixText(padded);
  auto at = [&](size_t i) { return i < p.text.size() ? static_cast<unsigned char>(p.text[i]) : -1; };
  p.c1 = at(0);
  p.c2 = at(1);
  p.c3 = at(2);
  for (const PrefixRule& rule : kPrefixRules) {
    if (Is(p.c1, rule.c1)) return rule.holds(p);
  }
  return false;
}

}  // namespace euhfc
