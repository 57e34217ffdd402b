/*
 * Checks the error text table both directly and through TavuInterfaceBase::getErrorString, so that
 * the two give the same texts. The table must hold a non-null entry for each code from 0 to 242,
 * and the tests with fixed codes index it without a bounds check of their own. Codes outside that
 * range must all get one shared fallback text.
 */
#include "TavuErrors.h"
#include "TavuInterface.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

namespace {

TEST(ErrorTable, HoldsEveryCodeWithItsText)
{
    // Fatal, so a table of another size stops the test before the loop. 243 entries make 242 the
    // highest valid code.
    ASSERT_EQ(tavuErrorCount, 243U);
    for (std::size_t code = 0; code < tavuErrorCount; ++code) {
        SCOPED_TRACE(code);
        // Fatal as well, because strlen on a null entry would be undefined behaviour.
        ASSERT_NE(tavuErrorMessages[code], nullptr);
        // Only the end marker may look like a name; every other entry is a
        // sentence an operator reads. An empty entry means a lost line.
        EXPECT_GT(std::strlen(tavuErrorMessages[code]), 2U);
    }
}

TEST(ErrorTable, TextsAreExactlyAsOperatorsKnowThem)
{
    struct Case {
        int code;
        const char* text;
    };
    // Misspellings such as "sessin" and "availablein" are part of the expected texts; correcting
    // one in the table alone fails the test. Codes 160 and 164 share a text, so a text does not
    // always identify its code.
    const Case cases[] = {
        {0, "The operation was successful"},
        {1, "The operation failed"},
        {27, "User authentication is required to perform requested operation"},
        {28, "The specified operation is not currently implemented"},
        {36, "The specified command syntax is not valid"},
        {57, "The SSH sessin is not established"},
        {73, "Communication to BW using SOAP failed"},
        {106, "No data recieved from FTP server"},
        {129, "The speciifed module is not upgradable"},
        {141, "Invalid mutex found"},
        {156, "The image information for specified module type is not availablein the package"},
        {159, "No Op"},
        {160, "Unknown"},
        {164, "Unknown"},
        {183, "Vendor Reserved"},
        {202, "Powered ON servers or server profile migration since previous upgrade and "
              "performing a downgrade may result in duplicate MAC/WWNs in the domain. Power OFF "
              "the servers to avoid MAC/WWN duplication, and then perform the downgrade."},
        {241, "FIPS bit is set on one or more modules. Update cannot proceed."},
        {242, "TAVU_ERROR_MAX"},
    };
    TavuInterfaceBase interface;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_STREQ(tavuErrorMessages[c.code], c.text);
        EXPECT_EQ(interface.getErrorString(c.code), c.text);
    }
}

TEST(ErrorTable, DowngradeTextKeepsItsFourBlanks)
{
    const std::string text = tavuErrorMessages[143];
    // Adjacent literals join without a separator, so the four blanks must stay inside the second
    // one when the text is rewrapped.
    EXPECT_EQ(text, "Internal Error: Downgrade from this version of Zevrin firmware to the target "
                    "version    is not supported and would result in destruction of the domain. "
                    "Manually delete the Zevrin domain and run the Zevrin Support Utility again.");
    EXPECT_NE(text.find("version    is"), std::string::npos);
}

TEST(ErrorTable, CodesOutsideTheTableGetAFixedText)
{
    TavuInterfaceBase interface;
    // -1 and 243 are the nearest neighbours of the valid range; the extremes catch an index that
    // is narrowed or does arithmetic before its range check.
    for (const int code : {-1, 243, 1000, INT_MAX, INT_MIN}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(interface.getErrorString(code), tavuUnknownErrorText);
    }
}

} // namespace
