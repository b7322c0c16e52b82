#pragma once
// ConfigServer: serves a folder in the configuration server's layout over
// HTTP on 127.0.0.1.
//
//   AdsMediation/<package>.json                 ad configuration per package
//   LumoAnalytics/<package>.json                analytics configuration per package
//   CrossPromotion/GroupsController.php?unique_identifier=<package>
//   CrossPromotion/EnableController.php?unique_identifier=<package>
//                                               answered from the objects in
//                                               CrossPromotion/GroupsController.json
//                                               and EnableController.json
//                                               (package -> answer text)
//   CrossPromotion/MoreApps.json, Icons/, Interstitials/, Banner/   plain files
//
// Any other path is a plain file under the root. Query strings (the client's
// cache-defeating "random") are ignored. What the folder does not have is a
// 404; a path with "." or ".." segments, or one that leaves the root through
// a link, is refused.
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace httplib {
class Server;
}

namespace cd {

struct ConfigServerDef {
    std::filesystem::path root;
    // 0 takes a free port.
    int port = 0;
    // Wait before answering each request, in milliseconds.
    int delayMs = 0;
    // When not 0, every request is answered with this status.
    int forcedStatus = 0;
    // A client that sends nothing for this long is dropped, so a trickling
    // client cannot hold a connection slot, in milliseconds.
    int readTimeoutMs = 1000;
    // Connections served at once; more wait their turn (each turn is bounded
    // by the read time-out and the answer's size).
    int maxConnections = 8;
};

struct ConfigServerAnswer {
    int status = 404;
    std::string body;
    std::string contentType = "text/plain";
    // When set, the body is this file, streamed in pieces rather than read
    // into memory (`body` is empty).
    std::filesystem::path file;
    size_t fileSize = 0;
};

class ConfigServer {
  public:
    explicit ConfigServer(ConfigServerDef def);
    ~ConfigServer();
    ConfigServer(const ConfigServer&) = delete;
    ConfigServer& operator=(const ConfigServer&) = delete;

    // Binds 127.0.0.1; returns the port, or -1 when it cannot be bound.
    int Bind();
    // Serves until Stop(); false when it could not listen.
    bool Listen();
    // Ends Listen() and cuts short pending delays. Safe from any thread.
    void Stop();

    // The answer for a decoded URL path and its unique_identifier query value
    // (empty when none). Forced status and delay are not applied here.
    ConfigServerAnswer Respond(std::string_view path, std::string_view uniqueIdentifier) const;

  private:
    ConfigServerAnswer ServeFile(std::string_view path) const;
    ConfigServerAnswer ServeController(std::string_view mapFile,
                                       std::string_view uniqueIdentifier) const;
    // Waits delayMs or until Stop().
    void Delay();

    ConfigServerDef def_;
    std::filesystem::path canonicalRoot_;
    std::unique_ptr<httplib::Server> server_;
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
};

}  // namespace cd
