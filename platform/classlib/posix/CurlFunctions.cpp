#include "platform/classlib/posix/CurlFunctions.h"

#include "platform/classlib/LibraryLoader.h"

namespace keld {

CurlFunctionTable g_curl;

namespace {
void FillCurl(ProcFinder& find) { KELD_CURL_FUNCTIONS(KELD_FIND_PROC, g_curl) }
}  // namespace

bool CurlLoaded() {
  // The soname of the libcurl the build was configured against.
  static OnDemandLibrary curl(KELD_CURL_SONAME, FillCurl);
  return curl.Load();
}

}  // namespace keld
