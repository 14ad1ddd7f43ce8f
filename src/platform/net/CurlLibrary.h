// libcurl loaded on the first transfer: the library and its TLS, Kerberos, LDAP and SSH dependencies
// cost megabytes of resident memory and start-up time in a run that never speaks HTTP.
#pragma once

#include <curl/curl.h>

namespace Engine {

// The libcurl entry points the HTTP client uses, resolved from the shared library.
struct CurlLibrary {
    CURLcode (*global_init)(long flags);
    CURLM* (*multi_init)();
    CURLMcode (*multi_cleanup)(CURLM* multi);
    CURLMcode (*multi_add_handle)(CURLM* multi, CURL* easy);
    CURLMcode (*multi_remove_handle)(CURLM* multi, CURL* easy);
    CURLMcode (*multi_perform)(CURLM* multi, int* running);
    CURLMsg* (*multi_info_read)(CURLM* multi, int* queued);
    const char* (*multi_strerror)(CURLMcode code);
    CURL* (*easy_init)();
    void (*easy_cleanup)(CURL* easy);
    CURLcode (*easy_setopt)(CURL* easy, CURLoption option, ...);
    CURLcode (*easy_getinfo)(CURL* easy, CURLINFO info, ...);
    const char* (*easy_strerror)(CURLcode code);

    // Loads and initialises libcurl once per process (any thread); nullptr, with an error logged once,
    // when it is missing or lacks an entry point.
    static const CurlLibrary* Get();
};

}  // namespace Engine
