#include "WordRule.h"

#include "Letters.h"
#include "Normalization.h"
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

constexpr char32_t kGreekSmallMu = 0x3BC, kMicroSign = 0xB5, kFinalSigma = 0x3C2,
                   kSmallSigma = 0x3C3;

bool isApostrophe(char32_t cp) {
    return cp == '\'' || cp == 0x2019;
}
bool isHyphen(char32_t cp) {
    return cp == '-' || cp == 0x2010 || cp == 0x2011;
}
// The characters that join the parts of a name as printed in technical text.
bool isJoiner(char32_t cp) {
    switch (cp) {
    case '.':
    case '_':
    case '+':
    case ':':
    case '/':
    case '\\':
    case '%':
    case '#':
    case '@':
    case '$':
    case '~':
    case '(':
    case ')':
        return true;
    default:
        return isHyphen(cp);
    }
}

enum class Kind : std::uint8_t { Word, Apostrophe, Joiner, Invisible };

struct Char {
    char32_t cp;
    std::uint32_t at, length;
    Kind kind;
};

// Whether a text may differ from its NFC (else it is taken as it is, without a copy).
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

// A name's rests kept as words: more are no name's.
constexpr int kMostRests = 24;

// The words of one text, found in runs of the characters that can be inside a word.
class Scanner {
public:
    Scanner(std::string_view text, const std::function<void(PrintedWord&)>& take)
        : text_(text), take_(take) {}

    void run() {
        for (std::size_t i = 0, length; i < text_.size(); i += length) {
            const auto byte = static_cast<unsigned char>(text_[i]);
            if (byte < 0x80) {
                length = 1;
                if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                    (byte >= '0' && byte <= '9')) {
                    add(byte, i, 1, Kind::Word);
                } else if (byte == '\'') {
                    add(byte, i, 1, Kind::Apostrophe);
                } else if (isJoiner(byte)) {
                    add(byte, i, 1, Kind::Joiner);
                } else if (byte == '&') {
                    finishRun();
                    length = referenceLength(i);
                } else {
                    finishRun();
                }
                continue;
            }
            const char32_t c = decodeUtf8At(text_, i, &length);
            if (wordCharacter(c) != WordCharacter::None)
                add(c, i, length, Kind::Word);
            else if (isApostrophe(c))
                add(c, i, length, Kind::Apostrophe);
            else if (isHyphen(c))
                add(c, i, length, Kind::Joiner);
            else if (isInvisible(c))
                add(c, i, length, Kind::Invisible);
            else
                finishRun();
        }
        finishRun();
    }

