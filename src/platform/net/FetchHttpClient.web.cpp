// emscripten_fetch transfers: the browser's callbacks note the reply, Poll hands it to its call.
#include "platform/net/FetchHttpClient.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "platform/net/FormBody.h"

namespace Engine {
// Carries HTTP requests through the browser and delivers their results at a fixed point of the
// frame. Send fills in the fetch attributes and starts the request with a raw pointer to its
// Transfer. When the browser calls back, Note copies the reply into the Transfer and releases the
// fetch, but leaves the call alone. The next Poll completes the call, clears the pointer to it and
// erases the Transfer, so callers see results only from Poll, except for requests that fail inside
// Send or are cut off by the client's destruction.
struct FetchHttpClient::Transfer {
    std::shared_ptr<HttpCall> call;
    std::string body;  // what is posted; the browser reads it while the transfer runs
    std::size_t maxBody = 0;
    emscripten_fetch_t* fetch = nullptr;
    std::optional<HttpResult> result;  // set by the browser's callback, handed on in Poll

    ~Transfer() {
        if (fetch) emscripten_fetch_close(fetch);  // stops a transfer still running
    }

    // The callbacks are plain functions, so userData is the way back to the Transfer.
    static void Succeeded(emscripten_fetch_t* fetch) { static_cast<Transfer*>(fetch->userData)->Note(fetch, true); }
    static void Failed(emscripten_fetch_t* fetch) { static_cast<Transfer*>(fetch->userData)->Note(fetch, false); }

    void Note(emscripten_fetch_t* done, bool replied) {
        HttpResult r;
        // A reply with an error status still arrives through onerror: a status is a reply.
        if (!replied && done->status == 0) {
            r = HttpResult::TransportFailure(done->statusText[0] ? done->statusText
                                                                 : "no reply (no connection, refused or timed out)");
        } else if (static_cast<std::size_t>(done->numBytes) > maxBody) {
            // The cap is applied once the whole reply is in memory: with a cap of 10, 10 bytes
            // pass and 11 fail.
            r = HttpResult::TransportFailure("reply larger than " + std::to_string(maxBody) + " bytes");
        } else {
            r.transportOk = true;
            r.status = done->status;
            // Copies by length, so zero bytes in the body survive. It must happen before the close
            // below, which frees the data.
            r.body.assign(done->data, static_cast<std::size_t>(done->numBytes));
        }
        result = std::move(r);
        emscripten_fetch_close(done);
        // Keeps the destructor from closing the same fetch again.
        fetch = nullptr;
    }
};

FetchHttpClient::FetchHttpClient() = default;

FetchHttpClient::~FetchHttpClient() {
    // Each transfer still listed has a call, since Poll erases those whose call it cleared.
    for (auto& t : _transfers) t->call->Complete(HttpResult::TransportFailure("HTTP client shut down"));
}

std::shared_ptr<HttpCall> FetchHttpClient::Send(HttpRequest request) {
    auto call = std::make_shared<HttpCall>();
    if (!HttpRequest::SpeaksHttp(request.url)) {
        call->Complete(HttpResult::TransportFailure("unsupported address (only http and https are spoken)"));
        return call;
    }
    auto t = std::make_unique<Transfer>();
    t->call = call;
    t->maxBody = request.maxBodyBytes;
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    // Names and values alternate and nullptr ends the list.
    static const char* const kFormHeaders[] = {"Content-Type", "application/x-www-form-urlencoded", nullptr};
    if (request.method == HttpRequest::Method::Post) {
        std::strcpy(attr.requestMethod, "POST");
        t->body = FormBody(request.form);
        // Points into the Transfer's own string, which must not change while the request runs.
        attr.requestData = t->body.data();
        attr.requestDataSize = t->body.size();
        attr.requestHeaders = kFormHeaders;
    } else {
        std::strcpy(attr.requestMethod, "GET");
    }
    // Without this flag the reply's bytes would not be gathered for the success callback to copy.
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    // The lower clamp keeps a zero from meaning "no timeout" to the browser: 0 seconds becomes 1
    // ms, 2.5 becomes 2500.
    attr.timeoutMSecs = static_cast<unsigned long>(std::clamp(request.totalTimeoutSeconds, 0.001, 86400.0) * 1000.0);
    // Stays valid when the unique_ptr moves into the vector, as the Transfer itself does not move.
    attr.userData = t.get();
    attr.onsuccess = &Transfer::Succeeded;
    attr.onerror = &Transfer::Failed;
    t->fetch = emscripten_fetch(&attr, request.url.c_str());
    if (!t->fetch) {
        call->Complete(HttpResult::TransportFailure("the browser refused the request"));
        return call;
    }
    _transfers.push_back(std::move(t));
    return call;
}

void FetchHttpClient::Poll() {
    for (auto& t : _transfers) {
        // Tested before the use count, so a reply that has arrived is delivered as such even if
        // nobody else holds the call.
        if (t->result) {
            t->call->Complete(std::move(*t->result));
            t->call.reset();
        } else if (t->call.use_count() == 1) {  // nobody waits for it: the destructor stops the transfer
            t->call->Complete(HttpResult::TransportFailure("abandoned"));
            t->call.reset();
        }
    }
    // Erasing waits until the loop is done, so the loop's iterators stay valid.
    std::erase_if(_transfers, [](const auto& t) { return !t->call; });
}

}  // namespace Engine
