/*
 * Saves order profiles through the repository and compares the JSON file, or the profile loaded
 * again, with what was given. The fake clock fixes the stored time, and both tests work on one
 * path in the configuration folder. A full profile must be complete, while the setup address can
 * be saved alone, even over a file that cannot be parsed.
 */
#include "base/files.h"
#include "data/application_paths.h"
#include "features/school/data/school_order_profile_repository.h"
#include "support/test.h"

namespace merovia::test {
namespace {

using Profiles = SchoolOrderProfileRepository;

class SchoolOrderProfileFile : public SchoolTest {
protected:
    FakeClock clock;
    QString file = ApplicationPaths::configFolder() + "/school_order_profile.json";
};

TEST_F(SchoolOrderProfileFile, OnlyACompleteProfileIsStoredAndInItsNormalForm) {
    Profiles::save({" Çınar Koleji ", "Ayşe Doğan", " OFIS@Cinar.example ", "0 (532) 000 00 00"});
    // A blank contact, a domain without a dot and a space in the address. These run after a good
    // save, so the comparison below also shows that a refused save leaves the file as it was.
    for (const auto& [contact, email] : {std::pair{" ", "a@b.c"}, {"Ali", "a@b"}, {"Ali", "a b@c.d"}}) {
        const SchoolOrderProfile incomplete = {"Okul", contact, email, "5320000000"};
        EXPECT_EQ(messageOf<FormatError>([&] { Profiles::save(incomplete); }),
                  "Okul adı, yetkili, geçerli e-posta ve telefon zorunludur.");
    }
    EXPECT_EQ(readFile(file), R"({
  "school_name": "Çınar Koleji",
  "contact_name": "Ayşe Doğan",
  "email": "ofis@cinar.example",
  "phone": "+905320000000",
  "updated_at": "2026-03-09T14:05:00.000"
})");
}

TEST_F(SchoolOrderProfileFile, TheSetupAddressJoinsWhateverCanBeRead) {
    // A number where the name belongs is read as its text, 19 giving "19"; the other two contents
    // give an empty name.
    const std::pair<const char*, const char*> cases[] = {
        {"[1]", ""}, {"{bozuk", ""}, {R"({"school_name": 19, "phone": null})", "19"}};
    for (const auto& [content, schoolName] : cases) {
        writeFileAtomically(file, content);
        Profiles::saveSetupEmail(" Mudur@Okul.example ");
        const SchoolOrderProfile profile = Profiles::load();
        EXPECT_EQ(profile.email, "mudur@okul.example");
        EXPECT_EQ(profile.schoolName, schoolName);
        EXPECT_FALSE(profile.isComplete());
    }
    EXPECT_EQ(messageOf<FormatError>([] { Profiles::saveSetupEmail("okul"); }),
              "Geçerli bir okul e-posta adresi girin.");
}

} // namespace
} // namespace merovia::test
