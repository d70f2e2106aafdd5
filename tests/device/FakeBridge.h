/*
 * Stands in for the Java side of the bridge, so tests can see what was sent and choose what comes
 * back. Method calls and static field reads, whether made on the bridge or on an object it handed
 * out, go into one shared list in order. Answers are looked up by method or field name alone, so
 * two classes with a method of the same name get the same answer. Activity reads are counted and
 * interface-thread tasks are stored instead. Tests fill the tables before the call they check.
 */
#pragma once
// A Java bridge double: records every call and answers from tables set by the test.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Jni.h"

// The arguments are copied, but an object argument is a bare pointer whose object may be gone by
// the time the test looks: compare it, do not follow it.
struct FakeCall {
    std::string target;  // class name, or "object:<name>" for an instance call
    std::string method;
    std::vector<engine::JniArg> args;
};

// Named ahead because FakeObject refers to it; the methods that need its members are defined after
// both classes.
class FakeBridge;

// Keeps no answers of its own: it records into the bridge's list and reads the bridge's tables, so
// a table changed later also affects objects handed out earlier.
class FakeObject final : public engine::JavaObject {
  public:
    FakeObject(FakeBridge& bridge, std::string name) : bridge_(bridge), name_(std::move(name)) {}
    std::optional<std::string> CallString(const std::string& method,
                                          const std::vector<engine::JniArg>& args) override;
    bool CallVoid(const std::string& method, const std::vector<engine::JniArg>& args) override;
    std::optional<int> CallInt(const std::string& method,
                               const std::vector<engine::JniArg>& args) override;
    const std::string& name() const { return name_; }

  private:
    // Not owned; the bridge must outlive the object.
    FakeBridge& bridge_;
    std::string name_;
};

class FakeBridge final : public engine::JavaBridge {
  public:
    // Only reported by Available(); the other methods answer the same either way.
    bool available = true;
    bool hasActivity = true;
    // Answers of string calls by method name (instance or static); missing = failed call.
    std::map<std::string, std::string> strings;
    // Serves static and instance calls; a missing entry is a failed call.
    std::map<std::string, int> ints;
    // Void methods that fail.
    std::vector<std::string> failing;
    // Static object fields that exist (by field name).
    std::vector<std::string> objectFields;
    // A field read is stored under "field:" and its name, so CallsOf needs that prefix to find it.
    std::vector<FakeCall> calls;
    // Stored, not run: a test calls them itself to play the interface thread.
    std::vector<std::function<void()>> uiTasks;
    int activityReads = 0;

    bool Available() const override { return available; }
    std::optional<std::string> CallStaticString(const std::string& cls, const std::string& method,
                                                const std::vector<engine::JniArg>& args) override {
        // Recorded before the answer is looked up, so failed calls are listed too.
        calls.push_back({cls, method, args});
        return Text(method);
    }
    std::optional<int> CallStaticInt(const std::string& cls, const std::string& method,
                                     const std::vector<engine::JniArg>& args) override {
        calls.push_back({cls, method, args});
        if (auto it = ints.find(method); it != ints.end()) return it->second;
        return std::nullopt;
    }
    bool CallStaticVoid(const std::string& cls, const std::string& method,
                        const std::vector<engine::JniArg>& args) override {
        calls.push_back({cls, method, args});
        return !Fails(method);
    }
    std::unique_ptr<engine::JavaObject> CallStaticObject(
        const std::string& cls, const std::string& method,
        const std::vector<engine::JniArg>& args) override {
        calls.push_back({cls, method, args});
        if (Fails(method)) return nullptr;
        // Named after the class, so later calls on the object show as "object:" and the class
        // name.
        return std::make_unique<FakeObject>(*this, cls);
    }
    std::optional<std::string> GetStaticString(const std::string& cls,
                                               const std::string& field) override {
        calls.push_back({cls, "field:" + field, {}});
        return Text(field);
    }
    std::unique_ptr<engine::JavaObject> GetStaticObject(const std::string& cls,
                                                        const std::string& field) override {
        calls.push_back({cls, "field:" + field, {}});
        for (const auto& f : objectFields)
            if (f == field) return std::make_unique<FakeObject>(*this, field);
        return nullptr;
    }
    std::unique_ptr<engine::JavaObject> CurrentActivity() override {
        // Counted before the check, so reads that find no activity count as well.
        ++activityReads;
        if (!hasActivity) return nullptr;
        auto a = std::make_unique<FakeObject>(*this, "activity");
        // Taken before ownership passes to the caller. A failed read leaves the previous address
        // in place.
        lastActivity = a.get();
        return a;
    }
    bool RunOnUiThread(std::function<void()> task) override {
        uiTasks.push_back(std::move(task));
        return true;
    }

    // Calls of one method, in order.
    std::vector<FakeCall> CallsOf(const std::string& method) const {
        std::vector<FakeCall> out;
        for (const auto& c : calls)
            if (c.method == method) out.push_back(c);
        return out;
    }
    // An entry with an empty text is an answer; only a missing entry gives no value.
    std::optional<std::string> Text(const std::string& key) const {
        if (auto it = strings.find(key); it != strings.end()) return it->second;
        return std::nullopt;
    }
    bool Fails(const std::string& method) const {
        for (const auto& f : failing)
            if (f == method) return true;
        return false;
    }
    // An address to compare with recorded arguments, not an owner.
    const engine::JavaObject* lastActivity = nullptr;
};

inline std::optional<std::string> FakeObject::CallString(const std::string& method,
                                                         const std::vector<engine::JniArg>& args) {
    bridge_.calls.push_back({"object:" + name_, method, args});
    return bridge_.Text(method);
}
inline bool FakeObject::CallVoid(const std::string& method,
                                 const std::vector<engine::JniArg>& args) {
    bridge_.calls.push_back({"object:" + name_, method, args});
    // Void methods succeed unless listed in failing, while text and number calls fail unless given
    // an answer.
    return !bridge_.Fails(method);
}
inline std::optional<int> FakeObject::CallInt(const std::string& method,
                                              const std::vector<engine::JniArg>& args) {
    bridge_.calls.push_back({"object:" + name_, method, args});
    if (auto it = bridge_.ints.find(method); it != bridge_.ints.end()) return it->second;
    return std::nullopt;
}
