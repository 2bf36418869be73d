/*
 * Supplies functions the back-end table's rows point to; the rig's two work through hooks in
 * KeyingLines.
 */
#include "platform/keyer_back_ends.h"

#include "platform/keying_lines.h"

namespace euhfc {

std::string ThroughShownWhere(const KeyerBackEnd& row, const KeyingLines&, const std::string& where) {
  return "keys through " + std::string(row.shown) + " " + where;
}

bool OpenRigHook(const KeyingLines& lines, const std::string&, CwDevice& d, std::string* why) {
  // With no hook set, why is written unchecked, so it must not be null.
  if (lines.openRig) return lines.openRig(d, why);
  *why = std::string(kRigNotReady);
  return false;
}

std::string RigThrough(const KeyerBackEnd&, const KeyingLines& lines, const std::string&) {
  // An unset hook and an empty answer both lead to the Rig.ini hint.
  const std::string where = lines.rigWhere ? lines.rigWhere() : "";
  return where.empty() ? "keys through rig (needs Rig.ini)" : "keys through rig (" + where + ")";
}

}  // namespace euhfc
