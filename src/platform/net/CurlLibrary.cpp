// Opens libcurl with dlopen and resolves its entry points, once.
#include "platform/net/CurlLibrary.h"

#include <dlfcn.h>

#include <mutex>
#include <string>

#include "platform/log/Log.h"

namespace Engine {
namespace {

// Makes libcurl available at run time without linking to it. Get runs Load once per process; Load
// tries the library names in order, fills the table of function pointers and performs libcurl's
// global initialisation. The table is handed out only if all of that succeeded, so a caller with a
// non-null pointer can use every entry without checking it.
constexpr const char* kSonames[] = {"libcurl.so.4", "libcurl-gnutls.so.4"};

// F is deduced from the slot, so the cast follows the pointer type declared in CurlLibrary. The
// compiler cannot check that type against the library's real function.
template <class F>
bool Resolve(void* handle, const char* name, F& slot) {
    slot = reinterpret_cast<F>(dlsym(handle, name));
    return slot != nullptr;
}

bool Load(CurlLibrary& lib) {
    void* handle = nullptr;
    // The first name that opens wins. RTLD_NOW makes unresolved symbols fail here rather than at a
    // later call, and RTLD_LOCAL keeps libcurl's symbols from serving other libraries.
    for (const char* soname : kSonames)
        if ((handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL))) break;
    if (!handle) {
        // Read once and kept, because dlerror clears its message when called. If both names
        // failed, it describes the last one tried.
        const char* why = dlerror();
        Log::Error(std::string("HTTP: libcurl could not be loaded: ") + (why ? why : "not found"));
        return false;
    }
    // Stops at the first missing symbol and leaves the later slots null. A new entry in
    // CurlLibrary needs its line here, or it stays null even though loading succeeds.
    const bool all =
        Resolve(handle, "curl_global_init", lib.global_init) && Resolve(handle, "curl_multi_init", lib.multi_init) &&
        Resolve(handle, "curl_multi_cleanup", lib.multi_cleanup) &&
        Resolve(handle, "curl_multi_add_handle", lib.multi_add_handle) &&
        Resolve(handle, "curl_multi_remove_handle", lib.multi_remove_handle) &&
        Resolve(handle, "curl_multi_perform", lib.multi_perform) &&
        Resolve(handle, "curl_multi_info_read", lib.multi_info_read) &&
        Resolve(handle, "curl_multi_strerror", lib.multi_strerror) &&
        Resolve(handle, "curl_easy_init", lib.easy_init) && Resolve(handle, "curl_easy_cleanup", lib.easy_cleanup) &&
        Resolve(handle, "curl_easy_setopt", lib.easy_setopt) &&
        Resolve(handle, "curl_easy_getinfo", lib.easy_getinfo) &&
        Resolve(handle, "curl_easy_strerror", lib.easy_strerror);
    if (!all) {
        Log::Error("HTTP: libcurl lacks an entry point the client needs");
        return false;  // the library stays mapped: dlclose of a half-used libcurl is not worth the risk
    }
    // Has to succeed before the other entry points are used, which is why it belongs to loading
    // and not to a client.
    if (lib.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        Log::Error("HTTP: libcurl could not be initialised");
        return false;
    }
    return true;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get() {
    static CurlLibrary lib{};
    static bool loaded = false;
    static std::once_flag once;
    // Concurrent first callers wait here until loading ends, so they read a settled `loaded`. A
    // failure is final for the process: later calls return nullptr without trying or logging
    // again.
    std::call_once(once, [] { loaded = Load(lib); });
    return loaded ? &lib : nullptr;
}

}  // namespace Engine
