#include "device/NativeToast.h"

#include "device/Bridge.h"

bool NativeToast::Show(const std::string& message) {
    const auto toast = Bridge::SharedObject(ClassName);
    if (!toast) return false;
    // The task holds its own reference: it may run after the bridge was reset.
    const bool queued = Bridge::Get().RunOnUiThread([toast, message] {
        if (!toast->CallVoid("show", {message})) Bridge::LogFailure("NativeToast.show()");
    });
    if (!queued) Bridge::LogFailure("NativeToast: runOnUiThread");
    return queued;
}
