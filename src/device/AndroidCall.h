#pragma once
// Generic calls into the Android side. Nothing is called when the bridge is unavailable;
// the typed forms return nullopt then, or when the call failed.
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Jni.h"

class AndroidCall {
  public:
    using Args = std::vector<engine::JniArg>;

    // `methodName` on the object in the static field `objectName` of `className`.
    static bool JavaCall(const std::string& className, const std::string& objectName,
                         const std::string& methodName, const Args& args);
    template <class T>
    static std::optional<T> JavaCall(const std::string& className, const std::string& objectName,
                                     const std::string& methodName, const Args& args);
    // `methodName` on the current activity.
    static bool JavaCall(const std::string& methodName, const Args& args);
    template <class T>
    static std::optional<T> JavaCall(const std::string& methodName, const Args& args);
    // A static method of `className`.
    static bool JavaStaticCall(const std::string& className, const std::string& methodName,
                               const Args& args);
    template <class T>
    static std::optional<T> JavaStaticCall(const std::string& className,
                                           const std::string& methodName, const Args& args);
};

// Typed forms exist for std::string and int.
template <>
std::optional<std::string> AndroidCall::JavaCall<std::string>(const std::string&,
                                                              const std::string&,
                                                              const std::string&, const Args&);
template <>
std::optional<int> AndroidCall::JavaCall<int>(const std::string&, const std::string&,
                                              const std::string&, const Args&);
template <>
std::optional<std::string> AndroidCall::JavaCall<std::string>(const std::string&, const Args&);
template <>
std::optional<int> AndroidCall::JavaCall<int>(const std::string&, const Args&);
template <>
std::optional<std::string> AndroidCall::JavaStaticCall<std::string>(const std::string&,
                                                                    const std::string&,
                                                                    const Args&);
template <>
std::optional<int> AndroidCall::JavaStaticCall<int>(const std::string&, const std::string&,
                                                    const Args&);
