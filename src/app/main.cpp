#include "app/App.h"

#ifdef __ANDROID__
#include <SDL2/SDL_main.h>  // SDL's activity calls SDL_main
#endif

int main(int argc, char** argv) {
    return RunApp(argc, argv);
}
