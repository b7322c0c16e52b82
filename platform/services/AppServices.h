#pragma once
// AppServices: what the game asks of the app around it: who it is (package identifier,
// version), opening a URL, quitting, and whether it runs inside the desktop editor.
//
// URLs: every URL passed to OpenURL is recorded in memory in call order, exactly as given
// (scripts and tests read and clear the list). On the desktop, http and https URLs are also
// handed to the system URL opener (`xdg-open`, found on $PATH) when desktop opening is
// switched on; it is off by default, so tests open nothing, and the game's main switches it
// on. The opener gets the URL as its single argument, never through a shell. A store link
// "market://details?id=PKG" with a well-formed PKG opens as the Android store's https
// details page of PKG; any other scheme is refused with one log line. Main thread only.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cd {

class AppServices {
  public:
    // "org.citydrive.game".
    static std::string_view PackageIdentifier();
    // The project version, "MAJOR.MINOR.PATCH".
    static std::string_view Version();
    // True only in a build compiled with CITYDRIVE_EDITOR (the desktop development editor);
    // no build sets it by default, so release builds answer false.
    static bool IsEditor();

    // Records `url` and opens it as described above. Never blocks on the opener.
    static void OpenURL(std::string_view url);
    // What the desktop opener gets for `url`: http(s) as given, a store link as its https
    // details page; empty for anything refused.
    static std::string DesktopAddress(std::string_view url);
    // The Android store's https details page of a package.
    static constexpr std::string_view kStoreDetailsPage =
        "https://play.google.com/store/apps/details?id=";

    // A package identifier fit to join into addresses: dot-separated segments of ASCII
    // letters, digits and underscores, each starting with a letter, at most 255 characters.
    static bool IsWellFormedPackageName(std::string_view name);
    // `text` cut to its first 64 characters with "..." after, for log lines.
    static std::string Abbreviate(std::string_view text);
    // URLs passed to OpenURL since start-up or the last ClearOpenedURLs, oldest first.
    static const std::vector<std::string>& OpenedURLs();
    static void ClearOpenedURLs();
    // Switches handing http/https URLs to the desktop opener on or off (default off).
    static void SetDesktopOpening(bool on);
    static bool DesktopOpening();
    // The opener program, a bare name looked up on $PATH or a path (default "xdg-open").
    static void SetUrlOpener(std::string program);

    // What the main thread does while a call blocks it (a blocking download):
    // the window sets its event pump here so the desktop still gets answers.
    // Called about every 1/60 s during such a wait; the game's own clock and
    // logic do not run. Null (the default, and headless): nothing is called.
    static void SetBlockingWaitHook(std::function<void()> hook);
    // Calls the hook, if any (done by the waiting call).
    static void WhileBlocked();
    static bool HasBlockingWaitHook();

    // Asks the main loop to end after the current frame; the request stays until cleared.
    static void Quit();
    static bool QuitRequested();
    static void ClearQuitRequest();
};

}  // namespace cd
