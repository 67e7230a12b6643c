#include "features/auth/services/first_setup.h"

#include "base/crypto.h"
#include "data/database/database_service.h"
#include "features/auth/data/user_repository.h"
#include "features/school/data/school_order_profile_repository.h"

namespace merovia {
namespace {

/// A password that nobody ever sees. The word and the last digit make it meet the password rules.
QString createInternalPassword() {
    return QString::fromLatin1("Yerel" + crypto::randomBytes(16).toHex() + "7");
}

} // namespace

AppUser completeFirstSetup(const FirstSetup& setup) {
    const QString password = setup.password.value_or(createInternalPassword());
    const UserRepository users;
    // One transaction, so that of two forms completed at once the one that comes second changes nothing: not
    // the director password of the first one's director, nor the school's e-mail address.
    DatabaseService::instance().database().transaction([&] {
        if (UserRepository::countUsers() > 0)
            throw StateError("İlk hesap oluşturuldu. Lütfen yeniden giriş yapın.");
        UserRepository::setLocalDirectorPasswordEnabled(setup.password.has_value());
        users.createUser({.username = setup.username,
                          .displayName = setup.displayName,
                          .role = AppRoles::director,
                          .password = password,
                          .email = setup.schoolEmail,
                          .phone = setup.phone});
        SchoolOrderProfileRepository::saveSetupEmail(setup.schoolEmail);
    });
    const std::optional<AppUser> director = users.login(setup.username, password);
    if (!director)
        throw StateError("Oluşturulan hesapla giriş yapılamadı.");
    return *director;
}

} // namespace merovia
