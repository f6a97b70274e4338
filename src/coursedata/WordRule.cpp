#include "WordRule.h"

#include "Normalization.h"
#include "TextCase.h"
#include "TextCodec.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_set>

namespace halcyra {
namespace {

// Characters a browser shows no mark for inside a word: the soft hyphen (it shows a hyphen only
// where it breaks a line) and the zero-width ones.
bool isInvisible(char32_t cp) {
    return cp == 0xAD || (cp >= 0x200B && cp <= 0x200D) || cp == 0x2060 || cp == 0xFEFF;
}

// The letters of a Latin ligature, or nothing.
const char* ligatureLetters(char32_t cp) {
    switch (cp) {
    case 0xFB00:
        return "ff";
    case 0xFB01:
        return "fi";
    case 0xFB02:
        return "fl";
    case 0xFB03:
        return "ffi";
    case 0xFB04:
        return "ffl";
    case 0xFB05: // long s and t
    case 0xFB06:
        return "st";
    case 0x132:
        return "IJ";
    case 0x133:
        return "ij";
    default:
        return nullptr;
    }
}

constexpr char32_t kGreekSmallMu = 0x3BC, kMicroSign = 0xB5;

bool isApostrophe(char32_t cp) {
    return cp == '\'' || cp == 0x2019;
}
bool isHyphen(char32_t cp) {
    return cp == '-' || cp == 0x2010 || cp == 0x2011;
}

// Whether the text may differ from its NFC (else it is taken as it is, without a copy).
bool needsComposing(std::string_view text) {
    for (std::size_t i = 0, length; i < text.size(); i += length) {
        // ASCII eight bytes at a time: most of a page
        if (std::uint64_t eight; i + 8 <= text.size()) {
            std::memcpy(&eight, text.data() + i, 8);
            if ((eight & 0x8080808080808080u) == 0) {
                length = 8;
                continue;
            }
        }
        if (static_cast<unsigned char>(text[i]) < 0xCC) { // below U+0300: never changes
            length = 1;
            continue;
        }
        if (mayChangeUnderNfc(decodeUtf8At(text, i, &length)))
            return true;
    }
    return false;
}

const std::unordered_set<std::string>& commonWords() {
    static const std::unordered_set<std::string> common{
        "the",   "and",   "for",  "are",  "but",   "not",   "you",  "all",  "any",   "can",
        "has",   "have",  "from", "into", "its",   "more",  "than", "that", "this",  "with",
        "when",  "which", "will", "your", "their", "them",  "they", "then", "there", "these",
        "those", "each",  "both", "such", "also",  "only",  "must", "over", "does",  "what",
        "where", "while", "who",  "whom", "been",  "being", "were", "was",  "had",   "how",
        "our",   "out",   "per",  "very", "via"};
    return common;
}

// A finished word without the apostrophes and hyphens at its end, and without the "'s" of a
// possessive.
void trimEnd(std::string& word) {
    const auto stripTrail = [&] {
        while (!word.empty() && (word.back() == '\'' || word.back() == '-'))
            word.pop_back();
    };
    stripTrail();
    if (word.size() >= 2 && word.compare(word.size() - 2, 2, "'s") == 0) {
        word.resize(word.size() - 2);
        stripTrail();
    }
}

bool worthIndexing(const std::string& word) {
    std::size_t characters = 0;
    bool letter = false;
    for (char ch : word) {
        characters += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
        letter = letter || !((ch >= '0' && ch <= '9') || ch == '\'' || ch == '-');
    }
    return characters >= 3 && letter && !commonWords().count(word);
}

// Hands each word of the text, by the rule, to `take` (which may take the string's contents).
template <typename Take> void scanWords(std::string_view text, Take&& take) {
    std::string composed;
    if (needsComposing(text)) {
        composed = toNfc(text);
        text = composed;
    }
    std::string word; // lower-cased, UTF-8
    const auto finish = [&] {
        trimEnd(word);
        if (!word.empty())
            take(word);
        word.clear();
    };
    for (std::size_t i = 0, length; i < text.size(); i += length) {
        char32_t c = decodeUtf8At(text, i, &length);
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) { // the common case, first
            word += static_cast<char>(c);
            continue;
        }
        if (c == kGreekSmallMu)
            c = kMicroSign;
        if (isCodePageLetter(c)) {
            appendUtf8(word, lowerLetter(c));
        } else if (c >= '0' && c <= '9') {
            word += static_cast<char>(c);
        } else if (isApostrophe(c)) {
            if (!word.empty())
                word += '\'';
        } else if (isHyphen(c)) {
            if (!word.empty() && word.back() == '-')
                finish(); // a dash written as two hyphens
            else if (!word.empty())
                word += '-';
        } else if (const char* letters = ligatureLetters(c)) {
            for (const char* l = letters; *l; ++l)
                word += static_cast<char>(lowerLetter(static_cast<unsigned char>(*l)));
        } else if (isInvisible(c)) {
            continue;
        } else if (c == '&') {
            finish();
            // written like a character reference: "&foo;" is no word
            std::size_t j = i + 1;
            while (j < text.size() &&
                   ((text[j] >= 'a' && text[j] <= 'z') || (text[j] >= 'A' && text[j] <= 'Z') ||
                    (text[j] >= '0' && text[j] <= '9')))
                ++j;
            length = j > i + 1 && j < text.size() && text[j] == ';' ? j + 1 - i : 1;
        } else {
            finish();
        }
    }
    finish();
}

} // namespace

std::string foldedLetters(std::string_view text) {
    std::string composed;
    if (needsComposing(text)) {
        composed = toNfc(text);
        text = composed;
    }
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0, length; i < text.size(); i += length) {
        const char32_t c = decodeUtf8At(text, i, &length);
        if (const char* letters = ligatureLetters(c))
            out += letters;
        else if (!isInvisible(c))
            appendUtf8(out, c == kGreekSmallMu ? kMicroSign : c);
    }
    return out;
}

void forEachIndexWord(std::string_view text, const std::function<void(std::string&)>& take) {
    scanWords(text, [&](std::string& word) {
        const bool compound = word.find('-') != std::string::npos;
        if (!compound) {
            if (worthIndexing(word))
                take(word);
            return;
        }
        const std::string whole = word;
        if (worthIndexing(word))
            take(word);
        for (std::size_t start = 0; start <= whole.size();) {
            const std::size_t end = std::min(whole.find('-', start), whole.size());
            std::string part = whole.substr(start, end - start);
            while (!part.empty() && part.front() == '\'')
                part.erase(0, 1);
            trimEnd(part);
            if (worthIndexing(part))
                take(part);
            start = end + 1;
        }
    });
}

std::vector<std::string> indexWordsOf(std::string_view text) {
    std::vector<std::string> words;
    forEachIndexWord(text, [&](std::string& word) { words.push_back(word); });
    return words;
}

std::vector<std::string> typedWordsOf(std::string_view text) {
    std::vector<std::string> words;
    scanWords(text, [&](std::string& word) { words.push_back(word); });
    return words;
}

} // namespace halcyra