private:
    void add(char32_t cp, std::size_t at, std::size_t length, Kind kind) {
        run_.push_back(
            {cp, static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(length), kind});
    }

    // Text written like a character reference, "&foo;", is no word: its length, else 1.
    std::size_t referenceLength(std::size_t at) const {
        std::size_t j = at + 1;
        while (j < text_.size() &&
               ((text_[j] >= 'a' && text_[j] <= 'z') || (text_[j] >= 'A' && text_[j] <= 'Z') ||
                (text_[j] >= '0' && text_[j] <= '9')))
            ++j;
        return j > at + 1 && j < text_.size() && text_[j] == ';' ? j + 1 - at : 1;
    }

    // An apostrophe inside a word joins its letters ("don't"); elsewhere it is a quote, which
    // ends a word ("encode('utf-8')").
    void finishRun() {
        std::size_t from = 0;
        for (std::size_t k = 0; k < run_.size(); ++k)
            if (run_[k].kind == Kind::Apostrophe &&
                !(k > 0 && isWord(k - 1) && k + 1 < run_.size() && isWord(k + 1))) {
                word(from, k);
                from = k + 1;
            }
        word(from, run_.size());
        run_.clear();
    }

    bool isWord(std::size_t k) const { return run_[k].kind == Kind::Word; }
    char32_t cp(std::size_t k) const { return run_[k].cp; }

    // What stays at a word's start: what belongs to a name there.
    bool keptAtStart(std::size_t k, std::size_t hi) const {
        switch (cp(k)) {
        case '_':
        case '%':
        case '$':
        case '@':
        case '#':
        case '~':
        case '/':
        case '\\':
            return true;
        case '.':
            return k + 1 < hi && isWord(k + 1);
        default:
            return isHyphen(cp(k)) && k + 1 < hi &&
                   (isWord(k + 1) || (isHyphen(cp(k + 1)) && k + 2 < hi && isWord(k + 2)));
        }
    }
    // What stays at a word's end.
    bool keptAtEnd(std::size_t k, std::size_t lo) const {
        switch (cp(k)) {
        case '_':
        case '+':
        case '#':
        case ')':
            return true;
        case '%':
            return k > lo && isWord(k - 1);
        default:
            return false;
        }
    }

    // The word in run_[lo, hi), once what only punctuates it is trimmed.
    void word(std::size_t lo, std::size_t hi) {
        while (lo < hi && !isWord(lo) && !(run_[lo].kind == Kind::Joiner && keptAtStart(lo, hi)))
            ++lo;
        while (hi > lo && !isWord(hi - 1) &&
               !(run_[hi - 1].kind == Kind::Joiner && keptAtEnd(hi - 1, lo)))
            --hi;
        bool hasWordCharacter = false, joined = false;
        for (std::size_t k = lo; k < hi; ++k) {
            hasWordCharacter = hasWordCharacter || isWord(k);
            joined = joined || run_[k].kind == Kind::Joiner;
        }
        if (!hasWordCharacter)
            return;
        if (joined && splitAtDashOrParenthesis(lo, hi))
            return;
        PrintedWord whole{run_[lo].at, run_[hi - 1].at + run_[hi - 1].length, spelled(lo, hi),
                          false};
        take_(whole);
        // a possessive is a word as printed, and its stem too
        if (hi - lo >= 3 && (cp(hi - 1) == 's' || cp(hi - 1) == 'S') &&
            run_[hi - 2].kind == Kind::Apostrophe && isWord(hi - 3)) {
            PrintedWord stem{run_[lo].at, run_[hi - 3].at + run_[hi - 3].length,
                             spelled(lo, hi - 2), true};
            take_(stem);
        }
        if (!joined)
            return;
        // Each rest of the name from where a word may begin in it (after a character that is no
        // letter or digit): path.join and join of os.path.join, __init__ of object.__init__.
        int rests = 0;
        for (std::size_t p = lo + 1; p < hi && rests < kMostRests; ++p) {
            if (!(isWord(p) || (run_[p].kind == Kind::Joiner && keptAtStart(p, hi))))
                continue;
            std::size_t before = p - 1;
            while (before > lo && run_[before].kind == Kind::Invisible)
                --before;
            if (run_[before].kind != Kind::Joiner)
                continue;
            bool hasWordCharacter = false;
            for (std::size_t k = p; k < hi && !hasWordCharacter; ++k)
                hasWordCharacter = isWord(k);
            if (!hasWordCharacter)
                break;
            PrintedWord rest{run_[p].at, whole.end, spelled(p, hi), true};
            take_(rest);
            ++rests;
        }
    }

    // A dash (two hyphens after the word's start) and a parenthesis without its partner end a
    // word: the words on each side, and true, when there is one.
    bool splitAtDashOrParenthesis(std::size_t lo, std::size_t hi) {
        for (std::size_t k = lo + 2; k < hi; ++k)
            if (isHyphen(cp(k)) && isHyphen(cp(k - 1))) {
                word(lo, k - 1);
                word(k + 1, hi);
                return true;
            }
        std::vector<std::size_t> open;
        for (std::size_t k = lo; k < hi; ++k) {
            if (cp(k) == '(') {
                open.push_back(k);
            } else if (cp(k) == ')') {
                if (open.empty()) {
                    word(lo, k);
                    word(k + 1, hi);
                    return true;
                }
                open.pop_back();
            }
        }
        if (open.empty())
            return false;
        word(lo, open.front());
        word(open.front() + 1, hi);
        return true;
    }

    // run_[lo, hi) as the rule spells it.
    std::string spelled(std::size_t lo, std::size_t hi) {
        bool plain = true;
        for (std::size_t k = lo; k < hi && plain; ++k)
            plain = cp(k) < 0x80 && cp(k) != '\'';
        std::string out;
        out.reserve(run_[hi - 1].at + run_[hi - 1].length - run_[lo].at);
        if (plain) {
            for (std::size_t k = lo; k < hi; ++k) {
                const char32_t c = cp(k);
                out += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 0x20 : c);
            }
            return out;
        }
        std::string visible;
        for (std::size_t k = lo; k < hi; ++k)
            if (run_[k].kind != Kind::Invisible)
                visible.append(text_.substr(run_[k].at, run_[k].length));
        if (needsComposing(visible))
            visible = toNfc(visible);
        for (std::size_t i = 0, length; i < visible.size(); i += length) {
            char32_t c = decodeUtf8At(visible, i, &length);
            if (const char* letters = ligatureLetters(c)) {
                for (const char* l = letters; *l; ++l)
                    out += static_cast<char>(lowerCase(static_cast<unsigned char>(*l)));
                continue;
            }
            if (isApostrophe(c))
                c = '\'';
            else if (isHyphen(c))
                c = '-';
            else if (c == kGreekSmallMu)
                c = kMicroSign;
            else
                c = lowerCase(c);
            appendUtf8(out, c == kFinalSigma ? kSmallSigma : c);
        }
        return out;
    }

    std::string_view text_;
    const std::function<void(PrintedWord&)>& take_;
    std::vector<Char> run_; // the characters since the last one that ends a word
};

