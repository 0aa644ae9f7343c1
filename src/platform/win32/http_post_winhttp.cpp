// The blocking POST on Windows, with WinHTTP (the system's own client: nothing to ship beside the game).
#include <windows.h>
#include <winhttp.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/common/system_post.h"

namespace {
// With 3500 bytes already held and a full 1024-byte block arriving, only 596 bytes are appended
// and the loop then stops.
constexpr size_t ANSWER_CAP = 4096;  // the board answers a line of JSON; more is not read
constexpr int CONNECT_TIMEOUT_MS = 10000;
constexpr int TRANSFER_TIMEOUT_MS = 120000;

// Converts UTF-8 to UTF-16; if the conversion fails, the result is an empty string rather than an
// error.
std::wstring wide(const std::string& utf8) {
    if (utf8.empty()) return L"";
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring out(size_t(length > 0 ? length : 0), L'\0');
    if (length > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), &out[0], length);
    return out;
}

// Reads the thread's last error, so call it straight after the WinHTTP call that failed.
std::string failure(const char* step) {
    return std::string(step) + " failed (error " + std::to_string(GetLastError()) + ")";
}

// The handles of one send, closed whichever way it ends.
struct Handles {
    HINTERNET session = nullptr, connection = nullptr, request = nullptr;
    // Closes in the reverse order of opening: request, then connection, then session.
    ~Handles() {
        if (request) WinHttpCloseHandle(request);
        if (connection) WinHttpCloseHandle(connection);
        if (session) WinHttpCloseHandle(session);
    }
};
}  // namespace

PostAnswer systemPost(const std::string& url, const std::string& body, const std::string& contentEncoding) {
    PostAnswer answer;
    const std::wstring wideUrl = wide(url);
    // WinHttpCrackUrl copies the host and path into these caller-owned buffers, so a host or path
    // longer than its buffer makes the crack fail.
    URL_COMPONENTS parts = {};
    parts.dwStructSize = sizeof parts;
    wchar_t host[256] = {}, path[2048] = {};
    parts.lpszHostName = host;
    parts.dwHostNameLength = DWORD(sizeof host / sizeof host[0]);
    parts.lpszUrlPath = path;
    parts.dwUrlPathLength = DWORD(sizeof path / sizeof path[0]);
    if (!WinHttpCrackUrl(wideUrl.c_str(), DWORD(wideUrl.size()), 0, &parts)) {
        answer.failure = "the address " + url + " cannot be read";
        return answer;
    }
    Handles h;
    h.session = WinHttpOpen(L"Zarvola", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                            WINHTTP_NO_PROXY_BYPASS, 0);
    if (!h.session) {
        answer.failure = failure("WinHttpOpen");
        return answer;
    }
    // The four values are resolve, connect, send and receive: 10 s for the first two, 120 s for
    // the last two.
    WinHttpSetTimeouts(h.session, CONNECT_TIMEOUT_MS, CONNECT_TIMEOUT_MS, TRANSFER_TIMEOUT_MS,
                       TRANSFER_TIMEOUT_MS);
    // nPort is the URL's own port, or the scheme's default when the URL gives none.
    h.connection = WinHttpConnect(h.session, host, parts.nPort, 0);
    const bool secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
    // If the connect fails, the request stays null, so the single check below covers both steps.
    if (h.connection)
        h.request = WinHttpOpenRequest(h.connection, L"POST", path, nullptr, WINHTTP_NO_REFERER,
                                       WINHTTP_DEFAULT_ACCEPT_TYPES, secure ? WINHTTP_FLAG_SECURE : 0);
    if (!h.request) {
        answer.failure = failure("connecting");
        return answer;
    }
    std::wstring headers = L"Content-Type: application/octet-stream\r\n";
    if (!contentEncoding.empty()) headers += L"Content-Encoding: " + wide(contentEncoding) + L"\r\n";
    // The total length equals the body's size, so the whole body goes in this one call;
    // short-circuiting waits for a response only after a successful send.
    const bool sent =
        WinHttpSendRequest(h.request, headers.c_str(), DWORD(headers.size()), const_cast<char*>(body.data()),
                           DWORD(body.size()), DWORD(body.size()), 0) &&
        WinHttpReceiveResponse(h.request, nullptr);
    if (!sent) {
        answer.failure = failure("sending");
        return answer;
    }
    // The status code comes back as a number in the DWORD; size is in bytes.
    DWORD status = 0, size = sizeof status;
    if (!WinHttpQueryHeaders(h.request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX)) {
        answer.failure = failure("reading the answer");
        return answer;
    }
    // Any status is returned with no failure text, so callers must judge it themselves.
    answer.status = int(status);
    std::vector<char> block(1024);
    DWORD got = 0;
    // Reading stops at the cap, at the end of the response, or on a read error; on an error, the
    // bytes already read are kept and no failure text is set.
    while (answer.body.size() < ANSWER_CAP &&
           WinHttpReadData(h.request, block.data(), DWORD(block.size()), &got) && got > 0)
        answer.body.append(block.data(), std::min<size_t>(got, ANSWER_CAP - answer.body.size()));
    return answer;
}
