// The command-line forms of a start, the executable a source compiles to, and the reserved name.
#include <gtest/gtest.h>

#include <vector>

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
        // The arguments reach the program as written; only the blanks around them go.
        {"  C:\\a\\prog.exe    one   two  ", "C:\\a\\prog.exe", "one   two"},
        {"prog.exe one", "prog.exe", "one"},
        // A quoted path with blanks, as the shell or a shortcut passes it; quoted arguments kept.
        {"\"C:\\my progs\\prog.exe\" \"one two\" three", "C:\\my progs\\prog.exe", "\"one two\" three"},
        {"\"C:\\my progs\\prog.exe\"", "C:\\my progs\\prog.exe", ""},
        {"\"my dir\\prog.exe\" a\\\\\"b c\" d", "my dir\\prog.exe", "a\\\\\"b c\" d"},
        // An argument left in open quotes keeps its blanks.
        {"p.exe \"a b  ", "p.exe", "\"a b  "},
        // A quote in the middle of the word, as a shell may write it: the doubled backslash
        // before it is one backslash.
        {"C:\\\\\"my progs\"\\prog.exe x", "C:\\my progs\\prog.exe", "x"},
        // ".exe" inside a folder name is part of the path: the word ends the name.
        {"C:\\x.exe.d\\prog.exe a", "C:\\x.exe.d\\prog.exe", "a"},
        // Any case of the ending.
        {"C:\\a\\PROG.EXE one", "C:\\a\\PROG.EXE", "one"},
        {"/home/me/prog.Exe -v", "/home/me/prog.Exe", "-v"},
    };
    for (const Case& c : cases) {
        START_REQUEST r = START_CMDLINE(c.line);
        EXPECT_FALSE(r.attach) << c.line;
        EXPECT_EQ(r.file, c.file) << c.line;
        EXPECT_EQ(r.args, c.args) << c.line;
        EXPECT_FALSE(r.fbc_options) << c.line;
    }
}

TEST(StartCmdline, SourceWithCompilerOptions) {
    START_REQUEST r = START_CMDLINE("D:\\work\\prog.bas -exx  -s gui ");
    EXPECT_FALSE(r.attach);
    EXPECT_EQ(r.file, "D:\\work\\prog.bas");
    EXPECT_TRUE(r.fbc_options);
    EXPECT_EQ(r.options, "-exx  -s gui");
    EXPECT_EQ(r.args, "");

    // No options still replaces them (with nothing).
    r = START_CMDLINE("prog.bas");
    EXPECT_EQ(r.file, "prog.bas");
    EXPECT_TRUE(r.fbc_options);
    EXPECT_EQ(r.options, "");

    r = START_CMDLINE("\"D:\\my work\\PROG.BAS\" -i \"D:\\my inc\"");
    EXPECT_EQ(r.file, "D:\\my work\\PROG.BAS");
    EXPECT_TRUE(r.fbc_options);
    EXPECT_EQ(r.options, "-i \"D:\\my inc\"");
}

TEST(StartCmdline, EndingsAreRecognisedInAnyCase) {
    for (const char* exe : {"C:\\a\\prog.exe", "C:\\a\\PROG.EXE", "prog.Exe", ".exe"})
        EXPECT_TRUE(START_IS_EXE(exe)) << exe;
    for (const char* other : {"C:\\a\\prog.bas", "exe", "prog.exe ", "prog.ex", "C:\\a.exe\\prog"})
        EXPECT_FALSE(START_IS_EXE(other)) << other;
    for (const char* bas : {"prog.bas", "PROG.BAS", "x.Bas"}) EXPECT_TRUE(START_IS_BAS(bas)) << bas;
    for (const char* other : {"prog.exe", "bas", "prog.bi"}) EXPECT_FALSE(START_IS_BAS(other)) << other;
}

TEST(StartCmdline, RelativeNamesAreLookedForInTheCurrentFolderThenInSextants) {
    const std::string cur = "D:\\work";
    std::vector<std::string> asked;
    auto exists_in = [&](std::vector<std::string> files) {
        return [&asked, files](const std::string& path) {
            asked.push_back(path);
            for (const std::string& f : files)
                if (f == path) return true;
            return false;
        };
    };
    // Found in the current folder: Sextant's is not looked at.
    EXPECT_EQ(START_RESOLVE("my dir\\prog.exe", cur, OWN, exists_in({"D:\\work\\my dir\\prog.exe"})),
              "D:\\work\\my dir\\prog.exe");
    EXPECT_EQ(asked, std::vector<std::string>{"D:\\work\\my dir\\prog.exe"});
    asked.clear();
    // Only in Sextant's folder.
    EXPECT_EQ(START_RESOLVE("prog.exe", cur, OWN, exists_in({OWN + "\\prog.exe"})), OWN + "\\prog.exe");
    EXPECT_EQ(asked, (std::vector<std::string>{"D:\\work\\prog.exe", OWN + "\\prog.exe"}));
    asked.clear();
    // In both: the current folder wins. In neither: the name as it is.
    EXPECT_EQ(START_RESOLVE("p.bas", cur, OWN, exists_in({OWN + "\\p.bas", "D:\\work\\p.bas"})),
              "D:\\work\\p.bas");
    EXPECT_EQ(START_RESOLVE("sub/p.exe", cur, OWN, exists_in({})), "sub/p.exe");
    // A drive's root keeps its one backslash.
    EXPECT_EQ(START_RESOLVE("p.exe", "E:\\", OWN, exists_in({"E:\\p.exe"})), "E:\\p.exe");
    asked.clear();
    // Anchored names are never put in a folder: drives, UNC paths, the current drive's root, and
    // Unix paths.
    for (const char* anchored :
         {"C:\\a\\p.exe", "C:p.exe", "\\\\server\\share\\p.exe", "\\a\\p.exe", "/home/me/p.exe", ""}) {
        EXPECT_EQ(START_RESOLVE(anchored, cur, OWN, exists_in({})), anchored);
    }
    EXPECT_TRUE(asked.empty());
}

TEST(StartCmdline, JustInTimeAttach) {
    START_REQUEST r = START_CMDLINE("-p 1234 -e 88 -g");
    EXPECT_TRUE(r.attach);
    EXPECT_EQ(r.pid, 1234u);
    EXPECT_EQ(r.event, 88u);
    EXPECT_EQ(r.file, "");

    // The event is the first "-e" after "-p"; the order of the keys is free.
    r = START_CMDLINE("-g -e 7 -p 42 -e 99");
    EXPECT_TRUE(r.attach);
    EXPECT_EQ(r.pid, 42u);
    EXPECT_EQ(r.event, 99u);

    // Without -g: no attach and no file, which is reported as a missing file.
    r = START_CMDLINE("-p 1234 -e 88");
    EXPECT_FALSE(r.attach);
    EXPECT_EQ(r.file, "");
    EXPECT_EQ(r.pid, 0u);

    // Keys at the very end or values that are no numbers give 0, never a read past the line.
    r = START_CMDLINE("-g -e -p");
    EXPECT_TRUE(r.attach);
    EXPECT_EQ(r.pid, 0u);
    r = START_CMDLINE("-p x -e y -g");
    EXPECT_TRUE(r.attach);
    EXPECT_EQ(r.pid, 0u);
    EXPECT_EQ(r.event, 0u);
}

TEST(StartCmdline, EmptyOrUnknownLineNamesNoFile) {
    for (const char* line : {"", "   ", "hello world", "-p 5"}) {
        START_REQUEST r = START_CMDLINE(line);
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
