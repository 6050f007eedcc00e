// Fontconfig keeps a few bytes of its configuration parse unreachable for the life
// of the process; that is its own, not ours, so the leak checker is told to pass
// over it in programs that draw text, also when they run outside ctest.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
