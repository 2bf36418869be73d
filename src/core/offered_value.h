// A numeric prompt that opens with a value shown (the speed, the PTT delay, the sent exchange, a known
// station's number, the time) offers that value as a selected field does: the first digit typed
// replaces it, so the operator types the new value as it is meant. Backspace, Del and the cursor keys
// take the value as text to edit instead, and from then on typing edits it in place. The flag that
// says "offered, not yet edited" lives beside the text it belongs to.
#pragma once

#include <string>

namespace euhfc {

// A prompt offers what it opens with, unless that is nothing.
inline bool OffersValue(const std::string& shown) { return !shown.empty(); }

// Before a typed character that the field takes goes in: an offered value is emptied and the cursor
// goes to `home`, where its first character stood. The offer ends either way.
inline void TypeOverOffer(bool& offered, std::string& text, int& cursor, int home) {
  if (offered) {
    text.clear();
    cursor = home;
  }
  offered = false;
}

// Backspace, Del or a cursor key: the value is edited from now on.
inline void EndOffer(bool& offered) { offered = false; }

}  // namespace euhfc
