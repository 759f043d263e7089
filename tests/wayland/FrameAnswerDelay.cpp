// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into the reader, holds back for 60 ms any thread but the main one as it frees a
// frame's answer (a wl_callback), so that a window closing just then meets the answer being taken
// in, as it does unaided only now and then. Changes nothing else.
#include <dlfcn.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>

struct wl_proxy;
extern "C" const char *wl_proxy_get_class(wl_proxy *proxy);

namespace {
using Destroy = void (*)(wl_proxy *);
// Looked up on first use; two threads that both look it up find the same function.
Destroy realDestroy = nullptr;
} // namespace

extern "C" void wl_proxy_destroy(wl_proxy *proxy)
{
    if (!realDestroy)
        realDestroy = reinterpret_cast<Destroy>(dlsym(RTLD_NEXT, "wl_proxy_destroy"));
    // Shorter than the 100 ms after which Qt stops waiting for an answer and treats the window
    // as hidden.
    if (syscall(SYS_gettid) != getpid() &&
        std::strcmp(wl_proxy_get_class(proxy), "wl_callback") == 0)
        usleep(60000);
    realDestroy(proxy);
}
