#pragma once
// Reading a top-level JSON array into records. The reader takes objects at the top level only, so the
// array is wrapped as the member "array" of one object first.
//
// Elements are read with FromJson(const nlohmann::json&, T&, std::string* why), found beside T. The
// whole text is refused (nullopt, with why) when it does not parse or any element does not read, so a
// damaged file never loads half of its entries.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class JsonHelper {
public:
    JsonHelper() = delete;

    template <class T>
    static std::optional<std::vector<T>> getJsonArray(std::string_view json, std::string* why = nullptr) {
        std::string wrapped;
        wrapped.reserve(json.size() + 13);
        wrapped.append("{ \"array\": ").append(json).append("}");
        const nlohmann::json root = nlohmann::json::parse(wrapped, nullptr, /*allow_exceptions=*/false);
        if (root.is_discarded()) {
            if (why) *why = "it is not valid JSON";
            return std::nullopt;
        }
        const auto it = root.find("array");
        if (it == root.end() || !it->is_array()) {
            if (why) *why = "it is not a JSON array";
            return std::nullopt;
        }
        std::vector<T> out;
        out.reserve(it->size());
        for (size_t i = 0; i < it->size(); ++i) {
            T element{};
            std::string elementWhy;
            if (!FromJson((*it)[i], element, &elementWhy)) {
                if (why) *why = "entry " + std::to_string(i) + ": " + elementWhy;
                return std::nullopt;
            }
            out.push_back(std::move(element));
        }
        return out;
    }
};
