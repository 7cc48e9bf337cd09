// A small strict JSON reader for tests that check the output of the tables writer and of the
// symbol tool: objects keep their key order, numbers keep their text. Portable, any thread.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sextant::test {

// Recursive descent over one string held by reference: parse starts at depth 0, value looks at the
// next character and hands over to the matching reader, and object and array call value again one
// level deeper. All of them share the cursor pos_, which only moves forward, so no reader backs up
// and each must leave it just past what it consumed. A false from any reader travels straight up
// and turns the whole parse into nothing. The result is a tree of JsonValue nodes in which kind
// tells which of the other members is meaningful.
struct JsonValue {
    enum class Kind { null, boolean, number, string, array, object } kind = Kind::null;
    bool boolean = false;
    std::string text;  // the number's digits, or the string's bytes (\u00XX gives one byte)
    std::vector<JsonValue> items;
    std::vector<std::pair<std::string, JsonValue>> fields;

    // Linear search, so with a duplicate key the first one wins. The pointer leads into fields and
    // is good only while this value is neither changed nor destroyed; null means the key is
    // absent.
    const JsonValue* find(const std::string& key) const {
        for (const auto& f : fields)
            if (f.first == key) return &f.second;
        return nullptr;
    }
    std::vector<std::string> keys() const {
        std::vector<std::string> k;
        for (const auto& f : fields) k.push_back(f.first);
        return k;
    }
    // Judges the kept text, not the numeric value: "-12" passes, while "1.0" and "1e3" do not, and
    // neither does a lone "-".
    bool is_integer() const {
        if (kind != Kind::number || text.empty()) return false;
        size_t start = text[0] == '-' ? 1 : 0;
        if (start == text.size()) return false;
        for (size_t k = start; k < text.size(); ++k)
            if (text[k] < '0' || text[k] > '9') return false;
        return true;
    }
    // Check is_integer first: strtoll stops at the first character that doesn't fit, so "1.5"
    // gives 1 and empty text gives 0. Values beyond 64 bits clamp to the nearest limit.
    int64_t integer() const { return std::strtoll(text.c_str(), nullptr, 10); }
};

class JsonReader {
public:
    // The value of the whole text (surrounding white space allowed), or nothing when it is not
    // exactly one valid JSON value.
    static std::optional<JsonValue> parse(const std::string& text) {
        JsonReader r(text);
        JsonValue v;
        r.space();
        if (!r.value(v, 0)) return std::nullopt;
        r.space();
        // Anything left after the value fails the parse, so "1 2" and "truex" are rejected here.
        if (r.pos_ != text.size()) return std::nullopt;
        return v;
    }

private:
    explicit JsonReader(const std::string& text) : s_(text) {}

    bool value(JsonValue& v, int depth) {
        // The depth limit bounds the recursion, and so the stack, on deeply nested input. The end
        // check lets the code below read s_[pos_] directly.
        if (depth > 64 || pos_ >= s_.size()) return false;
        char c = s_[pos_];
        if (c == '{') return object(v, depth);
        if (c == '[') return array(v, depth);
        if (c == '"') {
            v.kind = JsonValue::Kind::string;
            return string(v.text);
        }
        if (c == '-' || (c >= '0' && c <= '9')) return number(v);
        if (word("true")) return v.kind = JsonValue::Kind::boolean, v.boolean = true, true;
        // v.boolean stays at its default false, which relies on callers passing a freshly made
        // value.
        if (word("false")) return v.kind = JsonValue::Kind::boolean, true;
        if (word("null")) return v.kind = JsonValue::Kind::null, true;
        return false;
    }

    bool object(JsonValue& v, int depth) {
        v.kind = JsonValue::Kind::object;
        ++pos_;
        space();
        // The empty object is settled before the loop, because after a comma the loop insists on
        // another key; that is how {"a":1,} fails.
        if (eat('}')) return true;
        for (;;) {
            std::string key;
            space();
            if (pos_ >= s_.size() || s_[pos_] != '"' || !string(key)) return false;
            space();
            if (!eat(':')) return false;
            space();
            JsonValue item;
            if (!value(item, depth + 1)) return false;
            // Duplicate keys are all kept, in the order they were read.
            v.fields.emplace_back(std::move(key), std::move(item));
            space();
            if (eat('}')) return true;
            if (!eat(',')) return false;
        }
    }

    bool array(JsonValue& v, int depth) {
        v.kind = JsonValue::Kind::array;
        ++pos_;
        space();
        if (eat(']')) return true;
        for (;;) {
            space();
            JsonValue item;
            // In [1,] the value after the comma would start at the bracket, which no branch of
            // value accepts, so a trailing comma fails.
            if (!value(item, depth + 1)) return false;
            v.items.push_back(std::move(item));
            space();
            if (eat(']')) return true;
            if (!eat(',')) return false;
        }
    }

