#pragma once
// A reader run in a thread of its own: it hands its entries in batches to a sink in the calling
// thread, so that reading a list and storing it overlap. The first error of either side ends
// both and is thrown in the calling thread. The records' name parts reach the target folded
// (base::NormalisedName).

#include <cstdint>
#include <functional>

#include "lists/Readers.h"

namespace pavona::lists {

// read feeds the sink it is given (in the reader's thread); position tells, in that thread,
// how far the file has been read. After each batch afterBatch gets that position (in the
// calling thread).
void RunPipeline(const std::function<void(Sink&)>& read,
                 const std::function<std::uint64_t()>& position, Sink& target,
                 const std::function<void(std::uint64_t)>& afterBatch);

}  // namespace pavona::lists
