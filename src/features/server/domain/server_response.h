#pragma once

#include "base/errors.h"
#include "base/json.h"

namespace merovia {

/// What the server answers.
struct ServerResponse {
    int status = 200;
    QByteArray contentType;
    QByteArray body;

    static ServerResponse json(const Json& content, int status = 200) {
        return {status, "application/json; charset=utf-8", toJsonBytes(content)};
    }

    /// An object whose one member lists the records, each as `toJson` writes it.
    static ServerResponse list(const char* key, const auto& records, auto toJson) {
        Json content = {{key, Json::array()}};
        for (const auto& record : records)
            content[key].push_back(toJson(record));
        return json(content);
    }

    static ServerResponse ok(int status = 200) { return json({{"ok", true}}, status); }

    static ServerResponse error(int status, const QString& message) {
        return json({{"error", message}}, status);
    }
};

/// What a request is told whose content cannot be read.
inline constexpr const char* invalidRequestMessage = "İstek içeriği geçersiz.";

} // namespace merovia
