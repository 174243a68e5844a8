/*
 * Starts downloads and runs the in-memory kind. Download shares a record already running for the
 * address, or checks its input and creates a scene object for the work. In a normal download the
 * Load routine waits for connectivity, sends the request while a timer publishes progress, hands
 * the body to WriteFile on its own thread and closes with Finish. That thread takes bytes and path
 * and gives back writeError_; bytesPending_ marks who may touch them.
 */
#include "framework/FileDownloader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <map>
#include <system_error>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Log.h"
#include "framework/BigFileDownload.h"
#include "framework/InternetConnectivity.h"

using Response = FileDownloader::DownloadInfo::Response;

namespace {

// Without the cast, a signed char would make UTF-8 bytes negative and count them as controls: 0xC3
// is 195 here, not -61.
bool IsControl(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}

// Where the path of an address starts (its first "/" after the host), or npos.
std::size_t PathStart(std::string_view url) {
    const auto scheme = url.find("://");
    if (scheme == std::string_view::npos) {
        return std::string_view::npos;
    }
    return url.find('/', scheme + 3);
}

// Shown in log lines: an address can hold anything, the log gets no controls.
std::string Printable(std::string_view text) {
    std::string out(text.substr(0, 300));
    std::replace_if(out.begin(), out.end(), IsControl, '?');
    return out;
}

// Weak pointers, so the table keeps no record alive. No lock guards it, so it belongs to the main
// thread; neither worker function touches it.
std::map<std::string, std::weak_ptr<FileDownloader::DownloadInfo>>& RunningDownloads() {
    static std::map<std::string, std::weak_ptr<FileDownloader::DownloadInfo>> running;
    return running;
}

// The record comes back with Error already set and is not entered in the table. Subscribers added
// later see no change, so a caller must also look at the current value.
std::shared_ptr<FileDownloader::DownloadInfo> Refused(const std::string& url,
                                                      const std::string& filePath,
                                                      const std::string& why) {
    engine::Log::Error(Printable(url) + " ___ " + why);
    auto info = std::make_shared<FileDownloader::DownloadInfo>();
    info->url = url;
    info->filePath = filePath;
    info->response = Response::Error;
    return info;
}

}  // namespace

bool FileDownloader::IsSafeAddress(std::string_view url) {
    if (!StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "https://")) {
        return false;
    }
    for (char c : url) {
        if (IsControl(c) || c == ' ' || c == '\\') {
            return false;
        }
    }
    const auto start = PathStart(url);
    if (start == std::string_view::npos) {
        return true;
    }
    std::string_view rest = url.substr(start);
    // Dots after "?" or "#" are no path segments, so "/a/b?x=/../c" is judged on "/a/b" alone.
    rest = rest.substr(0, std::min(rest.find('?'), rest.find('#')));
    // rest starts with "/" on each round. "/a/../b" gives "a", then "..", and is refused.
    while (!rest.empty()) {
        rest.remove_prefix(1);  // the "/"
        const auto next = rest.find('/');
        const auto segment = rest.substr(0, next);
        if (segment == "." || segment == "..") {
            return false;
        }
        if (next == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(next);
    }
    return true;
}

bool FileDownloader::IsSafeFileName(std::string_view name) {
    if (name.empty() || name.size() > 255 || name == "." || name == "..") {
        return false;
    }
    return std::none_of(name.begin(), name.end(),
                        [](char c) { return IsControl(c) || c == '/' || c == '\\'; });
}

bool FileDownloader::IsSafeFolder(std::string_view folder) {
    if (std::any_of(folder.begin(), folder.end(), IsControl)) {
        return false;
    }
    // Both kinds of slash split, and only a whole segment counts: "a/../b" is refused, "a..b" is
    // not. An absolute folder passes, since its first segment is empty.
    while (!folder.empty()) {
        const auto next = folder.find_first_of("/\\");
        if (folder.substr(0, next) == "..") {
            return false;
        }
        if (next == std::string_view::npos) {
            break;
        }
        folder.remove_prefix(next + 1);
    }
    return true;
}

