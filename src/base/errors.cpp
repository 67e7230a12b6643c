#include "base/errors.h"

#include <QFileInfo>

namespace merovia {
namespace {

QString describe(const std::source_location& place) {
    return QString("%1:%2 %3")
        .arg(QFileInfo(place.file_name()).fileName())
        .arg(place.line())
        .arg(place.function_name());
}

} // namespace

Error::Error(const QString& message, std::source_location origin)
    : std::runtime_error(message.toStdString()), origin_(origin) {}

Failure::Failure(QString message, std::source_location place)
    : message_(std::move(message)), trace_(describe(place)) {}

Failure Failure::current(std::source_location place) {
    Failure failure("Bilinmeyen hata.", place);
    failure.cause_ = std::current_exception();
    try {
        throw;
    } catch (const Error& error) {
        failure.message_ = error.message();
        failure.trace_.prepend(describe(error.origin()) + '\n');
        failure.detail_ = error.detail();
        if (!failure.detail_.isEmpty())
            failure.trace_.prepend(failure.detail_ + '\n');
    } catch (const std::exception& error) {
        failure.message_ = QString::fromUtf8(error.what());
    } catch (...) {
    }
    return failure;
}

} // namespace merovia
