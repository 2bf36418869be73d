// The station set-up: the "Logs to" box and the dialogs of own call, sent exchange, country, class,
// e-mail, address, logging style and CW port, with the log restore after the own call and the
// summary header at the end.
#pragma once

#include "setup/setup_session.h"

namespace euhfc {

struct Logger;

// The whole set-up, from the "Logs to" box to the written summary header and (operating mode) the
// keying port. Does not return when the operator ends the program.
void RunStationSetup(Logger& lg);

// The sequence on a given session (the tests look at it afterwards).
void RunSetupSequence(Logger& lg, SetupSession& session);

void DrawLogsToBox(Logger& lg);

// One dialog each; every one returns when it has changed session.step.
void OwnCallDialog(Logger& lg, SetupSession& session);
void SentExchangeDialog(Logger& lg, SetupSession& session);
void CountryDialog(Logger& lg, SetupSession& session);
void ClassDialog(Logger& lg, SetupSession& session);
void EmailDialog(Logger& lg, SetupSession& session);
void AddressDialog(Logger& lg, SetupSession& session);
void LoggingStyleDialog(Logger& lg, SetupSession& session);

}  // namespace euhfc
