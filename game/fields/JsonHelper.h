#pragma once
// Reading a top-level JSON array into records. The reader takes objects at the top level only, so the
// array is wrapped as the member "array" of one object first.
//
// Elements are read with FromJson(const nlohmann::json&, T&, std::string* why), found beside T. The
// whole text is refused (nullopt, with why) when it does not parse or any element does not read, so a
// damaged file never loads half of its entries; also, before any parsing, when its arrays and objects
// nest deeper than maxDepth: a file of millions of brackets would otherwise cost a value per bracket.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class JsonHelper {
public:
    JsonHelper() = delete;

    // Deeper than any record the game writes.
    static constexpr int kDefaultMaxDepth = 32;

    // How deep arrays and objects nest in the text (brackets inside strings do not count); counting
    // stops past limit, so the answer is at most limit + 1.
    static int NestingDepth(std::string_view json, int limit) {
        int depth = 0, deepest = 0;
        bool inString = false;
        for (size_t i = 0; i < json.size(); ++i) {
            const char c = json[i];
            if (inString) {
                if (c == '\\')
                    ++i;
                else if (c == '"')
                    inString = false;
            } else if (c == '"') {
                inString = true;
            } else if (c == '[' || c == '{') {
                deepest = std::max(deepest, ++depth);
                if (deepest > limit) break;
            } else if (c == ']' || c == '}') {
                --depth;
            }
        }
        return deepest;
    }

    template <class T>
    static std::optional<std::vector<T>> getJsonArray(std::string_view json, std::string* why = nullptr,
                                                      int maxDepth = kDefaultMaxDepth) {
        if (NestingDepth(json, maxDepth) > maxDepth) {
            if (why) *why = "it nests deeper than " + std::to_string(maxDepth) + " levels";
            return std::nullopt;
        }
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
