// Display names of the compiler's mangled procedure and variable names (the Itanium rules as the
// FreeBASIC compiler uses them), and the in-place text replacement. Debug thread.
#include "debuginfo/proc_names.h"

#include <algorithm>
#include <array>

#include "debuginfo/stab_text.h"
#include "debuginfo/tables.h"

namespace sextant {

using namespace stabtext;

namespace {

// Turns mangled names into readable ones in a single left-to-right pass. CUTUP_PROC cuts the name
// out of its record and drives a Decoder: first the nested name, plain name or operator code, then
// the parameter letters. These steps share the read position, the growing result, the current
// qualified name and the list of names for substitutions, so each must leave the position where
// the next one starts. Type letters become names through UDT, whose basic types must be filled in
// beforehand. CUTUP_NAMES and STR_REPLACE work on plain text without a Decoder.
struct OperatorWord {
    const char* code;
    const char* word;
};

constexpr OperatorWord OPERATORS[] = {
    {"aS", "Let"},
    {"pl", "+"},
    {"pL", "+="},
    {"mi", "-"},
    {"mI", "-="},
    {"ml", "*"},
    {"mL", "*="},
    {"dv", "/"},
    {"dV", "/="},
    {"Dv", "\\"},
    {"DV", "\\="},
    {"rm", "mod"},
    {"rM", "mod="},
    {"an", "and"},
    {"aN", "and="},
    {"or", "or"},
    {"oR", "or="},
    {"aa", "andalso"},
    {"aA", "andalso="},
    {"oe", "orelse"},
    {"oE", "orelse="},
    {"eo", "xor"},
    {"eO", "xor="},
    {"ev", "eqv"},
    {"eV", "eqv="},
    {"im", "imp"},
    {"iM", "imp="},
    {"ls", "shl"},
    {"lS", "shl="},
    {"rs", "shr"},
    {"rS", "shr="},
    {"po", "^"},
    {"pO", "^="},
    {"ct", "&"},
    {"cT", "&="},
    {"eq", "eq"},
    {"gt", "gt"},
    {"lt", "lt"},
    {"ne", "ne"},
    {"ge", "ge"},
    {"le", "le"},
    {"nt", "not"},
    {"ng", "neg"},
    {"ps", "ps"},
    {"ab", "ab"},
    {"fx", "fix"},
    {"fc", "frac"},
    {"sg", "sgn"},
    {"fl", "floor"},
    {"nw", "new"},
    {"na", "new []?"},
    {"dl", "del"},
    {"da", "del[]?"},
    {"de", "."},
    {"pt", "->"},
    {"ad", "@"},
    {"fR", "for"},
    {"sT", "step"},
    {"nX", "next"},
    {"cv", "Cast"},
    {"C1", "(Constructor)"},
    {"D1", "(Destructor)"},
};

constexpr int NAMESMAX = 20;

// Decoding state of one mangled name.
struct Decoder {
    // A reference, not a copy: the string must outlive the decoder.
    const std::string& name;
    size_t p;  // 0-based position of the character being read
    std::string result;
    std::string mainname;                           // the qualified name read so far
    std::array<std::string, NAMESMAX + 1> names{};  // NAMES[0..20]: what substitutions refer to
    int namecpt = 0;

    char cur() const { return at(name, p); }
    bool done() const { return p >= name.size(); }
    // Slots fill from 1 upwards, so names[0] stays empty. Once 20 names are held, further ones are
    // dropped.
    void remember(const std::string& s) {
        if (namecpt < NAMESMAX) names[size_t(++namecpt)] = s;
    }
    // The length of a name part at p (one or two digits); moves p past the digits.
    int32_t length() {
        // The digit test comes first because val() would also accept a blank or a sign. On 0 the
        // position stays put, and the caller must consume the character in another way.
        if (cur() < '0' || cur() > '9') return 0;
        // Two characters are read but only the digits used are skipped: "3F" gives 3 and moves by
        // 1, "12" gives 12 and moves by 2.
        const int32_t lg = val(mid(name, p, 2));
        if (lg > 0) p += lg > 9 ? 2 : 1;
        return lg;
    }
    // The text is clipped at the end of the name while p moves by the full length. A cut-off name
    // thus leaves p beyond the end, which done() and cur() both allow for.
    std::string part(int32_t lg) {
        std::string s = mid(name, p, size_t(lg));
        p += size_t(lg);
        return s;
    }
    void append_qualified(const std::string& s) {
        if (!mainname.empty()) {
            result += '.';
            mainname += '.';
        }
        result += s;
        mainname += s;
    }
    bool ends_with_any(const char* a, const char* b) const {
        return ends(result, a) || (b != nullptr && ends(result, b));
    }
    void comma_unless_open() {
        if (!ends_with_any("(", ",")) result += ',';
    }

