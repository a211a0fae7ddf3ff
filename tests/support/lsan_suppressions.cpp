// Compiled into test programs that draw text. Under the address sanitizer:
// fontconfig keeps a cache it never frees, which the leak checker would
// report at the end of every such test.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
