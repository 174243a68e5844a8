/*
 * Fetches one file with a plain HTTP GET on a worker thread. Load, on the main thread, takes the
 * address apart and starts Download, which sends the request, reads the header block and lets
 * DownloadFile stream the body to disk. The threads talk through atomics: the worker stores
 * counters and a final done or failed_, Update copies them into the shared record, and kill
 * carries the stop request the other way.
 */
#include "framework/BigFileDownload.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"

using Response = FileDownloader::DownloadInfo::Response;

double BigFileDownload::connectTimeoutSeconds = 15;
double BigFileDownload::readTimeoutSeconds = 30;

namespace {

// The sizes are compared first, so std::equal never runs past the end of b.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Letters, digits, dots and hyphens only. This turns away user names with "@" and bracketed IPv6
// literals, and keeps line breaks out of the Host header that Download builds from the result.
bool IsHostText(std::string_view host) {
    return !host.empty() && std::all_of(host.begin(), host.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-';
    });
}

std::string FirstLine(std::string_view text) {
    return std::string(text.substr(0, std::min<std::size_t>(text.find("\r\n"), 200)));
}

}  // namespace

// Decides on the first line that has the key and at least two characters after it: a malformed
// value there gives nullopt, and later lines are not tried. "Content-Length: 42" is 18 characters;
// dropping the 15 of the key and one blank leaves "42".
std::optional<std::uint64_t> BigFileDownload::ParseContentLength(std::string_view headerText) {
    static constexpr std::string_view KEY = "Content-Length:";
    std::size_t at = 0;
    while (at < headerText.size()) {
        const auto end = std::min(headerText.find("\r\n", at), headerText.size());
        std::string_view line = headerText.substr(at, end - at);
        at = end + 2;
        if (line.size() <= KEY.size() + 1 || !EqualsNoCase(line.substr(0, KEY.size()), KEY)) {
            continue;
        }
        const char blank = line[KEY.size()];
        if (blank != ' ' && blank != '\t') {
            return std::nullopt;
        }
        line.remove_prefix(KEY.size() + 1);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) {
            line.remove_suffix(1);
        }
        if (line.empty() || !std::isdigit(static_cast<unsigned char>(line.front()))) {
            return std::nullopt;
        }
        std::uint64_t value = 0;
        const auto [ptr, err] = std::from_chars(line.data(), line.data() + line.size(), value);
        // from_chars reports a value beyond 64 bits in err, and ptr shows whether it stopped
        // early: "12x" leaves ptr at the x and is no length.
        if (err != std::errc() || ptr != line.data() + line.size()) {
            return std::nullopt;
        }
        return value;
    }
    return std::nullopt;
}

// "HTTP/1.1 200 OK" has its space at index 8, so the digits are read from 9 to 11, and index 12
// must be a blank or the end of the line; "HTTP/1.1 2000" yields 0.
int BigFileDownload::ParseStatus(std::string_view headerText) {
    const std::string line = FirstLine(headerText);
    if (!line.starts_with("HTTP/")) {
        return 0;
    }
    const auto space = line.find(' ');
    if (space == std::string::npos || line.size() < space + 4) {
        return 0;
    }
    int status = 0;
    const char* begin = line.data() + space + 1;
    const auto [ptr, err] = std::from_chars(begin, begin + 3, status);
    if (err != std::errc() || ptr != begin + 3 || status < 100 || status > 999) {
        return 0;
    }
    if (line.size() > space + 4 && line[space + 4] != ' ') {
        return 0;
    }
    return status;
}

