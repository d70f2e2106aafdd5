#pragma once
// The path every record takes to and from the preference store: XML text, scrambled,
// under the record's key.
#include <functional>
#include <memory>
#include <string>

#include "data/Security.h"
#include "data/SerializerHelper.h"
#include "device/Debugger.h"
#include "engine/prefs/PlayerPrefs.h"

class RecordStore {
  public:
    template <class T>
    static void Save(const T& record) {
        engine::PlayerPrefs::SetString(T::TypeName,
                                       Security::Encrypt(SerializerHelper::Serialize(record)));
    }

    // The stored record, or null when the key is empty or the value is damaged (logged
    // once; the value stays in the store). With `emptyTextIsNone`, a value that decrypts to
    // the empty text reads as no record without a log line. With `keepBadValues`, a member
    // whose value does not parse keeps its default (logged) and the rest is read.
    template <class T>
    static std::unique_ptr<T> Load(bool emptyTextIsNone = false, bool keepBadValues = false) {
        const std::string stored = engine::PlayerPrefs::GetString(T::TypeName);
        if (stored.empty()) return nullptr;
        std::string error;
        const auto text = Security::Decrypt(stored, &error);
        if (!text) {
            Debugger::Error(error);
            return nullptr;
        }
        if (emptyTextIsNone && text->empty()) return nullptr;
        return SerializerHelper::Deserialize<T>(*text, keepBadValues);
    }

    // The singletons live for one engine run: `reset` runs when the running engine ends.
    static void ResetAtShutdown(std::function<void()> reset);
};
