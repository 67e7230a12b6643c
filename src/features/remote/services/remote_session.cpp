/*
 * Keeps a client tied to one server: the constructor reads what is remembered, checks the known
 * address, falls back to discovery and, in the teacher module, signs in with the stored code and
 * PIN. Slow work goes through Background::run, and its handlers here update the form, the flags
 * and the feed, then tell the listener. A sign-in by hand and an automatic one share signIn, which
 * leaves either a new feed or none. A reconnect sets isReconnecting_ and has to finish in
 * endReconnect, because scheduleReconnect starts nothing while the flag is set.
 */
#include "features/remote/services/remote_session.h"

#include "core/logging/runtime_log_service.h"
#include "core/runtime/periods.h"
#include "core/runtime/timers.h"

namespace merovia {
namespace {

constexpr const char* usualServer = "192.168.1.102:8787";

/// How long after the last key a half-filled form is still someone's. An abandoned one must not keep the
/// module from alerting.
constexpr auto typingPause = 30s;

struct Remembered {
    QString server;
    TeacherCredentials teacher;
    CallNotificationSettings notifications;
};

} // namespace

RemoteSession::RemoteSession(ClientMode mode, Listener listener)
    : mode_(mode), listener_(std::move(listener)) {
    initializeServer();
    // The watchdog covers the state without a feed, for instance after a failed sign-in. A feed
    // that exists reports its own loss through onSessionLost, so it is left alone here.
    every(periods().reconnectWatchdog, this, [this] {
        if (!feed_ && !isSigningIn_ && !isDiscovering_)
            scheduleReconnect();
    });
}

void RemoteSession::setError(const QString& error) {
    error_ = error;
    listener_.onChanged();
}

void RemoteSession::saveNotificationSettings(const CallNotificationSettings& settings) {
    // The new settings count at once, before they are stored. A failed save is reported but does
    // not bring the old ones back.
    notificationSettings_ = settings;
    listener_.onChanged();
    Background::run(
        this, [settings] { ClientStore::saveNotificationSettings(settings); }, [] {}, storeFailure());
}

void RemoteSession::discoverServer() {
    if (isDiscovering_)
        return;
    error_.clear();
    // When nothing is found, the message is set inside the callback, before discover notifies the
    // listener, so the end of the search and its error show together.
    discover([this](const OptionalText& server) {
        if (server)
            form_.server.reset(*server);
        else
            error_ =
                "Okul çağrı sunucusu bulunamadı. Yönetim bilgisayarında çağrı ekranının açık olduğunu kontrol edin veya sunucu adresini elle girin.";
    });
}

void RemoteSession::login() {
    // The work gets its own copy of the form, so typing during the attempt cannot change what is
    // sent. A teacher's code and PIN are trimmed; a manager's account and password go exactly as
    // typed.
    signIn(Attempt::ByHand, [form = form_, isTeacher = isTeacherModule()] {
        const QString& account = form.account.text();
        const QString& secret = form.secret.text();
        return isTeacher ? signInAsTeacher(form.server.text(), {account.trimmed(), secret.trimmed()})
                         : signInAsManager(form.server.text(), account, secret);
    });
}

void RemoteSession::logout() {
    if (!feed_)
        return;
    // A server that does not hear of it lets the session expire.
    Background::run(
        this, [api = feed_->api()] { api.logout(); }, [] {}, [](const Failure&) {}, Lane::Devices);
    // The local sign-out does not wait for the server's answer. The request above took its api
    // from the feed first, since the feed is gone after this.
    replaceFeed(nullptr);
    listener_.onChanged();
}

void RemoteSession::initializeServer() {
    // Captures the mode as a plain value, so that the work does not reach into the session while
    // it reads the store.
    const auto read = [isTeacher = isTeacherModule()] {
        return Remembered{
            .server = ClientStore::server().value_or(usualServer),
            .teacher = isTeacher ? ClientStore::teacherCredentials() : TeacherCredentials(),
            .notifications = ClientStore::notificationSettings(),
        };
    };
    const auto take = [this](const Remembered& remembered) {
        form_.server.offer(remembered.server);
        form_.account.offer(remembered.teacher.code);
        form_.secret.offer(remembered.teacher.pin);
        notificationSettings_ = remembered.notifications;
        // Comes last because the reconnect takes its address from the form filled above.
        restoreKnownServerOrDiscover();
    };
    Background::run(this, read, take, storeFailure());
}

void RemoteSession::scheduleReconnect() {
    // isReconnecting_ is true from construction, so a watchdog tick that comes before the store
    // has been read starts nothing. If that read fails, storeFailure clears the flag and a later
    // tick can try.
    if (isTeacherModule() && !isReconnecting_)
        restoreKnownServerOrDiscover();
}

void RemoteSession::restoreKnownServerOrDiscover() {
    isReconnecting_ = true;
    listener_.onChanged();

    // With nothing found, an address that nobody typed is still tried, since the server may answer
    // the sign-in even though it missed the health check.
    const auto afterDiscovery = [this](const OptionalText& found) {
        if (found)
            form_.server.offer(*found);
        // The PIN never goes to an address that may be only half typed.
        if (found || !form_.server.isTyped())
            signInWithStoredCredentials(found.value_or(form_.server.text()));
        else
            endReconnect();
    };
    // Taken once, so that the address that passed the check is also the one signed in to, whatever
    // happens to the form in between.
    const QString server = form_.server.text();
    const auto afterCheck = [this, server, afterDiscovery](bool isReady) {
        if (isReady)
            signInWithStoredCredentials(server);
        else if (isDiscovering_)
            endReconnect();
        else
            discover(afterDiscovery);
    };
    Background::run(
        this, [server] { return knownServerIsReady(server); }, afterCheck, storeFailure(), Lane::Devices);
}

void RemoteSession::discover(std::function<void(const OptionalText&)> onDone) {
    // onDone gets an empty value when the search ends without a server, but is not called when the
    // search itself fails.
    isDiscovering_ = true;
    listener_.onChanged();
    const auto take = [this, onDone = std::move(onDone)](const OptionalText& server) {
        // Cleared before onDone, which may itself notify the listener and must not show a search
        // that is over.
        isDiscovering_ = false;
        if (server)
            error_.clear();
        onDone(server);
        listener_.onChanged();
    };
    Background::run(
        this, findServer, take,
        [this](const Failure& failure) {
            // Without this a failed search would block discoverServer and the watchdog for good.
            isDiscovering_ = false;
            storeFailure()(failure);
        },
        Lane::Devices);
}

void RemoteSession::signInWithStoredCredentials(const QString& server) {
    // For a manager the reconnect ends here: it has only settled the server's address, and signing
    // in is left to the user.
    if (!isTeacherModule())
        return endReconnect();
    const auto take = [this, server](const TeacherCredentials& stored) {
        // A key pressed 10 s ago in either field puts the automatic sign-in off; one pressed 40 s
        // ago does not.
        const bool isSomeoneTyping =
            form_.account.wasTypedWithin(typingPause) || form_.secret.wasTypedWithin(typingPause);
        // Things may have changed during the check and the search: a sign-in by hand may have
        // brought a working feed, which must not be replaced. A feed that needs a new sign-in does
        // not count.
        const bool isBackAlready = feed_ && !feed_->needsNewSignIn();
        if (!stored.isComplete() || isSomeoneTyping || isSigningIn_ || isBackAlready)
            return endReconnect();
        // Text left in either field is kept, even though the sign-in below uses the stored pair.
        if (!form_.account.isTyped() && !form_.secret.isTyped()) {
            form_.account.reset(stored.code);
            form_.secret.reset(stored.pin);
        }
        signIn(Attempt::Automatic, [server, stored] { return signInAsTeacher(server, stored); });
    };
    Background::run(this, ClientStore::teacherCredentials, take, storeFailure());
}

void RemoteSession::signIn(Attempt attempt, std::function<SignedIn()> work) {
    // Returns without ending a reconnect. signInWithStoredCredentials therefore looks at
    // isSigningIn_ itself before it comes here.
    if (isSigningIn_)
        return;
    isSigningIn_ = true;
    // Also notifies the listener, which is why isSigningIn_ is set first.
    setError({});

    const auto finish = [this, attempt](std::unique_ptr<RemoteFeed> feed) {
        // Cleared before replaceFeed, whose listener call may read it.
        isSigningIn_ = false;
        replaceFeed(std::move(feed));
        // endReconnect notifies as well, so either branch brings one onChanged, after the feed is
        // in place.
        attempt == Attempt::Automatic ? endReconnect() : listener_.onChanged();
    };
    const auto succeed = [this, attempt, finish](SignedIn signedIn) {
        hasToldRefusal_ = false;
        form_.server.reset(signedIn.link.address);
        form_.account.reset(form_.account.text());
        form_.secret.reset();
        // replaceFeed records this too, but only after the new feed has been built, and that one
        // needs the value now.
        if (feed_)
            lastSeenCalls_ = {feed_->api().link().address, feed_->seenCalls()};
        std::optional<SeenCalls> seenBefore;
        // Seen calls carry over only when an automatic sign-in returns to the same address. By
        // hand, or at another address, the new feed starts without them.
        if (attempt == Attempt::Automatic && lastSeenCalls_ && lastSeenCalls_->first == signedIn.link.address)
            seenBefore = lastSeenCalls_->second;
        finish(std::make_unique<RemoteFeed>(std::move(signedIn), feedListener(), seenBefore));
    };
    const auto fail = [this, attempt, finish](const Failure& failure) {
        const bool isOutOfReach = failure.is<NetworkError>() || failure.is<TimeoutError>();
        // An automatic attempt that cannot reach the server is expected to be repeated, so the
        // user reads that it will be retried, not a connection error.
        error_ = attempt == Attempt::Automatic && isOutOfReach
                     ? "Kayıtlı öğretmen oturumu bağlantı gelince yeniden denenecek."
                     : connectionErrorMessage(failure);
        // The server's own words: the stored code and PIN no longer let this module in.
        const bool isRefused = attempt == Attempt::Automatic && failure.is<StateError>();
        if (isRefused)
            form_.secret.reset(); // sent once more by hand, it would only count against the teacher
        // A failed attempt also drops a feed that was still there; replaceFeed keeps its seen
        // calls.
        finish(nullptr);
        if (isRefused && !hasToldRefusal_ && listener_.onStoredSignInRefused) {
            // Set before the call and cleared by the next success, so repeated automatic refusals
            // do not tell the teacher again.
            hasToldRefusal_ = true;
            listener_.onStoredSignInRefused();
        }
    };
    Background::run(this, std::move(work), succeed, fail, Lane::Devices);
}

void RemoteSession::endReconnect() {
    isReconnecting_ = false;
    listener_.onChanged();
}

void RemoteSession::replaceFeed(std::unique_ptr<RemoteFeed> feed) {
    // From none to none is no change, so repeated failures do not make the listener rebuild its
    // views.
    if (!feed && !feed_)
        return;
    if (feed_)
        lastSeenCalls_ = {feed_->api().link().address, feed_->seenCalls()};
    // The old feed outlives the call, in which its views are taken down.
    feed_.swap(feed);
    listener_.onFeedReplaced();
}

RemoteFeed::Listener RemoteSession::feedListener() {
    // The settings are read at each event and not captured, so a change applies to the running
    // feed. New calls and reminders also depend on allows at that moment; messages depend on the
    // sound switch alone.
    const auto sound = [this] {
        if (notificationSettings_.sound)
            listener_.playSound();
    };
    const auto announce = [this, sound](const RemoteCall& call) {
        if (!notificationSettings_.allows(Clock::now()))
            return;
        // With the sound switched off, an allowed call is still announced, only silently.
        sound();
        listener_.announce(call);
    };
    const auto remind = [this, sound] {
        if (notificationSettings_.allows(Clock::now()))
            sound();
    };
    return {
        .onChanged = listener_.onChanged,
        .onNewCalls = announce,
        .onNewMessages = sound,
        .onCallsStillWaiting = remind,
        .onSessionLost = [this] { scheduleReconnect(); },
    };
}

FailureHandler RemoteSession::storeFailure() {
    return [this](const Failure& failure) {
        RuntimeLogService::postError("ASYNC", failure);
        // Any step of a reconnect may fail here, and the flag has to be cleared for the watchdog
        // to start again.
        endReconnect();
        listener_.onFailure(failure);
    };
}

} // namespace merovia
