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
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class JsonHelper {
public:
    JsonHelper() = delete;

    // A number member of an object, for the entry readers of the field files. A number the writer
    // could not represent (infinity, NaN) comes as null: it reads as NaN, which the loader refuses for
    // that entry alone, not as a broken file. Anything else that is no number refuses the file, with
    // why naming the member (after `where`, when given).
    static bool Number(const nlohmann::json& object, const char* member, double& out, std::string* why,
                       const char* where = nullptr) {
        const auto it = object.find(member);
        if (it != object.end() && it->is_null()) {
            out = std::numeric_limits<double>::quiet_NaN();
            return true;
        }
        if (it == object.end() || !it->is_number()) {
            if (why)
                *why =
                    (where ? std::string(where) + "." : std::string("member ")) + member + " is not a number";
            return false;
        }
        out = it->get<double>();
        return true;
    }
    // An object member, or null (with why) when it is missing or no object.
    static const nlohmann::json* Member(const nlohmann::json& parent, const char* member, std::string* why) {
        const auto it = parent.find(member);
        if (it == parent.end() || !it->is_object()) {
            if (why) *why = std::string("member ") + member + " is missing or not an object";
            return nullptr;
        }
        return &*it;
    }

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
