/*
 * Tests IniReadValue and IniWriteValue on real files in a sandbox folder. Reads cover name
 * matching, quotes, duplicates, line ends and hostile input. Writes compare the whole file
 * afterwards, and failed or redirected writes are checked for a kept old file, link, mode and no
 * temporaries.
 */
#include "app/ini_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "support/sandbox.h"

namespace vostra {
namespace {

// Each Read call overwrites s.ini with the given content and then reads one value, so the cases
// within a test do not share state.
class IniFile : public test::Sandbox {
protected:
    std::string Path() const { return Root() + "/s.ini"; }
    std::optional<std::string> Read(const std::string& content, const std::string& section,
                                    const std::string& key) {
        WriteFile(Path(), content);
        return IniReadValue(Path(), section, key);
    }
};

TEST_F(IniFile, MatchesNamesWithoutRegardToCaseAndTrimsBlanks) {
    // Blanks inside the section brackets, and around the key and the value, are trimmed before
    // comparing, and the value keeps its own case.
    const std::string ini = "[ Setting ]\r\n  ScreenToggle  =  F10  \r\n";
    EXPECT_EQ(Read(ini, "setting", "screentoggle"), "F10");
    EXPECT_EQ(Read(ini, "SETTING", "SCREENTOGGLE"), "F10");
}

TEST_F(IniFile, DropsOnePairOfEnclosingQuotes) {
    EXPECT_EQ(Read("[a]\nk=\"x y\"\n", "a", "k"), "x y");
    EXPECT_EQ(Read("[a]\nk='x'\n", "a", "k"), "x");
    // Only the outermost matching pair is dropped, so doubled quotes leave one pair. A lone quote
    // or mismatched quotes stay as written.
    EXPECT_EQ(Read("[a]\nk=\"\"x\"\"\n", "a", "k"), "\"x\"");
    EXPECT_EQ(Read("[a]\nk=\"x'\n", "a", "k"), "\"x'");
    EXPECT_EQ(Read("[a]\nk=\"\n", "a", "k"), "\"");
}

TEST_F(IniFile, FirstDuplicateKeyAndFirstDuplicateSectionWin) {
    // The first of two keys that differ only in case wins. A later [A] repeats [a] and is ignored,
    // so its k is never found.
    EXPECT_EQ(Read("[a]\nk=1\nK=2\n", "a", "k"), "1");
    EXPECT_EQ(Read("[a]\nx=1\n[b]\n[A]\nk=2\n", "a", "k"), std::nullopt);
}

TEST_F(IniFile, LinesWithoutEqualsSignAndKeysBeforeAnySectionAreNotKeys) {
    // A bare "k" line is no key, and "k=0" before the first section cannot be reached, not even
    // with an empty section name.
    EXPECT_EQ(Read("k=0\n[a]\nk\nj=1\n", "a", "k"), std::nullopt);
    EXPECT_EQ(Read("k=0\n[a]\n", "", "k"), std::nullopt);
}

TEST_F(IniFile, UnclosedSectionLineIsSkipped) {
    // "[b" has no closing bracket, so no section b starts and k=1 still belongs to [a].
    EXPECT_EQ(Read("[a]\n[b\nk=1\n", "a", "k"), "1");
    EXPECT_EQ(Read("[a]\n[b\nk=1\n", "b", "k"), std::nullopt);
}

TEST_F(IniFile, ReadsEveryLineEndAndSkipsTheByteOrderMark) {
    // Lone CR ends a line, the UTF-8 byte order mark is skipped before "[a]", and a last line
    // without a line end is still read.
    EXPECT_EQ(Read("\xEF\xBB\xBF[a]\rk=1\rj=2", "a", "j"), "2");
    EXPECT_EQ(Read("\xEF\xBB\xBF[a]\r\nk=1\r\n", "a", "k"), "1");
    // The value starts after the first "=", so "v=w" is kept whole.
    EXPECT_EQ(Read("[a]\n\nk=v=w\n", "a", "k"), "v=w");
}

TEST_F(IniFile, BinaryAndHugeInputNeverCrash) {
    std::string junk;
    // Bytes of every value over 300000 characters.
    for (int i = 0; i < 300000; ++i) junk += static_cast<char>((i * 7919) & 0xFF);
    EXPECT_NO_FATAL_FAILURE(Read(junk, "Setting", "start"));
    // A single line far longer than the reader keeps, then the wanted key.
    EXPECT_EQ(Read("[a]\nlong=" + std::string(200000, 'x') + "\nk=ok\n", "a", "k"), "ok");
    EXPECT_EQ(Read("[a]\nk=ab\0cd\n", "a", "k"), "ab");
}

TEST_F(IniFile, MissingFileGivesNothing) {
    EXPECT_EQ(IniReadValue(Root() + "/none.ini", "a", "k"), std::nullopt);
}

TEST_F(IniFile, EndlessDeviceInPlaceOfTheFileReadsAsNoFile) {
    // An endless device read through a link counts as no file: the read gives nothing, the write
    // is refused and the link stays.
    std::filesystem::create_symlink("/dev/zero", Path());
    EXPECT_EQ(IniReadValue(Path(), "a", "k"), std::nullopt);
    EXPECT_FALSE(IniWriteValue(Path(), "a", "k", "v"));
    EXPECT_TRUE(std::filesystem::is_symlink(Path()));
}

TEST_F(IniFile, WriteAddsKeyAtTheEndOfItsSectionAndKeepsOtherLines) {
    // After the write every line ends in CR LF, a final line end is added, and the new key follows
    // the section's last key, before its blank lines.
    WriteFile(Path(), "; mine\n[Info]\ncode=\n\n[Setting]\nfullscreen=F11\n\n\n[Z]\nq=1");
    ASSERT_TRUE(IniWriteValue(Path(), "setting", "start", "1001"));
    EXPECT_EQ(ReadFile(Path()),
              "; mine\r\n[Info]\r\ncode=\r\n\r\n[Setting]\r\nfullscreen=F11\r\nstart=1001\r\n"
              "\r\n\r\n[Z]\r\nq=1\r\n");
}

TEST_F(IniFile, WriteReplacesTheFirstKeyInPlaceKeepingItsName) {
    // The first matching key is rewritten in place without blanks and with its own spelling. The
    // BOM and the later duplicate stay.
    WriteFile(Path(), "\xEF\xBB\xBF[Setting]\r\n ScreenToggle = F10 \r\nscreentoggle=F9\r\n");
    ASSERT_TRUE(IniWriteValue(Path(), "Setting", "screentoggle", "F8"));
    EXPECT_EQ(ReadFile(Path()), "\xEF\xBB\xBF[Setting]\r\nScreenToggle=F8\r\nscreentoggle=F9\r\n");
}

TEST_F(IniFile, WriteCreatesFileAndSection) {
    // A missing file is created, and a new section is appended at the end.
    ASSERT_TRUE(IniWriteValue(Path(), "Setting", "start", "1001"));
    EXPECT_EQ(ReadFile(Path()), "[Setting]\r\nstart=1001\r\n");
    ASSERT_TRUE(IniWriteValue(Path(), "Info", "rem", "1"));
    EXPECT_EQ(ReadFile(Path()), "[Setting]\r\nstart=1001\r\n[Info]\r\nrem=1\r\n");
}

TEST_F(IniFile, WriteRefusesNamesThatWouldCorruptTheFile) {
    WriteFile(Path(), "[a]\r\nk=1\r\n");
    // A section or key that would add a line or a "=" is refused. A value is cut at its first line
    // break.
    EXPECT_FALSE(IniWriteValue(Path(), "a]\r\n[b", "k", "v"));
    EXPECT_FALSE(IniWriteValue(Path(), "a", "k=x", "v"));
    EXPECT_TRUE(IniWriteValue(Path(), "a", "k", "v\r\nother=1"));
    EXPECT_EQ(ReadFile(Path()), "[a]\r\nk=v\r\n");
}

TEST_F(IniFile, FailedWriteLeavesNoFileBehind) {
    // Missing folders are not created.
    EXPECT_FALSE(IniWriteValue(Root() + "/missing/dir/s.ini", "a", "k", "v"));
    EXPECT_FALSE(std::filesystem::exists(Root() + "/missing"));
}

// A write that fails half-way (a full disk, a quota): made to fail in a
// child by a file-size limit, which binds root too. The old file stays
// whole and no temporary remains.
TEST_F(IniFile, WriteThatFailsHalfWayKeepsTheOldFile) {
    WriteFile(Path(), "[a]\r\nk=1\r\n");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
        const rlimit limit{16, 16};
        setrlimit(RLIMIT_FSIZE, &limit);
        // The exit code is inverted: 0 means the write reported its failure, which the parent
        // expects.
        _exit(IniWriteValue(Path(), "a", "k", std::string(200, 'x')) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed write was reported as done";
    EXPECT_EQ(ReadFile(Path()), "[a]\r\nk=1\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Root()), {}), 2);  // s.ini, home
}

TEST_F(IniFile, WriteThroughALinkKeepsTheLink) {
    WriteFile(Root() + "/real.ini", "[a]\r\nk=1\r\n");
    // The link's target receives the new content and the link itself stays a link.
    std::filesystem::create_symlink(Root() + "/real.ini", Path());
    ASSERT_TRUE(IniWriteValue(Path(), "a", "k", "2"));
    EXPECT_TRUE(std::filesystem::is_symlink(Path()));
    EXPECT_EQ(ReadFile(Root() + "/real.ini"), "[a]\r\nk=2\r\n");
}

TEST_F(IniFile, WriteKeepsTheFileMode) {
    WriteFile(Path(), "[a]\r\nk=1\r\n");
    // The 0600 mode survives the rewrite, and no temporary remains beside the file.
    chmod(Path().c_str(), 0600);
    ASSERT_TRUE(IniWriteValue(Path(), "a", "k", "2"));
    struct stat st {};
    ASSERT_EQ(stat(Path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Root()), {}), 2);  // s.ini, home
}

}  // namespace
}  // namespace vostra
