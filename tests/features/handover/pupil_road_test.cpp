#include "features/calls/services/call_service.h"
#include "features/cards/card_order_data.h"
#include "features/messages/data/teacher_message_repository.h"
#include "support/center_test.h"
#include "support/school_data.h"
#include "support/stand_in.h"

namespace merovia::test {
namespace {

using testing::Contains;

/// The office's whole road with a new pupil, by the centre's own screens: registered, given a card through
/// its order, called with that card, and handed to the person the office registered.
class PupilRoad : public CenterTest {
protected:
    PupilRoad() {
        signIn();
        addClass();
        writeVendorFile();
        completeSchoolProfile();
    }

    FakeClock clock;
    StandIn browser{"xdg-open"};
};

TEST_F(PupilRoad, ARegisteredPupilIsCalledWithItsNewCardAndHandedOver) {
    openSection("Öğrenciler");
    click("Öğrenci Ekle");
    type("Okul numarası", "415");
    type("Adı", "irem su");
    type("Soyadı", "ışık");
    type("Sınıf ve şube", "3a\n");
    type("Ebeveyn / veli adı soyadı", "gül ışık");
    type("Ebeveyn / veli telefonu", "5321234567");
    click("Kaydet");
    browser.waitForCalls();
    click("Gönderildi");

    openSection("Kart Satış Merkezi");
    clickRow("İrem Su Işık");
    choose("Üretim durumu", "Kart basıldı");
    type("Kart UID", "04 a1 b2 c3\n");
    click("Kaydet");
    EXPECT_THAT(rows().at(0), Holds("UID tanımlandı"));

    // The desk reads the card as a reader types it.
    const CardReadResult read = CallService().processCard("04a1b2c3");
    ASSERT_TRUE(read.callId) << read.message;
    EXPECT_EQ(read.student.value().fullName(), "İrem Su Işık");
    const Id callId = *read.callId;
    clock.advance(301s);
    EXPECT_EQ(TeacherMessageRepository().processOverdueMessages(), 1);

    openSection("Güvenli Öğrenci Teslimi");
    type("Öğrenci seçin", "irem\n");
    click("Teslim kişisi tanımla");
    type("Ad soyad", "Gül Işık");
    type("Yakınlık", "Anne");
    click("Kaydet");
    clickRow("Gül Işık", "Teslim et");
    click("Teslim et");

    EXPECT_THAT(rows(), Contains(Holds("İrem Su Işık → Gül Işık")));
    EXPECT_EQ(database().text("SELECT status FROM calls WHERE id = ?", {callId}), "TESLIM_EDILDI");
    EXPECT_EQ(database().text("SELECT details FROM admin_alerts WHERE is_resolved = 1"),
              "Cagri=" + QString::number(callId));
    EXPECT_EQ(count("admin_alerts WHERE is_resolved = 0"), 0);
}

} // namespace
} // namespace merovia::test