std::size_t characterCount(const std::string& word) {
    std::size_t characters = 0;
    for (char ch : word)
        characters += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    return characters;
}

} // namespace

void forEachPrintedWord(std::string_view text, const std::function<void(PrintedWord&)>& take) {
    Scanner(text, take).run();
}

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

void forEachWord(std::string_view text, const std::function<void(std::string&)>& take) {
    forEachPrintedWord(text, [&](PrintedWord& w) { take(w.word); });
}

std::optional<std::string> pairSpelling(const std::string& word) {
    LatinText latin = inLatinLetters(word);
    if (latin.unwritable)
        return std::nullopt;
    bool letter = false, joined = false;
    for (char ch : latin.text) {
        const bool digit = ch >= '0' && ch <= '9';
        const bool joiner = static_cast<unsigned char>(ch) < 0x80 && isJoiner(ch);
        joined = joined || joiner;
        letter = letter || !(digit || joiner || ch == '\'');
    }
    if (characterCount(latin.text) < 3 || !(letter || joined) || commonWords().count(latin.text))
        return std::nullopt;
    return std::move(latin.text);
}

void forEachIndexWord(std::string_view text, const std::function<void(std::string&)>& take) {
    forEachPrintedWord(text, [&](PrintedWord& w) {
        if (auto spelled = pairSpelling(w.word))
            take(*spelled);
    });
}

std::vector<std::string> indexWordsOf(std::string_view text) {
    std::vector<std::string> words;
    forEachIndexWord(text, [&](std::string& word) { words.push_back(word); });
    return words;
}

std::vector<std::pair<std::size_t, std::size_t>>
searchedWordsIn(std::string_view text, const std::vector<std::string>& searched) {
    std::vector<std::string> latin;
    for (const std::string& word : searched)
        latin.push_back(inLatinLetters(word).text);
    const auto begins = [&](const std::string& word) {
        for (std::size_t k = 0; k < searched.size(); ++k)
            if (!searched[k].empty() &&
                (word.starts_with(searched[k]) || inLatinLetters(word).text.starts_with(latin[k])))
                return true;
        return false;
    };
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    bool marked = false; // the word being read, whole or by one of its parts
    forEachPrintedWord(text, [&](PrintedWord& w) {
        if (!w.part)
            marked = false;
        if (marked || !begins(w.word))
            return;
        marked = true;
        spans.emplace_back(w.begin, w.end);
    });
    return spans;
}

std::vector<std::string> typedWordsOf(std::string_view text) {
    std::vector<std::string> words;
    forEachPrintedWord(text, [&](PrintedWord& w) {
        if (!w.part)
            words.push_back(std::move(w.word));
    });
    return words;
}

} // namespace halcyra
