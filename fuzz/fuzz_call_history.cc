// libFuzzer entry of the call_history target (fuzz/targets.h).
#include "targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return euhfc::fuzz::RunForFuzzer(euhfc::fuzz::FuzzCallHistory, data, size);
}
