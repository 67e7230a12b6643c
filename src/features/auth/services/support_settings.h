#pragma once

/// Who answers password-reset requests, as chosen when the program was built. Either may be empty.
namespace merovia::SupportSettings {

extern const char* const publicKeyPem;
extern const char* const email;

} // namespace merovia::SupportSettings
