/*
 * Tests changing the Windows network settings and showing the address for phones, without touching
 * a real Windows. The service starts powershell.exe, which is a shell script here: it answers from
 * files in the test's folder and keeps the elevated script for inspection. Tests therefore write
 * the adapter, result and exit code first, then call the service or click, and compare the script,
 * message and server state afterwards.
 */
#include "base/files.h"
#include "data/application_paths.h"
#include "features/network/services/windows_network_settings_service.h"
#include "features/server/services/remote_access_server.h"
#include "support/center_test.h"
#include "support/processes.h"
#include "support/server_test.h"
#include "support/stand_in.h"

#include <QClipboard>

namespace merovia::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

using Service = WindowsNetworkSettingsService;

const QString noConsent = "Yönetici izni verilmedi veya ağ ayarı tamamlanamadı.";

/// Windows as the service sees it: a PowerShell that prints the adapter, and for an elevated script keeps a
/// copy, writes the prepared result and ends with the prepared code.
class Network : public CenterTest {
protected:
    Network() {
        // Removes the wait that lets a real adapter settle after a change.
        periods().networkSettle = 0ms;
        setAdapter(adapter);
        answerChanges(R"({"ok":true})", 0);
    }

    // The server is a single instance that outlives the fixture, so a running one would carry over
    // into the next test.
    ~Network() override { RemoteAccessServer::instance().stop(); }

    void setAdapter(const Json& json) const { writeFileAtomically(path("adapter"), toJsonBytes(json)); }

    // Result and exit code are set separately so that they can contradict each other.
    void answerChanges(const QByteArray& result, int exitCode) const {
        writeFileAtomically(path("result"), result);
        writeFileAtomically(path("code"), QByteArray::number(exitCode));
    }

    QByteArray elevatedScript() const { return readFile(path("script")); }

