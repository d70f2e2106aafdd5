/*
 * Reaches Java in three ways: through an object held in a static field, through the current
 * activity, and through a class's static methods. Each way first checks that its target can be
 * reached and otherwise returns false or nullopt without making the call. The field object is
 * fetched anew each time, while the activity comes from the cache in Bridge. Typed forms pass on
 * the bridge's optional, so an empty string stays distinct from a failed call.
 */
#include "device/AndroidCall.h"

#include "device/Bridge.h"
#include "engine/core/Log.h"

namespace {

// Null off Android, without a log line, and null with a logged error when the field gives no
// object. The caller owns the result, which is released when its call ends.
std::unique_ptr<engine::JavaObject> FieldObject(const std::string& className,
                                                const std::string& objectName) {
    if (!Bridge::OnAndroid()) return nullptr;
    auto object = Bridge::Get().GetStaticObject(className, objectName);
    if (!object) engine::Log::Error("获得不到Java对象");
    return object;
}

}  // namespace

bool AndroidCall::JavaCall(const std::string& className, const std::string& objectName,
                           const std::string& methodName, const Args& args) {
    const auto object = FieldObject(className, objectName);
    // The null test comes first, so CallVoid runs only on a real object; a failed call is not
    // logged here.
    return object && object->CallVoid(methodName, args);
}

// Another result type needs its own specialization, declared in the header so callers see it
// before use.
template <>
std::optional<std::string> AndroidCall::JavaCall<std::string>(const std::string& className,
                                                              const std::string& objectName,
                                                              const std::string& methodName,
                                                              const Args& args) {
    const auto object = FieldObject(className, objectName);
    return object ? object->CallString(methodName, args) : std::nullopt;
}

template <>
std::optional<int> AndroidCall::JavaCall<int>(const std::string& className,
                                              const std::string& objectName,
                                              const std::string& methodName, const Args& args) {
    const auto object = FieldObject(className, objectName);
    return object ? object->CallInt(methodName, args) : std::nullopt;
}

bool AndroidCall::JavaCall(const std::string& methodName, const Args& args) {
    // Bridge::Activity() is already null off Android, so one check is enough; the local shared_ptr
    // keeps the activity alive through the call.
    const auto activity = Bridge::Activity();
    return activity && activity->CallVoid(methodName, args);
}

template <>
std::optional<std::string> AndroidCall::JavaCall<std::string>(const std::string& methodName,
                                                              const Args& args) {
    const auto activity = Bridge::Activity();
    return activity ? activity->CallString(methodName, args) : std::nullopt;
}

template <>
std::optional<int> AndroidCall::JavaCall<int>(const std::string& methodName, const Args& args) {
    const auto activity = Bridge::Activity();
    return activity ? activity->CallInt(methodName, args) : std::nullopt;
}

bool AndroidCall::JavaStaticCall(const std::string& className, const std::string& methodName,
                                 const Args& args) {
    // There is no object to test for null here, so availability is asked directly.
    return Bridge::OnAndroid() && Bridge::Get().CallStaticVoid(className, methodName, args);
}

template <>
std::optional<std::string> AndroidCall::JavaStaticCall<std::string>(const std::string& className,
                                                                    const std::string& methodName,
                                                                    const Args& args) {
    if (!Bridge::OnAndroid()) return std::nullopt;
    return Bridge::Get().CallStaticString(className, methodName, args);
}

template <>
std::optional<int> AndroidCall::JavaStaticCall<int>(const std::string& className,
                                                    const std::string& methodName,
                                                    const Args& args) {
    if (!Bridge::OnAndroid()) return std::nullopt;
    return Bridge::Get().CallStaticInt(className, methodName, args);
}
