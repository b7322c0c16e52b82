/*
 * Answers HTTP GET requests on the loopback address with files from a root folder, and serves two
 * controller paths from JSON maps keyed by the `unique_identifier` parameter. Each request passes
 * Delay, then gets either the forced status or the result of Respond, and the handler sends that
 * answer as a body or streams the file it names. Bind must succeed before Listen, which blocks
 * until Stop is called from another thread or the server fails. `mutex_` guards `stopping_`, the
 * flag through which Stop reaches Listen and delayed requests.
 */
#include "tools/config-server/ConfigServer.h"

#include <algorithm>

#include <httplib.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace cd {
namespace {

// Compared with the whole path, case included. No PHP runs: the answers come from JSON files of
// the same names under the root.
constexpr std::string_view kGroupsController = "/CrossPromotion/GroupsController.php";
constexpr std::string_view kEnableController = "/CrossPromotion/EnableController.php";

// Gets the resolved path, so for a symbolic link the target's extension decides.
std::string ContentTypeFor(const std::filesystem::path& file) {
    const std::string ext = file.extension().string();
    if (ext == ".json") return "application/json";
    if (ext == ".png") return "image/png";
    if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
    return "text/plain";
}

ConfigServerAnswer Status(int status, std::string body) {
    ConfigServerAnswer answer;
    answer.status = status;
    answer.body = std::move(body);
    return answer;
}

// Splits "/a/b/c" into its segments. Nothing when a segment is "." or "..",
// or holds a backslash or NUL: such a path is refused. Empty segments ("/",
// "a//b", a trailing "/") are kept and simply name no file.
std::optional<std::vector<std::string>> SafeSegments(std::string_view path) {
    if (path.empty() || path.front() != '/') return std::nullopt;
    std::vector<std::string> segments;
    size_t start = 1;
    // `<=` keeps the empty last segment: "/a/" gives "a" and "", while "/a" gives just "a".
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view seg = path.substr(start, end - start);
        // The explicit length of 2 keeps the NUL in the search set; without it the literal would
        // end after the backslash.
        if (seg == "." || seg == ".." ||
            seg.find_first_of(std::string_view("\\\0", 2)) != std::string_view::npos)
            return std::nullopt;
        segments.emplace_back(seg);
        start = end + 1;
    }
    return segments;
}

// Compares whole components, so /srv/database is not inside /srv/data although the text begins the
// same. Both paths must already be canonical, as nothing is resolved here.
bool IsInside(const std::filesystem::path& root, const std::filesystem::path& file) {
    auto r = root.begin();
    auto f = file.begin();
    for (; r != root.end(); ++r, ++f) {
        if (f == file.end() || *r != *f) return false;
    }
    return true;
}

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return data;
}

}  // namespace

ConfigServer::ConfigServer(ConfigServerDef def)
    : def_(std::move(def)), server_(std::make_unique<httplib::Server>()) {
    // The error code keeps a missing root from throwing; the empty `canonicalRoot_` then makes
    // Bind return -1.
    std::error_code ec;
    canonicalRoot_ = std::filesystem::canonical(def_.root, ec);
    if (ec) canonicalRoot_.clear();

    // One request per connection: a stop then never waits for idle
    // keep-alive connections of clients to time out.
    server_->set_keep_alive_max_count(1);
    const int timeoutMs = std::max(1, def_.readTimeoutMs);
    // Takes seconds and microseconds: 2500 ms becomes 2 and 500000.
    server_->set_read_timeout(timeoutMs / 1000, (timeoutMs % 1000) * 1000);
    server_->set_write_timeout(5, 0);
    const size_t workers = static_cast<size_t>(std::max(1, def_.maxConnections));
    // A request holds its worker for its whole duration, delay included, so further connections
    // wait in the queue. The server takes ownership of the pool.
    server_->new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
    server_->Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
        Delay();
        ConfigServerAnswer answer;
        // A forced status wins over every path, and no file is looked up.
        if (def_.forcedStatus != 0) {
            answer =
                Status(def_.forcedStatus, "forced status " + std::to_string(def_.forcedStatus));
        } else {
            // httplib has already percent-decoded the path, so SafeSegments sees "%2e%2e" as "..".
            // A missing parameter arrives as an empty string.
            answer = Respond(req.path, req.get_param_value("unique_identifier"));
        }
        res.status = answer.status;
        if (!answer.file.empty()) {
            // Pieces of 64 KiB: a large file costs no more memory than a small one.
            auto in = std::make_shared<std::ifstream>(answer.file, std::ios::binary);
            // The provider runs after this handler has returned, so the lambda shares ownership of
            // the stream. A file of 150000 bytes goes out as 65536, 65536 and 18928.
            res.set_content_provider(
                answer.fileSize, answer.contentType,
                [in](size_t offset, size_t length, httplib::DataSink& sink) {
                    char piece[64 * 1024];
                    in->seekg(static_cast<std::streamoff>(offset));
                    in->read(piece, static_cast<std::streamsize>(std::min(length, sizeof piece)));
                    const std::streamsize got = in->gcount();
                    // Returning false ends the transfer, for instance when the file has shrunk
                    // since its size was taken.
                    return got > 0 && sink.write(piece, static_cast<size_t>(got));
                });
        } else {
            res.set_content(answer.body, answer.contentType.c_str());
        }
        std::fprintf(stderr, "%s %s -> %d\n", req.method.c_str(), req.path.c_str(), answer.status);
    });
}

