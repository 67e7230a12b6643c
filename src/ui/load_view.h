#pragma once

#include "ui/cards.h"
#include "ui/task.h"

namespace merovia::ui {

/// Shows a progress indicator, a failure or the content, according to how the latest load went.
class LoadView : public QWidget {
public:
    /// A failure is shown after `failurePrefix`. Without one it is also logged under "ASYNC".
    explicit LoadView(const Item& content, QString failurePrefix = {});

    /// Offers a button below a failure.
    void setRetry(const QString& label, Callback retry);

    /// Told whenever a load fails, for a screen that must then log it or disable something.
    void setOnFailure(FailureHandler onFailure) { onFailure_ = std::move(onFailure); }

    /// Runs `work` as ui::Task does. A later load wins over an earlier one that is still under way. Content
    /// that is already shown stays, disabled, so that a reload neither flickers nor loses its place.
    template <typename Work, typename OnLoaded>
    void load(Work work, OnLoaded onLoaded) {
        showLoading();
        refresh(std::move(work), std::move(onLoaded));
    }

    /// Like `load`, but nothing on screen changes until the result is there: for a timer.
    template <typename Work, typename OnLoaded>
    void refresh(Work work, OnLoaded onLoaded) {
        const int request = ++latestRequest_;
        const auto fail = [this, request](const Failure& failure) {
            if (request == latestRequest_)
                showFailure(failure);
        };
        Task(this).onFailure(fail).run(
            std::move(work), [this, request, onLoaded = std::move(onLoaded)](auto&& result) mutable {
                if (request != latestRequest_)
                    return;
                showContent();
                onLoaded(std::forward<decltype(result)>(result));
            });
    }

    void showLoading();
    void showContent();
    void showFailure(const Failure& failure);

private:
    void showOnly(QWidget* part);

    QString failurePrefix_;
    QWidget* progress_;
    Placeholder* failure_;
    QWidget* content_;
    FailureHandler onFailure_;
    QPointer<QWidget> focusBeforeReload_;
    int latestRequest_ = 0;
};

} // namespace merovia::ui
