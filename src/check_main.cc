// euhfc-check: what the organiser's robot will take from a log, before it is sent.
#include "check/check_program.h"

int main(int argc, char** argv) { return euhfc::CheckMain(argc, argv); }
