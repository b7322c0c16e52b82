/*
 * Parses JSON by recursive descent in one pass over the text, writing each value straight into its
 * place in the document. The Reader's methods share one cursor, p_: Value looks at the first byte
 * and hands over to the method for that kind, and Object and Array call Value again for what they
 * hold. Each method leaves the cursor just past what it read. A false return is final: it passes
 * up through all callers, with the cursor and the partly built value left as they are.
 */
#include "platform/engine/FastJson.h"

#include <charconv>
#include <cstdint>
#include <string>

namespace cd {
namespace {

using Json = nlohmann::ordered_json;

class Reader {
  public:
    explicit Reader(std::string_view t) : p_(t.data()), end_(t.data() + t.size()) {}

    bool Document(Json& out) {
        SkipSpace();
        if (!Value(out)) return false;
        SkipSpace();
        // Text left over after the one top-level value is refused, so "{} 1" fails here, while an
        // empty text already fails in Value.
        return p_ == end_;
    }

  private:
    const char* p_;
    const char* end_;

    void SkipSpace() {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t'))
            ++p_;
    }

    bool Literal(std::string_view word) {
        // The length is checked first so that the comparison never reads past end_. What follows
        // the word is left to the caller, which refuses the x in "nullx".
        if (static_cast<size_t>(end_ - p_) < word.size() ||
            std::string_view(p_, word.size()) != word)
            return false;
        p_ += word.size();
        return true;
    }

    // Expects the cursor on the value's first byte; callers skip the space before it.
    bool Value(Json& out) {
        if (p_ == end_) return false;
        switch (*p_) {
            case '{':
                return Object(out);
            case '[':
                return Array(out);
            case '"': {
                std::string s;
                if (!Text(s)) return false;
                out = std::move(s);
                return true;
            }
            case 't':
                if (!Literal("true")) return false;
                out = true;
                return true;
            case 'f':
                if (!Literal("false")) return false;
                out = false;
                return true;
            case 'n':
                if (!Literal("null")) return false;
                out = nullptr;
                return true;
            default:
                return Number(out);
        }
    }

    bool Object(Json& out) {
        ++p_;  // {
        out = Json::object();
        SkipSpace();
        if (p_ < end_ && *p_ == '}') {
            ++p_;
            return true;
        }
        for (;;) {
            SkipSpace();
            std::string key;
            // A key is required after each comma as well, so {"a":1,} is refused: the loop comes
            // back here and finds the closing brace.
            if (p_ == end_ || *p_ != '"' || !Text(key)) return false;
            SkipSpace();
            if (p_ == end_ || *p_ != ':') return false;
            ++p_;
            SkipSpace();
            // A key given twice keeps its first place and takes the last value.
            if (!Value(out[key])) return false;
            SkipSpace();
            if (p_ == end_) return false;
            if (*p_ == ',') {
                ++p_;
                continue;
            }
            if (*p_ != '}') return false;
            ++p_;
            return true;
        }
    }

    bool Array(Json& out) {
        ++p_;  // [
        out = Json::array();
        SkipSpace();
        if (p_ < end_ && *p_ == ']') {
            ++p_;
            return true;
        }
        for (;;) {
            SkipSpace();
            // The element is added as null and then filled in place, so a finished subtree is not
            // moved. The reference from back() stays good because the recursive call grows only
            // that element, not this array. In [1,] the last Value call meets the bracket and
            // fails in Number.
            out.push_back(nullptr);
            if (!Value(out.back())) return false;
            SkipSpace();
            if (p_ == end_) return false;
            if (*p_ == ',') {
                ++p_;
                continue;
            }
            if (*p_ != ']') return false;
            ++p_;
            return true;
        }
    }

    bool Text(std::string& s) {
        ++p_;  // "
        // Plain bytes are copied in stretches, with run marking the first one not yet copied. For
        // ab\ncd the backslash flushes "ab", the escape adds a newline, run moves to the c, and
        // the closing quote flushes "cd".
        const char* run = p_;
        for (;;) {
            if (p_ == end_) return false;
            const unsigned char c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                s.append(run, p_);
                ++p_;
                return true;
            }
            if (c < 0x20 || c >= 0x80) return false;
            if (c != '\\') {
                ++p_;
                continue;
            }
            s.append(run, p_);
            if (++p_ == end_) return false;
            switch (*p_) {
                case '"':
                    s += '"';
                    break;
                case '\\':
                    s += '\\';
                    break;
                case '/':
                    s += '/';
                    break;
                case 'b':
                    s += '\b';
                    break;
                case 'f':
                    s += '\f';
                    break;
                case 'n':
                    s += '\n';
                    break;
                case 'r':
                    s += '\r';
                    break;
                case 't':
                    s += '\t';
                    break;
                default:
                    return false;  // \u and faults
            }
            run = ++p_;
        }
    }

    static bool Digit(char c) { return c >= '0' && c <= '9'; }

    // The number grammar of JSON; integers without a fraction or exponent
    // are unsigned, or signed when negative, as the library keeps them.
    bool Number(Json& out) {
        const char* start = p_;
        if (p_ < end_ && *p_ == '-') ++p_;
        if (p_ == end_) return false;
        // A leading zero stands alone: for 01 the cursor stops after the 0, and the caller then
        // refuses the 1, where it expects a comma, a bracket or the end.
        if (*p_ == '0') {
            ++p_;
        } else if (Digit(*p_)) {
            while (p_ < end_ && Digit(*p_))
                ++p_;
        } else {
            return false;
        }
        bool integer = true;
        if (p_ < end_ && *p_ == '.') {
            integer = false;
            if (++p_ == end_ || !Digit(*p_)) return false;
            while (p_ < end_ && Digit(*p_))
                ++p_;
        }
        if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
            integer = false;
            if (++p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ == end_ || !Digit(*p_)) return false;
            while (p_ < end_ && Digit(*p_))
                ++p_;
        }
        // The minus sign alone picks the signed type, so -0 becomes the signed integer 0.
        if (integer && *start == '-') {
            std::int64_t v = 0;
            const auto r = std::from_chars(start, p_, v);
            if (r.ec != std::errc() || r.ptr != p_) return false;
            out = v;
            return true;
        }
        if (integer) {
            std::uint64_t v = 0;
            // from_chars reports a value too large for the type: 18446744073709551615 still fits,
            // one more returns false and leaves the number to the caller's fallback.
            const auto r = std::from_chars(start, p_, v);
            if (r.ec != std::errc() || r.ptr != p_) return false;
            out = v;
            return true;
        }
        double v = 0;
        const auto r = std::from_chars(start, p_, v);
        if (r.ec != std::errc() || r.ptr != p_) return false;
        out = v;
        return true;
    }
};

}  // namespace

bool FastParseJson(std::string_view text, Json& out) {
    // Built apart from out, so that a failure halfway leaves the caller's document as it was.
    Json doc;
    if (!Reader(text).Document(doc)) return false;
    out = std::move(doc);
    return true;
}

}  // namespace cd
