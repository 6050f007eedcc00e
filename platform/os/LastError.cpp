/*
 * Turns Windows error codes into their system message texts and, off Windows, keeps the last-error
 * code itself. Setting and reading the code goes through one variable per thread, while the texts
 * come from a constant table that is searched by code. The two halves are independent: formatting
 * a message neither reads nor changes the last error, so a caller passes in the code it wants
 * described.
 */
#include "platform/os/LastError.h"

namespace {

// Pairs a code with its text, stored without the line end that FormatSystemMessage appends. The
// text is a string literal, so the row owns nothing.
struct ErrorRow {
  DWORD code;
  const char* text;
};

// The system's message texts of the codes this library reports.
const ErrorRow kMessages[] = {
    {ERROR_SUCCESS, "The operation completed successfully."},
    {ERROR_INVALID_FUNCTION, "Incorrect function."},
    {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified."},
    {ERROR_PATH_NOT_FOUND, "The system cannot find the path specified."},
    {ERROR_TOO_MANY_OPEN_FILES, "The system cannot open the file."},
    {ERROR_ACCESS_DENIED, "Access is denied."},
    {ERROR_INVALID_HANDLE, "The handle is invalid."},
    {ERROR_NOT_ENOUGH_MEMORY, "Not enough memory resources are available to process this command."},
    {ERROR_BAD_FORMAT, "An attempt was made to load a program with an incorrect format."},
    {ERROR_INVALID_DATA, "The data is invalid."},
    {ERROR_NOT_SAME_DEVICE, "The system cannot move the file to a different disk drive."},
    {ERROR_WRITE_PROTECT, "The media is write protected."},
    {ERROR_GEN_FAILURE, "A device attached to the system is not functioning."},
    {ERROR_SHARING_VIOLATION,
     "The process cannot access the file because it is being used by another process."},
    {ERROR_LOCK_VIOLATION,
     "The process cannot access the file because another process has locked a portion of the file."},
    {ERROR_HANDLE_DISK_FULL, "The disk is full."},
    {ERROR_NOT_SUPPORTED, "The request is not supported."},
    {ERROR_FILE_EXISTS, "The file exists."},
    {ERROR_INVALID_PARAMETER, "The parameter is incorrect."},
    {ERROR_NO_PROC_SLOTS, "The system cannot start another process at this time."},
    {ERROR_BUFFER_OVERFLOW, "The file name is too long."},
    {ERROR_DISK_FULL, "There is not enough space on the disk."},
    {ERROR_INSUFFICIENT_BUFFER, "The data area passed to a system call is too small."},
    {ERROR_INVALID_NAME, "The filename, directory name, or volume label syntax is incorrect."},
    {ERROR_DIR_NOT_EMPTY, "The directory is not empty."},
    {ERROR_BAD_PATHNAME, "The specified path is invalid."},
    {ERROR_BUSY, "The requested resource is in use."},
    {ERROR_ALREADY_EXISTS, "Cannot create a file when that file already exists."},
    {ERROR_BAD_EXE_FORMAT, "%1 is not a valid Win32 application."},
    {ERROR_FILE_TOO_LARGE, "The file size exceeds the limit allowed and cannot be saved."},
    {ERROR_FILENAME_EXCED_RANGE, "The filename or extension is too long."},
    {ERROR_DIRECTORY, "The directory name is invalid."},
    {ERROR_RESOURCE_DATA_NOT_FOUND,
     "The specified image file did not contain a resource section."},
    {ERROR_RESOURCE_TYPE_NOT_FOUND, "The specified resource type cannot be found in the image file."},
    {ERROR_RESOURCE_NAME_NOT_FOUND, "The specified resource name cannot be found in the image file."},
    {ERROR_CANT_RESOLVE_FILENAME, "The name of the file cannot be resolved by the system."},
    {ERROR_NO_ASSOCIATION,
     "No application is associated with the specified file for this operation."},
};

}  // namespace

// Windows keeps the thread's code itself.
#ifndef _WIN32
namespace {
// Each thread starts at ERROR_SUCCESS and sees only the codes set on it, so a failure in one
// thread cannot overwrite the code another is about to read.
thread_local DWORD t_lastError = ERROR_SUCCESS;
}

// Reading does not reset the code; it stays until the next SetLastError on this thread.
DWORD GetLastError() { return t_lastError; }
void SetLastError(DWORD code) { t_lastError = code; }
#endif

// The text is returned as the table has it, so the %1 of ERROR_BAD_EXE_FORMAT stays in the result.
CString FormatSystemMessage(DWORD code) {
  // A linear search, so the rows need no order; if a code stood twice, the first row would win.
  for (const ErrorRow& row : kMessages)
    if (row.code == code) return CString(row.text) + "\r\n";
  return CString();
}
