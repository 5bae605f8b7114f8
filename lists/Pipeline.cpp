/*
 * Runs a list's reader in a thread of its own while the calling thread passes the entries to the
 * target. Producer folds names and gathers entries into batches, and a bounded Queue hands these
 * over in order. The stream ends with a batch marked last, which may carry the reader's exception
 * instead of entries. A failure on the calling side stops the queue, and the reader is joined
 * before RunPipeline returns or throws.
 */
#include "lists/Pipeline.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <variant>
#include <vector>

#include "base/Text.h"

namespace pavona::lists {

namespace {

constexpr std::size_t kBatch = 4096;
constexpr std::size_t kBatchesAhead = 8;  // bounds the memory the reader may run ahead with

struct Item {
    std::variant<Record, Club> entry;
    int line = 0;
};

struct Batch {
    std::vector<Item> items;
    std::uint64_t position = 0;
    std::exception_ptr error;
    bool last = false;
};

// Thrown out of Push to unwind the reader's callback once the consumer has given up; it is caught
// in the thread and never reaches the caller.
struct Stopped {};

class Queue {
  public:
    // Blocks while eight batches wait, which is 8 * 4096 = 32768 entries. Stop ends the wait as
    // well, otherwise a reader facing a full queue would sleep for good.
    void Push(Batch batch) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return stopped_ || batches_.size() < kBatchesAhead; });
        if (stopped_) {
            throw Stopped{};
        }
        batches_.push_back(std::move(batch));
        changed_.notify_all();
    }
    // Does not look at stopped_: it relies on the producing side to push a final batch, and it
    // must not be called again after that one.
    Batch Pop() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !batches_.empty(); });
        Batch batch = std::move(batches_.front());
        batches_.pop_front();
        changed_.notify_all();
        return batch;
    }
    void Stop() {
        const std::lock_guard lock(mutex_);
        stopped_ = true;
        changed_.notify_all();
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Batch> batches_;
    bool stopped_ = false;
};

// Holds references to the queue and the position function, so both must outlive the reader's
// thread.
class Producer : public Sink {
  public:
    Producer(Queue& queue, const std::function<std::uint64_t()>& position)
        : queue_(queue), position_(position) {
        batch_.reserve(kBatch);
    }
    // The names folded here, in the reader's thread.
    void Add(const Record& record, int line) override {
        Item item{record, line};
        Record& copy = std::get<Record>(item.entry);
        copy.surname = base::NormalisedName(copy.surname);
        copy.given = base::NormalisedName(copy.given);
        Keep(std::move(item));
    }
    void Add(const Club& club, int line) override { Keep(Item{club, line}); }
    void Flush(bool last) {
        // The position is asked for in the reader's thread, so it belongs to the moment the batch
        // was closed. The last batch may be empty and is still needed as the end mark.
        queue_.Push(Batch{std::move(batch_), position_(), nullptr, last});
        batch_.clear();
        batch_.reserve(kBatch);
    }

  private:
    void Keep(Item item) {
        batch_.push_back(std::move(item));
        if (batch_.size() == kBatch) {
            Flush(false);
        }
    }

    Queue& queue_;
    const std::function<std::uint64_t()>& position_;
    std::vector<Item> batch_;
};

}  // namespace

void RunPipeline(const std::function<void(Sink&)>& read,
                 const std::function<std::uint64_t()>& position, Sink& target,
                 const std::function<void(std::uint64_t)>& afterBatch) {
    Queue queue;
    std::thread reader([&] {
        Producer producer(queue, position);
        try {
            read(producer);
            producer.Flush(true);
        } catch (const Stopped&) {
        } catch (...) {
            // Push can throw Stopped here too. An exception that left the thread's function would
            // end the program, so it is caught.
            try {
                queue.Push(Batch{{}, 0, std::current_exception(), true});
            } catch (const Stopped&) {
            }
        }
    });
    try {
        for (;;) {
            Batch batch = queue.Pop();
            for (const Item& item : batch.items) {
                std::visit([&](const auto& entry) { target.Add(entry, item.line); }, item.entry);
            }
            // Entries of earlier batches have reached the target by now; those the reader had
            // gathered but not yet flushed are dropped.
            if (batch.error) {
                std::rethrow_exception(batch.error);
            }
            afterBatch(batch.position);
            if (batch.last) {
                break;
            }
        }
    } catch (...) {
        // Stop must come before join: the reader may be waiting for room in the queue, and nobody
        // takes batches out any more.
        queue.Stop();
        reader.join();
        throw;
    }
    reader.join();
}

}  // namespace pavona::lists
