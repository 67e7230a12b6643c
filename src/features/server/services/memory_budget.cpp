/*
 * Books bytes against a total and a limit per address, all under one mutex. `tryTake` hands out a
 * Share, which grows through `tryTakeMore` and books its bytes out again in its destructor. The
 * total and the address entry change together, so they stay in step.
 */
#include "features/server/services/memory_budget.h"

namespace merovia {

MemoryBudget::Share::Share(MemoryBudget* budget, QString address, qint64 bytes)
    : budget_(budget), address_(std::move(address)), bytes_(bytes) {}

// The source is left without a budget, so its destructor gives nothing back and the bytes are
// returned once.
MemoryBudget::Share::Share(Share&& other) noexcept
    : budget_(std::exchange(other.budget_, nullptr)),
      address_(std::move(other.address_)),
      bytes_(std::exchange(other.bytes_, 0)) {}

MemoryBudget::Share& MemoryBudget::Share::operator=(Share&& other) noexcept {
    if (this != &other) {
        giveBack();
        budget_ = std::exchange(other.budget_, nullptr);
        address_ = std::move(other.address_);
        bytes_ = std::exchange(other.bytes_, 0);
    }
    return *this;
}

MemoryBudget::Share::~Share() {
    giveBack();
}

void MemoryBudget::Share::giveBack() {
    if (budget_)
        budget_->giveBack(address_, bytes_);
    budget_ = nullptr;
    bytes_ = 0;
}

bool MemoryBudget::Share::tryGrowTo(qint64 bytes) {
    // A share never shrinks here: one of 80 bytes asked for 50 keeps its 80.
    if (bytes <= bytes_)
        return true;
    if (!budget_->tryTakeMore(address_, bytes - bytes_))
        return false;
    bytes_ = bytes;
    return true;
}

MemoryBudget::MemoryBudget(Limits limits, std::function<void()> afterBurst)
    : limits_(limits), afterBurst_(std::move(afterBurst)) {}

std::optional<MemoryBudget::Share> MemoryBudget::tryTake(const QString& address, qint64 bytes) {
    const std::lock_guard lock(mutex_);
    const qint64 ofAddress = heldByAddress_.contains(address) ? heldByAddress_.at(address) : 0;
    // With a limit of 8 per address, an address that holds nothing may take 10, but one that holds
    // 2 is refused 7 more, as 9 is past the limit.
    const bool fitsTheAddress = ofAddress == 0 || ofAddress + bytes <= limits_.perAddress;
    if (!fitsTheAddress || held_ + bytes > limits_.total)
        return std::nullopt;
    held_ += bytes;
    heldByAddress_[address] = ofAddress + bytes;
    // The mark stays when the total falls below the burst limit; it is cleared once nothing is
    // held.
    isBursting_ = isBursting_ || held_ >= limits_.burst;
    return Share(this, address, bytes);
}

bool MemoryBudget::tryTakeMore(const QString& address, qint64 bytes) {
    const std::lock_guard lock(mutex_);
    // The address already holds the share that grows, so its own limit applies in full.
    if (heldByAddress_[address] + bytes > limits_.perAddress || held_ + bytes > limits_.total)
        return false;
    held_ += bytes;
    heldByAddress_[address] += bytes;
    isBursting_ = isBursting_ || held_ >= limits_.burst;
    return true;
}

qint64 MemoryBudget::heldInTotal() const {
    const std::lock_guard lock(mutex_);
    return held_;
}

qint64 MemoryBudget::heldBy(const QString& address) const {
    const std::lock_guard lock(mutex_);
    return heldByAddress_.contains(address) ? heldByAddress_.at(address) : 0;
}

void MemoryBudget::giveBack(const QString& address, qint64 bytes) {
    bool hasBurstEnded = false;
    {
        const std::lock_guard lock(mutex_);
        held_ -= bytes;
        if (const auto entry = heldByAddress_.find(address); entry != heldByAddress_.end()) {
            entry->second -= bytes;
            // Entries at zero go, so the map does not grow with every address ever served.
            if (entry->second <= 0)
                heldByAddress_.erase(entry);
        }
        hasBurstEnded = isBursting_ && held_ == 0;
        if (hasBurstEnded)
            isBursting_ = false;
    }
    // Runs after the lock is released, so that a slow callback keeps no other thread waiting at
    // the mutex.
    if (hasBurstEnded && afterBurst_)
        afterBurst_();
}

} // namespace merovia
