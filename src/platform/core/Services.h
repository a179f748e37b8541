#pragma once
#include <filesystem>
#include <memory>
#include <vector>

namespace platform {

class Clock;
class Random;
class Log;
class Input;
class SceneManager;
struct Culture;
class DebugLines;
class AudioMixer;
class PrefsStore;
class AnalyticsService;
class SocialSdk;
class Engine;

// The size of the screen (window or headless frame) in pixels, one per run.
struct ScreenState {
    int width = 540, height = 960;
};

// The services of one run. An Engine owns one and installs it (ServicesScope) while it is made and during
// each of its frames; every static Current() reads the installed table and throws std::logic_error when
// there is none or it lacks the service, instead of falling back to a shared default.
struct Services {
    Engine* engine = nullptr;
    Clock* clock = nullptr;
    Random* random = nullptr;
    Log* log = nullptr;
    Input* input = nullptr;
    SceneManager* scenes = nullptr;
    ScreenState* screen = nullptr;
    Culture* culture = nullptr;
    DebugLines* debugLines = nullptr;
    // Not owned: the app (or a test) attaches them, and they must outlive the table's use.
    PrefsStore* prefs = nullptr;
    AnalyticsService* analytics = nullptr;
    // Where the run writes its logs (error log, analytics); empty: it writes none.
    std::filesystem::path stateFolder;
    // Attached, or made on first use and owned by the table.
    AudioMixer* mixer = nullptr;
    SocialSdk* social = nullptr;
    std::vector<std::shared_ptr<void>> owned;

    // The installed table; throws naming `who` when none is installed.
    static Services& Installed(const char* who);
    static Services* TryInstalled();

    // The service in `slot` of the installed table; throws naming `who` when it is missing.
    template <class T>
    static T& Get(T* Services::*slot, const char* who) {
        T* t = Installed(who).*slot;
        if (!t) Missing(who);
        return *t;
    }
    // The service in `slot`, made (and owned by the table) on first use.
    template <class T>
    static T& GetOrMake(T* Services::*slot, const char* who) {
        Services& s = Installed(who);
        if (!(s.*slot)) {
            auto made = std::make_shared<T>();
            s.*slot = made.get();
            s.owned.push_back(std::move(made));
        }
        return *(s.*slot);
    }

private:
    [[noreturn]] static void Missing(const char* who);
};

// Installs a services table for its lifetime; the newest scope wins, and scopes may end in any order.
class ServicesScope {
public:
    explicit ServicesScope(Services& services);
    ~ServicesScope();
    ServicesScope(const ServicesScope&) = delete;
    ServicesScope& operator=(const ServicesScope&) = delete;

private:
    friend struct Services;
    Services* services_;
    ServicesScope* previous_;
};

} // namespace platform
