#pragma once
// Sending a record where it belongs: the results folder, else the local
// outbox, from which every later start of Kiv moves it on.

#include "content/content.h"
#include "results/attempt.h"

#include <filesystem>
#include <string>
#include <vector>

namespace kiv::results {

// Writes the attempt's record as a new file into the settings' folder, never
// over another file. If the folder cannot take it, the record goes to the
// outbox, with the folder it belongs to, and the message says where it is
// kept. Blocks while the folder is slow: call it off the window's thread.
Delivery deliver(const content::TestContent& test, const TestIdentity& id, const Settings& s,
                 const Attempt& attempt);
// The same with the outbox given, for tests.
Delivery deliver(const content::TestContent& test, const TestIdentity& id, const Settings& s,
                 const Attempt& attempt, const std::filesystem::path& outbox);

// The local outbox: platform::local_data_folder()/outbox.
std::filesystem::path default_outbox();

struct WaitingReport {
    int sent = 0;    // reached their folder (or were found there already) and left the outbox
    int waiting = 0; // stay for a later start: the folder still cannot take them
    std::vector<std::string> problems; // outbox files that are not records, with a reason
};

// Moves every waiting record of the outbox to the folder it names; called at
// each start. A record leaves the outbox only once its folder holds the same
// bytes; one already there (a start that ended before removing it) is not
// written again.
WaitingReport send_waiting();
WaitingReport send_waiting(const std::filesystem::path& outbox);

} // namespace kiv::results