// Every refusal goes through refuse, which removes the object; the caller then marks the record as
// failed. The folder must end in "/", because the file paths are later built by plain
// concatenation.
bool BigFileDownload::Load(const std::string& url, const std::string& folder,
                           const std::string& fileName,
                           std::shared_ptr<FileDownloader::DownloadInfo> record) {
    info = std::move(record);
    auto refuse = [this] {
        gameObject().Destroy();
        return false;
    };
    const std::string lower = [&] {
        std::string s = url.substr(0, 8);
        std::transform(s.begin(), s.end(), s.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return s;
    }();
    if (lower.starts_with("http:")) {
        port = 80;
        protocol = Protocol::HTTP;
    } else if (lower.starts_with("https:")) {
        port = 443;
        protocol = Protocol::HTTPS;
    } else {
        return refuse();
    }
    // The uri is sent as written, so a blank or line break in it would split the request line.
    if (!FileDownloader::IsSafeAddress(url)) {
        return refuse();
    }
    const auto scheme = url.find("://");
    if (scheme == std::string::npos) {
        return refuse();
    }
    // The search starts at the second character of the host. With an empty host the "/" in its
    // place is passed over: either no other "/" follows, or the authority begins with "/" and
    // IsHostText refuses it.
    const auto slash = url.find('/', scheme + 4);
    if (slash == std::string::npos) {
        return refuse();
    }
    std::string authority = url.substr(scheme + 3, slash - scheme - 3);
    if (const auto colon = authority.find(':'); colon != std::string::npos) {
        const std::string_view digits = std::string_view(authority).substr(colon + 1);
        int value = 0;
        const auto [ptr, err] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (digits.empty() || err != std::errc() || ptr != digits.data() + digits.size() ||
            value < 1 || value > 65535) {
            return refuse();
        }
        port = value;
        authority.resize(colon);
    }
    if (!IsHostText(authority)) {
        return refuse();
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        engine::Log::Error(url + " ___ cannot create the folder " + folder + ": " + ec.message());
        return refuse();
    }
    host = authority;
    uri = url.substr(slash);
    path = folder;
    finalFileName = fileName;
    tempFileName = fileName + ".tmp";
    KeepAlive();
    // Started last, since Download reads the members set above from the new thread at once.
    try {
        thread = std::thread([this] { Download(); });
    } catch (const std::system_error& e) {
        engine::Log::Error(url + " ___ cannot start the download worker: " + e.what());
        return refuse();
    }
    return true;
}

// Runs on the worker. The text is stored before the release store of failed_, and Update reads it
// only after its acquire load has seen the flag. The temporary file is removed only if it is still
// open here, so a caller that has closed it must unlink it itself.
void BigFileDownload::Fail(std::string why) {
    if (fileStream >= 0) {
        ::close(fileStream);
        fileStream = -1;
        ::unlink((path + tempFileName).c_str());
    }
    connection.Close();
    failure_ = std::move(why);
    failed_.store(true, std::memory_order_release);
}

void BigFileDownload::Download() {
    const bool secure = protocol == Protocol::HTTPS;
    const bool defaultPort = port == (secure ? 443 : 80);
    std::string request = "GET " + uri + " HTTP/1.1\r\nHost: " + host;
    if (!defaultPort) {
        request += ':';
        request += std::to_string(port);
    }
    request += "\r\nUser-Agent: Mozilla/5.0\r\nConnection: close\r\n\r\n";
    engine::NetStream::Options options;
    options.connectTimeoutSeconds = connectTimeoutSeconds;
    options.readTimeoutSeconds = readTimeoutSeconds;
    options.cancelled = [this] { return kill.load(std::memory_order_relaxed); };
    if (auto failed = connection.Connect(host, port, secure, options); !failed.empty()) {
        return Fail(failed);
    }
    httpsReady = true;
    if (auto failed = connection.WriteAll(request); !failed.empty()) {
        return Fail(failed);
    }

    // The header block, read in buffer-sized pieces; what follows it is body.
    std::string header;
    std::size_t end = std::string::npos;
    while (end == std::string::npos) {
        const auto n = connection.Read(buffer.data(), buffer.size());
        if (n < 0) {
            return Fail(connection.error());
        }
        if (n == 0) {
            return Fail("the connection closed before the end of the response headers");
        }
        // The blank line may be split between two reads, for instance "\r\n\r" and then "\n", so
        // the search goes back three bytes over old text.
        const std::size_t searchFrom = header.size() < 3 ? 0 : header.size() - 3;
        header.append(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(n));
        end = header.find("\r\n\r\n", searchFrom);
        if ((end == std::string::npos ? header.size() : end) > MAX_HEADER_BYTES) {
            return Fail("the response headers are longer than " + std::to_string(MAX_HEADER_BYTES) +
                        " bytes");
        }
    }
    const std::string body = header.substr(end + 4);
    header.resize(end + 2);

    const int status = ParseStatus(header);
    // Stored before the checks, so that a refused answer such as 404 still reaches the record
    // through Update.
    statusCode_ = status;
    if (status == 0) {
        return Fail("the answer is not HTTP: " + FirstLine(header));
    }
    if (status < 200 || status >= 300) {
        return Fail(FirstLine(header));
    }
    const auto length = ParseContentLength(header);
    if (!length) {
        return Fail("the response has no usable Content-Length");
    }
    numberOfBytes = *length;
    bytesReceived = 0;
    lengthKnown_ = true;

    const std::string temp = path + tempFileName;
    // A leftover temporary file is emptied: a download starts from byte 0 and never resumes.
    fileStream = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fileStream < 0) {
        return Fail("cannot create " + temp + ": " + std::strerror(errno));
    }
    if (auto failed = DownloadFile(body); !failed.empty()) {
        return Fail(failed);
    }
    // Some file systems report a failed write only at close, so the result counts. Resetting
    // fileStream keeps Fail from closing the descriptor again.
    const bool closed = ::close(fileStream) == 0;
    fileStream = -1;
    connection.Close();
    // DownloadFile also returns empty text when it was stopped, so without this check a partial
    // file would be renamed to the final name.
    if (kill) {
        return;  // stopped: the temporary file and any older final file stay
    }
    if (!closed) {
        ::unlink(temp.c_str());
        return Fail("cannot write " + temp + ": " + std::strerror(errno));
    }
    const std::string final = path + finalFileName;
    if (std::rename(temp.c_str(), final.c_str()) != 0) {
        const std::string why = std::strerror(errno);
        ::unlink(temp.c_str());
        return Fail("cannot move " + temp + " to " + final + ": " + why);
    }
    done.store(true, std::memory_order_release);
}