// "/files/a.zip?v=1" after the host gives "a.zip". A path that ends in "/" has no name, so the
// text after the last "/" of the whole address is used: "/get/?f=x/b.zip" gives "b.zip", and
// "/dir/" gives empty text, which Download then refuses.
std::string FileDownloader::FileNameFromAddress(std::string_view url) {
    if (const auto start = PathStart(url); start != std::string_view::npos) {
        std::string_view urlPath = url.substr(start);
        urlPath = urlPath.substr(0, std::min(urlPath.find('?'), urlPath.find('#')));
        const auto name = urlPath.substr(urlPath.rfind('/') + 1);
        if (!name.empty()) {
            return std::string(name);
        }
    }
    const auto slash = url.rfind('/');
    if (slash == std::string_view::npos) {
        return {};
    }
    return std::string(url.substr(slash + 1));
}

engine::WebRequest::Options& FileDownloader::RequestOptions() {
    static engine::WebRequest::Options options;
    return options;
}

std::shared_ptr<FileDownloader::DownloadInfo> FileDownloader::Running(const std::string& url) {
    auto& running = RunningDownloads();
    auto it = running.find(url);
    if (it == running.end()) {
        return nullptr;
    }
    auto info = it->second.lock();
    if (!info) {
        running.erase(it);
    }
    return info;
}

// The key is the address exactly as passed; two spellings of one address count as two downloads.
void FileDownloader::Track(const std::shared_ptr<DownloadInfo>& info) {
    RunningDownloads()[info->url] = info;
}

void FileDownloader::Forget(const DownloadInfo& info) {
    auto& running = RunningDownloads();
    auto it = running.find(info.url);
    if (it != running.end()) {
        auto tracked = it->second.lock();
        // The identity check protects a successor. If A has ended and B has started for the same
        // address, the later OnDestroy of A calls Forget again and must leave B's entry in place.
        if (!tracked || tracked.get() == &info) {
            running.erase(it);
        }
    }
}

std::shared_ptr<FileDownloader::DownloadInfo> FileDownloader::Download(const std::string& url,
                                                                       const std::string& fileName,
                                                                       const std::string& path,
                                                                       bool bigFile) {
    std::string folder = path.empty() ? engine::DataFolder::Path().string() : path;
    // Joining folder and name, here and in BigFileDownload, relies on this slash.
    if (folder.back() != '/') {
        folder += '/';
    }
    // Joining comes before the checks, and the file name, folder and mode of the second call are
    // ignored.
    if (auto running = Running(url)) {
        return running;
    }
    if (!IsSafeFolder(folder)) {
        return Refused(url, folder, "refused: unsafe folder " + Printable(folder));
    }
    if (url.find('/') == std::string::npos) {
        return Refused(url, folder, "refused: no file name in the address");
    }
    if (!IsSafeAddress(url)) {
        return Refused(url, folder, "refused: not a plain http or https address");
    }
    const std::string name = fileName.empty() ? FileNameFromAddress(url) : fileName;
    if (!IsSafeFileName(name)) {
        return Refused(url, folder, "refused: unsafe file name \"" + Printable(name) + "\"");
    }
    engine::World* world = engine::World::Current();
    if (!world) {
        return Refused(url, folder + name, "no world to run the download in");
    }

    auto info = std::make_shared<DownloadInfo>();
    info->url = url;
    info->filePath = folder + name;
    Track(info);
    if (bigFile) {
        auto& object = world->CreateObject("Downloading Big ... " + name);
        auto& worker = object.AddComponent<BigFileDownload>();
        // A refused Load has only removed its object, so the record is closed here.
        if (!worker.Load(url, folder, name, info)) {
            Forget(*info);
            engine::Log::Error(Printable(url) +
                               " ___ refused: not an http or https address "
                               "with a host and a path");
            info->response = Response::Error;
        }
    } else {
        auto& object = world->CreateObject("Downloading ... " + name);
        auto& worker = object.AddComponent<FileDownloader>();
        worker.info = info;
        worker.StartRoutine(worker.Load(url, info->filePath));
    }
    return info;
}

void FileDownloader::Awake() {
    RegisterOperation(UPDATE_FUNCTION_NAME, [this] { UpdateResponse(); });
}

