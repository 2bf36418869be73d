/*
 * Converts the length of a dot into a whole speed within a device's limits.
 */
#include "platform/cw_device.h"

#include <algorithm>

namespace euhfc {

int DeviceWpm(int unitMs, int lowest, int highest) {
  if (unitMs <= 0) return highest;
  // Adding half the divisor rounds to the nearest: 45 ms gives 1222 / 45 = 27.
  return std::clamp((1200 + unitMs / 2) / unitMs, lowest, highest);
}

}  // namespace euhfc