// bytesReceived counts bytes written, not read, and drives the loop. With a total of 100000 and
// 30000 bytes already read, 70000 are left, so the first Read asks for 65536 and, if that is
// filled, the next for 4464. A total of 0 writes nothing and succeeds.
std::string BigFileDownload::DownloadFile(std::string_view alreadyRead) {
    const std::uint64_t total = numberOfBytes;
    auto write = [this](const std::uint8_t* data, std::size_t size) -> std::string {
        while (size > 0) {
            const ssize_t n = ::write(fileStream, data, size);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return "cannot write " + path + tempFileName + ": " + std::strerror(errno);
            }
            data += n;
            size -= static_cast<std::size_t>(n);
            bytesReceived.fetch_add(static_cast<std::uint64_t>(n), std::memory_order_relaxed);
        }
        return {};
    };
    // Bytes past the announced length are not part of this file.
    const auto first = static_cast<std::size_t>(std::min<std::uint64_t>(alreadyRead.size(), total));
    if (auto failed = write(reinterpret_cast<const std::uint8_t*>(alreadyRead.data()), first);
        !failed.empty()) {
        return failed;
    }
    while (bytesReceived.load(std::memory_order_relaxed) < total) {
        if (kill) {
            return {};
        }
        const std::uint64_t left = total - bytesReceived.load(std::memory_order_relaxed);
        const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(left, buffer.size()));
        const auto n = connection.Read(buffer.data(), want);
        if (n < 0) {
            // A read that fails after a stop request is part of the stop, not an error to report.
            return kill ? std::string() : connection.error();
        }
        if (n == 0) {
            return "the connection closed after " + std::to_string(bytesReceived.load()) + " of " +
                   std::to_string(total) + " bytes";
        }
        if (auto failed = write(buffer.data(), static_cast<std::size_t>(n)); !failed.empty()) {
            return failed;
        }
    }
    return {};
}

void BigFileDownload::Update() {
    if (finished_ || !info) {
        return;
    }
    if (const int status = statusCode_.load(); status > 0) {
        info->responseCode = status;
    }
    const std::uint64_t received = bytesReceived.load(std::memory_order_relaxed);
    const std::uint64_t total = numberOfBytes.load(std::memory_order_relaxed);
    if (lengthKnown_.load()) {
        info->totalBytes = total;
    }
    info->downlaodedBytes = received;
    if (total != 0) {
        info->progress =
            static_cast<float>(static_cast<double>(received) / static_cast<double>(total));
    }
    const bool succeeded = done.load(std::memory_order_acquire);
    const bool failed = failed_.load(std::memory_order_acquire);
    if (!succeeded && !failed) {
        return;
    }
    finished_ = true;
    if (failed) {
        engine::Log::Error(info->url + " ___ " + failure_);
    }
    // The record leaves the table before response is set, so code that reacts to the outcome can
    // request the same address again and get a new download.
    FileDownloader::Forget(*info);
    gameObject().Destroy();
    kill = true;
    info->response = succeeded ? Response::Sucess : Response::Error;
}

void BigFileDownload::OnDestroy() {
    // The flag must precede the join, or this could wait for the whole transfer. The join itself
    // is required: the worker uses members through this, and destroying a joinable std::thread
    // terminates the program.
    kill = true;
    if (thread.joinable()) {
        thread.join();
    }
    if (info) {
        FileDownloader::Forget(*info);
    }
}
