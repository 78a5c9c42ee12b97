// UTF-16 text helpers.
#include <algorithm>

#include "layer.h"

namespace hh {

// Converts text between UTF-16 and UTF-8 and offers copies that accept null, ASCII-only case
// folding and a bounded copy into a caller's buffer. Lone surrogates and sequences that are cut
// short turn into U+FFFD, and the conversion goes on after them. The functions share no state.
std::u16string toU16(LPCWSTR text) {
    return text ? std::u16string(text) : std::u16string();
}

// A negative count means that the text ends at its zero. Otherwise exactly count units are read,
// zeros included, so that many must be there.
std::u16string toU16(LPCWSTR text, int count) {
    if (!text) return {};
    if (count < 0) return std::u16string(text);
    return std::u16string(text, size_t(count));
}

std::string toUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = text[i];
        // The bounds test comes before the read of the next unit. Example: D83D DE00 gives 0x10000
        // + (0x3D << 10) + 0x200 = 0x1F600.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (uint32_t(text[i + 1]) - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;  // a lone surrogate
        }
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::u16string fromUtf8(std::string_view text) {
    std::u16string out;
    size_t i = 0;
    while (i < text.size()) {
        unsigned char b = static_cast<unsigned char>(text[i]);
        // The high bits of the first byte tell how many bytes follow: 0xC3 gives 1, 0xE2 gives 2,
        // 0xF0 gives 3. The value 4 marks a byte that cannot begin a sequence; it becomes U+FFFD
        // alone.
        size_t extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : 4;
        uint32_t c = extra == 0 ? b : extra < 4 ? uint32_t(b & (0x3F >> extra)) : 0xFFFD;
        size_t used = 1;
        if (extra > 0 && extra < 4) {
            for (size_t k = 1; k <= extra; ++k) {
                // On a break, used covers only the bytes that fitted, so the one that did not is
                // decoded afresh: E2 82 41 gives U+FFFD and then "A".
                if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) >> 6) != 2) {
                    c = 0xFFFD;
                    break;
                }
                c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
                used = k + 1;
            }
        }
        i += used;
        if (c >= 0x10000 && c <= 0x10FFFF) {
            c -= 0x10000;
            out += char16_t(0xD800 + (c >> 10));
            out += char16_t(0xDC00 + (c & 0x3FF));
        } else {
            // Four bytes can express values above 0x10FFFF, which UTF-16 cannot hold, so these are
            // replaced too.
            out += char16_t(c > 0xFFFF ? 0xFFFD : c);
        }
    }
    return out;
}

std::u16string lowerAscii(std::u16string_view text) {
    std::u16string out(text);
    for (auto& c : out)
        if (c >= u'A' && c <= u'Z') c = char16_t(c + 32);
    return out;
}

// Letters outside A to Z must match exactly.
bool equalNoCase(std::u16string_view a, std::u16string_view b) {
    return lowerAscii(a) == lowerAscii(b);
}

// One place is kept for the closing zero, which the result does not count: "hello" with bufferMax
// 4 stores "hel" and returns 3.
int copyOut(const std::u16string& text, LPWSTR buffer, int bufferMax) {
    if (!buffer || bufferMax <= 0) return 0;
    int n = std::min<int>(int(text.size()), bufferMax - 1);
    for (int i = 0; i < n; ++i) buffer[i] = text[size_t(i)];
    buffer[n] = 0;
    return n;
}

}  // namespace hh
