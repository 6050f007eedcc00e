// Include in place of curl.h: the libcurl calls of a file go through the table
// loaded on demand.
#ifndef KELD_CLASSLIB_POSIX_CURLCALLS_H
#define KELD_CLASSLIB_POSIX_CURLCALLS_H

#include "platform/classlib/posix/CurlFunctions.h"

// curl.h wraps these two in argument-count macros.
#undef curl_easy_setopt
#undef curl_easy_getinfo

#define curl_global_init (::keld::g_curl.curl_global_init)
#define curl_easy_init (::keld::g_curl.curl_easy_init)
#define curl_easy_setopt (::keld::g_curl.curl_easy_setopt)
#define curl_easy_perform (::keld::g_curl.curl_easy_perform)
#define curl_easy_getinfo (::keld::g_curl.curl_easy_getinfo)
#define curl_easy_cleanup (::keld::g_curl.curl_easy_cleanup)
#define curl_slist_append (::keld::g_curl.curl_slist_append)
#define curl_slist_free_all (::keld::g_curl.curl_slist_free_all)

#endif
