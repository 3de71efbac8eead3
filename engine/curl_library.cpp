/*
 * Gives the engine one table of libcurl calls, loaded from the shared library at run time or
 * linked in for the browser. curl() fills the table on first use through load(), which hands out
 * either the complete real set or a set whose calls fail in curl's own terms. Callers can
 * therefore call through the table without testing single entries.
 */
#include "engine/curl_library.h"

#include <cstdio>
#include <mutex>
#include <type_traits>

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace engine {
namespace {

// Variadic like the curl calls they stand in for, so that the table's pointer types match.
CURLcode refuseOption(CURL*, CURLoption, ...) { return CURLE_FAILED_INIT; }
CURLcode refuseInfo(CURL*, CURLINFO, ...) { return CURLE_FAILED_INIT; }

// What every call does when there is no library.
CurlCalls refusing() {
  CurlCalls c{};
  c.global_init = [](long) { return CURLE_FAILED_INIT; };
  c.free = [](void*) {};
  // A null handle is how curl itself reports that it could not make one, so the usual error path
  // of a caller applies.
  c.easy_init = []() -> CURL* { return nullptr; };
  c.easy_setopt = &refuseOption;
  c.easy_getinfo = &refuseInfo;
  c.easy_cleanup = [](CURL*) {};
  c.easy_strerror = [](CURLcode) { return "libcurl is not installed"; };
  c.multi_init = []() -> CURLM* { return nullptr; };
  c.multi_add_handle = [](CURLM*, CURL*) { return CURLM_BAD_HANDLE; };
  c.multi_remove_handle = [](CURLM*, CURL*) { return CURLM_BAD_HANDLE; };
  c.multi_perform = [](CURLM*, int*) { return CURLM_BAD_HANDLE; };
  c.multi_poll = [](CURLM*, curl_waitfd*, unsigned, int, int*) { return CURLM_BAD_HANDLE; };
  c.multi_wakeup = [](CURLM*) { return CURLM_BAD_HANDLE; };
  c.multi_info_read = [](CURLM*, int*) -> CURLMsg* { return nullptr; };
  c.multi_cleanup = [](CURLM*) { return CURLM_BAD_HANDLE; };
  c.url = []() -> CURLU* { return nullptr; };
  c.url_set = [](CURLU*, CURLUPart, const char*, unsigned) { return CURLUE_BAD_HANDLE; };
  c.url_get = [](CURLU*, CURLUPart, char**, unsigned) { return CURLUE_BAD_HANDLE; };
  c.url_cleanup = [](CURLU*) {};
  return c;
}

CurlCalls load() {
  // Starting from the refusing set means that each early return below still gives callable
  // entries. The browser branch fills the fields by position, so its order must follow their
  // declaration in CurlCalls.
  CurlCalls c = refusing();
#ifdef __EMSCRIPTEN__
  // The page links its own libcurl in; there are no libraries to load.
  c = {&curl_global_init,      &curl_free,
       &curl_easy_init,        &curl_easy_setopt,
       &curl_easy_getinfo,     &curl_easy_cleanup,
       &curl_easy_strerror,    &curl_multi_init,
       &curl_multi_add_handle, &curl_multi_remove_handle,
       &curl_multi_perform,    &curl_multi_poll,
       &curl_multi_wakeup,     &curl_multi_info_read,
       &curl_multi_cleanup,    &curl_url,
       &curl_url_set,          &curl_url_get,
       &curl_url_cleanup,      true};
#else
  // RTLD_NOW makes unresolved functions fail here rather than in the middle of a request, and
  // RTLD_LOCAL keeps the library's symbols from serving libraries loaded later.
  void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    std::fprintf(stderr, "libcurl cannot be loaded (%s); no network requests are made\n",
                 dlerror());
    return c;
  }
  // Collected apart from c, so that a library lacking some calls never leaves a mix of real and
  // refusing entries.
  CurlCalls found{};
  bool all = true;
  // Casts the symbol to whatever pointer type the slot has. Nothing checks that the name fits the
  // slot, so each pair below must be matched by hand.
  auto take = [&](auto& slot, const char* name) {
    void* f = dlsym(lib, name);
    if (!f) all = false;
    slot = reinterpret_cast<std::remove_reference_t<decltype(slot)> >(f);
  };
  take(found.global_init, "curl_global_init");
  take(found.free, "curl_free");
  take(found.easy_init, "curl_easy_init");
  take(found.easy_setopt, "curl_easy_setopt");
  take(found.easy_getinfo, "curl_easy_getinfo");
  take(found.easy_cleanup, "curl_easy_cleanup");
  take(found.easy_strerror, "curl_easy_strerror");
  take(found.multi_init, "curl_multi_init");
  take(found.multi_add_handle, "curl_multi_add_handle");
  take(found.multi_remove_handle, "curl_multi_remove_handle");
  take(found.multi_perform, "curl_multi_perform");
  take(found.multi_poll, "curl_multi_poll");
  take(found.multi_wakeup, "curl_multi_wakeup");
  take(found.multi_info_read, "curl_multi_info_read");
  take(found.multi_cleanup, "curl_multi_cleanup");
  take(found.url, "curl_url");
  take(found.url_set, "curl_url_set");
  take(found.url_get, "curl_url_get");
  take(found.url_cleanup, "curl_url_cleanup");
  if (!all) {
    std::fprintf(stderr,
                 "libcurl is too old (it lacks calls the game uses); no network "
                 "requests are made\n");
    // The pointers in found die with the library; c still holds the refusing set.
    dlclose(lib);
    return c;
  }
  found.loaded = true;
  c = found;  // the library stays loaded for the rest of the process
#endif
  return c;
}

}  // namespace

const CurlCalls& curl() {
  static std::once_flag once;
  static CurlCalls calls;
  // Threads that arrive during the first call wait until the table is filled. A failed load is
  // kept as well: it is reported once and not tried again.
  std::call_once(once, [] { calls = load(); });
  return calls;
}

}  // namespace engine
