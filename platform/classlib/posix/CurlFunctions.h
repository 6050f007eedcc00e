// The libcurl functions the internet session calls, looked up when the first
// session needs them: a host that makes no request never loads libcurl and its
// tree (TLS, Kerberos, LDAP, SSH).
#ifndef KELD_CLASSLIB_POSIX_CURLFUNCTIONS_H
#define KELD_CLASSLIB_POSIX_CURLFUNCTIONS_H

#include "platform/classlib/LibraryLoader.h"

#include <curl/curl.h>

#define KELD_CURL_FUNCTIONS(X, T)                        \
  X(T, curl_global_init)                                 \
  X(T, curl_easy_init)                                   \
  X(T, curl_easy_setopt)                                 \
  X(T, curl_easy_perform)                                \
  X(T, curl_easy_getinfo)                                \
  X(T, curl_easy_cleanup)                                \
  X(T, curl_slist_append)                                \
  X(T, curl_slist_free_all)

namespace keld {

struct CurlFunctionTable {
  KELD_CURL_FUNCTIONS(KELD_DECLARE_PROC, _)
};

extern CurlFunctionTable g_curl;

// Loads libcurl the first time; false (reported once) when it cannot be used.
bool CurlLoaded();

}  // namespace keld

#endif
