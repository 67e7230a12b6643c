/*
 * Switches one place on screen between progress, failure and content, and carries the keyboard
 * focus across a reload. A load begins in showLoading and ends in showContent or showFailure.
 */
#include "ui/load_view.h"

#include "core/logging/runtime_log_service.h"

namespace merovia::ui {

LoadView::LoadView(const Item& content, QString failurePrefix)
    : failurePrefix_(std::move(failurePrefix)),
      progress_(box(aligned(new Spinner, Qt::AlignCenter), {0, 24, 0, 24})),
      failure_(new Placeholder),
      content_(box(content)) {
    setLayout(column({progress_, failure_, content_}, 0));
    showOnly(progress_);
}

void LoadView::setRetry(const QString& label, Callback retry) {
    failure_->addButton(outlinedButton(label, "refresh", std::move(retry)));
}

void LoadView::showLoading() {
    if (content_->isHidden()) {
        showOnly(progress_);
        return;
    }
    // Disabling a widget takes the focus from it, so the focused one is remembered first and the
    // view holds the focus meanwhile.
    if (QWidget* focused = window()->focusWidget(); focused && content_->isAncestorOf(focused)) {
        focusBeforeReload_ = focused;
        setFocus();
    }
    content_->setEnabled(false);
}

void LoadView::showContent() {
    content_->setEnabled(true);
    showOnly(content_);
    // If the user has moved the focus elsewhere during the reload, it stays there.
    if (focusBeforeReload_ && window()->focusWidget() == this)
        focusBeforeReload_->setFocus();
}

void LoadView::showFailure(const Failure& failure) {
    // The screen shows message() alone, so a failure with a detail is logged even when a prefix or
    // a handler is set.
    if ((failurePrefix_.isEmpty() && !onFailure_) || !failure.detail().isEmpty())
        RuntimeLogService::postError("ASYNC", failure);
    failure_->setMessage("error_outline", failurePrefix_ + failure.message(), theme::danger);
    showOnly(failure_);
    if (onFailure_)
        onFailure_(failure);
}

void LoadView::showOnly(QWidget* part) {
    for (QWidget* candidate : std::initializer_list<QWidget*>{progress_, failure_, content_})
        candidate->setVisible(candidate == part);
}

} // namespace merovia::ui
