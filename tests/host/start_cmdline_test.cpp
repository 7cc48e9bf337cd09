// The command-line forms of a start, the executable a source compiles to, and the reserved name.
#include <gtest/gtest.h>

#include "engine/start_cmdline.h"

namespace sextant {
namespace {

const std::string OWN = "C:\\tools\\sextant";

TEST(StartCmdline, ExecutableWithArguments) {
    struct Case {
        std::string line, file, args;
    } cases[] = {
        {"C:\\a\\prog.exe one two", "C:\\a\\prog.exe", "one two"},
        {"C:\\a\\prog.exe", "C:\\a\\prog.exe", ""},
        {"  C:\\a\\prog.exe    one   two  ", "C:\\a\\prog.exe", "one   two"},
        // No drive: the program is looked for in Sextant's own folder.
        {"prog.exe one", OWN + "\\prog.exe", "one"},
        {"sub\\prog.exe", OWN + "\\sub\\prog.exe", ""},
        // A quoted path with blanks, as the shell or a shortcut passes it.
        {"\"C:\\my progs\\prog.exe\" \"one two\" three", "C:\\my progs\\prog.exe", "\"one two\" three"},
        {"\"C:\\my progs\\prog.exe\"", "C:\\my progs\\prog.exe", ""},
        // The first ".exe" ends the name, even inside a folder name.
        {"C:\\x.exe.d\\prog.exe a", "C:\\x.exe", ".d\\prog.exe a"},
    };
    for (const Case& c : cases) {
        START_REQUEST r = START_CMDLINE(c.line, OWN);
        EXPECT_FALSE(r.attach) << c.line;
        EXPECT_EQ(r.file, c.file) << c.line;
        EXPECT_EQ(r.args, c.args) << c.line;
        EXPECT_FALSE(r.fbc_options) << c.line;
    }
}

TEST(StartCmdline, SourceWithCompilerOptions) {
    START_REQUEST r = START_CMDLINE("D:\\work\\prog.bas -exx  -s gui ", OWN);
    EXPECT_FALSE(r.attach);
    EXPECT_EQ(r.file, "D:\\work\\prog.bas");
    EXPECT_TRUE(r.fbc_options);
    EXPECT_EQ(r.options, "-exx  -s gui");
    EXPECT_EQ(r.args, "");

    // No options still replaces them (with nothing); a source is not looked for in our folder.
    r = START_CMDLINE("prog.bas", OWN);
    EXPECT_EQ(r.file, "prog.bas");
    EXPECT_TRUE(r.fbc_options);
    EXPECT_EQ(r.options, "");
}

TEST(StartCmdline, OnlyExactLowerCaseEndingsAreRecognised) {
    // Upper case ".EXE": neither form a nor b; the name is then not recognised as a file.
    START_REQUEST r = START_CMDLINE("C:\\a\\PROG.EXE one", OWN);
    EXPECT_EQ(r.file, "");
    EXPECT_FALSE(r.attach);
    // Chosen by name, such a file goes through compilation.
    EXPECT_FALSE(START_IS_EXE("C:\\a\\PROG.EXE"));
    EXPECT_FALSE(START_IS_EXE("C:\\a\\prog.Exe"));
    EXPECT_FALSE(START_IS_EXE("C:\\a\\prog.bas"));
    EXPECT_FALSE(START_IS_EXE("exe"));
    EXPECT_TRUE(START_IS_EXE("C:\\a\\prog.exe"));
    EXPECT_TRUE(START_IS_EXE(".exe"));
}

TEST(StartCmdline, JustInTimeAttach) {
    START_REQUEST r = START_CMDLINE("-p 1234 -e 88 -g", OWN);
    EXPECT_TRUE(r.attach);
    EXPECT_EQ(r.pid, 1234u);
    EXPECT_EQ(r.event, 88u);
    EXPECT_EQ(r.file, "");

    // The event is the first "-e" after "-p"; the order of the keys is free.
    r = START_CMDLINE("-g -e 7 -p 42 -e 99", OWN);
    EXPECT_TRUE(r.attach);
    EXPECT_EQ(r.pid, 42u);
    EXPECT_EQ(r.event, 99u);

    // Without -g: no attach and no file, which is reported as a missing file.
    r = START_CMDLINE("-p 1234 -e 88", OWN);
    EXPECT_FALSE(r.attach);
    EXPECT_EQ(r.file, "");
    EXPECT_EQ(r.pid, 0u);

    // Keys at the very end or values that are no numbers give 0, never a read past the line.
    r = START_CMDLINE("-g -e -p", OWN);
    EXPECT_TRUE(r.attach);
    EXPECT_EQ(r.pid, 0u);
    r = START_CMDLINE("-p x -e y -g", OWN);
    EXPECT_TRUE(r.attach);
    EXPECT_EQ(r.pid, 0u);
    EXPECT_EQ(r.event, 0u);
}

TEST(StartCmdline, EmptyOrUnknownLineNamesNoFile) {
    for (const char* line : {"", "   ", "hello world", "-p 5"}) {
        START_REQUEST r = START_CMDLINE(line, OWN);
        EXPECT_FALSE(r.attach) << line;
        EXPECT_EQ(r.file, "") << line;
    }
}

TEST(StartCmdline, ArgumentsOfTheProcessCommandLine) {
    EXPECT_EQ(START_ARGUMENTS("sextant.exe C:\\a\\prog.exe one"), "C:\\a\\prog.exe one");
    EXPECT_EQ(START_ARGUMENTS("\"C:\\Program Files\\sextant.exe\"   -p 1 -e 2 -g"), "-p 1 -e 2 -g");
    EXPECT_EQ(START_ARGUMENTS("\"C:\\Program Files\\sextant.exe\""), "");
    EXPECT_EQ(START_ARGUMENTS("sextant.exe"), "");
    EXPECT_EQ(START_ARGUMENTS("\"unclosed quote"), "");
    EXPECT_EQ(START_ARGUMENTS(""), "");
}

TEST(StartCmdline, ExecutableOfASource) {
    EXPECT_EQ(START_EXE_OF_SOURCE("C:\\a\\prog.bas"), "C:\\a\\prog.exe");
    EXPECT_EQ(START_EXE_OF_SOURCE("C:\\a\\prog.test.bas"), "C:\\a\\prog.test.exe");
    // A dot in a folder name is no extension.
    EXPECT_EQ(START_EXE_OF_SOURCE("C:\\my.dir\\prog.bas"), "C:\\my.dir\\prog.exe");
    EXPECT_EQ(START_EXE_OF_SOURCE("C:\\my.dir\\prog"), "C:\\my.dir\\prog.exe");
    EXPECT_EQ(START_EXE_OF_SOURCE("prog"), "prog.exe");
    EXPECT_EQ(START_EXE_OF_SOURCE("C:\\a\\PROG.EXE"), "C:\\a\\PROG.exe");
}

TEST(StartCmdline, ReservedNameAndHelpers) {
    EXPECT_EQ(NOFILE_NAME.size(), 13u);
    EXPECT_EQ(static_cast<unsigned char>(NOFILE_NAME.front()), 0xA3);
    EXPECT_EQ(static_cast<unsigned char>(NOFILE_NAME.back()), 0xA3);
    EXPECT_EQ(NOFILE_NAME.substr(1, 11), "$_NO$FILE_$");
    EXPECT_EQ(START_TRIM(" \t a b \t"), "a b");
    EXPECT_EQ(START_VALINT("  -12x"), -12);
    EXPECT_GT(START_VALINT("99999999999999999999999"), 0);  // stops growing, never overflows
    EXPECT_EQ(START_VALINT(""), 0);
}

}  // namespace
}  // namespace sextant
