// The INI store: Windows profile reading rules, byte-exact edits, odd files
// and failing writes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

#include "plan/TestFiles.h"
#include "settings/IniFile.h"
#include "settings/IniText.h"

namespace krvvu {
namespace {

using test::TempFolder;

// Builds the array from a NUL-terminated string, so it stops at the first NUL byte; Raw below is
// for literals that must keep embedded NULs.
QByteArray Bytes(const char* s) {
    return QByteArray(s);
}

// A literal with NUL bytes in it, all of it.
template <size_t N>
QByteArray Raw(const char (&s)[N]) {
    // N counts the literal's terminating NUL, so N - 1 keeps every byte before it, embedded NULs
    // included: Raw("a\0b") gives 3 bytes where Bytes would give 1.
    return QByteArray(s, qsizetype(N - 1));
}

// ---------------------------------------------------------------- integers

struct IntCase {
    // Input text, read as Latin-1.
    const char* text;
    // The parsed value, or nullopt when the text must be rejected.
    std::optional<qint32> expected;
};

// Hexadecimal text is taken as a 32-bit pattern, so "$FFFFFFFF" reads as -1 and leading zeros do
// not count toward the width ("$00000000FF" is 255). "$100000000" needs 33 bits and is rejected,
// as are decimal values just past either end of qint32. A sign, a prefix or a lone "$" with no
// digits after it is rejected.
TEST(ParseDelphiInteger, ReadsIntegerTextAsDelphiDoes) {
    const IntCase cases[] = {
        {"0", 0},
        {"12", 12},
        {"-5", -5},
        {"+7", 7},
        {"007", 7},
        {"  42", 42},           // leading spaces are skipped...
        {"42 ", std::nullopt},  // ...trailing ones are not
        {"$1F", 31},
        {"$1f", 31},
        {"0x1F", 31},
        {"0X10", 16},
        {"x10", 16},
        {"-$10", -16},
        {"2147483647", 2147483647},
        {"2147483648", std::nullopt},
        {"-2147483648", qint32(-2147483647 - 1)},
        {"-2147483649", std::nullopt},
        {"$FFFFFFFF", -1},
        {"$00000000FF", 255},
        {"$100000000", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"yes", std::nullopt},
        {"12abc", std::nullopt},
        {"1e3", std::nullopt},
        {"- 5", std::nullopt},
        {"$1G", std::nullopt},
    };
    for (const IntCase& c : cases) {
        // The quoted text goes into the failure message, so a failing row names its own input.
        EXPECT_EQ(ParseDelphiInteger(QString::fromLatin1(c.text)), c.expected) << '"' << c.text << '"';
    }
}

// ---------------------------------------------------------------- reading

class IniRead : public ::testing::Test {
protected:
    // Each call overwrites the same t.ini, so a loop can make a new file per case. It uses EXPECT
    // rather than ASSERT because gtest's fatal assertions can only be used in functions that
    // return void.
    IniReader ReaderFor(const QByteArray& text) {
        EXPECT_TRUE(dir.Write("t.ini", text));
        return IniReader(dir.Path("t.ini"));
    }
    TempFolder dir;
};

struct ValueCase {
    const char* stored;  // the text after "Key=", or nullptr for no such key
    // Default passed to ReadInteger, and also to ReadByte after being cut to quint8.
    qint32 def;
    // Expected ReadInteger result.
    qint32 integer;
    bool boolean;  // read with default false
    // Expected ReadByte result.
    quint8 byte;
};

// The three readers agree on what parses. A boolean is true for any non-zero integer, and "0"
// reads false even though it is valid. A byte is the integer's low 8 bits: -2 gives 254, 258 gives
// 2, and $FF00 gives 0. Text that does not parse, such as "3 4", gives the default for the integer
// and the byte, and false for the boolean, whose default here is false.
TEST_F(IniRead, TypedValuesFollowTheProfileRules) {
    const ValueCase cases[] = {
        {"12", 7, 12, true, 12},       {"0x1", 7, 1, true, 1},         // hexadecimal prefix accepted
        {"0X1f", 7, 31, true, 31},     {"0x", 7, 7, false, 7},         // too short to be hexadecimal, and not a number
        {"yes", 7, 7, false, 7},       {"", 7, 7, false, 7},           // present but empty
        {nullptr, 7, 7, false, 7},     {"   34   ", 7, 34, true, 34},  // the profile functions strip blanks around
                                                                       // values
        {"\t-2\t", 7, -2, true, 254},  {"\"56\"", 7, 56, true, 56},    // quotes around a value are dropped
        {"258", 7, 258, true, 2},                                      // a byte keeps its low 8 bits
        {"-1", 7, -1, true, 255},      {"0", 7, 0, false, 0},         {"5", 7, 5, true, 5},
        {"$FF00", 7, 0xFF00, true, 0}, {"3 4", 7, 7, false, 7},
    };
    for (const ValueCase& c : cases) {
        QByteArray text = "[S]\n";
        // The key line is left out entirely for the nullptr case, so "absent" means a missing key
        // and not an empty one.
        if (c.stored) text += QByteArray("Key=") + c.stored + "\n";
        const IniReader r = ReaderFor(text);
        const QString what = QString::fromLatin1(c.stored ? c.stored : "(absent)");
        EXPECT_EQ(r.ReadInteger("S", "Key", c.def), c.integer) << qPrintable(what);
        EXPECT_EQ(r.ReadBool("S", "Key", false), c.boolean) << qPrintable(what);
        EXPECT_EQ(r.ReadByte("S", "Key", quint8(c.def)), c.byte) << qPrintable(what);
    }
}

// Both defaults are checked, so a reader that ignored its default and returned a fixed value would
// fail one of the two.
TEST_F(IniRead, InvalidBooleanGivesItsDefault) {
    const IniReader r = ReaderFor("[S]\nFlag=yes\n");
    EXPECT_TRUE(r.ReadBool("S", "Flag", true));
    EXPECT_FALSE(r.ReadBool("S", "Flag", false));
}

TEST_F(IniRead, StringsAreTrimmedUnquotedAndCut) {
    // Its length is meant to go past kMaxIniString; the read below is expected to return only the
    // first kMaxIniString characters.
    const QByteArray longValue(2000, 'a');
    const IniReader r = ReaderFor(
        "[S]\n"
        "Plain =  two words  \n"
        "Quoted=\"  kept blanks \"\n"
        "Single='x'\n"
        "Unbalanced=\"x\n"
        "Empty=\n"
        "Long=" +
        longValue + "\n" + "Exact=" + QByteArray(kMaxIniString, 'b') + "\n" + QByteArray("Latin=caf\xe9\n") +
        QByteArray("Nul=ab\0cd\n", 10));
    EXPECT_EQ(r.ReadString("S", "Plain", "d"), "two words");
    // Blanks inside the quotes survive the trimming; only the quote pair itself is dropped.
    EXPECT_EQ(r.ReadString("S", "Quoted", "d"), "  kept blanks ");
    EXPECT_EQ(r.ReadString("S", "Single", "d"), "x");
    // A lone opening quote is not a quote pair, so it stays in the value.
    EXPECT_EQ(r.ReadString("S", "Unbalanced", "d"), "\"x");
    EXPECT_EQ(r.ReadString("S", "Empty", "d"), "");  // present: not the default
    EXPECT_EQ(r.ReadString("S", "Missing", "d"), "d");
    EXPECT_EQ(r.ReadString("S", "Long", "d"), QString(kMaxIniString, u'a'));
    // A value of exactly the limit comes back whole, which catches a cut that is one character too
    // short.
    EXPECT_EQ(r.ReadString("S", "Exact", "d"), QString(kMaxIniString, u'b'));
    // The stored byte is read as Latin-1 and compared with the same letter built from UTF-8.
    EXPECT_EQ(r.ReadString("S", "Latin", "d"), QString::fromUtf8("café"));
    // The value ends at the NUL byte. The explicit length of 10 when the line is built keeps
    // "cd\n" in the file.
    EXPECT_EQ(r.ReadString("S", "Nul", "d"), "ab");
}

TEST_F(IniRead, NamesAreTrimmedAndCompareIgnoringCase) {
    // "\xdc" and "ber" are split into two literals because a hex escape runs on through any hex
    // digits, and "\xdcbe" would swallow the "be". Blanks around the brackets, inside them and
    // around the key name are all trimmed.
    const IniReader r = ReaderFor(
        "  [ dimensions ]  \n"
        "  metric MODE  = 1\n"
        "[\xc4RGER]\n"  // Latin-1 upper-case A umlaut
        "\xdc"
        "ber=2\n");
    EXPECT_EQ(r.ReadInteger("DIMENSIONS", "Metric Mode", 0), 1);
    EXPECT_EQ(r.ReadInteger("Dimensions", "metric mode", 0), 1);
    // Case is ignored for Latin-1 letters too, not just ASCII.
    EXPECT_EQ(r.ReadInteger(QString::fromUtf8("ärger"), QString::fromUtf8("über"), 0), 2);
}

TEST_F(IniRead, FirstOfDuplicatesWins) {
    // k and K are one key, and [a] is the same section as [A].
    const IniReader r = ReaderFor("[A]\nk=1\nK=2\n[B]\nk=3\n[a]\nk=4\nonly=5\n");
    EXPECT_EQ(r.ReadInteger("A", "k", 0), 1);
    EXPECT_EQ(r.ReadInteger("B", "k", 0), 3);
    // A repeated section is never looked into, as with the Windows functions.
    EXPECT_EQ(r.ReadInteger("A", "only", 0), 0);
}

TEST_F(IniRead, OddLinesAndLineBreaks) {
    // Raw is needed because of the NUL in "nul\0key". The line ends mix a lone CR, CR LF, LF CR
    // and LF. "[B] trailing junk" must still open B.
    const IniReader r =
        ReaderFor(Raw("garbage before any section\n"
                      "k=0\n"
                      "[A]\r"
                      "cr=1\r\n"
                      "crlf=2\n\r"
                      "lf=3\n"
                      "; c=4\n"
                      "no equals sign\n"
                      "=5\n"
                      "[broken\n"
                      "after=6\n"
                      "bin\x01\xff=7\n"
                      "nul\0key=8\n"
                      "[B] trailing junk\n"
                      "b=9"));
    EXPECT_EQ(r.ReadInteger("A", "k", -1), -1);  // keys before the first section belong to none
    EXPECT_EQ(r.ReadInteger("A", "cr", -1), 1);
    EXPECT_EQ(r.ReadInteger("A", "crlf", -1), 2);
    EXPECT_EQ(r.ReadInteger("A", "lf", -1), 3);
    EXPECT_EQ(r.ReadInteger("A", "; c", -1), -1);  // a comment is no key
    // A line with no "=" defines nothing.
    EXPECT_FALSE(r.HasKey("A", "no equals sign"));
    // "=5" has an empty name, and an empty name is not a key that can be found.
    EXPECT_FALSE(r.HasKey("A", ""));
    EXPECT_EQ(r.ReadInteger("A", "after", -1), 6);  // "[broken" opens no section
    // fromLatin1 maps each raw byte, including \xff, to the character with the same code, so the
    // name matches the bytes in the file.
    EXPECT_EQ(r.ReadInteger("A", QString::fromLatin1("bin\x01\xff"), -1), 7);
    // The explicit length keeps the NUL inside the QString name.
    EXPECT_EQ(r.ReadInteger("A", QString::fromLatin1("nul\0key", 7), -1), 8);
    EXPECT_EQ(r.ReadInteger("B", "b", -1), 9);  // last line without a line break
}

TEST_F(IniRead, MissingOrUnreadablePathGivesDefaults) {
    // None of these three is an error: a file that does not exist, a folder in place of the file,
    // and an empty file all give the default.
    EXPECT_EQ(IniReader(dir.Path("none.ini")).ReadInteger("S", "k", 5), 5);
    EXPECT_EQ(IniReader(dir.Root()).ReadString("S", "k", "d"), "d");  // a folder
    EXPECT_EQ(ReaderFor("").ReadInteger("S", "k", 6), 6);
}

TEST_F(IniRead, BigFilesFindTheirKeys) {
    // Many keys and one huge line: look-ups and edits must stay correct.
    QByteArray text = "[Big]\n";
    // 100000 lines, key0=0 up to key99999=99999.
    for (int i = 0; i < 100000; ++i) text += "key" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\n";
    // 4 << 20 is 4194304 bytes, one line far longer than kMaxIniString, followed by a later
    // section that must still be found.
    text += "huge=" + QByteArray(4 << 20, 'h') + "\n[Last]\nk=1\n";
    const IniReader r = ReaderFor(text);
    EXPECT_EQ(r.ReadInteger("big", "KEY99999", -1), 99999);
    EXPECT_EQ(r.ReadString("Big", "huge", "").size(), kMaxIniString);
    EXPECT_EQ(r.ReadInteger("Last", "k", -1), 1);

    IniWriter w(dir.Path("t.ini"));
    w.WriteInteger("Big", "key5", 55);
    w.Commit();
    QByteArray expected = text;
    // The line breaks on both sides tie the pattern to the whole key5 line. Every other byte,
    // including the huge line, must come back unchanged.
    expected.replace("\nkey5=5\n", "\nkey5=55\n");
    EXPECT_EQ(dir.Read("t.ini"), expected);
}

// ---------------------------------------------------------------- editing

struct EditCase {
    // Label printed when the case fails.
    const char* name;
    // Whole file before the edit.
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    // Exact bytes expected after the edit.
    const char* after;
};

// The first case shows what survives on an existing line: the key's spelling, its leading blanks
// and the blank after "=". The old value and its trailing blank are replaced. A new key goes after
// the section's last non-blank line, and comment lines count as non-blank. New lines use CR LF
// when the file already does.
TEST(IniTextEdit, TouchesOnlyTheKeyItWrites) {
    const EditCase cases[] = {
        {"existing key keeps spelling, spacing and neighbours",
         "; top comment\r\n[A]\r\n; about k\r\n  mY kEy = 1 \r\nother=x\r\n\r\n[B]\r\nk=2\r\n", "a", "My Key", "5",
         "; top comment\r\n[A]\r\n; about k\r\n  mY kEy = 5\r\nother=x\r\n\r\n[B]\r\nk=2\r\n"},
        {"empty value", "[A]\nk=\n", "A", "k", "7", "[A]\nk=7\n"},
        {"new key after the section's last non-blank line", "[A]\nx=1\n; end of A\n\n\n[B]\ny=2\n", "A", "z", "3",
         "[A]\nx=1\n; end of A\nz=3\n\n\n[B]\ny=2\n"},
        {"new key in an empty section", "[A]\n[B]\n", "A", "z", "3", "[A]\nz=3\n[B]\n"},
        {"new key in the last section without a final line break", "[A]\nx=1", "A", "y", "2", "[A]\nx=1\ny=2\n"},
        {"new section at the end", "[A]\nx=1\n\n", "C", "k", "v", "[A]\nx=1\n\n[C]\nk=v\n"},
        {"new section after a last line without a line break", "[A]\nx=1", "C", "k", "v", "[A]\nx=1\n[C]\nk=v\n"},
        {"new section in an empty file", "", "S", "k", "v", "[S]\nk=v\n"},
        {"CR LF files get CR LF lines", "[A]\r\nx=1\r\n", "B", "k", "v", "[A]\r\nx=1\r\n[B]\r\nk=v\r\n"},
        {"only the first of duplicate keys changes", "[A]\nk=1\nk=2\n", "A", "K", "9", "[A]\nk=9\nk=2\n"},
        {"a repeated section is not the section", "[A]\nx=1\n[B]\n[A]\nk=1\n", "A", "k", "2",
         "[A]\nx=1\nk=2\n[B]\n[A]\nk=1\n"},
        {"line breaks in a value become blanks", "[A]\nk=1\nj=2\n", "A", "k", "a\r\nb", "[A]\nk=a  b\nj=2\n"},
    };
    for (const EditCase& c : cases) {
        IniText t{Bytes(c.before)};
        t.SetValue(c.section, c.key, c.value);
        EXPECT_EQ(t.ToBytes(), Bytes(c.after)) << c.name;
        // Value must give back what was written, with each CR and LF turned into a blank. So
        // "a\r\nb" reads as "a  b", with two blanks.
        EXPECT_EQ(t.Value(c.section, c.key), QByteArray(c.value).replace('\r', ' ').replace('\n', ' ')) << c.name;
    }
}

TEST(IniTextEdit, KeepsGarbageAndBinaryBytes) {
    // Leading NUL and 0xFF bytes, control bytes used as a key and value, stray CRs and an unclosed
    // "[B" must all pass through untouched.
    const QByteArray before = Raw("\0\xff junk\n[A]\r\n\x01\x02=\x03\nk=1\n\r\r\n[B\n");
    IniText t(before);
    t.SetValue("A", "k", "2");
    QByteArray after = before;
    after.replace("\nk=1\n", "\nk=2\n");
    EXPECT_EQ(t.ToBytes(), after);
}

TEST(IniTextEdit, RepeatedWritesOfOneKeyLeaveOneLine) {
    IniText t{Bytes("[A]\nx=1\n")};
    t.SetValue("A", "new", "1");
    // Same key in another case: the line "new" added just before is updated instead of a second
    // line being added.
    t.SetValue("A", "NEW", "2");
    t.SetValue("Z", "k", "1");
    t.SetValue("z", "K", "2");
    t.SetValue("A", "x", "3");
    t.SetValue("A", "x", "4");
    // Only the last value of each key is left, on the line where the key first appeared.
    EXPECT_EQ(t.ToBytes(), "[A]\nx=4\nnew=2\n[Z]\nk=2\n");
}

// ---------------------------------------------------------------- files

class IniWrite : public ::testing::Test {
protected:
    TempFolder dir;
};

TEST_F(IniWrite, GroupIsOneReadModifyWriteOfTheFileAsItIsNow) {
    const QString path = dir.Path("w.ini");
    // ASSERT is used because a missing starting file would make the comparison below meaningless.
    ASSERT_TRUE(dir.Write("w.ini", "[A]\nx=1\n"));
    IniWriter w(path);
    w.WriteInteger("A", "x", -12);
    w.WriteBool("A", "flag", true);
    // é is kept as the Latin-1 byte 0xE9. The CJK character has no Latin-1 form and is stored as
    // "?".
    w.WriteString("B", "name", QString::fromUtf8("café \u4e2d"));  // outside Latin-1 becomes "?"
    // A hand edit made after the group began but before it is written is kept.
    ASSERT_TRUE(dir.Write("w.ini", "; edited\n[A]\nx=1\ny=2\n"));
    // Commit reads the file as it is at this moment, not as it was when the writer was made. So
    // the edit made in between survives, and the new keys go after y=2, now the last line of [A].
    w.Commit();
    EXPECT_EQ(dir.Read("w.ini"), QByteArray("; edited\n[A]\nx=-12\ny=2\nflag=1\n[B]\nname=caf\xe9 ?\n"));
    // No temporary file is left behind.
    EXPECT_EQ(QDir(dir.Root()).entryList(QDir::Files), QStringList{"w.ini"});
}

TEST_F(IniWrite, CreatesAMissingFile) {
    IniWriter w(dir.Path("new.ini"));
    w.WriteInteger("S", "k", 1);
    w.Commit();
    // Only the written section is in the new file, with no blank or extra lines.
    EXPECT_EQ(dir.Read("new.ini"), "[S]\nk=1\n");
}

TEST_F(IniWrite, KeepsTheFilePermissions) {
    const QString path = dir.Path("p.ini");
    ASSERT_TRUE(dir.Write("p.ini", "[S]\nk=1\n"));
    // Owner read and write plus group read; the change of k must not reset these bits.
    const auto perms = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(path, perms));
    IniWriter w(path);
    w.WriteInteger("S", "k", 2);
    w.Commit();
    // Qt's "user" bits say what this process may do, not what the file says.
    EXPECT_EQ(QFileInfo(path).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), perms);
}

