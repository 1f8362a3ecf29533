// A library for the version view's tests: nothing but the version values the build gives it.
extern "C" int nvx220_version_probe_marker() { return 1; }
