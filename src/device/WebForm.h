#pragma once
#include <string>
#include <utility>
#include <vector>

// Fields of a web form, in the order they were added.
struct WebForm {
    std::vector<std::pair<std::string, std::string>> fields;
    void AddField(const std::string& key, const std::string& value) {
        fields.emplace_back(key, value);
    }
};
