#include "platform/classlib/posix/CurlFunctions.h"

#include "platform/classlib/LibraryLoader.h"

namespace keld {

CurlFunctionTable g_curl;

namespace {
void FillCurl(ProcFinder& find) {
#define KELD_CURL_FIND(name) find(g_curl.name, #name);
  KELD_CURL_FUNCTIONS(KELD_CURL_FIND)
#undef KELD_CURL_FIND
}
}  // namespace

bool CurlLoaded() {
  // The soname of the libcurl the build was configured against.
  static OnDemandLibrary curl(KELD_CURL_SONAME, FillCurl);
  return curl.Load();
}

}  // namespace keld
