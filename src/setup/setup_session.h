// The state of one run of the set-up dialogs; dropped when the set-up returns.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace euhfc {

// The dialogs of the set-up in their order; Finished ends the set-up.
enum class SetupStep : uint8_t {
  OwnCall = 1, SentExchange = 2, Country = 3, Class = 4, Email = 5, Address = 6, LoggingStyle = 7,
  PortScreen = 8, Finished = 9,
};
constexpr size_t kSavedSummaryLines = 10;
constexpr size_t kSummaryLineLimit = 78;
constexpr size_t kCountryLength = 30;
constexpr size_t kEmailLength = 45;
constexpr size_t kAddressLength = 60;

struct SetupSession {
  SetupStep step = SetupStep::OwnCall;  // the dialog in hand
  bool previousOffered = false;   // the configuration gave call and exchange: CTRL+ENTER offered
  bool previousComplete = false;  // the previous summary header can be taken over as it stands
  bool classChanged = false;
  bool portScreenShown = false;  // the CW port screen ran (it set up the keying port itself)
  bool callSentBack = false;     // the restore found no log and the operator chose to type the call again
  bool refusalShown = false;     // a refused key's reason stands above the dialogs until the next key

  // Found in the previous summary header (emailGiven also by a typed e-mail).
  bool emailGiven = false;
  bool addressFound = false, classFound = false, countryFound = false;
  std::vector<std::string> savedSummaryLines;  // at most 10 of at most 78 characters

  std::string country;  // at most 30
  std::string email;    // at most 45
  std::array<std::string, 3> address;  // at most 60 each
};

}  // namespace euhfc
