// The libcurl functions the internet session calls, looked up when the first
// session needs them: a host that makes no request never loads libcurl and its
// tree (TLS, Kerberos, LDAP, SSH).
#ifndef KELD_CLASSLIB_POSIX_CURLFUNCTIONS_H
#define KELD_CLASSLIB_POSIX_CURLFUNCTIONS_H

#include <curl/curl.h>

#define KELD_CURL_FUNCTIONS(X) \
  X(curl_global_init)          \
  X(curl_easy_init)            \
  X(curl_easy_setopt)          \
  X(curl_easy_perform)         \
  X(curl_easy_getinfo)         \
  X(curl_easy_cleanup)         \
  X(curl_slist_append)         \
  X(curl_slist_free_all)

namespace keld {

struct CurlFunctionTable {
#define KELD_CURL_SLOT(name) decltype(&::name) name = nullptr;
  KELD_CURL_FUNCTIONS(KELD_CURL_SLOT)
#undef KELD_CURL_SLOT
};

extern CurlFunctionTable g_curl;

// Loads libcurl the first time; false (reported once) when it cannot be used.
bool CurlLoaded();

}  // namespace keld

#endif
