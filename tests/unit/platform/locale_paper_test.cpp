/*
 * Tests the choice of default paper size. A locale name gives Letter for the territories listed
 * below and A4 for any other name, including C, POSIX and an empty name. The user's locale is
 * taken from LC_ALL, then LC_PAPER, then LANG.
 */
#include "platform/locale_paper.h"

#include <gtest/gtest.h>

using namespace vellumo;

namespace {

TEST(LocalePaper, LetterWhereTheLocaleUsesItElseA4)
{
    struct Case {
        const char* locale;
        PaperSize paper;
    };
    // Only the territory after the underscore decides, so the language, the ".UTF-8" or ".utf8"
    // codeset, and an "@euro" modifier do not matter. For example, fr_CA gives Letter and es_ES
    // gives A4.
    const Case cases[] = {
        {"en_US.UTF-8", PaperSize::Letter}, {"fr_CA.UTF-8", PaperSize::Letter}, {"es_MX", PaperSize::Letter},
        {"en_PH.utf8", PaperSize::Letter},  {"es_CL@euro", PaperSize::Letter},  {"en_GB.UTF-8", PaperSize::A4},
        {"de_DE@euro", PaperSize::A4},      {"es_ES.UTF-8", PaperSize::A4},     {"en_AU.UTF-8", PaperSize::A4},
        {"C.UTF-8", PaperSize::A4},         {"POSIX", PaperSize::A4},           {"", PaperSize::A4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PaperOfLocale(QString::fromLatin1(c.locale)), c.paper) << c.locale;
}

TEST(LocalePaper, PaperCategoryFollowsTheLibraryOrder)
{
    struct Case {
        const char* all;
        const char* paper;
        const char* lang;
        PaperSize expected;
    };
    // An empty variable is passed over. In case two, LC_PAPER=de_DE wins over LANG=en_US. In case
    // three, LC_ALL=en_CA wins over both. With all three empty, the result is A4.
    const Case cases[] = {
        {"", "", "en_US.UTF-8", PaperSize::Letter},
        {"", "de_DE.UTF-8", "en_US.UTF-8", PaperSize::A4},
        {"en_CA.UTF-8", "de_DE.UTF-8", "de_DE.UTF-8", PaperSize::Letter},
        {"", "", "", PaperSize::A4},
    };
    // The three variables are saved so they can be put back after the cases change them.
    const QByteArray saved[] = {qgetenv("LC_ALL"), qgetenv("LC_PAPER"), qgetenv("LANG")};
    for (const Case& c : cases) {
        qputenv("LC_ALL", c.all);
        qputenv("LC_PAPER", c.paper);
        qputenv("LANG", c.lang);
        EXPECT_EQ(UserLocalePaper(), c.expected) << c.all << '|' << c.paper << '|' << c.lang;
    }
    qputenv("LC_ALL", saved[0]);
    qputenv("LC_PAPER", saved[1]);
    qputenv("LANG", saved[2]);
}

} // namespace
