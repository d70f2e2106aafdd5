// Whether the desktop's window manager can make the window full screen. Apart from the rest
// of the window: Xlib's headers define names (None, Success, Bool) that clash with ours.
#include "engine/backend/sdl/SdlWindow.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <dlfcn.h>
#endif

namespace engine {

bool SdlWindow::ManagerTakesFullscreen() const {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    // SDL has loaded Xlib for its X11 driver; a window manager following the desktop's
    // conventions names its own window on the root window.
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!xlib) return true;
    using InternAtom = Atom (*)(Display*, const char*, Bool);
    using GetProperty = int (*)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*,
                                unsigned long*, unsigned long*, unsigned char**);
    using Free = int (*)(void*);
    const auto intern = reinterpret_cast<InternAtom>(dlsym(xlib, "XInternAtom"));
    const auto property = reinterpret_cast<GetProperty>(dlsym(xlib, "XGetWindowProperty"));
    const auto release = reinterpret_cast<Free>(dlsym(xlib, "XFree"));
    bool managed = true;
    if (intern && property && release) {
        Display* d = info.info.x11.display;
        const Atom check = intern(d, "_NET_SUPPORTING_WM_CHECK", True);
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        managed = check != None &&
                  property(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format,
                           &count, &after, &data) == Success &&
                  count == 1;
        if (data) release(data);
    }
    dlclose(xlib);
    return managed;
#else
    return true;
#endif
}

}  // namespace engine
