// libFuzzer entry of the restart target (fuzz/targets.h).
#include "targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return euhfc::fuzz::RunForFuzzer(euhfc::fuzz::FuzzRestart, data, size);
}
