#include "device/NativeToast.h"

#include "device/Bridge.h"
#include "device/Debugger.h"

bool NativeToast::Show(const std::string& message) {
    const auto toast = Bridge::SharedObject(ClassName);
    if (!toast) return false;
    // The task holds its own reference: it may run after the bridge was reset.
    const bool queued = Bridge::Get().RunOnUiThread([toast, message] {
        if (!toast->CallVoid("show", {message})) Debugger::Error("NativeToast.show() failed");
    });
    if (!queued) Debugger::Error("NativeToast: runOnUiThread failed");
    return queued;
}
