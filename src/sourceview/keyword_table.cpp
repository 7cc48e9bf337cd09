// The FreeBASIC keywords the source panes colour, in their stored order, and their lookup.
// Read on the window thread; the lookup set is built on first use.
#include <string>
#include <unordered_set>

#include "sourceview/keyword_scan.h"

namespace sextant {

namespace {

// Holds the highlighted words as one blank-separated text and tells whether a given word is among
// them. HGLT_ISKEYWORD cuts the text at its blanks into a hash set on the first call, then answers
// from that set; the line scan asks it about each word it isolates. The adjacent literals are
// joined without anything between them, so each piece has to end with a blank: without the one
// after "bload", the list would hold "bloadbsave". Entries have to be in lower case and free of
// the scan's separators, or no scanned word can match them; '#' and '$' are not separators, so
// "#if" and "$include" work.
constexpr char KEYW_TEXT[] =
    " abs access acos alias allocate append as asc asin asm atan2 atn base beep bin binary bload "
    "bsave byval byref call callocate case cdecl chain chdir chr circle class clear close cls "
    "color com command common condbroadcast condcreate conddestroy condsignal condwait cons "
    "constructor continue cos csrlin curdir cvd cvi cvl cvlongint cvs cvshort data date dateadd "
    "datediff datepart dateserial datevalue day deallocate declare destructor dim dir do draw "
    "dylibfree dylibload dylibsymbol dynamic else elseif encoding end endif enum environ eof erase "
    "erfn erl ermn err error escape exec exepath exit exp explicit export extends extern field "
    "fileattr filecopy filedatetime fileexists filelen fix flip for format frac fre freefile "
    "function get getjoystick getkey getmouse gosub goto hex hour if iif imageconvertrow "
    "imagecreate $dynamic imagedestroy imageinfo implements import inkey inp input va_arg va_first "
    "va_next delete rem lpos pos instr instrrev int is isdate kill lbound lcase left len lib line "
    "loc local locate lock lof log loop lprint lpt lset ltrim mid minute mkd mkdir mki mkl "
    "mklongint mks mkshort month monthname multikey mutexcreate mutexdestroy mutexlock mutexunlock "
    "naked name namespace next nogosub nokeyword now oct on open operator option out output "
    "overload paint palette pascal pcopy peek pipe pmap point poke preserve preset print private "
    "property protected pset public put random randomize read reallocate redim reset restore "
    "resume return right rmdir rnd rset rtrim run scope screen screencontrol screencopy "
    "screenevent screenglproc screeninfo screenlist screenlock screenptr screenres screenset "
    "screensync screenunlock scrn second seek select setdate setenviron setmouse settime sgn shell "
    "sin sizeof sleep space spc sqr stdcall step stick str strig sub swap system tab tan then this "
    "threadcall threadcreate threadwait time timer timeserial timevalue to trim type typeof ubound "
    "ucase union unlock until using val valint vallng valuint valulng var view wait wbin wchr "
    "weekday weekdayname wend whex while width window windowtitle winput with woct write wspace "
    "wstr year any byte cast cbyte cdbl cint clng clngint const cptr cshort csign csng cubyte "
    "cuint culng culngint cunsg cushort defbyte defdbl defint deflng deflongint defshort defsng "
    "defstr defubyte defuint defulongint defushort double integer long longint object pointer "
    "procptr ptr sadd shared short single static string strptr ubyte uinteger ulong ulongint "
    "unsigned ushort varptr wstring zstring add alpha and andalso custom eqv imp let mod not or "
    "orelse shl shr trans xor __date__ __fb_argc__ __fb_argv__ __fb_backend__ __fb_bigendian__ "
    "__fb_build_date__ __fb_cygwin__ __fb_darwin__ __fb_debug__ __fb_dos__ __fb_err__ "
    "__fb_fpmode__ __fb_fpu__ __fb_freebsd__ __fb_lang__ __fb_linux__ __fb_main__ "
    "__fb_min_version__ __fb_mt__ __fb_netbsd__ __fb_openbsd__ __fb_option_byval__ "
    "__fb_option_dynamic__ __fb_option_escape__ __fb_option_explicit__ __fb_option_gosub__ "
    "__fb_option_private__ __fb_out_dll__ __fb_out_exe__ __fb_out_lib__ __fb_out_obj__ __fb_pcos__ "
    "__fb_signature__ __fb_sse__ __fb_unix__ $include __fb_vectorize__ __fb_ver_major__ "
    "__fb_ver_minor__ __fb_ver_patch__ __fb_version__ __fb_win32__ __fb_xbox__ __file__ "
    "__file_nq__ __function__ __function_nq__ __line__ __path__ __time__ assert assertwarn bit "
    "bitreset bitset defined hibyte hiword lobyte loword offsetof once rgb rgba stop #define #else "
    "#elseif #endif #endmacro #error #if #ifdef #ifndef #inclib #include #libpath #line #macro "
    "#pragma #print #undef virtual abstract ";

}  // namespace

// The subtraction leaves out the terminating null, which would otherwise follow the last blank and
// enter the set as a one-character word.
const std::string_view KEYW{KEYW_TEXT, sizeof KEYW_TEXT - 1};

// Compares whole words exactly, so "if" is found but "If" is not; the scan lowers the letters
// before it asks. An empty word gives false, because no empty entry is stored.
bool HGLT_ISKEYWORD(std::string_view word) {
    // Built once and kept for the rest of the run. The set holds views into KEYW_TEXT rather than
    // copies, which stay valid because that array has static storage.
    static const std::unordered_set<std::string_view> set = [] {
        std::unordered_set<std::string_view> s;
        size_t p = 0;
        // Each round takes the text from p to the next blank. The leading blank gives e = 0 and p
        // = 1 with nothing stored; the next round finds e = 4, stores the three characters "abs"
        // and goes on at 5.
        while (p < KEYW.size()) {
            size_t e = KEYW.find(' ', p);
            // Keeps a last word that has no blank after it.
            if (e == std::string_view::npos) e = KEYW.size();
            // Skips the empty piece before a leading blank or between two blanks; a word listed
            // twice is kept once by the set.
            if (e > p) s.insert(KEYW.substr(p, e - p));
            p = e + 1;
        }
        return s;
    }();
    return set.count(word) != 0;
}

}  // namespace sextant
