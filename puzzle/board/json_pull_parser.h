#pragma once
// A small pull parser for standard JSON text, used by the level file reader:
// the caller walks objects and arrays and takes each value as the kind it
// expects, so records are filled without a JSON tree in between. A syntax
// error anywhere marks the parse failed, and the caller drops what it read.
// It keeps the limits of the guarded tree reader (engine/platform/json_parse.h): text
// over kJsonMaxBytes fails at once, nesting past kJsonMaxDepth fails there.
// Given a duplicate-key log, it reports every member name an object repeats,
// as the tree reader does. Private to the puzzle layer's readers.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/platform/json_parse.h"
#include "engine/render/text_layout.h"

namespace Tavol::Common {

class JsonPullParser {
public:
    // `duplicates`, when given, must outlive the parser.
    explicit JsonPullParser(std::string_view text, Engine::JsonDuplicateKeyLog* duplicates = nullptr)
        : mText(text), mDuplicates(duplicates) {
        if (text.size() > Engine::kJsonMaxBytes) {
            mLimitReason = Engine::JsonTooLargeReason(text.size());
            mText = {};
            Fail();
        }
    }

    bool Failed() const { return mFailed; }
    std::size_t Offset() const { return mPos; }
    // Set when a limit (size, depth) failed the parse rather than the syntax.
    const std::string& LimitReason() const { return mLimitReason; }

    // The next value's kind: '{', '[', '"', 'n' (number), 't', 'f', 'l' (null),
    // or 0 at the end or on an error.
    char Peek() {
        SkipSpace();
        if (mFailed || mPos >= mText.size()) return 0;
        char c = mText[mPos];
        if (c == '-' || (c >= '0' && c <= '9')) return 'n';
        if (c == 'n') return 'l';
        return c;
    }

    bool AtEnd() {
        SkipSpace();
        return mPos >= mText.size();
    }

    // Calls member(key) for each member; member must consume the value.
    template <typename F>
    void Object(F&& member) {
        if (!Expect('{')) return;
        if (!Enter()) return;
        if (mDuplicates) mDuplicates->Open(true);
        SkipSpace();
        if (Consume('}')) {
            Leave();
            return;
        }
        while (!mFailed) {
            SkipSpace();
            std::string_view key = Key();
            if (mFailed) break;
            SkipSpace();
            if (!Expect(':')) break;
            if (mDuplicates) mDuplicates->Key(key);
            member(key);
            SkipSpace();
            if (Consume(',')) continue;
            Expect('}');
            break;
        }
        Leave();
    }

    // Calls element(index) for each element; element must consume the value.
    template <typename F>
    void Array(F&& element) {
        if (!Expect('[')) return;
        if (!Enter()) return;
        if (mDuplicates) mDuplicates->Open(false);
        SkipSpace();
        if (Consume(']')) {
            Leave();
            return;
        }
        for (int index = 0; !mFailed; ++index) {
            if (mDuplicates) mDuplicates->NextElement();
            element(index);
            SkipSpace();
            if (Consume(',')) continue;
            Expect(']');
            break;
        }
        Leave();
    }

    bool String(std::string& out) {
        SkipSpace();
        if (!Expect('"')) return false;
        out.clear();
        while (mPos < mText.size()) {
            char c = mText[mPos++];
            if (c == '"') return true;
            if (static_cast<unsigned char>(c) < 0x20) return Fail();
            if (static_cast<unsigned char>(c) >= 0x80) {
                // Text is UTF-8, as the tree reader and every writer require.
                const std::size_t length = Utf8Length(mPos - 1);
                if (length == 0) return Fail(--mPos);
                out.append(mText.substr(mPos - 1, length));
                mPos += length - 1;
                continue;
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            if (mPos >= mText.size()) return Fail();
            char e = mText[mPos++];
            switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    unsigned cp = 0;
                    if (!Hex4(cp)) return false;
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        unsigned low = 0;
                        if (mPos + 1 >= mText.size() || mText[mPos] != '\\' || mText[mPos + 1] != 'u') return Fail();
                        mPos += 2;
                        if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return Fail();
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                        return Fail();
                    }
                    out += Engine::EncodeUtf8(cp);  // surrogates were paired or refused above
                    break;
                }
                default: return Fail();
            }
        }
        return Fail();
    }

    // A number: integral (fits 64 bits, no fraction or exponent) or not.
    struct Number {
        bool integral = false;
        std::int64_t i = 0;
        double d = 0;
    };
    bool Num(Number& out) {
        SkipSpace();
        std::size_t start = mPos;
        if (mPos < mText.size() && mText[mPos] == '-') ++mPos;
        std::size_t digits = mPos;
        while (mPos < mText.size() && IsDigit(mText[mPos])) ++mPos;
        if (mPos == digits) return Fail();
        if (mText[digits] == '0' && mPos - digits > 1) return Fail();
        bool fraction = false;
        if (mPos < mText.size() && mText[mPos] == '.') {
            fraction = true;
            std::size_t f = ++mPos;
            while (mPos < mText.size() && IsDigit(mText[mPos])) ++mPos;
            if (mPos == f) return Fail();
        }
        if (mPos < mText.size() && (mText[mPos] == 'e' || mText[mPos] == 'E')) {
            fraction = true;
            ++mPos;
            if (mPos < mText.size() && (mText[mPos] == '+' || mText[mPos] == '-')) ++mPos;
            std::size_t e = mPos;
            while (mPos < mText.size() && IsDigit(mText[mPos])) ++mPos;
            if (mPos == e) return Fail();
        }
        const char* first = mText.data() + start;
        const char* last = mText.data() + mPos;
        if (!fraction) {
            auto [end, ec] = std::from_chars(first, last, out.i);
            if (ec == std::errc() && end == last) {
                out.integral = true;
                out.d = static_cast<double>(out.i);
                return true;
            }
        }
        out.integral = false;
        auto [end, ec] = std::from_chars(first, last, out.d);
        if (ec == std::errc::result_out_of_range) {
            out.d = first[0] == '-' ? -HUGE_VAL : HUGE_VAL;
            return true;
        }
        return ec == std::errc() && end == last ? true : Fail();
    }

    bool Bool(bool& out) {
        SkipSpace();
        if (Word("true")) {
            out = true;
            return true;
        }
        if (Word("false")) {
            out = false;
            return true;
        }
        return Fail();
    }

    bool Null() {
        SkipSpace();
        return Word("null") ? true : Fail();
    }

    // Reads and drops one value of any kind.
    void Skip() {
        switch (Peek()) {
            case '{': Object([this](std::string_view) { Skip(); }); break;
            case '[': Array([this](int) { Skip(); }); break;
            case '"': String(mScratch); break;
            case 'n': {
                Number n;
                Num(n);
                break;
            }
            case 't':
            case 'f': {
                bool b;
                Bool(b);
                break;
            }
            case 'l': Null(); break;
            default: Fail(); break;
        }
    }

