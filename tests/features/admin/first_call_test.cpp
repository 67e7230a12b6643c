#include "features/calls/presentation/call_terminal_screen.h"
#include "support/center_test.h"
#include "support/locations.h"
#include "support/server_test.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace merovia::test {
namespace {

using testing::AllOf;

constexpr const char* pupilPinLabel = "4 haneli öğrenci PIN’i";
constexpr const char* teacherPin = "2468";

/// The README's "A first call in five minutes", step by step, as a new office and desk do it.
class FirstCall : public CenterTest {
protected:
    static QString readme() {
        QFile file(sourceFolder() + "/README.md");
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        const qsizetype start = text.indexOf("## A first call");
        return text.mid(start, text.indexOf("\n## ", start + 1) - start);
    }

    /// The text of one numbered step, its continuation lines included.
    static QString step(const QString& section, int number) {
        const QRegularExpression pattern(QString("^%1\\. (.*?)(?=^\\d\\. |^\\s*$)").arg(number),
                                         QRegularExpression::MultilineOption |
                                             QRegularExpression::DotMatchesEverythingOption);
        return pattern.match(section).captured(1).simplified();
    }

    static QStringList boldNames(const QString& text) {
        QStringList names;
        static const QRegularExpression bold("\\*\\*(.+?)\\*\\*");
        for (const QRegularExpressionMatch& match : bold.globalMatch(text))
            names << match.captured(1);
        return names;
    }

    /// What the steps have shown so far, and the names of what was pressed.
    void look() { met += shownText() + '\n'; }
    void pressAndLook(const QString& name) {
        met += name + '\n';
        click(name);
        look();
    }

    QString met;
};

TEST_F(FirstCall, WorksAsTheReadmeSaysFromTheClassToThePhone) {
    const QString section = readme();
    const QString registration = step(section, 2);
    ASSERT_FALSE(registration.isEmpty()) << section.toStdString();

    // Step 2: the class with its teacher, then the pupil.
    showCenter();
    openSection("Sınıflar");
    look();
    pressAndLook("Sınıf Ekle");
    type("Sınıf seviyesi", "3");
    type("Şube", "A");
    pressAndLook("Bu ekrandan yeni öğretmen ekle");
    type("Ad", "Selin");
    type("Soyad", "Aydın");
    type("4 haneli uzaktan giriş PIN’i", QString(teacherPin) + '\n');
    pressAndLook("Kaydet");
    openSection("Öğrenciler");
    look();
    pressAndLook("Öğrenci Ekle");
    type("Okul numarası", "101");
    type("Adı", "Elif");
    type("Soyadı", "Kaya");
    type("Sınıf ve şube", "3a\n");
    type("Ebeveyn / veli adı soyadı", "Zeynep Kaya");
    type("Ebeveyn / veli telefonu", "5321234567");
    // Where the README gives the pupil a PIN, it is typed in as a reader of it would.
    static const QRegularExpression givenPin("\\b\\d{4}\\b");
    if (const QRegularExpressionMatch given = givenPin.match(registration); given.hasMatch()) {
        type(pupilPinLabel, given.captured());
        EXPECT_EQ(field(pupilPinLabel)->value(), given.captured())
            << "the form does not take the README's PIN";
    }
    const QString pin = field(pupilPinLabel)->value();
    pressAndLook("Kaydet");
    ASSERT_TRUE(hasDialog());
    EXPECT_THAT(shownText(), Holds("Öğrenci kaydedildi"));
    pressAndLook("Tamam");
    for (const QString& name : boldNames(registration))
        EXPECT_THAT(met, Holds(name)) << "step 2 names what the program does not show";

    openSection("Öğretmenler");
    static const QRegularExpression codeShown("Öğretmen kodu: (\\d+)");
    const QString teacherCode = codeShown.match(rows().join('\n')).captured(1);
    ASSERT_FALSE(teacherCode.isEmpty()) << rows().join('\n').toStdString();

    // Step 3: the pupil's four digits on the call screen's pad.
    auto* desk = show<TavrinEkrani>(false);
    for (const QChar digit : pin)
        QTest::mouseClick(button(QString(digit)), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([desk] { return !desk->isBusy() && desk->lastCall().student; }));
    EXPECT_EQ(desk->lastCall().student->fullName(), "Elif Kaya");
    EXPECT_THAT(shownText(), AllOf(Holds("3 / A"), Holds("PIN ile çağrı")));

    // Step 4: the class teacher's phone sees the call, acknowledges it and closes it.
    const RunningServer server;
    Caller teacher;
    const ApiAnswer login =
        teacher.post("/api/teacher-login", {{"teacher_code", teacherCode}, {"pin", teacherPin}});
    ASSERT_EQ(login.status, 200) << login.outcome().toStdString();
    teacher.token = QString::fromStdString(login.json()["token"].get<std::string>());
    const Json calls = teacher.get("/api/calls?active=1").json()["calls"];
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0]["student_name"], "Elif Kaya");
    const QString callPath = QString("/api/calls/%1/").arg(calls[0]["id"].get<qint64>());
    EXPECT_EQ(teacher.post(callPath + "acknowledge").status, 200);
    EXPECT_EQ(teacher.post(callPath + "complete").status, 200);

    // A card: its number as the order's UID, then read at the desk.
    openSection("Kart Satış Merkezi");
    clickRow("Elif Kaya");
    type("Kart UID", "0012345678");
    click("Kaydet");
    desk = show<TavrinEkrani>(false);
    typeKeys("0012345678");
    press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([desk] { return !desk->isBusy() && desk->lastCall().student; }));
    EXPECT_THAT(shownText(), AllOf(Holds("Elif Kaya"), Holds("Kart ile çağrı")));
}

} // namespace
} // namespace merovia::test