// The parameters are values because a coroutine keeps copies in its frame; references could dangle
// after the first co_await. Each early exit calls Finish and returns at once, since Finish
// destroys the object.
engine::Routine FileDownloader::Load(std::string url, std::string filePath) {
    KeepAlive();
    co_await engine::WaitUntil{[] { return InternetConnectivity::Safe(); }};
    path = std::move(filePath);
    bytes.clear();

    request = engine::WebRequest::Get(url, RequestOptions());
    info->response = Response::Downloading;
    InvokeRepeating(UPDATE_FUNCTION_NAME, FIRST_UPDATE_DELAY, UPDATE_RATE);
    request->Send(world().mainThread());
    co_await engine::WaitUntil{[this] { return request->isDone(); }};

    CancelInvoke(UPDATE_FUNCTION_NAME);
    info->responseCode = static_cast<std::int64_t>(request->responseCode());
    if (request->result() != engine::WebRequest::Result::Success) {
        engine::Log::Error(Printable(url) + " ___ " + request->error());
        Finish(Response::Error);
        co_return;
    }
    UpdateResponse();  // the final numbers, which the last timed update may have missed
    bytes = request->TakeBody();
    request.reset();
    // Set before the thread exists. Set afterwards, it could overwrite the false of a quick
    // WriteFile, and the wait below would never end.
    bytesPending_.store(true, std::memory_order_relaxed);
    try {
        writer_ = std::thread([this] { WriteFile(); });
    } catch (const std::system_error& e) {
        engine::Log::Error(Printable(url) + " ___ cannot start the writer: " + e.what());
        bytesPending_ = false;
        Finish(Response::Error);
        co_return;
    }
    // Waiting on the flag keeps the main thread free during the write. The acquire load pairs with
    // the release store in WriteFile, which makes writeError_ readable, and the join is short
    // because that store is the thread's last step.
    co_await engine::WaitUntil{[this] { return !bytesPending_.load(std::memory_order_acquire); }};
    writer_.join();
    if (!writeError_.empty()) {
        engine::Log::Error(Printable(url) + " ___ cannot write " + path + ": " + writeError_);
        Finish(Response::Error);
        co_return;
    }
    Finish(Response::Sucess);
}

// Runs on writer_. If the folder cannot be created, nothing is written and that message becomes
// the result; empty text means success.
void FileDownloader::WriteFile() {
    std::error_code ec;
    const std::filesystem::path target(path);
    std::filesystem::create_directories(target.parent_path(), ec);
    // A temporary file renamed into place, so a half-written file never appears
    // under the final name.
    writeError_ = ec ? ec.message() : engine::WriteFileAtomically(target, bytes);
    bytes.clear();
    bytes.shrink_to_fit();
    bytesPending_.store(false, std::memory_order_release);
}

void FileDownloader::UpdateResponse() {
    if (!request) {
        return;
    }
    info->progress = request->downloadProgress();
    info->downlaodedBytes = request->downloadedBytes();
    // The total is looked for until it is non-zero, and the header must be digits throughout:
    // "1234" sets 1234, while "12x" stops at the x and leaves 0.
    if (info->totalBytes.Value() == 0) {
        const auto length = request->GetResponseHeader("Content-Length");
        if (length && !length->empty() && std::isdigit(static_cast<unsigned char>((*length)[0]))) {
            std::uint64_t value = 0;
            const auto* end = length->data() + length->size();
            if (auto [ptr, err] = std::from_chars(length->data(), end, value);
                err == std::errc() && ptr == end) {
                info->totalBytes = value;
            }
        }
    }
}

void FileDownloader::Finish(Response outcome) {
    // Forgotten first: a follower that starts the download again gets a new one.
    Forget(*info);
    // A second owner, so the record outlives this component. The response comes last, when the
    // table and the scene object are already dealt with.
    auto keep = info;
    gameObject().Destroy();
    keep->response = outcome;
}

// A write in progress is waited for, not cut off, because WriteFile uses this object's members.
// After Finish the writer is no longer joinable, and Forget finds no entry of this record.
void FileDownloader::OnDestroy() {
    if (request) {
        request->Abort();
    }
    if (writer_.joinable()) {
        writer_.join();
    }
    if (info) {
        Forget(*info);
    }
}