ConfigServer::~ConfigServer() {
    Stop();
}

// Returns the bound port, or -1 on failure. Port 0 lets the system choose a free one, so callers
// need the returned value.
int ConfigServer::Bind() {
    if (canonicalRoot_.empty()) return -1;
    if (def_.port == 0) return server_->bind_to_any_port("127.0.0.1");
    return server_->bind_to_port("127.0.0.1", def_.port) ? def_.port : -1;
}

bool ConfigServer::Listen() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A Stop that came before Listen counts as a normal end, not a failure.
        if (stopping_) return true;
    }
    return server_->listen_after_bind();
}

void ConfigServer::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock so that a Delay between testing the flag and going to sleep cannot
        // miss the wake-up. Nothing here clears it, so a stop is final.
        stopping_ = true;
    }
    stopped_.notify_all();
    server_->stop();
}

void ConfigServer::Delay() {
    if (def_.delayMs <= 0) return;
    std::unique_lock<std::mutex> lock(mutex_);
    // Waiting releases the lock, so several requests can be delayed side by side; a stop cuts the
    // wait short.
    stopped_.wait_for(lock, std::chrono::milliseconds(def_.delayMs), [this] { return stopping_; });
}

ConfigServerAnswer ConfigServer::Respond(std::string_view path,
                                         std::string_view uniqueIdentifier) const {
    if (path == kGroupsController)
        return ServeController("CrossPromotion/GroupsController.json", uniqueIdentifier);
    if (path == kEnableController)
        return ServeController("CrossPromotion/EnableController.json", uniqueIdentifier);
    return ServeFile(path);
}

ConfigServerAnswer ConfigServer::ServeFile(std::string_view path) const {
    const std::optional<std::vector<std::string>> segments = SafeSegments(path);
    if (!segments) return Status(400, "bad path");
    if (canonicalRoot_.empty()) return Status(404, "not found");
    std::filesystem::path file = canonicalRoot_;
    for (const std::string& seg : *segments)
        file /= seg;
    std::error_code ec;
    // Resolves symbolic links first, so IsInside judges the real target: a link that leads out of
    // the root gets 404.
    const std::filesystem::path real = std::filesystem::canonical(file, ec);
    if (ec || !IsInside(canonicalRoot_, real) || !std::filesystem::is_regular_file(real, ec))
        return Status(404, "not found");
    const auto size = std::filesystem::file_size(real, ec);
    // A trial open, so an unreadable file gives 404 here and not a 200 whose data never comes.
    if (ec || !std::ifstream(real, std::ios::binary)) return Status(404, "not found");
    ConfigServerAnswer answer = Status(200, "");
    answer.file = real;
    answer.fileSize = static_cast<size_t>(size);
    answer.contentType = ContentTypeFor(real);
    return answer;
}

ConfigServerAnswer ConfigServer::ServeController(std::string_view mapFile,
                                                 std::string_view uniqueIdentifier) const {
    if (uniqueIdentifier.empty() || canonicalRoot_.empty()) return Status(404, "not found");
    std::optional<std::string> text = ReadFile(canonicalRoot_ / std::filesystem::path(mapFile));
    if (!text) return Status(404, "not found");
    // With exceptions off, malformed text yields a discarded value, which is no object and so ends
    // in 500, as a top-level array does.
    const nlohmann::json map = nlohmann::json::parse(*text, nullptr, false);
    if (!map.is_object()) return Status(500, "bad controller file");
    auto it = map.find(std::string(uniqueIdentifier));
    if (it == map.end() || !it->is_string()) return Status(404, "not found");
    // Sends the string's content without its JSON quotes: with {"abc": "x"}, the identifier abc
    // gets the body x.
    return Status(200, it->get<std::string>());
}

}  // namespace cd
