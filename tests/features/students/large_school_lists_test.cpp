#include "base/clock.h"
#include "features/attendance/presentation/attendance_screen.h"
#include "features/cards/data/student_card_orders.h"
#include "features/cards/presentation/card_order_center_screen.h"
#include "features/handover/presentation/student_delivery_screen.h"
#include "features/students/presentation/student_list_screen.h"
#include "support/center_test.h"
#include "support/school_data.h"

#include <QCompleter>
#include <QTest>

namespace merovia::test {
namespace {

using testing::AllOf;
using testing::Each;
using testing::Not;
using testing::SizeIs;

constexpr int pupilCount = 2000;

const QStringList firstNames = {"Elif",  "Mert", "Zeynep", "Ömer",  "İrem",
                                "Çağan", "Şule", "Ilgaz",  "Gökçe", "Ufuk"};
const QStringList lastNames = {"Yılmaz", "Kaya",  "Demir", "Şahin", "Çelik",
                               "Öztürk", "Aydın", "Işık",  "Koç",   "Arslan"};

/// A large school: 2,000 pupils in 40 classes, each with a card order. How quickly its lists open and search
/// is measured by the benchmark; these tests hold what they show.
class LargeSchoolLists : public CenterTest {
protected:
    LargeSchoolLists() {
        signIn();
        database().transaction([] {
            std::vector<Id> classes;
            for (int level = 1; level <= 8; ++level) {
                for (const char* branch : {"A", "B", "C", "D", "E"})
                    classes.push_back(addClass({.level = QString::number(level), .branch = branch}));
            }
            for (int index = 0; index < pupilCount; ++index) {
                const Student pupil = addStudent({.firstName = firstNames[index % 10],
                                                  .lastName = lastNames[index / 10 % 10],
                                                  .classId = classes[index % classes.size()]});
                StudentCardOrders::orderFirstCard(database(), {.studentId = pupil.id,
                                                               .time = Clock::now(),
                                                               .studentName = pupil.fullName(),
                                                               .schoolNo = pupil.schoolNo,
                                                               .classAndBranch = pupil.classAndBranch()});
            }
        });
    }

    /// Types a search and then its last letter alone, as a person does, so that the list filters as it is
    /// typed.
    void search(const QString& label, const QString& text) {
        type(label, text.chopped(1));
        QWidget* editor = field(label)->editor();
        const QChar letter = text.back();
        QTest::sendKeyEvent(QTest::Click, editor, static_cast<Qt::Key>(letter.toUpper().unicode()),
                            QString(letter), Qt::NoModifier);
        settle();
    }

    /// What the open lookup field offers.
    QStringList offered(const QString& label) {
        const QAbstractItemModel* matches = field(label)->findChild<QCompleter*>()->completionModel();
        QStringList texts;
        for (int row = 0; row < matches->rowCount(); ++row)
            texts << matches->index(row, 0).data().toString();
        return texts;
    }
};

TEST_F(LargeSchoolLists, EachListShowsEveryPupilAndFindsThemAsTheNameIsTyped) {
    // Each first name is a tenth of the school and each last name too.
    constexpr int namesakes = pupilCount / 10;

    showInCenter<StudentListScreen>();
    EXPECT_THAT(rows(), SizeIs(pupilCount));
    search("Öğrenci ara", "ışık");
    EXPECT_THAT(rows(), AllOf(SizeIs(namesakes), Each(Holds("Işık"))));

    showInCenter<AttendanceScreen>();
    EXPECT_THAT(shownText(), Holds("2000 öğrenci"));
    search("Öğrenci, no veya sınıf ara", "şul");
    EXPECT_THAT(shownText(), AllOf(Holds("Şule"), Not(Holds("Elif"))));

    // Its search is asked for with Enter, and loads again.
    showInCenter<CardOrderCenterScreen>();
    EXPECT_THAT(rows(), SizeIs(pupilCount));
    type("Sipariş ara", "ömer\n");
    EXPECT_THAT(rows(), AllOf(SizeIs(namesakes), Each(Holds("Ömer"))));

    showInCenter<StudentDeliveryScreen>();
    search("Öğrenci seçin", "gökçe");
    EXPECT_THAT(offered("Öğrenci seçin"), AllOf(SizeIs(namesakes), Each(Holds("Gökçe"))));
}

} // namespace
} // namespace merovia::test