    void nested();
    void operator_tail();
    void parameters();
};

// The marker and everything after it are replaced: "VAL__get__" becomes "VAL (Get property)".
std::string property_part(std::string s) {
    size_t k = s.find("__get__");
    if (k != std::string::npos) return s.substr(0, k) + " (Get property)";
    k = s.find("__set__");
    if (k != std::string::npos) return s.substr(0, k) + " (Set property)";
    return s;
}

// Reads name parts up to the "E" and leaves that letter for the caller. For "N3FOO3BARE" the
// result is "FOO.BAR", with "FOO" remembered in slot 1 and "FOO.BAR" in slot 2.
void Decoder::nested() {
    ++p;  // the "N"
    while (!done() && cur() != 'E') {
        const int32_t lg = length();
        if (lg != 0) {
            append_qualified(property_part(part(lg)));
            remember(mainname);
            continue;
        }
        result += " " + CUTUP_OP(mid(name, p, 2)) + " ";
        p += 2;
        // Names after the operator start a new qualification; without this the first would be
        // joined to the owner's name by a dot.
        mainname.clear();
        operator_tail();
    }
}

// After an operator code inside a nested name: name parts and type letters up to the "E".
void Decoder::operator_tail() {
    while (!done() && cur() != 'E') {
        const int32_t lg = length();
        if (lg != 0) {
            std::string s = part(lg);
            append_qualified(s == "FBSTRING" ? "string" : s);
            remember(mainname);
        } else {
            result += PARSE_TYPEOPE(static_cast<unsigned char>(cur()));
            ++p;
        }
    }
}

// Runs to the end of the name, since an "E" here closes just one nested parameter. Commas are
// placed by looking at the end of the result, so that none follows the opening bracket.
void Decoder::parameters() {
    while (!done()) {
        const char c = cur();
        if (c >= '1' && c <= '9') {
            const int32_t lg = length();
            std::string s = part(lg);
            if (s == "FBSTRING") s = "String";
            append_qualified(s);
            remember(s);
            continue;
        }
        ++p;
        switch (c) {
            case 'R':
                comma_unless_open();
                break;
            case 'N':
                comma_unless_open();
                mainname.clear();
                break;
            case 'K':
                // After an "R" the comma is already there, so "const." is added without a second
                // one.
                result += ends_with_any("(", ",") ? "const." : ",const.";
                break;
            case 'E':
                break;
            case 'S': {
                if (!ends_with_any("(", ",")) {
                    result += ',';
                    mainname.clear();
                }
                std::string text;
                if (cur() == '_') {
                    // "S_" means the first remembered name, which remember() put in slot 1.
                    text = names[1];
                    ++p;
                } else if (!done()) {
                    const int d = cur() - '0';
                    // The range check keeps the index within the array; a character outside it
                    // yields an empty text.
                    if (d >= 0 && d <= NAMESMAX) text = names[size_t(d)];
                    p += 2;  // the character and the "_" after it
                }
                if (!mainname.empty()) result += '.';
                result += text;
                break;
            }
            default:
                if (!ends(result, "(")) result += ',';
                result += PARSE_TYPEOPE(static_cast<unsigned char>(c));
        }
    }
}

}  // namespace

// The comparison is case-sensitive, and must be: "pl" is "+" while "pL" is "+=".
std::string CUTUP_OP(const std::string& OP) {
    for (const OperatorWord& o : OPERATORS) {
        if (OP == o.code) return o.word;
    }
    return "Unknow";
}

// "P" returns directly because a pointer mark has no entry in UDT. Letters without a case take the
// name of TYPE_UNKNOWN.
std::string PARSE_TYPEOPE(int VCHAR) {
    int index = TYPE_UNKNOWN;
    switch (VCHAR) {
        case 'P':
            return "*";
        case 'a':
            index = 2;
            break;
        case 'b':
            index = TYPE_BOOLEAN;
            break;
        case 'd':
            index = 12;
            break;
        case 'f':
            index = 11;
            break;
        case 'h':
            index = 3;
            break;
        case 'i':
        case 'l':
            index = TYPE_INTEGER;
            break;
        case 'j':
            index = 8;
            break;
        case 's':
            index = 5;
            break;
        case 't':
            index = 6;
            break;
        case 'v':
            index = TYPE_VOID;
            break;
        case 'x':
            index = 9;
            break;
        case 'y':
            index = 10;
            break;
        default:
            break;
    }
    return UDT[size_t(index)].NM;
}

std::string CUTUP_PROC(const std::string& FULLNAME) {
    // "@" is tried before ":" so that "NAME@8:F" gives "NAME" and not "NAME@8". With neither
    // present the name, and so the returned text, is empty.
    size_t cut = find_char(FULLNAME, '@');
    if (cut == std::string::npos) cut = find_char(FULLNAME, ':');
    const std::string name = cut == std::string::npos ? std::string() : FULLNAME.substr(0, cut);
    if (!has(name, "_Z")) return name;
    // Decoding starts after "_Z", or after "_ZZ" when a second "Z" follows.
    Decoder d{name, at(name, 2) == 'Z' ? size_t(3) : size_t(2), {}, {}, {}, 0};
    if (d.cur() == 'N') {
        d.nested();
    } else {
        const int32_t lg = d.length();
        if (lg != 0) {
            d.result = d.part(lg);
        } else {
            d.result = CUTUP_OP(mid(name, d.p, 2)) + " ";
            d.p += 2;
        }
    }
    if (d.cur() == 'E') ++d.p;
    // Otherwise a first parameter BAZ of FOO.BAR would come out as "FOO.BAR(.BAZ)". The remembered
    // names are kept, as parameters may refer to them.
    d.mainname.clear();
    d.result += '(';
    d.parameters();
    d.result += ')';
    // The bracket in the pattern limits this to a lone Void parameter, whose 6 characters are
    // removed.
    if (ends(d.result, "(Void)")) d.result.erase(d.result.size() - 6);
    return d.result;
}

// Takes exactly two parts after "_ZN": "_ZN3FOO3BARE" gives "FOO.BAR". A part without a length is
// empty, and the dot is still written.
std::string CUTUP_NAMES(const std::string& STRG) {
    size_t p = STRG.find("_ZN");
    if (p == std::string::npos) return ".";
    p += 3;
    std::string parts[2];
    for (std::string& s : parts) {
        const char c = at(STRG, p);
        const int32_t lg = c >= '0' && c <= '9' ? val(mid(STRG, p, 2)) : 0;
        if (lg > 0) p += lg > 9 ? 2 : 1;
        s = mid(STRG, p, size_t(lg));
        p += size_t(lg);
    }
    return parts[0] + "." + parts[1];
}

void STR_REPLACE(std::string& STRG, const std::string& SRCH, const std::string& REPL) {
    // An empty search text matches at every position, so the loop might never end.
    if (SRCH.empty()) return;
    // The search resumes behind the inserted text, so a replacement containing SRCH is not
    // replaced again: "a" to "aa" turns "aba" into "aabaa".
    for (size_t p = STRG.find(SRCH); p != std::string::npos; p = STRG.find(SRCH, p + REPL.size())) {
        STRG.replace(p, SRCH.size(), REPL);
    }
}

}  // namespace sextant
