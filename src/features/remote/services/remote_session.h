#pragma once

#include "features/remote/domain/sign_in_form.h"
#include "features/remote/services/remote_feed.h"

namespace merovia {

enum class ClientMode { TeacherModule, RemoteManagement };

/// A client's tie to the call computer: it finds the server, signs in and out, and decides what is worth an
/// alert. In the teacher module it also signs in again by itself. It knows no widget.
class RemoteSession : public QObject {
public:
    struct Listener {
        Callback onChanged;
        Callback onFeedReplaced; ///< at each sign-in and sign-out, before `onChanged`
        Callback playSound;
        std::function<void(const RemoteCall& call)> announce;
        FailureHandler onFailure; ///< of this PC's own store
        /// The server refused the stored code and PIN: the teacher must be told, though the module is hidden.
        /// Once, until a sign-in succeeds again.
        Callback onStoredSignInRefused = {};
    };

    RemoteSession(ClientMode mode, Listener listener);

    bool isTeacherModule() const { return mode_ == ClientMode::TeacherModule; }

    SignInForm& form() { return form_; }
    const QString& error() const { return error_; }
    void setError(const QString& error);

    bool isSigningIn() const { return isSigningIn_; }
    bool isDiscovering() const { return isDiscovering_; }
    bool isReconnecting() const { return isReconnecting_; }

    /// Null while signed out.
    RemoteFeed* feed() const { return feed_.get(); }

    const CallNotificationSettings& notificationSettings() const { return notificationSettings_; }
    void saveNotificationSettings(const CallNotificationSettings& settings);

    // What the user asks for.
    void discoverServer();
    void login();
    void logout();

private:
    enum class Attempt { ByHand, Automatic };

    void initializeServer();
    void scheduleReconnect();
    void restoreKnownServerOrDiscover();
    void discover(std::function<void(const OptionalText& server)> onDone);
    void signInWithStoredCredentials(const QString& server);
    void signIn(Attempt attempt, std::function<SignedIn()> work);
    void endReconnect();
    void replaceFeed(std::unique_ptr<RemoteFeed> feed);
    RemoteFeed::Listener feedListener();
    FailureHandler storeFailure();

    ClientMode mode_;
    Listener listener_;
    SignInForm form_;
    QString error_;
    CallNotificationSettings notificationSettings_;
    std::unique_ptr<RemoteFeed> feed_;
    /// The calls that the last feed had seen, and where: a call made while the connection was being restored
    /// must still alert.
    std::optional<std::pair<QString, SeenCalls>> lastSeenCalls_;
    bool isSigningIn_ = false;
    bool isDiscovering_ = false;
    bool isReconnecting_ = true; // the start is a first reconnect
    bool hasToldRefusal_ = false;
};

} // namespace merovia
