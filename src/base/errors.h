#pragma once

#include <QString>

#include <exception>
#include <optional>
#include <source_location>
#include <stdexcept>

namespace merovia {

/// A failure whose text is the Turkish sentence that the user is shown.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message, std::source_location origin = std::source_location::current());

    QString message() const { return QString::fromUtf8(what()); }
    const std::source_location& origin() const { return origin_; }

    /// What only the error log is told, such as a library's own words for the failure; empty when none.
    virtual QString detail() const { return {}; }

private:
    std::source_location origin_;
};

/// A value that an operation does not accept.
class ArgumentError : public Error {
public:
    explicit ArgumentError(const QString& message,
                           std::source_location origin = std::source_location::current())
        : Error(message, origin) {}
};

/// A text that cannot be read as what it should be.
class FormatError : public Error {
public:
    explicit FormatError(const QString& message,
                         std::source_location origin = std::source_location::current())
        : Error(message, origin) {}
};

/// An operation that cannot be done as things stand: a missing row, a wrong status, a duplicate.
class StateError : public Error {
public:
    explicit StateError(const QString& message, std::source_location origin = std::source_location::current())
        : Error(message, origin) {}
};

/// A file or folder that the system would not read, write or move.
class FileError : public Error {
public:
    explicit FileError(const QString& message, std::source_location origin = std::source_location::current())
        : Error(message, origin) {}
};

/// A wait that ran out of time.
class TimeoutError : public Error {
public:
    explicit TimeoutError(const QString& message,
                          std::source_location origin = std::source_location::current())
        : Error(message, origin) {}
};

/// A caught exception as a value, which can be logged, shown or handed to another thread.
class Failure {
public:
    /// The exception that the enclosing catch block handles.
    static Failure current(std::source_location place = std::source_location::current());

    /// A finding that was never thrown.
    explicit Failure(QString message, std::source_location place = std::source_location::current());

    const QString& message() const { return message_; }

    /// Where it was thrown, when that is known, and where it was caught.
    const QString& trace() const { return trace_; }

    /// What only the error log is told (`Error::detail`); it is also part of the trace.
    const QString& detail() const { return detail_; }

    template <typename Exception>
    bool is() const {
        return as<Exception>().has_value();
    }

    /// A copy of the exception, when it is one of that type.
    template <typename Exception>
    std::optional<Exception> as() const {
        try {
            if (cause_)
                std::rethrow_exception(cause_);
        } catch (const Exception& exception) {
            return exception;
        } catch (...) {
        }
        return std::nullopt;
    }

private:
    QString message_;
    QString trace_;
    QString detail_;
    std::exception_ptr cause_;
};

} // namespace merovia
