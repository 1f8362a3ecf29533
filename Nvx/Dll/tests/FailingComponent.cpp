// A component module whose self-registration fails.

extern "C" __attribute__((visibility("default"))) long DllRegisterServer() { return 0x80004005L; }
