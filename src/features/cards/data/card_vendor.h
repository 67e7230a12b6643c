#pragma once

#include "base/text.h"

namespace merovia {

/// How the card vendor is reached. The installer writes it into a file of the configuration folder, and the
/// program only reads it. What is missing there, or is no number or address, is none.
struct CardVendor {
    static constexpr const char* fileName = "card_vendor.json";

    OptionalText whatsAppNumber; ///< "+90" and ten digits
    OptionalText email;

    static CardVendor load();

    // These throw a StateError that names the file.
    QString requireWhatsAppNumber() const;
    QString requireEmail() const;
};

} // namespace merovia
