// The blocking POST on Linux, with libcurl.
#include <curl/curl.h>

#include <algorithm>
#include <mutex>

#include "platform/common/system_post.h"

namespace {
constexpr size_t ANSWER_CAP = 4096;       // the board answers a line of JSON; more is not read
constexpr long CONNECT_TIMEOUT_S = 10;    // a board that is not there is known in seconds
constexpr long TRANSFER_TIMEOUT_S = 120;  // a whole send, on a slow line, of a journal of an hour

size_t keepAnswer(char* data, size_t size, size_t count, void* user) {
    std::string* body = static_cast<std::string*>(user);
    const size_t bytes = size * count;
    if (body->size() < ANSWER_CAP) body->append(data, std::min(bytes, ANSWER_CAP - body->size()));
    return bytes;
}
}  // namespace

PostAnswer systemPost(const std::string& url, const std::string& body, const std::string& contentEncoding) {
    // Not safe to run twice at once, and the sends run on threads of their own.
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    PostAnswer answer;
    CURL* curl = curl_easy_init();
    if (!curl) {
        answer.failure = "libcurl could not start";
        return answer;
    }
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/octet-stream");
    if (!contentEncoding.empty())
        headers = curl_slist_append(headers, ("Content-Encoding: " + contentEncoding).c_str());
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, keepAnswer);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer.body);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, CONNECT_TIMEOUT_S);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, TRANSFER_TIMEOUT_S);
    // A thread may not take signals for the name lookup's timeout.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    const CURLcode result = curl_easy_perform(curl);
    if (result == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        answer.status = int(status);
    } else {
        answer.failure = error[0] ? error : curl_easy_strerror(result);
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return answer;
}
