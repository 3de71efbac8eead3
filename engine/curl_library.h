#pragma once
// libcurl, loaded the first time something asks for it rather than with the program: only
// an advertising client talking to a server and the checks of web addresses use it, and its
// two dozen libraries (TLS, HTTP/2, name lookup, ...) would otherwise be loaded, relocated and
// kept in memory at every start-up, also by a game that never shows an advert.
#include <curl/curl.h>

namespace engine {

// libcurl's entry points by their names without the "curl_" prefix. When the library cannot
// be loaded every call fails the way libcurl reports a failure (a null handle, an error
// code), so callers handle it as they handle any refused request.
struct CurlCalls {
  decltype(&::curl_global_init) global_init;
  decltype(&::curl_free) free;
  decltype(&::curl_easy_init) easy_init;
  decltype(&::curl_easy_setopt) easy_setopt;
  decltype(&::curl_easy_getinfo) easy_getinfo;
  decltype(&::curl_easy_cleanup) easy_cleanup;
  decltype(&::curl_easy_strerror) easy_strerror;
  decltype(&::curl_multi_init) multi_init;
  decltype(&::curl_multi_add_handle) multi_add_handle;
  decltype(&::curl_multi_remove_handle) multi_remove_handle;
  decltype(&::curl_multi_perform) multi_perform;
  decltype(&::curl_multi_poll) multi_poll;
  decltype(&::curl_multi_wakeup) multi_wakeup;
  decltype(&::curl_multi_info_read) multi_info_read;
  decltype(&::curl_multi_cleanup) multi_cleanup;
  decltype(&::curl_url) url;
  decltype(&::curl_url_set) url_set;
  decltype(&::curl_url_get) url_get;
  decltype(&::curl_url_cleanup) url_cleanup;
  bool loaded = false;  // false: the library could not be loaded (said once on stderr)
};

// The calls, loading the library on first use (thread-safe). Library set-up, not game state:
// the process loads it once and keeps it.
const CurlCalls& curl();

}  // namespace engine