    // Precondition: pos_ is on the opening quote, which is skipped unchecked. Bytes are appended
    // to out, so it must come in empty.
    bool string(std::string& out) {
        ++pos_;
        while (pos_ < s_.size()) {
            // Unsigned, so that bytes from 0x80 up don't turn negative where char is signed and
            // get refused as control characters below.
            unsigned char c = static_cast<unsigned char>(s_[pos_++]);
            if (c == '"') return true;
            if (c < 0x20) return false;
            if (c != '\\') {
                out += static_cast<char>(c);
                continue;
            }
            if (pos_ >= s_.size()) return false;
            char e = s_[pos_++];
            switch (e) {
                case '"':
                case '\\':
                case '/':
                    out += e;
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'u': {
                    // One check covers the four reads in the loop, so a string cut off inside the
                    // escape fails instead of running past the end.
                    if (pos_ + 4 > s_.size()) return false;
                    unsigned code = 0;
                    for (int k = 0; k < 4; ++k) {
                        char h = s_[pos_++];
                        // Each digit shifts the earlier ones up by four bits: 0041 goes 0, 0, 4,
                        // 0x41, which is stored as "A".
                        code <<= 4;
                        if (h >= '0' && h <= '9')
                            code |= unsigned(h - '0');
                        else if (h >= 'a' && h <= 'f')
                            code |= unsigned(h - 'a' + 10);
                        else if (h >= 'A' && h <= 'F')
                            code |= unsigned(h - 'A' + 10);
                        else
                            return false;
                    }
                    if (code > 0xFF) return false;  // the writer only escapes single bytes
                    out += static_cast<char>(code);
                    break;
                }
                default:
                    return false;
            }
        }
        // The text ended before a closing quote.
        return false;
    }

    bool number(JsonValue& v) {
        size_t start = pos_;
        if (s_[pos_] == '-') ++pos_;
        size_t digits = pos_;
        while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') ++pos_;
        if (pos_ == digits) return false;
        // Counted from after the sign: "0" and "-0" pass, "01" and "-01" do not.
        if (s_[digits] == '0' && pos_ - digits > 1) return false;  // no leading zeros
        if (pos_ < s_.size() && (s_[pos_] == '.' || s_[pos_] == 'e' || s_[pos_] == 'E')) {
            ++pos_;
            while (pos_ < s_.size() && ((s_[pos_] >= '0' && s_[pos_] <= '9') || s_[pos_] == '+' ||
                                        s_[pos_] == '-' || s_[pos_] == 'e' || s_[pos_] == 'E'))
                ++pos_;
        }
        v.kind = JsonValue::Kind::number;
        v.text = s_.substr(start, pos_ - start);
        return true;
    }

    // Moves pos_ only on a full match, so value can try one word after another from the same
    // place.
    bool word(const char* w) {
        std::string t(w);
        if (s_.compare(pos_, t.size(), t) != 0) return false;
        pos_ += t.size();
        return true;
    }
    bool eat(char c) {
        if (pos_ < s_.size() && s_[pos_] == c) return ++pos_, true;
        return false;
    }
    void space() {
        while (pos_ < s_.size() &&
               (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r'))
            ++pos_;
    }

    // A reference, not a copy: the text must outlive the reader, which holds because parse creates
    // and drops the reader within one call.
    const std::string& s_;
    size_t pos_ = 0;
};

// The field names each kind of entry carries in the tables' JSON, in order.
inline const std::map<std::string, std::vector<std::string>>& TABLE_JSON_KEYS() {
    static const std::map<std::string, std::vector<std::string>> keys = {
        {"procs", {"i", "NM", "DB", "FN", "ED", "SR", "NU", "VR", "RV", "PT", "ST"}},
        {"lines", {"i", "AD", "NU", "SV", "PX", "SX"}},
        {"vars", {"i", "NM", "TYP", "ADR", "MEM", "ARR", "PT"}},
        {"types", {"i", "NM", "LB", "UB", "LG", "EN"}},
        {"fields", {"i", "NM", "TYP", "OFS", "OFB", "LG", "ARR", "PT"}},
        {"arrays", {"i", "DM", "NLU"}},
        {"sources", {"i", "path", "SRCCOMP"}},
    };
    return keys;
}

// The order needs its own list because the map above iterates its keys alphabetically, starting
// with "arrays" rather than "procs".
inline const std::vector<std::string>& TABLE_JSON_SECTIONS() {
    static const std::vector<std::string> order = {"procs",  "lines",  "vars",   "types",
                                                   "fields", "arrays", "sources"};
    return order;
}

}  // namespace sextant::test
