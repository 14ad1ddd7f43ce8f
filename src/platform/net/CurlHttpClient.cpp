// libcurl multi transfers: set-up with safe defaults, non-blocking progress, results copied out.
#include "platform/net/CurlHttpClient.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <string>
#include <utility>

#include "platform/log/Log.h"
#include "platform/net/CurlLibrary.h"
#include "platform/net/FormBody.h"

namespace Engine {
namespace {

// Runs HTTP requests side by side on one thread by driving libcurl's multi handle a little at a
// time. Send checks the address, starts the library if needed, configures an easy handle and adds
// it to the multi handle; nothing moves until Poll. Poll drops abandoned calls, lets libcurl
// progress, then turns each finished message into an HttpResult. Finish detaches the handle,
// completes the call and clears the transfer's pointer to it, which marks the transfer for erasure
// at the end of the sweep. Failures of any stage reach the caller as a completed call, not as a
// null pointer.
constexpr char kProtocols[] = "http,https";
constexpr long kMaxRedirects = 5;
// Loopback never goes through a proxy the environment names.
constexpr char kNoProxy[] = "localhost,127.0.0.1,::1";

// The lower clamp matters because libcurl reads 0 as "no limit" for the total timeout and as its
// own default for connecting. So 0 seconds becomes 1 ms, 2.5 becomes 2500, and the top is one day.
long Milliseconds(double seconds) { return static_cast<long>(std::clamp(seconds, 0.001, 86400.0) * 1000.0); }

}  // namespace

// State of one request. libcurl keeps raw pointers to this object and to its buffers, so it lives
// behind a unique_ptr and must not be moved or copied while its handle exists.
struct CurlHttpClient::Transfer {
    const CurlLibrary* curl = nullptr;
    CURL* easy = nullptr;
    std::shared_ptr<HttpCall> call;
    // libcurl does not copy what CURLOPT_POSTFIELDS points at, so the body has to live, unchanged,
    // as long as the transfer.
    std::string postFields;
    std::string body;
    std::size_t maxBody = 0;
    // Tells an oversized reply apart from other write errors, as libcurl reports both with the
    // same code.
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};

    // A handle that was added to the multi handle must be removed from it before this runs.
    ~Transfer() {
        if (easy) curl->easy_cleanup(easy);
    }

    static size_t Write(char* data, size_t size, size_t count, void* self) {
        auto& t = *static_cast<Transfer*>(self);
        const size_t bytes = size * count;
        // Checked before appending, so the body does not exceed the cap: with a cap of 10 and 8
        // bytes held, a chunk of 2 fits and a chunk of 3 stops the transfer.
        if (t.body.size() + bytes > t.maxBody) {
            t.tooLarge = true;
            return 0;  // stops the transfer with CURLE_WRITE_ERROR
        }
        t.body.append(data, bytes);
        return bytes;
    }
};

CurlHttpClient::CurlHttpClient() = default;

bool CurlHttpClient::Start() {
    if (_multi) return true;
    // A failed set-up is remembered, so later sends fail at once instead of trying again.
    if (_failed) return false;
    _curl = CurlLibrary::Get();
    _multi = _curl ? _curl->multi_init() : nullptr;
    _failed = !_multi;
    return !_failed;
}

// The order is libcurl's: detach every easy handle, clean them up by clearing the transfers, and
// only then clean up the multi handle.
CurlHttpClient::~CurlHttpClient() {
    for (auto& t : _transfers) {
        _curl->multi_remove_handle(static_cast<CURLM*>(_multi), t->easy);
        t->call->Complete(HttpResult::TransportFailure("HTTP client shut down"));
    }
    _transfers.clear();
    if (_multi) _curl->multi_cleanup(static_cast<CURLM*>(_multi));
}

