#pragma once
// Work spread over the machine's cores. Reading a folder of records and
// making the class files are many pieces that need nothing of each other,
// and even a classroom PC has two cores or more; a share on the network,
// where each file waits for the server, gains the most.

#include <cstddef>
#include <functional>

namespace kiv::results {

// The threads for count pieces of work: the machine's cores, at most 8, and
// no more than one for every per_worker pieces, as a thread costs more than
// a few small pieces.
std::size_t workers_for(std::size_t count, std::size_t per_worker);

// Calls work(worker, index) once for every index below count, the lower
// indices taken first, on workers threads, the caller's among them. worker is
// below workers and no two calls with the same worker run at once, so that
// each worker can keep storage of its own. What work throws is thrown here
// once every thread has stopped; the indices not yet taken are then left.
void spread_work(std::size_t count, std::size_t workers,
                 const std::function<void(std::size_t worker, std::size_t index)>& work);

} // namespace kiv::results