private:
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    void SkipSpace() {
        while (mPos < mText.size()) {
            char c = mText[mPos];
            if (c != ' ' && c != '\n' && c != '\r' && c != '\t') break;
            ++mPos;
        }
    }

    bool Fail() {
        mFailed = true;
        return false;
    }
    // Fails with the offset left at `at`.
    bool Fail(std::size_t at) {
        mPos = at;
        return Fail();
    }

    // The length of the well-formed UTF-8 sequence at `at` (no overlong form,
    // no surrogate, nothing past U+10FFFF), or 0.
    std::size_t Utf8Length(std::size_t at) const {
        auto byte = [&](std::size_t k) { return at + k < mText.size() ? static_cast<unsigned char>(mText[at + k]) : 0u; };
        auto tail = [&](std::size_t k) { return (byte(k) & 0xC0u) == 0x80u; };
        const unsigned b0 = byte(0), b1 = byte(1);
        if (b0 >= 0xC2 && b0 <= 0xDF) return tail(1) ? 2 : 0;
        if (b0 >= 0xE0 && b0 <= 0xEF) {
            const bool second = b0 == 0xE0 ? b1 >= 0xA0 && b1 <= 0xBF : b0 == 0xED ? b1 >= 0x80 && b1 <= 0x9F : tail(1);
            return second && tail(2) ? 3 : 0;
        }
        if (b0 >= 0xF0 && b0 <= 0xF4) {
            const bool second = b0 == 0xF0 ? b1 >= 0x90 && b1 <= 0xBF : b0 == 0xF4 ? b1 >= 0x80 && b1 <= 0x8F : tail(1);
            return second && tail(2) && tail(3) ? 4 : 0;
        }
        return 0;
    }

    bool Consume(char c) {
        if (mPos < mText.size() && mText[mPos] == c) {
            ++mPos;
            return true;
        }
        return false;
    }

    bool Expect(char c) {
        SkipSpace();
        return !mFailed && Consume(c) ? true : Fail();
    }

    bool Enter() {
        // Deep nesting only comes from a damaged or hostile file.
        if (++mDepth <= Engine::kJsonMaxDepth) return true;
        mLimitReason = Engine::JsonTooDeepReason();
        return Fail();
    }
    void Leave() {
        --mDepth;
        if (mDuplicates) mDuplicates->Close();
    }

    bool Word(std::string_view w) {
        if (mText.substr(mPos, w.size()) != w) return false;
        mPos += w.size();
        return true;
    }

    bool Hex4(unsigned& out) {
        if (mPos + 4 > mText.size()) return Fail();
        out = 0;
        for (int k = 0; k < 4; ++k) {
            char c = mText[mPos++];
            out <<= 4;
            if (c >= '0' && c <= '9') out |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f') out |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') out |= static_cast<unsigned>(c - 'A' + 10);
            else return Fail();
        }
        return true;
    }

    // A member name: a view into the text when it has no escapes.
    std::string_view Key() {
        if (!Expect('"')) return {};
        std::size_t start = mPos;
        while (mPos < mText.size() && mText[mPos] != '"' && mText[mPos] != '\\' &&
               static_cast<unsigned char>(mText[mPos]) >= 0x20 && static_cast<unsigned char>(mText[mPos]) < 0x80)
            ++mPos;
        if (mPos < mText.size() && mText[mPos] == '"') return mText.substr(start, mPos++ - start);
        // Names with escapes or other than ASCII are decoded (and checked) into
        // a slot of their own depth, which stays put while the member's value
        // (with names of its own) is read.
        mPos = start - 1;
        while (mKeys.size() <= static_cast<std::size_t>(mDepth)) mKeys.emplace_back();
        std::string& slot = mKeys[static_cast<std::size_t>(mDepth)];
        if (!String(slot)) return {};
        return slot;
    }

    std::string_view mText;
    Engine::JsonDuplicateKeyLog* mDuplicates = nullptr;
    std::size_t mPos = 0;
    int mDepth = 0;
    bool mFailed = false;
    std::deque<std::string> mKeys;
    std::string mScratch;
    std::string mLimitReason;
};

}  // namespace Tavol::Common