std::shared_ptr<HttpCall> CurlHttpClient::Send(HttpRequest request) {
    auto call = std::make_shared<HttpCall>();
    if (!HttpRequest::SpeaksHttp(request.url)) {
        call->Complete(HttpResult::TransportFailure("unsupported address (only http and https are spoken)"));
        return call;
    }
    if (!Start()) {
        call->Complete(HttpResult::TransportFailure("HTTP client could not be set up"));
        return call;
    }
    auto t = std::make_unique<Transfer>();
    t->curl = _curl;
    t->easy = _curl->easy_init();
    if (!t->easy) {
        call->Complete(HttpResult::TransportFailure("HTTP client could not be set up"));
        return call;
    }
    t->call = call;
    t->maxBody = request.maxBodyBytes;
    CURL* e = t->easy;
    // libcurl copies this string, so the request may go away when Send returns.
    _curl->easy_setopt(e, CURLOPT_URL, request.url.c_str());
    _curl->easy_setopt(e, CURLOPT_PROTOCOLS_STR, kProtocols);
    _curl->easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    _curl->easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 demands that the certificate match the host name.
    _curl->easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    _curl->easy_setopt(e, CURLOPT_NOPROXY, kNoProxy);
    _curl->easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(request.connectTimeoutSeconds));
    _curl->easy_setopt(e, CURLOPT_TIMEOUT_MS, Milliseconds(request.totalTimeoutSeconds));
    // The buffer stays empty when libcurl has no detail to give; Poll then falls back on the
    // generic text for the code.
    _curl->easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    _curl->easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::Write);
    _curl->easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    // Lets Poll get from a finished easy handle back to its Transfer.
    _curl->easy_setopt(e, CURLOPT_PRIVATE, t.get());
    _curl->easy_setopt(e, CURLOPT_USERAGENT, "Tileloop/" TILELOOP_VERSION);
    if (request.method == HttpRequest::Method::Post) {
        t->postFields = FormBody(request.form);
        _curl->easy_setopt(e, CURLOPT_POSTFIELDS, t->postFields.c_str());
        // An explicit size keeps libcurl from measuring the body with strlen.
        _curl->easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->postFields.size()));
    } else {
        _curl->easy_setopt(e, CURLOPT_HTTPGET, 1L);
        _curl->easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        _curl->easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
        _curl->easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, kProtocols);
    }
    if (const CURLMcode added = _curl->multi_add_handle(static_cast<CURLM*>(_multi), e); added != CURLM_OK) {
        // The handle never joined the multi handle, so the Transfer's destructor can clean it up
        // directly on return.
        call->Complete(HttpResult::TransportFailure(_curl->multi_strerror(added)));
        return call;
    }
    // Only the pointer moves; the addresses given to libcurl above stay valid.
    _transfers.push_back(std::move(t));
    return call;
}

// Leaves the Transfer in the vector, because Poll may be iterating over it; the caller erases
// entries whose call is null.
void CurlHttpClient::Finish(Transfer& transfer, HttpResult result) {
    _curl->multi_remove_handle(static_cast<CURLM*>(_multi), transfer.easy);
    transfer.call->Complete(std::move(result));
    transfer.call.reset();
}

void CurlHttpClient::Poll() {
    // Also guards what follows: a transfer exists only after Start succeeded, so _multi is set
    // from here on. A use count of 1 below means that only the Transfer still holds the call.
    if (_transfers.empty()) return;
    auto* multi = static_cast<CURLM*>(_multi);
    // Nobody waits for an abandoned call: stop its transfer.
    for (auto& t : _transfers)
        if (t->call.use_count() == 1) Finish(*t, HttpResult::TransportFailure("abandoned"));
    std::erase_if(_transfers, [](const auto& t) { return !t->call; });

    int running = 0;
    if (const CURLMcode performed = _curl->multi_perform(multi, &running); performed != CURLM_OK)
        Log::Error(std::string("HTTP: ") + _curl->multi_strerror(performed));
    int queued = 0;
    while (CURLMsg* message = _curl->multi_info_read(multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        // The message lives only until the handle is removed: copy what it says first.
        CURL* easy = message->easy_handle;
        const CURLcode code = message->data.result;
        Transfer* t = nullptr;
        _curl->easy_getinfo(easy, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
        if (!t) continue;
        HttpResult result;
        // Success here means a reply arrived, whatever its status: a 404 has transportOk true and
        // status 404.
        if (code == CURLE_OK) {
            result.transportOk = true;
            _curl->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.status);
            result.body = std::move(t->body);
        } else if (t->tooLarge) {
            result.transportError = "reply larger than " + std::to_string(t->maxBody) + " bytes";
        } else {
            result.transportError = t->errorText[0] ? t->errorText : _curl->easy_strerror(code);
        }
        Finish(*t, std::move(result));
    }
    std::erase_if(_transfers, [](const auto& t) { return !t->call; });
}

}  // namespace Engine
