#pragma once

#include <QString>

#include <functional>
#include <map>
#include <mutex>
#include <optional>

namespace merovia {

/// How many bytes of requests and answers the server holds at once: all clients together, and each address by
/// itself, so that one client cannot take what the others need. Any thread may use it.
class MemoryBudget {
public:
    struct Limits {
        qint64 total = 0;
        qint64 perAddress = 0;
        qint64 burst = 0; ///< held at once, makes `afterBurst` run once all is given back
    };

    /// Bytes taken from the budget, given back when it goes.
    class Share {
    public:
        Share(Share&& other) noexcept;
        Share& operator=(Share&& other) noexcept;
        ~Share();

        qint64 bytes() const { return bytes_; }

        /// Takes more, so that the share holds `bytes` in all; false, and nothing taken, when that would take
        /// the address past its share or the server past its whole budget.
        bool tryGrowTo(qint64 bytes);

    private:
        friend class MemoryBudget;
        Share(MemoryBudget* budget, QString address, qint64 bytes);
        void giveBack();

        MemoryBudget* budget_;
        QString address_;
        qint64 bytes_;
    };

    /// `afterBurst` runs on the thread that gives the last byte back, and must not use the budget.
    MemoryBudget(Limits limits, std::function<void()> afterBurst);

    /// None when the bytes would take the address past its share or the server past its whole budget. An
    /// address that holds nothing may take more than its share, as long as the whole budget holds it: else a
    /// single answer larger than the share could never be sent.
    std::optional<Share> tryTake(const QString& address, qint64 bytes);

    qint64 heldInTotal() const;
    qint64 heldBy(const QString& address) const;

private:
    void giveBack(const QString& address, qint64 bytes);
    bool tryTakeMore(const QString& address, qint64 bytes);

    const Limits limits_;
    const std::function<void()> afterBurst_;
    mutable std::mutex mutex_;
    qint64 held_ = 0;
    bool isBursting_ = false;
    std::map<QString, qint64> heldByAddress_;
};

} // namespace merovia
