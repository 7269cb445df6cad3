// The password cipher: how a key folds to a number, one pass over a text,
// and the three-pass form the password is stored in.
#include <string>

#include <gtest/gtest.h>

#include "protect/cipher.h"
#include "protect/cipher_keys.h"
#include "protect/settings.h"
#include "protect/stored_password.h"
#include "sim_machine.h"

namespace kestrune::testing {
namespace {

std::string Pass(const std::string& text, int key, CipherDirection direction) {
    SecretText output;
    CipherPass(text, key, direction, output);
    return std::string(output.View());
}
std::string Encipher(const std::string& text, int key) {
    return Pass(text, key, CipherDirection::Encipher);
}
std::string Decipher(const std::string& text, int key) {
    return Pass(text, key, CipherDirection::Decipher);
}

std::string AllPrintableAscii() {
    std::string text;
    for (char c = ' '; c <= '~'; ++c) text += c;
    return text;
}

TEST(FoldKey, IsTheSumOfTheUnsignedCodesOverSixtyRoundedDown) {
    struct Case {
        const char* key;
        int folded;
    };
    const Case cases[] = {
        {"", 0},
        {"kiv", 5},           // 107 + 105 + 118 = 330
        {"tarnel", 10},       // 116 + 97 + 114 + 110 + 101 + 108 = 646
        {"wopsa", 9},         // 119 + 111 + 112 + 115 + 97 = 554
        {";", 0},             // 59
        {"<", 1},             // 60
        {"\xff", 4},          // 255, not -1
        {"\x80\x80\x80", 6},  // 384
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(FoldKey(c.key), c.folded);
    }
}

TEST(FoldKey, DropsTheRemainderAtEveryMultipleOfSixty) {
    for (int sum = 0; sum <= 1300; ++sum) {
        SCOPED_TRACE(sum);
        ASSERT_EQ(FoldKey(std::string(static_cast<size_t>(sum), '\x01')), sum / 60);
    }
    for (int count = 0; count <= 300; ++count) {
        SCOPED_TRACE(count);
        ASSERT_EQ(FoldKey(std::string(static_cast<size_t>(count), '\xff')), 255 * count / 60);
    }
}

TEST(CipherPass, EmptyTextStaysEmpty) {
    for (int key : {0, 5, 10, 40}) {
        EXPECT_EQ(Encipher("", key), "");
        EXPECT_EQ(Decipher("", key), "");
    }
}

TEST(CipherPass, ShiftsEachCharacterByItsPositionClass) {
    // Worked by hand from the shift table. Enciphering adds or subtracts
    // (key - offset), then adds the class g (1,2,3,4,5,0 for the 1st..6th character):
    //   g=1 (5, -): -(k-5)+1    g=2 (2, +): +(k-2)+2    g=3 (7, -): -(k-7)+3
    //   g=4 (4, +): +(k-4)+4    g=5 (1, -): -(k-1)+5    g=0 (3, +): +(k-3)+0
    // Key 0:  +6  0 +10  0 +6 -3, the 7th character is class 1 again.
    // Key 10: -4 +10  0 +10 -4 +7
    struct Case {
        int key;
        const char* enciphered;
    };
    const Case cases[] = {
        {0, "gakag^g"},
        {10, "]kak]h]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Encipher("aaaaaaa", c.key), c.enciphered);
        EXPECT_EQ(Decipher(c.enciphered, c.key), "aaaaaaa");
    }
}

TEST(CipherPass, DecipherUndoesEncipher) {
    const std::string texts[] = {
        "a",
        "secret",
        "Pass word 42!",
        AllPrintableAscii(),
        "caf\xe9 na\xefve \xc5ngstr\xf6m",  // Windows-1252 letters
    };
    for (int key : {0, FoldKey("kiv"), FoldKey("tarnel"), FoldKey("wopsa")}) {
        for (const std::string& text : texts) {
            SCOPED_TRACE(::testing::Message() << "key " << key << ", text " << text);
            const std::string enciphered = Encipher(text, key);
            ASSERT_EQ(enciphered.size(), text.size());  // every code stayed in range
            EXPECT_EQ(Decipher(enciphered, key), text);
        }
    }
}

TEST(CipherPass, WithAnEmptyKeyTheShiftDependsOnThePositionOnly) {
    const int key = FoldKey("");
    const std::string same = Encipher(std::string(6, 'm'), key);
    ASSERT_EQ(same.size(), 6u);
    EXPECT_NE(same.find_first_not_of(same[0]), std::string::npos) << "all six came out as " << same;

    // Any two texts are shifted by the same amount at the same position.
    const std::string first = "abcdefghijkl";
    const std::string second = "MNOPQRSTUVWX";
    const std::string firstOut = Encipher(first, key);
    const std::string secondOut = Encipher(second, key);
    ASSERT_EQ(firstOut.size(), first.size());
    ASSERT_EQ(secondOut.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(firstOut[i] - first[i], secondOut[i] - second[i]);
    }

    // The classes repeat every six characters: positions p and p + 6 agree.
    for (size_t p = 0; p < 6; ++p) {
        SCOPED_TRACE(p + 1);
        std::string text = "------------";
        text[p] = text[p + 6] = 'q';
        const std::string out = Encipher(text, key);
        ASSERT_EQ(out.size(), text.size());
        EXPECT_EQ(out[p], out[p + 6]);
    }
}

TEST(CipherPass, ACharacterShiftedOutOfRangeIsLeftOutAndTheRestKeepTheirPositions) {
    struct Case {
        const char* what;
        std::string text;
        size_t at;  // index of the character that leaves 0..255
        int key;
        CipherDirection direction;
    };
    const Case cases[] = {
        {"255 + 6 at class 1", std::string("\xff") + "bcdefghi", 0, 0, CipherDirection::Encipher},
        {"255 + 10 at class 3", std::string("ab\xff") + "defghi", 2, 0, CipherDirection::Encipher},
        {"255 + 10 at class 2", std::string("a\xff") + "cdefghi", 1, 10, CipherDirection::Encipher},
        {"0 - 3 at class 0", std::string("abcde") + '\0' + "ghi", 5, 0, CipherDirection::Encipher},
        {"deciphering 0 - 6 at class 1", std::string(1, '\0') + "bcdefghi", 0, 0,
         CipherDirection::Decipher},
        {"deciphering 255 + 3 at class 0", std::string("abcde\xff") + "ghi", 5, 0,
         CipherDirection::Decipher},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string out = Pass(c.text, c.key, c.direction);
        ASSERT_EQ(out.size(), c.text.size() - 1);

        // The same text with a harmless character in that place, less that place.
        std::string harmless = c.text;
        harmless[c.at] = 'x';
        std::string expected = Pass(harmless, c.key, c.direction);
        ASSERT_EQ(expected.size(), c.text.size());
        expected.erase(c.at, 1);
        EXPECT_EQ(out, expected);

        const CipherDirection back = c.direction == CipherDirection::Encipher
                                         ? CipherDirection::Decipher
                                         : CipherDirection::Encipher;
        EXPECT_NE(Pass(out, c.key, back), c.text);
    }
}

// The stored form: three passes of the cipher and back, and what a start
// of the program reads back from it.
TEST(StoredPassword, LowerCasePasswordsComeBackFromTheStoredForm) {
    const std::string passwords[] = {
        "", "a", "secret", "abcdefghijklmnopqrstuvwxyz", "pass word 42", "\xe5\xe4\xf6"};
    for (const std::string& plain : passwords) {
        SCOPED_TRACE(plain);
        const std::string stored(EncipherForStorage(plain).View());
        EXPECT_EQ(stored.size(), plain.size());
        if (!plain.empty()) {
            EXPECT_NE(stored, plain);
        }
        EXPECT_EQ(stored, StoredForm(plain));
        EXPECT_EQ(DecipherFromStorage(stored).View(), plain);
        EXPECT_TRUE(SurvivesStorage(plain));
    }
}

class StoredPasswordInSettings : public ProgramTest {};

TEST_F(StoredPasswordInSettings, IsWrittenEncipheredAndReadsBack) {
    kestrune::StorePassword(m.runtime, "secret");
    const auto written = m.settings.Text(kSettingPassword);
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(written->size(), 6u);
    EXPECT_NE(*written, "secret");
    EXPECT_EQ(*written, StoredForm("secret"));
    EXPECT_EQ(DecipherFromStorage(*written).View(), "secret");
    // A start reads it back as the password that frees.
    Start();
    EXPECT_TRUE(program->Lock.HasPassword());
    EXPECT_EQ(program->Lock.CurrentPassword(), "secret");
}

TEST(StoredForm, OfSecretWithTheDefaultKeys) {
    if (std::string(kCipherKeys[0]) != "kiv" || std::string(kCipherKeys[1]) != "tarnel" ||
        std::string(kCipherKeys[2]) != "wopsa")
        GTEST_SKIP() << "built with other cipher keys";
    // The keys fold to 5, 10 and 9, so the three passes together shift the
    // classes 1,2,3,4,5,0 by -6, +24, +6, +24, -6, +15:
    // s 115 -> 109, e 101 -> 125, c 99 -> 105, r 114 -> 138, e 101 -> 95, t 116 -> 131.
    EXPECT_EQ(StoredForm("secret"), "m}i\x8a_\x83");
}

TEST(SurvivesStorage, IsFalseWhenACharacterIsLostOnTheWay) {
    struct Case {
        const char* what;
        std::string plain;
        bool survives;
    };
    const Case cases[] = {
        {"ordinary", "secret", true},
        {"all lower-case letters", "abcdefghijklmnopqrstuvwxyz", true},
        {"printable ASCII", AllPrintableAscii(), true},
        {"255 leaves the range in the first pass", "\xff", false},
        {"255 in every class", std::string(6, '\xff'), false},
        // 6 -> 7 -> 3 -> 0: it would come back in memory, but the stored
        // string value would end at the NUL.
        {"enciphers to NUL", "\x06", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SurvivesStorage(c.plain), c.survives);
    }
}

}  // namespace
}  // namespace kestrune::testing
