/*
 * Serves the game's requests to its surroundings from process-wide state: the URL record with its
 * opener settings, a quit flag and one hook. OpenURL records its argument, lets DesktopAddress
 * decide what may go out, then has ProcessLauncher find and start the opener. Quit only raises a
 * flag, which a caller has to poll, and WhileBlocked runs the hook that was set. No locks guard
 * this state.
 */
#include "platform/services/AppServices.h"

#include <cctype>

#include "platform/services/DevLog.h"
#include "platform/services/ProcessLauncher.h"

#ifndef CITYDRIVE_VERSION
#error "CITYDRIVE_VERSION must be defined by the build (platform/services/CMakeLists.txt)"
#endif

namespace cd {
namespace {

struct UrlState {
    std::vector<std::string> opened;
    bool desktopOpening = false;
    std::string opener = "xdg-open";
};

UrlState& Urls() {
    static UrlState state;
    return state;
}

bool g_quitRequested = false;

// True when `url` starts with `prefix`, letters compared without case (schemes are
// case-insensitive).
bool StartsWithNoCase(std::string_view url, std::string_view prefix) {
    if (url.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        // Only the url side is lowered, so `prefix` must be given in lower case. The cast matters
        // because tolower is undefined for negative char values.
        if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    }
    return true;
}

bool IsWebUrl(std::string_view url) {
    return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
}

}  // namespace

std::string_view AppServices::PackageIdentifier() {
    return "org.citydrive.game";
}

std::string_view AppServices::Version() {
    return CITYDRIVE_VERSION;
}

bool AppServices::IsEditor() {
#ifdef CITYDRIVE_EDITOR
    return true;
#else
    return false;
#endif
}

bool AppServices::IsWellFormedPackageName(std::string_view name) {
    if (name.empty() || name.size() > 255) return false;
    // True at the start and right after a dot, where only a letter may follow. "a.b1" passes;
    // "a..b" fails at the second dot, "a.1b" at the digit, and "a." at the final return.
    bool segmentStart = true;
    for (const char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '.') {
            if (segmentStart) return false;  // empty segment
            segmentStart = true;
            continue;
        }
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        if (segmentStart ? !letter : !(letter || digit || c == '_')) return false;
        segmentStart = false;
    }
    return !segmentStart;
}

std::string AppServices::Abbreviate(std::string_view text) {
    std::string out(text.substr(0, 64));
    if (text.size() > 64) out.append("...");
    return out;
}

std::string AppServices::DesktopAddress(std::string_view url) {
    if (IsWebUrl(url)) return std::string(url);
    constexpr std::string_view kStoreLink = "market://details?id=";
    if (StartsWithNoCase(url, kStoreLink)) {
        const std::string_view package = url.substr(kStoreLink.size());
        if (IsWellFormedPackageName(package)) {
            std::string page(kStoreDetailsPage);
            page.append(package);
            return page;
        }
    }
    return {};
}

void AppServices::OpenURL(std::string_view url) {
    UrlState& state = Urls();
    // Recorded before any check, so refused URLs and failed launches are in the list too.
    state.opened.emplace_back(url);
    const std::string address = DesktopAddress(url);
    if (address.empty()) {
        std::string line = "OpenURL: ";
        line += Abbreviate(url);
        line += " (not opened: only http, https and store links open here)";
        DevLog::Warning(line);
        return;
    }
    // A store link names its page in the line too.
    const std::string text = address == url ? address : std::string(url) + " as " + address;
    if (!state.desktopOpening) {
        DevLog::Info("OpenURL: " + text + " (recorded; desktop opening is off)");
        return;
    }
    const std::string path = ProcessLauncher::FindProgram(state.opener);
    if (path.empty()) {
        DevLog::Warning("OpenURL: " + text + " not opened: " + state.opener + " was not found");
        return;
    }
    std::string error;
    // True means the opener was executed; its exit status is not seen here, so the last line
    // claims only a hand-over.
    if (!ProcessLauncher::StartDetached(path, {address}, error)) {
        DevLog::Warning("OpenURL: " + text + " not opened: " + error);
        return;
    }
    DevLog::Info("OpenURL: " + text + " handed to " + path);
}

// Refers to the live list: a later OpenURL or ClearOpenedURLs changes it and may invalidate
// iterators into it.
const std::vector<std::string>& AppServices::OpenedURLs() {
    return Urls().opened;
}
void AppServices::ClearOpenedURLs() {
    Urls().opened.clear();
}
void AppServices::SetDesktopOpening(bool on) {
    Urls().desktopOpening = on;
}
bool AppServices::DesktopOpening() {
    return Urls().desktopOpening;
}
void AppServices::SetUrlOpener(std::string program) {
    Urls().opener = std::move(program);
}

void AppServices::Quit() {
    // Repeated requests log one line until ClearQuitRequest lowers the flag.
    if (!g_quitRequested) DevLog::Info("Quit requested");
    g_quitRequested = true;
}
bool AppServices::QuitRequested() {
    return g_quitRequested;
}
void AppServices::ClearQuitRequest() {
    g_quitRequested = false;
}

namespace {
std::function<void()>& BlockingWaitHook() {
    static std::function<void()> hook;
    return hook;
}
}  // namespace

// Replaces the previous hook; an empty function removes it. Whatever the hook captures must
// outlive its stay here.
void AppServices::SetBlockingWaitHook(std::function<void()> hook) {
    BlockingWaitHook() = std::move(hook);
}

void AppServices::WhileBlocked() {
    // Calling an empty std::function throws, hence the test.
    if (BlockingWaitHook()) BlockingWaitHook()();
}

bool AppServices::HasBlockingWaitHook() {
    return static_cast<bool>(BlockingWaitHook());
}

}  // namespace cd
