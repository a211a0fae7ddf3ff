// Leak checking in the sanitizer builds: fontconfig keeps a cache for the
// life of the process, which is not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
