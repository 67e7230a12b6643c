#include "base/clock.h"
#include "features/attendance/presentation/attendance_screen.h"
#include "features/cards/data/student_card_orders.h"
#include "features/cards/presentation/card_order_center_screen.h"
#include "features/handover/presentation/student_delivery_screen.h"
#include "features/students/presentation/student_list_screen.h"
#include "support/center_test.h"
#include "support/school_data.h"

#include <QElapsedTimer>
#include <QTest>

namespace merovia::test {
namespace {

constexpr int pupilCount = 2000;

// The goals are 200 ms and 16 ms on the school's PC. The bounds leave room for a loaded build machine and
// still catch a list that walks its rows as widgets or a search that reloads.
constexpr qint64 openingBound = 1000;
constexpr qint64 keystrokeBound = 80;

const QStringList firstNames = {"Elif",  "Mert", "Zeynep", "Ömer",  "İrem",
                                "Çağan", "Şule", "Ilgaz",  "Gökçe", "Ufuk"};
const QStringList lastNames = {"Yılmaz", "Kaya",  "Demir", "Şahin", "Çelik",
                               "Öztürk", "Aydın", "Işık",  "Koç",   "Arslan"};

/// A large school: 2,000 pupils in 40 classes, each with a card order.
class PupilListsSpeed : public CenterTest {
protected:
    PupilListsSpeed() {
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

    /// Milliseconds from the section's creation until its list is shown.
    template <typename Screen>
    qint64 opening() {
        QElapsedTimer timer;
        timer.start();
        showInCenter<Screen>();
        window()->repaint();
        return timer.elapsed();
    }

    /// Milliseconds from one more letter in the search field until the window is drawn again.
    qint64 keystroke(const QString& label, const QString& text, QChar letter) {
        type(label, text);
        QWidget* editor = field(label)->editor();
        QElapsedTimer timer;
        timer.start();
        QTest::sendKeyEvent(QTest::Click, editor, static_cast<Qt::Key>(letter.toUpper().unicode()),
                            QString(letter), Qt::NoModifier);
        QCoreApplication::processEvents();
        window()->repaint();
        return timer.elapsed();
    }

    void expectQuick(const char* list, qint64 openingTime, std::optional<qint64> keystrokeTime = {}) {
        std::cout << list << ": opens in " << openingTime << " ms";
        if (keystrokeTime)
            std::cout << ", redraws a search in " << *keystrokeTime << " ms";
        std::cout << '\n';
        EXPECT_LT(openingTime, openingBound) << list;
        if (keystrokeTime) {
            EXPECT_LT(*keystrokeTime, keystrokeBound) << list;
        }
    }
};

TEST_F(PupilListsSpeed, EachListOfTwoThousandPupilsOpensAndSearchesQuickly) {
    const qint64 studentsOpening = opening<StudentListScreen>();
    ASSERT_THAT(rows(), testing::SizeIs(testing::Ge(1)));
    expectQuick("students", studentsOpening, keystroke("Öğrenci ara", "ışı", u'k'));

    const qint64 attendanceOpening = opening<AttendanceScreen>();
    ASSERT_THAT(shownText(), Holds("2000 öğrenci"));
    expectQuick("attendance", attendanceOpening, keystroke("Öğrenci, no veya sınıf ara", "şu", u'l'));

    // Its search is asked for with Enter, and loads again.
    const qint64 ordersOpening = opening<CardOrderCenterScreen>();
    QElapsedTimer search;
    search.start();
    type("Sipariş ara", "ömer\n");
    expectQuick("card orders", ordersOpening);
    expectQuick("card orders after a search", search.elapsed());
    ASSERT_THAT(rows(), testing::Each(Holds("Ömer")));

    const qint64 handOverOpening = opening<StudentDeliveryScreen>();
    expectQuick("hand-over", handOverOpening, keystroke("Öğrenci seçin", "gökç", u'e'));
}

} // namespace
} // namespace merovia::test