// Commit must throw EIniWriteError with exactly this text. ADD_FAILURE is not fatal, so if Commit
// returns, the failure is recorded and the helper returns normally. An exception of another type
// is not caught here and fails the test through gtest.
void ExpectWriteErrorNaming(const QString& path) {
    IniWriter w(path);
    w.WriteInteger("S", "k", 1);
    try {
        w.Commit();
        ADD_FAILURE() << "no error for " << qPrintable(path);
    } catch (const EIniWriteError& e) {
        EXPECT_EQ(e.Text(), "Unable to write to " + path);
    }
}

TEST_F(IniWrite, FailingWriteRaisesAnErrorNamingTheFile) {
    // A folder sits where the file should be.
    ASSERT_TRUE(QDir(dir.Root()).mkdir("folder.ini"));
    ExpectWriteErrorNaming(dir.Path("folder.ini"));
    // Parent folders that do not exist are not created.
    ExpectWriteErrorNaming(dir.Path("no/such/folder/x.ini"));
}

TEST_F(IniWrite, ReadOnlyFolderFailsAndLeavesTheFileAsItWas) {
    ASSERT_TRUE(QDir(dir.Root()).mkdir("ro"));
    const QString folder = dir.Path("ro");
    const QString path = folder + "/s.ini";
    ASSERT_TRUE(dir.Write("ro/s.ini", "[S]\nk=0\n"));
    // With no write bit on the folder, nothing new can be created in it, though the existing file
    // itself stays writable.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    // The super-user writes anyway; then there is nothing to test here.
    const bool blocked = !QFile(folder + "/probe").open(QIODevice::WriteOnly);
    if (blocked) {
        ExpectWriteErrorNaming(path);
        // The failed Commit must leave the original bytes in place.
        EXPECT_EQ(dir.Read("ro/s.ini"), "[S]\nk=0\n");
    }
    QFile::remove(folder + "/probe");
    // This runs before the skip because GTEST_SKIP returns from the test body, and write access
    // must be given back either way.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!blocked) GTEST_SKIP() << "folder permissions do not bind this user";
}

TEST_F(IniWrite, UnreadableFileIsNotReplaced) {
    const QString path = dir.Path("secret.ini");
    ASSERT_TRUE(dir.Write("secret.ini", "[S]\nkeep=1\n"));
    // Write-only: the writer cannot read the current contents to merge its change into them.
    QFile::setPermissions(path, QFile::WriteOwner);
    const bool blocked = !QFile(path).open(QIODevice::ReadOnly);
    // Writing anyway would lose keep=1, so Commit must fail instead.
    if (blocked) ExpectWriteErrorNaming(path);
    // Read access comes back before the skip and before the final read of the file.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    if (!blocked) GTEST_SKIP() << "file permissions do not bind this user";
    EXPECT_EQ(dir.Read("secret.ini"), "[S]\nkeep=1\n");
}

}  // namespace
}  // namespace krvvu
