/*
 * Answers registry lookups for the web browser from the BROWSER environment variable. A caller
 * goes from ".htm" or ".html" to the class "htmlfile", then opens that class's
 * "\shell\open\command" to read the browser's command. Each opened key is a heap object holding
 * its own text until RegCloseKey deletes it.
 */
#include "platform/os/Registry.h"

#include "platform/os/LastError.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <string>

struct HKEY__ {
  std::string value;
};

namespace {

const char kHtmlClass[] = "htmlfile";
const LONG kErrorMoreData = 234;  // ERROR_MORE_DATA

std::string RegisteredBrowser() {
  const char* browser = std::getenv("BROWSER");
  if (!browser) return {};
  std::string list = browser;
  // BROWSER may be a colon-separated list and the first entry wins: "firefox:lynx" gives
  // "firefox". Without a colon, find returns npos and substr keeps the whole text.
  return list.substr(0, list.find(':'));
}

}  // namespace

LONG RegOpenKeyExA(HKEY root, const char* subKey, DWORD, DWORD, HKEY* result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  if (root != HKEY_CLASSES_ROOT || !subKey) return ERROR_FILE_NOT_FOUND;
  std::string browser = RegisteredBrowser();
  if (browser.empty()) return ERROR_FILE_NOT_FOUND;
  std::string openKey = std::string(kHtmlClass) + "\\shell\\open\\command";
  if (strcasecmp(subKey, ".htm") == 0 || strcasecmp(subKey, ".html") == 0) {
    *result = new HKEY__{kHtmlClass};
    return ERROR_SUCCESS;
  }
  if (strcasecmp(subKey, openKey.c_str()) == 0) {
    *result = new HKEY__{browser};
    return ERROR_SUCCESS;
  }
  return ERROR_FILE_NOT_FOUND;
}

LONG RegQueryValueA(HKEY key, const char* subKey, char* value, LONG* size) {
  if (!key || !size || (subKey && *subKey)) return ERROR_FILE_NOT_FOUND;
  LONG needed = static_cast<LONG>(key->value.size() + 1);
  // A null value asks for the size and succeeds; a short buffer stays untouched. The size counts
  // the terminator, so "htmlfile" needs 9.
  if (!value || *size < needed) {
    *size = needed;
    return value ? kErrorMoreData : static_cast<LONG>(ERROR_SUCCESS);
  }
  std::memcpy(value, key->value.c_str(), static_cast<std::size_t>(needed));
  *size = needed;
  return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
  delete key;
  return ERROR_SUCCESS;
}
