#pragma once
// glibc's pidfd calls (pidfd_open, pidfd_send_signal) by their own names. glibc 2.36's
// <sys/pidfd.h> declares them without C linkage, so a C++ caller would look for mangled names
// no library defines; the declarations are given C linkage here.

extern "C" {
#include <sys/pidfd.h>
}