    // The list of DNS servers mixes IPv4 and IPv6 on purpose; only the IPv4 entries may reach the
    // script.
    Json adapter = {
        {"interface_index", 12},         {"interface_alias", "Yerel Ağ Bağlantısı"},
        {"ip_address", "192.168.77.10"}, {"gateway", "192.168.77.1"},
        {"dhcp_enabled", true},          {"dns_servers", {"192.168.77.2", "fe80::1", "192.168.77.3"}},
    };
    // The third argument is the command. Without Start-Process it is a read and prints the
    // adapter; otherwise it is a change, which copies the script and writes the result beside it
    // under the same name. An empty result writes no file, as when consent is refused. The
    // optional lets a test remove PowerShell altogether.
    std::optional<StandIn> powershell{std::in_place, "powershell.exe",
                                      QString(R"sh(cd "%1"
        [[ $3 == *Start-Process* ]] || exec cat adapter
        script=$(ls "$MEROVIA_HOME"/data/network/*.ps1)
        cp "$script" script
        [[ -s result ]] && cp result "${script%.ps1}.json"
        exit "$(cat code)")sh")
                                          .arg(path(""))};
};

TEST_F(Network, FixingTheAddressRunsAnElevatedScriptWithWhatWasRead) {
    const FakeClock clock;
    // The path has a straight and a curly apostrophe, since PowerShell takes either as the end of
    // a single-quoted string.
    qputenv("MEROVIA_HOME", path("Atatürk'ün Okul’u").toUtf8());
    // The root is remembered, so a new MEROVIA_HOME has no effect until it is forgotten.
    ApplicationPaths::forgetRoot();
    Service::makeCurrentAddressStatic(Service::current());

    // Both apostrophes must appear doubled in the script. The number in the name comes out the
    // same each time only because the clock is fake.
    const QString stem = path("Atatürk''ün Okul’’u") + "/data/network/network_change_1773054300000";
    EXPECT_THAT(powershell->calls().front().arguments,
                ElementsAre("-NoProfile", "-Command", Holds("-IPAddress '192.168.77.10' ")));
    EXPECT_THAT(powershell->calls().back().arguments.back(),
                Holds("'-File','\"" + stem + ".ps1\"'); exit $p.ExitCode"));
    // The three bytes are the UTF-8 mark. Without it Windows PowerShell reads the script in the
    // system's code page and garbles Turkish letters in the path.
    EXPECT_TRUE(elevatedScript().startsWith("\xEF\xBB\xBF$ErrorActionPreference='Stop'\ntry {\n"));
    // The adapter names no prefix length, so 24 is used.
    EXPECT_THAT(elevatedScript(),
                Holds("$index=12\n$address='192.168.77.10'\n$prefix=24\n$gateway='192.168.77.1'\n"
                      "$dns=@('192.168.77.2','192.168.77.3')\n"
                      "Set-NetIPInterface -InterfaceIndex $index -AddressFamily IPv4 -Dhcp Disabled"));
    EXPECT_THAT(
        elevatedScript(),
        Holds("New-NetIPAddress -InterfaceIndex $index -IPAddress $address -PrefixLength $prefix "
              "-DefaultGateway $gateway -AddressFamily IPv4 -ErrorAction Stop | Out-Null\n"
              "Set-DnsClientServerAddress -InterfaceIndex $index -ServerAddresses $dns -ErrorAction Stop\n"
              " $payload=@{ok=$true}"));
    EXPECT_THAT(elevatedScript(), Holds("WriteAllText('" + stem + ".json',"));

    // Without any DNS server the gateway takes that place, so the computer is not left without
    // name resolution.
    adapter.erase("dns_servers");
    Service::makeCurrentAddressStatic(WindowsNetworkConfiguration::fromJson(adapter));
    EXPECT_THAT(elevatedScript(), Holds("$dns=@('192.168.77.1')\n"));
}

TEST_F(Network, OnlyIpv4AddressesEnterAnElevatedScript) {
    const WindowsNetworkConfiguration sound = WindowsNetworkConfiguration::fromJson(adapter);
    // In turn: a quote that would end the string and start a command, a trailing newline, a number
    // above 255, a missing part and an IPv6 address.
    for (const QString value : {"1.2.3.4'; Stop-Computer; '", "1.2.3.4\n", "1.2.3.256", "1.2.3", "::1"}) {
        // Each copy spoils one field only, so a check that forgot the gateway or the DNS list
        // would be noticed.
        std::array forged = {sound, sound, sound};
        forged[0].ipAddress = value;
        forged[1].gateway = value;
        forged[2].dnsServers << value;
        for (const WindowsNetworkConfiguration& configuration : forged)
            EXPECT_THROW(Service::makeCurrentAddressStatic(configuration), StateError) << value;
    }
    EXPECT_EQ(messageOf([] { Service::makeCurrentAddressStatic({}); }),
              "Varsayılan ağ geçidi bulunamadı; IP sabitlenmedi.");
    // The check comes before any process is started, so nothing is elevated for a refused value.
    EXPECT_THAT(powershell->calls(), IsEmpty());
}

TEST_F(Network, AChangeSucceedsOnlyWhenExitCodeAndResultAgreeAndLeavesNoFiles) {
    // Success needs both code 0 and a readable result with ok set. The last case shows that an
    // error text in the result is preferred to the general message.
    const struct {
        QByteArray result;
        int exitCode;
        QString message;
    } cases[] = {
        {"", 1, noConsent},
        {"", 0, noConsent},
        {R"({"ok":true})", 1, noConsent},
        {"{bozuk", 0, noConsent},
        {R"({"ok":false,"error":"Erişim engellendi."})", 1, "Erişim engellendi."},
    };
    for (const auto& [result, exitCode, message] : cases) {
        answerChanges(result, exitCode);
        EXPECT_EQ(messageOf([] { Service::restoreDhcp(12); }), message) << result.toStdString();
        // Script and result must be removed after failures as well.
        EXPECT_TRUE(QDir(ApplicationPaths::networkFolder()).isEmpty());
    }
}

TEST_F(Network, ReadingSaysWhyItFailed) {
    // Taking the interface down removes the school network. The service must notice this by
    // itself, which is why PowerShell has not been called by the time the list is checked.
    outputOf({"ip", "link", "set", "lan0", "down"});
    EXPECT_EQ(messageOf(Service::current), "Etkin özel IPv4 okul ağı bulunamadı.");
    outputOf({"ip", "link", "set", "lan0", "up"});
    EXPECT_THAT(powershell->calls(), IsEmpty());

    setAdapter(Json::array());
    // The address may return a little after the interface does, so the read is repeated until it
    // gets as far as the answer, which is an array instead of an object.
    EXPECT_TRUE(
        waitUntil([] { return messageOf(Service::current) == "Windows ağ bilgisi geçersiz döndü."; }));

    powershell.reset();
    openSection("Sunucu IP Ayarı");
    EXPECT_THAT(shownText(), Holds("Ağ işlemi tamamlanamadı\nWindows ağ bilgisi okunamadı."));
    EXPECT_FALSE(hasButton("Mevcut IP’yi Sabitle"));
    EXPECT_TRUE(waitUntil([] { return errorLog().contains("Windows ağ bilgisi okunamadı."); }));
    screenshot("network-unreadable");
}

TEST_F(Network, TheScreenAsksChangesAndRestartsTheServer) {
    openSection("Sunucu IP Ayarı");
    screenshot("network-settings");
    EXPECT_FALSE(button("Otomatik IP’ye (DHCP) Dön")->isEnabled());
    click("Mevcut IP’yi Sabitle");
    screenshot("network-question");
    click("Vazgeç");
    // The one call is the read made on opening; leaving the question starts nothing.
    EXPECT_EQ(powershell->calls().size(), 1);

    answerChanges("", 1);
    click("Mevcut IP’yi Sabitle");
    click("Uygula");
    EXPECT_THAT(shownText(), Holds(noConsent));
    // A failed change must not start the server.
    EXPECT_EQ(RemoteAccessServer::instance().baseUrl(), std::nullopt);

    answerChanges(R"({"ok":true})", 0);
    // The adapter changes before the click because the screen reads it again after success, and
    // that is what turns the button into "IP Zaten Sabit".
    adapter["dhcp_enabled"] = false;
    setAdapter(adapter);
    click("Mevcut IP’yi Sabitle");
    click("Uygula");
    EXPECT_EQ(notice(), "Windows ağ ayarı başarıyla uygulandı.");
    EXPECT_THAT(shownText(), Not(Holds(noConsent)));
    EXPECT_FALSE(button("IP Zaten Sabit")->isEnabled());

    const Caller signedIn = Caller::of(addUser(AppRoles::administrator));
    // Proves that the successful change started the server and that the session is valid, so the
    // 401 below can only come from the next restart.
    ASSERT_EQ(signedIn.get("/api/calls").status, 200);
    click("Otomatik IP’ye (DHCP) Dön");
    click("Uygula");
    // The manual addresses are removed before DHCP is switched on, and the DNS servers are reset
    // so that they come from DHCP too.
    EXPECT_THAT(
        elevatedScript(),
        Holds(
            "$index=12\n"
            "Get-NetIPAddress -InterfaceIndex $index -AddressFamily IPv4 -PrefixOrigin Manual -ErrorAction "
            "SilentlyContinue | Remove-NetIPAddress -Confirm:$false -ErrorAction SilentlyContinue\n"
            "Set-NetIPInterface -InterfaceIndex $index -AddressFamily IPv4 -Dhcp Enabled -ErrorAction Stop\n"
            "Set-DnsClientServerAddress -InterfaceIndex $index -ResetServerAddresses -ErrorAction Stop\n"
            "ipconfig /renew | Out-Null\n"
            " $payload=@{ok=$true} | ConvertTo-Json -Compress\n"));
    EXPECT_EQ(signedIn.get("/api/calls").status, 401) << "a restart ends the sessions";
}

TEST_F(Network, ThePhoneAddressStaysMaskedUntilRevealedButIsCopiedWhole) {
    const QString address = "http://192.168.77.10:8787/ogretmen";
    openSection("Telefon ve Öğretmen Ağı");
    EXPECT_THAT(shownText(), Holds("Yerel okul ağı bulunamadı"));
    EXPECT_FALSE(button("Adresi kopyala")->isEnabled());
    screenshot("phone-not-ready");

    // Opening the section found no server; this click gets it running and brings up the address.
    click("Yeniden dene");
    EXPECT_THAT(shownText(), Holds("http://•••.•••.•••.•••:8787"));
    EXPECT_THAT(shownText(), Not(Holds("192.168")));
    // The clipboard gets the real address while the screen still shows dots, since a masked one
    // would be useless on a phone.
    click("Adresi kopyala");
    EXPECT_EQ(QApplication::clipboard()->text(), address);
    click("Adresi göster");
    EXPECT_THAT(shownText(), Holds(address));
    screenshot("phone-ready");
    click("Adresi gizle");
    // Hiding must remove the address from all the text on screen, not just from one label.
    EXPECT_THAT(shownText(), Not(Holds("192.168")));
}

} // namespace
} // namespace merovia::test
