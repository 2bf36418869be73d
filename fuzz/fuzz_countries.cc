// libFuzzer entry of the countries target (fuzz/targets.h).
#include "targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return euhfc::fuzz::RunForFuzzer(euhfc::fuzz::FuzzCountries, data, size);
}
