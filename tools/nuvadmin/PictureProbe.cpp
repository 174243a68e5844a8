/*
 * Joins a base address and a name, asks for the result through libcurl and turns the outcome into
 * found or a reason that names the address. The curl handle lives for one call and is released
 * before the outcome is judged, so each return after that point is free of cleanup.
 */
#include "tools/nuvadmin/PictureProbe.h"

#include <curl/curl.h>

#include "engine/platform/TlsTrust.h"

namespace nuvadmin {

ProbeResult ProbePicture(const std::string& baseAddress, const std::string& name) {
    std::string url = baseAddress;
    if (!url.empty() && url.back() != '/') {
        url += '/';
    }
    url += name;
    CURL* curl = curl_easy_init();
    if (!curl) {
        return {false, "no HTTP client"};
    }
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    // The status checked below is that of the last response, so a 302 leading to a 200 counts as
    // found; a sixth redirect fails the request.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 15L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    const std::string caFile = engine::TlsTrust::CAFile();
    if (!caFile.empty()) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.c_str());
    }
    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    if (code != CURLE_OK) {
        return {false, std::string("cannot reach ") + url + ": " + curl_easy_strerror(code)};
    }
    if (status != 200) {
        return {false, url + " answers HTTP " + std::to_string(status)};
    }
    return {true, {}};
}

}  // namespace nuvadmin
