/*
 * Checks that a payment sent more than once is stored once, even when the sender never learnt that
 * the first copy arrived. The call computer runs as a separate process that the test freezes and
 * resumes by signal, while the client in this process sends payments over the network link. Both
 * processes use the same data root, so the test counts the stored rows directly.
 */
#include "core/runtime/periods.h"
#include "data/database/database_service.h"
#include "features/remote/services/remote_admin_client.h"
#include "features/remote/services/remote_api.h"
#include "support/processes.h"
#include "support/school_data.h"
#include "support/test.h"

#include <QUuid>

#include <future>
#include <thread>

#include <signal.h>

namespace merovia::test {
namespace {

/// The call computer as a process of its own, which the test can stop as a busy or hung machine stops.
class CallComputerProcess : public SchoolTest {
protected:
    CallComputerProcess() {
        addUser(AppRoles::director);
        elif = addStudent().id;
        DatabaseService::instance().close();
        program = desk.launch({"--cagri-ekrani"});
        desk.waitForWindow(titles::callScreen);
        link.token = RemoteApi(link).login("mudur", accountPassword).token;
    }

    // A stopped process does not act on the request to terminate until it is continued. Without
    // SIGCONT first, a test that failed while the process was stopped would wait here in vain.
    ~CallComputerProcess() override {
        ::kill(static_cast<pid_t>(program->processId()), SIGCONT);
        program->terminate();
        EXPECT_EQ(program->waitForExit(), 0);
    }

    // While the process is stopped the system still accepts connections and keeps the bytes that
    // arrive, so a request sent meanwhile is read after SIGCONT.
    void setStopped(bool isStopped) const {
        ::kill(static_cast<pid_t>(program->processId()), isStopped ? SIGSTOP : SIGCONT);
    }

    // Each call makes a new idempotency key. To send the same payment again, a test must reuse the
    // returned object.
    RemotePayment payment() const {
        return {elif,    "2025-2026", 15'000,
                "NAKIT", "M-1",       QUuid::createUuid().toString(QUuid::WithoutBraces)};
    }

    Desktop desk;
    std::unique_ptr<Child> program;
    ServerLink link = {.address = "192.168.77.10:8787"};
    Id elif = 0;
};

TEST_F(CallComputerProcess, APaymentWhoseAnswerIsLostIsStoredOnceWhenSentAgain) {
    const RemoteAdminClient client(link);
    const RemotePayment sent = payment();
    periods().remoteChangeLimit = 2s;
    setStopped(true);
    EXPECT_THROW(client.addPayment(sent), UnconfirmedChangeError);
    std::this_thread::sleep_for(1s);
    setStopped(false);
    // Resumed, the call computer reads the request that arrived while it stood still, and stores it.
    EXPECT_TRUE(waitUntil([&] { return count("finance_payments") == 1; }, 60s));

    // The short limit was there to lose the answer. The second sending has to outlast a slow
    // machine and be confirmed.
    periods().remoteChangeLimit = 60s;
    client.addPayment(sent);
    EXPECT_EQ(count("finance_payments"), 1);
    EXPECT_EQ(count("audit_logs WHERE action = 'UZAK_ODEME_EKLENDI'"), 1);

    // Two copies sent at the same moment.
    const RemotePayment twice = payment();
    setStopped(true);
    auto first = std::async(std::launch::async, [&] { client.addPayment(twice); });
    auto second = std::async(std::launch::async, [&] { client.addPayment(twice); });
    std::this_thread::sleep_for(1s);
    setStopped(false);
    // get() rethrows what the sending thread threw, so both senders must have been told of
    // success, including the one whose copy added no row.
    EXPECT_NO_THROW(first.get());
    EXPECT_NO_THROW(second.get());
    // One row for the payment sent earlier and one for the pair.
    EXPECT_EQ(count("finance_payments"), 2);
    EXPECT_EQ(database().integer("SELECT COUNT(*) FROM finance_payments WHERE idempotency_key = ?",
                                 {twice.idempotencyKey}),
              1);
}

} // namespace
} // namespace merovia::test
